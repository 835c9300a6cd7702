// VmError: a run-time failure of the machine, shown as "VM runtime error: {}".
#pragma once

#include <string>

namespace orlith {

struct VmError {
    std::string message;

    std::string display() const { return "VM runtime error: " + message; }
    bool operator==(const VmError&) const = default;
};

}  // namespace orlith
