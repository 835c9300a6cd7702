// The one check for every name that becomes a file or folder name (an
// archive path component, a dependency name, a version folder): a name that
// passes cannot climb out of its folder or name something other than a
// plain entry in it.
#pragma once

#include <string_view>

namespace orlith {

// Windows' device names, matched in any letter case, also with an extension
// ("nul.txt") and with trailing blanks or dots before it.
inline bool is_reserved_device_name(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    auto equals = [&](std::string_view word) {
        if (base.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (upper(base[i]) != word[i]) return false;
        }
        return true;
    };
    for (std::string_view word : {"CON", "PRN", "AUX", "NUL"}) {
        if (equals(word)) return true;
    }
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
        const std::string_view stem = base.substr(0, 3);
        for (std::string_view word : {"COM", "LPT"}) {
            bool same = true;
            for (std::size_t i = 0; i < 3; ++i) same = same && upper(stem[i]) == word[i];
            if (same) return true;
        }
    }
    return false;
}

// Not empty, not "." or "..", no "/", "\" or ":", no control character (C0,
// DEL, or C1 written in UTF-8); with `device_names_reserved` (pass
// platform::reserves_device_names()) also not a reserved device name.
inline bool is_valid_file_name(std::string_view name, bool device_names_reserved) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
        if (c == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return false;
        }
    }
    return !(device_names_reserved && is_reserved_device_name(name));
}

}  // namespace orlith
