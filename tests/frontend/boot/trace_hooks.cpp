// Strong versions of the draw-pass and mode stand-ins: each logs its call
// (the main menu, the arcade game, the free battle and the campaign, modes 2 to 5, are the real ones; the full-screen copy's passes
// show as their queue entries).
#include "fixture.h"

std::vector<TraceEvent> g_trace;
void (*g_main_demo_hook)() = nullptr;

void trace(const std::string& name) {
    g_trace.push_back({name, dma_que(Ps2_w->draw_index, 1)->count});
}

// Mode 1 is the real attract loop in the game; the test program links with
// the mode table's call to it wrapped, so the frame tests see this log in its
// place and the hook stands for what the loop does in a frame.
extern "C" void __wrap__Z8MainDemov() {
    trace("MainDemo");
    if (g_main_demo_hook) g_main_demo_hook();
}
// The stage draws are real; the test program links with their calls from
// the frame loop wrapped (CMakeLists.txt), so these log them instead.
extern "C" void __wrap__Z11Stage_transv() { trace("Stage_trans"); }
extern "C" void __wrap__Z15Stage_trans_subPhiiif(u8*, s32 flags, s32, s32 fog, f32) {
    trace("Stage_trans_sub" + std::to_string(flags) + "/" + std::to_string(fog));
}
