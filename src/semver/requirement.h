// Version requirements ("^1.2", ">=1.0, <2.0", "*") and the choice of the
// best version among candidates.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "semver/version.h"

namespace orlith::semver {

enum class VersionOp { Exact, Caret, Tilde, Greater, GreaterEq, Less, LessEq, Any };

struct VersionPredicate {
    VersionOp op = VersionOp::Any;
    Version version;  // the reference version

    bool matches(const Version& v) const;
};

// All predicates must match; never empty when made by parse or any.
struct VersionReq {
    std::vector<VersionPredicate> predicates;

    // Comma-separated predicates, each with an optional operator (">=",
    // "<=", "<", "=", ">", "^", "~"; none means "^") or a lone "*". An empty
    // text, "*" or only empty pieces accept everything. Errors are those of
    // Version::parse.
    static Result<VersionReq> parse(std::string_view text);
    static VersionReq any();

    bool matches(const Version& v) const;
};

// The greatest version in `versions` that `req` matches; of equal ones the
// later in the list. Nothing when none matches.
std::optional<Version> resolve_best_version(const VersionReq& req, const std::vector<Version>& versions);

}  // namespace orlith::semver
