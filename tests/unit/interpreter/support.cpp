/*
 * Runs program text on a fresh interpreter wired to shared output and input buffers, keeping the
 * printed lines plus either the returned code or the error text; run_text joins that into one
 * comparable string.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>


namespace orlith::test {

Outcome run(std::string_view source, std::vector<std::string> input) {
    auto out = std::make_shared<std::vector<std::string>>();
    auto in = std::make_shared<std::deque<std::string>>(input.begin(), input.end());
    Outcome outcome;
    {
        Interpreter interpreter;
        interpreter.with_output_sink(out).with_input_sink(in);
        auto result = interpreter.interpret(parse(source));
        if (result) {
            outcome.code = result.value();
        } else {
            outcome.error = result.error().to_string();
        }
    }
    outcome.lines = *out;
    return outcome;
}

std::string run_text(std::string_view source) {
    Outcome o = run(source);
    std::string text;
    for (std::size_t i = 0; i < o.lines.size(); ++i) {
        if (i) text += "\n";
        text += o.lines[i];
    }
    // The error comes after any printed lines, on its own line, prefixed with "error: ".
    if (!o.error.empty()) {
        if (!text.empty()) text += "\n";
        text += "error: " + o.error;
    }
    return text;
}

}  // namespace orlith::test
