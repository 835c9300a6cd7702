// The checker's table of built-in signatures: which built-ins a program may
// call by name, with what argument types and what result. It is constant;
// each checker copies it into its own function table when it is made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "builtins/builtins.h"
#include "semantics/type.h"

namespace orlith::semantics {

// The few types the rows mention. Color is the struct type named "Color",
// which programs declare themselves (usually through the graphics module).
enum class SigType : std::uint8_t {
    None,  // marks the end of a row's parameters
    Int,
    Float,
    Bool,
    String,
    Unit,
    Any,
    Color,
    ListString,
    ListAny,
    StringStringIntTuple,
};

inline constexpr std::size_t kMaxBuiltinParams = 10;

struct BuiltinSignatureRow {
    BuiltinId id;
    std::array<SigType, kMaxBuiltinParams> params;  // unused slots are None
    SigType result;

    std::size_t param_count() const;
};

// The rows in table order. Two names (os_get_env, os_set_env) stand twice
// with the same signature; loading them in order lets a later row win.
std::span<const BuiltinSignatureRow> builtin_signature_rows();

// Built-ins whose calls are checked by rules of their own before the table
// is consulted (five of them also have a row, used when named as a value).
std::span<const BuiltinId> specially_checked_builtins();

Type to_type(SigType t);

}  // namespace orlith::semantics
