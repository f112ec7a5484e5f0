#include "weapons/screen/sbuff.h"

#include <cmath>
#include <cstring>

#include "engine/gs_method.h"
#include "engine/ordering_table.h"
#include "engine/system_work.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/memory.h"
#include "platform/vif.h"
#include "weapons/screen/lensflare.h"
#include "world/view_work.h"

// The packet slots lie above the ordering tables' packet space and below the
// fixed GS lists.
static_assert(EE_SBUFF_PKT >= EE_OT_PACKETS + 2 * kOtPacketQwords * 16);
static_assert(EE_SBUFF_PKT + kSbuffPktSlots * kSbuffPktSize <= EE_GS_FIXED_LISTS);

ScratchbuffWork Scratchbuff_work;
YuragiWork Yuragi_work;
NegaWork Nega_work;

const f32 yuragi_param_tbl[kYuragiVertices][2] = {
    {8, 0.033f},   {-12, -0.045f}, {10, -0.051f}, {-11, -0.049f}, {12, 0.057f},  {-10, -0.062f},
    {9, 0.051f},   {-10, -0.052f}, {11, 0.058f},  {-12, -0.055f}, {8, -0.04f},   {-8, 0.04f},
    {11, -0.06f},  {-10, 0.054f},  {9, -0.045f},  {-10, -0.053f}, {12, 0.055f},  {-9, -0.062f},
    {11, 0.058f},  {-12, -0.051f}, {8, 0.045f},   {-10, -0.033f},
};

namespace {

// Screen corners in 12.4 GS coordinates.
constexpr s32 kLeft = 0x6c00, kTop = 0x7900, kRight = 0x9400, kBottom = 0x8700;
constexpr u32 kScratchFrame = 0xa00d2;    // FRAME_1: FBP 210, FBW 10, PSMCT32
constexpr u32 kScratchTbp = 0x1a40;
constexpr u32 kFrameTbp[2] = {0, 0x8c0};
constexpr f32 kPi = 3.1415925f, kTwoPi = 6.283185f;

// TEX0: the buffer at tbp read as a 1,024 x 256 PSMCT32 texture of width 640,
// colour only, modulated.
constexpr u64 tex0(u32 tbp) { return u64(tbp) | u64(10) << 14 | u64(0) << 20 | u64(10) << 26 | u64(8) << 30; }

constexpr u64 xyoffset(u32 y) { return u64(kLeft) | u64(y) << 32; }

void set_look(u16 kind, u16 filter, f32 zoom) {
    ScratchbuffWork& s = Scratchbuff_work;
    s.kind = kind;
    s.filter = filter;
    s.zoom = zoom;
    s.ofs_x = s.ofs_y = 0;
}

bool view_under(const ViewWork& v) { return v.under_water == 1; }

// Steps 0 and 1 of modes 2 and 5: the strong look (kind 2, bilinear) set
// in step 0 and held while the timer runs down. 1 once in step 2.
bool held_look(s16 timer, f32 zoom, u16 alpha) {
    ScratchbuffWork& s = Scratchbuff_work;
    switch (s.step) {
        case 0:
            s.step = 1;
            s.timer = timer;
            set_look(2, 1, zoom);
            s.alpha = alpha;
            return false;
        case 1:
            if (--s.timer <= 0) s.step = 2;
            return false;
        default: return true;
    }
}

// One easing step of modes 2 and 5: the zoom down and the alpha up by their
// steps, each held at its target; 1 when both have reached it.
bool ease(f32 zoom_step, f32 zoom, s32 alpha_step, s32 alpha) {
    ScratchbuffWork& s = Scratchbuff_work;
    s.zoom -= zoom_step;
    const bool zoom_done = s.zoom <= zoom;
    if (zoom_done) s.zoom = zoom;
    s.alpha = u16(s.alpha + alpha_step);
    const bool alpha_done = s.alpha >= alpha;
    if (alpha_done) s.alpha = u16(alpha);
    return zoom_done && alpha_done;
}

// Whether strip vertex i bends: every vertex on a single screen; on a split
// screen the left five columns with the left view under water, the right
// five with the right view; the middle column never.
bool vertex_bends(s32 i) {
    if (!Sys->split_screen) return true;
    if (i <= 9) return view_under(view_block.view[1]);
    if (i >= 12) return view_under(view_block.view[2]);
    return false;
}

// The wobble offset of vertex i in pixels; the phase runs on unless the game
// is paused (a pending soft reset lets it run).
void wobble(s32 i, s32* dx, s32* dy) {
    YuragiWork& y = Yuragi_work;
    const bool frozen = CS_Pause_Work.state != 0 && Sys->soft_reset_pending == 0;
    if (!frozen) {
        y.phase[i] += y.speed[i];
        if (y.phase[i] > kPi) y.phase[i] -= kTwoPi;
        else if (y.phase[i] < -kPi) y.phase[i] += kTwoPi;
    }
    *dx = s32(-y.amplitude[i] * std::sin(y.phase[i]));
    *dy = s32(y.amplitude[i] * std::cos(y.phase[i]) / 3.0f);
    if (*dy == 0) *dy = 1;
}

struct PacketWriter {
    u32 q;
    void put(u64 lo, u64 hi) {
        ee_st64(ee_ptr(q), lo);
        ee_st64(ee_ptr(q + 8), hi);
        q += 16;
    }
    void put32(u32 a, u32 b, u32 c, u32 d) {
        u8* p = ee_ptr(q);
        ee_st32(p, a);
        ee_st32(p + 4, b);
        ee_st32(p + 8, c);
        ee_st32(p + 12, d);
        q += 16;
    }
    void ad(u64 value, u32 reg) { put(value, reg); }
    void tag(u32 nloop, bool eop) { put(gif_tag_lo(nloop, eop, false, 0, GIF_PACKED, 1), GIFD_AD); }
};

}  // namespace

// ---- state ----------------------------------------------------------------------------------

void init_screen() {
    sbuff_init();
    yuragi_init();
    nega_init();
    lensflare_init();
}

void sbuff_init() {
    ScratchbuffWork& s = Scratchbuff_work;
    s.mode = 0;
    s.step = 0;
    set_look(1, 0, 1.0f);
}

void yuragi_init() {
    YuragiWork& y = Yuragi_work;
    y.on = 0;
    for (s32 i = 0; i < kYuragiVertices; i++) {
        y.amplitude[i] = yuragi_param_tbl[i][0] / 2.0f;
        y.speed[i] = yuragi_param_tbl[i][1];
        y.phase[i] = 0.0f;
    }
}

void nega_init() { Nega_work.on = 0; }

s32 sbuff_request(s32 mode) {
    if (Sys->split_screen && mode == 2) return 0;
    Scratchbuff_work.mode = u8(mode);
    Scratchbuff_work.step = 0;
    return 1;
}

s32 die_effect_call() {
    if (!Sys->split_screen) sbuff_request(2);
    return 1;
}

// ---- modes ---------------------------------------------------------------------------------

void sbuff_move() {
    static void (*const sbuff_move_tbl[6])() = {sbuff_move00, sbuff_move01, sbuff_move02,
                                                 sbuff_move03, sbuff_move04, sbuff_move05};
    const u8 mode = Scratchbuff_work.mode;
    if (mode < 6) sbuff_move_tbl[mode]();
}

void sbuff_move00() {}

void sbuff_move01() {
    if (!crr_view) return;
    ScratchbuffWork& s = Scratchbuff_work;
    if (!Sys->split_screen && view_under(*crr_view)) {
        set_look(2, 1, 1.005f);
        s.alpha = 48;
        Yuragi_work.on = 1;
    } else if (Sys->split_screen && (view_under(view_block.view[1]) || view_under(view_block.view[2]))) {
        set_look(1, 0, 1.0f);
        Yuragi_work.on = 1;
    } else {
        set_look(1, 0, 1.0f);
        Yuragi_work.on = 0;
    }
}

// The death effect: a strong zoom with a faint blend held for six frames,
// then both eased back to the look of normal play in nine steps.
void sbuff_move02() {
    if (!crr_view) return;
    const bool under = view_under(*crr_view);
    if (held_look(5, 1.02f, 12)) {
        const f32 zoom = under ? 1.005f : 1.0f;
        const s32 alpha = under ? 48 : 64;
        if (ease((1.02f - zoom) / 8.0f, zoom, (alpha - 12) / 8, alpha)) sbuff_request(1);
    }
    Yuragi_work.on = under ? 1 : 0;
}

void sbuff_move03() {
    set_look(2, 1, 1.0f);
    Scratchbuff_work.alpha = 96;
}

void sbuff_move04() {
    set_look(2, 1, 1.0f);
    Scratchbuff_work.alpha = 80;
}

// The zoom burst: four frames at zoom 1.015, then eased to zoom 1.0 and
// alpha 64, ending in mode 4.
void sbuff_move05() {
    if (held_look(3, 1.015f, 40) && ease(0.00375f, 1.0f, 6, 64)) sbuff_request(4);
}

// ---- the pass packet ------------------------------------------------------------------------

void sbuff_trans(s32 pass) {
    const ScratchbuffWork& s = Scratchbuff_work;
    const u32 parity = Ps2_w->draw_index & 1;
    const bool blend = pass == 1 && s.kind == 2;
    const u32 qwc = pass == 2 ? 79 : blend ? 82 : 78;
    const u32 at = sbuff_packet_slot(parity + 2 * u32(pass));

    PacketWriter w{cpDmaAddEndTag(at, qwc, 1, 0)};
    w.put32(0, 0, vif_code(VIF_FLUSHA), vif_code(VIF_DIRECT, 0, qwc - 1));
    w.tag(pass == 2 ? 6 : 5, false);
    if (pass == 2) w.ad(kScratchFrame, GS_FRAME_1);
    w.ad(xyoffset(kTop), GS_XYOFFSET_1);
    w.ad(s.filter && pass != 2 ? 0x60 : 0, GS_TEX1_1);
    w.ad(5, GS_CLAMP_1);
    w.ad(0x31000, GS_TEST_1);
    w.ad(tex0(pass == 2 ? kFrameTbp[parity] : kScratchTbp), GS_TEX0_1);
    if (blend) {
        w.tag(2, false);
        w.ad(0, GS_PABE);
        w.ad(0x64 | u64(s.alpha & 0xff) << 32, GS_ALPHA_1);
    }

    w.put(gif_tag_lo(kYuragiVertices, false, true, blend ? 0x54 : 0x14, GIF_PACKED, 3),
          GIFD_ST | GIFD_RGBAQ << 4 | GIFD_XYZ2 << 8);
    const bool on = Yuragi_work.on != 0;
    const bool scaled = pass == 1 || s.zoom > 1.0f;
    const s32 width = s32(640.0f * s.zoom), height = s32(224.0f * s.zoom);
    for (s32 i = 0; i < kYuragiVertices; i++) {
        const s32 k = i / 2;
        const bool bottom = i & 1;
        s32 dx = 0, dy = 0;
        if (pass == 1 && on && vertex_bends(i)) wobble(i, &dx, &dy);
        s32 x, y;
        if (scaled) {
            x = 2048 + s.ofs_x - width / 2 + width * k / 10 + dx;
            y = 2048 + s.ofs_y + (bottom ? height / 2 : -(height / 2)) + dy;
        } else {
            x = 1728 + 64 * k + dx;
            y = (bottom ? 2160 : 1936) + dy;
        }
        x *= 16;
        y *= 16;
        // The wobble never pulls the strip's edges inside the screen.
        if (on) {
            if (i <= 1 && x > kLeft) x = kLeft;
            if (i >= 20 && x < kRight) x = kRight;
            if (!bottom && y > kTop) y = kTop;
            if (bottom && y < kBottom) y = kBottom;
        }
        const f32 sc = (1.0f + 639.0f * f32(k) / 10.0f) / 1024.0f;
        const f32 tc = bottom ? 0.875f : 0.00390625f;
        w.put32(f32_bits(sc), f32_bits(tc), f32_bits(1.0f), 0);
        w.put32(128, 128, 128, 128);
        w.put32(u32(x) & 0xffff, u32(y) & 0xffff, 0, 0);
    }

    w.tag(blend ? 4 : 3, true);
    if (blend) w.ad(0x44, GS_ALPHA_1);
    w.ad(xyoffset(kTop + (Ps2_w->field ? 8 : 0)), GS_XYOFFSET_1);
    w.ad(0x70000, GS_TEST_1);
    w.ad(0x60, GS_TEX1_1);
    cpDmaAddQueue(dma_que_word(kDmaQueChain, at), 1);
}

// The negative flash: nothing in the game switches it on, so there is never
// anything to draw.
void nega_trans() {}
