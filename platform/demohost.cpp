/*
 * Keeps the argument list at the start call, turning five of its entries into 16-bit values, and
 * hands the same list to the end action before the run exits. Only the argv pointer is kept, so
 * the strings must live until vrkaDemoEnd.
 */
#include "platform/demohost.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace {

int g_argc = 0;
char** g_argv = nullptr;
KxDemoEndAction g_end_action = nullptr;

u16 host_value(int index, const char* text) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // strtol alone would accept "12x" as 12 and cap a huge number; end exposes the leftover or
    // empty text, errno the overflow.
    if (end == text || *end != 0 || errno != 0 || v < 0 || v > 0xffff) {
        kx_log("demohost", "argument %d \"%s\" is not a number from 0 to 65535; 0 is used", index, text);
        return 0;
    }
    return u16(v);
}

void default_end(int argc, char** argv) {
    std::fflush(stdout);
    std::fprintf(stderr, "kestrax: returned to the demo-disc host (cdrom0:\\VRKA_DD\\VRKA_DD.ELF;1) with %d argument%s\n",
                 argc, argc == 1 ? "" : "s");
    std::fflush(stderr);
}

}  // namespace

void vrkaDemoStart(int argc, char** argv, u16* language, u16* aspect, u16* playmode, u16* to_inactive,
                   u16* to_gameplay) {
    g_argc = argc;
    g_argv = argv;
    u16* out[5] = {language, aspect, playmode, to_inactive, to_gameplay};
    for (int i = 0; i < 5; i++) *out[i] = argc >= 6 ? host_value(i + 1, argv[i + 1]) : 0;
}

void vrkaDemoEnd() {
    (g_end_action ? g_end_action : default_end)(g_argc, g_argv);
    std::exit(0);
}

void kx_demohost_set_end_action(KxDemoEndAction action) { g_end_action = action; }
