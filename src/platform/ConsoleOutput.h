#pragma once

// The command line tool's output: UTF-8 bytes with bare line feeds on every system, so that what one system
// writes another reads alike. On Windows the console is told to show UTF-8 and the C library is kept from
// turning each line feed into a carriage return and line feed.
namespace ConsoleOutput {
void useUtf8Bytes();
} // namespace ConsoleOutput
