/*
 * Builds the failure texts of the assertion built-ins as plain strings, putting in a fixed default
 * when no message is given and appending an optional note in parentheses.
 */
#include "runtime/assertions.h"

namespace orlith::runtime::assertions {
namespace {

// An absent note adds nothing; a note "x" adds " (x)".
std::string note_suffix(std::optional<std::string_view> note) {
    if (!note) return {};
    std::string suffix = " (";
    suffix += *note;
    suffix += ')';
    return suffix;
}

}  // namespace

std::string panic_message(std::optional<std::string_view> message) {
    // panic_message("boom") gives "Panic: boom"; with no message it gives "Panic: Explicit panic
    // triggered".
    return "Panic: " + std::string(message.value_or("Explicit panic triggered"));
}

std::string assert_expects_argument() { return "'assert' expects at least 1 argument"; }

std::string assert_condition_type(std::string_view type) {
    return "'assert' condition must be Bool, got '" + std::string(type) + "'";
}

std::string assert_failed(std::optional<std::string_view> message) {
    return "Assertion failed: " + std::string(message.value_or("assertion failed"));
}

std::string expects_actual(std::string_view builtin) {
    return "'" + std::string(builtin) + "' expects actual value";
}

std::string expects_expected(std::string_view builtin) {
    return "'" + std::string(builtin) + "' expects expected value";
}

std::string assert_eq_failed(std::string_view expected_display, std::string_view actual_display,
                             std::optional<std::string_view> note) {
    // Expected "3", actual "4" and note "sum" give: Assertion failed: expected `3`, got `4` (sum).
    std::string text = "Assertion failed: expected `";
    text += expected_display;
    text += "`, got `";
    text += actual_display;
    text += '`';
    text += note_suffix(note);
    return text;
}

// Takes one display only, since the values compared equal and both are shown by it.
std::string assert_ne_failed(std::string_view display, std::optional<std::string_view> note) {
    std::string text = "Assertion failed: expected values to differ, but both were `";
    text += display;
    text += '`';
    text += note_suffix(note);
    return text;
}

}  // namespace orlith::runtime::assertions
