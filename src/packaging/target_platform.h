// The platforms the native back end builds for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::packaging {

enum class TargetPlatform : std::uint8_t { Windows, Linux, Android, Web };

// "windows", "linux", "android" or "web": also used in bundle folder names
// and in the compile and package commands' messages.
std::string_view display_text(TargetPlatform target);

// Reads a platform from command-line text: trimmed, lower-cased, then one of
// the spellings of each platform ("win64", "posix", "apk", "wasm", ...).
Result<TargetPlatform> from_str_loose(std::string_view text);

// The platform the program runs on itself.
TargetPlatform host_platform();

}  // namespace orlith::packaging
