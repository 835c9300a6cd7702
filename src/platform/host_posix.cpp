/*
 * Answers the host facts for POSIX systems, most of them fixed at build time by the compiler's
 * predefined macros. Only the process id, the command line and an unlisted architecture are asked
 * of the running system.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/host.h"

namespace orlith::platform {

std::string_view os_name() {
#if defined(__linux__)
    return "linux";
#elif defined(__APPLE__)
    return "macos";
#elif defined(__FreeBSD__)
    return "freebsd";
#elif defined(__OpenBSD__)
    return "openbsd";
#elif defined(__NetBSD__)
    return "netbsd";
#else
    return "unix";
#endif
}

bool native_programs_open_windows() { return false; }

std::string_view os_family() { return "unix"; }

std::string_view os_arch() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "x86";
#elif defined(__arm__)
    return "arm";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
    return "powerpc64le";
#elif defined(__s390x__)
    return "s390x";
#else
    // Asked of uname once, on the first call, and kept for the process's life so the returned view
    // stays valid; a failed call gives "unknown".
    static const std::string machine = [] {
        utsname u{};
        return ::uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
    }();
    return machine;
#endif
}

std::string_view path_separator() { return "/"; }
std::string_view path_separators() { return "/"; }
std::string_view line_separator() { return "\n"; }
bool reserves_device_names() { return false; }

std::int64_t process_id() { return static_cast<std::int64_t>(::getpid()); }

std::vector<std::string> command_line_args() {
    // /proc/self/cmdline holds the arguments, each ended by a NUL byte.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    // A system without /proc/self/cmdline gives an empty list rather than an error.
    if (!in) return {};
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    // Each NUL ends one argument, so "a\0bc\0" gives "a" and "bc", and "x\0\0" gives "x" and an
    // empty argument; text after the last NUL still counts as one.
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.emplace_back(all, start, end - start);
        start = end + 1;
    }
    return args;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    // With no argv[0] there is no program name to skip.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace orlith::platform
