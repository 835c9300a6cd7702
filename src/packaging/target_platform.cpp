/*
 * Converts between target names and TargetPlatform. from_str_loose trims whitespace, lowercases
 * ASCII letters and looks the result up among several spellings per target. display_text gives the
 * one canonical lowercase name, which also appears in default bundle folder names.
 */
#include "packaging/target_platform.h"

#include <array>

#include "platform/host.h"

namespace orlith::packaging {

namespace {

struct Spelling {
    std::string_view text;
    TargetPlatform target;
};

// All spellings are lowercase because the input is lowercased before the lookup.
constexpr std::array<Spelling, 16> kSpellings = {{
    {"windows", TargetPlatform::Windows}, {"win", TargetPlatform::Windows},
    {"win32", TargetPlatform::Windows},   {"win64", TargetPlatform::Windows},
    {"linux", TargetPlatform::Linux},     {"unix", TargetPlatform::Linux},
    {"posix", TargetPlatform::Linux},     {"linux-x86_64", TargetPlatform::Linux},
    {"android", TargetPlatform::Android}, {"apk", TargetPlatform::Android},
    {"ndk", TargetPlatform::Android},     {"android-arm64", TargetPlatform::Android},
    {"web", TargetPlatform::Web},         {"wasm", TargetPlatform::Web},
    {"html5", TargetPlatform::Web},       {"browser", TargetPlatform::Web},
}};

// The C locale's whitespace set, tested without depending on the locale.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string_view display_text(TargetPlatform target) {
    switch (target) {
        case TargetPlatform::Windows: return "windows";
        case TargetPlatform::Linux: return "linux";
        case TargetPlatform::Android: return "android";
        case TargetPlatform::Web: return "web";
    }
    // Reached only with a value outside the enumerators.
    return "windows";
}

Result<TargetPlatform> from_str_loose(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const Spelling& s : kSpellings)
        if (s.text == lower) return s.target;
    // The message shows the trimmed, lowercased text rather than the input as typed.
    return err("Unknown target platform '" + lower + "'. Supported targets: windows, linux, android, web");
}

// Every host family other than "windows" counts as Linux.
TargetPlatform host_platform() { return platform::os_family() == "windows" ? TargetPlatform::Windows : TargetPlatform::Linux; }

}  // namespace orlith::packaging
