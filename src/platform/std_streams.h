// Unbuffered access to the process's standard input and output, for
// programs that speak a protocol over them and need to see every byte as soon
// as it arrives (stdio's fread would wait for a whole buffer).
#pragma once

#include <cstddef>
#include <string_view>

#include "common/result.h"

namespace orlith::platform {

// Reads at least one and at most `capacity` bytes from standard input,
// waiting until some are available; 0 at the end of input (a closed pipe
// included). The error is the system's reason.
Result<std::size_t> read_stdin_some(char* buffer, std::size_t capacity);

// Writes all of `bytes` to standard output, bypassing stdio's buffer. The
// error is the system's reason (a closed pipe gives an error, not a signal,
// once init_process has run).
Result<void> write_stdout_all(std::string_view bytes);

// While it lives, what is typed on standard input is not shown when that
// input is a terminal (a secret being entered). The terminal's setting is
// restored when it ends, and also when the process is interrupted
// meanwhile (Ctrl-C). Does nothing for other input (a pipe, a file).
class HiddenInput {
public:
    HiddenInput();
    ~HiddenInput();
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

    // True when showing was turned off: the line end typed was not shown
    // either.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace orlith::platform
