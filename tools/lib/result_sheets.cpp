#include "tools/lib/result_sheets.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "frontend/result01_layout.h"
#include "frontend/result_sheet.h"
#include "tools/lib/font_write.h"
#include "tools/lib/tim2_write.h"

namespace kxtools {

namespace {

using namespace result_sheet;

// The sixteen colours (RGBA, alpha 0x80 opaque) every result picture shares.
enum : std::uint8_t { kClear = 0, kInk, kShadow, kSide0, kSide1, kGold, kRuleGrey, kNoiseFirst = 8 };
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16 | 0x80u << 24; }
constexpr std::uint32_t kClut[16] = {
    0,                   rgb(236, 236, 228), rgb(16, 20, 32),    rgb(56, 112, 224), rgb(216, 64, 48), rgb(240, 192, 56),
    rgb(168, 176, 184),  rgb(236, 236, 228), rgb(24, 24, 24),    rgb(48, 48, 48),   rgb(72, 72, 72),  rgb(96, 96, 96),
    rgb(120, 120, 120),  rgb(144, 144, 144), rgb(176, 176, 176), rgb(208, 208, 208),
};

// A picture drawn at its canvas size, texel by texel.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * std::size_t(height), kClear) {}
    void put(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = c;
    }
    std::uint8_t at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

// Words (or a digit) in light ink with a shadow one texel right and down,
// centred with a margin, as large as the canvas allows with the letters
// narrowed to no less than three fifths of their width.
void words(Canvas& cv, const std::string& s) {
    const int n = int(s.size());
    if (n == 0) return;
    const int margin = std::min(4, cv.w / 8);
    const int room = cv.w - 1 - 2 * margin;
    auto natural_at = [n](int scale) { return n * 6 * scale - scale; };   // 5 columns and a gap a letter
    int scale = std::max(1, std::min((cv.h - 3) / 7, 6));
    while (scale > 1 && natural_at(scale) * 3 > room * 5) scale--;
    const int natural = natural_at(scale);
    Canvas line(natural, 7 * scale);
    for (int i = 0; i < n; i++) {
        const std::vector<std::uint8_t> g = font_small_glyph(s[std::size_t(i)]);
        for (int gy = 0; gy < 7; gy++)
            for (int gx = 0; gx < 5; gx++)
                if (g[std::size_t(gy * 5 + gx)])
                    for (int sy = 0; sy < scale; sy++)
                        for (int sx = 0; sx < scale; sx++) line.put(i * 6 * scale + gx * scale + sx, gy * scale + sy, kInk);
    }
    const int out_w = std::min(natural, room);
    const int x0 = (cv.w - 1 - out_w) / 2, y0 = (cv.h - 1 - line.h) / 2;
    for (int pass = 0; pass < 2; pass++)
        for (int y = 0; y < line.h; y++)
            for (int x = 0; x < out_w; x++)
                if (line.at(x * natural / out_w, y) == kInk)
                    cv.put(x0 + x + (pass ? 0 : 1), y0 + y + (pass ? 0 : 1), pass ? kInk : kShadow);
}

void fill_if(Canvas& cv, std::uint8_t c, auto inside) {
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++)
            if (inside(x, y)) cv.put(x, y, c);
}

// A filled shape with a one-texel light rim: inside(x, y) decides.
void shape(Canvas& cv, std::uint8_t body, auto inside) {
    fill_if(cv, kInk, [&](int x, int y) {
        return inside(x, y) || inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1);
    });
    fill_if(cv, body, inside);
}

void draw(Canvas& cv, const Pic& p) {
    const std::uint8_t side = p.side ? kSide1 : kSide0;
    const int w = cv.w, h = cv.h;
    switch (p.shape) {
        case kDrawWords: words(cv, p.words); break;
        case kDrawRule:
            fill_if(cv, kRuleGrey, [&](int x, int y) { return x >= 4 && x < w - 4 && (y == h / 2 - 1 || y == h / 2); });
            break;
        case kDrawArrow:
            shape(cv, kGold, [&](int x, int y) {
                const int top = 3, bottom = h - 4, half = (w - 6) / 2;
                if (y < top || y > bottom) return false;
                const int reach = half * (bottom - y) / (bottom - top);
                return std::abs(2 * x - (w - 1)) <= 2 * reach;
            });
            break;
        case kDrawSideMark:
            shape(cv, side, [&](int x, int y) { return std::abs(2 * x - (w - 1)) + std::abs(2 * y - (h - 1)) <= w - 6; });
            break;
        case kDrawInsignia: {
            // n chevrons side by side, pointing up.
            const int step = 12, x0 = (w - step * p.n) / 2;
            shape(cv, side, [&](int x, int y) {
                const int k = (x - x0) / step, dx = (x - x0) % step;
                if (x < x0 || k >= p.n || dx > 10 || y < 6 || y >= h - 6) return false;
                const int peak = 6 + std::abs(dx - 5) * 2;   // the upper edge of the chevron
                return y >= peak && y < peak + 8;
            });
            break;
        }
        case kDrawPip: shape(cv, side, [&](int x, int y) { return x >= 3 && y >= 3 && x < w - 3 && y < h - 3; }); break;
        case kDrawBar: shape(cv, kGold, [&](int x, int y) { return x >= 2 && y >= 2 && x < w - 2 && y < h - 2; }); break;
        case kDrawGiftMark: {
            // A gold star of four points with the level in it.
            shape(cv, kGold, [&](int x, int y) {
                const int dx = std::abs(2 * x - (w - 1)), dy = std::abs(2 * y - (h - 1));
                return dx + dy <= w - 4 && (dx <= w / 3 || dy <= h / 3 || dx + dy <= w / 2 + 4);
            });
            Canvas digit(w / 2, h / 2);
            words(digit, std::string(1, char('0' + p.n)));
            for (int y = 0; y < digit.h; y++)
                for (int x = 0; x < digit.w; x++)
                    if (digit.at(x, y) == kInk) cv.put(x + w / 4, y + h / 4, kShadow);
            break;
        }
        case kDrawEmblem:
            // The left half of a shield whose middle is the right edge.
            shape(cv, side, [&](int x, int y) {
                const int from_middle = w - 1 - x;
                if (y < 4 || y >= h - 4) return false;
                const int reach = y < h * 5 / 8 ? w - 4 : (w - 4) * (h - 4 - y) / (h - 4 - h * 5 / 8);
                return from_middle <= reach;
            });
            break;
        case kDrawDot: {   // a 4 x 4 point with its shadow, low in the middle
            auto point = [&](int x, int y, int d) { return x >= w / 2 - 2 + d && x < w / 2 + 2 + d && y >= h - 8 + d && y < h - 4 + d; };
            fill_if(cv, kShadow, [&](int x, int y) { return point(x, y, 1); });
            fill_if(cv, kInk, [&](int x, int y) { return point(x, y, 0); });
            break;
        }
        case kDrawNoiseBands:
            // Bands two texels high in a fixed order of greys, shifted every 32 columns.
            fill_if(cv, kNoiseFirst, [](int, int) { return true; });
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) cv.put(x, y, std::uint8_t(kNoiseFirst + (y / 2 * 5 + x / 32 * 3) % 8));
            break;
        default: break;
    }
}

}  // namespace

std::vector<std::uint8_t> result_sheet_picture(int slot) {
    const int W = kSlotW[slot], H = kSlotH[slot];
    std::vector<std::uint8_t> sheet(std::size_t(W) * std::size_t(H), kClear);
    for (int i = 0; i < kPics; i++) {
        const Pic p = pic(i);
        if (p.slot != slot || p.w == 0) continue;
        const Rect r = place(i);
        Canvas cv(p.dw, p.dh);
        const int d = digit_of(i);
        if (d >= 0) words(cv, std::string(1, char('0' + d)));
        else draw(cv, p);
        // Scaled into its place, texel centres sampled.
        for (int y = 0; y < r.h; y++)
            for (int x = 0; x < r.w; x++)
                sheet[std::size_t(r.v + y) * std::size_t(W) + std::size_t(r.u + x)] =
                    cv.at((2 * x + 1) * cv.w / (2 * r.w), (2 * y + 1) * cv.h / (2 * r.h));
    }
    Tim2Picture t = tim2_pattern(TIM2_4BIT, W, H, 1, 3, 16);
    std::fill(t.pixels.begin(), t.pixels.end(), 0);
    for (std::size_t i = 0; i < sheet.size(); i++) t.pixels[i / 2] |= std::uint8_t((sheet[i] & 15) << ((i & 1) * 4));
    for (int i = 0; i < 16; i++)
        for (int b = 0; b < 4; b++) t.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(kClut[i] >> (8 * b));
    return tim2_write(t);
}

namespace {

Tim2Picture four_bit(const Canvas& cv) {
    Tim2Picture t = tim2_pattern(TIM2_4BIT, cv.w, cv.h, 1, 3, 16);
    std::fill(t.pixels.begin(), t.pixels.end(), 0);
    for (std::size_t i = 0; i < cv.px.size(); i++) t.pixels[i / 2] |= std::uint8_t((cv.px[i] & 15) << ((i & 1) * 4));
    for (int i = 0; i < 16; i++)
        for (int b = 0; b < 4; b++) t.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(kClut[i] >> (8 * b));
    return t;
}

}  // namespace

std::vector<std::uint8_t> result_unit_picture(int file_no) {
    Canvas cv(128, 128);
    const int kind = file_no - 542;   // 0 mechs, 1 Brontars, 2 battleships
    Canvas strip(128, 16);
    words(strip, kind == 0 ? "MECH" : kind == 1 ? "BRONTAR" : "BATTLESHIP");
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 128; x++) cv.put(x, y, strip.at(x, y));
    // The shape, in flat steel grey with a light rim, on the 128 x 112 below
    // the strip (texels as square as the screen shows them).
    struct Box {
        int x0, y0, x1, y1;
    };
    auto in = [](const Box* b, int n, int x, int y) {
        for (int i = 0; i < n; i++)
            if (x >= b[i].x0 && x < b[i].x1 && y >= b[i].y0 && y < b[i].y1) return true;
        return false;
    };
    static const Box mech[] = {{56, 22, 72, 36},  {46, 38, 82, 72},  {32, 40, 44, 76}, {84, 40, 96, 76},
                               {48, 72, 80, 80},  {50, 80, 62, 122}, {66, 80, 78, 122}, {96, 50, 104, 90}};
    static const Box brontar[] = {{22, 44, 106, 92}, {8, 36, 34, 60},  {28, 92, 46, 124}, {82, 92, 100, 124},
                                  {100, 54, 124, 66}, {48, 30, 80, 44}};
    static const Box ship[] = {{6, 80, 122, 100}, {16, 100, 112, 110}, {50, 56, 86, 80}, {60, 40, 74, 56}, {90, 70, 114, 80}};
    const Box* b = kind == 0 ? mech : kind == 1 ? brontar : ship;
    const int n = kind == 0 ? int(std::size(mech)) : kind == 1 ? int(std::size(brontar)) : int(std::size(ship));
    Canvas body(128, 128);
    shape(body, kRuleGrey, [&](int x, int y) { return in(b, n, x, y); });
    for (int y = 16; y < 128; y++)
        for (int x = 0; x < 128; x++)
            if (body.at(x, y) != kClear) cv.put(x, y, body.at(x, y));
    return tim2_write(four_bit(cv));
}

// ---- the link-play result pictures (set 01) ---------------------------------------------------

namespace {

// Picture sizes by slot: every rectangle set 01 reads lies inside.
constexpr int kLinkW[kSlots] = {512, 512, 512, 256}, kLinkH[kSlots] = {256, 288, 80, 128};

struct LinkCell {
    int slot, u, v, w, h;
    Pic look;
};

Pic link_words(const char* t) { return Pic{0, kDrawWords, 0, 0, 0, 0, 0, 0, t, -1, -1}; }
Pic link_shape(s8 sh, int side = 0, int n = 0) { return Pic{0, sh, s8(side), s8(n), 0, 0, 0, 0, "", -1, -1}; }

// Every rectangle of set 01 with what it shows, in drawing order. The
// overlay's own tables put a few rectangles over others (the lost header's
// pieces under the place figures, the place suffix and the continue
// prompt's second picture): the later cell wins there.
std::vector<LinkCell> link_cells() {
    using namespace result01_layout;
    std::vector<LinkCell> c;
    auto add = [&](int slot, int u, int v, int w, int h, Pic look) { c.push_back({slot, u, v, w, h, look}); };
    // Header by side and result (won, lost): side mark, then three pieces.
    static const char* const kHeader[2][3] = {{"LINK", "BATTLE", "YOU WIN"}, {"LINK", "BATTLE", "YOU LOSE"}};
    for (int side = 0; side < 2; side++)
        for (int lost = 0; lost < 2; lost++)
            for (int i = 0; i < 4; i++) {
                const SprScreenFirst& e = type01_param[8 * side + 4 * lost + i];
                add(i == 0 ? 1 : 0, e.l, e.t, e.dx + 1, e.dy + 1, i == 0 ? link_shape(kDrawSideMark, side) : link_words(kHeader[lost][i - 1]));
            }
    // The fourteen captions: the six target kinds, the rates, losses, time,
    // class, the page heading and the grade.
    static const char* const kCaption[14] = {"UNITS",   "BRONTARS", "CRAFT",     "OBJECTS", "SHIP PARTS",
                                             "SHIPS",   "HIT RATE", "EVASION",   "LOST",    "ALLY LOST",
                                             "TIME",    "CLASS",    "DESTROYED", "GRADE"};
    for (int i = 0; i < 14; i++) add(0, type02_param[i].l, type02_param[i].t, type02_param[i].dx + 1, type02_param[i].dy + 1, link_words(kCaption[i]));
    static const char* const kDigit[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int d = 0; d < 10; d++) add(0, 20 * d, 88, 20, 20, link_words(kDigit[d]));
    // The count rows' marks after their two digits.
    for (const auto& row : type03_param)
        if (row[2]) add(0, row[0], row[1], 20, 20, link_shape(kDrawPip));
    add(0, suu3_param[0].l, suu3_param[0].t, suu3_param[0].dx + 1, suu3_param[0].dy + 1, link_shape(kDrawDot));
    add(0, suu3_param[1].l, suu3_param[1].t, suu3_param[1].dx + 1, suu3_param[1].dy + 1, link_words("%"));
    add(0, time_param[0].l, time_param[0].t, time_param[0].dx + 1, time_param[0].dy + 1, link_shape(kDrawDot));
    add(0, time_param[1].l, time_param[1].t, time_param[1].dx + 1, time_param[1].dy + 1, link_words("S"));
    // The class: insignia by class / 3 and side, the extra pips and bars.
    for (int k = 0; k < 10; k++) add(1, rank_param[k][0], rank_param[k][1], rank_param[k][2] + 1, rank_param[k][3] + 1, link_shape(kDrawInsignia, k / 5, k % 5 + 1));
    for (int side = 0; side < 2; side++) add(1, 448 + 16 * side, 256, 16, 16, link_shape(kDrawPip, side));
    add(1, 480, 256, 24, 8, link_shape(kDrawBar));
    // The gifted-pilot grade marks, levels 1 to 6.
    for (int l = 0; l < 6; l++) add(1, vantrel_uv_tbl[l][0], vantrel_uv_tbl[l][1], 32, 32, link_shape(kDrawGiftMark, 0, l + 1));
    // The ranking: the sides' emblems (left halves, the right drawn
    // mirrored), the place figures and their suffix.
    for (int side = 0; side < 2; side++) add(2, 256 + 40 * side, 0, 40, 80, link_shape(kDrawEmblem, side));
    for (int r = 0; r < 4; r++) add(0, 256 + 48 * r, 80, 48, 48, link_words(kDigit[r + 1]));
    add(0, rank1_param[1].l, rank1_param[1].t, rank1_param[1].dx + 1, rank1_param[1].dy + 1, link_words("PL"));
    // The continue prompt: its question, taken, ended, game over; the count.
    static const char* const kPrompt[4] = {"CONTINUE?", "OK", "CONTINUE ENDED", "GAME OVER"};
    for (int i = 0; i < 4; i++) add(0, type05_param[i].l, type05_param[i].t, type05_param[i].dx + 1, type05_param[i].dy + 1, link_words(kPrompt[i]));
    for (int n = 0; n < 10; n++) add(0, 256 + 24 * n, 160, 24, 32, link_words(kDigit[n]));
    add(3, 0, 0, kLinkW[3], kLinkH[3], link_shape(kDrawNoiseBands));
    return c;
}

std::vector<std::uint8_t> link_picture(int slot) {
    Canvas sheet(kLinkW[slot], kLinkH[slot]);
    for (const LinkCell& c : link_cells()) {
        if (c.slot != slot) continue;
        Canvas cv(c.w, c.h);
        draw(cv, c.look);
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) sheet.put(c.u + x, c.v + y, cv.at(x, y));
    }
    return tim2_write(four_bit(sheet));
}

}  // namespace

std::vector<std::uint8_t> result_link_picture_pack() {
    std::vector<std::vector<std::uint8_t>> pics;
    for (int s = 0; s < kSlots; s++) pics.push_back(link_picture(s));
    return tim2_pack_write(pics);
}

std::vector<std::uint8_t> result_picture_pack() {
    std::vector<std::vector<std::uint8_t>> pics;
    for (int s = 0; s < kSlots; s++) pics.push_back(result_sheet_picture(s));
    return tim2_pack_write(pics);
}

}  // namespace kxtools
