// The check every package name and version text passes before it becomes a
// file or folder name (a dependency folder, a cache entry, an archive name).
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::bundler {

// `text` with every control character written as "\u00XX", for messages.
std::string escape_controls(std::string_view text);

// "Invalid package name '{}'" / "Invalid package version '{}'" unless the
// text is one plain file name.
Result<void> check_package_name(std::string_view name);
Result<void> check_package_version(std::string_view version);

}  // namespace orlith::bundler
