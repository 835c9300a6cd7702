// The standard-library module registry: maps the names an include may use
// ("std:math", "std/str", a bare "sound") to one canonical module and its
// source text. Only modules whose source is built in are known; every
// function takes the module set so tests can supply their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stdlib/embedded_text.h"

namespace orlith::stdlib {

struct StdModuleSource {
    std::string full_name;    // "std:" and the canonical name, e.g. "std:string"
    std::string_view source;  // UTF-8, lines ending in a line feed
};

// True when `text`, trimmed, is at least 4 bytes and begins with "std:" or "std/".
bool is_std_module(std::string_view text);

// The canonical module name (no prefix) for a name or alias, with at most one
// "std:"/"std/" prefix; nothing for unknown names and modules not in `modules`.
std::optional<std::string_view> canonicalize_std_name(
    std::string_view text, ModuleTexts modules = builtin_module_texts());

std::optional<StdModuleSource> get_std_module_source(
    std::string_view text, ModuleTexts modules = builtin_module_texts());

// The names shown to users as available ("std:math", ..., "std:assert", ...),
// joined with ", "; only those whose module is in `modules`.
std::string available_module_list(ModuleTexts modules = builtin_module_texts());

}  // namespace orlith::stdlib
