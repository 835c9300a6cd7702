// Source text through the lexer, the parser, the type checker, the compiler
// and a cycle-limited run: whatever the bytes, each stage answers with a
// result or an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bytecode/compiler/compiler.h"
#include "lexer/lexer.h"
#include "limited_run.h"
#include "loader/loader.h"
#include "parser/parser.h"
#include "platform/utf8.h"
#include "semantics/type_checker.h"

using namespace orlith;

namespace {

// Only standard modules may be included: a generated path could name any
// file on the host, /dev/zero among them.
bool includes_only_modules(const Program& program) {
    for (const Item& item : program.items) {
        const IncludeDecl* include = item.as<IncludeDecl>();
        if (!include) continue;
        const std::string_view text = utf8::trim(include->path);
        if (!text.starts_with("std:") && !text.starts_with("std/")) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::prepare_machine_harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!utf8::is_valid(text)) return 0;  // the loader refuses such files
    auto tokens = Lexer(std::move(text)).tokenize();
    if (!tokens) return 0;
    auto parsed = Parser(std::move(tokens).value()).parse_program();
    if (!parsed || !includes_only_modules(parsed.value())) return 0;
    auto program = loader::resolve_includes(parsed.value(), "/nonexistent");
    if (!program) return 0;
    TypeChecker checker;
    if (!checker.check_program(program.value())) return 0;
    Compiler compiler;
    auto image = compiler.compile_program(program.value());
    if (!image) return 0;
    fuzz::run_limited(image.value());
    return 0;
}
