// Map reads that may find no key. On the machine `map_get(m, k)` and
// `m.get(k)` give null for a key the map does not hold; native code holds
// what a map gives as an Int or a Bool, which has no null. A read is
// compiled natively where its key is sure to be there (PresentKeys), or
// where the read is compared by `==` or `!=` (compared_read), which native
// code answers as the machine does, a missing key equal to null alone.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ast/ast.h"
#include "semantics/type.h"

namespace orlith::native {

// The type native code gives an expression, where it is known.
using TypeOf = std::function<std::optional<Type>(const Expr&)>;

// The map and the key of a read `map_get(m, k)`, or `m.get(k)` on a map.
struct MapRead {
    const Expr* map;
    const Expr* key;
};
std::optional<MapRead> map_read(const Expr& e, const TypeOf& type_of);

// The read that `left == right` (or `!=`) compares: the left operand when it
// is one, else the right, as long as the other side is an Int, a Bool, a
// value of type Any or null. Native code compares such a read with the
// map's lookup (a missing key equals only null); nullptr for any other
// comparison.
const Expr* compared_read(const BinaryExpr& b, const TypeOf& type_of);

// The keys a stretch of code knows its maps hold: those of the `map_has`
// tests that lead to it (`if map_has(m, k):`, `elif`, `while`, `if not
// map_has(m, k): return` and an `else` after it) and of the loops over a
// map's keys, and of the stores `m[k] = v` and the `let`s and assignments
// of map literals, each key named by a variable or written as a literal,
// until a statement may take a key out (map_remove, the remove method, a
// call of a function of the program that does either, itself or through its
// calls) or binds the map's or the key's name again (itself, or through a
// call of a function that binds that name). A map literal holds the keys
// written in it.
class PresentKeys {
public:
    struct Guard {
        std::string map;
        std::string key;  // the key's variable, or the key written out (key_text)
    };
    using Guards = std::vector<Guard>;

    PresentKeys(const Program& program, TypeOf type_of);

    // Whether the read's key is sure to be in its map here.
    bool present(const MapRead& read) const;

    // Whether the read `arguments[at]` of a print or show prints as on the
    // machine (null for a missing key): native code looks the key up when
    // it prints the value, after the later arguments are computed, so these
    // may call only the built-ins that compute a value (the generator looks
    // a printed read up late wherever nothing after it has an effect).
    bool printed(const std::vector<Expr>& arguments, std::size_t at) const;

    const Guards& guards() const { return guards_; }
    void restore(Guards saved) { guards_ = std::move(saved); }

    // Before each statement of a block: forgets what it may undo.
    void before(const Stmt& s);
    // After each statement of a block: a store `m[k] = v`, a map literal
    // bound to a name, and an `if not map_has(m, k):` whose block always
    // leaves (return, break, continue, throw) tell the rest.
    void after(const Stmt& s);

    // What a condition's truth tells: `map_has(m, k)`, `m.has(k)` and the
    // `and` of such tests.
    Guards when_true(const Expr& condition) const;
    // ... and its falsehood: `not map_has(m, k)`.
    Guards when_false(const Expr& condition) const;
    // The keys a `for` over `map_keys(m)` or `m.keys()` walks, when nothing
    // in its body may undo them.
    Guards loop_keys(const ForStmt& loop) const;

    void add(const Guards& more) { guards_.insert(guards_.end(), more.begin(), more.end()); }

private:
    // What running code may do to the guards: take keys out, bind names again.
    struct Effects {
        bool removes = false;
        bool calls = false;  // a call of anything but a built-in
        std::set<std::string, std::less<>> bound;
        bool undoes(const Guard& g) const { return removes || bound.contains(g.map) || bound.contains(g.key); }
    };
    void effects_of(const Expr& e, Effects& out) const;
    void effects_of(const Stmt& s, Effects& out) const;
    void effects_of(const Block& b, Effects& out) const;
    std::optional<Guard> guard_of(const Expr& test) const;
    static std::optional<Guard> guard_of(const std::string& map, const Expr& key);
    // A key named by a variable: its name; written out (an Int, with its
    // sign, a Bool or a text): "#" and its value, which no name can be.
    static std::optional<std::string> key_text(const Expr& key);
    static void forget(Guards& guards, const Effects& effects);

    TypeOf type_of_;
    // What a call of each of the program's functions may do (the names it
    // binds may be globals), the functions a method call may run, and the
    // other names a call may name that do nothing to a map (structs, externs).
    std::map<std::string, Effects, std::less<>> functions_;
    std::map<std::string, std::vector<std::string>, std::less<>> methods_;
    std::set<std::string, std::less<>> others_;
    Guards guards_;
};

}  // namespace orlith::native
