// The colour argument of the drawing built-ins, read from a VmValue (the
// only colour rule that depends on the engine): a Color struct's components,
// unclamped: "r", "g" and "b" when they hold an Int (else 0), "a" when it
// holds an Int (else 255). Any value that is not a struct is opaque black;
// the struct's name plays no part.
#include "vm_builtins/engine.h"

namespace orlith::vm_builtins {

runtime::ColorParts VmEngine::colour(const VmValue& value) {
    if (!value.is_struct()) return runtime::kOpaqueBlack;
    const VmStructInstance& s = value.as_struct();
    auto component = [&](std::string_view name, std::int64_t fallback) {
        const VmValue* field = s.find_field(name);
        return field != nullptr && field->is_int() ? field->as_int() : fallback;
    };
    return {component("r", 0), component("g", 0), component("b", 0), component("a", 255)};
}

}  // namespace orlith::vm_builtins
