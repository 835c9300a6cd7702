// File steps the bundle writers share: each failure becomes the caller's
// message with the operating system's reason in place of "{}".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::packaging {

// `message` with its "{}" replaced by `reason`.
std::string with_reason(std::string_view message, std::string_view reason);

// Every file goes in whole through a fresh temporary file renamed over its
// name, so a link planted at a bundle file's name is replaced, never followed.
Result<void> create_folders(const std::filesystem::path& folder, std::string_view message);
Result<void> write_text(const std::filesystem::path& file, std::string_view text, std::string_view message);
// Copies `from` to `to` unless both name the same file; a `program` copy may
// be executed.
Result<void> copy_unless_same(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::string_view message, bool program = false);
// Whether two paths name the same file (compared in absolute, normalised form).
bool same_file_path(const std::filesystem::path& a, const std::filesystem::path& b);

// Text escapes for names that land in generated files.
std::string xml_escape(std::string_view text);
std::string html_escape(std::string_view text);

}  // namespace orlith::packaging
