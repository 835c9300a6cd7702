/*
 * Sets the umask directly and reads a path's permission bits through stat, masked to 0777.
 */
#include <sys/stat.h>

#include "file_mode.h"

namespace orlith::test {

void use_permissive_default_mode() { ::umask(022); }

std::optional<unsigned> mode_bits(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0xFFFFu;  // never matches a mode
    return static_cast<unsigned>(st.st_mode & 0777);
}

}  // namespace orlith::test
