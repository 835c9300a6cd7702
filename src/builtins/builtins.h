// Ids, names and lookup of the built-in functions listed in builtin_names.def.
// Everything here is constexpr: engines can resolve a name once to a BuiltinId
// and switch on it, and lookup allocates nothing and hashes nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith {

// One enumerator per built-in, in list order; the enumerator is the name itself.
enum class BuiltinId : std::uint16_t {
#define ORLITH_BUILTIN(name, handler, reach) name,
#include "builtins/builtin_names.def"
#undef ORLITH_BUILTIN
};

// How a program reaches a built-in.
enum class BuiltinReach : std::uint8_t {
    Global,  // bound in the initial global scope, called by name
    Extern,  // only through an `extern` declaration of its name
};

namespace builtins {

struct BuiltinInfo {
    std::string_view name;
    BuiltinId handler;
    BuiltinReach reach;
};

inline constexpr std::array kAll = {
#define ORLITH_BUILTIN(name, handler, reach) BuiltinInfo{#name, BuiltinId::handler, BuiltinReach::reach},
#include "builtins/builtin_names.def"
#undef ORLITH_BUILTIN
};

inline constexpr std::size_t kCount = kAll.size();

constexpr std::size_t index(BuiltinId id) { return static_cast<std::size_t>(id); }
constexpr const BuiltinInfo& info(BuiltinId id) { return kAll[index(id)]; }
constexpr std::string_view name(BuiltinId id) { return info(id).name; }
// The built-in whose interpreter handler `id` shares; `id` itself when none.
constexpr BuiltinId handler(BuiltinId id) { return info(id).handler; }
constexpr BuiltinReach reach(BuiltinId id) { return info(id).reach; }
constexpr bool extern_only(BuiltinId id) { return reach(id) == BuiltinReach::Extern; }

namespace detail {

// Names ordered by (length, bytes), so a lookup compares lengths first and
// touches the bytes of only the few names of the same length.
constexpr bool shorter_or_less(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

constexpr std::array<BuiltinId, kCount> sorted_ids() {
    std::array<BuiltinId, kCount> ids{};
    for (std::size_t i = 0; i < kCount; ++i) ids[i] = static_cast<BuiltinId>(i);
    std::sort(ids.begin(), ids.end(),
              [](BuiltinId a, BuiltinId b) { return shorter_or_less(name(a), name(b)); });
    return ids;
}

inline constexpr std::array<BuiltinId, kCount> kSorted = sorted_ids();

}  // namespace detail

// Exact, case-sensitive lookup of a built-in by its name.
constexpr std::optional<BuiltinId> lookup(std::string_view text) {
    const auto& ids = detail::kSorted;
    auto it = std::lower_bound(ids.begin(), ids.end(), text, [](BuiltinId id, std::string_view t) {
        return detail::shorter_or_less(name(id), t);
    });
    if (it != ids.end() && name(*it) == text) return *it;
    return std::nullopt;
}

// Whether a program calls a built-in by this name without declaring it: the
// compiler makes every such call a CallBuiltin, so the name cannot also be a
// program's own function or struct.
constexpr bool called_by_name(std::string_view text) {
    auto id = lookup(text);
    return id && !extern_only(*id);
}

}  // namespace builtins
}  // namespace orlith
