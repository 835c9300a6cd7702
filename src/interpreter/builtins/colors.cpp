#include "interpreter/builtins/colors.h"

#include "interpreter/builtins/arguments.h"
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

runtime::ColorParts color_parts_arg(std::span<Value> args, std::size_t i) {
    return i < args.size() ? extract_color_from_val(args[i]) : runtime::kOpaqueBlack;
}

std::uint32_t color_arg(std::span<Value> args, std::size_t i) {
    return runtime::pack_color(color_parts_arg(args, i));
}

std::uint32_t rgb_args(std::span<Value> args, std::size_t i) {
    return runtime::pack_rgb(int_arg(args, i), int_arg(args, i + 1), int_arg(args, i + 2));
}

}  // namespace orlith::interpreter
