#include "platform/libgraph.h"

#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/vclock.h"
#include "platform/vif.h"

namespace {
GsVCallback g_vcallback = nullptr;
void vblank_trampoline() {
    if (g_vcallback) g_vcallback(0);
}

// The mode the last sceGsResetGraph chose.
struct GraphMode {
    bool interlace = true;
    bool ntsc = false;
    bool frame_mode = true;
};
GraphMode gmode;

constexpr u64 kQOne = u64(0x3f800000u) << 32;   // RGBAQ with Q = 1.0
constexpr u32 kCentre = 2048;

u64 ad_tag(u32 nloop, bool eop) { return gif_tag_lo(nloop, eop, false, 0, GIF_PACKED, 1); }

u32 page_height(u32 psm) {
    switch (psm) {
        case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: return 64;
        case PSMT8: return 64;
        case PSMT4: return 128;
        default: return 32;
    }
}

u64 test_value(int ztest) {
    // No depth test keeps the test on and passes everything (writes are masked).
    u32 ztst = ztest == 0 ? 1 : u32(ztest) & 3;
    return (1u << 16) | (ztst << 17);
}

void set_draw_env(GsDrawEnv1* d, int ctx, u32 fbp, u32 fbw, u32 psm, u32 w, u32 h, u32 zbp, int ztest,
                  u32 zpsm) {
    u32 o = ctx == 2 ? 1 : 0;
    d->frame = {u64(fbp) | (u64(fbw) << 16) | (u64(psm & 0x3f) << 24), u64(GS_FRAME_1 + o)};
    d->zbuf = {u64(zbp) | (u64(zpsm & 0xf) << 24) | (u64(ztest == 0) << 32), u64(GS_ZBUF_1 + o)};
    u64 ofx = u64(kCentre - (w >> 1)) << 4, ofy = u64(kCentre - (h >> 1)) << 4;
    d->xyoffset = {ofx | (ofy << 32), u64(GS_XYOFFSET_1 + o)};
    d->scissor = {(u64(w - 1) << 16) | (u64(h - 1) << 48), u64(GS_SCISSOR_1 + o)};
    d->prmodecont = {1, GS_PRMODECONT};
    d->colclamp = {1, GS_COLCLAMP};
    d->dthe = {u64(psm == PSMCT16 || psm == PSMCT16S), GS_DTHE};
    d->test = {test_value(ztest), u64(GS_TEST_1 + o)};
}

void set_clear(GsClear* c, u32 w, u32 h, int ztest) {
    u64 x0 = u64(kCentre - (w >> 1)) << 4, y0 = u64(kCentre - (h >> 1)) << 4;
    c->test_a = {(1u << 16) | (1u << 17), GS_TEST_1};   // depth test ALWAYS
    c->prim = {6, GS_PRIM};                             // sprite, context 1
    c->rgbaq = {kQOne, GS_RGBAQ};
    c->xyz_a = {x0 | (y0 << 16), GS_XYZ2};
    c->xyz_b = {(x0 + (u64(w) << 4)) | ((y0 + (u64(h) << 4)) << 16), GS_XYZ2};
    c->test_b = {test_value(ztest), GS_TEST_1};
}

void put_disp_env(const GsDispEnv& d) {
    gs_priv_write(GS_P_PMODE, d.pmode);
    gs_priv_write(GS_P_SMODE2, d.smode2);
    gs_priv_write(GS_P_DISPFB2, d.dispfb);
    gs_priv_write(GS_P_DISPLAY2, d.display);
    gs_priv_write(GS_P_BGCOLOR, d.bgcolor);
}

// Sends a GIF packet held in host memory (a library record) on path 3.
void put_packet(const void* p, u32 qwc) { gif_path_write(3, static_cast<const u8*>(p), qwc); }

int half_offset(GsDrawEnv1* d, short cx, short cy, short halfoff) {
    u32 w = u32(d->scissor.data >> 16 & 0x7ff) + 1, h = u32(d->scissor.data >> 48 & 0x7ff) + 1;
    u64 ofx = u64(u32(cx - s32(w >> 1)) << 4) & 0xffff;
    u64 ofy = (u64(u32(cy - s32(h >> 1)) << 4) + (halfoff ? 8 : 0)) & 0xffff;
    d->xyoffset.data = ofx | (ofy << 32);
    return 0;
}
}  // namespace

int sceGsResetGraph(short mode, short inter, short omode, short ffmode) {
    kx_vclock_set_ntsc(omode == 2);
    gmode.interlace = inter != 0;
    gmode.ntsc = omode == 2;
    gmode.frame_mode = ffmode != 0;
    if (mode == 0) {
        gs_priv_reset();
        sceGsResetPath();
    }
    GsPrivRegs& r = gs_priv();
    u64 cmod = gmode.ntsc ? 2 : 3;
    // RC 4, LC 32, T1248 1, CMOD, PRST 1, SPML 4, CLKSEL 1, NVCK 1, SLCK2 1, VCKSEL 1.
    r.smode1 = 4 | (32u << 3) | (1u << 10) | (cmod << 13) | (1u << 16) | (4u << 21) | (1ull << 30) |
               (1ull << 32) | (1ull << 33) | (1ull << 34);
    r.smode2 = u64(gmode.interlace) | (u64(gmode.frame_mode) << 1);
    r.pmode = 0;  // nothing shown until a display environment is put
    r.imr = 0xff00;
    return 0;
}

void sceGsResetPath() {
    vif1_reset();
    gif_reset();
}

int sceGsSyncPath(int mode, u16 timeout) {
    static bool warned = false;
    for (int path = 1; path <= 3; path++) {
        if (!gif_path_idle(path) && !warned) {
            kx_log("gs", "GIF path %d stopped inside a packet (no EOP tag yet); reported once", path);
            warned = true;
        }
    }
    return 0;
}

GsVCallback sceGsSyncVCallback(GsVCallback func) {
    GsVCallback old = g_vcallback;
    g_vcallback = func;
    kx_set_vblank_callback(func ? vblank_trampoline : nullptr);
    return old;
}

void sceGsSetDefDispEnv(GsDispEnv* disp, short psm, short w, short h, short dx, short dy) {
    if (w <= 0) w = 640;
    if (h <= 0) h = 224;
    u32 magh = 2560u / u32(w);
    magh = magh ? magh - 1 : 0;
    if (magh > 15) magh = 15;
    u32 dw = u32(w) * (magh + 1) - 1;
    bool frame = gmode.interlace && gmode.frame_mode;
    u32 dh = frame ? 2u * u32(h) - 1 : u32(h) - 1;
    u32 base_x = gmode.ntsc ? 652 : 680;
    u32 base_y = gmode.ntsc ? 26 : 37;
    if (gmode.interlace) base_y *= 2;  // DY counts frame lines
    // PMODE: circuit 2 on, CRTMD 1, alpha from ALP, AMOD 1, ALP 0.
    disp->pmode = 0x66;
    disp->smode2 = u64(gmode.interlace) | (u64(gmode.frame_mode) << 1);
    disp->dispfb = gs_dispfb(0, (u32(w) + 63) / 64, u32(psm), 0, 0);
    disp->display = gs_display(base_x + u32(dx) * (magh + 1), base_y + u32(dy), magh, 0, dw, dh);
    disp->bgcolor = 0;
}

int sceGsSetDefDBuffDc(GsDBuffDc* db, short psm, short w, short h, short ztest, short zpsm, short clear) {
    u32 fbw = (u32(w) + 63) / 64;
    u32 ph = page_height(u32(psm));
    u32 fbp1 = fbw * ((u32(h) + ph - 1) / ph);
    u32 zbp = 2 * fbp1;
    sceGsSetDefDispEnv(&db->disp[0], psm, w, h, 0, 0);
    sceGsSetDefDispEnv(&db->disp[1], psm, w, h, 0, 0);
    db->disp[1].dispfb = (db->disp[1].dispfb & ~0x1ffull) | fbp1;
    u32 nloop = clear ? 22 : 16;
    db->tag0 = {ad_tag(nloop, true), GIFD_AD};
    db->tag1 = db->tag0;
    // Buffer 0 shows page 0 and draws into buffer 1; buffer 1 the other way.
    set_draw_env(&db->draw0_1, 1, fbp1, fbw, u32(psm), u32(w), u32(h), zbp, ztest, u32(zpsm));
    set_draw_env(&db->draw0_2, 2, fbp1, fbw, u32(psm), u32(w), u32(h), zbp, ztest, u32(zpsm));
    set_draw_env(&db->draw1_1, 1, 0, fbw, u32(psm), u32(w), u32(h), zbp, ztest, u32(zpsm));
    set_draw_env(&db->draw1_2, 2, 0, fbw, u32(psm), u32(w), u32(h), zbp, ztest, u32(zpsm));
    set_clear(&db->clear0, u32(w), u32(h), ztest);
    set_clear(&db->clear1, u32(w), u32(h), ztest);
    return 0;
}

int sceGsSwapDBuffDc(GsDBuffDc* db, int id) {
    if (id & 1) {
        put_disp_env(db->disp[1]);
        put_packet(&db->tag1, u32(db->tag1.lo & 0x7fff) + 1);
    } else {
        put_disp_env(db->disp[0]);
        put_packet(&db->tag0, u32(db->tag0.lo & 0x7fff) + 1);
    }
    return 0;
}

int sceGsSetHalfOffset(GsDrawEnv1* draw, short cx, short cy, short halfoff) {
    return half_offset(draw, cx, cy, halfoff);
}

int sceGsSetHalfOffset2(GsDrawEnv2* draw, short cx, short cy, short halfoff) {
    return half_offset(draw, cx, cy, halfoff);
}

namespace {
u32 image_qwords(u32 psm, u32 w, u32 h) {
    u32 bits;
    switch (psm) {
        case PSMCT24: case PSMZ24: bits = 24; break;
        case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: bits = 16; break;
        case PSMT8: case PSMT8H: bits = 8; break;
        case PSMT4: case PSMT4HL: case PSMT4HH: bits = 4; break;
        default: bits = 32; break;
    }
    return u32((u64(w) * h * bits + 127) / 128);
}
}  // namespace

int sceGsSetDefLoadImage(GsLoadImage* lp, short dbp, short dbw, short dpsm, short x, short y, short w, short h) {
    lp->tag0 = {ad_tag(4, false), GIFD_AD};
    lp->bitbltbuf = {(u64(u32(dbp) & 0x3fff) << 32) | (u64(u32(dbw) & 0x3f) << 48) | (u64(u32(dpsm) & 0x3f) << 56),
                     GS_BITBLTBUF};
    lp->trxpos = {(u64(u32(x) & 0x7ff) << 32) | (u64(u32(y) & 0x7ff) << 48), GS_TRXPOS};
    lp->trxreg = {u64(u32(w) & 0xfff) | (u64(u32(h) & 0xfff) << 32), GS_TRXREG};
    lp->trxdir = {0, GS_TRXDIR};
    u32 size = image_qwords(u32(dpsm), u32(w), u32(h));
    lp->tag1 = {gif_tag_lo(size < 0x7fff ? size : 0x7fff, true, false, 0, GIF_IMAGE, 0), 0};
    return 0;
}

int sceGsExecLoadImage(GsLoadImage* lp, u32 src) {
    put_packet(lp, 5);
    // The data goes in IMAGE tags of at most 0x7fff qwords each.
    u32 left = image_qwords(u32(lp->bitbltbuf.data >> 56) & 0x3f, u32(lp->trxreg.data) & 0xfff,
                            u32(lp->trxreg.data >> 32) & 0xfff);
    DmaChan* gif = sceDmaGetChan(2);
    do {
        u32 n = left < 0x7fff ? left : 0x7fff;
        GsGifTagRec t{gif_tag_lo(n, left == n, false, 0, GIF_IMAGE, 0), 0};
        put_packet(&t, 1);
        if (n) sceDmaSendN(gif, src, int(n));
        src += n * 16;
        left -= n;
    } while (left);
    return 0;
}
