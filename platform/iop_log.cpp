#include "platform/iop_log.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Start-up makes a few dozen calls; a retry loop that runs away is stopped by
// the stand-ins long before this, so the list never grows without bound.
constexpr std::size_t kMaxEntries = 1u << 16;
std::vector<std::string> g_log;
}  // namespace

void kx_iop_log_add(const char* fmt, ...) {
    if (g_log.size() >= kMaxEntries) return;
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    g_log.emplace_back(line);
}

const std::vector<std::string>& kx_iop_log() { return g_log; }
void kx_iop_log_clear() { g_log.clear(); }
