/*
 * Turns a BytecodeProgram into the ready form a run executes. The constructor first records
 * per-constant facts (number kind, small-int value, string flag, built-in intrinsic), which every
 * later decode reads, then decodes the script and builds one value per addressable constant.
 * Function code is decoded through function_at and kept in code_blocks_, whose entries the
 * prepared functions point into. ensure_builtins_current re-reads the intrinsics and fuses every
 * block again when the built-in table has changed since decoding.
 */
#include "vm/prepared_program.h"

#include <algorithm>
#include <limits>

namespace orlith::vm::detail {

// Moving an inner vector keeps its buffer, so pointers returned earlier stay valid when
// code_blocks_ grows.
const Insn* PreparedProgram::store_code(const std::vector<std::uint8_t>& code) {
    code_blocks_.push_back(decode_code(code, facts_));
    return code_blocks_.back().data();
}

PreparedProgram::PreparedProgram(const BytecodeProgram& program) {
    // Constants past the addressable part get no facts and no prepared entry; function_at reaches
    // their functions through far_functions_.
    const std::size_t n = std::min(program.constants.size(), kAddressable);
    facts_.number.resize(n, NumberKind::None);
    facts_.small_int.resize(n);
    facts_.is_string.resize(n);
    facts_.intrinsic.resize(n, Intrinsic::None);
    for (std::size_t i = 0; i < n; ++i) {
        const Constant& c = program.constants[i];
        if (const std::int64_t* v = c.as_int()) {
            // A value that fits 32 bits is stored inline, e.g. -5 is SmallInt; 2^31 does not fit
            // and is Pooled.
            const bool small = *v >= std::numeric_limits<std::int32_t>::min() &&
                               *v <= std::numeric_limits<std::int32_t>::max();
            facts_.number[i] = small ? NumberKind::SmallInt : NumberKind::Pooled;
            if (small) facts_.small_int[i] = static_cast<std::int32_t>(*v);
        }
        if (c.tag() == Constant::Tag::Float) facts_.number[i] = NumberKind::Float;
        facts_.is_string[i] = c.tag() == Constant::Tag::String;
    }
    // Must come before any store_code: decoding and fusing read facts_.intrinsic.
    read_intrinsics(program);

    script.code = store_code(program.code);
    script.size = program.code.size();
    script.arity = 0;
    script.name = "<script>";

    constants.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Constant& c = program.constants[i];
        PreparedConstant& p = constants[i];
        p.tag = c.tag();
        switch (c.tag()) {
            case Constant::Tag::Int: p.value = VmValue::make_int(*c.as_int()); break;
            case Constant::Tag::Float: p.value = VmValue::make_float(*c.as_float()); break;
            case Constant::Tag::String: p.value = VmValue::make_string(*c.as_string()); break;
            case Constant::Tag::Bool: p.value = VmValue::make_bool(*c.as_bool()); break;
            case Constant::Tag::Unit: break;
            case Constant::Tag::Function:
                // A Function value is its pool index.
                p.value = VmValue::make_function(static_cast<std::uint32_t>(i));
                // constants[i].function is still null here, so function_at decodes the function;
                // because i is below constants.size(), no far_functions_ entry is made.
                p.function = function_at(program, i);
                break;
            case Constant::Tag::StructDef: {
                const StructDefProto& def = *c.as_struct_def();
                p.struct_type = VmStructType::create(def.name, def.fields);
                p.field_slots.reserve(def.fields.size());
                for (const std::string& field : def.fields) {
                    p.field_slots.push_back(static_cast<std::uint32_t>(p.struct_type->field_index(field)));
                }
                // With a repeated declared field, e.g. {a, b, a}, the type holds 2 fields for 3
                // values, so this is false and slot i is not field i.
                p.fields_in_order = p.struct_type->field_count() == def.fields.size();
                break;
            }
        }
    }
}

void PreparedProgram::read_intrinsics(const BytecodeProgram& program) {
    // The version first: a registration after it moves it again.
    builtins_version_ = builtin_table_version();
    // Only the addressable constants have intrinsic entries.
    for (std::size_t i = 0; i < facts_.intrinsic.size(); ++i) {
        facts_.intrinsic[i] = Intrinsic::None;
        const std::string* name = program.constants[i].as_string();
        if (name == nullptr) continue;
        if (const std::optional<BuiltinId> id = builtins::lookup(*name)) facts_.intrinsic[i] = builtin_intrinsic(*id);
    }
}

void PreparedProgram::ensure_builtins_current(const BytecodeProgram& program) {
    if (builtins_version_ == builtin_table_version()) [[likely]] return;
    read_intrinsics(program);
    // Handlers cached under the old table are dropped so they resolve again on use.
    for (PreparedConstant& c : constants) {
        c.builtin_state = BuiltinState::Unresolved;
        c.builtin = nullptr;
    }
    for (std::vector<Insn>& block : code_blocks_) {
        // Restores each entry's unfused operation so that fusion starts again from the plain code.
        for (Insn& insn : block) insn.op = insn.base;
        fuse_superinstructions(block, facts_);
    }
}

const PreparedFunction* PreparedProgram::function_at(const BytecodeProgram& program, std::size_t index) {
    if (index < constants.size() && constants[index].function != nullptr) return constants[index].function;
    if (index >= program.constants.size()) return nullptr;
    if (auto it = far_functions_.find(index); it != far_functions_.end()) return it->second;
    const FunctionProto* proto = program.constants[index].as_function();
    if (proto == nullptr) return nullptr;
    auto fn = std::make_unique<PreparedFunction>();
    fn->code = store_code(proto->code);
    fn->size = proto->code.size();
    fn->arity = proto->arity;
    // The frame size is read from the block just stored and capped at kMaxFrameSlots.
    fn->frame_size = frame_slots(code_blocks_.back(), fn->arity, PreparedFunction::kMaxFrameSlots);
    fn->name = proto->name;
    functions_.push_back(std::move(fn));
    if (index >= constants.size()) far_functions_.emplace(index, functions_.back().get());
    return functions_.back().get();
}

}  // namespace orlith::vm::detail
