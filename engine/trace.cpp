#include "engine/trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

TraceSink kx_trace_sink = nullptr;
void (*kx_trace_update_end)() = nullptr;

void kx_trace_event(const char* fmt, ...) {
    if (!kx_trace_sink) return;
    // Most lines fit the stack buffer; a longer one is formatted again in a
    // buffer of its length, so no line is ever cut.
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (n < 0) line[0] = '\0';   // a format the library refused: an empty line
    if (n >= int(sizeof line)) {
        std::vector<char> longer(size_t(n) + 1);
        std::vsnprintf(longer.data(), longer.size(), fmt, again);
        va_end(again);
        kx_trace_sink(TraceKind::kEvent, longer.data());
        return;
    }
    va_end(again);
    kx_trace_sink(TraceKind::kEvent, line);
}
