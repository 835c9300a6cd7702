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

}  // namespace orlith::bundler
