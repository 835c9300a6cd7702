/*
 * There is no umask to set and no mode bits to report here.
 */
#include "file_mode.h"

namespace orlith::test {

void use_permissive_default_mode() {}

std::optional<unsigned> mode_bits(const std::filesystem::path&) { return std::nullopt; }

}  // namespace orlith::test
