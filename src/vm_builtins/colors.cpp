#include "vm_builtins/colors.h"

#include "vm_builtins/arguments.h"

namespace orlith::vm_builtins {

runtime::ColorParts extract_color_from_vm_val(const VmValue& value) {
    if (!value.is_struct()) return runtime::kOpaqueBlack;
    const VmStructInstance& s = value.as_struct();
    auto component = [&](std::string_view name, std::int64_t fallback) {
        const VmValue* field = s.find_field(name);
        return field != nullptr && field->is_int() ? field->as_int() : fallback;
    };
    return {component("r", 0), component("g", 0), component("b", 0), component("a", 255)};
}

runtime::ColorParts color_parts_arg(std::span<VmValue> args, std::size_t i) {
    return i < args.size() ? extract_color_from_vm_val(args[i]) : runtime::kOpaqueBlack;
}

std::uint32_t color_arg(std::span<VmValue> args, std::size_t i) {
    return runtime::pack_color(color_parts_arg(args, i));
}

std::uint32_t rgb_args(std::span<VmValue> args, std::size_t i) {
    return runtime::pack_rgb(int_arg(args, i), int_arg(args, i + 1), int_arg(args, i + 2));
}

bool bool_arg(std::span<VmValue> args, std::size_t i, bool fallback) {
    return i < args.size() && args[i].is_bool() ? args[i].as_bool() : fallback;
}

}  // namespace orlith::vm_builtins
