#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/memory.h"
#include "platform/process.h"

namespace orlith::platform {

void init_process() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    // Programs write "\n" and read bytes exactly as they come: no "\r\n"
    // translation and no Ctrl-Z end of input on the standard streams.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    keep_freed_blocks();
}

}  // namespace orlith::platform
