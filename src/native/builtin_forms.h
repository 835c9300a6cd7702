// Built-ins whose C function depends on the call: the assertions have one
// function per kind of value they compare and take the message a call may
// leave out as a last argument of their own; array_new has one for lists of
// texts. The generator writes the call and the native check judges it by
// the same form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "semantics/type.h"

namespace orlith::native {

struct BuiltinForm {
    std::string function;     // the runtime's "ol_fn_" function, without the prefix; empty: none for these arguments
    bool no_message = false;  // the call leaves its message out: "ol_no_text" is passed in its place
};

// Whether the form of `name` depends on its arguments' types.
bool has_typed_forms(std::string_view name);

// The form of a call of the built-in `name` whose arguments have these
// static types (nothing where the checker gave none); every other built-in
// is its own function.
BuiltinForm builtin_form(std::string_view name, const std::vector<std::optional<Type>>& args);

// The built-in a runtime function is a form of ("assert_eq" for
// "assert_eq_str"); any other name stands for itself.
std::string_view builtin_of_form(std::string_view function);

}  // namespace orlith::native
