// How the driver writes: results to standard output, errors to standard
// error. Standard output is flushed before an error so that a terminal shows
// the two in the order they happened. Output that cannot be written ends the
// process (see runtime/console.h).
#pragma once

#include <string>
#include <string_view>

#include "runtime/console.h"

namespace orlith::cli {

inline void write_out(std::string_view text) { runtime::write_stdout(text); }

inline void write_out_line(std::string_view text) {
    write_out(text);
    write_out("\n");
}

inline void write_err_line(std::string_view text) {
    std::string line(text);
    line += '\n';
    runtime::write_stderr(line);
}

}  // namespace orlith::cli
