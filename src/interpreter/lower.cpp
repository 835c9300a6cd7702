// Preparing syntax trees for evaluation.
//
// Inside a function body or a top-level block, the binding a name denotes is
// fixed by the code's shape: statements of a block run in order, so a `let`
// earlier in an enclosing block has run whenever a later use runs, and a
// block's bindings vanish when it ends. Such names get slots; every other
// name is looked up in the global scope when it is used.
#include <algorithm>
#include <utility>

#include "builtins/builtins.h"
#include "interpreter/nodes.h"

namespace orlith::interpreter {
namespace {

// Every prepared node gets the span of the syntax it was made from, so a failure raised while
// evaluating it can point back to that source.
template <typename Node>
std::unique_ptr<Node> make(const Span& span) {
    auto n = std::make_unique<Node>();
    n->span = span;
    return n;
}

// Method names are classified once here, so evaluation compares an enum rather than text; both
// "len" and "length" give Len, and any other name gives None, which sends MethodCallNode on to
// member lookup.
StringMethod string_method(std::string_view name) {
    if (name == "len" || name == "length") return StringMethod::Len;
    if (name == "trim") return StringMethod::Trim;
    if (name == "split") return StringMethod::Split;
    if (name == "replace") return StringMethod::Replace;
    if (name == "to_upper") return StringMethod::ToUpper;
    if (name == "to_lower") return StringMethod::ToLower;
    if (name == "contains") return StringMethod::Contains;
    if (name == "index_of") return StringMethod::IndexOf;
    if (name == "starts_with") return StringMethod::StartsWith;
    if (name == "ends_with") return StringMethod::EndsWith;
    if (name == "substring") return StringMethod::Substring;
    return StringMethod::None;
}

// "len" and "size" both give Len, and "has" and "contains" both give Has; an unknown name gives
// None.
MapMethod map_method(std::string_view name) {
    if (name == "len" || name == "size") return MapMethod::Len;
    if (name == "get") return MapMethod::Get;
    if (name == "has" || name == "contains") return MapMethod::Has;
    if (name == "keys") return MapMethod::Keys;
    if (name == "values") return MapMethod::Values;
    if (name == "remove") return MapMethod::Remove;
    return MapMethod::None;
}

Value literal_value(const Literal& lit) {
    switch (lit.kind()) {
        case LiteralKind::Int: return Value::make_int(lit.as_int());
        case LiteralKind::Float: return Value::make_float(lit.as_float());
        case LiteralKind::String: return Value::make_string(lit.as_string());
        case LiteralKind::Bool: return Value::make_bool(lit.as_bool());
        // A Null literal leaves the switch and ends as the null value below.
        case LiteralKind::Null: break;
    }
    return Value::null();
}

// The call of the built-in `range` by its name with one to three
// arguments, or null.
const CallNode* range_call(const ExprNode& e) {
    const auto* call = dynamic_cast<const CallNode*>(&e);
    // With no arguments or more than three, this is not a counting loop, and the For falls back to
    // the general ForNode.
    if (call == nullptr || call->args.empty() || call->args.size() > 3) return nullptr;
    const auto* callee = dynamic_cast<const BuiltinCalleeNode*>(call->callee.get());
    // Only a callee that link() rewrote into a BuiltinCalleeNode matches, which happens for a
    // built-in called by its own name; a variable holding `range` stays a general call.
    if (callee == nullptr || !callee->builtin.is_builtin() || callee->builtin.as_builtin().id != BuiltinId::range) {
        return nullptr;
    }
    return call;
}

}  // namespace

// The innermost scope is searched first, and within a scope the latest name first, so the nearest
// binding wins. For example, with an outer `x` in slot 0 and an inner block's `x` in slot 2, a use
// inside the inner block gets 2. The result -1 tells the caller to look the name up in the global
// scope at run time.
std::int64_t Lowerer::resolve(Symbol name) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (auto it = scope->names.rbegin(); it != scope->names.rend(); ++it) {
            if (it->name == name) return it->slot;
        }
    }
    return -1;
}

// Only the innermost scope is checked for an earlier binding, so a `let` in a nested block takes a
// fresh slot that shadows the outer one.
std::uint32_t Lowerer::declare(Symbol name) {
    for (const LocalName& local : scopes_.back().names) {
        if (local.name == name) return local.slot;  // a second `let` replaces the binding
    }
    // max_slots_ keeps the peak of next_slot_, so the frame is sized for the deepest nesting even
    // after pop_scope lowers next_slot_ again.
    const std::uint32_t slot = next_slot_++;
    if (next_slot_ > max_slots_) max_slots_ = next_slot_;
    scopes_.back().names.push_back(LocalName{name, slot});
    return slot;
}

// The member carries a snapshot of the locals visible at this point, so at run time struct methods
// named `S_m` or `m` can be found in frame slots and not only among the globals.
MemberName Lowerer::member_name(const std::string& field) const {
    MemberName m;
    m.name = intern(field);
    m.len_or_length = field == "len" || field == "length";
    m.len_or_size = field == "len" || field == "size";
    // The snapshot is copied into every member site, so its size grows with the number of locals
    // in scope.
    m.visible = visible();
    m.name_local = m.local_slot(m.name);
    return m;
}

// The names are listed innermost first and latest first, the same order resolve() searches, so the
// first match in MemberName::local_slot agrees with resolve().
std::vector<LocalName> Lowerer::visible() const {
    std::vector<LocalName> out;
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (auto it = scope->names.rbegin(); it != scope->names.rend(); ++it) out.push_back(*it);
    }
    return out;
}

void Lowerer::pop_scope() {
    // Slots of a finished block serve the blocks after it.
    next_slot_ = scopes_.back().start;
    scopes_.pop_back();
}

// The Lowerer's scope and slot state is reset here, because one Lowerer is used for one function
// after another.
std::shared_ptr<const FunctionCode> Lowerer::function(const FunctionDecl& decl) {
    scopes_.clear();
    next_slot_ = max_slots_ = 0;
    auto code = std::make_shared<FunctionCode>();
    // The body's statements are prepared directly in the parameters' scope rather than through
    // block(), so a `let` in the body that reuses a parameter's name takes over that parameter's
    // slot.
    push_scope();
    // Parameters are declared first and in order, so with distinct names they take slots 0 to n-1,
    // matching the argument positions recorded in param_slots.
    for (const Param& p : decl.params) code->param_slots.push_back(declare(intern(p.name)));
    for (const Stmt& s : decl.body.statements) code->body.statements.push_back(stmt(s));
    // Clearing the scopes matters because stmt() treats an empty scope stack as the global scope
    // when it prepares a `let`.
    scopes_.clear();
    // The function's frame size is the peak slot count reached anywhere in its body.
    code->slot_count = max_slots_;
    return code;
}

// With no scope pushed, a top-level `let` becomes a global binding; only names in nested blocks,
// loop variables and catch variables get slots.
StmtPtr Lowerer::top_level(const Stmt& s, std::uint32_t& slots) {
    scopes_.clear();
    next_slot_ = max_slots_ = 0;
    StmtPtr out = stmt(s);
    // `slots` only grows, so a caller that passes the same counter for every statement ends with
    // one frame size that covers them all.
    if (max_slots_ > slots) slots = max_slots_;
    return out;
}

// This is the expression form of top_level(), with the same reset and the same running maximum in
// `slots`.
ExprPtr Lowerer::top_level_expr(const Expr& e, std::uint32_t& slots) {
    scopes_.clear();
    next_slot_ = max_slots_ = 0;
    ExprPtr out = expr(e);
    if (max_slots_ > slots) slots = max_slots_;
    return out;
}

// Each element is prepared in source order into a new vector.
std::vector<ExprPtr> Lowerer::exprs(const std::vector<Expr>& list) {
    std::vector<ExprPtr> out;
    out.reserve(list.size());
    for (const Expr& e : list) out.push_back(expr(e));
    return out;
}

namespace {

// The operand a prepared link evaluates first: ast::chain_link, except that a
// method call goes on to its receiver.
const Expr* prepared_link(const Expr& e) {
    // For a method call, the member access and the call become one MethodCallNode link, so the
    // chain goes on to the member's object and skips the MemberExpr.
    if (const auto* call = e.as<CallExpr>()) {
        if (const auto* member = call->callee->as<MemberExpr>()) return member->object.get();
    }
    // For any other expression, the link is the operand that ast::chain_link reports.
    return ast::chain_link(e);
}

}  // namespace

// A chain goes on through its first operand to any length: it is prepared up
// from that operand with a loop, and cut into pieces (ChainNode) so that
// evaluation recurses no deeper than a piece.
ExprPtr Lowerer::expr(const Expr& e) {
    // An expression that is not a chain link needs no pieces.
    if (prepared_link(e) == nullptr) return operand(e);
    std::vector<const Expr*> links;
    // The links run from the outermost expression `e` to the innermost, so links.back() is the
    // operand at the bottom of the chain, which is not itself a link.
    for (const Expr* x = &e; x != nullptr; x = prepared_link(*x)) links.push_back(x);
    // The chain is built bottom-up: each later link wraps the node built so far as its object.
    ExprPtr out = operand(*links.back());
    std::unique_ptr<ChainNode> chain;
    std::size_t in_piece = 0;
    // The test `i-- > 0` makes the loop run from links.size()-2 down to 0, so each link above the
    // bottom operand is visited once, innermost first.
    for (std::size_t i = links.size() - 1; i-- > 0;) {
        // When a piece is full, the node built so far becomes a finished piece, and a HandedNode
        // takes its place as the next piece's bottom operand. For example, with a piece size of
        // two, `a.b.c.d.e` becomes the piece `a.b.c` and the piece `<handed>.d.e`.
        if (in_piece == kChainPiece) {
            if (!chain) chain = make<ChainNode>(e.span);
            chain->pieces.push_back(std::move(out));
            // The handed node takes the span of the last link of the previous piece, the
            // expression whose value it stands for.
            out = make<HandedNode>(links[i + 1]->span);
            in_piece = 0;
        }
        out = link(*links[i], std::move(out));
        ++in_piece;
    }
    // A chain shorter than one piece needs no ChainNode and comes back as a plain nested node.
    if (!chain) return out;
    chain->pieces.push_back(std::move(out));
    return chain;
}

// `object` is the already prepared node for the link's first operand; only the link's other
// operands are prepared here, each through expr(), so each forms its own chain.
ExprPtr Lowerer::link(const Expr& e, ExprPtr object) {
    switch (e.kind()) {
        case ExprKind::Binary: {
            const auto& b = *e.as<BinaryExpr>();
            if (b.op == BinaryOp::And || b.op == BinaryOp::Or) {
                auto n = make<LogicNode>(e.span);
                n->is_and = b.op == BinaryOp::And;
                n->left = std::move(object);
                n->right = expr(*b.right);
                return n;
            }
            // An Int literal on the right side gets a node built for that constant; any other
            // right side goes through binary_node.
            if (const auto* lit = b.right->as<Literal>(); lit && lit->kind() == LiteralKind::Int) {
                return int_right_node(e.span, b.op, std::move(object), lit->as_int());
            }
            return binary_node(e.span, b.op, std::move(object), expr(*b.right));
        }
        case ExprKind::Call: {
            const auto& c = *e.as<CallExpr>();
            // The call's own arguments do not include the receiver; MethodCallNode puts the object
            // in front of them at run time.
            if (const auto* m = c.callee->as<MemberExpr>()) {
                auto n = make<MethodCallNode>(e.span);
                n->object = std::move(object);
                n->member = member_name(m->field);
                n->string_method = string_method(m->field);
                n->map_method = map_method(m->field);
                n->array_len = m->field == "len" || m->field == "length";
                n->args = exprs(c.args);
                return n;
            }
            auto n = make<CallNode>(e.span);
            // For a built-in called by name, the prepared identifier lookup is dropped and the
            // built-in value is fixed at preparation, so no lookup by name happens when the call
            // runs. range_call() relies on this node.
            if (const auto* id = c.callee->as<IdentifierExpr>(); id && builtins::called_by_name(id->name)) {
                auto callee = make<BuiltinCalleeNode>(c.callee->span);
                callee->name = intern(id->name);
                callee->builtin = builtin_value(id->name);
                object = std::move(callee);
            }
            n->callee = std::move(object);
            n->args = exprs(c.args);
            return n;
        }
        case ExprKind::Member:
            return member_node(e.span, std::move(object), member_name(e.as<MemberExpr>()->field));
        default: {
            // Binary, Call and Member are handled above, so Index is the one chain kind left, as
            // operand() lists them.
            auto n = make<IndexNode>(e.span);
            n->object = std::move(object);
            n->index = expr(*e.as<IndexExpr>()->index);
            return n;
        }
    }
}

ExprPtr Lowerer::operand(const Expr& e) {
    switch (e.kind()) {
        case ExprKind::Literal: {
            auto n = make<ConstNode>(e.span);
            n->value = literal_value(*e.as<Literal>());
            return n;
        }
        case ExprKind::Identifier: {
            // A name bound in an enclosing block at this point of preparation reads its slot. Any
            // other name, including one whose `let` comes later in the same block, is looked up
            // globally when it runs.
            const Symbol name = intern(e.as<IdentifierExpr>()->name);
            const std::int64_t slot = resolve(name);
            if (slot >= 0) {
                auto n = make<LocalNode>(e.span);
                n->slot = static_cast<std::uint32_t>(slot);
                return n;
            }
            auto n = make<GlobalNode>(e.span);
            n->name = name;
            return n;
        }
        case ExprKind::Unary: {
            const auto& u = *e.as<UnaryExpr>();
            auto n = make<UnaryNode>(e.span);
            n->op = u.op;
            n->operand = expr(*u.operand);
            return n;
        }
        case ExprKind::List: {
            auto n = make<ListNode>(e.span);
            n->elements = exprs(e.as<ListExpr>()->elements);
            return n;
        }
        case ExprKind::Map: {
            auto n = make<MapNode>(e.span);
            for (const MapEntry& entry : e.as<MapExpr>()->entries) {
                n->keys.push_back(expr(entry.key));
                n->values.push_back(expr(entry.value));
            }
            return n;
        }
        case ExprKind::Tuple: {
            auto n = make<TupleNode>(e.span);
            n->elements = exprs(e.as<TupleExpr>()->elements);
            return n;
        }
        // Parentheses leave no node of their own: the inner expression is prepared in their place.
        case ExprKind::Grouping: return expr(*e.as<GroupingExpr>()->inner);
        case ExprKind::Binary:
        case ExprKind::Call:
        case ExprKind::Member:
        case ExprKind::Index: break;  // chain links: expr()
    }
    // The chain kinds reach here; expr() never passes them to operand(), since it routes them
    // through link().
    return nullptr;
}

// `bound`, when given, is a loop or catch variable whose slot the caller has already reserved. It
// is placed in the block's own scope, so it is visible only in the body, and a `let` of the same
// name in the body reuses its slot.
BlockCode Lowerer::block(const Block& b, const LocalName* bound) {
    push_scope();
    if (bound) scopes_.back().names.push_back(*bound);
    BlockCode code;
    code.statements.reserve(b.statements.size());
    for (const Stmt& s : b.statements) code.statements.push_back(stmt(s));
    // The block's slots are released here for the statements that follow it.
    pop_scope();
    return code;
}

StmtPtr Lowerer::stmt(const Stmt& s) {
    switch (s.kind()) {
        case StmtKind::Let: {
            const auto& let = *s.as<LetStmt>();
            ExprPtr value = expr(let.value);  // the new name is not visible in its own value
            // For example, with an outer `x` in slot 0, `let x = x + 1` in an inner block reads
            // slot 0 and then binds the new `x` to a fresh slot 1.
            const Symbol name = intern(let.name);
            // The scope stack is empty only for a statement prepared by top_level(), so there a
            // `let` binds in the global scope.
            if (scopes_.empty()) {
                auto n = make<LetGlobalNode>(s.span);
                n->name = name;
                n->value = std::move(value);
                return n;
            }
            auto n = make<LetLocalNode>(s.span);
            n->slot = declare(name);
            n->value = std::move(value);
            return n;
        }
        case StmtKind::Assign: {
            const auto& a = *s.as<AssignStmt>();
            const Symbol name = intern(a.name);
            const std::int64_t slot = resolve(name);
            // x = x + e1 + ... + ek: the additions from the innermost out.
            std::vector<const Expr*> adds;
            // This walks down the left side of the `+` operators. For `x = x + a + b`, which is
            // `(x + a) + b`, it collects the whole sum and then `x + a`.
            for (const Expr* e = &a.value; e->as<BinaryExpr>() && e->as<BinaryExpr>()->op == BinaryOp::Add;
                 e = e->as<BinaryExpr>()->left.get()) {
                adds.push_back(e);
            }
            // The append form applies only when the leftmost operand of the sum is the assigned
            // name itself. Otherwise the statement becomes a plain assignment.
            const auto* self = adds.empty() ? nullptr : adds.back()->as<BinaryExpr>()->left->as<IdentifierExpr>();
            if (self && self->name == a.name) {
                const auto operands = [&](AppendNode& n) {
                    for (auto add = adds.rbegin(); add != adds.rend(); ++add) {
                        n.values.push_back(expr(*(*add)->as<BinaryExpr>()->right));
                        n.add_spans.push_back((*add)->span);
                    }
                };
                // Operands are pushed from the innermost addition out, so `x = x + a + b` gives
                // the values [a, b] and the spans of `x + a` and `x + a + b`.
                if (slot >= 0) {
                    auto n = make<AppendLocalNode>(s.span);
                    n->slot = static_cast<std::uint32_t>(slot);
                    operands(*n);
                    // A local append keeps a prepared copy of the full sum only when there are two
                    // or more additions; a global append below always keeps one.
                    if (adds.size() > 1) n->whole = expr(a.value);
                    return n;
                }
                auto n = make<AppendGlobalNode>(s.span);
                n->name = name;
                operands(*n);
                n->whole = expr(a.value);
                return n;
            }
            if (slot >= 0) {
                auto n = make<AssignLocalNode>(s.span);
                n->slot = static_cast<std::uint32_t>(slot);
                n->value = expr(a.value);
                return n;
            }
            auto n = make<AssignGlobalNode>(s.span);
            n->name = name;
            n->value = expr(a.value);
            return n;
        }
        case StmtKind::MemberAssign: {
            const auto& a = *s.as<MemberAssignStmt>();
            ExprPtr object = expr(a.object);
            return member_assign_node(s.span, std::move(object), intern(a.field), expr(a.value));
        }
        case StmtKind::IndexAssign: {
            const auto& a = *s.as<IndexAssignStmt>();
            auto n = make<IndexAssignNode>(s.span);
            n->object = expr(a.object);
            n->index = expr(a.index);
            n->value = expr(a.value);
            return n;
        }
        case StmtKind::If: {
            const auto& i = *s.as<IfStmt>();
            auto n = make<IfNode>(s.span);
            // Each branch and the else block are prepared as separate blocks, so their slots are
            // reused from one branch to the next.
            n->branches.push_back(IfNode::Branch{expr(i.condition), block(i.then_block)});
            for (const ElifBranch& elif : i.elif_branches) {
                n->branches.push_back(IfNode::Branch{expr(elif.condition), block(elif.body)});
            }
            if (i.else_block) n->otherwise = block(*i.else_block);
            return n;
        }
        case StmtKind::While: {
            const auto& w = *s.as<WhileStmt>();
            auto n = make<WhileNode>(s.span);
            n->condition = expr(w.condition);
            n->body = block(w.body);
            return n;
        }
        case StmtKind::For: {
            const auto& f = *s.as<ForStmt>();
            ExprPtr iterable = expr(f.iterable);
            std::unique_ptr<ForNode> n;
            // The check looks at the prepared iterable, because only there has a by-name `range`
            // call been turned into a BuiltinCalleeNode.
            if (const auto* call = range_call(*iterable)) {
                auto counting = make<RangeForNode>(s.span);
                // `call` points into the iterable node, which the loop node owns through
                // n->iterable; moving that unique_ptr does not move the node, so the pointer stays
                // valid for as long as the loop node exists.
                counting->call = call;
                n = std::move(counting);
            } else {
                n = make<ForNode>(s.span);
            }
            n->iterable = std::move(iterable);
            // The loop variable's slot is reserved just above the current locals, with the same
            // peak tracking declare() does, and is released right after the body, so later
            // statements can reuse it.
            n->slot = next_slot_++;
            if (next_slot_ > max_slots_) max_slots_ = next_slot_;
            const LocalName variable{intern(f.variable), n->slot};
            n->body = block(f.body, &variable);
            --next_slot_;
            return n;
        }
        case StmtKind::Return: {
            const auto& r = *s.as<ReturnStmt>();
            auto n = make<ReturnNode>(s.span);
            if (r.value) n->value = expr(*r.value);
            return n;
        }
        case StmtKind::Expr: {
            auto n = make<ExprStmtNode>(s.span);
            n->expr = expr(s.as<ExprStmt>()->expr);
            return n;
        }
        case StmtKind::Break:
        case StmtKind::Continue: {
            auto n = make<LoopSignalNode>(s.span);
            n->is_break = s.kind() == StmtKind::Break;
            return n;
        }
        case StmtKind::Try: {
            const auto& t = *s.as<TryStmt>();
            auto n = make<TryNode>(s.span);
            // The try body's slots are recorded as a range: body_first is where they begin, and
            // max_slots_ is cut down to next_slot_ so that the peak reached inside the body alone
            // becomes body_end.
            n->body_first = next_slot_;
            const std::uint32_t outer_max = max_slots_;
            max_slots_ = next_slot_;
            n->body = block(t.body);
            n->body_end = max_slots_;
            // For example, with next_slot_ 2 and an earlier peak of 5, a body using slots 2 and 3
            // gives body_end 4, and max_slots_ returns to 5.
            max_slots_ = std::max(outer_max, max_slots_);
            if (t.catch_variable) {
                // The catch variable gets a slot just as a loop variable does: reserved above the
                // current locals, bound only within the handler, and released after it.
                n->catch_slot = next_slot_++;
                if (next_slot_ > max_slots_) max_slots_ = next_slot_;
                const LocalName variable{intern(*t.catch_variable), *n->catch_slot};
                n->handler = block(t.catch_body, &variable);
                --next_slot_;
            } else {
                n->handler = block(t.catch_body);
            }
            return n;
        }
        case StmtKind::Throw: {
            auto n = make<ThrowNode>(s.span);
            n->value = expr(s.as<ThrowStmt>()->value);
            return n;
        }
    }
    // This point is reached only with a statement kind the switch does not list.
    return nullptr;
}

}  // namespace orlith::interpreter
