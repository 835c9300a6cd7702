// Assertion built-ins: each pushes Unit or fails with its message, which a
// try block can catch.
#include <optional>
#include <string>

#include "runtime/assertions.h"
#include "vm/builtin_table.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

namespace msg = runtime::assertions;

// The third argument of assert_eq and assert_ne counts only when it is a String.
std::optional<std::string_view> note_of(std::span<VmValue> args) {
    // argument gives null when fewer than three values were passed, so a missing note and a note
    // of any other variant both give nullopt; the view points into args and is read while the call
    // runs.
    const VmValue* note = argument(args, 2);
    if (note && note->is_string()) return note->as_string();
    return std::nullopt;
}

// panic never gives Unit: with no argument its message is built from nullopt, otherwise from the
// first argument through text_of, so a String gives its own text and any other value its display;
// later arguments are ignored.
VmBuiltinResult panic(OrlithVM&, std::span<VmValue> args) {
    if (args.empty()) return err(msg::panic_message(std::nullopt));
    return err(msg::panic_message(text_of(args[0])));
}

// The Bool check comes before the truth test, so assert(1) fails with the condition-type message
// rather than passing; only a false condition reads the optional second argument, shown through
// text_of.
VmBuiltinResult assert_(OrlithVM&, std::span<VmValue> args) {
    if (args.empty()) return err(msg::assert_expects_argument());
    if (!args[0].is_bool()) return err(msg::assert_condition_type(args[0].type_name()));
    if (args[0].as_bool()) return VmValue::unit();
    if (args.size() < 2) return err(msg::assert_failed(std::nullopt));
    return err(msg::assert_failed(text_of(args[1])));
}

// The argument-count failures assert_eq and assert_ne share.
std::optional<std::string> pair_missing(std::string_view builtin, std::span<VmValue> args) {
    if (args.empty()) return msg::expects_actual(builtin);
    if (args.size() < 2) return msg::expects_expected(builtin);
    return std::nullopt;
}

VmBuiltinResult assert_eq(OrlithVM&, std::span<VmValue> args) {
    if (auto missing = pair_missing("assert_eq", args)) return err(std::move(*missing));
    // equals decides the outcome; on failure the second argument's display is passed ahead of the
    // first's, and a third argument that is a String is passed as the note.
    if (args[0].equals(args[1])) return VmValue::unit();
    return err(msg::assert_eq_failed(args[1].display(), args[0].display(), note_of(args)));
}

VmBuiltinResult assert_ne(OrlithVM&, std::span<VmValue> args) {
    if (auto missing = pair_missing("assert_ne", args)) return err(std::move(*missing));
    // A failure here means the two are equal, so the message needs only the first argument's
    // display.
    if (!args[0].equals(args[1])) return VmValue::unit();
    return err(msg::assert_ne_failed(args[0].display(), note_of(args)));
}

}  // namespace

// Each BuiltinId gets its handler, and none of the four is given an intrinsic.
void register_assertions() {
    vm::register_builtin(BuiltinId::panic, panic);
    vm::register_builtin(BuiltinId::assert, assert_);
    vm::register_builtin(BuiltinId::assert_eq, assert_eq);
    vm::register_builtin(BuiltinId::assert_ne, assert_ne);
}

}  // namespace orlith::vm_builtins
