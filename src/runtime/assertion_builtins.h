// "panic", "assert", "assert_eq" and "assert_ne" for both engines
// (runtime/engine_builtins.h): each gives Unit or fails with its message
// (runtime/assertions.h), which a try block can catch. Values compare with
// the engine's own equality, E::equal.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "runtime/assertions.h"
#include "runtime/engine_builtins.h"

namespace orlith::runtime::assertion_builtins {

namespace msg = runtime::assertions;

// The third argument of assert_eq and assert_ne counts only when it is a String.
template <class V>
std::optional<std::string_view> note_of(std::span<V> args) {
    if (args.size() > 2 && args[2].is_string()) return std::string_view(args[2].as_string());
    return std::nullopt;
}

template <class E>
EngineResult<E> panic(MachineOf<E>&, ArgsOf<E> args) {
    if (args.empty()) return err(msg::panic_message(std::nullopt));
    return err(msg::panic_message(text_of(args[0])));
}

template <class E>
EngineResult<E> assert_(MachineOf<E>&, ArgsOf<E> args) {
    if (args.empty()) return err(msg::assert_expects_argument());
    if (!args[0].is_bool()) return err(msg::assert_condition_type(args[0].type_name()));
    if (args[0].as_bool()) return ValueOf<E>::unit();
    if (args.size() < 2) return err(msg::assert_failed(std::nullopt));
    return err(msg::assert_failed(text_of(args[1])));
}

// The argument-count failures assert_eq and assert_ne share.
template <BuiltinId kId, class V>
std::optional<std::string> pair_missing(std::span<V> args) {
    if (args.empty()) return msg::expects_actual(builtins::name(kId));
    if (args.size() < 2) return msg::expects_expected(builtins::name(kId));
    return std::nullopt;
}

template <class E>
EngineResult<E> assert_eq(MachineOf<E>&, ArgsOf<E> args) {
    if (auto missing = pair_missing<BuiltinId::assert_eq>(args)) return err(std::move(*missing));
    if (E::equal(args[0], args[1])) return ValueOf<E>::unit();
    return err(msg::assert_eq_failed(args[1].display(), args[0].display(), note_of(args)));
}

template <class E>
EngineResult<E> assert_ne(MachineOf<E>&, ArgsOf<E> args) {
    if (auto missing = pair_missing<BuiltinId::assert_ne>(args)) return err(std::move(*missing));
    if (!E::equal(args[0], args[1])) return ValueOf<E>::unit();
    return err(msg::assert_ne_failed(args[0].display(), note_of(args)));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::panic, panic<E>},
        {B::assert, assert_<E>},
        {B::assert_eq, assert_eq<E>},
        {B::assert_ne, assert_ne<E>},
    });
}

}  // namespace orlith::runtime::assertion_builtins
