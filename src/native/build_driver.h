// The native build: one source file to C, then to an executable or object
// file with gcc, to a web page with emcc, or to an Android or web project.
// Nothing here prints; every failure is a message for the caller.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "packaging/target_platform.h"

namespace orlith::native {

// Loads and checks the program, then writes it as one C unit, for a Windows
// build when `windows` is set. With `links_own_c` the user compiles and
// links the C (see NativeTarget); a freestanding unit always is the user's.
Result<std::string> compile_file_to_c(const std::filesystem::path& path, bool freestanding, bool windows = false,
                                      bool links_own_c = false);

// Whether the user, not orlith, links what a build for `target` writes: the
// C file alone, or a project built elsewhere (Android; the web, whose page
// falls back to a project when emcc fails).
bool user_links_output(packaging::TargetPlatform target, bool emit_c, bool freestanding);

// Builds for `target`; returns what was produced (C file, executable, object
// file, page or bundle folder).
Result<std::filesystem::path> compile_to_target(const std::filesystem::path& path,
                                                const std::optional<std::filesystem::path>& output,
                                                packaging::TargetPlatform target, bool emit_c, bool freestanding);

// The Windows build.
Result<std::filesystem::path> compile_to_native(const std::filesystem::path& path,
                                                const std::optional<std::filesystem::path>& output, bool emit_c,
                                                bool freestanding);

// What a build writes besides a bundle: the C file and, for a Windows, Linux
// or web build, the executable, object file or page (none when it stops at
// the C file or makes a bundle instead).
struct BuildOutputs {
    std::filesystem::path c_file;
    std::optional<std::filesystem::path> artefact;
};
BuildOutputs build_outputs(const std::filesystem::path& path, const std::optional<std::filesystem::path>& output,
                           packaging::TargetPlatform target, bool emit_c, bool freestanding);

// Fails, before anything is built, when what builds for `target` is not
// installed: a hosted Windows program built elsewhere than on Windows needs
// the mingw-w64 cross compiler, and a hosted Linux program the garbage
// collector's static library (Debian's libgc-dev).
Result<void> check_build_tools(packaging::TargetPlatform target, bool freestanding);

// A C file may be written over only when it is one the generator wrote (its
// first line is a runtime banner); nothing there, or a link (the link is
// replaced, never followed), is fine too. A file a person wrote is refused,
// with advice that works for the command: another output with -o where -o
// names the C file's place (`compile --emit-c`, a bundle's folder), else
// moving the file or renaming the program (`run -n` and `compile` write the
// C file beside the program, named like it, whatever -o says).
Result<void> check_c_file_replaceable(const std::filesystem::path& c_file, bool output_names_it);

// An output's name must be a file's: a folder there, or a name that ends in
// a separator, is refused before anything is written or created, naming the
// output (and, as an example, that path with the file `name` in it, unless
// `name` is empty). A link there is fine: it is replaced, never followed.
Result<void> check_output_is_file(const std::filesystem::path& output, std::string_view what,
                                  std::string_view name);

// "exit code: N", with N in hexadecimal after "0x" when its highest bit is set
// (a Windows status such as 0xC0000005).
std::string exit_status_text(int code);

}  // namespace orlith::native
