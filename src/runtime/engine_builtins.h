// What the built-ins written once for both engines are made of. Each family
// (runtime/*_builtins.h) is a class template over an engine binding E, and
// gives its handlers as a list that the engine registers:
//
//   E::Value    the engine's value: make_int, make_float, make_bool,
//               make_string, make_array, make_tuple, unit, null, the is_ and
//               as_ accessors, type_name, display and append_display
//   E::Machine  what a call runs on: output_sink, input_sink, sockets
//
// and the static functions a family names where the engines' values or
// machines differ (say E::items for an Array's elements). The binding lives
// with its engine, beside the code that registers the lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "builtins/builtins.h"
#include "common/result.h"
#include "runtime/numbers.h"

namespace orlith::runtime {

template <class E>
using ValueOf = typename E::Value;
template <class E>
using MachineOf = typename E::Machine;
template <class E>
using ArgsOf = std::span<ValueOf<E>>;

// A call's value, or the failure message the engine raises at the call.
template <class E>
using EngineResult = Result<ValueOf<E>, std::string>;

// A handler receives the evaluated arguments (it may move them out).
template <class E>
using EngineHandler = EngineResult<E> (*)(MachineOf<E>& machine, ArgsOf<E> args);

template <class E>
struct EngineBuiltin {
    BuiltinId id;
    EngineHandler<E> handler;
};

// The list an engine builds an Array's elements in: the value's own List
// type where it names one, a std::vector otherwise. make_array takes it.
template <class V>
struct ListFor {
    using type = std::vector<V>;
};
template <class V>
    requires requires { typename V::List; }
struct ListFor<V> {
    using type = typename V::List;
};
template <class V>
using ListOf = typename ListFor<V>::type;

// A String of `text`, whichever text type the engine's value is built from.
template <class V>
V make_text(std::string_view text) {
    if constexpr (requires { V::make_string(text); }) {
        return V::make_string(text);
    } else {
        return V::make_string(std::string(text));
    }
}

// The text a built-in shows for a value: a String's own text, any other
// value's display.
template <class V>
std::string text_of(const V& value) {
    if (value.is_string()) return std::string(value.as_string());
    return value.display();
}

// The lenient readers: a missing argument, or one of another variant, gives
// the fallback. A text stays valid while `args` does.
template <class V>
std::string_view string_arg(std::span<V> args, std::size_t i, std::string_view fallback = {}) {
    return i < args.size() && args[i].is_string() ? std::string_view(args[i].as_string()) : fallback;
}

template <class V>
std::int64_t int_arg(std::span<V> args, std::size_t i, std::int64_t fallback = 0) {
    return i < args.size() && args[i].is_int() ? args[i].as_int() : fallback;
}

// A number: a Float as it is, an Int as the nearest double.
template <class V>
double number_arg(std::span<V> args, std::size_t i, double fallback = 0.0) {
    if (i >= args.size()) return fallback;
    if (args[i].is_float()) return args[i].as_float();
    if (args[i].is_int()) return int_to_float(args[i].as_int());
    return fallback;
}

// Exactly a Float; an Int gives the fallback.
template <class V>
double float_arg(std::span<V> args, std::size_t i, double fallback = 0.0) {
    return i < args.size() && args[i].is_float() ? args[i].as_float() : fallback;
}

template <class V>
bool bool_arg(std::span<V> args, std::size_t i, bool fallback = false) {
    return i < args.size() && args[i].is_bool() ? args[i].as_bool() : fallback;
}

// A new Array holding each text as a String.
template <class V>
V string_array(std::vector<std::string> texts) {
    ListOf<V> items;
    items.reserve(texts.size());
    for (std::string& text : texts) items.push_back(V::make_string(std::move(text)));
    return V::make_array(std::move(items));
}

// A runtime function's result as an engine value: a Bool, Int, Float,
// String, or an Array of Strings.
template <class V, class R>
V value_of(R result) {
    if constexpr (std::is_same_v<R, bool>) {
        return V::make_bool(result);
    } else if constexpr (std::is_same_v<R, std::int64_t>) {
        return V::make_int(result);
    } else if constexpr (std::is_same_v<R, double>) {
        return V::make_float(result);
    } else if constexpr (std::is_same_v<R, std::string_view>) {
        return make_text<V>(result);
    } else if constexpr (std::is_same_v<R, std::vector<std::string>>) {
        return string_array<V>(std::move(result));
    } else {
        static_assert(std::is_same_v<R, std::string>);
        return V::make_string(std::move(result));
    }
}

// The lenient built-in over a runtime function whose parameters (if any) are
// texts: its i-th parameter is the text of argument i (string_arg: empty when
// missing or not a String), its result the call's value. None of these fails.
template <class E, auto kFn>
EngineResult<E> lenient_call(MachineOf<E>&, ArgsOf<E> args) {
    return [&]<class R, class... P>(R (*fn)(P...)) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return value_of<ValueOf<E>>(fn(string_arg(args, I)...));
        }(std::index_sequence_for<P...>{});
    }(kFn);
}

}  // namespace orlith::runtime
