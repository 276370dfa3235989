#include "Interrupt.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_requested = 0;

extern "C" void onInterrupt(int signal) {
    g_requested = 1;
    // A second one ends the program at once, should the clean stop hang. Setting the handler of the signal being
    // handled is what both C libraries allow here.
    std::signal(signal, SIG_DFL);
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
