// The optional output and input sinks a machine uses instead of the console.
// Both are shared with whoever installed them and belong to one thread.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace orlith {

// Captured output: one entry per line, without its line end.
using VmOutputSink = std::shared_ptr<std::vector<std::string>>;
// Scripted input: one entry per line; readers take the first.
using VmInputSink = std::shared_ptr<std::deque<std::string>>;

}  // namespace orlith
