// What the program's functions change among its globals, and how a read of a
// global's map or struct stands to the calls after it in the same node.
//
// On the machine an operand that reads a map or a struct holds the value
// itself: a later argument that changes that value in place shows through,
// one that reassigns the global does not. Natively such a read is a C copy:
// made late it sees both, made early it sees neither (and a map copy made
// before an insert may keep entries the insert moved). So the generator reads
// late unless later operands only reassign what the read reaches, and the
// native check refuses the reads (and the stores) it cannot place either way.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "native/expression_walk.h"
#include "semantics/type_checker.h"

namespace orlith::native {

// A change: the global `path[0]` reassigned, or the field `path.back()` of
// the struct along `path` reassigned; with `entries`, the entries of the map
// at `path` changed instead (an insert or a removal).
struct GlobalChange {
    std::vector<std::string> path;
    bool entries = false;
};

// A read or store the native build cannot place, at `span` of the item whose
// include file is `origin` (empty for the main file), in `function` ("" at
// the top level).
struct UnplacedRead {
    const std::string* origin;
    std::string function;
    Span span;
    std::string message;
};

class GlobalChanges {
public:
    // `checker` has checked the program and is in its global scope.
    GlobalChanges(const Program& program, const TypeChecker& checker);

    // Adds what the calls in `e` may change, through their callees too;
    // `is_global` tells whether a name read in `e` is a global, and `types`
    // (a checker in the scopes where `e` stands) which function a method
    // call runs.
    void collect(const Expr& e, const std::function<bool(std::string_view)>& is_global, const TypeChecker& types,
                 std::vector<GlobalChange>& out) const;

    // The reads and stores of `program` (the one this was made for) that
    // neither an early nor a late C read gives the machine's value (see the
    // header comment).
    std::vector<UnplacedRead> unplaced(const Program& program, bool hosted) const;

    // The plain path (a name, then fields) `e` reads; empty for others.
    static std::vector<std::string> path_of(const Expr& e);
    // Whether a change replaces the value the path reads (the path or a
    // part of it reassigned).
    static bool replaces(const std::vector<std::string>& path, const std::vector<GlobalChange>& changes);
    // Whether a change reaches inside the value the path reads.
    static bool changes_inside(const std::vector<std::string>& path, const std::vector<GlobalChange>& changes);

private:
    using Names = std::set<std::string, std::less<>>;

    // The type of a global's path in `types`' scopes.
    static std::optional<Type> path_type(const std::vector<std::string>& path, const TypeChecker& types);
    // What `e` changes itself, and the program functions it calls.
    void direct(const Expr& e, const std::function<bool(std::string_view)>& is_global, const TypeChecker& types,
                std::vector<GlobalChange>& out, Names* callees) const;

    const TypeChecker& checker_;
    Names globals_;  // the names the top-level `let`s bind
    Names functions_;
    std::map<std::string, std::vector<GlobalChange>, std::less<>> changes_;  // function -> through its callees too
};

}  // namespace orlith::native
