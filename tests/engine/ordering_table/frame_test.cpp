/*
 * Drives the ordering tables, the fades and the double buffer, and checks what reaches the GS. For
 * strips, a record is written into emulated memory, linked with AddPrim0, turned into packets by
 * Ot_draw and sent by send_frame, after which the recorded register writes are compared. A fade
 * takes another route: Fade registers a draw, GameTrans runs the registered callbacks and FadeSet
 * then queues it. The buffer tests check the display environments and the swap made in the
 * vertical blank callback. The last test joins these paths and compares a hash of the displayed
 * picture.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <functional>

#include "fixture.h"
#include "helpers.h"
#include "host/video.h"
#include "world/work_trans.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "services/keyconf.h"
#include "tests/common/golden_store.h"
#include "tests/common/test_paths.h"

namespace {

// ---- 3D strips -----------------------------------------------------------------------

// A sub-kind 1 textured strip of n vertices at kTestArea; vertex i at x = i,
// y = i & 1 (a zigzag), z = 0; `outside` puts one vertex beyond the clip volume.
void strip3d(u32 n, s32 outside) {
    // The record takes the first 0x70 bytes, with the vertex count at 0x0c and the vertices'
    // address at 0x60; the vertices start at 0x1000 and take 64 bytes each. Positions step by 0.1,
    // so five vertices reach x = 0.4, and an outside of -1 moves none of them.
    u8* r = ee_ptr(kTestArea);
    std::memset(r, 0, 0x70);
    ee_st32(r, u32(kLinkStrip3D) << 28);
    ee_st32(r + 4, prim_flags(1, kPrimTextured));
    ee_st32(r + 8, 0);
    ee_st16(r + 0x0c, u16(n));
    f32 unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(r + 0x10, unit, 64);
    f32 factor[4] = {128, 128, 128, 128};
    std::memcpy(r + 0x50, factor, 16);
    u32 verts = kTestArea + 0x1000;
    ee_st32(r + 0x60, verts);
    for (u32 i = 0; i < n; i++) {
        f32 v[16] = {f32(i) * 0.1f, f32(i & 1) * 0.1f, 0, 1, 0, 0, 0, 0, 64, 64, 64, 128, 0, 0, 1, 0};
        if (s32(i) == outside) v[0] = 5.0f;
        std::memcpy(ee_ptr(verts + 64 * i), v, 64);
    }
}

TEST_F(OtDraw, AClippedStripVertexKeepsItsPlaceInTheLoop) {
    strip3d(5, 2);
    AddPrim0(Ot_Opaque, 0, ee_ptr(kTestArea));
    Ot_draw(Ot_Opaque, 0);
    send_frame();
    // Every vertex sends ST, RGBAQ and a position; the clipped one and the two
    // after it do not close a triangle (XYZF3).
    std::vector<u32> regs;
    for (auto& w : g_writes)
        if (w.first == GS_ST || w.first == GS_RGBAQ || w.first == GS_XYZF2 || w.first == GS_XYZF3) regs.push_back(w.first);
    std::vector<u32> want;
    for (u32 i = 0; i < 5; i++) {
        want.push_back(GS_ST);
        want.push_back(GS_RGBAQ);
        // The triangle closed by vertex i uses i - 2, i - 1 and i. Vertex 2 is the clipped one, so
        // the triangles closed by 2, 3 and 4 all contain it, and just the first two vertices use
        // XYZF2.
        want.push_back(i >= 2 ? GS_XYZF3 : GS_XYZF2);
    }
    EXPECT_EQ(regs, want);
    EXPECT_EQ(g_writes.back().first, u32(GS_XYZF3));
}

TEST_F(OtDraw, AStripThatDoesNotFitTheLayerIsRefused) {
    // 400 textured vertices need 4 + 1,200 quadwords: more than layer 0 holds.
    tile(kTestArea + 0x800, 3);
    AddPrim0(Ot_Opaque, 0, ee_ptr(kTestArea + 0x800));
    strip3d(400, -1);
    AddPrim0(Ot_Opaque, 1, ee_ptr(kTestArea));
    Ot_draw(Ot_Opaque, 0);
    send_frame();
    u32 positions = 0;
    for (auto& w : g_writes) positions += w.first == GS_XYZF2 || w.first == GS_XYZF3;
    // No part of the strip may be sent, while the tile added at another depth still arrives: a
    // refused record must not take the layer's other work with it.
    EXPECT_EQ(positions, 0u);
    EXPECT_EQ(colours(), (std::vector<u64>{3}));
}

// ---- fades ---------------------------------------------------------------------------

TEST_F(OtDraw, FadesEndOnTheFrameCountsTheyWereGiven) {
    // The first number works as a speed: the expected calls fit a step towards 128 of half its
    // value, at least 1. So 8 gives steps of 4 and 128 / 4 = 32 calls, 64 gives steps of 32 and 4
    // calls, and 0 and 1 both end up at 128 calls.
    struct { s32 frames; s32 end_call; } cases[] = {{8, 32}, {0, 128}, {1, 128}, {64, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        FadeInit(1, c.frames);
        s32 call = 0, covered = 0, done = 0;
        while (!done && call < 1000) {
            done = Fade(1);
            call++;
            if (!covered && FadeAlpha == 128) covered = call;
        }
        EXPECT_EQ(covered, c.end_call);
        EXPECT_EQ(call, c.end_call + 2);   // two frames of hold
        EXPECT_EQ(Fade(1), 1);             // already complete
    }
    // White, then back the other way at the same speed.
    FadeInitCol(1, 8, 0xffffff);
    while (!Fade(1)) {
    }
    EXPECT_EQ(FadeColor[0] & FadeColor[1] & FadeColor[2], 0xff);
    // Starts at 1 because the call that ends the loop is not counted inside it.
    s32 calls = 1;
    while (!Fade(0)) calls++;
    EXPECT_EQ(FadeAlpha, 0);
    EXPECT_EQ(calls, 32);   // the hold was used up by the fade out
}

TEST_F(OtDraw, AFadeIsDrawnOnlyInFramesThatRegisterIt) {
    FadeInitCol(1, 128, 0x102030);
    GameTransReset();
    Fade(1);   // 64: half covered, draw registered
    FadeSet();
    EXPECT_EQ(dma_que(Ps2_w->draw_index, 1)->count, 0);   // not requested until the callbacks run
    GameTrans();
    FadeSet();
    send_frame();
    ASSERT_EQ(g_writes.size(), 24u);
    // The colour argument has red in its top byte, while RGBAQ has red lowest, so 0x102030 becomes
    // 0x302010 with the alpha 64 (0x40) above it.
    EXPECT_EQ(g_writes[3], RegWrite(GS_RGBAQ, 0x40302010ull | (1ull << 32)));
    EXPECT_EQ(g_writes[4], RegWrite(GS_XYZ2, gxy(0, 0)));
    EXPECT_EQ(g_writes[23], RegWrite(GS_XYZ2, gxy(640, 224)));
    // A frame that does not register it: nothing.
    GameTransReset();
    FadeSet();
    GameTrans();
    FadeSet();
    EXPECT_EQ(dma_que(Ps2_w->draw_index, 1)->count, 0);
}

// ---- double buffer -------------------------------------------------------------------

TEST_F(OtDraw, TheScreenPositionFollowsTheOptionAndTheFrequency) {
    // The last number is the expected shift of DISPLAY's vertical field from the library default.
    // PAL adds 32 and each unit of y moves two lines, so y = -2 gives 32 - 4 = 28, and y = 3 gives
    // 6 on NTSC. Each unit of x moves the horizontal field by 4.
    struct { bool ntsc; s16 x, y; s32 lines; } cases[] = {{false, 0, 0, 32}, {true, 0, 0, 0}, {true, 0, 3, 6},
                                                           {false, 4, -2, 28}};
    for (const auto& c : cases) {
        sceGsResetGraph(0, 1, c.ntsc ? 2 : 3, 1);
        Sys->ntsc = c.ntsc;
        CS_Option_Work.screen_x = c.x;
        CS_Option_Work.screen_y = c.y;
        // Has to follow the option and the ntsc flag, as it works out both display environments
        // from them.
        P_GsSetDefDBuff(1);
        GsDispEnv base;
        sceGsSetDefDispEnv(&base, PSMCT32, 640, 224, 0, 0);
        for (const GsDispEnv& d : Ps2_w->dbuff.disp) {
            EXPECT_EQ(s32(d.display >> 12 & 0x7ff) - s32(base.display >> 12 & 0x7ff), c.lines);
            EXPECT_EQ(s32(d.display & 0xfff) - s32(base.display & 0xfff), 4 * c.x);
        }
        EXPECT_EQ(Ps2_w->dbuff.disp[1].dispfb & 0x1ff, kFramePage1);
    }
    CS_Option_Work.screen_x = CS_Option_Work.screen_y = 0;
}

TEST_F(OtDraw, TheVblankSwapsOnRequestWithTheFieldsHalfLine) {
    sceGsResetGraph(0, 1, 3, 1);
    P_GsSetDefDBuff(1);
    sceGsSyncVCallback(Interrupt);
    Ps2_w->draw_index = 1;
    Ps2_w->swap_request = 1;
    u32 counter = Sys2->vblank_counter;
    kx_vclock_advance_to_vblank();
    EXPECT_EQ(Ps2_w->swap_request, 0);
    EXPECT_EQ(Sys2->vblank_counter, counter + 1);
    EXPECT_EQ(gs_priv().dispfb2, Ps2_w->dbuff.disp[1].dispfb);
    u32 field = Ps2_w->field;
    u64 ofy = Ps2_w->dbuff.draw0_1.xyoffset.data >> 32;
    // OFY counts sixteenths of a line. Half of the 224 lines is 112, so the base is (2048 - 112) *
    // 16 = 30976, and a nonzero field adds 8, half a line.
    EXPECT_EQ(ofy, u64((2048 - 112) * 16 + (field ? 8 : 0)));
    EXPECT_EQ(DGET_T0_COUNT(), 0u);
    g_writes.clear();
    kx_vclock_advance_to_vblank();   // no request: no swap
    EXPECT_TRUE(g_writes.empty());
    // Takes the handler out again, or a later test that advances the clock could run it.
    sceGsSyncVCallback(nullptr);
}

// ---- a whole frame -------------------------------------------------------------------

bool real_gs() {
    // A core that stores nothing cannot return the value just written, so one pixel tells the two
    // apart. The probe leaves that pixel behind, which is why the caller resets the core
    // afterwards.
    gs_write_pixel(PSMCT32, 0, 10, 1, 1, 0x12345678);
    return gs_read_pixel(PSMCT32, 0, 10, 1, 1) == 0x12345678;
}

// One frame holding every 2D kind, a Gouraud strip, lines and a half fade,
// built into the ordering tables and sent through queue, handlers, DMA, VIF1,
// GIF and GS; the picture is kept as a PNG with its hash.
TEST_F(OtDraw, GoldenFrame) {
    gif_set_sink(nullptr);
    gs_core_reset();
    if (!real_gs()) GTEST_SKIP() << "GS core not in this build";
    gs_core_reset();
    sceGsResetGraph(0, 1, 3, 1);
    P_GsSetDefDBuff(1);
    Set_back_color(0x20, 0x28, 0x40, 0x80);
    sceGsSyncVCallback(Interrupt);
    put_texture();
    // A checker picture for the textured kinds.
    for (u32 y = 0; y < 128; y++)
        for (u32 x = 0; x < 256; x++)
            gs_write_pixel(PSMCT32, 0x2300, 4, x, y, ((x / 16 + y / 16) & 1) ? 0x80ffc040u : 0x8040a0ffu);

    Gs_method_set(gs_reset_tbl, 15, 0);
    u32 at = kTestArea + 0x10000;
    // The table links records by address and Ot_draw reads them later, so each one keeps its own
    // 0x80 bytes. The memory is zeroed first, which settles the fields that fill does not write.
    auto add = [&](u32 depth, const std::function<void(Rec&)>& fill, u32 kind, u32 flags) {
        std::memset(ee_ptr(at), 0, 0x80);
        Rec r{at};
        r.w32(0, u32(kLink2D) << 28).w32(4, prim_flags(kind, flags));
        fill(r);
        AddPrim0(Ot_Cockpit, depth, ee_ptr(at));
        at += 0x80;
    };
    // The shapes sit in rows at y 20 to 70, 90 to 140 and 160 to 210, so a kind that goes wrong
    // shows in its own place. Colours have red in the low byte and alpha in the high one.
    add(1, [](Rec& r) { r.w32(8, 0x800000ff).xy(0x0c, 20, 20, 1).xy(0x14, 80, 20, 1).xy(0x1c, 50, 70, 1); }, 0, 0);
    add(1, [](Rec& r) { r.w32(8, kTex).w32(0x0c, 0x80808080).xy(0x10, 100, 20, 1).w32(0x18, uvw(0, 0))
                            .xy(0x1c, 160, 20, 1).w32(0x24, uvw(64, 0)).xy(0x28, 130, 70, 1).w32(0x30, uvw(32, 64)); }, 1, T);
    add(1, [](Rec& r) { r.w32(8, 0x800000ff).xy(0x0c, 180, 20, 1).w32(0x14, 0x8000ff00).xy(0x18, 240, 20, 1)
                            .w32(0x20, 0x80ff0000).xy(0x24, 210, 70, 1); }, 2, kPrimGouraud);
    add(1, [](Rec& r) { r.w32(8, kTex).w32(0x0c, 0x800000ff).xy(0x10, 260, 20, 1).w32(0x18, uvw(0, 0))
                            .w32(0x1c, 0x8000ff00).xy(0x20, 320, 20, 1).w32(0x28, uvw(64, 0))
                            .w32(0x2c, 0x80ff0000).xy(0x30, 290, 70, 1).w32(0x38, uvw(32, 64)); }, 3, T | kPrimGouraud);
    add(1, [](Rec& r) { r.w32(8, kTex).w32(0x0c, 0x80808080).xy(0x10, 340, 20, 1).w32(0x18, uvw(0, 0))
                            .w16(0x1c, 60).w16(0x1e, 50); }, 8, T);
    add(1, [](Rec& r) { r.w32(8, 0x80ffffff).xy(0x0c, 420, 20, 1).w16(0x14, 40).w16(0x16, 40); }, 9, 0);
    add(1, [](Rec& r) { r.w32(8, 0x80ffffff).xy(0x0c, 480, 20, 1).xy(0x14, 540, 70, 1); }, 10, 0);
    add(1, [](Rec& r) { r.w32(8, 0x800000ff).xy(0x0c, 560, 20, 1).w32(0x14, 0x80ffff00).xy(0x18, 620, 70, 1); }, 11, kPrimGouraud);
    add(1, [](Rec& r) { r.w32(8, 0x8000ffff).xy(0x0c, 20, 90, 1).xy(0x14, 80, 90, 1).xy(0x1c, 50, 140, 1); }, 12, 0);
    add(1, [](Rec& r) { r.w32(8, 0x800000ff).xy(0x0c, 100, 90, 1).w32(0x14, 0x8000ff00).xy(0x18, 160, 90, 1)
                            .w32(0x20, 0x80ff0000).xy(0x24, 130, 140, 1); }, 13, kPrimGouraud);
    add(1, [](Rec& r) { r.w32(8, 0x80ff00ff).xy(0x0c, 180, 90, 1).xy(0x14, 240, 90, 1).xy(0x1c, 240, 140, 1)
                            .xy(0x24, 180, 140, 1); }, 14, 0);
    add(1, [](Rec& r) { for (u32 i = 0; i < 4; i++) r.w32(8 + 12 * i, 0x80000000u | (0xff << (8 * (i % 3))))
                            .xy(0x0c + 12 * i, s16(260 + 60 * (i & 1)), s16(90 + 50 * (i >> 1)), 1); }, 15, kPrimGouraud);
    add(1, [](Rec& r) { r.w32(8, kTex).w32(0x0c, 0x80808080).xy(0x10, 340, 90, 1).w32(0x18, uvw(0, 0))
                            .xy(0x1c, 400, 140, 1).w32(0x24, uvw(128, 128)); }, 24, T);
    // Strips and fans (kinds 16 to 23), each with its own vertices.
    for (u32 k = 16; k <= 23; k++) {
        bool tex = k & 1;
        // These vertices begin inside the record's own 0x80 bytes, which add clears, so they are
        // written after it. Four textured ones need 4 * 20 = 80 bytes and end at 0x90, past the
        // point add moves to; the further 0x100 at the end of the loop keeps the next record clear
        // of them.
        u32 verts = at + 0x40;
        s32 x0 = 20 + 75 * s32(k - 16);
        add(1, [&](Rec& r) {
            r.w8(0x0c, 4).w8(0x0d, u8(tex ? 10 : 7)).w32(tex ? 0x10 : 0x08, verts);
            if (tex) r.w32(8, kTex);
        }, k, (tex ? T : 0) | ((k == 18 || k == 19 || k == 22 || k == 23) ? u32(kPrimGouraud) : 0));
        // Strips take the corners in a zigzag and fans go round the edge; with the wrong order the
        // two triangles would not make up the rectangle.
        const s16 px[4] = {0, 60, 0, 60}, py[4] = {0, 0, 50, 50}, fx[4] = {0, 60, 60, 0}, fy[4] = {0, 0, 50, 50};
        bool fan = k >= 20;
        for (u32 i = 0; i < 4; i++) {
            Rec v{verts + (tex ? 20 : 16) * i};
            v.xy(0, s16(x0 + (fan ? fx[i] : px[i])), s16(160 + (fan ? fy[i] : py[i])), 1)
                .w32(8, 0).w32(12, 0x80000000u | (0xffu << (8 * (i % 3))));
            if (tex) v.w32(16, uvw(s16(px[i] + fx[i]), s16(py[i] + fy[i])));
        }
        at += 0x100;
    }
    Ot_draw(Ot_Cockpit, 0);
    FadeInit(1, 128);
    GameTransReset();
    Fade(1);   // half covered
    GameTrans();
    FadeSet();
    // As the frame loop does: the swap after the flip puts the draw
    // environment of buffer 0 (and its clear), the queue is sent, and the next
    // swap shows it.
    Ps2_w->draw_index ^= 1;
    Ps2_w->swap_request = 1;
    kx_vclock_advance_to_vblank();
    cpDmaStartQueue(1);
    while (cpDmaWorkingCk(1)) {
    }
    Ps2_w->draw_index ^= 1;
    Ps2_w->swap_request = 1;
    kx_vclock_advance_to_vblank();
    sceGsSyncVCallback(nullptr);
    GsPicture pic;
    gs_display_read(pic);
    ASSERT_EQ(pic.width, 640u);
    ASSERT_EQ(pic.height, 224u);

    std::string dir = std::string(KX_TEST_DATA) + "/engine/ordering_table/";
    std::string png = dir + "golden_frame.png", hash_file = dir + "golden_frame.hash";
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(video_frame_hash(pic)));
    std::string want;
    // A first run records the picture and its hash and is then skipped, since it has compared
    // nothing. On a difference the new picture is stored beside the golden one, so that both can
    // be looked at, and the check fails.
    switch (golden_hash_check(hash_file, hash, &want)) {
    case GoldenHash::kSame: break;
    case GoldenHash::kWritten:
        // First run against the real GS: record the picture and its hash.
        ASSERT_TRUE(video_png_write(png, pic));
        GTEST_SKIP() << "recorded " << png << " and its hash " << hash;
    case GoldenHash::kRenewed: ASSERT_TRUE(video_png_write(png, pic)); break;
    case GoldenHash::kDiffers:
        video_png_write(dir + "golden_frame.actual.png", pic);
        EXPECT_EQ(want, hash) << "the frame differs from " << png;
    }
}

}  // namespace
