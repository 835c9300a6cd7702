/*
 * Answers the host facts for Windows. Arguments come from the process's UTF-16 command line, split
 * by CommandLineToArgvW and converted to UTF-8, rather than from the ANSI argv.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/host.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

std::string_view os_name() { return "windows"; }
bool native_programs_open_windows() { return true; }

std::string_view os_family() { return "windows"; }

std::string_view os_arch() {
#if defined(_M_X64) || defined(__x86_64__)
    return "x86_64";
#elif defined(_M_ARM64) || defined(__aarch64__)
    return "aarch64";
#elif defined(_M_IX86) || defined(__i386__)
    return "x86";
#else
    return "unknown";
#endif
}

std::string_view path_separator() { return "\\"; }
std::string_view path_separators() { return "/\\"; }
std::string_view line_separator() { return "\r\n"; }
bool reserves_device_names() { return true; }

std::int64_t process_id() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

std::vector<std::string> command_line_args() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {};
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(narrow(wide[i]));
    // The array CommandLineToArgvW returns is freed with LocalFree once every argument has been
    // copied out.
    LocalFree(wide);
    return args;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    std::vector<std::string> args = command_line_args();
    // When the command line cannot be split, argv is used as on POSIX.
    if (args.empty()) {
        if (argc < 1) return {};
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    // The first entry is the program path, which main's arguments leave out.
    args.erase(args.begin());
    return args;
}

}  // namespace orlith::platform
