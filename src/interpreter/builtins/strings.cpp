// String built-ins: lenient adapters over the runtime's text functions; a
// text argument that is missing or not a String is the empty text.
#include <optional>

#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/text.h"

namespace orlith::interpreter {
namespace {

BuiltinResult str_split(Interpreter&, std::span<Value> args) {
    // A missing second argument splits on runtime::kDefaultSplitSeparator. An empty text argument
    // is split as it is.
    return string_array(runtime::str_split(string_arg(args, 0), string_arg(args, 1, runtime::kDefaultSplitSeparator)));
}

BuiltinResult str_trim(Interpreter&, std::span<Value> args) {
    // The single text argument goes to runtime::str_trim.
    return Value::make_string(runtime::str_trim(string_arg(args, 0)));
}

BuiltinResult str_replace(Interpreter&, std::span<Value> args) {
    // The arguments are the text, the part to find and the replacement. Any of them missing counts
    // as empty.
    return Value::make_string(runtime::str_replace(string_arg(args, 0), string_arg(args, 1), string_arg(args, 2)));
}

// One instance is made per two-text predicate: starts_with, ends_with and contains, with the text
// first and the part second.
template <bool (*kTest)(std::string_view, std::string_view)>
BuiltinResult text_test(Interpreter&, std::span<Value> args) {
    return Value::make_bool(kTest(string_arg(args, 0), string_arg(args, 1)));
}

// One instance is made per one-text mapping, such as upper and lower case.
template <std::string (*kMap)(std::string_view)>
BuiltinResult text_map(Interpreter&, std::span<Value> args) {
    return Value::make_string(kMap(string_arg(args, 0)));
}

BuiltinResult str_index_of(Interpreter&, std::span<Value> args) {
    // The Int result is whatever runtime::str_index_of reports for the second text inside the
    // first.
    return Value::make_int(runtime::str_index_of(string_arg(args, 0), string_arg(args, 1)));
}

BuiltinResult str_substring(Interpreter&, std::span<Value> args) {
    // The end is left empty unless a third Int argument is given.
    std::optional<std::int64_t> end;
    // A third argument of another type is ignored rather than read as 0. For example,
    // str_substring("hello", 1, "x") passes no end.
    if (args.size() >= 3 && args[2].is_int()) end = args[2].as_int();
    // The start goes through int_arg. When the end is empty, runtime::str_substring picks it.
    return Value::make_string(runtime::str_substring(string_arg(args, 0), int_arg(args, 1), end));
}

}  // namespace

// The three predicates and the two mappings are template instances over the runtime's functions.
void register_strings(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::str_split)] = str_split;
    t[builtins::index(B::str_trim)] = str_trim;
    t[builtins::index(B::str_replace)] = str_replace;
    t[builtins::index(B::str_starts_with)] = text_test<runtime::str_starts_with>;
    t[builtins::index(B::str_ends_with)] = text_test<runtime::str_ends_with>;
    t[builtins::index(B::str_contains)] = text_test<runtime::str_contains>;
    t[builtins::index(B::str_to_upper)] = text_map<runtime::str_to_upper>;
    t[builtins::index(B::str_to_lower)] = text_map<runtime::str_to_lower>;
    t[builtins::index(B::str_index_of)] = str_index_of;
    t[builtins::index(B::str_substring)] = str_substring;
}

}  // namespace orlith::interpreter
