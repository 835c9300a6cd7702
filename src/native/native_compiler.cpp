// The translation unit's sections, in order: runtime header, structs, the
// default Color type, the GUI block, externs, prototypes, the thread
// trampoline, globals, functions and the entry point.
#include "native/native_compiler.h"

#include <utility>

#include "native/control_flow.h"
#include "native/runtime_text.h"
#include "native/c_names.h"
#include "native/type_map.h"

namespace orlith::native {

namespace {

// Names assigned anywhere inside a try body (nested blocks included): such
// locals must survive the jump back into the frame.
void collect_try_assigned(const Block& block, bool inside_try, std::set<std::string, std::less<>>& out);

void collect_stmt(const Stmt& stmt, bool inside_try, std::set<std::string, std::less<>>& out) {
    if (const auto* a = stmt.as<AssignStmt>()) {
        if (inside_try) out.insert(a->name);
    } else if (const auto* s = stmt.as<IfStmt>()) {
        collect_try_assigned(s->then_block, inside_try, out);
        for (const ElifBranch& e : s->elif_branches) collect_try_assigned(e.body, inside_try, out);
        if (s->else_block) collect_try_assigned(*s->else_block, inside_try, out);
    } else if (const auto* w = stmt.as<WhileStmt>()) {
        collect_try_assigned(w->body, inside_try, out);
    } else if (const auto* f = stmt.as<ForStmt>()) {
        collect_try_assigned(f->body, inside_try, out);
    } else if (const auto* t = stmt.as<TryStmt>()) {
        collect_try_assigned(t->body, true, out);
        collect_try_assigned(t->catch_body, inside_try, out);
    }
}

void collect_try_assigned(const Block& block, bool inside_try, std::set<std::string, std::less<>>& out) {
    for (const Stmt& s : block.statements) collect_stmt(s, inside_try, out);
}

}  // namespace

std::string NativeCompiler::compile_program(const Program& program) {
    // 1. The checker learns the program's functions, structs and externs.
    (void)checker_.check_program(program);
    for (const Item& item : program.items) {
        if (const auto* ext = item.as<ExternFunctionDecl>()) externs_.insert_or_assign(ext->name, ext->clone());
        if (const auto* fn = item.as<FunctionDecl>()) {
            program_functions_.insert(fn->name);
            function_decls_.insert_or_assign(fn->name, fn);
            // A method call `x.m()` may run a program function named m or ending in "_m".
            method_names_.insert(fn->name);
            for (std::size_t at = fn->name.find('_'); at != std::string::npos; at = fn->name.find('_', at + 1))
                method_names_.insert(fn->name.substr(at + 1));
        }
        if (const auto* st = item.as<StructDecl>()) struct_decls_.insert_or_assign(st->name, st);
        if (const auto* stmt = item.as<Stmt>())
            if (const auto* let = stmt->as<LetStmt>()) globals_.insert(let->name);
    }
    global_changes_.emplace(program, checker_);

    // 2. Runtime header.
    output_ += runtime_text(freestanding ? RuntimeText::Freestanding : RuntimeText::Hosted);

    // 3-5. Structs and the default Color type.
    rename_clashing_structs(program);
    emit_structs(program);
    printers_at_ = output_.size();  // the printers of the structs printed go here, once known
    output_ += "\n";

    // 6-8.
    if (hosted()) emit_gui_block();
    emit_externs();
    emit_prototypes(program);

    // 9. Thread trampoline.
    if (hosted()) emit_thread_trampoline(program);

    // 10. Globals; every top-level statement runs in the entry point. Each
    // top-level `let` is typed where it stands, as the checker typed it: a
    // name declared again with the type in force goes on in its global, one
    // declared with another type gets a global of its own.
    output_ += "/* --- Global Variables --- */\n";
    std::vector<const Stmt*> top_level;
    std::unordered_map<std::string_view, const GlobalLet*> in_force;
    for (const Item& item : program.items) {
        const Stmt* stmt = item.as<Stmt>();
        if (stmt == nullptr) continue;
        top_level.push_back(stmt);
        const auto* let = stmt->as<LetStmt>();
        if (let == nullptr) continue;
        Type type = let_type(*let, checker_);
        const GlobalLet* before = in_force.contains(let->name) ? in_force.at(let->name) : nullptr;
        std::string c_name = before == nullptr        ? "ol_var_" + let->name
                             : before->type == type ? before->c_name
                                                      : names_.fresh_global(let->name);
        if (before == nullptr || before->c_name != c_name)
            output_ += "static " + map_semantic_type(type, &renamed_structs_) + " " + c_name + ";\n";
        checker_.define_variable(let->name, type);
        const GlobalLet& declared = global_lets_[let] = GlobalLet{std::move(c_name), std::move(type)};
        in_force.insert_or_assign(let->name, &declared);
    }

    if (hosted()) find_refilled_globals(program, top_level);

    // 11. Functions. Each uses the C global of a name's last declaration:
    // the native check refuses a program with a function that uses a name
    // whose type changes, where the function runs before that name's last
    // change of type or stands before it (and so was checked with another).
    output_ += "\n/* --- Function Implementations --- */\n";
    for (const auto& [name, global] : in_force) names_.set_global(std::string(name), global->c_name);
    for (const Item& item : program.items)
        if (const auto* fn = item.as<FunctionDecl>(); fn != nullptr && writes(*fn)) emit_function(*fn);
    names_.clear_globals();

    // 12. Entry point.
    emit_entry_point(top_level);
    emit_struct_printers();
    return std::move(output_);
}

void NativeCompiler::find_refilled_globals(const Program& program, const std::vector<const Stmt*>& top_level) {
    std::vector<const FunctionDecl*> functions;
    std::set<std::string, std::less<>> assigned_in_try;
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) {
            functions.push_back(fn);
            collect_try_assigned(fn->body, false, assigned_in_try);
        }
    }
    std::map<std::string_view, std::size_t> declared;
    for (const Stmt* s : top_level)
        if (const auto* let = s->as<LetStmt>()) ++declared[let->name];
    for (const Stmt* s : top_level) {
        const auto* let = s->as<LetStmt>();
        if (let == nullptr || declared[let->name] != 1 || !global_lets_.at(let).type.is(Type::Kind::String)) continue;
        std::optional<std::vector<UnsharedText::Refill>> refills =
            unshared_.global_refilled(let->name, functions, top_level, *s);
        // Worth a flag only where it may come to hold a text of its own (a
        // sum's operands are typed in their function, when it is written).
        if (!refills || std::none_of(refills->begin(), refills->end(), [&](const UnsharedText::Refill& r) {
                const auto* sum = without_grouping(r.assign->value)->as<BinaryExpr>();
                return r.handed != nullptr || (sum != nullptr && sum->op == BinaryOp::Add) ||
                       fresh_call(r.assign->value);
            }))
            continue;
        for (const UnsharedText::Refill& r : *refills) {
            refills_.emplace(r.assign, RefillOf{let, r.handed});
            if (r.handed != nullptr && !assigned_in_try.contains(r.handed->name)) handed_lets_.insert(r.handed);
        }
        std::string flag = invented_.make("owns", let->name);
        output_ += "static bool " + flag + " = 0;\n";
        owner_flags_[let] = flag;
        global_flags_[let] = std::move(flag);
    }
}

bool NativeCompiler::writes(const FunctionDecl& function) const {
    return !left_out.contains(function.name);
}

std::string NativeCompiler::declared_type(const std::optional<TypeAnnotation>& annotation) const {
    if (!annotation) return "void";
    if (auto resolved = semantics::resolve_type_annotation(*annotation)) return map_semantic_type(resolved.value(), &renamed_structs_);
    return map_type(annotation->name, &renamed_structs_);
}

std::vector<std::string> parameter_names(const FunctionDecl& function) {
    std::vector<std::string> names;
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < function.params.size(); ++i) {
        const std::string& name = function.params[i].name;
        names.push_back((seen.insert(name).second ? "ol_var_" : "ol_p" + std::to_string(i) + "_") + name);
    }
    return names;
}

std::string NativeCompiler::parameter_list(const FunctionDecl& function, bool with_volatile) const {
    std::string out;
    const std::vector<std::string> names = parameter_names(function);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Param& p = function.params[i];
        if (!out.empty()) out += ", ";
        if (with_volatile && volatile_names_.contains(p.name)) out += "volatile ";
        out += declared_type(p.type_annotation) + " " + names[i];
    }
    if (hosted()) out += out.empty() ? "int ol_frames" : ", int ol_frames";  // see ol_check_frames
    return out.empty() ? "void" : out;
}

namespace {

// Whether a program's own Color can stand for the runtime's: it has the Int
// fields r, g, b and a that the drawing functions read (further fields are
// the program's own).
bool fits_runtime_color(const StructDecl& s) {
    for (std::string_view channel : {"r", "g", "b", "a"}) {
        bool found = false;
        for (const StructField& f : s.fields) found = found || (f.name == channel && f.type_annotation.name == "Int");
        if (!found) return false;
    }
    return true;
}

}  // namespace

void NativeCompiler::rename_clashing_structs(const Program& program) {
    const RuntimeText texts[] = {freestanding ? RuntimeText::Freestanding : RuntimeText::Hosted,
                                 freestanding ? RuntimeText::Freestanding : RuntimeText::Gui};
    for (const Item& item : program.items) {
        const auto* s = item.as<StructDecl>();
        if (s == nullptr) continue;
        bool clashes = s->name.starts_with("ol_") || (s->name == "Color" && hosted() && !fits_runtime_color(*s));
        for (RuntimeText text : texts)
            for (std::string_view builtin : runtime_builtins(text)) clashes = clashes || builtin == s->name;
        if (clashes) renamed_structs_.insert(s->name);
    }
}

void NativeCompiler::emit_structs(const Program& program) {
    output_ += "/* --- Struct Definitions & Constructors --- */\n";
    bool has_color = false;
    for (const Item& item : program.items) {
        const auto* s = item.as<StructDecl>();
        if (s == nullptr) continue;
        const std::string name = c_struct_name(s->name, &renamed_structs_);
        if (name == "Color") has_color = true;
        output_ += "typedef struct {\n";
        for (const StructField& f : s->fields)
            output_ += "    " + map_type(f.type_annotation.name, &renamed_structs_) + " " + c_field_name(f.name) + ";\n";
        output_ += "} ol_struct_" + name + ";\n\n";
        output_ += "static inline ol_struct_" + name + " ol_fn_" + name + "(";
        if (s->fields.empty()) output_ += "void";
        for (std::size_t i = 0; i < s->fields.size(); ++i) {
            if (i > 0) output_ += ", ";
            output_ += map_type(s->fields[i].type_annotation.name, &renamed_structs_) + " " +
                       c_field_name(s->fields[i].name);
        }
        output_ += ") {\n    ol_struct_" + name + " _inst;\n";
        for (const StructField& f : s->fields) {
            const std::string field = c_field_name(f.name);
            output_ += "    _inst." + field + " = " + field + ";\n";
        }
        output_ += "    return _inst;\n}\n\n";
    }
    if (hosted() && !has_color)
        output_ += "typedef struct { int64_t ol_field_r; int64_t ol_field_g; int64_t ol_field_b; int64_t ol_field_a; } "
                   "ol_struct_Color;\n";
}

void NativeCompiler::emit_gui_block() {
    output_ += "/* --- Orlith GUI & 2D Graphics Engine Runtime (std:gui) --- */\n";
    output_ += "/* --- Embedded STB TrueType Vector Font Engine --- */\n";
    output_ += "#define STB_TRUETYPE_IMPLEMENTATION\n";
    output_ += runtime_text(RuntimeText::StbTruetype);
    output_ += "\n\n";
    output_ += runtime_text(RuntimeText::FontTables);
    output_ += runtime_text(RuntimeText::Gui);
}

void NativeCompiler::emit_externs() {
    output_ += "/* --- Extern C Declarations --- */\n";
    for (const auto& [name, ext] : externs_) {
        if (hosted() && header_declares(name)) continue;  // the bare-metal header declares none
        output_ += "extern " + (ext.return_type ? map_extern_type(ext.return_type->name, &renamed_structs_) : std::string("void")) + " " +
                   name + "(";
        if (ext.params.empty()) output_ += "void";
        // The parameters' names as a function's parameters are written (no
        // keyword or macro can take them); one named again goes unnamed.
        std::set<std::string_view> seen;
        for (std::size_t i = 0; i < ext.params.size(); ++i) {
            if (i > 0) output_ += ", ";
            output_ += map_extern_type(ext.params[i].type_annotation.name, &renamed_structs_);
            if (seen.insert(ext.params[i].name).second) output_ += " ol_var_" + ext.params[i].name;
        }
        output_ += ");\n";
    }
    output_ += "\n";
}

void NativeCompiler::emit_prototypes(const Program& program) {
    output_ += "/* --- Function Prototypes --- */\n";
    for (const Item& item : program.items) {
        const auto* fn = item.as<FunctionDecl>();
        if (fn == nullptr || !writes(*fn)) continue;
        output_ += declared_type(fn->return_type) + " " + c_function_name(fn->name) + "(" + parameter_list(*fn, false) +
                   ");\n";
    }
    output_ += "\n";
}

void NativeCompiler::emit_thread_trampoline(const Program& program) {
    // One dispatch line per function a thread may start, for one branch's cast.
    auto dispatch_lines = [&](std::string_view cast) {
        std::string out;
        for (const Item& item : program.items) {
            const auto* fn = item.as<FunctionDecl>();
            if (fn == nullptr || !writes(*fn)) continue;
            const bool one_int = fn->params.size() == 1 && fn->params[0].type_annotation.name == "Int";
            if (!fn->params.empty() && !one_int) continue;
            // The thread's function is its thread's first frame.
            const std::string call = c_function_name(fn->name) + (one_int ? "(targs->arg, 1)" : "(1)");
            const std::string head = "    if (strcmp(targs->func_name, \"" + fn->name + "\") == 0) { ";
            // Only an Int result is the thread's result, as on the machine.
            const std::string result = fn->return_type ? fn->return_type->name : "";
            if (result == "Int") {
                out += head + "ret_code = (" + std::string(cast) + ")" + call + "; }\n";
            } else {
                out += head + call + "; ret_code = 0; }\n";
            }
        }
        return out;
    };
    // The thread's text cursor lives in this frame, which the collector scans
    // (see ol_str_cursor_enter). The thread's own try frame catches what its
    // function leaves uncaught, memory the system refused included: the
    // failure is reported with no frame open (a refusal then ends the
    // program), the join gives -1, and the program goes on. The result is
    // volatile since it is set after setjmp.
    auto body = [&](std::string_view cast) {
        std::string out;
        out += "    ol_str_cursor_t ol_thread_cursor;\n";
        out += "    ol_str_cursor_enter(&ol_thread_cursor);\n";
        out += "    ol_try_frame_t ol_thread_frame;\n";
        out += "    ol_thread_frame.prev = NULL;\n";
        out += "    ol_current_try = &ol_thread_frame;\n";
        out += "    if (setjmp(ol_thread_frame.env) == 0) {\n";
        std::string lines = dispatch_lines(cast);
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find('\n', at) + 1;
            out += "    " + lines.substr(at, end - at);
            at = end;
        }
        out += "    } else {\n";
        out += "        ol_current_try = NULL;\n";
        out += "        ol_thread_failed(targs->func_name, ol_thread_frame.err);\n";
        out += "        ret_code = (" + std::string(cast) + ")-1;\n";
        out += "    }\n";
        out += "    ol_current_try = NULL;\n";
        return out;
    };
    output_ += "/* --- Thread Trampoline Dispatcher --- */\n#ifdef _WIN32\n";
    output_ += "static DWORD WINAPI ol_thread_trampoline(LPVOID lpParam) {\n";
    output_ += "    ol_thread_args_t* targs = (ol_thread_args_t*)lpParam;\n";
    output_ += "    volatile DWORD ret_code = 0;\n";
    output_ += body("DWORD");
    output_ += "    ol_free(targs);\n    return ret_code;\n}\n#else\n";
    output_ += "static void* ol_thread_trampoline(void* arg) {\n";
    output_ += "    ol_thread_args_t* targs = (ol_thread_args_t*)arg;\n";
    output_ += "    volatile intptr_t ret_code = 0;\n";
    output_ += body("intptr_t");
    output_ += "    ol_free(targs);\n    return (void*)ret_code;\n}\n#endif\n\n";
}

void NativeCompiler::emit_function(const FunctionDecl& function) {
    if (function.name == "main") {
        entry_main_ = true;
        entry_main_returns_ = function.return_type.has_value();
    }
    if (function.name == "kernel_main") entry_kernel_main_ = true;
    volatile_names_.clear();
    collect_try_assigned(function.body, false, volatile_names_);
    result_type_ = declared_type(function.return_type);
    output_ += result_type_ + " " + c_function_name(function.name) + "(" + parameter_list(function, true) + ") {\n";
    ++indent_;
    line(hosted() ? "ol_check_frames(ol_frames);" : "ol_enter_call();");
    try_depth_ = 0;
    loop_starts_.clear();
    try_frames_.clear();
    open_scope();
    for (const Param& p : function.params)
        if (auto resolved = semantics::resolve_type_annotation(p.type_annotation))
            checker_.define_variable(p.name, std::move(resolved).value());
    // A parameter named again is the later one, as in the checker.
    const std::vector<std::string> names = parameter_names(function);
    for (std::size_t i = 0; i < names.size(); ++i) names_.bind(function.params[i].name, names[i]);
    emit_statements(function.body);
    if (freestanding && falls_through(function.body)) line("ol_leave_call();");
    // Past the end the machine gives no value: a caller that drops the
    // result (the native check refuses the others) and `main`, whose status
    // is then 0, get a zero.
    if (result_type_ != "void" && falls_through(function.body)) {
        line("static " + result_type_ + " ol_no_value;");
        line("return ol_no_value;");
    }
    close_scope();
    --indent_;
    volatile_names_.clear();
    output_ += "}\n\n";
}

void NativeCompiler::emit_entry_point(const std::vector<const Stmt*>& top_level) {
    try_depth_ = 0;
    loop_starts_.clear();
    try_frames_.clear();
    volatile_names_.clear();
    for (const Stmt* stmt : top_level) collect_stmt(*stmt, false, volatile_names_);
    if (freestanding) {
        output_ += "/* --- Freestanding Bare-Metal Kernel Entrypoint --- */\n";
        output_ += "void kernel_main(void) {\n";
    } else {
        output_ += "/* --- Native Entrypoint --- */\n";
        output_ += "int main(int " + InventedNames::fixed("argc") + ", char** " + InventedNames::fixed("argv") + ") {\n";
    }
    indent_ = 1;
    if (hosted()) {
        // Its locals in the generator's own names: the top level's code may
        // call an extern named "argc".
        const std::string wsa = InventedNames::fixed("wsa_data");
        line("ol_runtime_start();");
        line("#ifdef _WIN32");
        line("    WSADATA " + wsa + ";");
        line("    WSAStartup(MAKEWORD(2, 2), &" + wsa + ");");
        line("#endif");
        line("ol_saved_argc = " + InventedNames::fixed("argc") + ";");
        line("ol_saved_argv = " + InventedNames::fixed("argv") + ";");
        line("const int ol_frames = 1; /* the top level's own */");
    }
    // Before its first `let` no top-level statement names a global: from the
    // start each has the type of its first declaration, and each `let` gives
    // its own from there on.
    for (auto stmt = top_level.rbegin(); stmt != top_level.rend(); ++stmt)
        if (const auto* let = (*stmt)->as<LetStmt>()) checker_.define_variable(let->name, global_lets_.at(let).type);
    for (const Stmt* stmt : top_level) {
        if (const auto* let = stmt->as<LetStmt>()) {
            const GlobalLet& global = global_lets_.at(let);
            write_indent();
            output_ += global.c_name + " = ";
            emit_expr(let->value);
            output_ += ";\n";
            // A text a function gave it before is the collector's.
            if (auto flag = global_flags_.find(let); flag != global_flags_.end()) line(flag->second + " = 0;");
            checker_.define_variable(let->name, global.type);
            names_.set_global(let->name, global.c_name);
        } else {
            emit_stmt(*stmt);
        }
    }
    if (freestanding) {
        if (entry_kernel_main_) {
            line("ol_fn_kernel_main();");
        } else if (entry_main_) {
            line("ol_fn_main();");
        }
        line("for (;;) { ol_fn_cpu_halt(); }");
    } else if (entry_main_ && entry_main_returns_) {
        line("return (int)ol_fn_main(ol_frames + 1);");
    } else if (entry_main_) {
        line("ol_fn_main(ol_frames + 1);");
        line("return 0;");
    } else {
        line("return 0;");
    }
    indent_ = 0;
    output_ += "}\n";
}

void NativeCompiler::write_indent() { output_.append(indent_ * 4, ' '); }

void NativeCompiler::line(std::string_view text) {
    write_indent();
    output_ += text;
    output_ += '\n';
}

}  // namespace orlith::native
