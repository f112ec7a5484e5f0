#include "engine/trace.h"

#include <cstdarg>
#include <cstdio>

TraceSink kx_trace_sink = nullptr;
void (*kx_trace_update_end)() = nullptr;

void kx_trace_event(const char* fmt, ...) {
    if (!kx_trace_sink) return;
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    kx_trace_sink(TraceKind::kEvent, line);
}
