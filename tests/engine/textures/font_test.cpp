/*
 * Draws strings with the font service and checks what they leave in console memory. Each test
 * starts with a generated font in place; drawing takes glyph slots in the current cache buffer and
 * appends 40-byte sprite records to the primitive buffer, and the helpers read both back.
 * NfReloadVram ends a frame: it builds the glyph image and turns to the other cache buffer. The
 * sprite count covers everything since the last Prim_reset, so tests that count several drawings
 * reset in between.
 */
#include "services/font.h"
#include "tex_fixture.h"
#include "tools/lib/font_write.h"

using namespace kxtools;

namespace {

class FontTest : public TexFixture {
protected:
    // The base fixture resets console memory, so the font can only be copied in after it has run.
    void SetUp() override {
        TexFixture::SetUp();
        static const std::vector<u8> font = font_write();
        std::memcpy(ee_ptr(EE_FONT_DATA), font.data(), font.size());
        NfStartUpNLoad();
        nf_font_bytes = u32(font.size());
        NfInit(1);
    }
    // Derived from the bytes taken so far, so it holds only while nothing but sprites is in the
    // buffer: 80 bytes used means 2 sprites.
    static s32 sprites() { return s32((kPrimBuffSize - DrawSystemWork.left) / 40); }
    static u32 sprite_ctrl(s32 i) { return ee_ld32(ee_ptr(EE_PRIM_BUFF + 40 * u32(i) + 4)); }
    // Corner 0 lies at 0x10 and corner 1 at 0x1c of the record; x is the low half of the word
    // there.
    static s16 sprite_x(s32 i, int corner) { return s16(ee_ld16(ee_ptr(EE_PRIM_BUFF + 40 * u32(i) + 0x10 + 12 * corner))); }
    // Lists the glyphs in slot order, not text order, taking the slots of the current buffer whose
    // flag has bit 0 set.
    static std::vector<s32> glyphs_of_frame() {
        std::vector<s32> g;
        for (s32 s = 0; s < np->slot_count; s++)
            if (np->slot_flag[np->cache_buffer][s] & 1) g.push_back(SJisToJisindex(np->slot_code[np->cache_buffer][s]));
        return g;
    }
};

TEST_F(FontTest, EscapesPickTheirGlyphs) {
    struct Case { const char* text; std::vector<s32> glyphs; s32 width; };
    const Case cases[] = {
        {"$$", {4}, 10},            {"&&", {6}, 10},          {"$G", {0x66}, 10},     {"&N", {0x87}, 10},
        {" \xa5", {0}, 20},         {"A", {0x21}, 10},        {"^A", {0xf0}, 20},     {"~S", {0x11c}, 20},
        {"\x82\x60", {0x90 + 33}, 20}, {"^^A", {0x3e, 0xf0}, 30}, {"\x81\x40", {0}, 20},
    };
    for (const Case& c : cases) {
        // Without a fresh cache the glyphs of the earlier cases would still be listed.
        NfInit(1);
        Prim_reset();
        nfDisp(c.text, 100, 50);
        EXPECT_EQ(glyphs_of_frame(), c.glyphs) << c.text;
        // two sprites per character (text and shadow); the last sprite ends at the advance
        const s32 n = sprites();
        ASSERT_GE(n, 2) << c.text;
        // Sprite n - 2 is the last character itself and n - 1 its shadow, one pixel further right.
        // For "^^A" the advances are 10 and 20, so the right edge is at 130.
        EXPECT_EQ(sprite_x(n - 2, 1) - 100, c.width) << c.text;
    }
}

TEST_F(FontTest, ShadowAndAlphaModesByColourAndPalette) {
    NfPrint(0, 0, 0, "A");
    ASSERT_EQ(sprites(), 2);
    EXPECT_EQ((sprite_ctrl(0) >> 8) & 15, 2u);
    EXPECT_EQ((sprite_ctrl(1) >> 8) & 15, 4u);
    EXPECT_EQ(sprite_x(1, 0), 1);   // the shadow is one pixel right and down
    Prim_reset();
    NfPrint(0, 0, 1, "A");          // colour 1: no shadow
    ASSERT_EQ(sprites(), 1);
    EXPECT_EQ((sprite_ctrl(0) >> 8) & 15, 4u);
    Prim_reset();
    Nffntcol(19);
    NfPrint(0, 0, 2, "A");
    ASSERT_EQ(sprites(), 1);
    EXPECT_EQ((sprite_ctrl(0) >> 8) & 15, 1u);
    EXPECT_EQ(ee_ld32(ee_ptr(EE_PRIM_BUFF + 0xc)), font_rgb_tbl[2]);
    // the same character in two palette modes takes two slots
    EXPECT_EQ(glyphs_of_frame().size(), 2u);
}

TEST_F(FontTest, CacheFullStopsTheStringAndSlotsComeBack) {
    std::string text;
    // The second byte runs from 0x40 to 0xb7, which keeps all the codes different.
    for (int i = 0; i < 120; i++) { text += char(0x88); text += char(0x40 + i); }   // 120 distinct characters
    nfDisp(text.c_str(), 0, 0);
    EXPECT_EQ(sprites(), 200);      // 100 slots, then the string stops
    NfReloadVram();                 // buffer 1 now, empty
    Prim_reset();
    nfDisp("AB", 0, 0);
    EXPECT_EQ(sprites(), 4);
    NfReloadVram();                 // back to buffer 0: full, but nothing of it was used in its last frame
    Prim_reset();
    nfDisp("XYZ", 0, 0);
    EXPECT_EQ(sprites(), 6);
    // within one frame a used glyph is never taken
    Prim_reset();
    nfDisp(text.c_str(), 0, 0);
    // X, Y and Z hold three of the 100 slots in this frame, which leaves 97 characters of two
    // sprites each.
    EXPECT_EQ(sprites(), 2 * 97);
}

TEST_F(FontTest, ReloadDrawsTheGlyphIntoItsCellAndUploadsIt) {
    nfDisp("\x82\x60", 0, 0);       // full-width A, slot 0
    ASSERT_EQ(font_vram_ctrl().tbp, 16384 - 16 * 32);
    NfReloadVram();
    EXPECT_EQ(FontON, 0);
    const std::vector<u8> px = font_glyph_pixels(font_write(), 0x90 + 33);
    const u32 image = EE_FONT_IMAGE;
    int bad = 0;
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 24; x++) {
            // The 22 x 22 glyph sits one pixel inside its 24 x 24 cell: cell pixel (1, 1) is glyph
            // pixel 0, (22, 22) is 483, and the border stays 0.
            const u16 want = x == 0 || y == 0 || x > 22 || y > 22 ? 0 : font_color_tbl[0][px[(y - 1) * 22 + (x - 1)]];
            bad += ee_ld16(ee_ptr(image + u32((y * 256 + x) * 2))) != want;
        }
    EXPECT_EQ(bad, 0);
    const VramW& v = font_vram_ctrl();
    ASSERT_NE(v.first_pkt, 0u);
    send_upload(&v);
    EXPECT_EQ(gs_read_pixel(PSMCT16, u32(v.tbp), u32(v.tbw), 12, 10), ee_ld16(ee_ptr(image + (10 * 256 + 12) * 2)));
}

TEST_F(FontTest, GlyphAreaIsKeptFromTheAllocator) {
    int placed = 0;
    for (;;) {
        VramW* r = cpPullVramW();
        r->psm = PSMCT32;
        r->width = 64;
        r->height = 32;
        r->clut_psm = -1;
        if (!cpSearchVramSpace(r)) break;
        cpGetVramSpace(r);
        EXPECT_LT(r->tbp, font_vram_ctrl().tbp);
        placed++;
    }
    // Each picture takes one page. Of the 212 pages from block 9600 to the end, the glyph area
    // holds the last 16.
    EXPECT_EQ(placed, 212 - 16);
}

TEST_F(FontTest, GlyphsPastTheFontAreBlank) {
    // One glyph takes 242 bytes, half a byte for each of its 22 x 22 pixels.
    nf_font_bytes = 242 * 2;        // a short font file: only glyphs 0 and 1
    nfDisp("\x88\x9f" "A", 0, 0);   // a character past any font, and glyph 0x21
    NfReloadVram();
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 48; x++) ASSERT_EQ(ee_ld16(ee_ptr(EE_FONT_IMAGE + u32((y * 256 + x) * 2))), 0) << x << "," << y;
}

TEST_F(FontTest, PrintBufferIsBounded) {
    // One repeated letter needs a single cache slot, and colour 1 has no shadow, so the sprite
    // count is the number of characters kept.
    const std::string long_text(300, 'W');
    NfPrint(0, 0, 1, "%s", long_text.c_str());
    EXPECT_EQ(sprites(), 128);
}

TEST_F(FontTest, NamesAreCutToEightCharacters) {
    u8 name[16];
    for (int i = 0; i < 16; i += 2) { name[i] = 0x82; name[i + 1] = u8(0x60 + i / 2); }
    Sys = &SystemWork_;
    Sys2 = &SystemWork2_;
    std::memset(Sys2->pl_name, 0, sizeof(Sys2->pl_name));
    std::memcpy(Sys2->pl_name[1], name, 16);             // slot 1: eight characters, no terminator
    std::memcpy(Sys2->pl_name[2], name, 5);              // slot 2: an odd length
    Sys->entry_mask = 0x6;
    NfNameTexMake();
    // Counts the lit pixels of character k in a name band. Bands are 24 rows high and characters
    // 20 pixels apart, so k = 1 covers columns 22 to 40; a value above 0x8000 has the top bit and
    // some colour set.
    auto ink = [](int band, int k) {
        int n = 0;
        for (int y = 1; y < 24; y++)
            for (int x = 2 + 20 * k; x < 21 + 20 * k; x++)
                n += ee_ld16(ee_ptr(EE_NAME_IMAGE + u32(((24 * band + y) * 256 + x) * 2))) > 0x8000;
        return n;
    };
    EXPECT_EQ(ink(0, 0), 0);        // slot 0 is not playing
    for (int k = 0; k < 8; k++) EXPECT_GT(ink(1, k), 0) << k;
    EXPECT_EQ(ink(1, 8), 0);
    EXPECT_GT(ink(2, 1), 0);
    EXPECT_EQ(ink(2, 2), 0);        // the fifth byte is dropped
    EXPECT_GT(ink(4, 4), 0);        // the fixed name in band 4
    NfNameInit();
    ASSERT_NE(NfName_texture, nullptr);
    EXPECT_EQ(NfName_texture->height, 128);
    NfNameRelease();
    EXPECT_EQ(NfName_texture, nullptr);
}

}  // namespace
