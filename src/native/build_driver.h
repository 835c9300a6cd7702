// The native build: one source file to C, then to an executable or object
// file with gcc, to a web page with emcc, or to an Android or web project.
// Nothing here prints; every failure is a message for the caller.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/result.h"
#include "packaging/target_platform.h"

namespace orlith::native {

// Loads and checks the program, then writes it as one C unit.
Result<std::string> compile_file_to_c(const std::filesystem::path& path, bool freestanding);

// Builds for `target`; returns what was produced (C file, executable, object
// file, page or bundle folder).
Result<std::filesystem::path> compile_to_target(const std::filesystem::path& path,
                                                const std::optional<std::filesystem::path>& output,
                                                packaging::TargetPlatform target, bool emit_c, bool freestanding);

// The Windows build.
Result<std::filesystem::path> compile_to_native(const std::filesystem::path& path,
                                                const std::optional<std::filesystem::path>& output, bool emit_c,
                                                bool freestanding);

// "exit code: N", with N in hexadecimal after "0x" when its highest bit is set
// (a Windows status such as 0xC0000005).
std::string exit_status_text(int code);

}  // namespace orlith::native
