// Document URIs to file-system paths.
#pragma once

#include <filesystem>
#include <string_view>

namespace orlith::lsp {

// Trims the URI, removes the first of "file://localhost", "file://" and
// "file:" it begins with, decodes percent escapes ("+" stays "+", "%00" stays
// as written) and drops the "/" before a drive letter ("/C:/x" is "C:/x").
// Any other text (an "untitled:" name) goes through the same steps; a path
// always comes out.
std::filesystem::path uri_to_path(std::string_view uri);

}  // namespace orlith::lsp
