// The check every package name and version text passes before it becomes a
// file or folder name (a dependency folder, a cache entry, an archive name).
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/utf8.h"

namespace orlith::bundler {

using utf8::escape_controls;

// "Invalid package name '{}'" / "Invalid package version '{}'" unless the
// text is one plain file name.
Result<void> check_package_name(std::string_view name);
Result<void> check_package_version(std::string_view version);

// The one rule for a package's name, which is also the dependency name a
// project records it under (a TOML bare key): ASCII letters, digits, "_"
// and "-" only.
bool is_plain_package_name(std::string_view name);
inline constexpr std::string_view kPlainNameRule = "holds only ASCII letters, digits, '_' and '-'";

// "Invalid package name '{}'" as above, else unless the name follows the
// rule: "Invalid package name '{}': a package name holds only ASCII
// letters, digits, '_' and '-'".
Result<void> check_plain_package_name(std::string_view name);

}  // namespace orlith::bundler
