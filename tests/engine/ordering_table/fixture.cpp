/*
 * Brings the emulated machine to a known state, logs GS register writes in g_writes, and builds
 * and sends small packets for the tests.
 */
#include "fixture.h"
#include "tests/common/console_reset.h"

Writes g_writes;
void record_write(u32 reg, u64 value) { g_writes.emplace_back(reg, value); }

void OtDraw::SetUp() {
    kx_test_console_reset();
    SystemWorkInit();
    Otwork_setup();
    Otwork_init();
    Gs_method_clear();
    Ps2_w->fog_last = 0xff;
    g_writes.clear();
    gif_set_sink(record_write);
}

void OtDraw::send_frame() {
    // The flip comes first, because the queue to send belongs to the buffer index the frame was
    // built with.
    Ps2_w->draw_index ^= 1;
    cpDmaStartQueue(1);
    while (cpDmaWorkingCk(1)) {
    }
    Otwork_init();
    Gs_method_clear();
}

u32 put_marker_chain(u32 at, u32 marker, bool irq) {
    cpDmaAddEndTag(at, 2, irq ? 1 : 0, 0);
    cpDmaAddVIFTag2(at, 2);
    ee_st64(ee_ptr(at + 16), gif_tag_lo(1, true, false, 0, GIF_PACKED, 1));
    ee_st64(ee_ptr(at + 24), GIFD_AD);
    ee_st64(ee_ptr(at + 32), marker);
    ee_st64(ee_ptr(at + 40), GS_LABEL);
    return at;
}

std::vector<u64> labels() {
    std::vector<u64> m;
    for (auto& w : g_writes)
        if (w.first == GS_LABEL) m.push_back(w.second);
    return m;
}
