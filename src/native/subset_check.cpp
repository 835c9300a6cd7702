#include "native/subset_check.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "builtins/builtins.h"
#include "native/builtin_forms.h"
#include "native/c_names.h"
#include "native/chain_types.h"
#include "native/control_flow.h"
#include "native/expression_walk.h"
#include "native/function_reach.h"
#include "native/global_changes.h"
#include "native/method_names.h"
#include "native/missing_keys.h"
#include "native/native_compiler.h"
#include "native/runtime_text.h"
#include "semantics/type_checker.h"

namespace orlith::native {

namespace {

using Names = std::set<std::string, std::less<>>;

// Built-ins the generator writes in a form of its own rather than as a call
// of an "ol_fn_" function.
constexpr std::string_view kWrittenByGenerator[] = {"len", "input", "enter", "range", "map_remove", "thread_spawn"};

bool written_by_generator(std::string_view name) {
    for (std::string_view n : kWrittenByGenerator)
        if (n == name) return true;
    return false;
}

// Values the machine shares between holders (tuples it copies); an unknown
// type counts too. A list of Ints, Bools or Strings does not: nothing is
// stored into a list in a way one holder sees and another does not (every
// copy reaches the same elements, and a native list never grows), and no
// struct or map is reached through it. Nor does a value of type Any, or a
// list of them: what a map the check takes gives is an Int or a Bool.
bool may_be_shared(const std::optional<Type>& t) {
    if (!t) return true;
    switch (t->kind()) {
        case Type::Kind::List: {
            const Type& e = t->element();
            return !e.is(Type::Kind::Int) && !e.is(Type::Kind::Bool) && !e.is(Type::Kind::String) &&
                   !e.is(Type::Kind::Any);
        }
        case Type::Kind::Struct:
        case Type::Kind::Map:
            return true;
        default:
            return false;
    }
}

// What a type's C form cannot hold, as the construct the refusal names; empty
// when the generator translates it. List slots hold Ints, Bools and Strings,
// map slots Ints and Bools.
std::string untranslatable(const Type& t) {
    // The kind as a word: plural for what a list or a map holds ("a list of
    // Floats"), singular before "keys" ("a map with Float keys").
    auto kind_word = [](const Type& part, bool plural) -> std::string {
        const char* word = nullptr;
        switch (part.kind()) {
            case Type::Kind::Struct: word = "struct"; break;
            case Type::Kind::Float: word = "Float"; break;
            case Type::Kind::String: word = "String"; break;
            case Type::Kind::List: word = "list"; break;
            case Type::Kind::Map: word = "map"; break;
            case Type::Kind::Tuple: word = "tuple"; break;
            case Type::Kind::Function: word = "function"; break;
            default: return "";
        }
        return plural ? std::string(word) + "s" : std::string(word);
    };
    switch (t.kind()) {
        case Type::Kind::Tuple:
            return "a tuple";
        case Type::Kind::Function:
            return "function values";
        case Type::Kind::List: {
            const Type& e = t.element();
            if (e.is(Type::Kind::String)) return {};
            const std::string what = kind_word(e, true);
            return what.empty() ? std::string() : "a list of " + what;
        }
        case Type::Kind::Map: {
            const std::string key = kind_word(t.key(), false);
            if (!key.empty()) return "a map with " + key + " keys";
            const std::string value = kind_word(t.value(), true);
            return value.empty() ? std::string() : "a map of " + value;
        }
        default:
            return {};
    }
}

// The kinds C cannot compare with == (the runtime has no equality for them).
const char* not_comparable(const std::optional<Type>& t) {
    if (!t) return nullptr;
    switch (t->kind()) {
        case Type::Kind::Struct: return "structs";
        case Type::Kind::List: return "lists";
        case Type::Kind::Map: return "maps";
        default: return nullptr;
    }
}

// The end of a refusal of what only a freestanding build cannot take.
const std::string kBareMetal = " cannot be compiled natively with --freestanding";

// The runtime's functions a build has, with their C signatures.
struct RuntimeFunctions {
    Names available;
    std::map<std::string, const RuntimeSignature*, std::less<>> signatures;
};

RuntimeFunctions runtime_functions(bool freestanding) {
    RuntimeFunctions out;
    const RuntimeText texts[] = {freestanding ? RuntimeText::Freestanding : RuntimeText::Hosted,
                                 freestanding ? RuntimeText::Freestanding : RuntimeText::Gui};
    for (RuntimeText text : texts) {
        for (std::string_view name : runtime_builtins(text)) out.available.insert(std::string(name));
        for (const auto& [name, signature] : runtime_signatures(text)) out.signatures.emplace(name, &signature);
    }
    return out;
}

const char* const kShared =
    "' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively";

class SubsetCheck {
public:
    // With `every_function`, the functions the program never runs are judged
    // too, as if it ran them (see left_out).
    SubsetCheck(const Program& program, const NativeTarget& target, bool every_function = false)
        : program_(program), freestanding_(target.freestanding), every_function_(every_function),
          windows_(target.windows), own_c_(target.freestanding || target.links_own_c) {
        (void)checker_.check_program(program);
        RuntimeFunctions functions = runtime_functions(freestanding_);
        available_ = std::move(functions.available);
        signatures_ = std::move(functions.signatures);
        if (freestanding_) hosted_ = runtime_functions(false);
        for (const Item& item : program.items) {
            if (const auto* fn = item.as<FunctionDecl>()) functions_.emplace(fn->name, fn);
            if (const auto* st = item.as<StructDecl>()) structs_.emplace(st->name, st);
            if (const auto* ext = item.as<ExternFunctionDecl>()) {
                externs_.insert_or_assign(ext->name, ext);
                extern_origins_.insert_or_assign(ext->name, &item.origin);
            }
            if (const auto* stmt = item.as<Stmt>())
                if (const auto* let = stmt->as<LetStmt>()) globals_.insert(let->name);
        }
        never_return_ = never_returning(program);
        reach_.emplace(program, checker_);
        present_keys_.emplace(program, type_of_);
    }

    Result<void> run() {
        judge();
        if (refusals_.empty()) return {};
        const Refusal* first = nullptr;
        const Refusal* computed = nullptr;  // the first thread started by a computed name
        for (const Refusal& r : refusals_) {
            if (first == nullptr || r.order < first->order) first = &r;
            if (r.reaches_all && (computed == nullptr || r.order < computed->order)) computed = &r;
        }
        // Such a thread may run any function: a refusal in a function that
        // only it runs is named by that thread instead.
        if (computed != nullptr && first != computed) {
            const FunctionReach plain(program_, checker_, false);
            bool runs_anyway = false;
            for (const std::string& f : first->functions) runs_anyway = runs_anyway || plain.runs(f);
            if (!runs_anyway) first = computed;
        }
        return err(first->message);
    }

    // The functions the program never runs that C cannot take: those the
    // check refuses when judging every function, and the ones that use them.
    // Every refusal of this check lands in a function the program runs
    // (check run() first); an unrun function blamed for nothing is written.
    FunctionNames left_out() {
        FunctionNames unrun;
        for (const auto& [name, fn] : functions_)
            if (!reach_->runs(name)) unrun.insert(name);
        if (unrun.empty()) return unrun;
        judge();
        FunctionNames refused;
        for (const Refusal& r : refusals_) {
            bool blamed = false;
            for (const std::string& f : r.functions) {
                if (!unrun.contains(f)) continue;
                refused.insert(f);
                blamed = true;
            }
            // A refusal in what runs, which only the unrun functions can have
            // brought about: none of them is known to be safe.
            if (!blamed) return unrun;
        }
        return reach_->users_of(std::move(refused));
    }

private:
    // Walks what is judged until the facts settle, and gathers the refusals.
    void judge() {
        // What functions return and keep, and which globals are held twice,
        // only grows from pass to pass; the passes stop when it settles.
        std::size_t facts = 0;
        do {
            facts = returns_shared_.size() + kept_params_.size() + shared_globals_.size();
            bodies_.clear();
            stores_.clear();
            refusals_.clear();
            calls_.clear();
            global_stores_.clear();
            global_arguments_.clear();
            global_reads_.clear();
            global_users_.clear();
            global_types_.clear();
            retyped_.clear();
            thread_functions_.clear();
            order_ = 0;
            walk_program();
        } while (facts != returns_shared_.size() + kept_params_.size() + shared_globals_.size());
        // A global handed to a function that (itself or through its callees)
        // changes that global while its parameter holds the same value.
        for (const auto& [call, caller] : global_arguments_) {
            const auto& [fn, global] = call;
            const std::string& changed = global;
            const bool changes = reached_from(fn, [&](const std::string& f) {
                auto it = global_stores_.find(f);
                return it != global_stores_.end() && it->second.contains(changed);
            });
            if (changes) shared_globals_[global].insert(caller);
        }
        // A store that puts a value another name holds into the holder makes
        // that value the one held twice: the refusal names it.
        for (const Store& store : stores_) {
            const FunctionDecl* in = bodies_[store.body].function;
            Names blamed{in != nullptr ? in->name : std::string()};
            const auto sharers = store.global ? shared_globals_.find(store.name) : shared_globals_.end();
            if (sharers != shared_globals_.end()) blamed.insert(sharers->second.begin(), sharers->second.end());
            const bool shared = store.global ? sharers != shared_globals_.end()
                                             : bodies_[store.body].shared.contains(store.name);
            const std::string& named = store.handed.empty() ? store.name : store.handed;
            if (shared || store.through_call)
                refusals_.push_back({store.order, store.at + "'" + named + kShared, std::move(blamed)});
        }
        refuse_thread_globals();
        refuse_retyped_globals();
        refuse_globals_used_early();
        for (const UnplacedRead& read : GlobalChanges(program_, checker_).unplaced(program_, !freestanding_)) {
            if (!judged(read.function)) continue;
            origin_ = read.origin;
            current_function_ = read.function;
            refuse(read.span, read.message);
        }
        origin_ = nullptr;
        current_function_.clear();
    }

    // Whether the check judges `function` ("" for the top level).
    bool judged(std::string_view function) const { return every_function_ || reach_->runs(function); }

    struct Body {
        const FunctionDecl* function = nullptr;  // nullptr: the top-level statements
        Names shared;   // locals another holder may see
        Names escaped;  // locals whose value is kept beyond the call
        std::map<std::string, Names, std::less<>> sources;  // local -> the locals it was bound from
    };
    struct Store {
        std::size_t order;
        std::size_t body;
        std::string at;
        std::string name;
        bool global;
        bool through_call;  // into the result of a call that may be held elsewhere
        std::string handed;  // the name whose value the store puts in the holder ("": none)
    };
    struct Refusal {
        std::size_t order;
        std::string message;
        Names functions;  // whose running brings it about ("" for the top level)
        bool reaches_all = false;  // a thread started by a computed name
    };
    struct GlobalRead {
        std::size_t order;
        std::string at;
        std::string name;
    };

    // "{line}:{column}: ", with the file first when the item came from an include.
    std::string at(const Span& span) const { return at(span, origin_); }

    static std::string at(const Span& span, const std::string* origin) {
        std::string out = origin == nullptr || origin->empty() ? std::string() : *origin + ":";
        return out + std::to_string(span.line) + ":" + std::to_string(span.column) + ": ";
    }

    // at(span), then the function the walk is in, when it is in one.
    std::string where(const Span& span) const {
        return current_function_.empty() ? at(span) : at(span) + "in function '" + current_function_ + "': ";
    }

    void refuse(const Span& span, const std::string& message) {
        refusals_.push_back({order_++, where(span) + message, {current_function_}});
    }

    void refuse_type(const Type& t, const Span& span) {
        const std::string what = untranslatable(t);
        if (!what.empty()) {
            refuse(span, what + " cannot be compiled natively");
        } else if (freestanding_ && t.is(Type::Kind::Map)) {
            refuse(span, "a map" + kBareMetal);  // the bare-metal header has no maps
        }
    }

    void refuse_annotation(const TypeAnnotation& annotation) {
        auto resolved = semantics::resolve_type_annotation(annotation);
        if (!resolved) return;
        refuse_type(resolved.value(), annotation.span);
        // A written name the program declares no struct for is accepted by
        // the checker (it holds only null); C has no such type.
        if (const std::string* name = unknown_struct(resolved.value()))
            refuse(annotation.span, "the type '" + *name + "', which names no struct of the program, cannot be "
                                    "compiled natively");
    }

    const std::string* unknown_struct(const Type& t) const {
        switch (t.kind()) {
            case Type::Kind::Struct: {
                const std::string& name = t.struct_name();
                if (structs_.contains(name) || (name == "Color" && !freestanding_)) return nullptr;
                return &name;
            }
            case Type::Kind::List:
                return unknown_struct(t.element());
            case Type::Kind::Map:
                if (const std::string* key = unknown_struct(t.key())) return key;
                return unknown_struct(t.value());
            default:
                return nullptr;
        }
    }

    // The top-level statements, the structs, and the functions judged: those
    // the program can run, or every one (see left_out).
    void walk_program() {
        bodies_.push_back(Body{});  // the top-level statements, whose names are the globals
        statement_index_ = 0;
        present_keys_->restore({});
        for (const Item& item : program_.items) {
            origin_ = &item.origin;
            if (const auto* stmt = item.as<Stmt>()) {
                body_ = 0;
                current_function_.clear();
                refuse_function_replaced(*stmt);
                // The top-level statements run in order, the functions between them never.
                present_keys_->before(*stmt);
                walk_stmt(*stmt);
                present_keys_->after(*stmt);
                ++statement_index_;
            } else if (const auto* fn = item.as<FunctionDecl>()) {
                if (judged(fn->name)) walk_function(*fn);
            } else if (const auto* st = item.as<StructDecl>()) {
                walk_struct(*st);
            } else if (const auto* ext = item.as<ExternFunctionDecl>()) {
                walk_extern(*ext);
            }
        }
        origin_ = nullptr;
    }

    // A top-level `let` of a function's name replaces the function on the
    // machine from there on (a call that follows fails); C keeps both.
    void refuse_function_replaced(const Stmt& stmt) {
        const auto* let = stmt.as<LetStmt>();
        if (let == nullptr || !functions_.contains(let->name)) return;
        refuse(stmt.span, "the global '" + let->name + "' takes the name of the function '" + let->name +
                              "', so this program cannot be compiled natively");
    }

    // An extern stands in C under its own name, and the runtime and the
    // generated code name their functions and values "ol_...": an extern so
    // named would meet one of them.
    void walk_extern(const ExternFunctionDecl& ext) {
        if (!ext.name.starts_with("ol_")) return;
        current_function_.clear();
        refuse(ext.span, "the extern function '" + ext.name +
                             "' cannot be compiled natively; the generated C keeps the names that start with 'ol_' "
                             "for its own");
    }

    void walk_struct(const StructDecl& st) {
        for (const StructField& f : st.fields) {
            refuse_annotation(f.type_annotation);
            Names seen;
            if (holds(f.type_annotation.name, st.name, seen))
                refuse(f.type_annotation.span, "a struct that holds itself cannot be compiled natively");
        }
    }

    // Whether a value of the struct `name` holds, field by field, a `target`.
    bool holds(const std::string& name, const std::string& target, Names& seen) const {
        if (name == target) return true;
        auto it = structs_.find(name);
        if (it == structs_.end() || !seen.insert(name).second) return false;
        for (const StructField& f : it->second->fields)
            if (holds(f.type_annotation.name, target, seen)) return true;
        return false;
    }

    void walk_function(const FunctionDecl& fn) {
        Body body;
        body.function = &fn;
        current_function_ = fn.name;
        scopes_.assign(1, Names{});
        for (const Param& p : fn.params) {
            refuse_annotation(p.type_annotation);
            scopes_.back().insert(p.name);
            body.shared.insert(p.name);  // the caller holds it for the whole call
        }
        if (fn.return_type) refuse_annotation(*fn.return_type);
        bodies_.push_back(std::move(body));
        body_ = bodies_.size() - 1;
        calls_[fn.name];
        checker_.enter_scope();
        for (const Param& p : fn.params)
            if (auto resolved = semantics::resolve_type_annotation(p.type_annotation))
                checker_.define_variable(p.name, std::move(resolved).value());
        returns_.clear();
        PresentKeys::Guards top_level = present_keys_->guards();
        present_keys_->restore({});
        walk_statements(fn.body);
        present_keys_->restore(std::move(top_level));
        checker_.exit_scope();
        // Judged once the whole body is known: a local is returned as made
        // unless somewhere in the body it is held twice.
        for (const auto& [root, local] : returns_) {
            if (!root.empty() && local && !bodies_[body_].shared.contains(root)) continue;
            // The caller gets a value someone else may hold.
            returns_shared_.insert(fn.name);
            if (!root.empty()) escape_as(root, local);
        }
        scopes_.clear();
        current_function_.clear();
        body_ = 0;
    }

    // The checker's type of `e`.
    std::optional<Type> checked_type_of(const Expr& e) const {
        if (const Type* known = chain_types_.find(e)) return *known;
        auto t = checker_.check_expr(e);
        if (!t) return std::nullopt;
        return std::move(t).value();
    }

    // The type native code gives `e` (native_type): a Bool taken from a map is a Bool.
    std::optional<Type> type_of(const Expr& e) const { return native_type(e, checker_, checked_type_of(e)); }

    // A name is a function's local from its `let` to the end of that block;
    // before, and outside functions, it names the global.
    bool is_local(std::string_view name) const {
        if (body_ == 0) return false;
        for (const Names& scope : scopes_)
            if (scope.contains(name)) return true;
        return false;
    }

    void declare(const std::string& name) {
        if (body_ != 0 && !scopes_.empty()) scopes_.back().insert(name);
    }

    // Another holder may see the value `name` holds.
    void mark_shared(const std::string& name) {
        if (is_local(name)) {
            bodies_[body_].shared.insert(name);
        } else {
            shared_globals_[name].insert(current_function_);
        }
    }

    // The value `name` holds is kept beyond this call (returned, stored, made
    // part of another value): so is every value it was bound from, and a
    // parameter's caller's value is held twice.
    void escape(const std::string& name) { escape_as(name, is_local(name)); }

    void escape_as(const std::string& name, bool local) {
        if (!local) {
            shared_globals_[name].insert(current_function_);
            return;
        }
        Body& body = bodies_[body_];
        body.shared.insert(name);
        if (!body.escaped.insert(name).second) return;
        const std::vector<Param>& params = body.function->params;
        for (std::size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name) kept_params_.insert({body.function->name, i});
        const auto sources = body.sources.find(name);
        if (sources == body.sources.end()) return;
        for (const std::string& source : std::vector<std::string>(sources->second.begin(), sources->second.end()))
            escape_as(source, true);
    }

    // `name` now holds what `value` holds: both names may see the other's
    // changes. A global keeps the value beyond the call, as a field would.
    void alias(const std::string& name, const Expr& value) {
        if (fresh(value)) return;
        mark_shared(name);
        const std::string* root = root_name(value);
        if (root == nullptr) return;
        mark_shared(*root);
        if (!is_local(name)) {
            escape(*root);
        } else if (is_local(*root)) {
            bodies_[body_].sources[name].insert(*root);
        }
    }

    // The name a value is reached through: `a` for a, a.f, a[i] and (a).
    static const std::string* root_name(const Expr& e) {
        for (const Expr* x = &e;;) {
            if (const auto* id = x->as<IdentifierExpr>()) return &id->name;
            if (const auto* m = x->as<MemberExpr>()) {
                x = m->object.get();
            } else if (const auto* i = x->as<IndexExpr>()) {
                x = i->object.get();
            } else if (const auto* g = x->as<GroupingExpr>()) {
                x = g->inner.get();
            } else {
                return nullptr;
            }
        }
    }

    // The function a call runs when it is one of the program's own: a plain
    // call, or a method call on a struct value.
    const FunctionDecl* user_function(const CallExpr& call) const {
        std::string name;
        if (const auto* id = call.callee->as<IdentifierExpr>()) {
            if (is_local(id->name) || globals_.contains(id->name)) return nullptr;
            name = id->name;
        } else if (const auto* m = call.callee->as<MemberExpr>()) {
            const std::optional<Type> object = type_of(*m->object);
            if (!object || !object->is(Type::Kind::Struct)) return nullptr;
            name = struct_method_function(checker_, *object, m->field, functions_);
        }
        auto it = functions_.find(name);
        return it == functions_.end() ? nullptr : it->second;
    }

    // Whether a value is one nobody else holds: a literal, a constructor or a
    // built-in's result, or a function result made afresh, with every part
    // made the same way. Values the machine copies anyway always are.
    bool fresh(const Expr& e) const {
        if (!may_be_shared(type_of(e))) return true;
        switch (e.kind()) {
            case ExprKind::Literal:
                return true;
            case ExprKind::List:
                return all_fresh(e.as<ListExpr>()->elements);
            case ExprKind::Tuple:
                return all_fresh(e.as<TupleExpr>()->elements);
            case ExprKind::Map:
                for (const MapEntry& entry : e.as<MapExpr>()->entries)
                    if (!fresh(entry.key) || !fresh(entry.value)) return false;
                return true;
            case ExprKind::Grouping:
                return fresh(*e.as<GroupingExpr>()->inner);
            case ExprKind::Call: {
                const auto& call = *e.as<CallExpr>();
                if (const FunctionDecl* fn = user_function(call)) return !returns_shared_.contains(fn->name);
                if (const auto* id = call.callee->as<IdentifierExpr>(); id && structs_.contains(id->name))
                    return all_fresh(call.args);
                return true;
            }
            default:
                return false;
        }
    }

    bool all_fresh(const std::vector<Expr>& values) const {
        for (const Expr& v : values)
            if (!fresh(v)) return false;
        return true;
    }

    // A value handed to another holder (a field, an element, a kept
    // argument): when it is not fresh, what it came from is now held twice.
    void hand_on(const Expr& value) {
        if (fresh(value)) return;
        if (const std::string* root = root_name(value)) escape(*root);
    }

    // A change to the value `object` holds: a field store, a map insert or
    // removal. (List element stores are not among them: every copy of a
    // list's {data, len} reaches the same elements, and natively a list's
    // length never changes, so every holder sees the store as on the machine.)
    void store(const Expr& object, const Span& span, const std::string* handed = nullptr) {
        const std::string given = handed != nullptr ? *handed : std::string();
        if (const std::string* root = root_name(object)) {
            const bool local = is_local(*root);
            stores_.push_back({order_++, body_, where(span), *root, !local, false, given});
            if (!local && body_ != 0) global_stores_[current_function_].insert(*root);
            return;
        }
        // A store into a call's result changes the held value only on the machine.
        if (const auto* call = object.as<CallExpr>(); call && !fresh(object)) {
            const FunctionDecl* fn = user_function(*call);
            stores_.push_back({order_++, body_, where(span), fn ? fn->name : std::string("?"), false, true, given});
        }
    }

    // The machine's text of a Float needs the C library's formatting, which
    // a kernel does not have.
    void refuse_float_printed(const Type& t, const Span& span) {
        if (freestanding_ && t.is(Type::Kind::Float)) refuse(span, "printing a Float" + kBareMetal);
    }

    // A struct prints field by field as on the machine; the freestanding
    // runtime has no printer for a field that holds a Float.
    void refuse_unprintable(const std::string& struct_name, const Span& span) {
        if (!freestanding_) return;
        Names seen;
        std::vector<std::string> todo{struct_name};
        while (!todo.empty()) {
            const std::string name = std::move(todo.back());
            todo.pop_back();
            auto it = structs_.find(name);
            if (it == structs_.end() || !seen.insert(name).second) continue;
            for (const StructField& f : it->second->fields) {
                auto resolved = semantics::resolve_type_annotation(f.type_annotation);
                if (!resolved) continue;
                const Type& t = resolved.value();
                if (t.is(Type::Kind::Struct)) todo.push_back(t.struct_name());
                if (t.is(Type::Kind::Float)) {
                    refuse(span, "printing the struct '" + name + "', whose field '" + f.name + "' holds " +
                                     t.to_string() + "," + kBareMetal);
                    return;
                }
            }
        }
    }

    // A struct is a C value natively: it has no null.
    // A value stored where the type `expected` is declared (a variable, a
    // field, a parameter): C holds no null struct, and a value of type Any is
    // an Int or a Bool in native code (what a map of them gives back), which
    // C cannot take as a text, a list, a Float or anything else.
    //
    // An empty list or map literal (of type List[Any] or Map[Any, Any] to
    // the checker) holds nothing of either kind: it takes the type declared
    // or expected where it stands.
    void refuse_stored(const Expr& value, const std::optional<Type>& expected) {
        if (!expected) return;
        if (expected->is(Type::Kind::Struct))
            if (const auto* lit = without_grouping(value)->as<Literal>(); lit && lit->kind() == LiteralKind::Null)
                refuse(value.span, "null in place of a struct cannot be compiled natively");
        if (empty_literal(value)) return;
        if (const std::optional<Type> t = checked_type_of(value);
            t && (any_as_another_kind(*t, *expected) || another_kind_as_any(*t, *expected))) {
            refuse(value.span, (t->is(Type::Kind::Null) ? std::string("null") : "a value of type " + t->to_string()) +
                                   " where " + declared(*expected) +
                                   " is declared cannot be compiled natively");
            return;
        }
        refuse_other_kind(value, *expected, " is declared");
    }

    static bool empty_literal(const Expr& e) {
        const Expr& x = *without_grouping(e);
        if (const auto* list = x.as<ListExpr>()) return list->elements.empty();
        if (const auto* map = x.as<MapExpr>()) return map->entries.empty();
        return false;
    }

    // Whether `name` holds a map's Bools: its checked type is Any or
    // List[Any], the one it is given here Bool or List[Bool]; or it is bound
    // from a name that holds them (`from`, which the checker here types as
    // it is given).
    void note_map_bools(const std::string& name, const std::optional<Type>& checked, const Type& given,
                        bool from = false) {
        const bool any = checked && (checked->is(Type::Kind::Any) ||
                                     (checked->is(Type::Kind::List) && checked->element().is(Type::Kind::Any)));
        const bool bools = given.is(Type::Kind::Bool) ||
                           (given.is(Type::Kind::List) && given.element().is(Type::Kind::Bool));
        if (bools && (any || from)) {
            map_bool_names_.insert(name);
        } else {
            map_bool_names_.erase(name);
        }
    }

    // Whether `e` is a map's Bools the checker types Any: taken from the map
    // here, or through a variable that holds them, or an element of either.
    bool from_map_bools(const Expr& e) const {
        const Expr& x = *without_grouping(e);
        if (const auto* ix = x.as<IndexExpr>()) return from_map_bools(*ix->object);
        if (const auto* id = x.as<IdentifierExpr>()) return map_bool_names_.contains(id->name);
        const std::optional<Type> checked = checked_type_of(x);
        return checked && checked != type_of(x);
    }

    // Whether `e` is of type Any to the machine (a Bool from a map among them).
    bool holds_any(const Expr& e) const {
        const std::optional<Type> t = checked_type_of(e);
        return (t && t->is(Type::Kind::Any)) || from_map_bools(e);
    }

    // `value` stored or passed where `expected` is wanted, as native code
    // holds the two kinds (other_kind).
    void refuse_other_kind(const Expr& value, const Type& expected, const char* wanted) {
        if (const std::optional<Type> t = type_of(value))
            if (const char* held = other_kind(*t, expected, lists_map(value)))
                refuse(value.span, held + (" where " + declared(expected)) + wanted + " cannot be compiled natively");
    }

    // Whether `e` lists a map's keys or values (the one source of a list of
    // type List[Any] that is not empty when it is made).
    static bool lists_map(const Expr& e) {
        const auto* call = without_grouping(e)->as<CallExpr>();
        if (call == nullptr) return false;
        if (const auto* id = call->callee->as<IdentifierExpr>()) return id->name == "map_keys" || id->name == "map_values";
        const auto* member = call->callee->as<MemberExpr>();
        return member != nullptr && (member->field == "keys" || member->field == "values");
    }

    // Native code holds a value of type Any as an Int, and one taken from a
    // map of Bools (or a list of them) as a Bool (native_type). Stored where
    // the other kind is declared, C would print and compute it as that kind:
    // what the value is, for the refusal, or null when the kinds agree. A
    // list of type List[Any] counts as Ints only when it lists a map
    // (`map_list`): an empty list literal has that type too.
    static const char* other_kind(const Type& value, const Type& expected, bool map_list) {
        const bool list = value.is(Type::Kind::List) && expected.is(Type::Kind::List);
        const Type& v = list ? value.element() : value;
        const Type& e = list ? expected.element() : expected;
        if (v.is(Type::Kind::Bool) && (e.is(Type::Kind::Int) || e.is(Type::Kind::Any)))
            return list ? "a list of Bools" : "a Bool";
        if (v.is(Type::Kind::Any) && e.is(Type::Kind::Bool) && (!list || map_list))
            return list ? "a list of values of type Any (Ints in native code)" : "a value of type Any (an Int in native code)";
        return nullptr;
    }
    static std::string declared(const Type& t) {
        if (t.is(Type::Kind::Any)) return "Any (an Int in native code)";
        const auto any = [](const Type& part) { return part.is(Type::Kind::Any); };
        if ((t.is(Type::Kind::List) && any(t.element())) || (t.is(Type::Kind::Map) && (any(t.key()) || any(t.value()))))
            return t.to_string() + " (Ints in native code)";
        return t.to_string();
    }

    // An equality of a Bool taken from a map (native_type) with a value of
    // type Any or an Int: the machine finds them unequal, C would compare
    // the Bool as 0 or 1. (The checker takes no other operator on Any.)
    void refuse_mixed_kinds(const Span& span, const BinaryExpr& b) {
        if (b.op != BinaryOp::Eq && b.op != BinaryOp::NotEq) return;
        refuse_mixed_kinds(span, *b.left, *b.right);
    }

    // ... and of the two values an assert_eq or assert_ne compares.
    void refuse_mixed_kinds(const Span& span, const Expr& a, const Expr& b) {
        const std::optional<Type> left = type_of(a);
        const std::optional<Type> right = type_of(b);
        const auto is = [](const std::optional<Type>& t, Type::Kind kind) { return t && t->is(kind); };
        const auto number = [&](const std::optional<Type>& t) { return is(t, Type::Kind::Int) || is(t, Type::Kind::Any); };
        if ((is(left, Type::Kind::Bool) && number(right)) || (number(left) && is(right, Type::Kind::Bool)))
            refuse(span, "comparing a Bool with a value of type Any or an Int cannot be compiled natively");
    }

    // Whether `value` has Any where `expected` has a type other than Any,
    // Int and Bool, itself or as the elements, keys or values in it.
    static bool any_as_another_kind(const Type& value, const Type& expected) {
        return any_beside_another_kind(value, expected);
    }

    // ... and the other way round: whether `expected` has Any (a variable
    // first bound to an empty literal or to what a map gives) where `value`
    // has such a type; C would hold a text, a list or a Float as an Int.
    static bool another_kind_as_any(const Type& value, const Type& expected) {
        return any_beside_another_kind(expected, value);
    }

    static bool any_beside_another_kind(const Type& any_side, const Type& other) {
        if (any_side.is(Type::Kind::Any))
            return !other.is(Type::Kind::Any) && !other.is(Type::Kind::Int) && !other.is(Type::Kind::Bool);
        if (any_side.is(Type::Kind::List) && other.is(Type::Kind::List))
            return any_beside_another_kind(any_side.element(), other.element());
        if (any_side.is(Type::Kind::Map) && other.is(Type::Kind::Map))
            return any_beside_another_kind(any_side.key(), other.key()) ||
                   any_beside_another_kind(any_side.value(), other.value());
        return false;
    }

    // `runs` is the runtime's function for what the program calls `name`.
    // What only a kernel lacks (a hosted build has it) is refused as such.
    void refuse_unavailable(const Span& span, std::string_view name, std::string_view runs = {}) {
        if (runs.empty()) runs = name;
        std::string message = "'" + std::string(name) + "' is not available in native code";
        if (hosted_ && (hosted_->available.contains(runs) || written_by_generator(runs)))
            message += " with --freestanding";
        // A native list never grows: one made at its full length does the same job.
        if (name == "push" || name == "array_push")
            message += "; make the list at its full length with array_new(count, value) and store each element "
                       "with xs[i] = value";
        refuse(span, message);
    }

    // C has no == for structs, lists and maps (on either side). A struct
    // compared with null gets its own words: natively it never is null.
    void refuse_comparison(const Span& span, const BinaryExpr& b) {
        const std::optional<Type> left = type_of(*b.left);
        const std::optional<Type> right = type_of(*b.right);
        const std::string op = b.op == BinaryOp::Eq ? "'=='" : "'!='";
        const auto is = [](const std::optional<Type>& t, Type::Kind kind) { return t && t->is(kind); };
        if ((is(left, Type::Kind::Struct) && is(right, Type::Kind::Null)) ||
            (is(left, Type::Kind::Null) && is(right, Type::Kind::Struct))) {
            refuse(span, "a struct is never null in native code, so " + op +
                             " with null cannot be compiled natively; keep a Bool beside the struct that says "
                             "whether it holds a value");
            return;
        }
        const char* kinds = not_comparable(left);
        if (kinds == nullptr) kinds = not_comparable(right);
        if (kinds != nullptr) refuse(span, op + " on " + kinds + " cannot be compiled natively");
    }

    void bind(const std::string& name, const Expr& value) {
        alias(name, value);
        walk_expr(value);
    }

    void walk_block(const Block& block) {
        if (body_ != 0) scopes_.emplace_back();
        ++block_depth_;
        walk_statements(block);
        --block_depth_;
        if (body_ != 0) scopes_.pop_back();
    }

    // A block's statements in order, each knowing the map keys that are
    // sure to be there (PresentKeys).
    void walk_statements(const Block& block) {
        PresentKeys::Guards outer = present_keys_->guards();
        for (const Stmt& s : block.statements) {
            present_keys_->before(s);
            walk_stmt(s);
            present_keys_->after(s);
        }
        present_keys_->restore(std::move(outer));
    }

    // A block with its own scope in the checker too.
    void walk_scoped(const Block& block) {
        checker_.enter_scope();
        walk_block(block);
        checker_.exit_scope();
    }

    // ... where the keys `known` are sure to be there too.
    void walk_scoped(const Block& block, const PresentKeys::Guards& known) {
        PresentKeys::Guards outer = present_keys_->guards();
        present_keys_->add(known);
        walk_scoped(block);
        present_keys_->restore(std::move(outer));
    }

    void walk_stmt(const Stmt& stmt) {
        switch (stmt.kind()) {
            case StmtKind::Let: {
                const auto& let = *stmt.as<LetStmt>();
                if (let.type_annotation) refuse_annotation(*let.type_annotation);
                Type type = let_type(let, checker_);
                // An empty literal holds no map's Bools; it takes the declared type.
                note_map_bools(let.name, empty_literal(let.value) ? std::nullopt : checked_type_of(let.value), type,
                               !let.type_annotation && from_map_bools(let.value));
                refuse_stored(let.value, type);
                // The value reads the name it may hide.
                walk_expr(let.value);
                if (body_ == 0 && block_depth_ == 0) note_global_type(let, type, stmt.span);
                checker_.define_variable(let.name, std::move(type));
                declare(let.name);
                alias(let.name, let.value);
                return;
            }
            case StmtKind::Assign: {
                const auto& a = *stmt.as<AssignStmt>();
                note_global(a.name, stmt.span, false);
                const std::optional<Type> declared_type = checker_.lookup_variable(a.name);
                // A variable holding a map's Bools is Any to the machine, and
                // takes a value of another kind there.
                if (declared_type && map_bool_names_.contains(a.name)) {
                    const bool list = declared_type->is(Type::Kind::List);
                    const Type as_any = list ? Type::List(Type::Any()) : Type::Any();
                    if (const std::optional<Type> t = checked_type_of(a.value); t && another_kind_as_any(*t, as_any))
                        refuse(a.value.span, (t->is(Type::Kind::Null) ? std::string("null")
                                                                       : "a value of type " + t->to_string()) +
                                                 " where " + as_any.to_string() +
                                                 (list ? " (Bools" : " (a Bool") +
                                                 " in native code) is declared cannot be compiled natively");
                }
                refuse_stored(a.value, declared_type);
                bind(a.name, a.value);
                return;
            }
            case StmtKind::MemberAssign: {
                const auto& a = *stmt.as<MemberAssignStmt>();
                if (const std::optional<Type> object = type_of(a.object); object && object->is(Type::Kind::Struct))
                    if (const StructSignature* st = checker_.struct_signature(object->struct_name()))
                        if (const StructFieldInfo* field = st->field(a.field)) refuse_stored(a.value, field->type);
                store_with_value(a.object, a.value, stmt.span, true);
                return;
            }
            case StmtKind::IndexAssign: {
                const auto& a = *stmt.as<IndexAssignStmt>();
                walk_expr(a.index);
                const std::optional<Type> object = type_of(a.object);
                if (object && object->is(Type::Kind::List)) refuse_stored(a.value, object->element());
                if (object && object->is(Type::Kind::Map)) refuse_stored(a.value, object->value());
                store_with_value(a.object, a.value, stmt.span, !(object && object->is(Type::Kind::List)));
                return;
            }
            case StmtKind::If: {
                const auto& s = *stmt.as<IfStmt>();
                walk_expr(s.condition);
                walk_scoped(s.then_block, present_keys_->when_true(s.condition));
                for (const ElifBranch& e : s.elif_branches) {
                    walk_expr(e.condition);
                    walk_scoped(e.body, present_keys_->when_true(e.condition));
                }
                if (s.else_block)
                    walk_scoped(*s.else_block, s.elif_branches.empty() ? present_keys_->when_false(s.condition)
                                                                        : PresentKeys::Guards{});
                return;
            }
            case StmtKind::While: {
                const auto& s = *stmt.as<WhileStmt>();
                walk_expr(s.condition);
                walk_scoped(s.body, present_keys_->when_true(s.condition));
                return;
            }
            case StmtKind::For: {
                const auto& loop = *stmt.as<ForStmt>();
                walk_expr(loop.iterable);
                // C walks a list or a text, chosen by the static type. A value
                // of type Any, which natively is an Int or a Bool, is walked
                // as one or the other only when the machine's loop runs.
                if (const std::optional<Type> t = type_of(loop.iterable);
                    t && !t->is(Type::Kind::List) && !t->is(Type::Kind::String)) {
                    const std::optional<Type> checked = checked_type_of(loop.iterable);
                    const bool any = !checked || checked->is(Type::Kind::Any) || from_map_bools(loop.iterable);
                    refuse(loop.iterable.span, "a 'for' over a value of type " +
                                                   (any ? std::string("Any") : checked->to_string()) +
                                                   " cannot be compiled natively");
                }
                Type element = loop_variable_type(checker_, loop.iterable);
                if (const std::optional<Type> t = checked_type_of(loop.iterable); t && t->is(Type::Kind::List))
                    note_map_bools(loop.variable, t->element(), element, from_map_bools(loop.iterable));
                checker_.enter_scope();
                if (body_ != 0) scopes_.emplace_back();
                declare(loop.variable);
                // The loop variable is an element the list still holds.
                if (may_be_shared(element)) alias(loop.variable, loop.iterable);
                checker_.define_variable(loop.variable, std::move(element));
                PresentKeys::Guards outer = present_keys_->guards();
                present_keys_->add(present_keys_->loop_keys(loop));
                walk_block(loop.body);
                present_keys_->restore(std::move(outer));
                if (body_ != 0) scopes_.pop_back();
                checker_.exit_scope();
                return;
            }
            case StmtKind::Return: {
                const auto& r = *stmt.as<ReturnStmt>();
                if (!r.value) return;
                walk_expr(*r.value);
                if (fresh(*r.value) || bodies_[body_].function == nullptr) return;
                const std::string* root = root_name(*r.value);
                returns_.emplace_back(root ? *root : std::string(), root && is_local(*root));
                return;
            }
            case StmtKind::Expr: {
                const Expr& e = stmt.as<ExprStmt>()->expr;
                if (const auto* call = e.as<CallExpr>()) {
                    if (const auto* id = call->callee->as<IdentifierExpr>();
                        id && (id->name == "show" || id->name == "print")) {
                        for (std::size_t i = 0; i < call->args.size(); ++i) {
                            const Expr& a = call->args[i];
                            if (present_keys_->printed(call->args, i)) exact_reads_.insert(without_grouping(a));
                            note_printed_only(a, call->args, i);
                            walk_expr(a);
                            const std::optional<Type> t = type_of(a);
                            if (t && t->is(Type::Kind::Unit))
                                refuse(a.span, "printing a call that gives no value cannot be compiled natively");
                            if (t && t->is(Type::Kind::Struct)) refuse_unprintable(t->struct_name(), a.span);
                            if (t) refuse_float_printed(*t, a.span);
                        }
                        return;
                    }
                }
                statement_call_ = &e;
                // A read whose value is dropped gives the same nothing everywhere.
                if (map_read(e, type_of_)) exact_reads_.insert(without_grouping(e));
                walk_expr(e);
                return;
            }
            case StmtKind::Try: {
                const auto& t = *stmt.as<TryStmt>();
                walk_scoped(t.body);
                checker_.enter_scope();
                if (body_ != 0) scopes_.emplace_back();
                if (t.catch_variable) {
                    declare(*t.catch_variable);
                    checker_.define_variable(*t.catch_variable, Type::String());
                }
                walk_block(t.catch_body);
                if (body_ != 0) scopes_.pop_back();
                checker_.exit_scope();
                return;
            }
            case StmtKind::Throw:
                walk_expr(stmt.as<ThrowStmt>()->value);
                return;
            case StmtKind::Break:
            case StmtKind::Continue:
                return;
        }
    }

    // A struct constructed as a print argument, with no call after it in the
    // print (which could change what it holds before it is printed), is
    // dropped once printed: no holder sees later stores through it.
    void note_printed_only(const Expr& argument, const std::vector<Expr>& all, std::size_t at) {
        printed_only_.clear();
        std::vector<const Expr*> todo;
        for (std::size_t j = at + 1; j < all.size(); ++j) todo.push_back(&all[j]);
        std::vector<const Expr*> parts;
        while (!todo.empty()) {
            const Expr* x = todo.back();
            todo.pop_back();
            if (x->is<CallExpr>()) return;
            expression_children(*x, parts);
            todo.insert(todo.end(), parts.begin(), parts.end());
        }
        note_printed_constructor(argument);
    }

    // ... and so is a struct constructed as a field of such a struct.
    void note_printed_constructor(const Expr& value) {
        std::vector<const Expr*> todo{&value};
        while (!todo.empty()) {
            const Expr* x = without_grouping(*todo.back());
            todo.pop_back();
            const auto* call = x->as<CallExpr>();
            const auto* id = call == nullptr ? nullptr : call->callee->as<IdentifierExpr>();
            if (id == nullptr || !structs_.contains(id->name)) continue;
            printed_only_.insert(x);
            for (const Expr& a : call->args) todo.push_back(&a);
        }
    }

    void store_with_value(const Expr& object, const Expr& value, const Span& span, bool changes_holder) {
        walk_expr(object);
        walk_expr(value);
        if (changes_holder) store(object, span, fresh(value) ? nullptr : root_name(value));
        // The container now holds a value someone else may hold: both are shared.
        if (!fresh(value)) {
            hand_on(value);
            if (const std::string* root = root_name(object)) escape(*root);
        }
    }

    // A top-level `let` of a name declared before with another type: on the
    // machine the name keeps one slot, which a function reads whatever the
    // type in force; natively each type has a C global of its own, and the
    // functions use the last one (see refuse_retyped_globals).
    void note_global_type(const LetStmt& let, const Type& type, const Span& span) {
        auto [it, first] = global_types_.try_emplace(let.name, GlobalType{type, statement_index_, at(span), order_++});
        if (first || it->second.type == type) return;
        retyped_.push_back({let.name, it->second.first, statement_index_,
                            {order_++, at(span) + "the global '" + let.name + "' is declared again with another type (" +
                                           it->second.type.to_string() + ", then " + type.to_string() + ")",
                             {}}});
        it->second.type = type;
    }

    // A function that uses a global declared again with another type sees
    // the machine's value only once the last such declaration has run, and
    // its C only when it was checked with that declaration's type. So one
    // that can run between the first declaration and that one (called from
    // a top-level statement there, or from the declaration's own value),
    // or that stands before it and was checked with another type, bars the
    // build. `main` runs after every top-level statement.
    void refuse_retyped_globals() {
        for (const Retyped& retyped : retyped_) {
            auto users = global_users_.find(retyped.name);
            if (users == global_users_.end()) continue;
            const FunctionNames run = reach_->run_during(retyped.first + 1, retyped.statement);
            const Type& last = global_types_.at(retyped.name).type;
            for (const auto& [user, use] : users->second) {
                const bool checked_before = use.statement <= retyped.statement && use.type != last;
                if (!run.contains(user) && !checked_before) continue;
                refusals_.push_back({retyped.refusal.order,
                                     retyped.refusal.message + " while the function '" + user +
                                         "' uses it, so this program cannot be compiled natively",
                                     {user}});
                // Judging every function, each user is to blame.
                if (!every_function_) break;
            }
        }
    }

    // A global that a function reads (or, with `read` false, assigns) can be
    // used before its first declaration has run: the machine then fails
    // ("Undefined global variable"); C would use the zero value.
    void refuse_globals_used_early() {
        for (const auto& [name, users] : global_users_) {
            const GlobalType& declared = global_types_.at(name);
            const FunctionNames run = reach_->run_during(0, declared.first);
            for (const auto& [user, use] : users) {
                if (!run.contains(user)) continue;
                refusals_.push_back({declared.order,
                                     declared.at + "the global '" + name + "' is " +
                                         (use.reads ? "read" : "assigned") + " by the function '" + user +
                                         "' before it is declared, so this program cannot be compiled natively",
                                     {user}});
                if (!every_function_) break;
            }
        }
    }

    // A global named inside a function: a thread running the function would
    // not see it on the machine.
    void note_global(const std::string& name, const Span& span, bool read = true) {
        if (body_ == 0 || is_local(name) || !globals_.contains(name)) return;
        if (auto declared = global_types_.find(name); declared != global_types_.end())
            global_users_[name]
                .try_emplace(current_function_, GlobalUse{statement_index_, declared->second.type})
                .first->second.reads |= read;
        std::vector<GlobalRead>& reads = global_reads_[current_function_];
        if (reads.empty()) reads.push_back({order_++, where(span), name});
    }

    // A chain (a + b + c, s.trim().trim()) goes on through one operand of
    // each link to any length: walked with loops, in the order the links
    // evaluate (a call of a callee value walks its arguments first). The
    // generator writes a run of links that name a place as nested C
    // (names_place), so a run deeper than kMaxPath (counting the runs it
    // stands in) is refused.
    void walk_expr(const Expr& e) {
        if (TypeChecker::checked_link(e) == nullptr) return walk_operand(e);
        std::vector<const Expr*> links;
        chain_types_.learn(checker_, e, links);
        const std::size_t n = links.size();
        for (const Expr* link : links)
            if (const auto* b = link->as<BinaryExpr>())
                if (const Expr* read = compared_read(*b, type_of_)) exact_reads_.insert(without_grouping(*read));
        // How deep the generator is, within its run, when it writes each path link.
        std::vector<std::size_t> in_run(n, 0);
        bool refused = false;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Expr& link = *links[i];
            if (names_place(link)) {
                in_run[i] = (i > 0 ? in_run[i - 1] : 0) + 1;
                if (!refused && path_depth_ + in_run[i] > kMaxPath) {
                    refusals_.push_back({order_++, where(link.span) + "Expression nested too deeply", {current_function_}});
                    refused = true;
                }
            } else if (const auto* call = link.as<CallExpr>(); call && !call->callee->is<MemberExpr>()) {
                for (const Expr& a : call->args) walk_expr(a);
            }
        }
        walk_operand(*links.back());
        for (std::size_t i = n - 1; i-- > 0;) {
            const Expr& link = *links[i];
            if (const auto* b = link.as<BinaryExpr>()) {
                walk_expr(*b->right);
                if (b->op == BinaryOp::Eq || b->op == BinaryOp::NotEq) refuse_comparison(link.span, *b);
                refuse_mixed_kinds(link.span, *b);
            } else if (const auto* ix = link.as<IndexExpr>()) {
                path_depth_ += in_run[i];
                walk_expr(*ix->index);
                path_depth_ -= in_run[i];
            } else if (const auto* call = link.as<CallExpr>()) {
                if (call->callee->is<MemberExpr>()) walk_call(link);
                if (const std::optional<Type> t = type_of(link)) refuse_type(*t, link.span);
            }
        }
        chain_types_.forget(links);
    }

    // Every expression but a chain link (see walk_expr).
    void walk_operand(const Expr& e) {
        switch (e.kind()) {
            case ExprKind::Call:
                walk_call(e);
                if (const std::optional<Type> t = type_of(e)) refuse_type(*t, e.span);
                return;
            case ExprKind::Binary:
            case ExprKind::Member:
            case ExprKind::Index:
                return;  // chain links: walk_expr
            case ExprKind::Unary:
                walk_expr(*e.as<UnaryExpr>()->operand);
                return;
            case ExprKind::Grouping:
                walk_expr(*e.as<GroupingExpr>()->inner);
                return;
            case ExprKind::List: {
                const std::optional<Type> t = type_of(e);
                for (const Expr& v : e.as<ListExpr>()->elements) {
                    walk_part(v);
                    if (t && t->is(Type::Kind::List)) refuse_stored(v, t->element());
                }
                if (t) refuse_type(*t, e.span);
                return;
            }
            case ExprKind::Tuple:
                refuse(e.span, "a tuple cannot be compiled natively");
                for (const Expr& v : e.as<TupleExpr>()->elements) walk_part(v);
                return;
            case ExprKind::Map: {
                const std::optional<Type> t = type_of(e);
                for (const MapEntry& entry : e.as<MapExpr>()->entries) {
                    walk_part(entry.key);
                    walk_part(entry.value);
                    if (t && t->is(Type::Kind::Map)) {
                        refuse_stored(entry.key, t->key());
                        refuse_stored(entry.value, t->value());
                    }
                }
                if (t) refuse_type(*t, e.span);
                return;
            }
            case ExprKind::Identifier: {
                note_global(e.as<IdentifierExpr>()->name, e.span);
                if (const std::optional<Type> t = type_of(e); t && t->is(Type::Kind::Function))
                    refuse(e.span, "function values cannot be compiled natively");
                return;
            }
            case ExprKind::Literal:
                return;
        }
    }

    // A part of a new value: the new value holds it too.
    void walk_part(const Expr& value) {
        walk_expr(value);
        hand_on(value);
    }

    // A call of a name, or a method call once its object is walked.
    void walk_call(const Expr& e) {
        const auto& call = *e.as<CallExpr>();
        const FunctionDecl* fn = user_function(call);
        const auto* member = call.callee->as<MemberExpr>();
        // Arguments a callee keeps are held by it too; a method's object is
        // its first argument.
        std::vector<const Expr*> args;
        if (member != nullptr && fn != nullptr) args.push_back(member->object.get());
        for (const Expr& a : call.args) {
            walk_expr(a);
            args.push_back(&a);
        }
        if (fn != nullptr) {
            // The machine gives no value where such a function ends without
            // a return, and using it fails or prints "()"; C has no such value.
            if (&e != statement_call_ && fn->return_type && falls_through(fn->body, &never_return_))
                if (auto result = semantics::resolve_type_annotation(*fn->return_type);
                    result && !result.value().is(Type::Kind::Unit))
                    refuse(e.span, "using the result of '" + fn->name +
                                       "', which can end without returning a value, cannot be compiled natively");
            if (const FunctionSignature* signature = checker_.function(fn->name))
                for (std::size_t i = 0; i < args.size() && i < signature->params.size(); ++i)
                    refuse_stored(*args[i], signature->params[i]);
            calls_[current_function_].insert(fn->name);  // "" for the top level
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (kept_params_.contains({fn->name, i})) hand_on(*args[i]);
                // The parameter holds the global's value for the whole call.
                if (const std::string* root = root_name(*args[i]); root && !is_local(*root) && !fresh(*args[i]))
                    global_arguments_.insert({{fn->name, *root}, current_function_});
            }
            return;
        }
        if (const auto* id = call.callee->as<IdentifierExpr>()) {
            const std::string& name = id->name;
            // A call by a built-in's name calls the built-in, whatever variable has that name.
            const bool builtin = builtins::called_by_name(name) || externs_.contains(name);
            if (!builtin && (is_local(name) || globals_.contains(name))) {
                // A call of a function that a global replaces: the global's `let` is refused.
                if (!is_local(name) && functions_.contains(name)) return;
                refuse(call.callee->span, "function values cannot be compiled natively");
                return;
            }
            if (structs_.contains(name)) {
                if (const StructSignature* st = checker_.struct_signature(name))
                    for (std::size_t i = 0; i < call.args.size() && i < st->fields.size(); ++i)
                        refuse_stored(call.args[i], st->fields[i].second);
                // A struct made only to be printed holds its fields no longer.
                if (!printed_only_.contains(&e))
                    for (const Expr& a : call.args) hand_on(a);
                return;
            }
            if (auto ext = externs_.find(name); ext != externs_.end()) {
                check_extern_call(e.span, *ext->second);
                return;
            }
            if (name == "map_get") refuse_missing_key(e, name);
            // A built-in taking an Int or a Bool given a value of type Any of
            // the other kind. (Those whose function follows the arguments'
            // kinds take more than their row says.)
            if (const FunctionSignature* signature = checker_.function(name); signature && !has_typed_forms(name))
                for (std::size_t i = 0; i < call.args.size() && i < signature->params.size(); ++i)
                    if (!signature->params[i].is(Type::Kind::Any) && holds_any(call.args[i]))
                        refuse_other_kind(call.args[i], signature->params[i], " is expected");
            // The assertions follow their arguments' kinds (has_typed_forms):
            // a value of type Any, an Int natively, asserted as a Bool, and a
            // Bool compared with one.
            if (name == "assert" && !call.args.empty())
                if (const std::optional<Type> t = checked_type_of(call.args[0]); t && t->is(Type::Kind::Any))
                    refuse_other_kind(call.args[0], Type::Bool(), " is expected");
            if ((name == "assert_eq" || name == "assert_ne") && call.args.size() >= 2 &&
                (holds_any(call.args[0]) || holds_any(call.args[1])))
                refuse_mixed_kinds(e.span, call.args[0], call.args[1]);
            // Those checked without a row count with Ints: range's bounds and
            // step, array_new's length.
            if (name == "range" || name == "array_new")
                for (std::size_t i = 0; i < call.args.size() && (name == "range" || i == 0); ++i)
                    refuse_other_kind(call.args[i], Type::Int(), " is expected");
            if (name == "map_remove" && !call.args.empty()) store(call.args[0], e.span);
            // A kernel has no threads and no maps.
            if (hosted_ && (name == "thread_spawn" || name == "map_remove")) {
                refuse_unavailable(e.span, name);
                return;
            }
            if (name == "thread_spawn" && !call.args.empty()) check_thread_spawn(e);
            if (written_by_generator(name)) return;
            if (!available_.contains(name)) {
                refuse_unavailable(e.span, name);
                return;
            }
            std::vector<const Expr*> plain_args;
            for (const Expr& a : call.args) plain_args.push_back(&a);
            if (!has_typed_forms(name)) {
                check_runtime_call(e, name, name, plain_args);
                return;
            }
            std::vector<std::optional<Type>> types;
            for (const Expr& a : call.args) types.push_back(type_of(a));
            const BuiltinForm form = builtin_form(name, types);
            if (form.function.empty() || !available_.contains(form.function)) {
                // A hosted build has a function for these arguments.
                const bool hosted_has = hosted_ && !form.function.empty() &&
                                        fits(hosted_->signatures, form.function, plain_args, form.no_message);
                refuse_arguments(e.span, name, hosted_has);
                return;
            }
            check_runtime_call(e, name, form.function, plain_args, form.no_message);
            return;
        }
        if (member == nullptr) return;
        // A method call on a built-in value.
        const std::optional<Type> object = type_of(*member->object);
        const std::string& m = member->field;
        std::string_view runs = m;
        if (object && object->is(Type::Kind::String)) {
            if (m == "len" || m == "length") return;
            runs = string_method(m);
        } else if (object && object->is(Type::Kind::Map)) {
            if (m == "len" || m == "size") return;
            if (m == "remove") {
                store(*member->object, e.span);
                return;
            }
            if (m == "get") refuse_missing_key(e, m);
            runs = map_method(m);
        } else if (object && object->is(Type::Kind::Struct)) {
            refuse_unavailable(e.span, m);
            return;
        }
        if (!available_.contains(runs)) {
            refuse_unavailable(e.span, m, runs);
            return;
        }
        std::vector<const Expr*> all_args{member->object.get()};
        for (const Expr& a : call.args) all_args.push_back(&a);
        check_runtime_call(e, runs, runs, all_args);
    }

    // A read of a key the map does not hold gives null on the machine, which
    // native code, holding what a map gives as an Int or a Bool, cannot
    // give: the read is compiled where its key is sure to be there, or where
    // it is dropped or compared (exact_reads_).
    void refuse_missing_key(const Expr& e, std::string_view name) {
        if (exact_reads_.contains(&e)) return;
        if (const std::optional<MapRead> read = map_read(e, type_of_); !read || present_keys_->present(*read)) return;
        refuse(e.span, "'" + std::string(name) +
                           "' of a key the map may not hold cannot be compiled natively; the machine gives null "
                           "for a missing key, which native code has no value for, so read it under "
                           "'if map_has(map, key)' or compare it with null");
    }

    void refuse_arguments(const Span& span, std::string_view name, bool only_freestanding = false) {
        refuse(span, "'" + std::string(name) + (only_freestanding
                                                    ? "' with these arguments is not available in native code with "
                                                      "--freestanding"
                                                    : "' is not available in native code with these arguments"));
    }

    // The machine's built-ins take surplus and missing arguments and values
    // of any kind; the C runtime's functions take exactly their parameters
    // (the generator fills in a message the call left out). `name` is the
    // built-in the program calls, `function` the runtime's function for it.
    void check_runtime_call(const Expr& call, std::string_view name, std::string_view function,
                            const std::vector<const Expr*>& args, bool no_message = false) {
        auto it = signatures_.find(function);
        if (it == signatures_.end()) return;
        const RuntimeSignature& signature = *it->second;
        if (!fits(signatures_, function, args, no_message)) {
            refuse_arguments(call.span, name);
        } else if (signature.result == "void" && statement_call_ != &call) {
            refuse(call.span, "the result of '" + std::string(name) + "' is not available in native code");
        }
    }

    // Whether the runtime's `function` among `signatures` takes these
    // arguments (and the message a call left out); true when unknown.
    bool fits(const std::map<std::string, const RuntimeSignature*, std::less<>>& signatures,
              std::string_view function, const std::vector<const Expr*>& args, bool no_message) const {
        auto it = signatures.find(function);
        if (it == signatures.end()) return true;
        const RuntimeSignature& signature = *it->second;
        if (signature.params.size() != args.size() + (no_message ? 1 : 0)) return false;
        for (std::size_t i = 0; i < args.size(); ++i)
            if (!c_type_takes(signature.params[i], type_of(*args[i]))) return false;
        return true;
    }

    // The machine answers an extern by its own built-in of that name (or
    // 0); C calls the C library's function of that name, as the runtime
    // header declares it. Any other extern is the program's own C: fine
    // where the user links the C; where orlith links the program, refused
    // (one named like a built-in of the machine as that built-in, which C
    // has under another name).
    void check_extern_call(const Span& span, const ExternFunctionDecl& ext) {
        const std::string& name = ext.name;
        if (freestanding_) return;  // the bare-metal header declares none of them
        if (!header_declares(name)) {
            if (own_c_) return;
            if (builtins::lookup(name)) {
                // The machine calls its built-in of that name, which C has under another.
                refuse_declaration(ext, "the extern function '" + name +
                                            "' is named like a built-in, so this program cannot be compiled natively");
            } else {
                refuse(span, "the extern function '" + name +
                                 "' is not part of the C runtime, so orlith cannot link a program that calls it; "
                                 "use --emit-c (or --freestanding) and link the C with your own code");
            }
            return;
        }
        // The Windows functions link only in a Windows build.
        if (!windows_ && !c_library_function(name)) {
            refuse_unavailable(span, name);
            return;
        }
        if (const CPrototype* prototype = c_prototype(name); prototype && !declared_as(ext, *prototype))
            refuse_declaration(ext, "'" + extern_text(ext) + "' does not match the C library's '" +
                                        std::string(prototype->c_text) +
                                        "', so this program cannot be compiled natively");
    }

    // A refusal whose fault is the extern's declaration: it points there,
    // though a call brought it about.
    void refuse_declaration(const ExternFunctionDecl& ext, const std::string& message) {
        auto origin = extern_origins_.find(ext.name);
        refusals_.push_back(
            {order_++, at(ext.span, origin != extern_origins_.end() ? origin->second : nullptr) + message,
             {current_function_}});
    }

    static bool declared_as(const ExternFunctionDecl& ext, const CPrototype& prototype) {
        const std::size_t fixed = prototype.params.size();
        if (ext.params.size() < fixed || (!prototype.variadic && ext.params.size() > fixed)) return false;
        for (std::size_t i = 0; i < ext.params.size(); ++i) {
            const TypeAnnotation& t = ext.params[i].type_annotation;
            if (!t.args.empty()) return false;
            if (i < fixed ? t.name != prototype.params[i]
                          : t.name != "Int" && t.name != "Float" && t.name != "String" && t.name != "Bool")
                return false;
        }
        if (!ext.return_type || (ext.return_type->name == "Unit" && ext.return_type->args.empty())) return true;
        return ext.return_type->args.empty() && !prototype.result.empty() && ext.return_type->name == prototype.result;
    }

    static std::string extern_text(const ExternFunctionDecl& ext) {
        std::string out = "extern fn " + ext.name + "(";
        for (std::size_t i = 0; i < ext.params.size(); ++i) {
            if (i > 0) out += ", ";
            out += ext.params[i].name + ": " + ext.params[i].type_annotation.to_string();
        }
        out += ")";
        if (ext.return_type) out += " -> " + ext.return_type->to_string();
        return out;
    }

    // The generated trampoline starts a program function with no parameter
    // or with one Int, found by the literal name; the machine also starts
    // others (missing arguments, and a name it does not find, fail the
    // thread there). A function that hands a name on to thread_spawn
    // (std:thread's spawn) is refused only when the program runs it, as a
    // function the program never runs is not walked.
    void check_thread_spawn(const Expr& e) {
        const auto& call = *e.as<CallExpr>();
        const Expr& named = call.args[0];
        const auto* lit = named.as<Literal>();
        if (lit == nullptr || lit->kind() != LiteralKind::String) {
            refuse(named.span, "'thread_spawn' of a function not named by a text literal cannot be compiled natively");
            refusals_.back().reaches_all = true;
            return;
        }
        const std::string& name = lit->as_string();
        thread_functions_[name].insert(current_function_);
        auto fn = functions_.find(name);
        if (fn == functions_.end()) {
            refuse(named.span,
                   "'thread_spawn' of '" + name + "', which is no function of the program, cannot be compiled natively");
            return;
        }
        const std::vector<Param>& params = fn->second->params;
        if (params.empty()) return;
        if (params.size() > 1 || params[0].type_annotation.name != "Int" || !params[0].type_annotation.args.empty()) {
            refuse(named.span, "'thread_spawn' of '" + name +
                                "', which takes other parameters than one Int, cannot be compiled natively");
        } else if (call.args.size() < 2) {
            refuse(e.span, "'thread_spawn' of '" + name + "' without the argument it takes cannot be compiled natively");
        }
    }

    // Whether C accepts a value of Orlith type `t` for a parameter of `c_type`.
    static bool c_type_takes(std::string_view c_type, const std::optional<Type>& t) {
        if (!t) return true;
        if (c_type == "ol_string_t") return t->is(Type::Kind::String);
        if (c_type == "ol_array_t") return t->is(Type::Kind::List);
        if (c_type == "ol_map_t") return t->is(Type::Kind::Map);
        if (c_type.starts_with("ol_struct_"))
            return t->is(Type::Kind::Struct) && c_type.substr(std::string_view("ol_struct_").size()) == t->struct_name();
        if (c_type.find('*') != std::string_view::npos) return true;
        switch (t->kind()) {
            case Type::Kind::Int:
            case Type::Kind::Float:
            case Type::Kind::Bool:
            case Type::Kind::Any:
                return true;
            default:
                return false;
        }
    }

    // Whether `test` holds for `fn` or a function it calls, at any depth.
    template <typename Test>
    bool reached_from(const std::string& fn, Test test) const {
        std::vector<std::string> todo{fn};
        Names seen{fn};
        while (!todo.empty()) {
            const std::string f = std::move(todo.back());
            todo.pop_back();
            if (test(f)) return true;
            auto it = calls_.find(f);
            if (it == calls_.end()) continue;
            for (const std::string& callee : it->second)
                if (seen.insert(callee).second) todo.push_back(callee);
        }
        return false;
    }

    // On the machine a thread starts without the program's globals; native
    // threads share them, so a thread that names one is refused.
    void refuse_thread_globals() {
        for (const auto& [thread, spawners] : thread_functions_) {
            const GlobalRead* read = nullptr;
            reached_from(thread, [&](const std::string& f) {
                auto it = global_reads_.find(f);
                if (it == global_reads_.end() || it->second.empty()) return false;
                read = &it->second.front();
                return true;
            });
            if (read != nullptr)
                refusals_.push_back({read->order, read->at + "the thread function '" + thread + "' uses the global '" +
                                                      read->name +
                                                      "', which a thread does not see on the virtual machine, so this "
                                                      "program cannot be compiled natively",
                                            spawners});
        }
    }

    const Program& program_;
    const bool freestanding_;
    const bool every_function_;
    TypeChecker checker_;
    Names available_;
    std::map<std::string, const StructDecl*, std::less<>> structs_;
    std::map<std::string, const ExternFunctionDecl*, std::less<>> externs_;
    std::map<std::string, const std::string*, std::less<>> extern_origins_;  // the file each extern is declared in
    std::map<std::string, const RuntimeSignature*, std::less<>> signatures_;
    std::optional<RuntimeFunctions> hosted_;  // a freestanding build's: what a hosted build would have
    const Expr* statement_call_ = nullptr;  // the call an expression statement makes (its result is dropped)
    Names globals_;  // the names top-level `let`s bind
    std::map<std::string, const FunctionDecl*, std::less<>> functions_;
    FunctionNames never_return_;  // functions no call of which comes back

    // Facts that grow until they settle.
    Names returns_shared_;                                       // functions whose result another holder may see
    std::set<std::pair<std::string, std::size_t>> kept_params_;  // parameters a function hands on or returns
    std::map<std::string, Names, std::less<>> shared_globals_;  // global -> the functions that share it

    // One pass.
    std::vector<Body> bodies_;
    std::size_t body_ = 0;
    std::vector<Names> scopes_;  // the current function's names, innermost block last
    std::string current_function_;  // "" at the top level
    const std::string* origin_ = nullptr;
    std::vector<Store> stores_;
    std::vector<Refusal> refusals_;
    std::vector<std::pair<std::string, bool>> returns_;       // returned roots (empty: none), and whether local
    std::map<std::string, Names, std::less<>> calls_;          // function -> the program's functions it calls
    std::map<std::string, Names, std::less<>> global_stores_;  // function -> globals it changes
    // ((function, global handed to it), the function that hands it on)
    std::set<std::pair<std::pair<std::string, std::string>, std::string>> global_arguments_;
    std::map<std::string, std::vector<GlobalRead>, std::less<>> global_reads_;  // function -> its first global
    // A function's use of a global: the top-level statements before the
    // function, and the global's type there, which its body was checked with.
    struct GlobalUse {
        std::size_t statement;
        Type type;
        bool reads = false;  // and not only assigns it
    };
    std::map<std::string, std::map<std::string, GlobalUse, std::less<>>, std::less<>> global_users_;  // by global, by function
    struct GlobalType {
        Type type;          // in force
        std::size_t first;  // the top-level statement that declares the name first
        std::string at;     // ... its position, as refusals start
        std::size_t order;  // ... and its place among the refusals
    };
    std::map<std::string, GlobalType, std::less<>> global_types_;  // by top-level name
    // A top-level name declared again with another type: see note_global_type.
    struct Retyped {
        std::string name;
        std::size_t first;      // the top-level statement of its first declaration
        std::size_t statement;  // ... and of this one
        Refusal refusal;        // the start of its refusal
    };
    std::vector<Retyped> retyped_;
    std::size_t statement_index_ = 0;  // of the top-level statement walked
    std::size_t block_depth_ = 0;   // blocks around the statement walked
    std::set<const Expr*> printed_only_;  // constructor calls whose struct is only printed
    std::map<std::string, Names, std::less<>> thread_functions_;  // started by name -> the functions starting it
    std::size_t order_ = 0;
    std::optional<FunctionReach> reach_;  // which functions the program can run
    const bool windows_;
    const bool own_c_;  // the user compiles and links the C: externs are theirs to define

    static constexpr std::size_t kMaxPath = 4096;
    std::size_t path_depth_ = 0;  // of the path runs the walk stands in
    ChainTypes chain_types_;
    TypeOf type_of_ = [this](const Expr& e) { return type_of(e); };
    std::optional<PresentKeys> present_keys_;  // the map keys sure to be there where the walk is
    std::set<const Expr*> exact_reads_;        // map reads dropped or compared: natively as on the machine
    // Variables whose `let` or `for` gave them a map's Bools, which the
    // checker types Any (native_type): their type here is Bool, or List[Bool].
    Names map_bool_names_;
};

}  // namespace

Result<FunctionNames> check_native_subset(const Program& program, const NativeTarget& target) {
    if (auto checked = SubsetCheck(program, target).run(); !checked) return err(checked.error());
    return SubsetCheck(program, target, true).left_out();
}

}  // namespace orlith::native
