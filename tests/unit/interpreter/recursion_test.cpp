// Deep recursion ends with the call-stack error, never with a crash, also
// when every call sits at the parser's nesting limit.
#include <gtest/gtest.h>

#include "parser/parser.h"
#include "platform/thread.h"
#include "support.h"

namespace orlith::test {
namespace {

// Runs `source` on a thread with a program-sized stack, as the engines do.
std::string run_on_program_thread(const std::string& source) {
    std::string text;
    auto thread = platform::start_thread([&] { text = run_text(source); });
    EXPECT_TRUE(thread);
    if (thread) thread.value().join();
    return text;
}

// A recursive function whose call sits inside `depth` parentheses.
std::string nested_program(int depth, int calls) {
    std::string open(static_cast<std::size_t>(depth), '(');
    std::string close(static_cast<std::size_t>(depth), ')');
    return "fn deep(n: Int) -> Int:\n    if n == 0:\n        return 0\n    return " + open + "deep(n - 1) + 1" + close +
           "\nfn main() -> Int:\n    print(deep(" + std::to_string(calls) + "))\n    return 0\n";
}

TEST(Recursion, UnboundedRecursionIsACatchableError) {
    EXPECT_EQ(run_on_program_thread("fn f(n: Int) -> Int:\n    return f(n + 1)\ntry:\n    f(0)\ncatch e:\n    print(e)\nf(0)\n"),
              "Call stack overflow (max depth 1024 frames)\nerror: Runtime error at 2:12: Call stack overflow (max depth "
              "1024 frames)");
}

TEST(Recursion, FrameCountIncludesTheTopLevelAndMain) {
    // The top level and main are two frames, so 1,022 nested calls fit.
    EXPECT_EQ(run_on_program_thread(nested_program(1, 1021)), "1021");
    EXPECT_EQ(run_on_program_thread(nested_program(1, 1022)),
              "error: Runtime error at 4:13: Call stack overflow (max depth 1024 frames)");
}

TEST(Recursion, DeepExpressionsInEveryFrameNeverCrash) {
    // Parentheses close to the parser's limit around every call.
    const std::string text = run_on_program_thread(nested_program(Parser::kMaxNesting - 10, 1021));
    EXPECT_TRUE(text == "1021" || text.find("Call stack overflow") != std::string::npos) << text;
}

// A recursion whose call sits inside `depth` pairs of a negation and its
// parentheses (`-(-(... deep(n - 1) + 1 ...))`), each level a node the
// evaluation recurses through, run in main and in a spawned thread.
std::string negated_program(int depth, int calls) {
    std::string open;
    for (int i = 0; i < depth; ++i) open += "-(";
    std::string close(static_cast<std::size_t>(depth), ')');
    return "fn deep(n: Int) -> Int:\n    if n == 0:\n        return 0\n    return " + open + "deep(n - 1) + 1" + close +
           "\nfn worker(n: Int) -> Int:\n    return deep(n)\nfn main() -> Int:\n    print(deep(" + std::to_string(calls) +
           "))\n    print(thread_join(thread_spawn(\"worker\", " + std::to_string(calls + 1) + ")))\n    return 0\n";
}

TEST(Recursion, DeepFramesNestToTheFrameLimitInThreadsToo) {
#ifdef ORLITH_THREAD_SANITIZER
    // Under ThreadSanitizer a frame at the parser's nesting limit outgrows
    // the stack piece's reserve; the plain and address-sanitized builds run it.
    GTEST_SKIP() << "frames at the nesting limit outgrow the reserve under ThreadSanitizer";
#endif
    // Each pair is two levels of nesting; an even count keeps the sign.
    const int depth = (Parser::kMaxNesting / 2 - 4) & ~1;
    EXPECT_EQ(run_on_program_thread(negated_program(depth, 1021)), "1021\n1022");
    EXPECT_EQ(run_on_program_thread(negated_program(depth, 1022)),
              "error: Runtime error at 4:" + std::to_string(12 + 2 * depth) +
                  ": Call stack overflow (max depth 1024 frames)");
}

}  // namespace
}  // namespace orlith::test
