#include "platform/log.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool g_quiet = false;
KxFatalHandler g_fatal_handler = nullptr;
}  // namespace

void kx_log(const char* tag, const char* fmt, ...) {
    if (g_quiet) return;
    std::fprintf(stderr, "[%s] ", tag);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}

void kx_fatal(const char* fmt, ...) {
    char msg[2048];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    if (g_fatal_handler) g_fatal_handler(msg);
    std::fprintf(stderr, "kestrax: fatal: %s\n", msg);
    std::fflush(stderr);
    std::exit(2);
}

void kx_log_set_quiet(bool quiet) { g_quiet = quiet; }
bool kx_log_quiet() { return g_quiet; }
void kx_set_fatal_handler(KxFatalHandler handler) { g_fatal_handler = handler; }

std::string kx_escape(std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c > 0x7e) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}
