#pragma once

// Ctrl+C in a console: the first one is noted for the program to stop cleanly, instead of ending it at once.
namespace Interrupt {
void catchInterrupt();
bool requested();
} // namespace Interrupt
