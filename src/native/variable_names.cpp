/*
 * Maps each program name to a C variable: a declaration gets the plain prefixed name unless the
 * name is already visible or hides a global, and a lookup searches blocks innermost first, then
 * renamed globals.
 */
#include "native/variable_names.h"

namespace orlith::native {

namespace {

std::string plain(std::string_view name) {
    std::string out = "ol_var_";
    out += name;
    return out;
}

}  // namespace

std::string VariableNames::fresh(std::string_view name) {
    // The counter only grows and is shared with fresh_global, so no two renamed declarations get
    // the same C name: a second hidden `a` after ol_v1_a becomes ol_v2_a.
    std::string out = "ol_v" + std::to_string(++count_) + "_";
    out += name;
    return out;
}

std::string VariableNames::name_for(std::string_view name, bool hides_global) {
    bool visible = hides_global;
    const std::string key(name);
    for (const auto& scope : scopes_) visible = visible || scope.contains(key);
    return visible ? fresh(name) : plain(name);
}

const std::string& VariableNames::bind(const std::string& name, std::string c_name) {
    return scopes_.back().insert_or_assign(name, std::move(c_name)).first->second;
}

std::string VariableNames::c_name(std::string_view name) const {
    const std::string key(name);
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
        if (auto it = scope->find(key); it != scope->end()) return it->second;
    if (auto it = globals_.find(key); it != globals_.end()) return it->second;
    return plain(name);
}

}  // namespace orlith::native
