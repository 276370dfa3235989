#include "Interrupt.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_requested = 0;

extern "C" void onInterrupt(int) {
    g_requested = 1;
}
} // namespace

namespace Interrupt {
void catchInterrupt() {
    g_requested = 0;
    std::signal(SIGINT, onInterrupt);
#ifdef SIGTERM
    std::signal(SIGTERM, onInterrupt);
#endif
}

bool requested() {
    return g_requested != 0;
}
} // namespace Interrupt
