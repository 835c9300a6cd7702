// The gui_ and ui_ built-ins, written once for both engines: each reads its
// arguments with its defaults through GuiArgs and works on the engine's
// WindowState with the window, drawing, text and widget rules. An engine
// implements GuiArgs over its own values (its colour extraction included),
// turns a GuiReply into its value, and registers every entry of the two
// lists; gui_list and ui_list below do all three over an engine binding
// (runtime/engine_builtins.h) that names E::window(machine) and
// E::colour(value). None of these built-ins fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "builtins/builtins.h"
#include "runtime/engine_builtins.h"
#include "runtime/window.h"
#include "runtime/window_state.h"

namespace orlith::runtime {

// The arguments of one call. A missing argument, or one of another kind,
// gives the fallback.
class GuiArgs {
public:
    virtual std::int64_t integer(std::size_t i, std::int64_t fallback) const = 0;
    // A Float, or an Int as the nearest Float.
    virtual double number(std::size_t i, double fallback) const = 0;
    virtual bool boolean(std::size_t i, bool fallback) const = 0;
    // A String's text (valid during the call), else empty.
    virtual std::string_view text(std::size_t i) const = 0;
    // The components of a colour struct (fields r, g, b, a), unclamped; any
    // other value, or none, is opaque black.
    virtual ColorParts colour(std::size_t i) const = 0;

    std::int64_t integer(std::size_t i) const { return integer(i, 0); }
    std::uint32_t packed_colour(std::size_t i) const { return pack_color(colour(i)); }
    // Arguments i, i + 1, i + 2 as red, green and blue, opaque.
    std::uint32_t rgb(std::size_t i) const { return pack_rgb(integer(i), integer(i + 1), integer(i + 2)); }

protected:
    ~GuiArgs() = default;
};

// A built-in's result, for the engine to make its value of.
struct GuiReply {
    enum class Kind : std::uint8_t { Unit, Int, Bool, Float };
    Kind kind = Kind::Unit;
    std::int64_t integer = 0;  // Int, or Bool as 0 / 1
    double number = 0.0;       // Float

    static GuiReply unit() { return {}; }
    static GuiReply of_int(std::int64_t v) { return {Kind::Int, v, 0.0}; }
    static GuiReply of_bool(bool v) { return {Kind::Bool, v ? 1 : 0, 0.0}; }
    static GuiReply of_float(double v) { return {Kind::Float, 0, v}; }
};

using GuiHandler = GuiReply (*)(WindowState& window, const GuiArgs& args);

struct GuiBuiltin {
    BuiltinId id;
    GuiHandler handler;
};

// The window, input, drawing and text built-ins.
inline constexpr std::size_t kGuiBuiltinCount = 46;
extern const std::array<GuiBuiltin, kGuiBuiltinCount> kGuiBuiltins;

// The widget and layout built-ins, and gui_draw_box.
inline constexpr std::size_t kUiBuiltinCount = 20;
extern const std::array<GuiBuiltin, kUiBuiltinCount> kUiBuiltins;

// GuiArgs over an engine's argument values.
template <class E>
class EngineGuiArgs final : public GuiArgs {
public:
    explicit EngineGuiArgs(ArgsOf<E> args) : args_(args) {}
    std::int64_t integer(std::size_t i, std::int64_t fallback) const override { return int_arg(args_, i, fallback); }
    double number(std::size_t i, double fallback) const override { return number_arg(args_, i, fallback); }
    bool boolean(std::size_t i, bool fallback) const override { return bool_arg(args_, i, fallback); }
    std::string_view text(std::size_t i) const override { return string_arg(args_, i); }
    ColorParts colour(std::size_t i) const override {
        return i < args_.size() ? E::colour(args_[i]) : kOpaqueBlack;
    }

private:
    ArgsOf<E> args_;
};

template <class V>
V gui_value(const GuiReply& reply) {
    switch (reply.kind) {
        case GuiReply::Kind::Int:
            return V::make_int(reply.integer);
        case GuiReply::Kind::Bool:
            return V::make_bool(reply.integer != 0);
        case GuiReply::Kind::Float:
            return V::make_float(reply.number);
        case GuiReply::Kind::Unit:
            break;
    }
    return V::unit();
}

template <class E, const auto& kList, std::size_t I>
EngineResult<E> gui_call(MachineOf<E>& machine, ArgsOf<E> args) {
    return gui_value<ValueOf<E>>(kList[I].handler(E::window(machine), EngineGuiArgs<E>(args)));
}

template <class E, const auto& kList, std::size_t... I>
std::array<EngineBuiltin<E>, sizeof...(I)> engine_handlers(std::index_sequence<I...>) {
    return {{{kList[I].id, gui_call<E, kList, I>}...}};
}

// The two lists as an engine's handlers.
template <class E>
std::array<EngineBuiltin<E>, kGuiBuiltinCount> gui_list() {
    return engine_handlers<E, kGuiBuiltins>(std::make_index_sequence<kGuiBuiltinCount>());
}

template <class E>
std::array<EngineBuiltin<E>, kUiBuiltinCount> ui_list() {
    return engine_handlers<E, kUiBuiltins>(std::make_index_sequence<kUiBuiltinCount>());
}

}  // namespace orlith::runtime
