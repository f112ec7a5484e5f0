#include "tools/lib/language_picture.h"

#include <cstring>

#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

using namespace kxtools;

namespace {

constexpr int kWidth = 256, kHeight = 128;
constexpr int kTextRows = 56, kLineRows = 28;
constexpr int kCell = 12;   // a half-width glyph is 10 texels wide

const char* const kText[5][2] = {
    {"HERE COMES", "A CHALLENGER"}, {"VOICI UN", "ADVERSAIRE"}, {"ACHTUNG", "HERAUSFORDERER"},
    {"ECCO UN", "AVVERSARIO"},      {"LLEGA UN", "RIVAL"},
};

int brightness(std::uint32_t c) { return int(c & 255) + int(c >> 8 & 255) + int(c >> 16 & 255); }

}  // namespace

const char* const* language_challenger_text(int lang) { return kText[lang >= 0 && lang < 5 ? lang : 0]; }

std::vector<std::uint8_t> language_basic_picture(int lang) {
    Tim2Picture pic = tim2_pattern(TIM2_8BIT, kWidth, kHeight, 1, 3, 256);
    // The darkest and the brightest colour of the palette: background and letters.
    int dark = 0, light = 0;
    for (int i = 1; i < 256; i++) {
        const int b = brightness(tim2_pattern_clut(3, i));
        if (b < brightness(tim2_pattern_clut(3, dark))) dark = i;
        if (b > brightness(tim2_pattern_clut(3, light))) light = i;
    }
    // The first picture of this file was 64 texels wide and 16 + 16 lang high,
    // read with its edges clamped.
    const int old_h = 16 + 16 * lang;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            pic.pixels[std::size_t(y * kWidth + x)] =
                y < kTextRows ? std::uint8_t(dark)
                              : std::uint8_t(tim2_pattern_texel(TIM2_8BIT, 0, x < 64 ? x : 63, y < old_h ? y : old_h - 1));

    static const std::vector<std::uint8_t> font = font_write();
    const char* const* text = language_challenger_text(lang);
    for (int line = 0; line < 2; line++) {
        const char* s = text[line];
        const int left = (kWidth - int(std::strlen(s)) * kCell) / 2;
        for (int i = 0; s[i]; i++) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c <= 0x20 || c > 0x7e) continue;
            const std::vector<std::uint8_t> g = font_glyph_pixels(font, 1 + (c - 0x21));
            // Rows doubled: the banner draws the 28 rows on 14 lines.
            for (int gy = 0; gy < 14; gy++)
                for (int gx = 0; gx < 10; gx++) {
                    if (g[std::size_t(gy * 22 + gx)] < 8) continue;
                    for (int r = 0; r < 2; r++) {
                        const int y = line * kLineRows + 1 + 2 * gy + r, x = left + i * kCell + gx;
                        if (x >= 0 && x < kWidth) pic.pixels[std::size_t(y * kWidth + x)] = std::uint8_t(light);
                    }
                }
        }
    }
    return tim2_write(pic);
}
