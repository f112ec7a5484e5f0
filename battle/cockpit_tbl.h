// The cockpit HUD's compiled data: the screen rectangles (slots), the texture
// rectangles of the HUD picture (sprites), frames, backing plates, colours,
// the glyph cells and texts of the information lines and name tags, and the
// per-element tables. docs/hud.md describes the layout.
//
// The HUD picture's layout (where each sprite and glyph cell lies) is also
// what the test disc's generator draws, so it is kept here as constexpr data.
#pragma once
#include "platform/types.h"

// ---- the HUD picture ---------------------------------------------------------------------

constexpr int kHudPicW = 512, kHudPicH = 512;
constexpr int kCockSlots = 296, kCockSprites = 230, kCockColours = 16;
constexpr int kInfoGlyphs = 64, kNameGlyphs = 43;
constexpr int kNameBlank = 35;                 // c_name_uv_tbl: the blank
constexpr int kInfoGlyphMarkA = 40, kInfoGlyphMarkB = 41;   // the name marks (drawn wide, orange)

// What each sprite of the HUD picture shows (the generator draws the text into
// the sprite's cell; an empty text is a cell of another picture: icons, radar,
// emblems, faces).
struct CockSpriteArt {
    s16 u0, v0, u1, v1;   // texture rectangle
    const char* text;     // drawn into the HUD picture, null: cell of another picture
    u8 picture;           // 0 HUD, 1 radar and emblems, 2 weapon icon, 3 face
};

// The radar picture (128 x 96): the disc (64 x 64) at (0, 0), side A's 16
// emblems four a row to its right, side B's eight a row below it.
constexpr int kRadarPicW = 128, kRadarPicH = 96;
constexpr int emblem_u(int e) { return e < 16 ? 64 + 16 * (e % 4) : 16 * ((e - 16) % 8); }
constexpr int emblem_v(int e) { return e < 16 ? 16 * (e / 4) : 64 + 16 * ((e - 16) / 8); }

namespace cockpit_tbl_detail {

constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Words of the HUD picture by sprite (null for digits and cells of other
// pictures, which are filled in below).
constexpr const char* word_of(int s) {
    switch (s) {
        case 30: return "TIME";
        case 31: return "'";
        case 32: return "\"";
        case 33: return "TIME";
        case 34: return "NO LIMIT";
        case 35: return "TM";
        case 36: return "FREE";
        case 37: return "AP";
        case 38: return "/";
        case 39: return "MAIN";
        case 41: return "SUB";
        case 45: return "BOOST";
        case 46: return "A";
        case 47: return "TEAM";
        case 48: return "ALLY";
        case 49: return "FORCE";
        case 50: return "B";
        case 51: return "TEAM";
        case 52: return "ENEMY";
        case 53: return "FORCE";
        case 54: return "OWN";
        case 55: return "SIDE";
        case 56: return "FOE";
        case 57: return "SIDE";
        case 90: return "A";
        case 91: return "TEAM";
        case 92: return "ALLY";
        case 93: return "FORCE";
        case 94: return "B";
        case 95: return "TEAM";
        case 96: return "ENEMY";
        case 97: return "FORCE";
        case 98: return "1P";
        case 99: return "2P";
        case 100: return "A";
        case 101: return "OWN";
        case 102: return "GAUGE";
        case 103: return "LEFT";
        case 104: return "B";
        case 105: return "FOE";
        case 106: return "GAUGE";
        case 107: return "LEFT";
        case 126: return "EMPTY";
        case 127: return "RELOAD";
        case 129: return "EMPTY";
        case 130: return "RELOAD";
        case 131: return "INFO";
        case 132: return "AREA OVER";
        case 133: return "RETURNING";
        case 134: return "WARNING";
        case 135: return "TACTIC";
        case 136: return "CPU";
        case 137: return "WATCH MODE";
        case 138: return "RADAR";
        case 225: return "ATTACK";
        case 226: return "DEFEND";
        case 227: return "SUPPORT";
        case 228: return "SPREAD";
        case 229: return "FREE";
        default: return nullptr;
    }
}

constexpr int text_len(const char* s) {
    int n = 0;
    while (s[n]) n++;
    return n;
}

// Word cells are 14 texels high (the generator's half-width glyphs), 10
// texels a character plus 2 of margin, packed in rows of 16 into the bands
// below. The pause menu and its two screens draw their labels from fixed
// rectangles of this picture (the left half from v 236 down, the pad marks
// at (20, 24)-(60, 44), the pad headings at (64, 64)-(176, 88), and in the
// right half (256, 80)-(396, 120) and (256, 220)-(480, 256)); the HUD's own
// cells keep clear of them.
constexpr int kWordRow = 16, kGlyphW = 10;
struct WordBand {
    int u0, u1, v0, v1;   // end exclusive
};
constexpr WordBand kWordBands[3] = {{0, 256, 88, 236}, {256, 512, 16, 80}, {256, 512, 120, 220}};
constexpr int kInfoLeft = 256, kInfoTop = 256;   // 8 x 8 info glyph cells of 20 x 20
constexpr int kNameLeft = 416, kNameTop = 256;   // 4 x 11 name glyph cells of 20 x 20

struct SpriteTable {
    CockSpriteArt s[kCockSprites];
    int word_bottom;
};

constexpr SpriteTable make_sprites() {
    SpriteTable t{};
    for (int i = 0; i < kCockSprites; i++) t.s[i] = {0, 0, 0, 0, nullptr, 0};
    for (int d = 0; d < 10; d++) {
        t.s[d] = {s16(12 * d), 0, s16(12 * d + 11), 15, kDigits[d], 0};
        t.s[10 + d] = {s16(256 + 8 * d), 0, s16(256 + 8 * d + 7), 9, kDigits[d], 0};
        t.s[20 + d] = {s16(336 + 8 * d), 0, s16(343 + 8 * d), 9, kDigits[d], 0};
    }
    int band = 0, x = kWordBands[0].u0, y = kWordBands[0].v0;
    for (int i = 30; i < kCockSprites; i++) {
        const char* w = word_of(i);
        if (!w) continue;
        const int width = text_len(w) * kGlyphW + 2;
        if (x + width > kWordBands[band].u1) {
            x = kWordBands[band].u0;
            y += kWordRow;
        }
        if (y + 14 > kWordBands[band].v1) {
            band++;
            if (band == 3) {
                t.word_bottom = -1;   // out of room
                return t;
            }
            x = kWordBands[band].u0;
            y = kWordBands[band].v0;
        }
        t.s[i] = {s16(x), s16(y), s16(x + width - 1), s16(y + 13), w, 0};
        x += width;
    }
    t.word_bottom = y + kWordRow;
    // The campaign target panel's words, in the free corner below the
    // information glyphs.
    struct PanelWord {
        int sprite;
        const char* text;
        int u, v;
    };
    constexpr PanelWord kPanelWords[] = {
        {116, "OWN", 256, 416},      {117, "FOE", 288, 416},     {124, "/", 320, 416},
        {118, "DESTROY", 256, 432},  {119, ":", 328, 432},       {121, "PROTECT", 256, 448},
        {122, ":", 328, 448},        {120, "FOE ESCAPED", 256, 464}, {123, "OWN ESCAPED", 256, 480},
    };
    for (const PanelWord& pw : kPanelWords) {
        const int width = text_len(pw.text) * kGlyphW + 2;
        t.s[pw.sprite] = {s16(pw.u), s16(pw.v), s16(pw.u + width - 1), s16(pw.v + 13), pw.text, 0};
    }
    // Weapon icons: the icon picture (64 x 16): left half main, right half sub.
    t.s[40] = {0, 0, 31, 15, nullptr, 2};
    t.s[42] = {32, 0, 63, 15, nullptr, 2};
    t.s[125] = {0, 0, 31, 15, nullptr, 2};
    t.s[128] = {32, 0, 63, 15, nullptr, 2};
    // Emblems: 16 x 16 cells of the radar picture beside and below the disc.
    for (int e = 0; e < 32; e++) {
        const int k = 58 + e, u = emblem_u(e), v = emblem_v(e);
        t.s[k] = {s16(u), s16(v), s16(u + 15), s16(v + 15), nullptr, 1};
    }
    // The radar disc: two halves of a 64 x 64 disc.
    t.s[139] = {0, 0, 31, 63, nullptr, 1};
    t.s[140] = {32, 0, 63, 63, nullptr, 1};
    // Faces: every face picture has the face (48 x 48) and two mouth cells (16 x 8).
    for (int f = 0; f < 28; f++) {
        t.s[141 + 3 * f] = {0, 0, 47, 47, nullptr, 3};
        t.s[142 + 3 * f] = {48, 0, 63, 7, nullptr, 3};
        t.s[143 + 3 * f] = {48, 8, 63, 15, nullptr, 3};
    }
    return t;
}

}  // namespace cockpit_tbl_detail

inline constexpr cockpit_tbl_detail::SpriteTable kCockSpriteArt = cockpit_tbl_detail::make_sprites();
static_assert(kCockSpriteArt.word_bottom > 0, "the words do not fit into their bands");

// The glyph cells (20 x 20 texels) of the information lines: codes 0 to 9
// the digits, 10 to 35 the letters, 36 the space, then punctuation; 40 and 41
// the two marks before a pilot name, 42 and 43 the closing pair.
constexpr char kInfoGlyphChars[kInfoGlyphs + 1] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ .!-><)(:/',?+&*#%=abcdefghi";
constexpr int info_glyph_u(int c) { return cockpit_tbl_detail::kInfoLeft + (c % 8) * 20; }
constexpr int info_glyph_v(int c) { return cockpit_tbl_detail::kInfoTop + (c / 8) * 20; }
// The name-tag glyphs: 0 to 25 the letters, 26 to 34 the digits 1 to 9, 35
// the blank, 36 the digit 0, then punctuation.
constexpr char kNameGlyphChars[kNameGlyphs + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789 0-./'+&";
constexpr int name_glyph_u(int c) { return cockpit_tbl_detail::kNameLeft + (c % 4) * 24; }
constexpr int name_glyph_v(int c) { return cockpit_tbl_detail::kNameTop + (c / 4) * 20; }

// ---- tables the elements read --------------------------------------------------------------

extern const s32 (&cock_pos_tbl)[kCockSlots][4][4];
extern const s16 (&cock_uv_tbl)[kCockSprites][4];
extern const u32 cock_color_tbl[kCockColours];
extern const s16 (&waku_param_tbl)[86][3];
extern const s32 (&cock_waku_pos)[376][4];
extern const s16 (&cock_waku_wh)[264][2];
extern const u32 cmn_color_waku[3];
extern const s16 (&back_ofset_tbl)[52][2];
extern const s32 (&back_pos)[26][4];
extern const s16 (&back_wh)[12][2];
extern const u32 cmn_color_shitajiki[6];
extern const s16 (&back1_ofset_tbl)[41][2];
extern const s32 (&back1_pos)[232][4];
extern const u32 back1_col[8];
extern const u32 ckpt_color[27];
extern const s16 shell_kx_tbl[43][2];
extern const s32 type03_pos1[4][4];
extern const s32 type13_pos1[8][4];
extern const u32 type03_wh1, type13_wh1;
extern const u32 type04_col2[4];
extern const u32 type04_col3[4];
extern const u32 type0d_col[8];
extern const f32 type_rate_tbl[32];
extern const f32 fofs_x[3];
extern const u8 danger_dir_tbl[16];
extern const f32 type01_col_tbl[7][4];
extern const f32 type0b_col_tbl[3][4];
extern const f32 type09_front_rgba[4];
extern const f32 type09_posz_tbl[4][8];
extern const u8 (&em_name_tbl)[85][16];
extern const u8 (&guest_name_tbl)[48][16];
extern const f32 (&c_name_uv_tbl)[kNameGlyphs][4];
extern const u8 (&info_param_tbl)[103][25];
extern const s16 (&info_uv_tbl)[kInfoGlyphs][2];
// The corners of the two glyphs that close a pilot-name line (u, v pairs).
extern const s16 name_close_uv[2][2];

// The element sets: (type, parameter) pairs ended by type 127.
extern const s8 pul_cock_tbl[];
extern const s8 pul_cock1_tbl[];
extern const s8 pul_Dcock_tbl[];
extern const s8 pul_onecock_tbl[];
