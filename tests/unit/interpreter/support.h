// Running source text on a fresh interpreter with an output sink.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "parse_source.h"
#include "interpreter/interpreter.h"

namespace orlith::test {


struct Outcome {
    std::vector<std::string> lines;  // the output sink
    std::string error;               // the error's text ("Runtime error at ..."), or empty
    std::int64_t code = 0;
};

// Interprets the program with an output sink (and the input lines queued).
Outcome run(std::string_view source, std::vector<std::string> input = {});

// The lines of a successful run joined by "\n", or "error: " and the error.
std::string run_text(std::string_view source);

}  // namespace orlith::test
