// The assertion built-ins' failure messages, engine-neutral. Each engine's
// adapter checks the arguments, compares them with its own equality and
// passes the texts it shows: a String's own text, any other value's display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::runtime::assertions {

// "panic": "Panic: {}", with "Explicit panic triggered" when no message is given.
std::string panic_message(std::optional<std::string_view> message);

// "assert"
std::string assert_expects_argument();                   // no argument at all
std::string assert_condition_type(std::string_view type);  // condition not a Bool
// A false condition: "Assertion failed: {}", with "assertion failed" when no
// message is given.
std::string assert_failed(std::optional<std::string_view> message);

// "assert_eq" and "assert_ne" called with too few arguments.
std::string expects_actual(std::string_view builtin);
std::string expects_expected(std::string_view builtin);

// "assert_eq" of unequal values; `note` is the third argument's text when it
// is a String.
std::string assert_eq_failed(std::string_view expected_display, std::string_view actual_display,
                             std::optional<std::string_view> note);

// "assert_ne" of equal values.
std::string assert_ne_failed(std::string_view display, std::optional<std::string_view> note);

}  // namespace orlith::runtime::assertions
