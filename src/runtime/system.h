// The operating-system built-ins, engine-neutral. None of them fails: system
// errors give the failure value in each comment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::runtime {

// "os_name", "os_family", "os_arch", "path_sep", "line_sep": the platform's
// texts ("linux", "unix", the host architecture, "/", "\n" on Linux;
// "windows", "windows", "x86_64", "\", "\r\n" on Windows on x86-64).
std::string_view os_name();
std::string_view os_family();
std::string_view os_arch();
std::string_view path_sep();
std::string_view line_sep();

// "os_get_cwd": the current folder, bytes that are not valid UTF-8 replaced
// by U+FFFD; the empty text when it cannot be read.
std::string os_get_cwd();

// "os_get_env": the variable's value, each byte that is not part of valid
// UTF-8 read as U+FFFD; the empty text when it is not set or the name cannot
// name a variable (empty, holding "=" or a NUL).
std::string os_get_env(std::string_view name);

// "os_set_env": sets the variable for this process and later children and
// gives true. A name or value the system cannot hold (an empty name, "=" or
// NUL in the name, NUL in the value) changes nothing and gives false.
bool os_set_env(std::string_view name, std::string_view value);

// "os_exec": runs the command line through the platform's command
// interpreter ("/bin/sh -c" on POSIX, "cmd /C" on Windows) with our
// standard streams, waits for it and gives its exit status as a signed
// 32-bit value (POSIX: 128 + N for a child ended by signal N); -1 when the
// interpreter cannot be started or the command holds a NUL (nothing runs).
// Our buffered output is flushed first so that it comes before the child's.
std::int64_t os_exec(std::string_view command_line);

// "os_get_pid"
std::int64_t os_get_pid();

// "os_exit": flushes standard output and error, then ends the whole process
// at once (no destructors, no other thread runs on) with the low 32 bits of
// `code` as the status. While an ExitTrap is armed it throws ExitRequest
// instead, on whichever thread called it.
[[noreturn]] void os_exit(std::int64_t code);

// What "os_exit" throws while an ExitTrap is armed. It derives from nothing,
// so no engine's own error handling catches it: it unwinds to whoever armed
// the trap.
struct ExitRequest {
    std::int32_t code;
};

// Arms "os_exit" to throw instead of ending the process, for the lifetime of
// the trap (the test runner holds one around each test, so that a test that
// exits ends only itself). One trap at a time, for the whole process.
class ExitTrap {
public:
    ExitTrap();
    ~ExitTrap();
    ExitTrap(const ExitTrap&) = delete;
    ExitTrap& operator=(const ExitTrap&) = delete;

    // The status of the first "os_exit" since the trap was armed, on any
    // thread; none when nothing asked to exit.
    std::optional<std::int32_t> exit_code() const;
};

// While an ExitTrap is armed and some thread has asked to exit: throws that
// ExitRequest on the calling thread too. A process would have ended with
// the exit, so code that waited on the exiting thread (a join, a receive, a
// pause) goes no further once its wait is over.
void end_if_exit_requested();
// Whether end_if_exit_requested would throw: for waits that stop early then.
bool exit_requested();

// "os_get_args": the process's command line, program path first; arguments
// that are not valid UTF-8 get U+FFFD for their invalid bytes.
std::vector<std::string> os_get_args();

}  // namespace orlith::runtime
