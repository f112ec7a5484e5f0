// Whole-path pictures: textures of every format drawn as sprites, and a
// screen of text, through the ordering tables, the DMA queue and the GS,
// compared by hash with tests/data/engine/textures/ (hash and PNG written on the first
// run that has them); and single characters drawn the same way, compared
// pixel by pixel with the font writer's bitmap. While the ordering tables and
// the queue are the weak stand-ins nothing reaches the GS, and the tests skip.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/golden.h"
#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/gs_method.h"
#include "host/video.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "services/font.h"
#include "tex_fixture.h"
#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"
#include "tests/common/golden3d.h"

using namespace kxtools;

namespace {

class GoldenTest : public TexFixture {
protected:
    void SetUp() override {
        TexFixture::SetUp();
        kx_golden_frame_setup();
    }
    void TearDown() override { gif_set_sink(nullptr); }

    // The font of the font writer, loaded and set up as the menus use it.
    static void font_setup() {
        static const std::vector<u8> font = font_write();
        std::memcpy(ee_ptr(EE_FONT_DATA), font.data(), font.size());
        NfStartUpNLoad();
        nf_font_bytes = u32(font.size());
        NfInit(1);
    }

    // The GS state the game frame draws the text layer in: depth writes are
    // masked from the translucent pass on, so a character's shadow (drawn
    // first, at the same depth) does not hide the character itself.
    static void text_layer_state() { Gs_method_set(gs_zmsk_off_tbl, 1, 0); }

    // Send the frame built in parity 0 and read the picture.
    static void finish(GsPicture& pic) { kx_golden_finish(pic); }
    static void compare(const GsPicture& pic, const char* name) { kx_golden_compare(pic, "engine/textures", name); }
};

TEST_F(GoldenTest, SpritesOfEveryTextureFormat) {
    cpVramGetCramAll();
    const int types[] = {TIM2_32, TIM2_24, TIM2_16, TIM2_8BIT, TIM2_4BIT, TIM2_8BIT};
    const s16 own[] = {1, 1, 1, 1, 1, 0};
    u32 addr = 0x01000000;
    for (int i = 0; i < 6; i++) {
        const std::vector<u8> f = tim2_write(tim2_pattern(types[i], 64, 64, 1, 3));
        VramW* t = cpTim2Load(place(f, addr), own[i], 0);
        addr += 0x10000;
        ASSERT_NE(t, nullptr);
        s32 v[2][4] = {{20 + 100 * i, 40, 1, 0}, {20 + 100 * i + 64, 40 + 64, 1, 0}};
        const u32 col = 0x80808080u, uv[2] = {0, 64u | 64u << 16};
        DrawParam = DrawParamRec{};
        DrawParam.vertices = v;
        DrawParam.colours = &col;
        DrawParam.uvs = uv;
        DrawParam.texture = t;
        DrawParam.layer = 3;
        ASSERT_EQ(DrawSprite2D2(&DrawParam), 1);
    }
    cpCramLoadToVramAll();
    Ot_draw(3, 0);
    GsPicture pic;
    finish(pic);
    compare(pic, "sprites");
}

TEST_F(GoldenTest, TextInEveryColourAndLanguage) {
    font_setup();
    text_layer_state();
    // A grey panel behind the middle column: colour 1 is drawn subtractively
    // and the shadows darken, which only shows on a lit background.
    s32 panel[1][4] = {{214, 2, 1, 0}};
    const u32 grey = 0x80505050u, panel_size = 204u | 126u << 16;
    DrawParam = DrawParamRec{};
    DrawParam.vertices = panel;
    DrawParam.colours = &grey;
    DrawParam.tile_size = &panel_size;
    DrawParam.layer = 3;
    ASSERT_EQ(DrawTile2D(&DrawParam), 1);
    Ot_draw(3, 0);
    for (int c = 0; c < 33; c++) NfPrint(8 + (c % 3) * 210, 4 + (c / 3) * 11, c, "COLOUR %02d Text", c);
    const char* langs[] = {"English: READY", "Fran$Uais: pr$Bt", "Deutsch: Gr$Tn", "Italiano: citt$A",
                           "Espa$Vol: $Xlisto? $$ && ^A~B"};
    for (int l = 0; l < 5; l++) NfPrint(8, 130 + 14 * l, 0, "%s", langs[l]);
    NfPrint(360, 130, 3, "\x82\x60\x82\x61\x82\x62 \x82\x50\x82\x51");
    NfReloadVram();
    Ot_draw(4, 0);
    GsPicture pic;
    finish(pic);
    compare(pic, "text");
}

// One character of each kind drawn at one texel a pixel (full width 22,
// height 22 lines) and compared with the glyph. The GS filters bilinearly and
// v carries a quarter-texel bias, so each pixel row blends the glyph's row with
// a quarter of the row above it: a pixel is inked where either row is.
TEST_F(GoldenTest, DrawnCharactersMatchTheFontBitmap) {
    font_setup();
    NfFontSize(22, 44);
    text_layer_state();
    struct Case { const char* text; s32 glyph; s32 width; };
    const Case cases[] = {
        {"A", 0x21, 11}, {"g", 0x47, 11}, {"$V", 0x75, 11}, {"&E", 0x7e, 11},
        {"\x82\x60", 0x90 + 33, 22}, {"^K", 0xf0 + 10, 22}, {"~C", 0x10a + 2, 22},
    };
    const s32 x0 = 20, y0 = 40, pitch = 40;
    for (s32 k = 0; k < s32(std::size(cases)); k++) NfPrint(x0 + pitch * k, y0, 0, "%s", cases[k].text);
    NfReloadVram();
    Ot_draw(4, 0);
    GsPicture pic;
    finish(pic);
    static const std::vector<u8> font = font_write();
    for (s32 k = 0; k < s32(std::size(cases)); k++) {
        const Case& c = cases[k];
        const std::vector<u8> px = font_glyph_pixels(font, c.glyph);
        std::string want, got;
        int ink = 0;
        for (s32 y = 0; y < 22; y++) {
            for (s32 x = 0; x < c.width; x++) {
                const u32 at = (u32(y0 + y) * pic.width + u32(x0 + pitch * k + x)) * 4;
                const bool above = y > 0 && px[size_t((y - 1) * 22 + x)];
                want += px[size_t(y * 22 + x)] || above ? '#' : '.';
                got += pic.rgba[at] ? '#' : '.';
                ink += px[size_t(y * 22 + x)] != 0;
            }
            want += '\n';
            got += '\n';
        }
        ASSERT_GT(ink, 0) << c.text;
        EXPECT_EQ(got, want) << "character " << c.text;
    }
}

}  // namespace
