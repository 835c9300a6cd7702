/*
 * Builds the compiler's error texts. Each message puts a count or name against the matching
 * Compiler limit, and messages tied to source code place it by line and column. The argument
 * message reuses the general element message with kMaxArguments as its limit.
 */
#include "bytecode/compiler/compile_messages.h"

#include "bytecode/compiler/compiler.h"

namespace orlith::compiler::messages {

namespace {

std::string position(const Span& span) { return std::to_string(span.line) + ":" + std::to_string(span.column); }

}  // namespace

std::string too_many_constants(const Span& span) {
    return "Too many constants at " + position(span) + ": a program can hold at most " +
           std::to_string(Compiler::kMaxConstants);
}

std::string too_many_locals(std::string_view unit) {
    return "Too many local variables in " + std::string(unit) + ": at most " +
           std::to_string(Compiler::kMaxLocals) + " slots";
}

// The limit is passed in rather than fixed, so one text serves literals and calls, which have
// different maxima.
std::string too_many_elements(std::string_view what, std::size_t count, std::size_t limit, const Span& span) {
    return "Too many " + std::string(what) + " at " + position(span) + ": " + std::to_string(count) +
           " (at most " + std::to_string(limit) + ")";
}

std::string too_many_arguments(std::size_t count, const Span& span) {
    return too_many_elements("arguments in call", count, Compiler::kMaxArguments, span);
}

std::string too_many_parameters(std::string_view function, std::size_t count) {
    return "Function '" + std::string(function) + "' has too many parameters: " + std::to_string(count) +
           " (at most " + std::to_string(Compiler::kMaxParameters) + ")";
}

// Fields are held to the parameter limit because a struct's constructor takes one parameter per
// field.
std::string too_many_fields(std::string_view structure, std::size_t count) {
    return "Struct '" + std::string(structure) + "' has too many fields: " + std::to_string(count) +
           " (at most " + std::to_string(Compiler::kMaxParameters) + ")";
}

// The 4 GiB figure is the reach of the u32 operand that patch_jump writes.
std::string code_too_large(std::string_view unit) {
    return "Code of " + std::string(unit) + " is too large: jump targets are limited to 4 GiB";
}

}  // namespace orlith::compiler::messages
