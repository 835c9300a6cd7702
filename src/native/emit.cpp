// Statements and expressions as C text.
//
// Int arithmetic, indexing and map lookups go through the runtime's checked
// helpers, so overflow wraps and a bad index or a zero divisor throws the
// same message as on the virtual machine, in hosted and bare-metal units
// alike.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/float_text.h"
#include "native/builtin_forms.h"
#include "native/c_names.h"
#include "native/expression_walk.h"
#include "native/method_names.h"
#include "native/native_compiler.h"
#include "native/scoped_walk.h"
#include "native/type_map.h"

namespace orlith::native {

namespace {

bool is_kind(const std::optional<Type>& t, Type::Kind k) { return t && t->is(k); }

bool is_list_of_strings(const std::optional<Type>& t) {
    return is_kind(t, Type::Kind::List) && t->element().is(Type::Kind::String);
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

const char* operator_text(BinaryOp op) {
    switch (op) {
        case BinaryOp::Add: return " + ";
        case BinaryOp::Sub: return " - ";
        case BinaryOp::Mul: return " * ";
        case BinaryOp::Div: return " / ";
        case BinaryOp::Mod: return " % ";
        case BinaryOp::Eq: return " == ";
        case BinaryOp::NotEq: return " != ";
        case BinaryOp::Lt: return " < ";
        case BinaryOp::LtEq: return " <= ";
        case BinaryOp::Gt: return " > ";
        case BinaryOp::GtEq: return " >= ";
        case BinaryOp::And: return " && ";
        case BinaryOp::Or: return " || ";
    }
    return " ? ";
}

// The runtime helper that does Int arithmetic as every engine does; nullptr
// for operators C gets right by itself.
const char* int_helper(BinaryOp op) {
    switch (op) {
        case BinaryOp::Add: return "ol_int_add";
        case BinaryOp::Sub: return "ol_int_sub";
        case BinaryOp::Mul: return "ol_int_mul";
        case BinaryOp::Div: return "ol_int_div";
        case BinaryOp::Mod: return "ol_int_mod";
        default: return nullptr;
    }
}

std::string escape_c_string(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

// A name or a field of one: reading it neither fails nor has an effect.
bool plain_path(const Expr& e) {
    for (const Expr* x = without_grouping(e);;) {
        if (x->is<IdentifierExpr>()) return true;
        const auto* m = x->as<MemberExpr>();
        if (m == nullptr) return false;
        x = without_grouping(*m->object);
    }
}


}  // namespace

std::optional<Type> NativeCompiler::type_of(const Expr& expression) const {
    if (const Type* known = chain_types_.find(expression)) return native_type(expression, checker_, *known);
    auto t = checker_.check_expr(expression);
    return native_type(expression, checker_, t ? std::optional<Type>(std::move(t).value()) : std::nullopt);
}

Type NativeCompiler::type_or_int(const Expr& expression) const {
    auto t = type_of(expression);
    return t ? std::move(*t) : Type::Int();
}

void NativeCompiler::emit_block(const Block& block) {
    ++indent_;
    open_scope();
    emit_statements(block);
    close_scope();
    --indent_;
}

void NativeCompiler::emit_statements(const Block& block) {
    block_drops_.emplace_back();
    for (std::size_t i = 0; i < block.statements.size(); ++i) {
        const Stmt& s = block.statements[i];
        if (const auto* let = s.as<LetStmt>(); let != nullptr && drops_text(*let, block.statements, i + 1)) {
            if (const BinaryExpr* sum = fresh_sum(let->value)) mark_fresh(sum);
            dropped_lets_.insert(let);
        } else if (let != nullptr && owns_texts(*let, block.statements, i + 1)) {
            if (const BinaryExpr* sum = fresh_sum(let->value)) mark_fresh(sum);
        } else if (let != nullptr && handed_lets_.contains(let)) {
            // Made here as a text of its own only if it can be one here.
            if (const BinaryExpr* sum = fresh_sum(let->value); sum && let_type(*let, checker_).is(Type::Kind::String))
                mark_fresh(sum);
        } else if (const auto* a = s.as<AssignStmt>(); a != nullptr && refills_.contains(a)) {
            if (const BinaryExpr* sum = fresh_sum(a->value)) mark_fresh(sum);
        } else if (const PartsOf* fill = let != nullptr && holds_own_texts(*let, block.statements, i + 1)
                                              ? &holders_.at(let)
                                              : part_fill(s)) {
            // The holder's `let`, a rebuild of the struct or a store into the list.
            for (const Expr* e : filled_texts(s, *fill->owner))
                if (const BinaryExpr* sum = fresh_sum(*e)) mark_fresh(sum);
        }
        std::vector<std::string> after;
        for (const BinaryExpr* sum : unnamed_sums(s)) {
            std::string held = invented_.make("sum");
            line("ol_string_t " + held + " = ol_str_make(NULL, 0);");
            after.push_back(held);
            dropped_sums_.emplace(sum, std::move(held));
            mark_links(*sum);
        }
        emit_stmt(s);
        // A sum the statement did not reach (the other side of `and`) left
        // its variable without a block: nothing is given back.
        for (const std::string& held : after) line("ol_str_drop(" + held + ");");
    }
    // Reached only when the block ran to its end; `break` and `continue`
    // give back what they leave (emit_loop_exit). A text left by a return or
    // a throw is the collector's to find.
    const std::vector<std::string>& drops = block_drops_.back();
    for (auto it = drops.rbegin(); it != drops.rend(); ++it) line(*it);
    block_drops_.pop_back();
}

namespace {
// The sum below `sum` in a chain: its left side when that is a `+` too.
const BinaryExpr* lower_link(const BinaryExpr& sum) {
    const auto* left = without_grouping(*sum.left)->as<BinaryExpr>();
    return left != nullptr && left->op == BinaryOp::Add ? left : nullptr;
}
}  // namespace

void NativeCompiler::mark_fresh(const BinaryExpr* sum) {
    fresh_sums_.insert(sum);
    mark_links(*sum);
}

void NativeCompiler::mark_links(const BinaryExpr& top) {
    for (const BinaryExpr* link = lower_link(top); link != nullptr; link = lower_link(*link)) fresh_links_.insert(link);
}

const BinaryExpr* NativeCompiler::fresh_sum(const Expr& value) const {
    const auto* sum = without_grouping(value)->as<BinaryExpr>();
    if (sum == nullptr || sum->op != BinaryOp::Add || growing_sums_.contains(sum)) return nullptr;
    // Every link of a chain joins two texts: its first operand is one, and
    // so is the right side of every link below the top (the left side of
    // each link is then the text of the link below). Asking for each link's
    // left side instead would check the rest of the chain once per link.
    const BinaryExpr* bottom = sum;
    for (const BinaryExpr* link = lower_link(*sum); link != nullptr; link = lower_link(*link)) {
        if (!type_or_int(*link->right).is(Type::Kind::String)) return nullptr;
        bottom = link;
    }
    return type_or_int(*bottom->left).is(Type::Kind::String) ? sum : nullptr;
}

bool NativeCompiler::drops_text(const LetStmt& let, const std::vector<Stmt>& block, std::size_t rest) {
    if (volatile_names_.contains(let.name) || !fresh_value(let.value)) return false;
    if (!let_type(let, checker_).is(Type::Kind::String)) return false;
    return unshared_.stays_unshared(let.name, block, rest);
}

bool NativeCompiler::owns_texts(const LetStmt& let, const std::vector<Stmt>& block, std::size_t rest) {
    if (volatile_names_.contains(let.name) || globals_.contains(let.name)) return false;
    if (!let_type(let, checker_).is(Type::Kind::String)) return false;
    std::optional<std::vector<UnsharedText::Refill>> refills = unshared_.refilled_unshared(let.name, block, rest);
    if (!refills) return false;
    // Worth a flag only where it may come to hold a text of its own.
    const auto sum = [this](const Expr& e) {
        const auto* b = without_grouping(e)->as<BinaryExpr>();
        return (b != nullptr && b->op == BinaryOp::Add) || fresh_call(e);
    };
    if (!sum(let.value) && std::none_of(refills->begin(), refills->end(), [&](const UnsharedText::Refill& r) {
            return r.handed != nullptr || sum(r.assign->value);
        }))
        return false;
    owners_.insert(&let);
    for (const UnsharedText::Refill& r : *refills) {
        refills_.emplace(r.assign, RefillOf{&let, r.handed, {}});
        if (r.handed != nullptr && !volatile_names_.contains(r.handed->name)) handed_lets_.insert(r.handed);
    }
    return true;
}

bool NativeCompiler::fresh_call(const Expr& value) const {
    const auto* call = without_grouping(value)->as<CallExpr>();
    const auto* callee = call != nullptr ? call->callee->as<IdentifierExpr>() : nullptr;
    return hosted() && callee != nullptr && listed(kCopyingBuiltins, callee->name) &&
           !externs_.contains(callee->name) && !program_functions_.contains(callee->name) &&
           checker_.struct_signature(callee->name) == nullptr;
}

bool NativeCompiler::emitted_fresh(std::size_t value_at, const Expr& value_expr) const {
    if (const auto* call = without_grouping(value_expr)->as<CallExpr>(); call != nullptr && fresh_calls_.contains(call))
        return true;
    // A sum is fresh when emit_binary wrote it as a text of its own while the
    // value was written: alone, as the value of its held operands
    // (`({ ...; ol_str_chain_next(...); })`) or as a long chain's last link.
    const auto* sum = without_grouping(value_expr)->as<BinaryExpr>();
    if (sum == nullptr) return false;
    const auto written = fresh_written_.find(sum);
    return written != fresh_written_.end() && written->second >= value_at;
}

void NativeCompiler::emit_refill(const AssignStmt& assign, const RefillOf& refill, const std::string& flag) {
    // The old text is given back once the new one is in place, if the
    // variable held a text of its own and the new one is not the same.
    const std::string c_name = names_.c_name(assign.name);
    const std::string old = invented_.make("old", assign.name);
    write_indent();
    output_ += "{ ol_string_t " + old + " = " + c_name + "; " + c_name + " = ";
    const std::size_t value_at = output_.size();
    emit_expr(assign.value);
    const bool own =
        refill.handed != nullptr ? fresh_lets_.contains(refill.handed) : emitted_fresh(value_at, assign.value);
    output_ += "; if (" + flag + " && " + old + ".block != " + c_name + ".block) ol_str_drop(" + old + "); " + flag +
               " = " + (!refill.handed_flag.empty() ? refill.handed_flag : own ? "1" : "0") + "; }\n";
}

namespace {

bool holds_text(const StructField& field) {
    auto t = semantics::resolve_type_annotation(field.type_annotation);
    return t && t.value().is(Type::Kind::String);
}

bool is_sum(const Expr& e) {
    const auto* b = without_grouping(e)->as<BinaryExpr>();
    return b != nullptr && b->op == BinaryOp::Add;
}

// The call a value is, under any parentheses, or null.
const CallExpr* call_of(const Expr& value) { return without_grouping(value)->as<CallExpr>(); }

}  // namespace

const StructDecl* NativeCompiler::holder_struct(const LetStmt& let) const {
    const CallExpr* call = call_of(let.value);
    const auto* callee = call != nullptr ? call->callee->as<IdentifierExpr>() : nullptr;
    if (callee == nullptr) return nullptr;
    auto decl = struct_decls_.find(callee->name);
    return decl == struct_decls_.end() ? nullptr : decl->second;
}

const StructDecl* NativeCompiler::followed_struct(const StructField& field, std::size_t depth) const {
    // Deep enough for any struct written by hand; a cycle cannot be a value.
    constexpr std::size_t kDeepest = 8;
    if (depth >= kDeepest) return nullptr;
    auto t = semantics::resolve_type_annotation(field.type_annotation);
    if (!t || !t.value().is(Type::Kind::Struct)) return nullptr;
    auto found = struct_decls_.find(t.value().struct_name());
    if (found == struct_decls_.end()) return nullptr;
    const StructDecl* decl = found->second;
    if (externs_.contains(decl->name) || program_functions_.contains(decl->name) ||
        checker_.struct_signature(decl->name) == nullptr)
        return nullptr;
    return text_parts(*decl, depth + 1).empty() ? nullptr : decl;
}

std::vector<NativeCompiler::TextPart> NativeCompiler::text_parts(const StructDecl& decl, std::size_t depth) const {
    std::vector<TextPart> out;
    for (const StructField& field : decl.fields) {
        if (holds_text(field)) {
            out.push_back({&field});
        } else if (const StructDecl* inner = followed_struct(field, depth)) {
            for (TextPart& part : text_parts(*inner, depth + 1)) {
                part.insert(part.begin(), &field);
                out.push_back(std::move(part));
            }
        }
    }
    return out;
}

const CallExpr* NativeCompiler::built_by(const StructDecl& decl, const CallExpr& call) const {
    const auto* callee = call.callee->as<IdentifierExpr>();
    if (callee == nullptr || !program_functions_.contains(callee->name) || externs_.contains(callee->name))
        return nullptr;
    auto found = function_decls_.find(callee->name);
    if (found == function_decls_.end()) return nullptr;
    const FunctionDecl& fn = *found->second;
    if (fn.body.statements.size() != 1 || call.args.size() != fn.params.size()) return nullptr;
    const auto* ret = fn.body.statements[0].as<ReturnStmt>();
    const CallExpr* build = ret != nullptr && ret->value ? call_of(*ret->value) : nullptr;
    const auto* made = build != nullptr ? build->callee->as<IdentifierExpr>() : nullptr;
    if (made == nullptr || made->name != decl.name) return nullptr;
    for (std::size_t i = 0; i < fn.params.size(); ++i) {
        std::size_t named = 0;
        for (std::size_t j = 0; j < fn.params.size(); ++j)
            if (fn.params[j].name == fn.params[i].name) ++named;
        each_node(*ret->value, [&](const Expr& e) {
            if (const auto* id = e.as<IdentifierExpr>(); id != nullptr && id->name == fn.params[i].name) ++named;
        });
        if (named > 2) return nullptr;
    }
    return build;
}

std::vector<const Expr*> NativeCompiler::text_values(const StructDecl& decl, const CallExpr& build,
                                                     std::vector<const CallExpr*>* calls, std::size_t depth) const {
    std::vector<const Expr*> out;
    if (const auto* callee = build.callee->as<IdentifierExpr>(); depth == 0 && callee != nullptr && callee->name != decl.name) {
        // A builder's call: its parts hold the arguments it passes on.
        const CallExpr* inner = built_by(decl, build);
        if (inner == nullptr) return std::vector<const Expr*>(text_parts(decl).size(), nullptr);
        const FunctionDecl& fn = *function_decls_.at(callee->name);
        for (const Expr* e : text_values(decl, *inner)) {
            const auto* id = e != nullptr ? without_grouping(*e)->as<IdentifierExpr>() : nullptr;
            const auto param = std::find_if(fn.params.begin(), fn.params.end(),
                                            [&](const Param& p) { return id != nullptr && p.name == id->name; });
            out.push_back(param == fn.params.end() ? nullptr : &build.args[param - fn.params.begin()]);
        }
        return out;
    }
    if (calls != nullptr) calls->push_back(&build);
    for (std::size_t k = 0; k < decl.fields.size(); ++k) {
        const Expr* value = k < build.args.size() ? &build.args[k] : nullptr;
        if (holds_text(decl.fields[k])) {
            out.push_back(value);
        } else if (const StructDecl* inner = followed_struct(decl.fields[k], depth)) {
            const CallExpr* call = value != nullptr ? call_of(*value) : nullptr;
            const auto* callee = call != nullptr ? call->callee->as<IdentifierExpr>() : nullptr;
            if (callee != nullptr && callee->name == inner->name) {
                for (const Expr* e : text_values(*inner, *call, calls, depth + 1)) out.push_back(e);
            } else {
                out.insert(out.end(), text_parts(*inner, depth + 1).size(), nullptr);
            }
        }
    }
    return out;
}

bool NativeCompiler::holds_own_texts(const LetStmt& let, const std::vector<Stmt>& block, std::size_t rest) {
    if (volatile_names_.contains(let.name) || globals_.contains(let.name)) return false;
    const Type type = let_type(let, checker_);
    UnsharedText::Holder holder{let.name, "", nullptr, nullptr, nullptr};
    const StructDecl* decl = nullptr;
    std::vector<TextPart> parts;
    if (type.is(Type::Kind::Struct)) {
        // Built right here by its constructor (a struct the program declares,
        // whose name no function or extern takes).
        decl = holder_struct(let);
        if (decl == nullptr || decl->name != type.struct_name() || externs_.contains(decl->name) ||
            program_functions_.contains(decl->name) || checker_.struct_signature(decl->name) == nullptr)
            return false;
        parts = text_parts(*decl);
        if (parts.empty()) return false;
        holder.constructor = decl->name;
        holder.part = [this, decl](const std::vector<std::string_view>& path) {
            using Part = UnsharedText::Holder::Part;
            const StructDecl* at = decl;
            std::optional<Part> part;
            for (std::size_t n = 0; n < path.size(); ++n) {
                if (at == nullptr) return std::optional<Part>();
                const auto field = std::find_if(at->fields.begin(), at->fields.end(),
                                                [&](const StructField& f) { return f.name == path[n]; });
                if (field == at->fields.end()) return std::optional<Part>();
                at = followed_struct(*field, n);
                part = holds_text(*field) ? Part::Text : at != nullptr ? Part::Followed : Part::Other;
            }
            return part;
        };
        holder.text_values = [this, decl](const CallExpr& build) { return text_values(*decl, build); };
        holder.builds = [this, decl](const CallExpr& build) {
            const auto* callee = build.callee->as<IdentifierExpr>();
            return callee != nullptr && (callee->name == decl->name || built_by(*decl, build) != nullptr);
        };
    } else if (type.is(Type::Kind::List) && type.element().is(Type::Kind::String)) {
        // A list of its own: made right here.
        const Expr* value = without_grouping(let.value);
        const CallExpr* call = call_of(*value);
        const auto* callee = call != nullptr ? call->callee->as<IdentifierExpr>() : nullptr;
        const bool made = value->is<ListExpr>() || (callee != nullptr && callee->name == "array_new" &&
                                                    !externs_.contains(callee->name) &&
                                                    !program_functions_.contains(callee->name));
        if (!made) return false;
    } else {
        return false;
    }
    std::optional<UnsharedText::HolderUses> uses = unshared_.holder_unshared(holder, block, rest);
    if (!uses) return false;
    // Worth flags only where a part may come to hold a text of its own: a
    // sum or a handed-over text put in a text part.
    bool may_own = false;
    const auto fills = [&](const std::vector<const Expr*>& values, const std::vector<const LetStmt*>& handed) {
        for (std::size_t k = 0; k < values.size(); ++k)
            if ((values[k] != nullptr && (is_sum(*values[k]) || fresh_call(*values[k]))) ||
                (k < handed.size() && handed[k] != nullptr))
                may_own = true;
    };
    const auto texts = [&](const Expr& value) { return text_values(*decl, *call_of(value)); };
    if (decl != nullptr) fills(texts(let.value), {});
    for (const UnsharedText::Rebuilt& r : uses->rebuilt) fills(texts(r.assign->value), r.handed);
    for (const UnsharedText::Stored& st : uses->stored) fills({&st.store->value}, {st.handed});
    if (!may_own) return false;
    holders_.emplace(&let, PartsOf{&let, {}});
    const auto hand = [&](const std::vector<const LetStmt*>& handed) {
        for (const LetStmt* h : handed)
            if (h != nullptr && !volatile_names_.contains(h->name)) handed_lets_.insert(h);
        return handed;
    };
    for (const UnsharedText::Rebuilt& r : uses->rebuilt) rebuilds_.emplace(r.assign, PartsOf{&let, hand(r.handed)});
    for (const UnsharedText::Stored& st : uses->stored) stores_.emplace(st.store, PartsOf{&let, hand({st.handed})});
    return true;
}

const NativeCompiler::PartsOf* NativeCompiler::part_fill(const Stmt& statement) const {
    if (const auto* a = statement.as<AssignStmt>()) {
        auto found = rebuilds_.find(a);
        return found == rebuilds_.end() ? nullptr : &found->second;
    }
    if (const auto* store = statement.as<IndexAssignStmt>()) {
        auto found = stores_.find(store);
        return found == stores_.end() ? nullptr : &found->second;
    }
    return nullptr;
}

namespace {

// A text part's fields as C reads them after the struct's variable
// (".inner.text"), and as words for invented names ("inner_text").
std::string part_access(const std::vector<const StructField*>& part) {
    std::string out;
    for (const StructField* field : part) out += "." + c_field_name(field->name);
    return out;
}

std::string part_words(const std::vector<const StructField*>& part) {
    std::string out;
    for (const StructField* field : part) out += (out.empty() ? "" : "_") + field->name;
    return out;
}

}  // namespace

void NativeCompiler::emit_rebuild(const AssignStmt& assign, const PartsOf& fill, const std::vector<std::string>& flags) {
    // The old texts are given back once the new struct is in place, each if
    // its part held a text of the struct's own and the new one is not the same.
    const std::string c_name = names_.c_name(assign.name);
    const StructDecl& decl = *holder_struct(*fill.owner);
    const std::vector<TextPart> parts = text_parts(decl);
    write_indent();
    output_ += "{ ";
    std::vector<std::string> olds(flags.size());
    for (std::size_t k = 0; k < flags.size(); ++k) {
        olds[k] = invented_.make("old", assign.name + "_" + part_words(parts[k]));
        output_ += "ol_string_t " + olds[k] + " = " + c_name + part_access(parts[k]) + "; ";
    }
    output_ += c_name + " = ";
    const std::vector<bool> fresh = emit_constructor(assign.value, &decl);
    output_ += ";";
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const std::string& old = olds[k];
        const std::string field = c_name + part_access(parts[k]);
        const LetStmt* handed = k < fill.handed.size() ? fill.handed[k] : nullptr;
        const bool own = handed != nullptr ? fresh_lets_.contains(handed) : k < fresh.size() && fresh[k];
        output_ += " if (" + flags[k] + " && " + old + ".block != " + field + ".block) ol_str_drop(" + old + "); " +
                   flags[k] + " = " + (own ? "1" : "0") + ";";
    }
    output_ += " }\n";
}

std::vector<bool> NativeCompiler::emit_constructor(const Expr& value, const StructDecl* decl) {
    std::unordered_set<const CallExpr*> saved_calls = std::move(constructor_calls_);
    std::unordered_map<const Expr*, bool> saved_fresh = std::move(constructor_fresh_);
    constructor_calls_.clear();
    constructor_fresh_.clear();
    std::vector<const Expr*> values;
    if (decl != nullptr) {
        std::vector<const CallExpr*> calls;
        values = text_values(*decl, *call_of(value), &calls);
        constructor_calls_.insert(calls.begin(), calls.end());
    }
    emit_expr(value);
    std::vector<bool> fresh;
    for (const Expr* v : values) {
        auto found = v != nullptr ? constructor_fresh_.find(v) : constructor_fresh_.end();
        fresh.push_back(found != constructor_fresh_.end() && found->second);
    }
    constructor_calls_ = std::move(saved_calls);
    constructor_fresh_ = std::move(saved_fresh);
    return fresh;
}

void NativeCompiler::emit_store(const IndexAssignStmt& store, const PartsOf& fill, const std::string& marks) {
    // The slot's old text is given back once the new one is in place, if
    // the list owned it and the new one is not the same
    // (ol_array_set_owned).
    write_indent();
    emit_in_order({{&store.object}, {&store.index}, {&store.value}}, [&] {
        const bool text = type_or_int(store.value).is(Type::Kind::String);
        output_ += text ? "ol_array_set_owned(" : "ol_array_set_unowned(";
        emit_expr(store.object);
        output_ += ", " + marks + ", ";
        emit_expr(store.index);
        output_ += ", ";
        if (!text) {
            emit_slot(store.value, true);
            output_ += ")";
            return;
        }
        const std::size_t value_at = output_.size();
        emit_expr(store.value);
        const LetStmt* handed = fill.handed.empty() ? nullptr : fill.handed[0];
        const bool own = handed != nullptr ? fresh_lets_.contains(handed) : emitted_fresh(value_at, store.value);
        output_ += own ? ", 1)" : ", 0)";
    });
    output_ += ";\n";
}

std::vector<const Expr*> NativeCompiler::filled_texts(const Stmt& statement, const LetStmt& owner) const {
    std::vector<const Expr*> out;
    if (const auto* store = statement.as<IndexAssignStmt>()) {
        out.push_back(&store->value);
        return out;
    }
    const StructDecl* decl = holder_struct(owner);
    const Expr& value = statement.is<LetStmt>() ? statement.as<LetStmt>()->value : statement.as<AssignStmt>()->value;
    const CallExpr* call = call_of(value);
    if (decl == nullptr || call == nullptr) return out;
    for (const Expr* e : text_values(*decl, *call))
        if (e != nullptr) out.push_back(e);
    return out;
}

std::vector<const BinaryExpr*> NativeCompiler::unnamed_sums(const Stmt& statement) {
    // Statements that hold no block, each of whose expressions runs once.
    switch (statement.kind()) {
        case StmtKind::Let:
        case StmtKind::Assign:
        case StmtKind::MemberAssign:
        case StmtKind::IndexAssign:
        case StmtKind::Expr: break;
        default: return {};
    }
    // A sum that is no link of another `+` (a chain's top, or one link),
    // made as a text of its own (fresh_sum).
    std::vector<const Expr*> candidates;
    std::unordered_set<const Expr*> linked;
    const auto is_sum = [](const Expr* e) {
        const auto* b = e->as<BinaryExpr>();
        return b != nullptr && b->op == BinaryOp::Add;
    };
    for (const Expr* top : own_expressions(statement)) {
        each_node(*top, [&](const Expr& e) {
            if (!is_sum(&e)) return;
            const auto& sum = *e.as<BinaryExpr>();
            const Expr* left = without_grouping(*sum.left);
            const Expr* right = without_grouping(*sum.right);
            if (is_sum(right)) linked.insert(right);
            if (is_sum(left)) linked.insert(left);
            candidates.push_back(&e);
        });
    }
    // Each is followed through the whole statement: a few per statement.
    constexpr std::size_t kMostSums = 8;
    std::vector<const BinaryExpr*> out;
    for (const Expr* node : candidates) {
        if (out.size() == kMostSums) break;
        const auto* sum = node->as<BinaryExpr>();
        if (linked.contains(node) || fresh_sums_.contains(sum) || fresh_sum(*node) == nullptr) continue;
        if (unshared_.value_unshared(*node, statement)) out.push_back(sum);
    }
    return out;
}

void NativeCompiler::open_scope() {
    checker_.enter_scope();
    names_.enter();
}

void NativeCompiler::close_scope() {
    checker_.exit_scope();
    names_.exit();
}

const std::string& NativeCompiler::declare(const std::string& name, Type type) {
    checker_.define_variable(name, std::move(type));
    return names_.declare(name, globals_.contains(name));
}

// ---------------------------------------------------------------- statements

void NativeCompiler::emit_stmt(const Stmt& statement) {
    switch (statement.kind()) {
        case StmtKind::Let:
            emit_let(*statement.as<LetStmt>());
            return;
        case StmtKind::Assign: {
            const auto& a = *statement.as<AssignStmt>();
            if (auto refill = refills_.find(&a); refill != refills_.end()) {
                if (auto flag = owner_flags_.find(refill->second.owner); flag != owner_flags_.end()) {
                    emit_refill(a, refill->second, flag->second);
                    return;
                }
            }
            if (auto rebuild = rebuilds_.find(&a); rebuild != rebuilds_.end()) {
                if (auto flags = part_owners_.find(rebuild->second.owner); flags != part_owners_.end()) {
                    emit_rebuild(a, rebuild->second, flags->second);
                    return;
                }
            }
            // `s = s + piece`: the text in s grows.
            if (const auto* sum = without_grouping(a.value)->as<BinaryExpr>(); sum && sum->op == BinaryOp::Add) {
                const Expr* leftmost = &a.value;
                while (const auto* b = without_grouping(*leftmost)->as<BinaryExpr>()) {
                    if (b->op != BinaryOp::Add) break;
                    leftmost = b->left.get();
                }
                const auto* name = without_grouping(*leftmost)->as<IdentifierExpr>();
                if (name != nullptr && name->name == a.name) growing_sums_.insert(sum);
            }
            write_indent();
            output_ += names_.c_name(a.name) + " = ";
            emit_expr(a.value);
            output_ += ";\n";
            return;
        }
        case StmtKind::MemberAssign: {
            const auto& a = *statement.as<MemberAssignStmt>();
            write_indent();
            emit_expr(a.object);
            output_ += (all_digits(a.field) ? "._f" + a.field : "." + c_field_name(a.field)) + " = ";
            emit_expr(a.value);
            output_ += ";\n";
            return;
        }
        case StmtKind::IndexAssign: {
            const auto& a = *statement.as<IndexAssignStmt>();
            if (auto store = stores_.find(&a); store != stores_.end()) {
                if (auto marks = part_owners_.find(store->second.owner); marks != part_owners_.end()) {
                    emit_store(a, store->second, marks->second[0]);
                    return;
                }
            }
            emit_index_assign(a);
            return;
        }
        case StmtKind::If: {
            const auto& s = *statement.as<IfStmt>();
            write_indent();
            output_ += "if (";
            emit_expr(s.condition);
            output_ += ") {\n";
            emit_block(s.then_block);
            for (const ElifBranch& e : s.elif_branches) {
                write_indent();
                output_ += "} else if (";
                emit_expr(e.condition);
                output_ += ") {\n";
                emit_block(e.body);
            }
            if (s.else_block) {
                line("} else {");
                emit_block(*s.else_block);
            }
            line("}");
            return;
        }
        case StmtKind::While: {
            const auto& s = *statement.as<WhileStmt>();
            write_indent();
            output_ += "while (";
            emit_expr(s.condition);
            output_ += ") {\n";
            loop_starts_.push_back({try_depth_, block_drops_.size()});
            emit_block(s.body);
            loop_starts_.pop_back();
            line("}");
            return;
        }
        case StmtKind::For:
            emit_for(*statement.as<ForStmt>());
            return;
        case StmtKind::Return:
            emit_return(*statement.as<ReturnStmt>());
            return;
        case StmtKind::Expr: {
            const Expr& e = statement.as<ExprStmt>()->expr;
            if (const auto* call = without_grouping(e)->as<CallExpr>()) {
                // A text of this block's own handed to the function called.
                if (auto h = handing_calls_.find(call); h != handing_calls_.end() && fresh_lets_.contains(h->second))
                    line(InventedNames::fixed("handing") + " = 1;");
            }
            if (const auto* call = e.as<CallExpr>()) {
                if (const auto* id = call->callee->as<IdentifierExpr>(); id && (id->name == "show" || id->name == "print")) {
                    emit_show_call(call->args);
                    return;
                }
            }
            write_indent();
            emit_expr(e);
            output_ += ";\n";
            return;
        }
        case StmtKind::Break:
            emit_loop_exit("break;");
            return;
        case StmtKind::Continue:
            emit_loop_exit("continue;");
            return;
        case StmtKind::Try:
            emit_try(*statement.as<TryStmt>());
            return;
        case StmtKind::Throw:
            emit_throw(*statement.as<ThrowStmt>());
            return;
    }
}

namespace {

std::optional<Type> checked_type(const Expr& e, const TypeChecker& checker) {
    auto t = checker.check_expr(e);
    if (!t) return std::nullopt;
    return std::move(t).value();
}

// Whether `e`, of type Any or List[Any] to the checker, holds Bools: a Bool
// map's values or keys (map_get, map_values, map_keys, or the methods), an
// element of a list of them, a list array_new fills with one, or a list
// literal of them.
bool holds_map_bools(const Expr& e, const TypeChecker& checker) {
    const Expr& x = *without_grouping(e);
    if (const auto* ix = x.as<IndexExpr>()) {
        const std::optional<Type> list = native_type(*ix->object, checker, checked_type(*ix->object, checker));
        return list && list->is(Type::Kind::List) && list->element().is(Type::Kind::Bool);
    }
    if (const auto* list = x.as<ListExpr>()) {
        for (const Expr& element : list->elements) {
            const std::optional<Type> t = native_type(element, checker, checked_type(element, checker));
            if (!t || !t->is(Type::Kind::Bool)) return false;
        }
        return !list->elements.empty();
    }
    const auto* call = x.as<CallExpr>();
    if (call == nullptr) return false;
    const Expr* map = nullptr;
    std::string_view part;
    if (const auto* id = call->callee->as<IdentifierExpr>(); id != nullptr && !call->args.empty()) {
        if (id->name == "array_new") {
            if (call->args.size() != 2) return false;
            const std::optional<Type> filler = native_type(call->args[1], checker, checked_type(call->args[1], checker));
            return filler && filler->is(Type::Kind::Bool);
        }
        // A call by a built-in's name calls the built-in.
        map = &call->args[0];
        part = id->name == "map_get" || id->name == "map_values" ? "values" : id->name == "map_keys" ? "keys" : "";
    } else if (const auto* member = call->callee->as<MemberExpr>()) {
        map = member->object.get();
        part = member->field == "get" || member->field == "values" ? "values" : member->field == "keys" ? "keys" : "";
    }
    if (map == nullptr || part.empty()) return false;
    const std::optional<Type> t = checked_type(*map, checker);
    if (!t || !t->is(Type::Kind::Map)) return false;
    return (part == "values" ? t->value() : t->key()).is(Type::Kind::Bool);
}

}  // namespace

std::optional<Type> native_type(const Expr& e, const TypeChecker& checker, std::optional<Type> checked) {
    if (!checked) return checked;
    const bool any = checked->is(Type::Kind::Any);
    const bool list_of_any = checked->is(Type::Kind::List) && checked->element().is(Type::Kind::Any);
    if ((any || list_of_any) && holds_map_bools(e, checker)) return any ? Type::Bool() : Type::List(Type::Bool());
    return checked;
}

Type let_type(const LetStmt& let, const TypeChecker& checker) {
    if (let.type_annotation) {
        if (auto resolved = semantics::resolve_type_annotation(*let.type_annotation)) return std::move(resolved).value();
    }
    if (auto t = native_type(let.value, checker, checked_type(let.value, checker))) return std::move(*t);
    return Type::Int();
}

Type loop_variable_type(const TypeChecker& checker, const Expr& iterable) {
    const std::optional<Type> t = native_type(iterable, checker, checked_type(iterable, checker));
    if (!t) return Type::Int();
    if (t->is(Type::Kind::String)) return Type::String();
    if (t->is(Type::Kind::List)) return t->element();
    return Type::Int();
}

void NativeCompiler::emit_let(const LetStmt& let) {
    Type type = let_type(let, checker_);
    const std::string c_type = map_semantic_type(type, &renamed_structs_);
    // The entry point writes the top-level `let`s as globals; a `let` in a
    // block is a local of that block in functions and at the top level alike.
    // Its value reads the name it may hide, so the name is declared after.
    std::string c_name = names_.name_for(let.name, globals_.contains(let.name));
    write_indent();
    if (volatile_names_.contains(let.name)) output_ += "volatile ";
    output_ += c_type + " " + c_name + " = ";
    const std::size_t value_at = output_.size();
    const bool holder = holders_.contains(&let) && !block_drops_.empty();
    std::vector<bool> fresh_arguments;
    if (holder) {
        fresh_arguments = emit_constructor(let.value, holder_struct(let));
    } else {
        emit_expr(let.value);
    }
    // Only a text the sum made itself is given back: the value must be the
    // fresh sum's call, not another form of it.
    const bool fresh = emitted_fresh(value_at, let.value);
    if (dropped_lets_.contains(&let) && !block_drops_.empty() && fresh)
        block_drops_.back().push_back("ol_str_drop(" + c_name + ");");
    if (handed_lets_.contains(&let) && fresh) fresh_lets_.insert(&let);
    output_ += ";\n";
    // A variable that holds one text of its own after another: whether it
    // holds one now, given back as the block ends.
    if (owners_.contains(&let) && !block_drops_.empty()) {
        std::string flag = invented_.make("own", let.name);
        line("bool " + flag + " = " + (fresh ? "1" : "0") + ";");
        block_drops_.back().push_back("if (" + flag + ") ol_str_drop(" + c_name + ");");
        owner_flags_[&let] = std::move(flag);
    }
    // A struct or list that holds texts of its own in its parts: whether
    // each part holds one now, given back as the block ends.
    if (holder) {
        std::vector<std::string> owners;
        if (const StructDecl* decl = holder_struct(let)) {
            const std::vector<TextPart> parts = text_parts(*decl);
            for (std::size_t k = 0; k < parts.size(); ++k) {
                std::string flag = invented_.make("own", let.name + "_" + part_words(parts[k]));
                const bool own = k < fresh_arguments.size() && fresh_arguments[k];
                line("bool " + flag + " = " + (own ? "1" : "0") + ";");
                block_drops_.back().push_back("if (" + flag + ") ol_str_drop(" + c_name + part_access(parts[k]) +
                                              ");");
                owners.push_back(std::move(flag));
            }
        } else {
            std::string marks = invented_.make("marks", let.name);
            line("unsigned char* " + marks + " = ol_text_marks(" + c_name + ");");
            block_drops_.back().push_back("ol_give_back_marked(" + c_name + ", " + marks + ");");
            owners.push_back(std::move(marks));
        }
        part_owners_[&let] = std::move(owners);
    }
    checker_.define_variable(let.name, std::move(type));
    names_.bind(let.name, std::move(c_name));
}

void NativeCompiler::emit_index_assign(const IndexAssignStmt& assign) {
    const std::optional<Type> object = type_of(assign.object);
    const bool map = is_kind(object, Type::Kind::Map);
    write_indent();
    emit_in_order({{&assign.object, map}, {&assign.index}, {&assign.value}}, [&] {
        if (map) {
            output_ += "ol_map_set(&";
            emit_expr(assign.object);
            output_ += ", ";
            emit_slot(assign.index, false);
            output_ += ", ";
            emit_slot(assign.value, false);
            output_ += ")";
        } else {
            output_ += "ol_array_set(";
            emit_expr(assign.object);
            output_ += ", ";
            emit_expr(assign.index);
            output_ += ", ";
            emit_slot(assign.value, true);
            output_ += ")";
        }
    });
    output_ += ";\n";
}

// `for v in range(...)` counts: the range's arguments are read once, in
// order, before the loop, and no list is made (the program cannot see one).
// The call of the built-in `range` as emit_call writes it, with one to three
// arguments.
const CallExpr* NativeCompiler::counted_range(const Expr& iterable) const {
    const auto* call = without_grouping(iterable)->as<CallExpr>();
    if (call == nullptr || call->args.empty() || call->args.size() > 3) return nullptr;
    const auto* id = call->callee->as<IdentifierExpr>();
    return id != nullptr && id->name == "range" && !externs_.contains(id->name) ? call : nullptr;
}

void NativeCompiler::emit_for(const ForStmt& loop) {
    const CallExpr* counted = counted_range(loop.iterable);
    const bool over_string = is_kind(type_of(loop.iterable), Type::Kind::String);
    Type element = loop_variable_type(checker_, loop.iterable);
    const bool string_elements = element.is(Type::Kind::String);
    const std::string c_type = map_semantic_type(element, &renamed_structs_);
    const std::string iter = counted != nullptr ? "" : invented_.make("iter");
    const std::string idx = invented_.make("idx");
    const std::string count = counted != nullptr ? invented_.make("count") : "";

    line("{");
    ++indent_;
    // range(end) starts at 0; a step left out is 1.
    std::string start = "0";
    std::string step = "1";
    if (counted != nullptr) {
        const std::vector<Expr>& args = counted->args;
        const auto bound = [&](const char* what, const Expr& value) {
            std::string name = invented_.make(what);
            write_indent();
            output_ += "int64_t " + name + " = ";
            emit_int_cast(value);
            output_ += ";\n";
            return name;
        };
        if (args.size() > 1) start = bound("start", args[0]);
        const std::string end = bound("end", args[args.size() > 1 ? 1 : 0]);
        if (args.size() > 2) step = bound("step", args[2]);
        line("uint64_t " + count + " = ol_range_count(" + start + ", " + end + ", " + step + ");");
    } else {
        write_indent();
        output_ += std::string(over_string ? "ol_string_t " : "ol_array_t ") + iter + " = ";
        emit_expr(loop.iterable);
        output_ += ";\n";
    }
    // The iterable was read before the loop variable exists. Each round
    // declares the variable anew from the next element, so a store into it
    // changes nothing for the rounds after; a try in the body may store
    // into it and read it after the jump back.
    open_scope();
    const std::string held = volatile_names_.contains(loop.variable) ? "volatile " : "";
    const std::string variable = declare(loop.variable, std::move(element));
    if (counted != nullptr) {
        line("for (uint64_t " + idx + " = 0; " + idx + " < " + count + "; " + idx + "++) {");
        ++indent_;
        line(held + c_type + " " + variable + " = ol_range_at(" + start + ", " + step + ", " + idx + ");");
    } else if (over_string) {
        // Character by character: each step takes the bytes of one character.
        const std::string end = invented_.make("end");
        line("for (size_t " + idx + " = 0, " + end + "; " + idx + " < " + iter + ".len; " + idx + " = " + end + ") {");
        ++indent_;
        line(end + " = ol_str_next_char(" + iter + ", " + idx + ");");
        line(held + "ol_string_t " + variable + " = ol_str_slice_bytes(" + iter + ", " + idx + ", " + end + ");");
    } else {
        line("for (int64_t " + idx + " = 0; " + idx + " < (int64_t)" + iter + ".len; " + idx + "++) {");
        ++indent_;
        const std::string slot = iter + ".data[" + idx + "]";
        if (string_elements) {
            line(held + "ol_string_t " + variable + " = ol_str_unbox(" + slot + ");");
        } else {
            line(held + c_type + " " + variable + " = (" + c_type + ")(" + slot + ");");
        }
    }
    loop_starts_.push_back({try_depth_, block_drops_.size()});
    emit_statements(loop.body);
    loop_starts_.pop_back();
    --indent_;
    line("}");
    --indent_;
    line("}");
    close_scope();
}

void NativeCompiler::emit_try(const TryStmt& statement) {
    const std::string frame = try_frames_.emplace_back(invented_.make("try"));
    line("{");
    ++indent_;
    line("ol_try_frame_t " + frame + ";");
    line(frame + ".prev = ol_current_try;");
    if (freestanding) line(frame + ".depth = ol_call_depth;");
    line("ol_current_try = &" + frame + ";");
    line(std::string(freestanding ? "if (__builtin_setjmp(" : "if (setjmp(") + frame + ".env) == 0) {");
    ++indent_;
    ++try_depth_;
    open_scope();
    emit_statements(statement.body);
    close_scope();
    --try_depth_;
    try_frames_.pop_back();
    line("ol_current_try = " + frame + ".prev;");
    --indent_;
    line("} else {");
    ++indent_;
    line("ol_current_try = " + frame + ".prev;");
    if (freestanding) line("ol_call_depth = " + frame + ".depth;");  // the calls the throw left
    open_scope();
    if (statement.catch_variable)
        line("ol_string_t " + declare(*statement.catch_variable, Type::String()) + " = " + frame + ".err;");
    emit_statements(statement.catch_body);
    close_scope();
    --indent_;
    line("}");
    --indent_;
    line("}");
}

void NativeCompiler::emit_return(const ReturnStmt& statement) {
    // A bare-metal function closes the call it counted (ol_enter_call).
    const std::string leave = freestanding ? "ol_leave_call();" : "";
    if (try_depth_ == 0 && leave.empty()) {
        write_indent();
        output_ += "return";
        if (statement.value) {
            output_ += " ";
            emit_expr(*statement.value);
        }
        output_ += ";\n";
        return;
    }
    // Leaving every open frame: the value is computed inside them, then the
    // handler outside the function's outermost frame is restored.
    const std::string restore = try_depth_ == 0 ? "" : "ol_current_try = " + frame_name(0) + ".prev;";
    const auto leave_frames = [&] {
        if (!restore.empty()) line(restore);
        if (!leave.empty()) line(leave);
    };
    if (!statement.value || result_type_ == "void") {
        if (statement.value) {
            write_indent();
            emit_expr(*statement.value);
            output_ += ";\n";
        }
        leave_frames();
        line("return;");
        return;
    }
    const std::string result = invented_.make("result");
    line("{");
    ++indent_;
    write_indent();
    output_ += result_type_ + " " + result + " = ";
    emit_expr(*statement.value);
    output_ += ";\n";
    leave_frames();
    line("return " + result + ";");
    --indent_;
    line("}");
}

void NativeCompiler::emit_loop_exit(std::string_view keyword) {
    if (!loop_starts_.empty()) {
        // The texts the blocks being left hold until their end, given back
        // as their ends would (a kernel has no collector to find them).
        for (std::size_t depth = block_drops_.size(); depth > loop_starts_.back().block_depth; --depth) {
            const std::vector<std::string>& drops = block_drops_[depth - 1];
            for (auto it = drops.rbegin(); it != drops.rend(); ++it) line(*it);
        }
        if (try_depth_ > loop_starts_.back().try_depth)
            line("ol_current_try = " + frame_name(loop_starts_.back().try_depth) + ".prev;");
    }
    line(keyword);
}

void NativeCompiler::emit_throw(const ThrowStmt& statement) {
    const std::optional<Type> t = type_of(statement.value);
    write_indent();
    if (!t || t->is(Type::Kind::String)) {
        output_ += "ol_throw(";
        emit_expr(statement.value);
        output_ += ");\n";
    } else {
        output_ += "ol_throw(ol_str_from_literal(\"Error thrown\"));\n";
    }
}

// `print` computes all its arguments before it writes anything, as the
// machine does: when an argument after the first may fail or have an effect,
// every argument up to it that may (and every global read before the last
// effect) is computed first into a temporary, in order.
void NativeCompiler::emit_show_call(const std::vector<Expr>& arguments) {
    const auto inert = [&](const Expr& e) { return is_held(e) || without_grouping(e)->is<Literal>() || plain_path(e); };
    std::size_t last_risky = 0;
    std::size_t last_effect = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!inert(arguments[i])) last_risky = i + 1;
        if (has_effect(arguments[i])) last_effect = i + 1;
    }
    // A map read with nothing after it that has an effect is looked up as it
    // is printed, which shows null for a missing key (its map and key are
    // computed in their turn).
    const TypeOf types = [this](const Expr& e) { return type_of(e); };
    std::vector<std::optional<MapRead>> reads(arguments.size());
    for (std::size_t i = arguments.size(); i-- > 0;) {
        reads[i] = map_read(arguments[i], types);
        if (has_effect(arguments[i])) break;
    }
    std::vector<const Expr*> hold;
    if (last_risky > 1) {
        for (std::size_t i = 0; i < last_risky; ++i) {
            const Expr& a = arguments[i];
            std::vector<const Expr*> later;
            for (std::size_t j = i + 1; j < arguments.size(); ++j) later.push_back(&arguments[j]);
            if (reads[i]) {
                for (const Expr* part : {reads[i]->map, reads[i]->key})
                    if (!inert(*part)) hold.push_back(part);
            } else if (!inert(a) || (i + 1 < last_effect && !stable(a) && !read_late(a, later))) {
                hold.push_back(&a);
            }
        }
    }
    const std::size_t mark = held_.size();
    if (!hold.empty()) {
        line("{");
        ++indent_;
        for (const Expr* e : hold) {
            std::string name = hold_name();
            write_indent();
            output_ += "__auto_type " + name + " = ";
            emit_expr(*e);
            output_ += ";\n";
            held_.emplace_back(e, std::move(name));
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line("ol_print_space();");
        if (reads[i]) {
            write_indent();
            output_ += "ol_print_map_read(";
            emit_expr(*reads[i]->map);
            output_ += ", ";
            emit_int_cast(*reads[i]->key);
            output_ += is_kind(type_of(arguments[i]), Type::Kind::Bool) ? ", true);\n" : ", false);\n";
            continue;
        }
        const auto [open, close] = printer_for(type_or_int(arguments[i]));
        write_indent();
        output_ += open;
        emit_expr(arguments[i]);
        output_ += close + ";\n";
    }
    line("ol_print_newline();");
    if (!hold.empty()) {
        --indent_;
        line("}");
    }
    held_.resize(mark);
}

std::pair<std::string, std::string> NativeCompiler::printer_for(const Type& t) {
    switch (t.kind()) {
        case Type::Kind::Float: return {"ol_print_float(", ")"};
        case Type::Kind::Bool: return {"ol_print_bool(", ")"};
        case Type::Kind::String: return {"ol_print_str(", ")"};
        case Type::Kind::Null: return {"(void)(", "), ol_print_str(ol_str_lit(\"null\"))"};
        case Type::Kind::List: {
            const Type& e = t.element();
            if (e.is(Type::Kind::String)) return {"ol_print_string_array(", ")"};
            if (e.is(Type::Kind::Bool)) return {"ol_print_bool_array(", ")"};
            return {"ol_print_array(", ")"};
        }
        case Type::Kind::Map:
            if (t.key().is(Type::Kind::Bool) || t.value().is(Type::Kind::Bool))
                return {"ol_print_bool_map(", std::string(", ") + (t.key().is(Type::Kind::Bool) ? "true" : "false") +
                                                  ", " + (t.value().is(Type::Kind::Bool) ? "true" : "false") + ")"};
            return {"ol_print_map(", ")"};
        case Type::Kind::Struct:
            printed_structs_.insert(t.struct_name());
            return {"ol_print_struct_" + c_struct_name(t.struct_name(), &renamed_structs_) + "(", ")"};
        default:
            return {"ol_print_int(", ")"};
    }
}

// One printer per struct printed (and per struct inside one), showing the
// value as the machine does: `P { x: 1, inner: Q { s: text } }`.
void NativeCompiler::emit_struct_printers() {
    std::vector<std::string> order;
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> todo(printed_structs_.begin(), printed_structs_.end());
    std::string definitions;
    while (!todo.empty()) {
        const std::string name = std::move(todo.back());
        todo.pop_back();
        auto decl = struct_decls_.find(name);
        if (decl == struct_decls_.end() || !seen.insert(name).second) continue;
        const std::string c_name = c_struct_name(name, &renamed_structs_);
        order.push_back(c_name);
        definitions += "static void ol_print_struct_" + c_name + "(ol_struct_" + c_name + " v) {\n";
        std::string text = name + " { ";
        const std::vector<StructField>& fields = decl->second->fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const StructField& f = fields[i];
            text += (i > 0 ? ", " : "") + f.name + ": ";
            definitions += "    ol_print_str(ol_str_lit(\"" + escape_c_string(text) + "\"));\n";
            text.clear();
            Type type = Type::Int();
            if (auto resolved = semantics::resolve_type_annotation(f.type_annotation))
                type = std::move(resolved).value();
            const auto [open, close] = printer_for(type);
            if (type.is(Type::Kind::Struct)) todo.push_back(type.struct_name());
            definitions += "    " + open + "v." + c_field_name(f.name) + close + ";\n";
        }
        definitions += "    ol_print_str(ol_str_lit(\"" + escape_c_string(text + " }") + "\"));\n}\n\n";
    }
    if (order.empty()) return;
    std::string printers = "\n/* --- Struct Printers --- */\n";
    for (const std::string& c_name : order)
        printers += "static void ol_print_struct_" + c_name + "(ol_struct_" + c_name + " v);\n";
    printers += "\n" + definitions;
    output_.insert(printers_at_, printers);
}

// ---------------------------------------------------------------- expressions

// A chain (a + b + c, s.trim().trim(), f(a)(b)) goes on through one operand
// of each link to any length; written as nested C it would be as deep, past
// what the generator's stack and a C compiler take. A long one becomes a
// statement expression with one variable per link, each taking the one
// before as its operand. Links that name a place stay written into the text
// of the link above them, so that the path keeps naming the place itself
// (`&a.b.m` for a map's remove, `a.b.c = v`): member accesses; the native
// subset check bounds how long such a run may be.
namespace {
constexpr std::size_t kLongChain = 32;
}  // namespace

bool names_place(const Expr& link) { return link.is<MemberExpr>(); }

void NativeCompiler::emit_expr(const Expr& expression) {
    if (&expression == held_operand_) {
        output_ += held_text_;
        return;
    }
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->first == &expression) {
            output_ += it->second;
            return;
        }
    }
    if (!names_place(expression) && is_long_chain(expression)) return emit_long_chain(expression);
    emit_operand(expression);
}

bool NativeCompiler::is_long_chain(const Expr& top) const {
    std::size_t count = 0;
    for (const Expr* e = TypeChecker::checked_link(top); e != nullptr && e != held_operand_ && !is_held(*e);
         e = TypeChecker::checked_link(*e)) {
        if (++count >= kLongChain) return true;
    }
    return false;
}

void NativeCompiler::mark_growing_sums(const BinaryExpr& sum) {
    if (sum.op != BinaryOp::Add) return;
    if (const auto* left = without_grouping(*sum.left)->as<BinaryExpr>(); left && left->op == BinaryOp::Add)
        growing_sums_.insert(left);
}

void NativeCompiler::emit_long_chain(const Expr& top) {
    std::vector<const Expr*> links;
    chain_types_.learn(checker_, top, links);
    // The links are written innermost first, before the sums that append to them.
    for (const Expr* link : links)
        if (const auto* sum = without_grouping(*link)->as<BinaryExpr>()) mark_growing_sums(*sum);
    const Expr* const saved_operand = held_operand_;
    std::string saved_text = std::move(held_text_);
    std::string first = invented_.make("link");
    output_ += "({ __auto_type " + first + " = ";
    emit_operand(*links.back());
    held_operand_ = links.back();
    held_text_ = std::move(first);
    for (std::size_t i = links.size() - 1; i-- > 0;) {
        const Expr& link = *links[i];
        if (names_place(link)) continue;
        std::string name = invented_.make("link");
        output_ += "; __auto_type " + name + " = ";
        emit_operand(link);
        held_operand_ = &link;
        held_text_ = std::move(name);
    }
    output_ += "; ";
    emit_expr(top);
    output_ += "; })";
    held_operand_ = saved_operand;
    held_text_ = std::move(saved_text);
    chain_types_.forget(links);
}

void NativeCompiler::emit_operand(const Expr& expression) {
    switch (expression.kind()) {
        case ExprKind::Literal:
            emit_literal(*expression.as<Literal>());
            return;
        case ExprKind::Identifier:
            output_ += names_.c_name(expression.as<IdentifierExpr>()->name);
            return;
        case ExprKind::Binary: {
            const auto& b = *expression.as<BinaryExpr>();
            // C's && and || already go left to right, the right side only when needed.
            if (b.op == BinaryOp::And || b.op == BinaryOp::Or) return emit_binary(b);
            mark_growing_sums(b);
            emit_in_order({{b.left.get()}, {b.right.get()}}, [&] { emit_binary(b); });
            return;
        }
        case ExprKind::Unary:
            emit_unary(*expression.as<UnaryExpr>());
            return;
        case ExprKind::Call:
            emit_call_in_order(*expression.as<CallExpr>());
            return;
        case ExprKind::Member: {
            const auto& m = *expression.as<MemberExpr>();
            emit_expr(*m.object);
            // A text's, a list's or a map's `len` is the runtime's own member.
            const std::optional<Type> object = type_of(*m.object);
            const bool runtime_value = object && (object->is(Type::Kind::String) || object->is(Type::Kind::List) ||
                                                  object->is(Type::Kind::Map));
            output_ += all_digits(m.field) ? "._f" + m.field : "." + (runtime_value ? m.field : c_field_name(m.field));
            return;
        }
        case ExprKind::List: {
            const auto& list = *expression.as<ListExpr>();
            std::vector<Operand> operands;
            for (const Expr& e : list.elements) operands.push_back({&e});
            emit_in_order(operands, [&] { emit_list(list); });
            return;
        }
        case ExprKind::Map: {
            const auto& map = *expression.as<MapExpr>();
            std::vector<Operand> operands;
            for (const MapEntry& entry : map.entries) {
                operands.push_back({&entry.key});
                operands.push_back({&entry.value});
            }
            emit_in_order(operands, [&] { emit_map(map); });
            return;
        }
        case ExprKind::Tuple: {
            const auto& tuple = *expression.as<TupleExpr>();
            std::vector<Operand> operands;
            for (const Expr& e : tuple.elements) operands.push_back({&e});
            emit_in_order(operands, [&] { emit_tuple(tuple); });
            return;
        }
        case ExprKind::Index: {
            const auto& index = *expression.as<IndexExpr>();
            emit_in_order({{index.object.get()}, {index.index.get()}}, [&] { emit_index(index); });
            return;
        }
        case ExprKind::Grouping:
            output_ += "(";
            emit_expr(*expression.as<GroupingExpr>()->inner);
            output_ += ")";
            return;
    }
}

void NativeCompiler::emit_literal(const Literal& literal) {
    switch (literal.kind()) {
        case LiteralKind::Int:
            if (literal.as_int() == INT64_MIN) {
                output_ += "(-9223372036854775807LL - 1)";
            } else {
                output_ += std::to_string(literal.as_int()) + "LL";
            }
            return;
        case LiteralKind::Float: {
            const double v = literal.as_float();
            if (std::isinf(v)) {
                output_ += v < 0 ? "(-__builtin_inf())" : "__builtin_inf()";
                return;
            }
            if (std::isnan(v)) {
                output_ += "__builtin_nan(\"\")";
                return;
            }
            std::string text = float_text(v);
            // A whole number keeps a point so that C reads it as a double.
            if (text.find('.') == std::string::npos) text += ".0";
            output_ += text;
            return;
        }
        case LiteralKind::String:
            output_ += "ol_str_lit(\"" + escape_c_string(literal.as_string()) + "\")";
            return;
        case LiteralKind::Bool:
            output_ += literal.as_bool() ? "true" : "false";
            return;
        case LiteralKind::Null:
            output_ += "NULL";
            return;
    }
}

void NativeCompiler::emit_unary(const UnaryExpr& unary) {
    if (unary.op == UnaryOp::Not) {
        output_ += "!";
        emit_expr(*unary.operand);
        return;
    }
    if (type_or_int(*unary.operand).is(Type::Kind::Int)) {
        output_ += "ol_int_neg(";
        emit_expr(*unary.operand);
        output_ += ")";
        return;
    }
    output_ += "-";
    // Two minus signs in a row would read as C's decrement.
    if (const auto* inner = unary.operand->as<UnaryExpr>(); inner && inner->op == UnaryOp::Neg) output_ += " ";
    emit_expr(*unary.operand);
}

// A map read compared by `==` or `!=` (compared_read): a missing key equals
// null and nothing else, as on the machine.
void NativeCompiler::emit_compared_read(const BinaryExpr& binary, const Expr& compared, const TypeOf& types) {
    const MapRead read = *map_read(compared, types);
    const Expr& other = &compared == binary.left.get() ? *binary.right : *binary.left;
    const bool with_null = is_kind(type_of(other), Type::Kind::Null);
    // In the machine's order: the map, the key and the other side, or the
    // other side first when it stands on the left.
    std::vector<Operand> operands;
    const bool read_first = &compared == binary.left.get();
    if (!read_first && !with_null) operands.push_back({&other, false});
    operands.push_back({read.map, false});
    operands.push_back({read.key, false});
    if (read_first && !with_null) operands.push_back({&other, false});
    emit_in_order(operands, [&] {
        // "found": the key is there (compared with null), or holds the value.
        const bool found = (binary.op == BinaryOp::Eq) != with_null;
        output_ += found ? "(" : "(!";
        output_ += with_null ? "ol_fn_map_has(" : "ol_map_holds(";
        emit_expr(*read.map);
        output_ += ", ";
        emit_int_cast(*read.key);
        if (!with_null) {
            output_ += ", ";
            emit_int_cast(other);
        }
        output_ += "))";
    });
}

void NativeCompiler::emit_binary(const BinaryExpr& binary) {
    const TypeOf types = [this](const Expr& e) { return type_of(e); };
    if (const Expr* read = compared_read(binary, types)) return emit_compared_read(binary, *read, types);
    const Type left = type_or_int(*binary.left);
    const Type right = type_or_int(*binary.right);
    const auto emit_left = [&] { emit_expr(*binary.left); };
    const bool has_string = left.is(Type::Kind::String) || right.is(Type::Kind::String);
    if (binary.op == BinaryOp::Add && has_string) {
        // A number written as text and appended goes straight after the
        // left text's bytes, with no text of its own made first.
        const auto* call = binary.right->as<CallExpr>();
        const auto* callee = call != nullptr ? call->callee->as<IdentifierExpr>() : nullptr;
        const bool digits = left.is(Type::Kind::String) && callee != nullptr &&
                            callee->name == "json_stringify_int" && call->args.size() == 1 &&
                            !is_held(*binary.right) && !externs_.contains(callee->name) &&
                            !program_functions_.contains(callee->name) &&
                            is_kind(type_of(call->args[0]), Type::Kind::Int);
        const bool growing = growing_sums_.contains(&binary);
        const auto dropped = dropped_sums_.find(&binary);
        if (dropped != dropped_sums_.end()) output_ += "(" + dropped->second + " = ";
        // A chain's links were marked with its top (mark_fresh), before any was written.
        const bool fresh = fresh_sums_.contains(&binary) || dropped != dropped_sums_.end();
        if (fresh_links_.contains(&binary) && lower_link(binary) == nullptr) {
            output_ += digits ? "ol_str_chain_first_int(" : "ol_str_chain_first(";
        } else if ((fresh || fresh_links_.contains(&binary)) && lower_link(binary) != nullptr) {
            output_ += digits ? "ol_str_chain_next_int(" : "ol_str_chain_next(";
            if (dropped == dropped_sums_.end()) fresh_written_[&binary] = output_.size();
        } else if (fresh) {
            output_ += digits ? "ol_str_concat_int_fresh(" : "ol_str_concat_fresh(";
            if (dropped == dropped_sums_.end()) fresh_written_[&binary] = output_.size();
        } else {
            output_ += digits ? (growing ? "ol_str_concat_int(" : "ol_str_concat_int_value(")
                              : (growing ? "ol_str_concat(" : "ol_str_concat_value(");
        }
        emit_left();
        output_ += ", ";
        emit_expr(digits ? call->args[0] : *binary.right);
        output_ += dropped != dropped_sums_.end() ? "))" : ")";
        return;
    }
    if ((binary.op == BinaryOp::Eq || binary.op == BinaryOp::NotEq) && has_string) {
        if (binary.op == BinaryOp::NotEq) output_ += "!";
        output_ += "ol_str_eq(";
        emit_left();
        output_ += ", ";
        emit_expr(*binary.right);
        output_ += ")";
        return;
    }
    const char* helper = int_helper(binary.op);
    if (helper != nullptr && left.is(Type::Kind::Int) && right.is(Type::Kind::Int)) {
        output_ += helper;
        output_ += "(";
        emit_left();
        output_ += ", ";
        emit_expr(*binary.right);
        output_ += ")";
        return;
    }
    output_ += "(";
    emit_left();
    output_ += operator_text(binary.op);
    emit_expr(*binary.right);
    output_ += ")";
}

void NativeCompiler::emit_int_cast(const Expr& value) {
    output_ += "(int64_t)(";
    emit_expr(value);
    output_ += ")";
}

void NativeCompiler::emit_arguments(const std::vector<Expr>& arguments, bool leading_comma) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0 || leading_comma) output_ += ", ";
        emit_expr(arguments[i]);
    }
}

// ---------------------------------------------------------------- evaluation order

// C leaves the order of operands and arguments open and gcc often takes them
// right to left; the machine goes left to right. Only an operand that may
// have an effect can tell the difference: when a node has one, every operand
// before it that such an effect could change or overtake (anything but a
// literal or a local) is computed first into a temporary, in order, inside a
// statement expression, and so is the last such operand when an operand after
// it reads something. Nodes without effects stay as they are. A map or struct
// read through a plain path is left where it is: on the machine it is a shared
// value, whose changes meanwhile the node sees.


bool NativeCompiler::call_has_effect(const CallExpr& call) const {
    if (const auto* member = call.callee->as<MemberExpr>())
        return !listed(kPureMethods, member->field) || method_names_.contains(member->field);
    const auto* id = call.callee->as<IdentifierExpr>();
    if (id == nullptr || externs_.contains(id->name) || program_functions_.contains(id->name)) return true;
    if (checker_.struct_signature(id->name) != nullptr) return false;
    return !listed(kPureBuiltins, id->name);
}

namespace {
constexpr std::uint8_t kEffect = 1;
constexpr std::uint8_t kFailure = 2;
}  // namespace

bool NativeCompiler::has_effect(const Expr& expression) { return (events(expression) & kEffect) != 0; }

bool NativeCompiler::may_fail(const Expr& expression) { return (events(expression) & kFailure) != 0; }

std::uint8_t NativeCompiler::events(const Expr& top) {
    if (auto known = effects_.find(&top); known != effects_.end()) return known->second;
    // Bottom up with a stack of its own: chains may be far longer than the C++ stack is deep.
    std::vector<std::pair<const Expr*, bool>> todo{{&top, false}};
    std::vector<const Expr*> parts;
    while (!todo.empty()) {
        auto [e, expanded] = todo.back();
        if (effects_.contains(e)) {
            todo.pop_back();
            continue;
        }
        expression_children(*e, parts);
        if (!expanded) {
            todo.back().second = true;
            for (const Expr* part : parts)
                if (!effects_.contains(part)) todo.push_back({part, false});
            continue;
        }
        todo.pop_back();
        std::uint8_t found = 0;
        if (const auto* call = e->as<CallExpr>()) {
            found |= kFailure;
            if (call_has_effect(*call)) found |= kEffect;
        } else if (e->is<IndexExpr>()) {
            found |= kFailure;
        } else if (const auto* b = e->as<BinaryExpr>(); b && (b->op == BinaryOp::Div || b->op == BinaryOp::Mod)) {
            found |= kFailure;
        }
        for (const Expr* part : parts) found |= effects_.at(part);
        effects_.emplace(e, found);
    }
    return effects_.at(&top);
}

bool NativeCompiler::is_held(const Expr& expression) const {
    if (&expression == held_operand_) return true;
    for (const auto& [e, text] : held_)
        if (e == &expression) return true;
    return false;
}

bool NativeCompiler::stable(const Expr& expression) const {
    const Expr* e = without_grouping(expression);
    if (is_held(*e) || e->is<Literal>()) return true;
    // A call cannot assign the caller's locals; only the top-level `let`s are globals.
    const auto* id = e->as<IdentifierExpr>();
    return id != nullptr && !globals_.contains(id->name);
}

bool NativeCompiler::read_late(const Expr& expression, const std::vector<const Expr*>& later) const {
    if (!plain_path(expression)) return false;
    const std::optional<Type> t = type_of(expression);
    if (!is_kind(t, Type::Kind::Map) && !is_kind(t, Type::Kind::Struct)) return false;
    // Later operands that only reassign what it reaches leave the machine's
    // value as it was read: it is held like other reads. (The native check
    // refuses a read that later operands both reassign and change in place.)
    std::vector<GlobalChange> changes;
    for (const Expr* e : later)
        global_changes_->collect(*e, [&](std::string_view name) { return globals_.contains(name); }, checker_, changes);
    const std::vector<std::string> path = GlobalChanges::path_of(expression);
    return !GlobalChanges::replaces(path, changes) || GlobalChanges::changes_inside(path, changes);
}

void NativeCompiler::emit_in_order(const std::vector<Operand>& operands, const std::function<void()>& write) {
    const auto counts = [&](const Operand& o) { return !o.place && !is_held(*o.expr); };
    std::size_t last = operands.size();
    std::size_t last_failure = operands.size();
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (!counts(operands[i])) continue;
        if (has_effect(*operands[i].expr)) last = i;
        if (may_fail(*operands[i].expr)) last_failure = i;
    }
    const auto later_than = [&](std::size_t i) {
        std::vector<const Expr*> later;
        for (std::size_t j = i + 1; j < operands.size(); ++j) later.push_back(operands[j].expr);
        return later;
    };
    std::vector<const Expr*> hold;
    // Before the last operand that has an effect, every read it may change;
    // before the last that may fail, every operand that may fail or has an
    // effect of its own: the machine meets those first.
    const std::size_t end = last == operands.size() ? last_failure
                            : last_failure == operands.size() ? last
                                                             : std::max(last, last_failure);
    for (std::size_t i = 0; i < end && end < operands.size(); ++i) {
        const Operand& o = operands[i];
        if (!counts(o)) continue;
        const bool before_effect = last < operands.size() && i < last;
        if ((before_effect && !stable(*o.expr) && !read_late(*o.expr, later_than(i))) ||
            (i < last_failure && may_fail(*o.expr)) || has_effect(*o.expr))
            hold.push_back(o.expr);
    }
    // The last effect goes first too when a later operand reads something.
    if (last < operands.size() && last == end) {
        for (std::size_t i = last + 1; i < operands.size(); ++i) {
            if (!operands[i].place && !stable(*operands[i].expr)) {
                hold.push_back(operands[last].expr);
                break;
            }
        }
    }
    // A call that gives no value has nothing to hold.
    std::erase_if(hold, [&](const Expr* e) { return is_kind(type_of(*e), Type::Kind::Unit); });
    if (hold.empty()) return write();
    const std::size_t mark = held_.size();
    output_ += "({ ";
    for (const Expr* e : hold) {
        std::string name = hold_name();
        output_ += "__auto_type " + name + " = ";
        emit_expr(*e);
        output_ += "; ";
        held_.emplace_back(e, std::move(name));
    }
    write();
    output_ += "; })";
    held_.resize(mark);
}

void NativeCompiler::emit_call_in_order(const CallExpr& call) {
    std::vector<Operand> operands;
    if (const auto* member = call.callee->as<MemberExpr>()) {
        // The receiver first; a map's remove works on the map itself.
        const bool place = member->field == "remove" && is_kind(type_of(*member->object), Type::Kind::Map);
        operands.push_back({member->object.get(), place});
    }
    const auto* id = call.callee->as<IdentifierExpr>();
    const bool map_remove = id != nullptr && id->name == "map_remove" && !externs_.contains(id->name);
    for (std::size_t i = 0; i < call.args.size(); ++i) operands.push_back({&call.args[i], map_remove && i == 0});
    emit_in_order(operands, [&] { emit_call(call); });
}

void NativeCompiler::emit_call(const CallExpr& call) {
    const auto& args = call.args;
    if (const auto* member = call.callee->as<MemberExpr>()) {
        emit_method_call(*member, args);
        return;
    }
    const auto* id = call.callee->as<IdentifierExpr>();
    if (id == nullptr) {
        emit_expr(*call.callee);
        output_ += "(";
        emit_arguments(args, false);
        output_ += ")";
        return;
    }
    const std::string& name = id->name;
    if (auto ext = externs_.find(name); ext != externs_.end()) {
        const std::string result = ext->second.return_type ? ext->second.return_type->name : "";
        const char* prefix = result == "String" ? "ol_str_from_literal(" : result == "Int" ? "(int64_t)(" : "";
        output_ += prefix;
        output_ += name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) output_ += ", ";
            const bool text = i < ext->second.params.size() && ext->second.params[i].type_annotation.name == "String";
            if (text) output_ += "ol_str_c(";
            emit_expr(args[i]);
            if (text) output_ += ")";
        }
        output_ += ")";
        if (*prefix != '\0') output_ += ")";
        return;
    }
    if (name == "len" && !args.empty()) {
        const std::optional<Type> t = type_of(args[0]);
        if (is_kind(t, Type::Kind::String) || is_kind(t, Type::Kind::Map)) {
            output_ += "((int64_t)(";
            emit_expr(args[0]);
            output_ += ".len))";
            return;
        }
        if (is_kind(t, Type::Kind::Tuple)) {
            output_ += std::to_string(t->elements().size()) + "LL";
            return;
        }
    } else if (name == "input" || name == "enter") {
        if (args.empty()) {
            output_ += "ol_input_no_prompt()";
        } else {
            output_ += "ol_input_prompt(";
            emit_expr(args[0]);
            output_ += ")";
        }
        return;
    } else if (name == "range") {
        output_ += "ol_fn_range(";
        if (args.size() == 1) {
            output_ += "0, ";
            emit_int_cast(args[0]);
            output_ += ", 1)";
        } else if (args.size() == 2 || args.size() == 3) {
            emit_int_cast(args[0]);
            output_ += ", ";
            emit_int_cast(args[1]);
            output_ += ", ";
            if (args.size() == 3) {
                emit_int_cast(args[2]);
                output_ += ")";
            } else {
                output_ += "1)";
            }
        } else {
            output_ += "0, 0, 1)";
        }
        return;
    } else if (name == "map_remove") {
        output_ += "ol_fn_map_remove(&";
        if (!args.empty()) emit_expr(args[0]);
        if (args.size() > 1) {
            output_ += ", ";
            emit_int_cast(args[1]);
        }
        output_ += ")";
        return;
    } else if (name == "thread_spawn") {
        output_ += "ol_fn_thread_spawn_impl(";
        if (args.empty()) {
            output_ += "\"\", 0, false)";
            return;
        }
        output_ += "ol_str_c(";
        emit_expr(args[0]);
        output_ += "), ";
        if (args.size() > 1) {
            emit_int_cast(args[1]);
            output_ += ", true)";
        } else {
            output_ += "0, false)";
        }
        return;
    }
    // A struct's constructor carries the struct's C name.
    const char* extra = nullptr;  // an argument after the call's own
    if (checker_.struct_signature(name) != nullptr) {
        output_ += "ol_fn_" + c_struct_name(name, &renamed_structs_) + "(";
        if (constructor_calls_.contains(&call)) {
            // Which arguments are texts of their own, for the holder built here.
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i > 0) output_ += ", ";
                const std::size_t value_at = output_.size();
                emit_expr(args[i]);
                constructor_fresh_[&args[i]] = emitted_fresh(value_at, args[i]);
            }
            output_ += ")";
            return;
        }
    } else if (program_functions_.contains(name)) {
        output_ += c_function_name(name) + "(";
        extra = frames_argument();
    } else if (has_typed_forms(name)) {
        std::vector<std::optional<Type>> types;
        for (const Expr& a : args) types.push_back(type_of(a));
        const BuiltinForm form = builtin_form(name, types);
        output_ += "ol_fn_" + form.function + "(";
        if (form.no_message) extra = "ol_no_text";
    } else {
        output_ += "ol_fn_" + name + "(";
        if (hosted() && listed(kCopyingBuiltins, name)) fresh_calls_.insert(&call);
    }
    emit_arguments(args, false);
    if (extra != nullptr) {
        if (!args.empty()) output_ += ", ";
        output_ += extra;
    }
    output_ += ")";
}

void NativeCompiler::emit_method_call(const MemberExpr& member, const std::vector<Expr>& arguments) {
    const std::optional<Type> object = type_of(*member.object);
    const std::string& m = member.field;
    auto length = [&] {
        output_ += "((int64_t)(";
        emit_expr(*member.object);
        output_ += ".len))";
    };
    auto plain = [&](std::string_view fn) {
        output_ += "ol_fn_";
        output_ += fn;
        output_ += "(";
        emit_expr(*member.object);
        emit_arguments(arguments, true);
        output_ += ")";
    };
    auto method = [&](const std::string& fn) {
        output_ += c_function_name(fn) + "(";
        emit_expr(*member.object);
        emit_arguments(arguments, true);
        if (const char* frames = frames_argument()) {
            output_ += ", ";
            output_ += frames;
        }
        output_ += ")";
    };
    if (is_kind(object, Type::Kind::String)) {
        if (m == "len" || m == "length") return length();
        return plain(string_method(m));
    }
    if (is_kind(object, Type::Kind::Map)) {
        if (m == "len" || m == "size") return length();
        if (m == "remove") {
            output_ += "ol_fn_map_remove(&";
            emit_expr(*member.object);
            for (const Expr& a : arguments) {
                output_ += ", ";
                emit_int_cast(a);
            }
            output_ += ")";
            return;
        }
        return plain(map_method(m));
    }
    if (is_kind(object, Type::Kind::Struct))
        return method(struct_method_function(checker_, *object, m, program_functions_));
    plain(m);
}

void NativeCompiler::emit_index(const IndexExpr& index) {
    const std::optional<Type> object = type_of(*index.object);
    if (is_kind(object, Type::Kind::Map)) {
        const bool string_keys = object->key().is(Type::Kind::String);
        if (hosted() && string_keys) {
            output_ += "ol_map_at_str(";
            emit_expr(*index.object);
            output_ += ", ";
            emit_expr(*index.index);
            output_ += ")";
            return;
        }
        output_ += hosted() ? "ol_map_at(" : "ol_map_get(";
        emit_expr(*index.object);
        output_ += ", ";
        emit_int_cast(*index.index);
        output_ += ")";
        return;
    }
    if (is_kind(object, Type::Kind::String)) {
        output_ += "ol_str_index(";
    } else if (is_list_of_strings(object)) {
        output_ += "ol_str_unbox(ol_array_get(";
    } else {
        output_ += "ol_array_get(";
    }
    emit_expr(*index.object);
    output_ += ", ";
    emit_expr(*index.index);
    output_ += is_list_of_strings(object) ? "))" : ")";
}

void NativeCompiler::emit_slot(const Expr& value, bool list_slot) {
    const Type t = type_or_int(value);
    if (t.is(Type::Kind::String) && list_slot) {
        output_ += "ol_str_box(";
        emit_expr(value);
        output_ += ")";
        return;
    }
    if (t.is(Type::Kind::Float)) {
        // A double has no place in an integer slot: C refuses a struct where
        // an integer is expected, instead of truncating the value.
        output_ += "(int64_t)((struct { double value; }){ ";
        emit_expr(value);
        output_ += " })";
        return;
    }
    emit_int_cast(value);
}

void NativeCompiler::emit_list(const ListExpr& list) {
    if (list.elements.empty()) {
        output_ += "((ol_array_t){ .data = NULL, .len = 0 })";
        return;
    }
    const std::string n = std::to_string(list.elements.size());
    // A list of numbers or Bools holds no address for the collector to scan.
    const bool numbers = std::all_of(list.elements.begin(), list.elements.end(), [&](const Expr& e) {
        const Type t = type_or_int(e);
        return t.is(Type::Kind::Int) || t.is(Type::Kind::Float) || t.is(Type::Kind::Bool);
    });
    const std::string create = numbers ? "ol_array_create_numbers(" : "ol_array_create(";
    // A bare-metal list is copied into the pool: the values' own array lasts
    // only as long as the block that writes it.
    output_ += hosted() ? create + n + ", (int64_t[]){ " : "ol_array_literal((int64_t[]){ ";
    for (std::size_t i = 0; i < list.elements.size(); ++i) {
        if (i > 0) output_ += ", ";
        emit_slot(list.elements[i], true);
    }
    output_ += " }";
    output_ += hosted() ? ")" : ", " + n + ")";
}

void NativeCompiler::emit_map(const MapExpr& map) {
    if (map.entries.empty()) {
        output_ += "((ol_map_t){ .entries = NULL, .len = 0, .cap = 0 })";
        return;
    }
    output_ += "ol_map_create(" + std::to_string(map.entries.size()) + ", (ol_map_entry_t[]){ ";
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        if (i > 0) output_ += ", ";
        output_ += "{ ";
        emit_slot(map.entries[i].key, false);
        output_ += ", ";
        emit_slot(map.entries[i].value, false);
        output_ += " }";
    }
    output_ += " })";
}

void NativeCompiler::emit_tuple(const TupleExpr& tuple) {
    output_ += "((struct { ";
    for (std::size_t i = 0; i < tuple.elements.size(); ++i) output_ += "int64_t _f" + std::to_string(i) + "; ";
    output_ += "}){ ";
    for (std::size_t i = 0; i < tuple.elements.size(); ++i) {
        if (i > 0) output_ += ", ";
        output_ += "._f" + std::to_string(i) + " = ";
        emit_int_cast(tuple.elements[i]);
    }
    output_ += " })";
}

}  // namespace orlith::native
