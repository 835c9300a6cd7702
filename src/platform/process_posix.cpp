#include <csignal>

#include "platform/process.h"

namespace orlith::platform {

void init_process() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace orlith::platform
