#include "tools/lib/disc_boot.h"

#include <cmath>
#include <string>

#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

namespace {

using namespace kxtools;

// The shared palette.
enum : u8 { BLACK, WHITE, GREY, DARK, RED, GREEN, BLUE, YELLOW, CYAN, MAGENTA, NAVY, GOLD, ORANGE, SKY, LIGHT, DIM };
constexpr u32 kPalette[16] = {
    0x000000, 0xf0f0f0, 0x808080, 0x303030, 0x2020e0, 0x20c020, 0xe04020, 0x20e0e0,
    0xe0e020, 0xe020e0, 0x602010, 0x40b0e0, 0x2080f0, 0xf0c060, 0xc0c0c0, 0x505050,
};

// A picture of palette indices.
struct Canvas {
    int w, h;
    std::vector<u8> px;
    Canvas(int width, int height, u8 fill) : w(width), h(height), px(std::size_t(width) * height, fill) {}
    void put(int x, int y, u8 c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[std::size_t(y) * w + x] = c;
    }
    u8 get(int x, int y) const { return px[std::size_t(y) * w + x]; }
    void rect(int x0, int y0, int x1, int y1, u8 c) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) put(x, y, c);
    }
    // An ellipse ring (or disc when inner is 0) with radii rx, ry scaled by `inner`.
    void ellipse(double cx, double cy, double rx, double ry, double inner, u8 c) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                const double d = dx * dx + dy * dy;
                if (d <= 1.0 && d >= inner * inner) put(x, y, c);
            }
    }
    // Text in the test font's full-width letters, each 22 x 22 cell scaled by sx, sy.
    void text(int x, int y, const std::string& s, int sx, int sy, u8 c) {
        static const std::vector<u8> font = font_write();
        for (char ch : s) {
            const int glyph = 0x90 + (u8(ch) - 0x20);
            const std::vector<u8> g = font_glyph_pixels(font, glyph);
            for (int gy = 0; gy < 22; gy++)
                for (int gx = 0; gx < 22; gx++)
                    if (g[std::size_t(gy) * 22 + gx] >= 8) rect(x + gx * sx, y + gy * sy, x + (gx + 1) * sx, y + (gy + 1) * sy, c);
            x += 22 * sx;
        }
    }
    int text_width(const std::string& s, int sx) const { return int(s.size()) * 22 * sx; }
};

std::vector<u8> tim2_of(const Canvas& c, int x0, int y0, int w, int h) {
    Tim2Picture p;
    p.type = TIM2_4BIT;
    p.width = w;
    p.height = h;
    p.levels = 1;
    p.clut_type = 3;
    p.colours = 16;
    p.pixels.assign(tim2_level_bytes(TIM2_4BIT, w, h), 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const std::size_t i = std::size_t(y) * w + x;
            const int sx = x0 + x, sy = y0 + y;
            const u8 v = sx < c.w && sy < c.h ? c.get(sx, sy) : u8(BLACK);
            p.pixels[i / 2] |= u8((v & 15) << ((i & 1) * 4));
        }
    p.level_bytes.push_back(u32(p.pixels.size()));
    for (int i = 0; i < 16; i++) {
        const u32 v = boot_palette(i);
        for (int b = 0; b < 4; b++) p.clut.push_back(u8(v >> (8 * b)));
    }
    return tim2_write(p);
}

// The emblem of the logo: a ring around a four-pointed star (radii rx, ry).
void emblem(Canvas& c, double cx, double cy, double rx, double ry, u8 ring, u8 star) {
    c.ellipse(cx, cy, rx, ry, 0.82, ring);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const double dx = std::fabs(x + 0.5 - cx) / rx, dy = std::fabs(y + 0.5 - cy) / ry;
            if (std::sqrt(dx) + std::sqrt(dy) <= 0.85) c.put(x, y, star);
        }
}

}  // namespace

u32 boot_palette(int i) {
    const u32 rgb = kPalette[i & 15];
    return rgb | 0x80000000u;
}

// The logo pack: a small emblem, then the logo the logo step shows (512 x 480,
// drawn squashed to 512 x 224 from texel rows 32 to 480).
std::vector<u8> boot_licensee_pack() {
    Canvas small(64, 32, WHITE);
    emblem(small, 16, 16, 14, 14, NAVY, GOLD);
    Canvas logo(512, 480, WHITE);
    logo.rect(0, 32, 512, 40, NAVY);
    logo.rect(0, 472, 512, 480, NAVY);
    emblem(logo, 256, 170, 110, 110, NAVY, GOLD);
    const std::string name = "KESTRAX";
    logo.text(256 - logo.text_width(name, 3) / 2, 300, name, 3, 3, NAVY);
    const std::string line = "LICENSED TEST DISC";
    logo.text(256 - logo.text_width(line, 1) / 2, 390, line, 1, 2, DIM);
    return tim2_pack_write({tim2_of(small, 0, 0, 64, 32), tim2_of(logo, 0, 0, 512, 480)});
}

// The 50/60 Hz test picture (512 x 448, drawn squashed over the whole screen):
// colour bars, its title, a grey step wedge, and a grid with a circle.
std::vector<u8> boot_sync_test_picture() {
    Canvas c(512, 448, DARK);
    const u8 bars[7] = {LIGHT, YELLOW, CYAN, GREEN, MAGENTA, RED, BLUE};
    for (int i = 0; i < 7; i++) c.rect(i * 512 / 7, 0, (i + 1) * 512 / 7, 176, bars[i]);
    const std::string title = "50/60Hz TEST";
    c.text(256 - c.text_width(title, 1) / 2, 182, title, 1, 2, WHITE);
    const u8 wedge[6] = {BLACK, DARK, DIM, GREY, LIGHT, WHITE};
    for (int i = 0; i < 6; i++) c.rect(i * 512 / 6, 232, (i + 1) * 512 / 6, 264, wedge[i]);
    for (int x = 0; x < 512; x += 32) c.rect(x, 264, x + 2, 448, GREY);
    for (int y = 264; y < 448; y += 32) c.rect(0, y, 512, y + 2, GREY);
    // Round on the screen: the picture is drawn at 1.25 times its width and half its height.
    c.ellipse(256, 356, 40 / 1.25, 40 / 0.5, 0.85, WHITE);
    return tim2_of(c, 0, 0, 512, 448);
}

// Loading picture n: "NOW LOADING" over a dark field with a ring of eight
// dots, the lit dot stepping on with n, and the emblem on the right, stored as the two textures the
// indicator draws (512 x 256 with the right column's top strips in its bottom
// rows, and 128 x 96).
std::vector<u8> boot_loading_pack(int n) {
    Canvas screen(640, 224, NAVY);
    const std::string word = "NOW LOADING";
    screen.text(320 - screen.text_width(word, 1) / 2, 60, word, 1, 1, WHITE);
    for (int i = 0; i < 8; i++) {
        const double a = i * 3.14159265358979 / 4;
        const double x = 320 + 40 * std::sin(a), y = 140 - 20 * std::cos(a);
        screen.ellipse(x, y, 7, 4, 0, i == (n & 3) * 2 ? GOLD : DIM);
    }
    screen.rect(0, 220, 640, 224, GOLD);
    // The emblem in the right-hand column, across the seam of its two textures.
    emblem(screen, 576, 112, 44, 22, SKY, n & 1 ? GOLD : WHITE);
    // Texture 0: the left 512 x 224, then four 128 x 32 strips of the right column's top.
    Canvas t0(512, 256, BLACK);
    for (int y = 0; y < 224; y++)
        for (int x = 0; x < 512; x++) t0.put(x, y, screen.get(x, y));
    for (int s = 0; s < 4; s++)
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 128; x++) t0.put(s * 128 + x, 224 + y, screen.get(512 + x, s * 32 + y));
    return tim2_pack_write({tim2_of(t0, 0, 0, 512, 256), tim2_of(screen, 512, 128, 128, 96)});
}

void boot_disc_add(DiscSpec* spec) {
    auto raw = [](std::vector<u8> (*make)()) {
        return [make](int) {
            DiscContent c;
            c.bytes = make();
            return c;
        };
    };
    spec->files.push_back({53, DiscKind::raw, 0x00C13800, 0x00C53800, "licensee logo pack", raw(boot_licensee_pack)});
    spec->files.push_back({72, DiscKind::melt, 0x00C53800, 0x00C93800, "50/60 Hz test picture", raw(boot_sync_test_picture)});
    for (int n = 0; n < 4; n++)
        spec->files.push_back({68 + n, DiscKind::melt, 0x00B52000, 0x00B88000,
                               "now-loading picture " + std::to_string(n), [n](int) {
                                   DiscContent c;
                                   c.bytes = boot_loading_pack(n);
                                   return c;
                               }});
    spec->files.push_back({471, DiscKind::raw, 0x00F35800, 0x00F55800, "font", [](int) {
                               DiscContent c;
                               c.bytes = font_write();
                               return c;
                           }});
}
