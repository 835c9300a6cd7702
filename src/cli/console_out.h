// How the driver writes: results to standard output, errors to standard
// error. Standard output is flushed before an error so that a terminal shows
// the two in the order they happened.
#pragma once

#include <cstdio>
#include <string_view>

namespace orlith::cli {

inline void write_out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

inline void write_out_line(std::string_view text) {
    write_out(text);
    std::fputc('\n', stdout);
}

inline void write_err_line(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace orlith::cli
