/*
 * Checks what the ordering table and the register lists make the GS receive. A test writes
 * primitive records into the test area, links them into a bucket of a layer with AddPrim0 and
 * calls Ot_draw, which turns the layer into a packet on the DMA queue; send_frame then sends it
 * and g_writes collects the register writes. Register lists take the shorter way through
 * Gs_method_set. Expected values are spelled out by hand or, for the lists, read from the table
 * itself, and the order of the writes counts as much as their values.
 */
#include <algorithm>
#include <cstring>
#include <functional>

#include "fixture.h"
#include "helpers.h"
#include "battle/stage_work.h"

namespace {
// The kind here only labels a failure; the kind that is drawn is the one build writes into the
// record at kRec.
struct KindCase {
    u32 kind;
    std::function<void()> build;
    Writes want;
};

// PRIM is the GS primitive type plus flag bits: 8 for gouraud, 0x10 for texture and 0x100 for UV
// coordinates. Kinds 0, 1, 10, 12 and 14 have a single fog byte, which goes out with the last
// vertex through XYZF2. The gouraud kinds have one per vertex.
TEST_F(OtDraw, EachTwoDimensionalKindSendsItsRegisters) {
    // Registers are packed two to a quadword, so in this table an odd count is made even by a
    // closing PRIM(0): kind 0 has five writes and gets a sixth, kind 1 has ten and gets none. UV
    // values have four fraction bits, so texel 4 becomes 64. The sprites of kinds 8 and 24 add 8
    // to u and 4 to v. Kind 8 stores a size instead of a second corner: x 100 plus width 64 gives
    // 164, and u 16 plus 64 gives 80.
    const KindCase cases[] = {
        {0, [] { record(0, 0).w32(8, 0x80112233).xy(0x0c, 10, 20, 5).xy(0x14, 30, 40, 6).xy(0x1c, 50, 60, 7).w8(0x24, 9); },
         {PRIM(3), RGBA(0x80112233), XYZ(10, 20, 5), XYZ(30, 40, 6), XYZF(50, 60, 7, 9), PRIM(0)}},
        {1, [] { record(1, T).w32(8, kTex).w32(0x0c, 0x80808080).xy(0x10, 1, 2, 3).w32(0x18, uvw(4, 5))
                     .xy(0x1c, 6, 7, 8).w32(0x24, uvw(9, 10)).xy(0x28, 11, 12, 13).w32(0x30, uvw(14, 15)).w8(0x34, 16); },
         {PRIM(3 | 0x110), kTex0, kClamp, RGBA(0x80808080), UV(64, 80), XYZ(1, 2, 3), UV(144, 160), XYZ(6, 7, 8),
          UV(224, 240), XYZF(11, 12, 13, 16)}},
        {2, [] { record(2, kPrimGouraud).w32(8, 0x10).xy(0x0c, 1, 2, 3).w32(0x14, 0x20).xy(0x18, 4, 5, 6)
                     .w32(0x20, 0x30).xy(0x24, 7, 8, 9).w8(0x2c, 1).w8(0x2d, 2).w8(0x2e, 3); },
         {PRIM(3 | 8), RGBA(0x10), XYZF(1, 2, 3, 1), RGBA(0x20), XYZF(4, 5, 6, 2), RGBA(0x30), XYZF(7, 8, 9, 3), PRIM(0)}},
        {3, [] { record(3, T | kPrimGouraud).w32(8, kTex).w32(0x0c, 0x10).xy(0x10, 1, 2, 3).w32(0x18, uvw(1, 1))
                     .w32(0x1c, 0x20).xy(0x20, 4, 5, 6).w32(0x28, uvw(2, 2)).w32(0x2c, 0x30).xy(0x30, 7, 8, 9)
                     .w32(0x38, uvw(3, 3)).w8(0x3c, 4).w8(0x3d, 5).w8(0x3e, 6); },
         {PRIM(3 | 8 | 0x110), kTex0, kClamp, RGBA(0x10), UV(16, 16), XYZF(1, 2, 3, 4), RGBA(0x20), UV(32, 32),
          XYZF(4, 5, 6, 5), RGBA(0x30), UV(48, 48), XYZF(7, 8, 9, 6)}},
        {5, [] { record(5, 0); }, {}},
        {8, [] { record(8, T).w32(8, kTex).w32(0x0c, 0x80ffffff).xy(0x10, 100, 50, 7).w32(0x18, uvw(16, 32))
                     .w16(0x1c, 64).w16(0x1e, 32); },
         {PRIM(6 | 0x110), kTex0, kClamp, RGBA(0x80ffffff), UV(16 * 16 + 8, 32 * 16 + 4), XYZF(100, 50, 7, 32),
          UV(80 * 16 + 8, 64 * 16 + 4), XYZF(164, 82, 7, 32)}},
        {9, [] { record(9, 0).w32(8, 0x80000000).xy(0x0c, 0, 0, 1).w16(0x14, 640).w16(0x16, 224); },
         {PRIM(6), RGBA(0x80000000), XYZ(0, 0, 1), XYZ(640, 224, 1)}},
        {10, [] { record(10, 0).w32(8, 0x55).xy(0x0c, 1, 2, 3).xy(0x14, 4, 5, 6).w8(0x1c, 7); },
         {PRIM(1), RGBA(0x55), XYZ(1, 2, 3), XYZF(4, 5, 6, 7)}},
        {11, [] { record(11, kPrimGouraud).w32(8, 0x11).xy(0x0c, 1, 2, 3).w32(0x14, 0x22).xy(0x18, 4, 5, 6)
                      .w8(0x20, 8).w8(0x21, 9); },
         {PRIM(1 | 8), RGBA(0x11), XYZF(1, 2, 3, 8), RGBA(0x22), XYZF(4, 5, 6, 9), PRIM(0)}},
        {12, [] { record(12, 0).w32(8, 1).xy(0x0c, 1, 1, 1).xy(0x14, 2, 2, 2).xy(0x1c, 3, 3, 3).w8(0x24, 4); },
         {PRIM(2), RGBA(1), XYZ(1, 1, 1), XYZ(2, 2, 2), XYZF(3, 3, 3, 4), PRIM(0)}},
        {13, [] { record(13, kPrimGouraud).w32(8, 1).xy(0x0c, 1, 1, 1).w32(0x14, 2).xy(0x18, 2, 2, 2)
                      .w32(0x20, 3).xy(0x24, 3, 3, 3); },
         {PRIM(2 | 8), RGBA(1), XYZF(1, 1, 1, 0), RGBA(2), XYZF(2, 2, 2, 0), RGBA(3), XYZF(3, 3, 3, 0), PRIM(0)}},
        {14, [] { record(14, 0).w32(8, 9).xy(0x0c, 1, 1, 1).xy(0x14, 2, 2, 2).xy(0x1c, 3, 3, 3).xy(0x24, 4, 4, 4)
                      .w8(0x2c, 5); },
         {PRIM(2), RGBA(9), XYZ(1, 1, 1), XYZ(2, 2, 2), XYZ(3, 3, 3), XYZF(4, 4, 4, 5)}},
        {15, [] { Rec r = record(15, kPrimGouraud);
                  // A vertex takes 12 bytes: colour, x and y, then z. Vertex 3 has its colour at
                  // 0x2c and its position at 0x30, so the four fog bytes follow directly at 0x38.
                  for (u32 i = 0; i < 4; i++) r.w32(8 + 12 * i, i + 1).xy(0x0c + 12 * i, s16(i), s16(i), i).w8(0x38 + i, u8(i + 10)); },
         {PRIM(2 | 8), RGBA(1), XYZF(0, 0, 0, 10), RGBA(2), XYZF(1, 1, 1, 11), RGBA(3), XYZF(2, 2, 2, 12), RGBA(4),
          XYZF(3, 3, 3, 13), PRIM(0)}},
        {24, [] { record(24, T).w32(8, kTex).w32(0x0c, 0x40404040).xy(0x10, 10, 20, 3).w32(0x18, uvw(0, 0))
                      .xy(0x1c, 74, 52, 3).w32(0x24, uvw(64, 32)); },
         {PRIM(6 | 0x110), kTex0, kClamp, RGBA(0x40404040), UV(8, 4), XYZF(10, 20, 3, 32), UV(64 * 16 + 8, 32 * 16 + 4),
          XYZF(74, 52, 3, 32)}},
    };
    // The strips and fans: three vertices each.
    auto strip = [](u32 kind, u32 flags) {
        // The builder runs later, in the loop over the cases, so it captures kind and flags by
        // value. The vertices are not in the record but in an array of 16-byte entries, whose
        // address the record holds at offset 8.
        return [kind, flags] {
            Rec r = record(kind, flags);
            r.w32(8, kVerts).w8(0x0c, 3).w8(0x0d, 6);
            for (u32 i = 0; i < 3; i++) Rec{kVerts + 16 * i}.xy(0, s16(10 * i), s16(5 * i), 100 + i).w32(8, 20 + i).w32(12, 0x80000000 | i);
        };
    };
    auto strip_want = [](u64 prim) {
        // Colour comes before position because the position write is what hands the vertex to the
        // GS with the colour then current. The seven writes get no closing PRIM(0), unlike the
        // kinds in the table above.
        Writes w{PRIM(prim)};
        for (u32 i = 0; i < 3; i++) {
            w.push_back(RGBA(0x80000000 | i));
            w.push_back(XYZF(s32(10 * i), s32(5 * i), 100 + i, u8(20 + i)));
        }
        return w;
    };
    auto tstrip = [](u32 kind, u32 flags) {
        return [kind, flags] {
            Rec r = record(kind, flags);
            // With a texture, offset 8 holds the texture address and the vertex array moves to
            // 0x10. Its entries grow to 20 bytes for the UV pair at the end.
            r.w32(8, kTex).w8(0x0c, 3).w8(0x0d, 9).w32(0x10, kVerts);
            for (u32 i = 0; i < 3; i++)
                Rec{kVerts + 20 * i}.xy(0, s16(i), s16(2 * i), i).w32(8, i).w32(12, 0x80808080).w32(16, uvw(s16(i), s16(i)));
        };
    };
    auto tstrip_want = [](u64 prim) {
        Writes w{PRIM(prim), kTex0, kClamp};
        for (u32 i = 0; i < 3; i++) {
            w.push_back(UV(16 * i, 16 * i));
            w.push_back(RGBA(0x80808080));
            w.push_back(XYZF(s32(i), s32(2 * i), i, u8(i)));
        }
        return w;
    };
    std::vector<KindCase> all(std::begin(cases), std::end(cases));
    // Primitive type 4 is a triangle strip and 5 a fan. Flat and gouraud kinds read the same
    // vertex layout here and differ only in bit 8 of PRIM.
    all.push_back({16, strip(16, 0), strip_want(4)});
    all.push_back({18, strip(18, kPrimGouraud), strip_want(4 | 8)});
    all.push_back({20, strip(20, 0), strip_want(5)});
    all.push_back({22, strip(22, kPrimGouraud), strip_want(5 | 8)});
    all.push_back({17, tstrip(17, T), tstrip_want(4 | 0x110)});
    all.push_back({19, tstrip(19, T | kPrimGouraud), tstrip_want(4 | 8 | 0x110)});
    all.push_back({21, tstrip(21, T), tstrip_want(5 | 0x110)});
    all.push_back({23, tstrip(23, T | kPrimGouraud), tstrip_want(5 | 8 | 0x110)});
    all.push_back({25, [] { record(25, 0); }, {}});

    for (const auto& c : all) {
        SCOPED_TRACE(c.kind);
        put_texture();
        c.build();
        AddPrim0(Ot_Opaque, 0, ee_ptr(kRec));
        // Cleared just before drawing, so that the exact comparison sees the writes of this case
        // alone.
        g_writes.clear();
        Ot_draw(Ot_Opaque, 0);
        send_frame();
        EXPECT_EQ(g_writes, c.want);
    }
}

// ---- register lists -------------------------------------------------------------------

TEST_F(OtDraw, RegisterListsReachTheGsAsTabled) {
    const struct {
        const char* name;
        const u64* list;
        s32 n;
        Writes spot;   // entries that must be among the writes
    } cases[] = {
        {"reset", gs_reset_tbl, 15,
         {{GS_TEXA, 0x0000008000008080ull}, {GS_TEST_1, 0x7158b}, {GS_SCISSOR_1, 0x00df0000027f0000ull},
          {GS_ZBUF_1, 0x100008c}, {GS_ALPHA_2, 0x44}}},
        {"reset dc0", gs_reset_tbl_dc0, 15, {{GS_SCISSOR_1, 0x00df0000013f0000ull}, {GS_SCISSOR_2, 0x00df0000027f0000ull}}},
        {"reset dc1", gs_reset_tbl_dc1, 15, {{GS_SCISSOR_1, 0x00df0000027f0140ull}}},
        {"zmsk off", gs_zmsk_off_tbl, 1, {{GS_ZBUF_1, 0x10100008cull}}},
        {"depth off", gs_depthtest_off_tbl, 1, {{GS_TEST_1, 0x30002}}},
        {"sbuff on", gs_sbuff_on_tbl, 8,
         {{GS_FRAME_1, 0xa00d2}, {GS_XYZ2, gxy(0, 0)}, {GS_XYZ2, gxy(640, 224)}, {GS_TEST_1, 0x7158b}}},
        {"sbuff on dc1", gs_sbuff_on_tbl_dc1, 8, {{GS_XYZ2, gxy(320, 0)}, {GS_XYZ2, gxy(640, 224)}}},
        {"sbuff off 1", gs_sbuff_off_tbl1, 2, {{GS_TEXFLUSH, 0}, {GS_FRAME_1, 0xa0046}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_writes.clear();
        ASSERT_EQ(Gs_method_set(c.list, c.n, 0), 1);
        send_frame();
        Writes all;
        // A list stores the value first and the register number second, while a RegWrite is the
        // other way round.
        for (s32 i = 0; i < c.n; i++) all.emplace_back(u32(c.list[2 * i + 1]), c.list[2 * i]);
        EXPECT_EQ(g_writes, all);
        // The comparison above only shows that the table arrived as it is. These entries pin its
        // contents. In SCISSOR_1 of dc1, for example, 0x140 and 0x27f are x 320 to 639 and 0xdf is
        // the last line, 223.
        for (const auto& w : c.spot) EXPECT_NE(std::find(all.begin(), all.end(), w), all.end());
    }
    // The reset list in order.
    const u32 order[15] = {GS_FBA_1, GS_FBA_2, GS_PABE, GS_TEXA, GS_PRMODECONT, GS_TEST_1, GS_TEST_2, GS_TEX1_1,
                           GS_TEX1_2, GS_SCISSOR_1, GS_SCISSOR_2, GS_ZBUF_1, GS_ALPHA_1, GS_ZBUF_2, GS_ALPHA_2};
    for (u32 i = 0; i < 15; i++) EXPECT_EQ(gs_reset_tbl[2 * i + 1], order[i]) << i;
}

TEST_F(OtDraw, RegisterAreaHoldsOneThousandAndTwentyOneEntries) {
    static u64 big[1022 * 2];
    for (u32 i = 0; i < 1022; i++) big[2 * i] = i, big[2 * i + 1] = GS_LABEL;
    // A list that does not fit is refused whole. The 1,021 entries accepted next show that the
    // refusal used up no room, and after them not even a single entry fits.
    EXPECT_EQ(Gs_method_set(big, 1022, 0), 0);
    EXPECT_EQ(Gs_method_set(big, 1021, 0), 1);
    EXPECT_EQ(Gs_method_set(gs_alpha_on_tbl, 1, 0), 0);
    send_frame();
    EXPECT_EQ(labels().size(), 1021u);
}

TEST_F(OtDraw, AnImmediateListIsSentAtOnceAndLeavesTheAreaAsItWas) {
    ASSERT_EQ(Gs_method_set(gs_depthtest_off_tbl, 1, kGsMethodImmediate), 1);
    // Checked before any send_frame: an immediate list has reached the GS by the time the call
    // returns.
    EXPECT_EQ(g_writes, (Writes{{GS_TEST_1, 0x30002}}));
    EXPECT_EQ(Gs_Method_Work(Ps2_w->draw_index)->used, 0u);
    EXPECT_EQ(Gs_Method_Work(Ps2_w->draw_index)->count, 0u);
    // A flagged list waits for an idle GIF channel: a kind-2 entry.
    ASSERT_EQ(Gs_method_set(gs_alpha_on_tbl, 1, 1), 1);
    const DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
    // A queue entry keeps its kind in the top four bits, above the address.
    EXPECT_EQ(q->entries[0] >> 28, u32(kDmaQueGifIdle));
    EXPECT_EQ(Gs_Method_Work(Ps2_w->draw_index)->used, 4u);
}

// ---- ordering ------------------------------------------------------------------------

TEST_F(OtDraw, BucketsDrawLowFirstAndTheLastAddedFirstWithinOne) {
    // A tile record ends at offset 0x18, so 32 bytes apart they do not overlap.
    for (u32 i = 0; i < 4; i++) tile(kTestArea + 32 * i, i + 1);
    AddPrim0(Ot_Opaque, 5, ee_ptr(kTestArea));
    AddPrim0(Ot_Opaque, 5, ee_ptr(kTestArea + 32));
    AddPrim0(Ot_Opaque, u32(-1), ee_ptr(kTestArea + 64));   // clamped to bucket 15
    AddPrim0(Ot_Opaque, 2, ee_ptr(kTestArea + 96));
    Ot_draw(Ot_Opaque, 0);
    send_frame();
    // Bucket 2 holds tile 4, bucket 5 holds tile 2 in front of tile 1, and tile 3 comes last from
    // bucket 15.
    EXPECT_EQ(colours(), (std::vector<u64>{4, 2, 1, 3}));
}

TEST_F(OtDraw, OutOfRangeDepthsLandInTheLastBucketOfEachLayer) {
    struct { s32 layer; u32 depth; u32 bucket; } cases[] = {
        {Ot_Opaque, 20000, 15}, {Ot_Opaque, u32(-1), 15}, {Ot_Translucent, 9000, 8191}, {Ot_Font, 16, 15}};
    for (const auto& c : cases) {
        // Empties the buckets, so that a record left by the previous case cannot satisfy the
        // check.
        Otwork_init();
        tile(kTestArea, 1);
        AddPrim0(c.layer, c.depth, ee_ptr(kTestArea));
        // A bucket is one word: the address of its first record in the low 28 bits, with the link
        // kind above it, hence the mask.
        EXPECT_EQ(ee_ld32(ee_ptr(Ot_work[c.layer].bucket_adr + 4 * c.bucket)) & 0x0fffffff, kTestArea);
    }
}

TEST_F(OtDraw, CockpitLayerDepthIsClampedAndTheFontLayerIsLeftAlone) {
    // Unclamped, depth 17 would have written into the font layer's bucket array.
    u32 font_bucket0 = ee_ld32(ee_ptr(Ot_work[Ot_Font].bucket_adr));
    tile(kTestArea, 7);
    // AddPrimCo takes no layer and links into the cockpit layer. Drawing that layer afterwards
    // shows that the clamped record can still be reached from its bucket.
    AddPrimCo(17, ee_ptr(kTestArea));
    EXPECT_EQ(ee_ld32(ee_ptr(Ot_work[Ot_Font].bucket_adr)), font_bucket0);
    EXPECT_EQ(ee_ld32(ee_ptr(Ot_work[Ot_Cockpit].bucket_adr + 4 * 15)) & 0x0fffffff, kTestArea);
    Ot_draw(Ot_Cockpit, 0);
    send_frame();
    EXPECT_EQ(colours(), (std::vector<u64>{7}));
}

TEST_F(OtDraw, AnEmptyLayerQueuesNothingAndAFullOneIsCut) {
    Ot_draw(Ot_Opaque, 0);
    EXPECT_EQ(dma_que(Ps2_w->draw_index, 1)->count, 0);
    // Layer 0 holds 1,024 quadwords: 2 for the DMA tag and VIF codes, then
    // 340 tiles of 3 fill 1,022; the 341st and later are dropped.
    for (u32 i = 0; i < 342; i++) {
        // A tile sends four registers, which fill two quadwords, and the GIF tag makes the third.
        tile(kTestArea + 32 * i, i);
        AddPrim0(Ot_Opaque, 0, ee_ptr(kTestArea + 32 * i));
    }
    Ot_draw(Ot_Opaque, 0);
    send_frame();
    auto c = colours();
    ASSERT_EQ(c.size(), 340u);
    // The last tile added is drawn first, so the cut falls on the oldest ones: 341 down to 2 are
    // 340 tiles, and tiles 1 and 0 are lost.
    EXPECT_EQ(c.front(), 341u);
    EXPECT_EQ(c.back(), 2u);
}

TEST_F(OtDraw, AlphaIsSentOnChangeAndFogCarriesAcrossLayers) {
    Fog_ctrl[0].fogcol_ad[0] = 0x112233;
    Fog_ctrl[1].fogcol_ad[0] = 0x445566;
    auto put = [](u32 at, s32 layer, u32 depth, u32 flags, u32 alpha, u32 fog) {
        Rec r{at};
        r.w32(0, u32(kLink2D) << 28).w32(4, prim_flags(9, flags, alpha, fog, 2)).w32(8, 0).xy(0x0c, 0, 0, 0);
        AddPrim0(layer, depth, ee_ptr(at));
    };
    // The depths rise within each layer because low buckets draw first; in one shared bucket the
    // records would come out in reverse.
    put(kTestArea, 0, 0, kPrimAlpha | kPrimFog, 2, 1);
    put(kTestArea + 32, 0, 1, kPrimAlpha | kPrimFog, 2, 1);   // nothing changes
    put(kTestArea + 64, 0, 2, kPrimAlpha, 1, 0);               // alpha only
    put(kTestArea + 96, 3, 0, kPrimAlpha | kPrimFog, 1, 1);    // new layer: alpha again, fog kept
    put(kTestArea + 128, 3, 1, kPrimFog | kPrimContext2 | kPrimAlpha, 4, 0);
    Ot_draw(Ot_Opaque, 0);
    Ot_draw(Ot_Cockpit, 0);
    send_frame();
    Writes state;
    // Keeps only the blend and fog colour writes, since the tiles' own registers are not the
    // subject here.
    for (auto& w : g_writes)
        if (w.first == GS_ALPHA_1 || w.first == GS_ALPHA_2 || w.first == GS_FOGCOL) state.push_back(w);
    // Record 1 sets fog colour 1 and blend 0x48, and record 2 adds nothing. Record 3 switches to
    // 0x44. Record 4 repeats 0x44 because a new layer starts with no known blend, but sends no fog
    // colour, as set 1 is still in force. Record 5 changes to fog set 0 and writes its blend to
    // ALPHA_2, since it draws in context 2; the 0x80 in the upper half is the fixed alpha, which
    // stands for 1.0.
    EXPECT_EQ(state, (Writes{{GS_FOGCOL, 0x445566}, {GS_ALPHA_1, 0x48}, {GS_ALPHA_1, 0x44}, {GS_ALPHA_1, 0x44},
                             {GS_FOGCOL, 0x112233}, {GS_ALPHA_2, 0x62 | (0x80ull << 32)}}));
}

TEST_F(OtDraw, TextureUploadsAndRegisterListRecordsFromTheLayer) {
    u32 list = kTestArea + 0x800;
    // The same layout as the built-in lists: the value, then the register number eight bytes on.
    ee_st64(ee_ptr(list), 0x30002);
    ee_st64(ee_ptr(list + 8), GS_TEST_1);
    // The link kind in the top four bits of the first word marks this as a register list, with the
    // list address at 8 and the entry count at 12 in place of a primitive's fields.
    Rec{kTestArea}.w32(0, u32(kLinkGsList) << 28).w32(8, list).w32(12, 1);
    tile(kTestArea + 32, 5);
    AddPrim0(Ot_Cockpit, 0, ee_ptr(kTestArea));
    AddPrim0(Ot_Cockpit, 1, ee_ptr(kTestArea + 32));
    Ot_draw(Ot_Cockpit, 0);
    send_frame();
    ASSERT_GE(g_writes.size(), 2u);
    // The list lies in bucket 0 and the tile in bucket 1, so the depth test setting has to arrive
    // before the tile's PRIM.
    EXPECT_EQ(g_writes[0], RegWrite(GS_TEST_1, 0x30002));
    EXPECT_EQ(g_writes[1], PRIM(6));
}

}  // namespace
