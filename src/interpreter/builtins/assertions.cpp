// Assertion built-ins: they check their arguments and fail with the shared
// messages; equality is the structural Value::eq.
#include <optional>

#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/assertions.h"

namespace orlith::interpreter {
namespace {

namespace msg = runtime::assertions;

// The third argument of assert_eq and assert_ne counts only when it is a String.
std::optional<std::string_view> note_of(std::span<Value> args) {
    // Any third argument that is not a String is ignored, so it never makes the assertion call
    // itself fail.
    if (args.size() > 2 && args[2].is_string()) return std::string_view(args[2].as_string());
    return std::nullopt;
}

BuiltinResult panic(Interpreter&, std::span<Value> args) {
    // With no argument, the message has no text. Otherwise only the first argument's display is
    // used, and any further arguments are dropped.
    if (args.empty()) return err(msg::panic_message(std::nullopt));
    return err(msg::panic_message(text_of(args[0])));
}

BuiltinResult assert_(Interpreter&, std::span<Value> args) {
    // Checks run in order: missing condition, then a non-Bool condition (which fails even when a
    // message is given), then a true condition, then the message. For example, `assert(false, 3)`
    // fails with the text "3".
    if (args.empty()) return err(msg::assert_expects_argument());
    if (!args[0].is_bool()) return err(msg::assert_condition_type(args[0].type_name()));
    if (args[0].as_bool()) return Value::unit();
    if (args.size() < 2) return err(msg::assert_failed(std::nullopt));
    return err(msg::assert_failed(text_of(args[1])));
}

// Returns the failure naming the built-in when fewer than two values are given: none means the
// actual value is missing, one means the expected value is missing. An empty result means both are
// present.
std::optional<std::string> pair_missing(std::string_view builtin, std::span<Value> args) {
    if (args.empty()) return msg::expects_actual(builtin);
    if (args.size() < 2) return msg::expects_expected(builtin);
    return std::nullopt;
}

BuiltinResult assert_eq(Interpreter&, std::span<Value> args) {
    if (auto missing = pair_missing("assert_eq", args)) return err(std::move(*missing));
    if (args[0].eq(args[1])) return Value::unit();
    // The second argument (the expected value) is passed first and the first (the actual value)
    // second, matching how `pair_missing` names them.
    return err(msg::assert_eq_failed(args[1].display(), args[0].display(), note_of(args)));
}

BuiltinResult assert_ne(Interpreter&, std::span<Value> args) {
    if (auto missing = pair_missing("assert_ne", args)) return err(std::move(*missing));
    if (!args[0].eq(args[1])) return Value::unit();
    // Only one display is reported because the two values are equal.
    return err(msg::assert_ne_failed(args[0].display(), note_of(args)));
}

}  // namespace

void register_assertions(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::panic)] = panic;
    t[builtins::index(B::assert)] = assert_;
    t[builtins::index(B::assert_eq)] = assert_eq;
    t[builtins::index(B::assert_ne)] = assert_ne;
}

}  // namespace orlith::interpreter
