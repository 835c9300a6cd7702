// The language's vocabulary as the editor sees it: hover texts of keywords
// and built-ins, and the fixed completion items. Constant data only.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orlith::lsp {

struct HoverEntry {
    std::string_view word;
    std::string_view markdown;
};

struct KeywordCompletion {
    std::string_view label;
    std::string_view snippet;
};

struct BuiltinCompletion {
    std::string_view label;
    std::string_view signature;
    std::string_view description;
};

// The Markdown shown on hover for a keyword or built-in, matched exactly.
std::optional<std::string_view> hover_markdown(std::string_view word);

std::span<const KeywordCompletion> keyword_completions();         // 22
std::span<const std::string_view> type_completions();             // 7
std::span<const BuiltinCompletion> builtin_completions();         // 8
std::span<const std::string_view> standard_module_completions();  // 19

// Completion and symbol kinds, as the protocol numbers them.
namespace kind {
inline constexpr int kFunctionItem = 3;
inline constexpr int kTypeItem = 7;
inline constexpr int kModuleItem = 9;
inline constexpr int kKeywordItem = 14;
inline constexpr int kStructItem = 22;
inline constexpr int kFunctionSymbol = 12;
inline constexpr int kStructSymbol = 23;
}  // namespace kind

}  // namespace orlith::lsp
