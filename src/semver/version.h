// Package versions: major.minor.patch with an optional pre-release and build
// metadata, their text form and their ordering.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::semver {

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    // Present-and-empty differs from absent everywhere.
    std::optional<std::string> pre;
    std::optional<std::string> build;

    // Blanks around the text and any leading "v"/"V" are ignored; one to
    // three dot-separated parts of decimal digits, missing parts 0; the
    // pre-release follows the first "-", the build metadata the first "+".
    static Result<Version> parse(std::string_view text);

    // "1.2.3", then "-" and the pre-release, then "+" and the build, each
    // when present (even when empty).
    std::string to_string() const;

    // Exactly the same fields, build metadata included.
    bool same_as(const Version& other) const;
};

// The ordering: numbers first; a version without pre-release sorts after one
// with; pre-releases compare bytewise. Build metadata plays no part, so
// 1.0.0+a == 1.0.0+b here (use same_as for field equality).
std::strong_ordering operator<=>(const Version& a, const Version& b);
bool operator==(const Version& a, const Version& b);

}  // namespace orlith::semver
