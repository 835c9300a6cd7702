// Commands whose subsystem this build does not have yet. They say so and fail
// rather than pretend to succeed.
#pragma once

#include <cstdint>
#include <string_view>

namespace orlith::cli {

// Writes "Error: the '{}' command is not available in this build" to standard
// error; status 1.
std::uint8_t report_unavailable(std::string_view command);

}  // namespace orlith::cli
