/*
 * Maps standard-library include names to a canonical module and its source text. A name is
 * trimmed, loses one "std:" or "std/" prefix and is matched exactly against the alias table; the
 * alias counts only when the given module set holds a text under its canonical name. Source lookup
 * and the offered-name list both go through canonicalize_std_name, so a module missing from the
 * set is unknown to all of them.
 */
#include "stdlib/registry.h"

#include "platform/utf8.h"

namespace orlith::stdlib {

namespace {

struct Alias {
    std::string_view name;
    std::string_view canonical;
};

// Every accepted name form, matched exactly and case-sensitively.
constexpr Alias kAliases[] = {
    {"math", "math"},
    {"string", "string"},     {"str", "string"},
    {"test", "test"},         {"testing", "test"},      {"assert", "test"},
    {"sys", "sys"},           {"system", "sys"},
    {"os", "os"},
    {"fs", "fs"},             {"file", "fs"},           {"filesystem", "fs"},
    {"json", "json"},
    {"time", "time"},
    {"thread", "thread"},     {"threads", "thread"},
    {"net", "net"},           {"network", "net"},       {"socket", "net"},  {"sockets", "net"},
    {"io", "io"},             {"stdin", "io"},
    {"hw", "hw"},             {"hardware", "hw"},
    {"gui", "gui"},           {"window", "gui"},        {"graphics", "gui"},
    {"audio", "audio"},       {"sound", "audio"},
    {"game", "game"},         {"input", "game"},
    {"animation", "animation"}, {"anim", "animation"},
    {"ui", "ui"},             {"components", "ui"},     {"widgets", "ui"},
    {"icons", "icons"},       {"icon", "icons"},        {"solar", "icons"}, {"solar_icons", "icons"},
};

// The names offered in "unknown module" messages, in this order; "assert"
// is listed although it is an alias.
constexpr std::string_view kListedNames[] = {
    "math", "string", "test", "assert", "sys", "os", "fs", "json", "time", "thread",
    "hw", "gui", "audio", "game", "ui", "icons", "animation", "net", "io",
};

constexpr std::string_view kPrefixColon = "std:";
constexpr std::string_view kPrefixSlash = "std/";

bool has_std_prefix(std::string_view text) {
    // Text shorter than four bytes never has a prefix; "std:" alone has one and leaves an empty
    // name, which no alias matches.
    return text.size() >= 4 && (text.substr(0, 4) == kPrefixColon || text.substr(0, 4) == kPrefixSlash);
}

const EmbeddedText* find_text(ModuleTexts modules, std::string_view canonical) {
    // Linear scan; the first text with the name is returned.
    for (const EmbeddedText& t : modules) {
        if (t.name == canonical) return &t;
    }
    return nullptr;
}

}  // namespace

// Only the prefix is checked, so "std:nosuch" counts as a standard-library name here.
bool is_std_module(std::string_view text) { return has_std_prefix(utf8::trim(text)); }

std::optional<std::string_view> canonicalize_std_name(std::string_view text, ModuleTexts modules) {
    std::string_view name = utf8::trim(text);
    // A single prefix is removed and blanks only at the ends, so "std:std:math" and "std: math"
    // both find no alias.
    if (has_std_prefix(name)) name.remove_prefix(4);
    for (const Alias& alias : kAliases) {
        if (alias.name == name) {
            if (!find_text(modules, alias.canonical)) return std::nullopt;
            return alias.canonical;
        }
    }
    return std::nullopt;
}

std::optional<StdModuleSource> get_std_module_source(std::string_view text, ModuleTexts modules) {
    const auto canonical = canonicalize_std_name(text, modules);
    if (!canonical) return std::nullopt;
    // The full name always uses the colon form, so "std/str" gives "std:string"; find_text
    // succeeds because canonicalize_std_name just found the same text in the same set.
    return StdModuleSource{std::string(kPrefixColon) + std::string(*canonical),
                           find_text(modules, *canonical)->text};
}

std::string available_module_list(ModuleTexts modules) {
    std::string out;
    for (std::string_view name : kListedNames) {
        // Each listed name passes the same check as an include, so "assert" is shown only when the
        // test module is present; with no module present the result is empty.
        if (!canonicalize_std_name(name, modules)) continue;
        if (!out.empty()) out += ", ";
        out += kPrefixColon;
        out += name;
    }
    return out;
}

}  // namespace orlith::stdlib
