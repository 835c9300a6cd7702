// The checker's state, its scope operations and the passes of check_program.
#include "semantics/type_checker.h"

#include <string_view>
#include <utility>

#include "builtins/builtins.h"
#include "semantics/builtin_signatures.h"
#include "semantics/message.h"

namespace orlith {

using semantics::message;
using semantics::resolve_type_annotation;
using semantics::type_error;

TypeChecker::TypeChecker() {
    scopes_.emplace_back();
    register_builtins();
}

void TypeChecker::register_builtins() {
    const Span builtin_span = Span::at(1, 1);
    for (const auto& row : semantics::builtin_signature_rows()) {
        FunctionSignature sig;
        sig.params.reserve(row.param_count());
        for (std::size_t i = 0; i < row.param_count(); ++i)
            sig.params.push_back(semantics::to_type(row.params[i]));
        sig.return_type = semantics::to_type(row.result);
        sig.span = builtin_span;
        sig.builtin = true;
        // A later row of the same name replaces the earlier one.
        functions_.insert_or_assign(std::string(builtins::name(row.id)), std::move(sig));
    }
}

// ---------------------------------------------------------------- scopes

void TypeChecker::enter_scope() { scopes_.emplace_back(); }

void TypeChecker::exit_scope() {
    if (scopes_.size() > 1) scopes_.pop_back();
}

void TypeChecker::define_variable(std::string name, Type type) {
    scopes_.back().insert_or_assign(std::move(name), std::move(type));
}

Result<void, TypeError> TypeChecker::declare_variable(std::string_view what, const std::string& name, Type type,
                                                      const Span& span) {
    if (type.is(Type::Kind::Function)) {
        const bool builtin = builtins::called_by_name(name);
        const FunctionSignature* declared = builtin ? nullptr : function(name);
        if (builtin || (declared != nullptr && declared->external)) {
            return type_error(span,
                              message("Cannot declare ", what, " '", name,
                                      "' holding a function: a call by that name calls the ",
                                      builtin ? "built-in" : "extern", " function; choose another name"));
        }
    }
    define_variable(name, std::move(type));
    return Ok{};
}

const Type* TypeChecker::find_variable(std::string_view name) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        auto it = scope->find(name);
        if (it != scope->end()) return &it->second;
    }
    return nullptr;
}

std::optional<Type> TypeChecker::lookup_variable(std::string_view name) const {
    const Type* type = find_variable(name);
    if (type == nullptr) return std::nullopt;
    return *type;
}

const FunctionSignature* TypeChecker::function(std::string_view name) const {
    auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
}

const StructSignature* TypeChecker::struct_signature(std::string_view name) const {
    auto it = structs_.find(name);
    return it == structs_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- compatibility

bool TypeChecker::types_compatible(const Type& expected, const Type& actual) {
    using K = Type::Kind;
    if (expected.is(K::Any) || actual.is(K::Any)) return true;
    if (actual.is(K::Null) && expected.is(K::Struct)) return true;
    if (expected.kind() != actual.kind()) return false;
    switch (expected.kind()) {
        case K::List:
            return types_compatible(expected.element(), actual.element());
        case K::Map:
            return types_compatible(expected.key(), actual.key()) &&
                   types_compatible(expected.value(), actual.value());
        case K::Tuple: {
            const auto& want = expected.elements();
            const auto& have = actual.elements();
            if (want.size() != have.size()) return false;
            for (std::size_t i = 0; i < want.size(); ++i) {
                if (!types_compatible(want[i], have[i])) return false;
            }
            return true;
        }
        default:
            // Functions only when equal: Any inside a function type loosens nothing.
            return expected == actual;
    }
}

// ---------------------------------------------------------------- program

Result<void, TypeError> TypeChecker::check_program(const Program& program) {
    // Every error points into the item being checked, so it lies in that
    // item's file; the declarations registered remember theirs.
    struct CurrentItem {
        std::string_view& origin;
        ~CurrentItem() { origin = {}; }
    } current{item_origin_};
    auto located = [](Result<void, TypeError> r, const Item& item) -> Result<void, TypeError> {
        TypeError error = std::move(r).error();
        error.origin = item.origin;
        return err(std::move(error));
    };
    for (const Item& item : program.items) {
        item_origin_ = item.origin;
        if (const auto* decl = item.as<StructDecl>()) {
            if (auto r = register_struct(*decl); !r) return located(std::move(r), item);
        }
    }
    for (const Item& item : program.items) {
        item_origin_ = item.origin;
        if (const auto* decl = item.as<FunctionDecl>()) {
            if (auto r = register_function(*decl); !r) return located(std::move(r), item);
        } else if (const auto* ext = item.as<ExternFunctionDecl>()) {
            if (auto r = register_extern(*ext); !r) return located(std::move(r), item);
        }
    }
    for (const Item& item : program.items) {
        if (const auto* decl = item.as<FunctionDecl>()) {
            if (auto r = check_function_body(*decl); !r) return located(std::move(r), item);
        } else if (const auto* stmt = item.as<Stmt>()) {
            if (auto r = check_statement(*stmt); !r) return located(std::move(r), item);
        }
    }
    return Ok{};
}

std::string TypeChecker::declared_at(const Span& span, const std::string& origin) const {
    // Named when it lies in another file than the declaration meeting it.
    if (origin == item_origin_) return span.to_string();
    return span.to_string() + " in " + (origin.empty() ? std::string("the entry file") : origin_name(origin));
}

namespace {

// Every call of a name the compiler knows as a built-in runs the built-in, and
// an annotation naming a built-in type means that type, so a program's own
// struct or function of such a name would not be the one reached. A function
// named like a table row meets that row as a duplicate (an extern may replace
// the row); the names checked by call rules of their own are refused apart.
bool call_rule_name(std::string_view name) {
    auto id = builtins::lookup(name);
    if (!id) return false;
    for (BuiltinId special : semantics::specially_checked_builtins()) {
        if (special == *id) return true;
    }
    return false;
}

}  // namespace

Result<void, TypeError> TypeChecker::register_struct(const StructDecl& decl) {
    if (semantics::is_builtin_type_name(decl.name)) {
        return type_error(decl.span, message("Cannot declare struct '", decl.name,
                                             "': the name belongs to a built-in type; choose another name"));
    }
    if (const FunctionSignature* builtin = function(decl.name);
        builtins::called_by_name(decl.name) || (builtin != nullptr && builtin->builtin)) {
        return type_error(decl.span, message("Cannot declare struct '", decl.name,
                                             "': the name belongs to a built-in function; choose another name"));
    }
    if (const StructSignature* earlier = struct_signature(decl.name)) {
        return type_error(decl.span, message("Duplicate struct declaration '", decl.name, "'; previously declared at ",
                                             declared_at(earlier->span, earlier->origin)));
    }
    StructSignature sig;
    sig.name = decl.name;
    sig.span = decl.span;
    sig.origin = item_origin_;
    for (const StructField& field : decl.fields) {
        if (sig.field(field.name) != nullptr) {
            return type_error(field.span,
                              message("Duplicate field '", field.name, "' in struct '", decl.name, "'"));
        }
        auto type = resolve_type_annotation(field.type_annotation);
        if (!type) return err(std::move(type).error());
        sig.field_map.emplace(field.name, StructFieldInfo{type.value(), sig.fields.size()});
        sig.fields.emplace_back(field.name, std::move(type).value());
    }

    // The constructor takes the fields in order; the refusals above leave no
    // built-in of the struct's name for it to replace.
    FunctionSignature ctor;
    for (const auto& field : sig.fields) ctor.params.push_back(field.second);
    ctor.return_type = Type::Struct(decl.name);
    ctor.span = decl.span;
    ctor.origin = item_origin_;
    functions_.insert_or_assign(decl.name, std::move(ctor));
    structs_.insert_or_assign(decl.name, std::move(sig));
    return Ok{};
}

namespace {

TypeResult<FunctionSignature> resolve_signature(const std::vector<Param>& params,
                                                const std::optional<TypeAnnotation>& return_type,
                                                const Span& span) {
    FunctionSignature sig;
    sig.span = span;
    sig.params.reserve(params.size());
    for (const Param& param : params) {
        auto type = resolve_type_annotation(param.type_annotation);
        if (!type) return err(std::move(type).error());
        sig.params.push_back(std::move(type).value());
    }
    if (return_type) {
        auto type = resolve_type_annotation(*return_type);
        if (!type) return err(std::move(type).error());
        sig.return_type = std::move(type).value();
    }
    return sig;
}

}  // namespace

Result<void, TypeError> TypeChecker::register_function(const FunctionDecl& decl) {
    return register_signature(decl.name, decl.params, decl.return_type, decl.span, false);
}

Result<void, TypeError> TypeChecker::register_extern(const ExternFunctionDecl& decl) {
    // An extern may give a built-in its signature; anything else of that name clashes.
    return register_signature(decl.name, decl.params, decl.return_type, decl.span, true);
}

Result<void, TypeError> TypeChecker::register_signature(const std::string& name,
                                                        const std::vector<Param>& params,
                                                        const std::optional<TypeAnnotation>& return_type,
                                                        const Span& span, bool is_extern) {
    const FunctionSignature* existing = function(name);
    // A table row has no place in any file to point at; only an extern may
    // replace it. The call rules' names with no row are refused alike: their
    // calls never reach a function of the program.
    if (!is_extern && (existing != nullptr ? existing->builtin : call_rule_name(name))) {
        return type_error(span, message("Cannot declare function '", name,
                                        "': the name belongs to a built-in function; choose another name"));
    }
    if (existing != nullptr && !(is_extern && existing->builtin)) {
        return type_error(span,
                          message("Duplicate function declaration '", name, "'; previously declared at ",
                                  declared_at(existing->span, existing->origin)));
    }
    auto sig = resolve_signature(params, return_type, span);
    if (!sig) return err(std::move(sig).error());
    sig.value().origin = item_origin_;
    sig.value().external = is_extern;
    functions_.insert_or_assign(name, std::move(sig).value());
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_function_body(const FunctionDecl& decl) {
    // Pass 2 registered every function under its own name and let nothing
    // replace it; resolving again covers a body checked without that pass.
    const FunctionSignature* registered = function(decl.name);
    FunctionSignature sig;
    if (registered != nullptr) {
        sig = *registered;
    } else {
        auto resolved = resolve_signature(decl.params, decl.return_type, decl.span);
        if (!resolved) return err(std::move(resolved).error());
        sig = std::move(resolved).value();
    }
    std::vector<Type> params = std::move(sig.params);
    Type result = std::move(sig.return_type);

    enter_scope();
    std::optional<Type> outer_return = std::exchange(current_return_type_, std::move(result));
    for (std::size_t i = 0; i < decl.params.size() && i < params.size(); ++i) {
        const Param& param = decl.params[i];
        if (auto r = declare_variable("parameter", param.name, std::move(params[i]), param.span); !r) return r;
    }
    for (const Stmt& stmt : decl.body.statements) {
        if (auto r = check_stmt(stmt, 1); !r) return r;
    }
    current_return_type_ = std::move(outer_return);
    exit_scope();
    return Ok{};
}

}  // namespace orlith
