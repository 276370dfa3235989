#include "ConsoleOutput.h"

#if defined(_WIN32)
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#endif

namespace ConsoleOutput {
#if defined(_WIN32)
namespace {
UINT g_consoleCodePage = 0;

extern "C" void restoreCodePage() {
    SetConsoleOutputCP(g_consoleCodePage);
}
} // namespace
#endif

void useUtf8Bytes() {
#if defined(_WIN32)
    // The console is the user's: its code page goes back as the program ends. A pipe or a file takes the bytes
    // as they are.
    g_consoleCodePage = GetConsoleOutputCP();
    if (g_consoleCodePage != 0 && g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreCodePage);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}
} // namespace ConsoleOutput
