// The window, drawing, text and widget built-ins (runtime/gui_builtins.h) on
// the interpreter's window: its values read as their arguments and their
// results made values.
#include <utility>

#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "interpreter/builtins/colors.h"
#include "runtime/gui_builtins.h"

namespace orlith::interpreter {
namespace {

class ValueArgs final : public runtime::GuiArgs {
public:
    explicit ValueArgs(std::span<Value> args) : args_(args) {}
    std::int64_t integer(std::size_t i, std::int64_t fallback) const override {
        return int_arg(args_, i, fallback);
    }
    double number(std::size_t i, double fallback) const override { return number_arg(args_, i, fallback); }
    bool boolean(std::size_t i, bool fallback) const override { return bool_arg(args_, i, fallback); }
    std::string_view text(std::size_t i) const override { return string_arg(args_, i); }
    runtime::ColorParts colour(std::size_t i) const override {
        return i < args_.size() ? extract_color_from_val(args_[i]) : runtime::kOpaqueBlack;
    }

private:
    std::span<Value> args_;
};

Value to_value(const runtime::GuiReply& reply) {
    using Kind = runtime::GuiReply::Kind;
    switch (reply.kind) {
        case Kind::Int:
            return Value::make_int(reply.integer);
        case Kind::Bool:
            return Value::make_bool(reply.integer != 0);
        case Kind::Float:
            return Value::make_float(reply.number);
        case Kind::Unit:
            break;
    }
    return Value::unit();
}

template <const auto& kList, std::size_t I>
BuiltinResult call(Interpreter& in, std::span<Value> args) {
    return to_value(kList[I].handler(in.window(), ValueArgs(args)));
}

template <const auto& kList, std::size_t... I>
void fill(BuiltinTable& t, std::index_sequence<I...>) {
    ((t[builtins::index(kList[I].id)] = call<kList, I>), ...);
}

}  // namespace

void register_gui(BuiltinTable& t) {
    fill<runtime::kGuiBuiltins>(t, std::make_index_sequence<runtime::kGuiBuiltinCount>());
}

void register_ui(BuiltinTable& t) {
    fill<runtime::kUiBuiltins>(t, std::make_index_sequence<runtime::kUiBuiltinCount>());
}

}  // namespace orlith::interpreter
