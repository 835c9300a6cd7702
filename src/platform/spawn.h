// Starting child processes with an argument vector: no shell stands between
// the caller and the program, so no text is ever re-parsed as a command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::platform {

// Where the child's standard input comes from.
enum class StdinMode {
    inherit,      // ours
    null_device,  // an empty stream ("/dev/null", "NUL")
    bytes,        // SpawnOptions::stdin_bytes through a pipe, then end of file
};

struct SpawnOptions {
    // Collect the child's standard output and error instead of letting it
    // write to ours.
    bool capture_output = false;
    StdinMode stdin_mode = StdinMode::inherit;
    // Fed while the captured outputs are drained, so neither side can stall
    // the other; a child that stops reading early just loses the rest.
    std::string stdin_bytes;
    // Folder the child starts in (UTF-8); empty: ours.
    std::string working_dir;
    // Captured standard output past this many bytes is not kept: reading
    // stops, the pipe is closed (the child's next write fails) and
    // SpawnResult::output_overflow is set.
    std::size_t max_output = SIZE_MAX;
    // POSIX: the child leads a process group of its own, and an interruption
    // of ours is passed to that whole group, so the programs it starts (a
    // compiler's assembler and linker) end with it rather than writing on.
    // Not for a child that may use the terminal: it would not be in the
    // terminal's foreground group. Windows delivers console events to every
    // process of the console, grandchildren included: nothing changes there.
    bool own_process_group = false;
};

struct SpawnResult {
    // The child's exit status. On POSIX a child ended by signal N gives 128 + N.
    int exit_code = 0;
    std::string out;  // captured standard output (capture_output only)
    std::string err;  // captured standard error (capture_output only)
    bool output_overflow = false;  // standard output went past max_output
};

// Runs argv[0] with the arguments argv[1..] and waits for it to end. A
// program name without a folder is looked up on PATH. Fails, with the
// operating system's reason, when the program cannot be started; an
// argument holding a NUL character is refused.
Result<SpawnResult> run_process(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Whether run_process would find the program `name` (a name without a
// folder) on PATH: an executable file of that name (Windows: with ".exe"
// added when it has no extension) in one of PATH's folders.
bool program_on_path(std::string_view name);

// The argument vector that runs `command_line` through the platform's
// command interpreter: {"/bin/sh", "-c", command_line} on POSIX, the
// system folder's "cmd.exe" (an absolute path) with "/C" and the command
// line on Windows.
std::vector<std::string> shell_command(std::string_view command_line);

}  // namespace orlith::platform
