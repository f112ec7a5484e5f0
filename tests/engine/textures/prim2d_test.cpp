/*
 * Checks the 2D primitive builders by reading the records they write into the primitive buffer. A
 * builder takes its input from a DrawParamRec and the pending fog or alpha state from
 * DrawSystemWork, appends one record and lowers the count of bytes left. The tests start from
 * Prim_reset, so the first record lies at EE_PRIM_BUFF, and they compare its words by offset. Full
 * buffers are imitated by lowering the bytes left, which does not move the place of the next
 * record.
 */
#include "tex_fixture.h"

namespace {

class Prim2dTest : public TexFixture {};

u32 w32(u32 a) { return ee_ld32(ee_ptr(a)); }

// Runs each builder with and without alpha and with and without pending fog, 32 records in all,
// and checks size, control word and contents.
TEST_F(Prim2dTest, BuilderRecordsByAlphaModeAndPendingFog) {
    // builder, kind, base flags, record size (for 4 vertices / 1 segment), takes pending fog
    struct B { const char* name; s32 (*fn)(DrawParamRec*); u32 kind, flags, size; bool fog; };
    const B builders[] = {
        {"tile", DrawTile2D, 9, 0, 24, false},
        {"sprite", DrawSprite2D2, 24, kPrimTextured | kPrimUv, 40, false},
        {"strip F", DrawStripF2D, 16, 0, 16 + 4 * 16, true},
        {"strip G", DrawStripG2D, 18, kPrimGouraud, 16 + 4 * 16, true},
        {"strip FT", DrawStripFT2D, 17, kPrimTextured | kPrimUv, 20 + 4 * 20, true},
        {"strip GT", DrawStripGT2D, 19, kPrimGouraud | kPrimTextured | kPrimUv, 20 + 4 * 20, true},
        {"fan FT", DrawFanFT2D, 21, kPrimTextured | kPrimUv, 20 + 4 * 20, true},
        {"line G", DrawLineG2D, 11, kPrimGouraud, 36, true},
    };
    // Vertices are four words each, beginning with x, y and z. The offset is added to these, so
    // vertex 0 comes out as 15, 26 and 0x107.
    static const s32 verts[4][4] = {{10, 20, 0x100, 0}, {110, 20, 0x100, 0}, {10, 60, 0x100, 0}, {110, 60, 0x100, 0}};
    static const s32 off[4] = {5, 6, 7, 0};
    static const u32 cols[4] = {0x80112233, 0x80445566, 0x80778899, 0x80aabbcc};
    static const u32 uvs[4] = {0x00000000, 0x00000040, 0x00400000, 0x00400040};
    static const u32 tile = 0x00100020;
    for (u8 alpha : {u8(0), u8(2)}) {
        for (bool fog : {false, true}) {
            for (const B& b : builders) {
                Prim_reset();
                DrawParamRec& p = DrawParam;
                p = DrawParamRec{};
                p.vertices = verts;
                // The line is tested without an offset, so its coordinates must come out
                // unchanged.
                p.offset = b.kind == 11 ? nullptr : off;
                p.colours = cols;
                p.uvs = uvs;
                p.tile_size = &tile;
                p.texture = &Ps2_w->vram_w[7];
                // A line counts segments while the strips and the fan count vertices; the tile and
                // the sprite are single shapes.
                p.count = b.kind == 11 ? 1 : 4;
                p.alpha_mode = alpha;
                // The fog state is set again for each builder, because one that takes the fog
                // clears the pending flag.
                DrawSystemWork.fog_pending = fog;
                DrawSystemWork.fog_set = 1;
                DrawSystemWork.fog_value = 0x42;
                b.fn(&p);
                const u32 rec = EE_PRIM_BUFF;
                SCOPED_TRACE(testing::Message() << b.name << " alpha " << int(alpha) << " fog " << fog);
                EXPECT_EQ(kPrimBuffSize - DrawSystemWork.left, b.size);
                EXPECT_EQ(w32(rec) & 0xf0000000u, kLinkPrim2D);   // the link bits hold the next entry
                const bool fog_used = fog && b.fog;
                u32 ctrl = prim_kind_bits(b.kind) | b.flags;
                if (alpha) ctrl |= kPrimAlpha | (2u << 8) | (1u << 24);
                // The last term is added, not ORed: alpha and fog each add one to the top byte, so
                // together they give 2 there, where an OR would leave 1.
                if (fog_used) ctrl = (ctrl | kPrimFog | (1u << 12)) + (1u << 24);
                EXPECT_EQ(w32(rec + 4), ctrl);
                EXPECT_EQ(DrawSystemWork.fog_pending, fog && !b.fog);   // used by exactly one primitive
                switch (b.kind) {
                    case 9:
                        EXPECT_EQ(w32(rec + 8), cols[0]);
                        EXPECT_EQ(w32(rec + 0xc), u32(15 | 26 << 16));
                        EXPECT_EQ(w32(rec + 0x10), 0x107u);
                        EXPECT_EQ(w32(rec + 0x14), tile);
                        break;
                    case 24:
                        EXPECT_EQ(w32(rec + 8), ee_addr(&Ps2_w->vram_w[7]));
                        EXPECT_EQ(w32(rec + 0x10), u32(15 | 26 << 16));
                        // The second corner comes from vertex 1 and lies 12 bytes behind the
                        // first: x is 110 + 5, y is 20 + 6.
                        EXPECT_EQ(w32(rec + 0x1c), u32(115 | 26 << 16));
                        EXPECT_EQ(w32(rec + 0x24), uvs[1]);
                        break;
                    case 11:
                        EXPECT_EQ(w32(rec + 8), cols[0]);
                        EXPECT_EQ(w32(rec + 0xc), u32(10 | 20 << 16));
                        EXPECT_EQ(w32(rec + 0x14), cols[1]);
                        // There is one fog byte for each end of the line. Both are checked in
                        // every pass, so the value is stored even when the fog flag is not set.
                        EXPECT_EQ(*ee_ptr(rec + 0x20), 0x42);
                        EXPECT_EQ(*ee_ptr(rec + 0x21), 0x42);
                        break;
                    case 16: case 18:
                        // The 16-byte header points to the vertices right behind it. Vertex 3 then
                        // starts at 16 + 48 and holds x 110 + 5 and y 60 + 6.
                        EXPECT_EQ(w32(rec + 8), rec + 16);
                        EXPECT_EQ(*ee_ptr(rec + 0xc), 4);
                        EXPECT_EQ(*ee_ptr(rec + 0xd), 7);
                        EXPECT_EQ(w32(rec + 16 + 16 * 3), u32(115 | 66 << 16));
                        EXPECT_EQ(w32(rec + 16 + 16 * 3 + 8), 0x42u);
                        EXPECT_EQ(w32(rec + 16 + 16 * 3 + 12), cols[3]);
                        break;
                    default:
                        // Kinds 17, 19 and 21 share this layout: a 20-byte header with the texture
                        // at 8 and the vertex pointer at 0x10, then 20 bytes a vertex with the
                        // texture coordinates last.
                        EXPECT_EQ(w32(rec + 8), ee_addr(&Ps2_w->vram_w[7]));
                        EXPECT_EQ(*ee_ptr(rec + 0xc), 4);
                        EXPECT_EQ(*ee_ptr(rec + 0xd), (3 * 4 + 9) / 2);
                        EXPECT_EQ(w32(rec + 0x10), rec + 20);
                        EXPECT_EQ(w32(rec + 20 + 20 * 2 + 16), uvs[2]);
                        EXPECT_EQ(w32(rec + 20 + 20 * 2 + 4), 0x107u);
                        break;
                }
            }
        }
    }
}

TEST_F(Prim2dTest, StripIsCutToWhatFitsAndDroppedBelowOneTriangle) {
    std::vector<s32> verts(100 * 4, 1);
    std::vector<u32> cols(100, 0x80808080), uvs(100, 0);
    DrawParamRec p{};
    p.vertices = verts.data();
    p.colours = cols.data();
    p.uvs = uvs.data();
    p.count = 100;
    // A 20-byte header leaves 480 bytes, room for exactly 24 vertices of 20 bytes.
    DrawSystemWork.left = 500;
    DrawStripFT2D(&p);
    EXPECT_EQ(*ee_ptr(EE_PRIM_BUFF + 0xc), 24);
    EXPECT_EQ(DrawSystemWork.left, 500u - 20 - 24 * 20);
    Prim_reset();
    // The smallest textured strip is 20 + 3 * 20 = 80 bytes, so 79 must leave the buffer
    // untouched. Without a texture it is 16 + 3 * 16 = 64, which the next two steps test from both
    // sides.
    DrawSystemWork.left = 79;
    DrawStripFT2D(&p);
    EXPECT_EQ(DrawSystemWork.left, 79u);
    DrawSystemWork.left = 63;
    DrawStripG2D(&p);
    EXPECT_EQ(DrawSystemWork.left, 63u);
    DrawSystemWork.left = 64;
    DrawStripG2D(&p);
    EXPECT_EQ(DrawSystemWork.left, 0u);
    // the tile and sprite report a full buffer; lines stop at what fits
    Prim_reset();
    // A tile record takes 24 bytes, one more than is left.
    DrawSystemWork.left = 23;
    EXPECT_EQ(DrawTile2D(&p), 0);
    DrawSystemWork.left = 80;
    p.count = 3;
    // Two 36-byte lines use 72 of the 80 bytes. The third does not fit, and the result is the
    // number drawn.
    EXPECT_EQ(DrawLineG2D(&p), 2);
    p.count = 0;
    EXPECT_EQ(DrawLineG2D(&p), 0);
}

TEST_F(Prim2dTest, AlphaScaleAndBufferHelpers) {
    static const s32 verts[3][4] = {};
    static const u32 cols[3] = {0x40000000, 0x80000000, 0xff000000};
    DrawParamRec p{};
    p.vertices = verts;
    p.colours = cols;
    p.count = 3;
    p.alpha_factor = 1.0f;
    DrawSystemWork.alpha_scale_pending = 1;
    DrawStripG2D(&p);
    // This is the top byte of the third vertex's colour. A factor of 1.0 must keep 0xff, and the
    // pending flag is used up by the one strip.
    EXPECT_EQ(*ee_ptr(EE_PRIM_BUFF + 16 + 16 * 2 + 15), 0xff);
    EXPECT_EQ(DrawSystemWork.alpha_scale_pending, 0);
    Prim_reset();
    EXPECT_EQ(Get_primbuff(3), EE_PRIM_BUFF);
    // The 3 bytes taken before leave the buffer unaligned. The next block therefore starts at 16,
    // and the skipped bytes count as used, 32 in all.
    EXPECT_EQ(Get_primbuff_a16(16), EE_PRIM_BUFF + 16);
    EXPECT_EQ(DrawSystemWork.left, kPrimBuffSize - 32);
    u32 out = 1;
    // A request that is too large takes nothing: the address is set to 0 and the result is the
    // number of bytes still left.
    EXPECT_EQ(Get_primbuff0(&out, s32(kPrimBuffSize)), s32(kPrimBuffSize - 32));
    EXPECT_EQ(out, 0u);
}

TEST_F(Prim2dTest, UploadAndRegisterListEntries) {
    VramW* t = &Ps2_w->vram_w[3];
    Set_rt_load_tex(t, 13);
    EXPECT_EQ(t->tbp, 9120);
    EXPECT_EQ(t->cbp, 9248);
    EXPECT_EQ(t->own_clut, 1);
    EXPECT_EQ(w32(EE_PRIM_BUFF), kLinkTexUpload);
    EXPECT_EQ(w32(EE_PRIM_BUFF + 8), ee_addr(t));
    Ot_gs_method(0x00123450, 3, 1, 5);
    // The upload entry takes 16 bytes, so the register list entry follows at 16, with its address
    // at 24 and its count at 28.
    EXPECT_EQ(w32(EE_PRIM_BUFF + 16), kLinkGsListWord);
    EXPECT_EQ(w32(EE_PRIM_BUFF + 24), 0x00123450u);
    EXPECT_EQ(w32(EE_PRIM_BUFF + 28), 3u);
}

}  // namespace
