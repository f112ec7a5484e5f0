// Start-up logging and fatal errors. The game prints only at start-up and on
// fatal paths; the stand-ins log what they were asked when it helps a user or
// a test understand a failure.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

// Printed to standard error with a short source tag, e.g. kx_log("cd", "...").
void kx_log(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Ends the run with a message saying what went wrong. Never returns.
[[noreturn]] void kx_fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Quiet mode drops kx_log lines (tests); fatal messages are always printed.
void kx_log_set_quiet(bool quiet);
bool kx_log_quiet();

// Tests replace what a fatal error does (default: print and exit with status 2).
using KxFatalHandler = void (*)(const char* message);
void kx_set_fatal_handler(KxFatalHandler handler);

// Outside bytes (a script line, a name read from a file) as they go into a
// message: printable ASCII as it stands, the backslash and quote escaped, tab
// and carriage return as \t and \r, every other byte as \xNN, so a message
// never carries raw bytes to a terminal.
std::string kx_escape(std::string_view bytes);
