/*
 * Turns a path's native bytes into text: valid UTF-8 passes through unchanged, anything else goes
 * to utf8::sanitize.
 */
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::platform {

std::string path_to_text(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    if (!utf8::is_valid(bytes)) return utf8::sanitize(bytes);
    return bytes;
}

}  // namespace orlith::platform
