/*
 * Parses version text into three numbers with an optional pre-release and build string, prints it
 * back, and orders versions. parse strips blanks and leading v's, cuts the build off at the first
 * "+" before the pre-release at the first "-", then reads up to three dot-separated parts through
 * parse_part. The ordering looks at the numbers, then at the pre-release; build metadata counts
 * only in same_as.
 */
#include "semver/version.h"

#include <vector>

#include "platform/utf8.h"

namespace orlith::semver {

namespace {

// One or more decimal digits fitting 64 bits; no sign, no blanks.
std::optional<std::uint64_t> parse_part(std::string_view text) {
    // An empty part fails, so "1." is refused as an invalid minor version ''.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // value * 10 + digit stays in range exactly when value <= (max - digit) / 10:
        // "18446744073709551615" is read, "18446744073709551616" is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

Result<Version> Version::parse(std::string_view input) {
    std::string_view text = utf8::trim(input);
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    if (text.empty()) return err("Empty version string");

    Version v;
    // Cutting at "+" first keeps a "-" in build metadata from starting a pre-release:
    // "1.0.0+build-5" has build "build-5" and no pre-release.
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        v.build = std::string(utf8::trim(text.substr(plus + 1)));
        text = text.substr(0, plus);
    }
    // Only the first dash splits, so "1.0.0-rc-1" has pre-release "rc-1".
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        v.pre = std::string(utf8::trim(text.substr(dash + 1)));
        text = text.substr(0, dash);
    }

    std::vector<std::string_view> parts;
    // "1.2" gives two parts and leaves patch 0; a text that was only "-rc" gives one empty part
    // and fails as the major part.
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The error quotes the text as given, before trimming and cutting.
    if (parts.size() > 3) return err("Invalid semantic version format: '" + std::string(input) + "'");

    static constexpr const char* kPartNames[] = {"major", "minor", "patch"};
    std::uint64_t* fields[] = {&v.major, &v.minor, &v.patch};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto value = parse_part(parts[i]);
        if (!value) return err("Invalid " + std::string(kPartNames[i]) + " version '" + std::string(parts[i]) + "'");
        *fields[i] = *value;
    }
    return v;
}

std::string Version::to_string() const {
    std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (pre) out += "-" + *pre;
    if (build) out += "+" + *build;
    return out;
}

bool Version::same_as(const Version& other) const {
    return major == other.major && minor == other.minor && patch == other.patch && pre == other.pre &&
           build == other.build;
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
    if (auto c = a.major <=> b.major; c != 0) return c;
    if (auto c = a.minor <=> b.minor; c != 0) return c;
    if (auto c = a.patch <=> b.patch; c != 0) return c;
    // When either side lacks a pre-release, presence decides in reverse: 1.0.0 sorts after
    // 1.0.0-rc, and two bare versions are equal.
    if (!a.pre || !b.pre) return b.pre.has_value() <=> a.pre.has_value();
    const int c = a.pre->compare(*b.pre);  // std::string compares bytes as unsigned char
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// Equality comes from the ordering, so build metadata plays no part here.
bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

}  // namespace orlith::semver
