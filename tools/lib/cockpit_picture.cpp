#include "tools/lib/cockpit_picture.h"

#include <cmath>
#include <cstring>
#include <string>

#include "battle/cockpit_tbl.h"
#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

namespace kxtools {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The palette every cockpit picture shares: 0 clear, 1 to 15 white at rising
// alpha (the font's intensities), then the colours of the drawings.
enum : std::uint8_t { kClear = 0, kWhite = 15, kSkin = 32, kHair, kEye, kMouth, kCloth, kRim, kGrid, kIconA, kIconB };

struct Canvas {
    Tim2Picture pic;
    int w, h;
    Canvas(int width, int height) : pic(tim2_pattern(TIM2_8BIT, width, height, 1, 3, 256)), w(width), h(height) {
        auto colour = [&](int i, std::uint32_t c) { std::memcpy(pic.clut.data() + csm1_position(unsigned(i)) * 4, &c, 4); };
        for (int i = 0; i < 256; i++) colour(i, 0);
        for (int i = 1; i < 16; i++) colour(i, 0x00ffffffu | std::uint32_t(i * 0x80 / 15) << 24);
        colour(kSkin, 0x80a0c8f0u);
        colour(kHair, 0x80203060u);
        colour(kEye, 0x80200000u);
        colour(kMouth, 0x802030a0u);
        colour(kCloth, 0x80806040u);
        colour(kRim, 0x80ffffffu);
        colour(kGrid, 0x40ffffffu);
        colour(kIconA, 0x8040e0ffu);
        colour(kIconB, 0x80ffc040u);
        std::fill(pic.pixels.begin(), pic.pixels.end(), kClear);
    }
    void set(int x, int y, std::uint8_t v) {
        if (x >= 0 && x < w && y >= 0 && y < h) pic.pixels[std::size_t(y * w + x)] = v;
    }
    void rect(int x0, int y0, int x1, int y1, std::uint8_t v) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) set(x, y, v);
    }
    Bytes bytes() const { return tim2_write(pic); }
};

const std::vector<std::uint8_t>& font() {
    static const std::vector<std::uint8_t> f = font_write();
    return f;
}

int glyph_of(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= 0x20 || u > 0x7e ? 0 : 1 + (u - 0x21);
}

// One character of the font (10 x 14) scaled into a cell of cw x ch at (x, y).
void glyph(Canvas& cv, char c, int x, int y, int cw, int ch) {
    if (c == ' ') return;
    const std::vector<std::uint8_t> g = font_glyph_pixels(font(), glyph_of(c));
    for (int yy = 0; yy < ch; yy++)
        for (int xx = 0; xx < cw; xx++) {
            const int v = g[std::size_t((yy * 14 / ch) * 22 + xx * 10 / cw)];
            if (v > 0) cv.set(x + xx, y + yy, std::uint8_t(v));
        }
}

// A text in characters of cw x ch from (x, y).
void text(Canvas& cv, const char* s, int x, int y, int cw, int ch) {
    for (int i = 0; s[i]; i++) glyph(cv, s[i], x + i * cw, y, cw, ch);
}

// A glyph cell drawn for the size it is shown at. A cell of cw x ch texels
// shown on sw x sh screen pixels is cut into sw x sh bands of whole texels,
// one band a screen pixel: wherever the drawing samples inside a band, it
// finds that pixel's ink, so the font's 5 x 7 glyph comes out whole and
// sharp at sizes the 10 x 14 glyphs would lose rows at. The glyph starts at
// screen pixel (x0, y0) of the cell, xs screen pixels a font column.
void shown_glyph(Canvas& cv, char c, int u0, int v0, int cw, int ch, int sw, int sh, int x0, int y0, int xs) {
    const std::vector<std::uint8_t> g = font_small_glyph(c);
    for (int j = 0; j < sh; j++)
        for (int i = 0; i < sw; i++) {
            const int fx = (i - x0) / xs, fy = j - y0;
            if (i < x0 || fx >= 5 || fy < 0 || fy >= 7 || !g[std::size_t(fy * 5 + fx)]) continue;
            cv.rect(u0 + i * cw / sw, v0 + j * ch / sh, u0 + (i + 1) * cw / sw - 1, v0 + (j + 1) * ch / sh - 1, kWhite);
        }
}

void disc(Canvas& cv, int cx, int cy, int r) {
    for (int y = -r; y <= r; y++)
        for (int x = -r; x <= r; x++) {
            const float d = std::sqrt(float(x * x + y * y));
            if (d <= r && d > r - 1.5f) cv.set(cx + x, cy + y, kRim);
            else if (d <= r && (x == 0 || y == 0 || std::fabs(d - r / 2.0f) < 0.6f)) cv.set(cx + x, cy + y, kGrid);
        }
}

}  // namespace

Bytes cockpit_hud_picture() {
    Canvas cv(kHudPicW, kHudPicH);
    for (int s = 0; s < kCockSprites; s++) {
        const CockSpriteArt& a = kCockSpriteArt.s[s];
        if (!a.text || a.picture != 0) continue;
        const int cw = s < 10 ? 12 : s < 30 ? 8 : 10, ch = a.v1 - a.v0 + 1 - (s < 30 ? 0 : 0);
        text(cv, a.text, a.u0 + (s >= 30 ? 1 : 0), a.v0, cw, ch);
    }
    // Information line glyphs: 20 x 20 texels shown 10 x 7 (advancing 8);
    // the two name marks 14 x 7 in doubled columns; the closing pair 19 x 19
    // texels shown 14 x 7, doubled too.
    for (int c = 0; c < kInfoGlyphs; c++) {
        const char ch = kInfoGlyphChars[c];
        const int u = info_glyph_u(c), v = info_glyph_v(c);
        if (c == kInfoGlyphMarkA || c == kInfoGlyphMarkB) shown_glyph(cv, ch, u, v, 20, 20, 14, 7, 2, 0, 2);
        else if (c == kInfoGlyphMarkB + 1 || c == kInfoGlyphMarkB + 2) shown_glyph(cv, ch, u, v, 19, 19, 14, 7, 2, 0, 2);
        else shown_glyph(cv, ch, u, v, 20, 20, 10, 7, 1, 0, 1);
    }
    // Name tag glyphs: 20 x 20 texels on a character quad of 8 x 7 pixels,
    // which the tag scales by 1.1 and 1.25 (about 9 x 9).
    for (int c = 0; c < kNameGlyphs; c++) shown_glyph(cv, kNameGlyphChars[c], name_glyph_u(c), name_glyph_v(c), 20, 20, 9, 9, 2, 1, 1);
    return cv.bytes();
}

Bytes cockpit_radar_picture() {
    Canvas cv(256, 96);
    disc(cv, 32, 32, 31);
    // Emblems of the two sides: a frame and the row's letter.
    for (int e = 0; e < 32; e++) {
        const int x = 16 * (e % 16), y = 64 + 16 * (e / 16);
        cv.rect(x + 1, y + 1, x + 14, y + 1, kRim);
        cv.rect(x + 1, y + 14, x + 14, y + 14, kRim);
        cv.rect(x + 1, y + 1, x + 1, y + 14, kRim);
        cv.rect(x + 14, y + 1, x + 14, y + 14, kRim);
        glyph(cv, char((e < 16 ? 'A' : 'a') + e % 16), x + 3, y + 2, 10, 12);
    }
    return cv.bytes();
}

Bytes cockpit_word_picture(int lang) {
    static const char* const kWords[5][4] = {
        {"READY GO!", "YOU WIN", "YOU LOSE", "TIME OVER"},
        {"EN AVANT!", "VICTOIRE", "DEFAITE", "TEMPS FINI"},
        {"LOS!", "SIEG", "NIEDERLAGE", "ZEIT UM"},
        {"ADELANTE!", "VICTORIA", "DERROTA", "TIEMPO"},
        {"VIA!", "VITTORIA", "SCONFITTA", "TEMPO FINITO"},
    };
    Canvas cv(256, 64);
    const int l = lang >= 0 && lang < 5 ? lang : 0;
    for (int p = 0; p < 4; p++) {
        const char* s = kWords[l][p];
        const int n = int(std::strlen(s));
        text(cv, s, (256 - n * 16) / 2, 16 * p + 1, 16, 14);
    }
    return cv.bytes();
}

Bytes cockpit_texture_pack(int lang) {
    return tim2_pack_write({cockpit_hud_picture(), cockpit_radar_picture(), cockpit_word_picture(lang)});
}

Bytes weapon_icon_picture(int file_no) {
    Canvas cv(64, 16 + 8 * (file_no % 2));
    // Main weapon: a rifle; sub weapon: a missile.
    cv.rect(2, 6, 28, 8, kIconA);
    cv.rect(6, 9, 9, 13, kIconA);
    cv.rect(20, 4, 23, 5, kIconA);
    cv.rect(36, 6, 58, 9, kIconB);
    cv.rect(58, 7, 61, 8, kIconB);
    cv.rect(34, 4, 37, 11, kIconB);
    text(cv, file_no < 534 ? "1" : "2", 12, 1, 6, 6);
    return cv.bytes();
}

Bytes face_picture(int file_no) {
    Canvas cv(64, 48 + 4 * (file_no % 4));
    const int k = file_no - 536;
    // The face: head, hair (a different cut per file), eyes, closed mouth.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 48; x++) {
            const float dx = (x - 24) / 16.0f, dy = (y - 26) / 20.0f;
            if (dx * dx + dy * dy <= 1.0f) cv.set(x, y, kSkin);
        }
    cv.rect(8, 4, 40, 10 + 2 * (k % 3), kHair);
    cv.rect(16, 20, 20, 23, kEye);
    cv.rect(28, 20, 32, 23, kEye);
    cv.rect(20, 36, 28, 37, kMouth);
    cv.rect(0, 44, 47, 47, kCloth);
    text(cv, std::to_string(k).c_str(), 40, 36, 6, 8);
    // Mouth cells: half open, open.
    cv.rect(48, 0, 63, 7, kSkin);
    cv.rect(52, 2, 59, 5, kMouth);
    cv.rect(48, 8, 63, 15, kSkin);
    cv.rect(51, 9, 60, 14, kMouth);
    return cv.bytes();
}

}  // namespace kxtools
