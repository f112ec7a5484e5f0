// The battle trace: while a sink is installed, the battle update, the routines
// that stand in for parts not built yet and the routines that make sounds,
// voice lines, vibrations and lights report each call, so that a run can be
// compared with an earlier one line by line. Without a sink nothing is
// formatted and nothing is called.
#pragma once
#include "platform/types.h"

enum class TraceKind : u8 {
    kCall,    // a routine ran (its name)
    kEvent,   // a request with its arguments
};
using TraceSink = void (*)(TraceKind kind, const char* text);
extern TraceSink kx_trace_sink;
// Called at the end of each battle update while a sink is installed.
extern void (*kx_trace_update_end)();

// Formats one event line, of any length.
void kx_trace_event(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#define KX_TRACE_CALL(name)                                     \
    do {                                                        \
        if (kx_trace_sink) kx_trace_sink(TraceKind::kCall, name); \
    } while (0)
#define KX_TRACE(...)                                      \
    do {                                                   \
        if (kx_trace_sink) kx_trace_event(__VA_ARGS__);    \
    } while (0)
