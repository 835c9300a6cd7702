// The window, drawing, text and widget built-ins (runtime/gui_builtins.h) on
// the machine's off-screen window: VmValues read as their arguments and
// their results made VmValues.
#include <utility>

#include "runtime/gui_builtins.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/colors.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

class VmArgs final : public runtime::GuiArgs {
public:
    explicit VmArgs(std::span<VmValue> args) : args_(args) {}
    std::int64_t integer(std::size_t i, std::int64_t fallback) const override {
        return int_arg(args_, i, fallback);
    }
    double number(std::size_t i, double fallback) const override { return number_arg(args_, i, fallback); }
    bool boolean(std::size_t i, bool fallback) const override {
        return i < args_.size() && args_[i].is_bool() ? args_[i].as_bool() : fallback;
    }
    std::string_view text(std::size_t i) const override { return string_arg(args_, i); }
    runtime::ColorParts colour(std::size_t i) const override {
        return i < args_.size() ? extract_color_from_vm_val(args_[i]) : runtime::kOpaqueBlack;
    }

private:
    std::span<VmValue> args_;
};

VmValue to_value(const runtime::GuiReply& reply) {
    using Kind = runtime::GuiReply::Kind;
    switch (reply.kind) {
        case Kind::Int:
            return VmValue::make_int(reply.integer);
        case Kind::Bool:
            return VmValue::make_bool(reply.integer != 0);
        case Kind::Float:
            return VmValue::make_float(reply.number);
        case Kind::Unit:
            break;
    }
    return VmValue::unit();
}

template <const auto& kList, std::size_t I>
VmBuiltinResult call(OrlithVM& vm, std::span<VmValue> args) {
    return to_value(kList[I].handler(vm.frame_buffer(), VmArgs(args)));
}

template <const auto& kList, std::size_t... I>
void register_list(std::index_sequence<I...>) {
    (vm::register_builtin(kList[I].id, call<kList, I>), ...);
}

}  // namespace

void register_gui() {
    register_list<runtime::kGuiBuiltins>(std::make_index_sequence<runtime::kGuiBuiltinCount>());
}

void register_ui() {
    register_list<runtime::kUiBuiltins>(std::make_index_sequence<runtime::kUiBuiltinCount>());
}

}  // namespace orlith::vm_builtins
