// The GS traffic of a run written to a file when KX_GS_RECORD names one: every
// reset, general and privileged register write, single-pixel write and
// display read-out, in order. tests/bench/gs_play.cpp draws such a recording
// again, for the benchmark of scenes that only the tests build.
#include "platform/gs_record.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* open_recording() {
    const char* path = std::getenv("KX_GS_RECORD");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::fprintf(stderr, "KX_GS_RECORD: cannot write %s\n", path);
    return f;
}

std::FILE* const g_file = open_recording();

}  // namespace

bool g_gs_recording = g_file != nullptr;

void gs_record(u32 op, u32 a, u64 b, u64 c) {
    if (!g_file) return;
    const GsRecord r{op, a, b, c};
    std::fwrite(&r, sizeof r, 1, g_file);
    if (op == GS_REC_DISPLAY) std::fflush(g_file);
}
