// VmError: a run-time failure of the machine, shown as "VM runtime error: {}".
#pragma once

#include <string>
#include <string_view>

namespace orlith {

struct VmError {
    std::string message;

    // What display() puts before the message.
    static constexpr std::string_view kDisplayPrefix = "VM runtime error: ";

    std::string display() const { return std::string(kDisplayPrefix) + message; }
    bool operator==(const VmError&) const = default;
};

namespace vm {
// The failure of an instruction or built-in whose result cannot be allocated.
inline constexpr std::string_view kOutOfMemory = "Out of memory";
}  // namespace vm

}  // namespace orlith
