#include "tools/lib/language_picture.h"

#include <cstring>

#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

using namespace kxtools;

namespace {

constexpr int kWidth = 256, kHeight = 128;
constexpr int kTextRows = 56, kLineRows = 28;
constexpr int kCell = 12;       // a half-width glyph is 10 texels wide
constexpr int kGlyphTop = 4;    // and its 14 rows start at the cell's row 4

const char* const kText[5][2] = {
    {"HERE COMES", "A CHALLENGER"}, {"VOICI UN", "ADVERSAIRE"}, {"ACHTUNG", "HERAUSFORDERER"},
    {"ECCO UN", "AVVERSARIO"},      {"LLEGA UN", "RIVAL"},
};

constexpr int kClear = 0, kLetter = 1;   // CLUT entries of the background and the letters
constexpr int kIconGround = 2;           // CLUT entries 2 to 11: the button-icon cells

// The button icons the key configuration draws from this picture (end
// exclusive), each a cell of its own colour with the button's name.
struct IconCell {
    int u0, v0, u1, v1;
    const char* label;
};
const IconCell kIconCells[10] = {
    {0, 104, 24, 128, "O"},     {24, 104, 48, 128, "^"},    {48, 104, 72, 128, "X"},   {72, 104, 96, 128, "[]"},
    {128, 104, 160, 128, "L1"}, {160, 104, 192, 128, "R1"}, {192, 104, 224, 128, "L2"}, {224, 104, 256, 128, "R2"},
    {128, 80, 192, 104, "START"}, {192, 80, 256, 104, "SELECT"},
};

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

}  // namespace

const char* const* language_challenger_text(int lang) { return kText[lang >= 0 && lang < 5 ? lang : 0]; }

std::vector<std::uint8_t> language_basic_picture(int lang) {
    Tim2Picture pic = tim2_pattern(TIM2_8BIT, kWidth, kHeight, 1, 3, 256);
    // Transparent background, white letters; every other colour as in the
    // first picture, whose texel at (63, 15 + 16 lang) the cursor band read
    // (its edges clamped): the rows under the text hold that texel.
    put32(pic.clut, csm1_position(kClear) * 4, 0x00000000u);
    put32(pic.clut, csm1_position(kLetter) * 4, 0x80ffffffu);
    const std::uint8_t band = std::uint8_t(tim2_pattern_texel(TIM2_8BIT, 0, 63, 15 + 16 * lang));
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) pic.pixels[std::size_t(y * kWidth + x)] = y < kTextRows ? kClear : band;

    // The icon cells (the band's texels, u 100-124 x v 80-106, stay clear of them).
    for (int k = 0; k < 10; k++) {
        const IconCell& c = kIconCells[k];
        const std::uint32_t ground[2] = {0x80603010u, 0x80104060u};
        put32(pic.clut, csm1_position(unsigned(kIconGround + k)) * 4, ground[k & 1]);
        for (int y = c.v0; y < c.v1; y++)
            for (int x = c.u0; x < c.u1; x++) pic.pixels[std::size_t(y * kWidth + x)] = std::uint8_t(kIconGround + k);
        const int n = int(std::strlen(c.label)), cw = 10, ch = 14;
        const int left = c.u0 + (c.u1 - c.u0 - n * cw) / 2, top = c.v0 + (c.v1 - c.v0 - ch) / 2;
        for (int i = 0; i < n; i++) {
            const std::vector<std::uint8_t> g = font_small_glyph(c.label[i]);
            for (int y = 0; y < ch; y++)
                for (int x = 0; x < cw; x++)
                    if (g[std::size_t((y * 7 / ch) * 5 + x * 5 / cw)])
                        pic.pixels[std::size_t((top + y) * kWidth + left + i * cw + x)] = kLetter;
        }
    }

    static const std::vector<std::uint8_t> font = font_write();
    const char* const* text = language_challenger_text(lang);
    for (int line = 0; line < 2; line++) {
        const char* s = text[line];
        const int left = (kWidth - int(std::strlen(s)) * kCell) / 2;
        for (int i = 0; s[i]; i++) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c <= 0x20 || c > 0x7e) continue;
            const std::vector<std::uint8_t> g = font_glyph_pixels(font, 1 + (c - 0x21));
            // The half-width glyph's ink is in the cell's rows 4 to 17; those
            // 14 rows doubled, as the banner draws the 28 rows on 14 lines.
            for (int gy = 0; gy < 14; gy++)
                for (int gx = 0; gx < 10; gx++) {
                    if (g[std::size_t((kGlyphTop + gy) * 22 + gx)] < 8) continue;
                    for (int r = 0; r < 2; r++) {
                        const int y = line * kLineRows + 2 * gy + r, x = left + i * kCell + gx;
                        if (x >= 0 && x < kWidth) pic.pixels[std::size_t(y * kWidth + x)] = kLetter;
                    }
                }
        }
    }
    return tim2_write(pic);
}

std::vector<std::uint8_t> basic_second_picture(int lang) {
    // 16-bit pages are 64 x 64 texels: five, like the language picture's four
    // and its CLUT's one.
    Tim2Picture pic = tim2_pattern(TIM2_16, 320, 64);
    const std::uint32_t band = tim2_pattern_texel(TIM2_16, 0, 31 + 16 * lang, 31);
    for (std::size_t i = 0; i + 1 < pic.pixels.size(); i += 2) {
        pic.pixels[i] = std::uint8_t(band);
        pic.pixels[i + 1] = std::uint8_t(band >> 8);
    }
    return tim2_write(pic);
}
