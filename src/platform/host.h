// Facts about the running program and the system it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::platform {

// "linux" (or the POSIX system's name) / "windows".
std::string_view os_name();
// "unix" / "windows".
std::string_view os_family();
// The processor architecture the program was built for: "x86_64",
// "aarch64", "x86", "arm", "riscv64", ...
std::string_view os_arch();
// "/" / "\".
std::string_view path_separator();
// Every character that separates the components of a path: "/" / "/\"
// (elsewhere a backslash is an ordinary character of a file name). A
// leading drive ("C:") exists only where a backslash separates too.
std::string_view path_separators();
// "\n" / "\r\n".
std::string_view line_separator();
// Whether the file system reserves device names ("CON", "nul.txt", ...):
// false / true.
bool reserves_device_names();

// Whether a program built by the native back end opens a real window here
// (its GUI runtime has one only on Windows; elsewhere it draws off screen).
bool native_programs_open_windows();

std::int64_t process_id();

// The command line the process was started with, program path first, each
// argument exactly as passed (POSIX: its bytes; Windows: converted to UTF-8,
// unpaired surrogates as U+FFFD). Empty when the system cannot tell.
std::vector<std::string> command_line_args();

// The arguments after the program name, as `main` should see them: POSIX
// takes argv's bytes; Windows reads the UTF-16 command line and passes each
// argument on as UTF-8 (argv there holds the lossy ANSI code page).
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace orlith::platform
