// Program layout: declarations, function bodies, top-level statements, the
// call of main.
#include "bytecode/compiler/compiler.h"

#include <utility>

#include "bytecode/compiler/code_gen.h"
#include "bytecode/compiler/compile_messages.h"
#include "bytecode/compiler/program_state.h"

namespace orlith {

namespace {

using compiler::CodeGen;
using compiler::ProgramState;

// Defines the function or constructor as a global at the start of the top-level code.
void record_function(ProgramState& state, CodeGen& top, const std::string& name, std::size_t function_index) {
    const std::size_t name_index = state.name(name);
    state.functions.insert_or_assign(name, function_index);
    state.declarations.push_back(name);
    top.emit_constant_op(Opcode::LoadConst, function_index);
    top.emit_constant_op(Opcode::DefineGlobal, name_index);
}

void declare_function(ProgramState& state, CodeGen& top, const FunctionDecl& fn) {
    if (fn.params.size() > Compiler::kMaxParameters) {
        state.fail(compiler::messages::too_many_parameters(fn.name, fn.params.size()));
        return;
    }
    const compiler::PlaceOf place(state, fn.span);
    state.name(fn.name);  // the name's String constant comes before the Function's
    const std::size_t function_index = state.constant(Constant::make_function(
        FunctionProto{fn.name, {}, static_cast<std::uint32_t>(fn.params.size())}));
    record_function(state, top, fn.name, function_index);
}

// A struct's constructor takes the fields in order and builds the struct.
void declare_struct(ProgramState& state, CodeGen& top, const StructDecl& decl) {
    const std::size_t field_count = decl.fields.size();
    if (field_count > Compiler::kMaxParameters) {
        state.fail(compiler::messages::too_many_fields(decl.name, field_count));
        return;
    }
    const compiler::PlaceOf place(state, decl.span);
    state.name(decl.name);
    StructDefProto def{decl.name, {}};
    def.fields.reserve(field_count);
    for (const StructField& field : decl.fields) def.fields.push_back(field.name);
    const std::size_t def_index = state.constant(Constant::make_struct_def(std::move(def)));

    CodeGen constructor(state, "struct '" + decl.name + "'", 1);
    for (std::size_t slot = 0; slot < field_count; ++slot) {
        constructor.emit_slot_op(Opcode::LoadLocal, slot);
    }
    constructor.emit_constant_op(Opcode::MakeStruct, def_index);
    constructor.emit(Opcode::Return);
    const std::size_t function_index = state.constant(Constant::make_function(FunctionProto{
        decl.name, std::move(constructor).take_code(), static_cast<std::uint32_t>(field_count)}));
    record_function(state, top, decl.name, function_index);
}

Type parameter_type(const Param& param) {
    auto type = semantics::resolve_type_annotation(param.type_annotation);
    return type ? std::move(type).value() : Type::Any();
}

// Compiles one body into the placeholder its declaration added. The body's
// scopes live on the shared checker above the global scope and are removed
// again afterwards, so every body sees the checker as the declarations left it.
void compile_function_body(ProgramState& state, const FunctionDecl& fn) {
    const std::size_t function_index = state.functions.find(fn.name)->second;
    const std::size_t outer_scopes = state.checker.scope_count();
    state.checker.enter_scope();
    CodeGen body(state, "function '" + fn.name + "'", 1);
    for (const Param& param : fn.params) {
        body.add_local(param.name);
        state.checker.define_variable(param.name, parameter_type(param));
    }
    body.compile_statements(fn.body);
    body.emit(Opcode::PushUnit);
    body.emit(Opcode::Return);
    while (state.checker.scope_count() > outer_scopes) state.checker.exit_scope();
    state.pool.replace(function_index,
                       Constant::make_function(FunctionProto{fn.name, std::move(body).take_code(),
                                                             static_cast<std::uint32_t>(fn.params.size())}));
}

}  // namespace

Result<BytecodeProgram> Compiler::compile_program(const Program& program) {
    ProgramState state;
    // Only to fill the checker's tables and global scope for type queries:
    // callers have reported type errors before compiling.
    static_cast<void>(state.checker.check_program(program));

    CodeGen top(state, "the top-level code", 0);
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) {
            declare_function(state, top, *fn);
        } else if (const auto* ext = item.as<ExternFunctionDecl>()) {
            state.externs.insert(ext->name);
        } else if (const auto* decl = item.as<StructDecl>()) {
            declare_struct(state, top, *decl);
        }
        if (state.failed()) return err(std::move(*state.error));
    }

    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) compile_function_body(state, *fn);
        if (state.failed()) return err(std::move(*state.error));
    }

    for (const Item& item : program.items) {
        if (const auto* statement = item.as<Stmt>()) top.compile_statement(*statement);
        if (state.failed()) return err(std::move(*state.error));
    }

    BytecodeProgram result;
    if (auto main = state.functions.find("main"); main != state.functions.end()) {
        top.emit_constant_op(Opcode::LoadConst, main->second);
        top.emit_call(0, program.span);
        result.entry = static_cast<std::uint32_t>(main->second);
    } else {
        top.emit(Opcode::PushUnit);
    }
    top.emit(Opcode::Halt);
    result.constants = std::move(state.pool).take();
    result.code = std::move(top).take_code();
    return result;
}

}  // namespace orlith
