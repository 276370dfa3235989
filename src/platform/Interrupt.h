#pragma once

// Ctrl+C in a console: the first one is noted for the program to stop cleanly, instead of ending it at once; a
// second one ends it.
namespace Interrupt {
void catchInterrupt();
bool requested();
} // namespace Interrupt
