// JSON built-ins: lenient adapters over the JSON library's text queries.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "json/text_queries.h"

namespace orlith::interpreter {
namespace {

// The first argument is the JSON text. A missing argument or a non-String reads as text through
// string_arg, so the result always comes back as a Bool.
BuiltinResult json_is_valid(Interpreter&, std::span<Value> args) {
    return Value::make_bool(json::text_is_valid(string_arg(args, 0)));
}
// The second argument selects what to read from the text given as the first. What comes back for a
// missing entry is whatever json::text_get_str returns.
BuiltinResult json_get_str(Interpreter&, std::span<Value> args) {
    return Value::make_string(json::text_get_str(string_arg(args, 0), string_arg(args, 1)));
}
// This follows the same two-argument pattern as json_get_str. The Int is whatever
// json::text_get_int yields for the text and the key.
BuiltinResult json_get_int(Interpreter&, std::span<Value> args) {
    return Value::make_int(json::text_get_int(string_arg(args, 0), string_arg(args, 1)));
}
// The Float result comes straight from json::text_get_float, with the text as the first argument
// and the key as the second.
BuiltinResult json_get_float(Interpreter&, std::span<Value> args) {
    return Value::make_float(json::text_get_float(string_arg(args, 0), string_arg(args, 1)));
}
BuiltinResult json_get_bool(Interpreter&, std::span<Value> args) {
    return Value::make_bool(json::text_get_bool(string_arg(args, 0), string_arg(args, 1)));
}
// The explicit std::string wraps whatever json::text_get_type returns, because Value::make_string
// is built from that owned text.
BuiltinResult json_get_type(Interpreter&, std::span<Value> args) {
    return Value::make_string(std::string(json::text_get_type(string_arg(args, 0), string_arg(args, 1))));
}
BuiltinResult json_stringify_str(Interpreter&, std::span<Value> args) {
    return Value::make_string(json::stringify_str(string_arg(args, 0)));
}
// The Int goes through a double, so integers beyond 2^53 lose precision.
BuiltinResult json_stringify_int(Interpreter&, std::span<Value> args) {
    // For example, 2^53 + 1 reaches stringify_number as 2^53.
    return Value::make_string(json::stringify_number(static_cast<double>(int_arg(args, 0))));
}
BuiltinResult json_stringify_bool(Interpreter&, std::span<Value> args) {
    return Value::make_string(json::stringify_bool(bool_arg(args, 0)));
}
// Only a Float counts: an Int argument writes 0.
BuiltinResult json_stringify_float(Interpreter&, std::span<Value> args) {
    // A missing argument also writes what stringify_number gives for 0.0. Both
    // json_stringify_float(3) and json_stringify_float() produce the same text.
    return Value::make_string(json::stringify_number(args.empty() || !args[0].is_float() ? 0.0 : args[0].as_float()));
}

}  // namespace

// This fills only the JSON slots of the table, indexed through builtins::index, and leaves every
// other slot as it was. That lets the other register_* functions fill the same table.
void register_json(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::json_is_valid)] = json_is_valid;
    t[builtins::index(B::json_get_str)] = json_get_str;
    t[builtins::index(B::json_get_int)] = json_get_int;
    t[builtins::index(B::json_get_float)] = json_get_float;
    t[builtins::index(B::json_get_bool)] = json_get_bool;
    t[builtins::index(B::json_get_type)] = json_get_type;
    t[builtins::index(B::json_stringify_str)] = json_stringify_str;
    t[builtins::index(B::json_stringify_int)] = json_stringify_int;
    t[builtins::index(B::json_stringify_bool)] = json_stringify_bool;
    t[builtins::index(B::json_stringify_float)] = json_stringify_float;
}

}  // namespace orlith::interpreter
