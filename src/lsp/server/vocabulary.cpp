/*
 * Holds the editor-facing vocabulary as constant tables and hands it out without copying.
 * hover_markdown searches the hover table for one word, and the four accessors expose the keyword,
 * type, built-in and standard-module tables as spans over static arrays, so the views stay valid
 * for the whole run.
 */
#include "lsp/server/vocabulary.h"

#include <array>

namespace orlith::lsp {

namespace {

// Hover texts for eight words: fn, let, for, while, struct, show, range and len. Other keywords
// such as if or return have no hover. Each text is Markdown with a heading, a sentence and a
// fenced code example.
constexpr std::array kHover = {
    HoverEntry{"fn",
               "### `fn` (Function Declaration)\nDefines a callable function with typed parameters and "
               "return type.\n"
               "```orlith\nfn calculate(a: Int, b: Int) -> Int:\n    return a + b\n```"},
    HoverEntry{"let",
               "### `let` (Variable Declaration)\nDeclares a local variable with optional type annotation.\n"
               "```orlith\nlet count = 0\nlet name: String = \"Orlith\"\n```"},
    HoverEntry{"for",
               "### `for` (Loop)\nIterates over elements in a list, string, or range.\n"
               "```orlith\nfor i in range(0, 10):\n    show(i)\n```"},
    HoverEntry{
        "while",
        "### `while` (Loop)\nRepeats a block of code as long as a boolean condition evaluates to true.\n"
        "```orlith\nwhile running:\n    step()\n```"},
    HoverEntry{
        "struct",
        "### `struct` (Data Structure)\nDefines a custom composite data type with typed named fields.\n"
        "```orlith\nstruct Point:\n    x: Int\n    y: Int\n```"},
    HoverEntry{
        "show",
        "### `show` (Built-in)\nPrints any number of expressions to the console, formatted and separated by "
        "spaces.\n```orlith\nshow(\"Value:\", 42, true)\n```"},
    HoverEntry{"range",
               "### `range` (Built-in)\nGenerates a list of integers from `start` to `end`.\n"
               "```orlith\nrange(start: Int, end: Int[, step: Int]) -> List[Int]\n```"},
    HoverEntry{"len",
               "### `len` (Built-in)\nReturns the length/count of elements in a list or string.\n"
               "```orlith\nlen(collection) -> Int\n```"},
};

// Keyword completions paired with snippet bodies. Multi-line snippets indent their body by four
// spaces after "\n", and words like "in", "and" or "pass" insert themselves. "show" appears here
// as well as among the built-ins, so a client can receive it twice.
constexpr std::array kKeywords = {
    KeywordCompletion{"fn", "fn name(args) -> ReturnType:\n    body"},
    KeywordCompletion{"let", "let variable = value"},
    KeywordCompletion{"if", "if condition:\n    body"},
    KeywordCompletion{"elif", "elif condition:\n    body"},
    KeywordCompletion{"else", "else:\n    body"},
    KeywordCompletion{"while", "while condition:\n    body"},
    KeywordCompletion{"for", "for item in iterable:\n    body"},
    KeywordCompletion{"in", "in"},
    KeywordCompletion{"return", "return expression"},
    KeywordCompletion{"struct", "struct Name:\n    field: Type"},
    KeywordCompletion{"try", "try:\n    body\ncatch err:\n    handle"},
    KeywordCompletion{"catch", "catch err:\n    handle"},
    KeywordCompletion{"throw", "throw message"},
    KeywordCompletion{"show", "show(...)"},
    KeywordCompletion{"pass", "pass"},
    KeywordCompletion{"break", "break"},
    KeywordCompletion{"continue", "continue"},
    KeywordCompletion{"and", "and"},
    KeywordCompletion{"or", "or"},
    KeywordCompletion{"not", "not"},
    KeywordCompletion{"include", "include \"path.ol\""},
    KeywordCompletion{"extern", "extern fn name(args) -> Type"},
};

// Seven built-in type names offered as completions, in this order.
constexpr std::array<std::string_view, 7> kTypes = {"Int", "Float", "Bool", "String", "Unit", "List", "Map"};

// Each built-in carries a label, a signature and a one-line description. Some signatures differ in
// wording from the hover texts, for example "-> Void" here.
constexpr std::array kBuiltins = {
    BuiltinCompletion{"show", "show(*args) -> Void",
                      "Prints values formatted with spaces and newline to stdout"},
    BuiltinCompletion{"range", "range(start, end[, step]) -> List[Int]",
                      "Returns an arithmetic progression list of integers"},
    BuiltinCompletion{"len", "len(collection) -> Int",
                      "Returns the number of elements in a list, string, or map"},
    BuiltinCompletion{"push", "push(list, item) -> Void", "Appends a new item to the end of a list"},
    BuiltinCompletion{"pop", "pop(list) -> Any", "Removes and returns the last element of a list"},
    BuiltinCompletion{"print", "print(*args) -> Void", "Prints values without trailing newline"},
    BuiltinCompletion{"println", "println(*args) -> Void", "Prints values with trailing newline"},
    BuiltinCompletion{"input", "input(prompt) -> String", "Reads a line of text from standard input"},
};

// The nineteen standard module names, each written with the "std:" prefix an include would use.
constexpr std::array<std::string_view, 19> kModules = {
    "std:math", "std:string", "std:test",      "std:assert", "std:sys", "std:os",    "std:fs",
    "std:json", "std:time",   "std:thread",    "std:hw",     "std:gui", "std:audio", "std:game",
    "std:ui",   "std:icons",  "std:animation", "std:net",    "std:io",
};

}  // namespace

// The search is linear, exact and case-sensitive, so "Fn" or "fn " finds nothing; with duplicate
// words the first entry would win.
std::optional<std::string_view> hover_markdown(std::string_view word) {
    for (const HoverEntry& entry : kHover) {
        if (entry.word == word) return entry.markdown;
    }
    return std::nullopt;
}

// Each accessor returns a span over a constexpr array with static storage, so callers never own or
// free the data.
std::span<const KeywordCompletion> keyword_completions() { return kKeywords; }
std::span<const std::string_view> type_completions() { return kTypes; }
std::span<const BuiltinCompletion> builtin_completions() { return kBuiltins; }
std::span<const std::string_view> standard_module_completions() { return kModules; }

}  // namespace orlith::lsp
