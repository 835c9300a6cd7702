#include "interpreter/builtins/colors.h"

#include "interpreter/symbols.h"

namespace orlith::interpreter {

runtime::ColorParts extract_color_from_val(const Value& value) {
    if (!value.is_struct()) return runtime::kOpaqueBlack;
    static const Symbol r = intern("r"), g = intern("g"), b = intern("b"), a = intern("a");
    StructInstance& s = value.as_struct();
    auto component = [&](Symbol name, std::int64_t fallback) {
        const Value* field = s.field(name);
        return field != nullptr && field->is_int() ? field->as_int() : fallback;
    };
    return {component(r, 0), component(g, 0), component(b, 0), component(a, 255)};
}

}  // namespace orlith::interpreter
