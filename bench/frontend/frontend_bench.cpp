// Lexing and parsing speed on a generated 100,000-line program.
#include <benchmark/benchmark.h>

#include <string>

#include "lexer/lexer.h"
#include "parser/parser.h"

namespace {

// About 100,000 lines: structs, functions with loops, conditionals, calls,
// literals of every kind, comments and blank lines.
const std::string& source() {
    // Built once, on the first call, and shared by every benchmark, so generation never falls
    // inside a timed loop and all three read the same text.
    static const std::string text = [] {
        std::string s;
        int lines = 0;
        // Each pass appends one 25-line unit, so 4000 passes give exactly 100,000 lines; n keeps
        // the struct, function and variable names of each unit distinct.
        for (int i = 0; lines < 100000; ++i) {
            const std::string n = std::to_string(i);
            s += "# unit " + n + "\n";
            s += "struct Point" + n + ":\n    x: Int\n    y: Float\n    tags: List[String]\n\n";
            s += "fn step" + n + "(p: Point" + n +
                 ", scale: Float, names: Map[String, Int]) -> (Int, Bool):\n";
            s += "    let total: Int = p.x * 3 + len(p.tags) - " + n + " % 7\n";
            s += "    let items = [1, 2, 3, \"four\", 5.25, null, true]\n";
            s += "    for name in names:\n";
            s += "        if names[name] > total and not (total == 0):\n";
            s += "            total = total + names[name]\n";
            s += "        elif name == \"skip\\n\":\n";
            s += "            continue\n";
            s += "        else:\n";
            s += "            p.x = p.x - 1\n";
            s += "    while total > 100:\n";
            s += "        total = total / 2\n";
            s += "    try:\n";
            s += "        items[0] = {\"k\": scale, \"v\": -p.y}\n";
            s += "    catch err:\n";
            s += "        show(err)\n";
            s += "    return (total, total >= 10)\n\n";
            s += "let result" + n + " = step" + n + "(Point" + n + "(1, 2.5, []), 1.5, {})\n";
            lines += 25;
        }
        return s;
    }();
    return text;
}

std::vector<orlith::Token> tokens() {
    auto result = orlith::Lexer(source()).tokenize();
    // Aborts on a lexing failure, so parsing is only ever timed on a complete token list.
    if (!result) std::abort();
    return std::move(result).value();
}

void set_counters(benchmark::State& state) {
    // Bytes are the source size times the iterations; lines/s takes 100,000 lines per iteration,
    // and kIsRate divides the total by elapsed time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source().size()));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100000.0, benchmark::Counter::kIsRate);
}

void BM_Lex(benchmark::State& state) {
    for (auto _ : state) {
        auto result = orlith::Lexer(source()).tokenize();
        // Passing ok() to DoNotOptimize keeps the tokenize call from being dropped as unused.
        benchmark::DoNotOptimize(result.ok());
    }
    set_counters(state);
}
BENCHMARK(BM_Lex)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    // Lexed once before the loop, so only parsing is timed.
    const std::vector<orlith::Token> lexed = tokens();
    for (auto _ : state) {
        // The parser is given its tokens by move, so each iteration needs a fresh copy; making it
        // with the timer paused keeps copying out of the result.
        state.PauseTiming();
        std::vector<orlith::Token> copy = lexed;
        state.ResumeTiming();
        auto program = orlith::Parser(std::move(copy)).parse_program();
        if (!program) std::abort();
        benchmark::DoNotOptimize(program->items.size());
        state.PauseTiming();
        program =
            orlith::ParseResult<orlith::Program>(orlith::Program{});  // free the tree outside the timing
        state.ResumeTiming();
    }
    set_counters(state);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Times lexing and parsing together; unlike BM_Parse, the tokens and the tree are freed inside the
// timed loop.
void BM_LexAndParse(benchmark::State& state) {
    for (auto _ : state) {
        auto lexed = orlith::Lexer(source()).tokenize();
        auto program = orlith::Parser(std::move(lexed).value()).parse_program();
        if (!program) std::abort();
        benchmark::DoNotOptimize(program->items.size());
    }
    set_counters(state);
}
BENCHMARK(BM_LexAndParse)->Unit(benchmark::kMillisecond);

}  // namespace
