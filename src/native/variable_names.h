// The C variable that each declaration of a program's name stands for.
//
// A `let` may declare a name again where it already stands (beside a
// parameter or an earlier `let` of its block) and its value may read the
// name it hides (`let a = a + 1`). C takes neither form: a second
// declaration in one block is an error, and a variable is in scope in its
// own initialiser. So a local declaration of a name that is visible already
// gets a C variable of its own, "ol_v{n}_{name}"; every other declaration is
// "ol_var_{name}". A read or store names the innermost declaration, as in
// the checker's scopes.
//
// At the top level the machine keeps one slot per global name, which every
// function reads: a `let` declared again with the type in force goes on in
// the same C global; with another type it gets a global of its own, which
// only the top-level code after it reads (the native check refuses a
// program whose functions use a name whose type changes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orlith::native {

class VariableNames {
public:
    // Blocks, mirroring the checker's scopes.
    void enter() { scopes_.emplace_back(); }
    void exit() { scopes_.pop_back(); }

    // The C name a declaration of `name` in the innermost block gets;
    // `hides_global` when a global of that name exists.
    std::string name_for(std::string_view name, bool hides_global);
    // From here on `name` stands for `c_name` in the innermost block.
    const std::string& bind(const std::string& name, std::string c_name);
    // Both at once, for a declaration whose value reads no name (a
    // parameter, a loop or catch variable).
    const std::string& declare(const std::string& name, bool hides_global) {
        return bind(name, name_for(name, hides_global));
    }

    // A fresh C global for a top-level name declared again with another type.
    std::string fresh_global(std::string_view name) { return fresh(name); }
    // From here on the top-level code reads and sets `name` as `c_name`.
    void set_global(const std::string& name, std::string c_name) { globals_.insert_or_assign(name, std::move(c_name)); }
    void clear_globals() { globals_.clear(); }

    // The C variable `name` reads in the current blocks.
    std::string c_name(std::string_view name) const;

private:
    std::string fresh(std::string_view name);

    std::vector<std::unordered_map<std::string, std::string>> scopes_;
    std::unordered_map<std::string, std::string> globals_;  // the top-level C global in force, when renamed
    std::size_t count_ = 0;
};

}  // namespace orlith::native
