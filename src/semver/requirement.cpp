/*
 * Turns requirement text into predicates that must all hold, tests versions against them and picks
 * the best candidate. parse splits on commas, peels an operator prefix off each trimmed piece
 * (caret by default) and leaves the rest to Version::parse. Ordering comes from Version's
 * operator<=>, which ignores build metadata, while Exact uses same_as, which does not.
 */
#include "semver/requirement.h"

#include "platform/utf8.h"

namespace orlith::semver {

bool VersionPredicate::matches(const Version& v) const {
    const Version& r = version;
    switch (op) {
        // Build metadata must agree as well, so "=1.0.0" does not match 1.0.0+b although the two
        // compare equal.
        case VersionOp::Exact: return v.same_as(r);
        case VersionOp::Caret:
            if (v < r) return false;
            // Caret holds the leftmost nonzero part fixed: ^1.2.3 takes 1.x.y from 1.2.3 up,
            // ^0.2.3 takes 0.2.y from 0.2.3 up, and ^0.0.3 takes 0.0.3 alone, whatever its build
            // metadata.
            if (r.major > 0) return v.major == r.major;
            if (r.minor > 0) return v.major == 0 && v.minor == r.minor;
            return v.major == 0 && v.minor == 0 && v.patch == r.patch;
        case VersionOp::Tilde: return v.major == r.major && v.minor == r.minor && v >= r;
        case VersionOp::Greater: return v > r;
        case VersionOp::GreaterEq: return v >= r;
        case VersionOp::Less: return v < r;
        case VersionOp::LessEq: return v <= r;
        case VersionOp::Any: return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

VersionReq VersionReq::any() { return VersionReq{{VersionPredicate{VersionOp::Any, Version{}}}}; }

namespace {

struct OperatorPrefix {
    std::string_view text;
    VersionOp op;
};
// Tested in this order, so ">=" wins over ">" and "<=" over "<".
constexpr OperatorPrefix kOperators[] = {
    {">=", VersionOp::GreaterEq}, {"<=", VersionOp::LessEq}, {"<", VersionOp::Less}, {"=", VersionOp::Exact},
    {">", VersionOp::Greater},    {"^", VersionOp::Caret},   {"~", VersionOp::Tilde},
};

}  // namespace

Result<VersionReq> VersionReq::parse(std::string_view input) {
    const std::string_view text = utf8::trim(input);
    if (text.empty() || text == "*") return any();
    VersionReq req;
    // Running until start passes the end lets a trailing comma give one last empty piece, which is
    // skipped, so "1.0," yields one predicate.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view piece = utf8::trim(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        VersionOp op = VersionOp::Caret;
        std::string_view version_text = piece;
        if (piece == "*") {
            op = VersionOp::Any;
            version_text = "0.0.0";
        } else {
            // The first prefix that fits wins; when none fits, op stays Caret and the whole piece
            // is the version, so "1.2" means ^1.2.0.
            for (const OperatorPrefix& o : kOperators) {
                if (piece.starts_with(o.text)) {
                    op = o.op;
                    version_text = piece.substr(o.text.size());
                    break;
                }
            }
        }
        auto version = Version::parse(utf8::trim(version_text));
        // One bad piece fails the whole requirement and drops the predicates already read.
        if (!version) return err(std::move(version).error());
        req.predicates.push_back(VersionPredicate{op, std::move(version).value()});
    }
    // Text such as "," has only empty pieces, and any() keeps the list from being empty.
    if (req.predicates.empty()) return any();
    return req;
}

bool VersionReq::matches(const Version& v) const {
    for (const VersionPredicate& p : predicates) {
        if (!p.matches(v)) return false;
    }
    return true;
}

std::optional<Version> resolve_best_version(const VersionReq& req, const std::vector<Version>& versions) {
    const Version* best = nullptr;
    for (const Version& v : versions) {
        // With >=, a later equal version replaces an earlier one, so candidates 1.0.0+a then
        // 1.0.0+b give 1.0.0+b.
        if (req.matches(v) && (best == nullptr || v >= *best)) best = &v;
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

}  // namespace orlith::semver
