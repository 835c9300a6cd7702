// A text compiled into the program by orlith_embed_texts (embed_texts.cmake).
#pragma once

#include <span>
#include <string_view>

namespace orlith::stdlib {

struct EmbeddedText {
    std::string_view name;  // the source file's name without its extension
    std::string_view text;  // static storage; lent out, never copied
};

// A set of module sources; each text's name is a canonical module name.
using ModuleTexts = std::span<const EmbeddedText>;

// The standard-library module sources built into this program (src/stdlib/modules/*.ol).
ModuleTexts builtin_module_texts();

}  // namespace orlith::stdlib
