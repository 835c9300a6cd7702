// The optional output and input sinks a machine uses instead of the console
// (the engine-neutral sink types of the runtime library).
#pragma once

#include "runtime/sinks.h"

namespace orlith {

using VmOutputSink = runtime::OutputSink;
using VmInputSink = runtime::InputSink;

}  // namespace orlith
