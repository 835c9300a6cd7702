#include <windows.h>

#include "platform/process.h"

namespace orlith::platform {

void init_process() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

}  // namespace orlith::platform
