#include "tools/lib/font_write.h"

#include <cstring>
#include <string>

namespace kxtools {

namespace {

// 5 x 7 glyphs of ASCII 0x21 to 0x60 and 0x7b to 0x7e, seven rows of five
// columns, '#' ink. Small letters are the capitals set small.
const char* const kGlyphs[] = {
    /* ! */ "..#....#....#....#....#.........#..",
    /* " */ ".#.#..#.#..........................",
    /* # */ ".#.#.#####.#.#..#.#.#####.#.#......",
    /* $ */ "..#...#####.#...###...#.#####...#..",
    /* % */ "##...##..#...#...#...#...#..##...##",
    /* & */ ".##..#..#.#.#...#...#.#.##..#..##.#",
    /* ' */ "..#....#...........................",
    /* ( */ "...#...#...#....#.....#.....#.....#",
    /* ) */ ".#.....#.....#....#....#...#...#...",
    /* * */ ".......#..#.#.#.###.#.#.#..#.......",
    /* + */ ".......#....#..#####..#....#.......",
    /* , */ "....................##....#...#....",
    /* - */ "...............#####...............",
    /* . */ ".........................##...##...",
    /* / */ "....#...#...#...#...#...#....#.....",
    /* 0 */ ".###.#...##..###.#.###..##...#.###.",
    /* 1 */ "..#...##....#....#....#....#...###.",
    /* 2 */ ".###.#...#....#...#...#...#...#####",
    /* 3 */ "#####...#...#.....#.....##...#.###.",
    /* 4 */ "...#...##..#.#.#..#.#####...#....#.",
    /* 5 */ "######....####.....#....##...#.###.",
    /* 6 */ "..##..#...#....####.#...##...#.###.",
    /* 7 */ "#####....#...#...#....#....#....#..",
    /* 8 */ ".###.#...##...#.###.#...##...#.###.",
    /* 9 */ ".###.#...##...#.####....#...#..##..",
    /* : */ ".......##...##.......##...##.......",
    /* ; */ ".......##...##.......##....#...#...",
    /* < */ "...#...#...#...#.....#.....#.....#.",
    /* = */ "..........#####.....#####..........",
    /* > */ ".#.....#.....#.....#...#...#...#...",
    /* ? */ ".###.#...#....#...#...#.........#..",
    /* @ */ ".###.#...##.####.#.##.####.....###.",
    /* A */ ".###.#...##...#######...##...##...#",
    /* B */ "####.#...##...#####.#...##...#####.",
    /* C */ ".###.#...##....#....#....#...#.###.",
    /* D */ "###..#..#.#...##...##...##..#.###..",
    /* E */ "######....#....####.#....#....#####",
    /* F */ "######....#....####.#....#....#....",
    /* G */ ".###.#...##....#.####...##...#.####",
    /* H */ "#...##...##...#######...##...##...#",
    /* I */ ".###...#....#....#....#....#...###.",
    /* J */ "..###...#....#....#....#.#..#..##..",
    /* K */ "#...##..#.#.#..##...#.#..#..#.#...#",
    /* L */ "#....#....#....#....#....#....#####",
    /* M */ "#...###.###.#.##.#.##...##...##...#",
    /* N */ "#...###..##.#.##..###...##...##...#",
    /* O */ ".###.#...##...##...##...##...#.###.",
    /* P */ "####.#...##...#####.#....#....#....",
    /* Q */ ".###.#...##...##...##.#.##..#..##.#",
    /* R */ "####.#...##...#####.#.#..#..#.#...#",
    /* S */ ".#####....#.....###.....#....#####.",
    /* T */ "#####..#....#....#....#....#....#..",
    /* U */ "#...##...##...##...##...##...#.###.",
    /* V */ "#...##...##...##...##...#.#.#...#..",
    /* W */ "#...##...##...##.#.##.#.###.###...#",
    /* X */ "#...##...#.#.#...#...#.#.#...##...#",
    /* Y */ "#...##...#.#.#...#....#....#....#..",
    /* Z */ "#####....#...#...#...#...#....#####",
    /* [ */ ".###..#....#....#....#....#....###.",
    /* \ */ "#.....#.....#.....#.....#.....#....",
    /* ] */ ".###....#....#....#....#....#..###.",
    /* ^ */ "..#...#.#.#...#....................",
    /* _ */ "..............................#####",
    /* ` */ ".#.....#.....#.....................",
};
const char* const kGlyphsTail[] = {
    /* { */ "..##..#....#...#.....#....#.....##.",
    /* | */ "..#....#....#....#....#....#....#..",
    /* } */ ".##.....#....#.....#...#....#..##..",
    /* ~ */ "...........#...#.#.#...#...........",
};

using Bitmap = std::vector<std::uint8_t>;   // 5 x 7, 1 = ink

Bitmap base_glyph(int c) {
    Bitmap b(35, 0);
    const char* s = nullptr;
    if (c >= 0x21 && c <= 0x60) s = kGlyphs[c - 0x21];
    else if (c >= 0x61 && c <= 0x7a) {
        // small letters: the capital's rows 0, 2, 3, 5 and 6 in rows 2 to 6
        const Bitmap cap = base_glyph(c - 0x20);
        const int rows[5] = {0, 2, 3, 5, 6};
        for (int r = 0; r < 5; r++)
            for (int x = 0; x < 5; x++) b[(r + 2) * 5 + x] = cap[rows[r] * 5 + x];
        return b;
    } else if (c >= 0x7b && c <= 0x7e) s = kGlyphsTail[c - 0x7b];
    if (!s) return b;
    const std::size_t n = std::strlen(s);
    for (std::size_t i = 0; i < 35 && i < n; i++) b[i] = s[i] == '#';
    return b;
}

// The 22 x 22 cell of one glyph, intensities 0 to 15.
struct Cell {
    std::uint8_t px[22][22] = {};
    void put(int x, int y, std::uint8_t v) {
        if (x >= 0 && x < 22 && y >= 0 && y < 22 && v > px[y][x]) px[y][x] = v;
    }
};

// Draw a 5 x 7 bitmap with each pixel sx x sy at (ox, oy), with a faint edge.
void draw(Cell& cell, const Bitmap& b, int ox, int oy, int sx, int sy, int rows = 7) {
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < 5; x++)
            if (b[y * 5 + x])
                for (int yy = 0; yy < sy; yy++)
                    for (int xx = 0; xx < sx; xx++) cell.put(ox + x * sx + xx, oy + y * sy + yy, 15);
}

enum Mark { GRAVE, ACUTE, CIRC, DIAER, TILDE, RING };

void mark(Cell& cell, Mark m, int ox, int oy) {
    // a 5 x 3 mark drawn 2 x 2, at (ox, oy)
    static const char* const marks[] = {".#.....#.......", "...#..#........", "..#...#.#......", ".#.#...........",
                                        ".#.#.#.#.......", "..#..#.#..#...."};
    const char* s = marks[m];
    for (int i = 0; i < 15; i++)
        if (s[i] == '#')
            for (int yy = 0; yy < 2; yy++)
                for (int xx = 0; xx < 2; xx++) cell.put(ox + (i % 5) * 2 + xx, oy + (i / 5) * 2 + yy, 15);
}

Cell half_glyph(int c) {
    Cell cell;
    draw(cell, base_glyph(c), 0, 4, 2, 2);
    return cell;
}

// Marks below the accents: the cedilla, the sharp s, the inverted
// punctuation and the o-e (the keyboard picture's letter, docs/keyboard.md).
enum { kCedilla = -1, kSharpS = -2, kInverted = -3, kOe = -4 };

// Letter `base` (ASCII) with mark m (a Mark or one of the above), its left
// edge at x ox: capitals drawn lower and shorter to leave room for the mark.
Cell marked_glyph(int base, int m, int ox) {
    Cell cell;
    const bool capital = base >= 'A' && base <= 'Z';
    if (m == kInverted) {
        // inverted punctuation: the glyph upside down
        const Bitmap b = base_glyph(base);
        Bitmap f(35, 0);
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 5; x++) f[y * 5 + x] = b[(6 - y) * 5 + (4 - x)];
        draw(cell, f, ox, 4, 2, 2);
        return cell;
    }
    if (m == kOe) {
        Bitmap oe(35, 0);
        const char* rows = "..........##.#.#.####.#...#.##.#...";
        for (int i = 0; i < 35; i++) oe[std::size_t(i)] = rows[i] == '#';
        draw(cell, oe, ox, 4, 2, 2);
        return cell;
    }
    if (m == kSharpS) {
        // sharp s: a tall B
        draw(cell, base_glyph('B'), ox, 4, 2, 2);
        return cell;
    }
    const Bitmap b = base_glyph(base);
    if (capital && m >= 0) {
        const int rows[5] = {0, 2, 3, 5, 6};
        Bitmap s(35, 0);
        for (int r = 0; r < 5; r++)
            for (int x = 0; x < 5; x++) s[r * 5 + x] = b[rows[r] * 5 + x];
        draw(cell, s, ox, 8, 2, 2, 5);
    } else {
        draw(cell, b, ox, 4, 2, 2);
    }
    if (m >= 0) {
        mark(cell, Mark(m), ox, capital ? 2 : 5);
    } else {
        // cedilla under the letter
        cell.put(ox + 4, 18, 15); cell.put(ox + 5, 18, 15); cell.put(ox + 5, 19, 15); cell.put(ox + 4, 20, 15);
    }
    return cell;
}

Cell accent_glyph(int letter, bool capital) {
    static const struct { char base; int mark; } tbl[26] = {
        {'a', GRAVE}, {'a', ACUTE}, {'a', CIRC}, {'a', DIAER}, {'e', GRAVE}, {'e', ACUTE}, {'e', CIRC},
        {'e', DIAER}, {'i', GRAVE}, {'i', ACUTE}, {'i', CIRC}, {'i', DIAER}, {'o', GRAVE}, {'o', ACUTE},
        {'o', CIRC}, {'o', DIAER}, {'u', GRAVE}, {'u', ACUTE}, {'u', CIRC}, {'u', DIAER}, {'c', kCedilla},
        {'n', TILDE}, {'s', kSharpS}, {'?', kInverted}, {'!', kInverted}, {'a', RING}};
    const auto& e = tbl[letter];
    const bool letter_base = e.base >= 'a' && e.base <= 'z';
    return marked_glyph(capital && letter_base ? e.base - 0x20 : e.base, e.mark, 0);
}

// The full-width accented letters the keyboard enters: '^' 'A' to 'Z' the
// grave, acute, circumflex and diaeresis vowels, then the grave capitals
// and A-acute; '~' 'A' to 'S' the other capitals with marks, sharp s,
// n-tilde, the inverted marks, N-tilde, y-diaeresis, c-cedilla, o-e and
// the circumflex capitals. Centred in the full-width cell.
struct Marked {
    char base;
    int mark;
};
constexpr Marked kCaretLetters[26] = {
    {'a', GRAVE}, {'e', GRAVE}, {'i', GRAVE}, {'o', GRAVE}, {'u', GRAVE}, {'a', ACUTE}, {'e', ACUTE},
    {'i', ACUTE}, {'o', ACUTE}, {'u', ACUTE}, {'a', CIRC},  {'e', CIRC},  {'i', CIRC},  {'o', CIRC},
    {'u', CIRC},  {'a', DIAER}, {'e', DIAER}, {'i', DIAER}, {'o', DIAER}, {'u', DIAER}, {'A', GRAVE},
    {'E', GRAVE}, {'I', GRAVE}, {'O', GRAVE}, {'U', GRAVE}, {'A', ACUTE}};
constexpr Marked kTildeLetters[19] = {
    {'E', ACUTE}, {'I', ACUTE},    {'O', ACUTE},     {'U', ACUTE},     {'A', DIAER}, {'O', DIAER}, {'U', DIAER},
    {'s', kSharpS}, {'n', TILDE},  {'!', kInverted}, {'?', kInverted}, {'N', TILDE}, {'y', DIAER}, {'c', kCedilla},
    {'o', kOe}, {'A', CIRC},    {'E', CIRC},      {'O', CIRC},      {'U', CIRC}};

Cell full_glyph(int c, int frame) {
    Cell cell;
    Bitmap b = base_glyph(c);
    if (c == 0xb7) {   // middle dot
        for (int y = 9; y < 13; y++)
            for (int x = 9; x < 13; x++) cell.put(x, y, 15);
        return cell;
    }
    draw(cell, b, 1, 0, 4, 3);
    if (frame == 1)
        for (int i = 0; i < 22; i++) { cell.put(i, 0, 9); cell.put(i, 21, 9); cell.put(0, i, 9); cell.put(21, i, 9); }
    if (frame == 2)
        for (int y = 0; y < 22; y++)
            for (int x = 0; x < 22; x++) cell.px[y][x] = std::uint8_t(15 - cell.px[y][x]);
    return cell;
}

void store(std::vector<std::uint8_t>& font, int glyph, const Cell& cell) {
    std::uint8_t* g = font.data() + std::size_t(glyph) * kFontGlyphBytes;
    for (int y = 0; y < 22; y++)
        for (int b = 0; b < 11; b++) g[y * 11 + b] = std::uint8_t(cell.px[y][2 * b] << 4 | cell.px[y][2 * b + 1]);
}

}  // namespace

std::vector<std::uint8_t> font_small_glyph(char c) { return base_glyph(static_cast<unsigned char>(c)); }

std::vector<std::uint8_t> font_write() {
    std::vector<std::uint8_t> font(std::size_t(kFontGlyphCount) * kFontGlyphBytes, 0);
    for (int c = 0x21; c <= 0x7e; c++) store(font, c - 0x20, half_glyph(c));
    for (int l = 0; l < 26; l++) {
        store(font, 0x60 + l, accent_glyph(l, false));
        if (0x7a + l < 0x90) store(font, 0x7a + l, accent_glyph(l, true));
    }
    for (int i = 0; i < 96; i++) store(font, 0x90 + i, full_glyph(i == 95 ? 0xb7 : 0x20 + i, 0));
    for (int l = 0; l < 26; l++) store(font, 0xf0 + l, marked_glyph(kCaretLetters[l].base, kCaretLetters[l].mark, 6));
    for (int l = 0; l < 19; l++) store(font, 0x10a + l, marked_glyph(kTildeLetters[l].base, kTildeLetters[l].mark, 6));
    return font;
}

std::vector<std::uint8_t> font_glyph_pixels(const std::vector<std::uint8_t>& font, int glyph) {
    std::vector<std::uint8_t> px(22 * 22, 0);
    const std::size_t at = std::size_t(glyph) * kFontGlyphBytes;
    if (at + kFontGlyphBytes > font.size()) return px;
    for (int y = 0; y < 22; y++)
        for (int b = 0; b < 11; b++) {
            px[y * 22 + 2 * b] = font[at + y * 11 + b] >> 4;
            px[y * 22 + 2 * b + 1] = font[at + y * 11 + b] & 15;
        }
    return px;
}

}  // namespace kxtools
