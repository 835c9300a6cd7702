// Static types of the links of the chains being walked, found in one pass
// per chain (TypeChecker::chain_types). A walk that asked the checker for the
// type of each link's operand in turn would check the rest of the chain again
// every time: quadratic in the chain's length.
#pragma once

#include <unordered_map>
#include <vector>

#include "semantics/type_checker.h"

namespace orlith::native {

class ChainTypes {
public:
    // Fills `links` with the chain `top` starts (top first, along
    // TypeChecker::checked_link) and learns the types of those that check.
    void learn(const TypeChecker& checker, const Expr& top, std::vector<const Expr*>& links) {
        std::vector<Type> types;
        checker.chain_types(top, links, types);
        for (std::size_t k = 0; k < types.size(); ++k) known_.insert_or_assign(links[links.size() - 1 - k], types[k]);
    }
    // Once the chain is written: the scopes may change after it.
    void forget(const std::vector<const Expr*>& links) {
        for (const Expr* link : links) known_.erase(link);
    }
    const Type* find(const Expr& e) const {
        const auto it = known_.find(&e);
        return it == known_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<const Expr*, Type> known_;
};

}  // namespace orlith::native
