// Whether a text a block binds stays its own: nothing that runs after the
// binding keeps it, or a value that may share its bytes, past the block.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/ast.h"

namespace orlith::native {

// What the walk needs to know of the program.
struct ProgramNames {
    // Whether a called name is a built-in (not the program's function, an
    // extern or a struct's constructor).
    std::function<bool(std::string_view)> builtin;
    // The program's function of that name, or null.
    std::function<const FunctionDecl*(std::string_view)> function;
    // Whether `x.m()` may run a program function for the method name m.
    std::function<bool(std::string_view)> program_method;
};

// A text held by a name is kept (may outlive its block) when a statement
// after its binding stores it, or a value that may share its bytes, anywhere
// at all: in a variable (a `let`, an assignment), a list, map, tuple or struct
// element, a field, a map key; returns it; throws it; walks it with `for`;
// or passes it to a call that is none of these:
// - a built-in that only computes its result from its arguments (the list
//   the evaluation-order rules use), whose result then may share the text
//   unless it is a number or a truth value;
// - print;
// - a program function whose body in turn keeps the parameter nowhere (and
//   returns nothing that may share it), decided the same way, recursion
//   included; or one that keeps it only by returning it, whose result then
//   may share the text.
// A `let` of a value that may share the text, after the text's own, binds
// a name followed as the text itself (the name is gone when the text's
// block ends).
// Every other value made from it by `+`, an index, a field, a literal or
// an operator may share its bytes and is followed the same way, so that
// `len(str_substring(d, 1, 5))` keeps nothing while `xs[0] = d[0]` may.
// Anything the walk does not know keeps the text.
class UnsharedText {
public:
    explicit UnsharedText(ProgramNames names) : names_(std::move(names)) {}

    // Whether the statements block[rest...] keep nothing of `name`'s text
    // (nor name it again by a `let`, an assignment, a loop or a catch).
    bool stays_unshared(const std::string& name, const std::vector<Stmt>& block, std::size_t rest);

    // Whether `statement` (one that holds no block) keeps nothing of the
    // text its subexpression `value` makes each time it runs.
    bool value_unshared(const Expr& value, const Stmt& statement);

    // A variable that holds one text after another: each assignment that
    // gives it a new one, with the `let` whose text that assignment hands
    // over (or null when the value is some other expression).
    struct Refill {
        const AssignStmt* assign;
        const LetStmt* handed;
    };

    // Whether the statements block[rest...] keep nothing of `name`'s text
    // (as stays_unshared) except that they may assign it anew, from any
    // value that does not name it; those assignments are returned, in the
    // order they are written. A text the variable holds is then its alone
    // until the next assignment or the block's end.
    std::optional<std::vector<Refill>> refilled_unshared(const std::string& name, const std::vector<Stmt>& block,
                                                         std::size_t rest);

    // A global text variable refilled as a local is (refilled_unshared), by
    // the program's functions: the assignments of all of them, or nullopt
    // when a top-level statement other than its `let` names it, a function
    // has a parameter of its name, the program starts a thread (which could
    // read it while it is given back), or a statement that names it or
    // assigns it calls a function of the program (which could assign it
    // anew meanwhile).
    std::optional<std::vector<Refill>> global_refilled(const std::string& name,
                                                       const std::vector<const FunctionDecl*>& functions,
                                                       const std::vector<const Stmt*>& top_level, const Stmt& let);

    // Whether block[at], `v = d`, hands over the text of a `let d` written
    // before it in the same block: nothing between them keeps that text and
    // nothing after the assignment names d again. The `let`, or null.
    const LetStmt* handed_over(const std::vector<Stmt>& block, std::size_t at);

    // Whether block[at] hands over the text of a `let` of `value`'s name
    // written before it in the same block (as handed_over): `value` is that
    // name, the only place block[at] names it. The `let`, or null.
    const LetStmt* hands_over(const std::vector<Stmt>& block, std::size_t at, const Expr& value);

    // A local that holds texts in its parts: a struct's text fields (those
    // of a struct in one of its fields too, followed part by part), or the
    // slots of a list of texts.
    struct Holder {
        // What a field, or a field of a struct followed part by part, is.
        enum class Part { Text, Other, Followed };
        std::string name;
        // The struct whose constructor every assignment of the name calls,
        // or empty for a list, which is never assigned, only stored into.
        std::string constructor;
        // For a struct: what the fields `path` from the holder's (`h.a.b`
        // as {"a", "b"}) name: one of its text parts, some other value, a
        // struct whose parts are followed (only ever read part by part), or
        // nullopt when no field of that path is.
        std::function<std::optional<Part>(const std::vector<std::string_view>& path)> part;
        // For a struct: the values a call of its constructor puts in its
        // text parts, in order; null for a part it fills some other way (a
        // followed struct not built by its constructor right there).
        std::function<std::vector<const Expr*>(const CallExpr& build)> text_values;
        // For a struct: whether a call rebuilds it (its constructor's, or a
        // function's that only returns what its constructor makes).
        std::function<bool(const CallExpr& build)> builds;
    };

    // What the statements after a holder's `let` do with it: the
    // assignments that rebuild the struct (with, per text part, the `let`
    // whose text it hands over, or null), or the stores into the list
    // (likewise).
    struct Rebuilt {
        const AssignStmt* assign;
        std::vector<const LetStmt*> handed;
    };
    struct Stored {
        const IndexAssignStmt* store;
        const LetStmt* handed;
    };
    struct HolderUses {
        std::vector<Rebuilt> rebuilt;
        std::vector<Stored> stored;
    };

    // Whether the statements block[rest...] use the holder only as
    //  - a struct: reads of its fields `h.f` (of a followed struct's fields
    //    `h.f.g`, never of the followed struct as a whole) and assignments
    //    `h = S(...)` of its own struct built right there (or by a call of
    //    a function that only returns what S makes: `h = wrap(d, i)`);
    //  - a list: reads of its slots `r[i]`, its length `len(r)`, and stores
    //    into its slots `r[i] = v`;
    // where no read of a text part, and no store, names it in a value that
    // anything keeps (the rules of stays_unshared), no assignment or store
    // is inside a `try`, and nothing binds the name again. Then each text a
    // part holds is reachable through that part alone, and until the part
    // gets another.
    std::optional<HolderUses> holder_unshared(const Holder& holder, const std::vector<Stmt>& block,
                                              std::size_t rest);

    // Whether `fn` keeps nothing of the text passed as its parameter `index`.
    bool parameter_unshared(const FunctionDecl& fn, std::size_t index);

    // Whether `fn` keeps the text passed as its parameter `index` only by
    // returning it, or a value that may share its bytes: its result is
    // then followed as the text itself (`let e = same(d)`).
    bool parameter_returned(const FunctionDecl& fn, std::size_t index);

    // Whether every `return` of `fn` returns its parameter `index` itself,
    // which it keeps nowhere else (parameter_returned): its result is then
    // the very text passed, and `v = same(d)` hands d's text over as
    // `v = d` does.
    bool parameter_passed_through(const FunctionDecl& fn, std::size_t index);

    // Whether `assign`, a statement of `fn`'s body itself (in no nested
    // block) that gives a variable one of fn's parameters (`last = s`),
    // holds the only keeping of the text passed as it: the statements
    // before it keep nothing of it and none after names it. The
    // parameter's index, or nullopt.
    std::optional<std::size_t> handed_parameter(const FunctionDecl& fn, const AssignStmt& assign);

    // The calls of `fn` in the bodies of `functions`, each a statement of
    // its own whose arguments are names and literals, that hand the text of
    // a `let` of their block over to fn's parameter `index` (as hands_over
    // says for `v = d`): each with that `let`.
    std::vector<std::pair<const CallExpr*, const LetStmt*>> handing_calls(
        const FunctionDecl& fn, std::size_t index, const std::vector<const FunctionDecl*>& functions);

    // The value `value` is under parentheses and calls of the program's
    // functions that pass an argument through (`same(same(d))` is d).
    const Expr& passed_value(const Expr& value);

private:
    using Parameter = std::pair<const FunctionDecl*, std::size_t>;

    ProgramNames names_;
    std::map<Parameter, bool> known_;
    // The parameters being decided, taken to keep nothing until shown to
    // (a recursive call of a function with its own parameter), and those
    // decided meanwhile on that assumption.
    std::vector<Parameter> deciding_;
    std::vector<Parameter> decided_on_assumption_;
    std::map<Parameter, bool> returned_;
    std::vector<Parameter> returning_;

    friend class UnsharedWalk;
    friend class HolderWalk;
};

}  // namespace orlith::native
