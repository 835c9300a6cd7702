// The colour argument of the drawing built-ins, read from an interpreter
// value (the only colour rule that depends on the engine): a colour
// struct's components, unclamped: "r", "g" and "b" when they hold an Int
// (else 0), "a" when it holds an Int (else 255). Any value that is not a
// struct instance is opaque black; the struct's name plays no part.
#include "interpreter/builtins/engine.h"
#include "interpreter/symbols.h"

namespace orlith::interpreter {

runtime::ColorParts InterpreterEngine::colour(const Value& value) {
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
