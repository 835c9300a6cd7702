#include "vm_builtins/colors.h"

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

}  // namespace orlith::vm_builtins
