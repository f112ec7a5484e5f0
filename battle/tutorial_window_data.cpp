// The tutorial windows' tables: the texts of the five languages in glyph
// codes, the places of the pictures and the frames.
#include "battle/tutorial_window.h"

namespace {

// Which lesson and which of its texts each text number is (0: unused).
struct TextRole {
    s8 lesson, part;
};
constexpr TextRole kRoles[kTutoTexts] = {
    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {2, 1},  {3, 1},   {4, 1},   {6, 1},   {8, 1},   {9, 1},
    {9, 2},  {10, 1}, {11, 1}, {12, 1}, {13, 1}, {12, 2}, {13, 2},  {13, 3},  {7, 1},   {5, 1},   {5, 2},
};
constexpr const char* kLanguageNames[kTutoLanguages] = {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH"};

// Texts that take three lines: lesson 5 in German, Italian and Spanish,
// lesson 9 in Spanish, lesson 13 in German and Italian (the script gives
// their boxes a third line).
constexpr bool three_lines(s32 lang, s32 lesson) {
    if (lesson == 5) return lang >= 2;
    if (lesson == 9) return lang == 4;
    if (lesson == 13) return lang == 2 || lang == 3;
    return false;
}

constexpr s32 kTextCodes = 64;

struct TextSet {
    u16 codes[kTutoTexts][kTextCodes];
    const u16* ptr[kTutoTexts];
    constexpr explicit TextSet(s32 lang) : codes{}, ptr{} {
        for (s32 t = 0; t < kTutoTexts; t++) {
            u16* out = codes[t];
            s32 n = 0;
            auto put = [&](u16 c) {
                if (n < kTextCodes - 1) out[n++] = c;
            };
            auto str = [&](const char* s) {
                for (; *s; s++) put(tuto_glyph_code(*s));
            };
            auto num = [&](s32 v) {
                if (v >= 10) put(u16(v / 10));
                put(u16(v % 10));
            };
            const TextRole r = kRoles[t];
            if (r.lesson == 0) {
                str("TEXT ");
                num(t);
            } else {
                str("LESSON ");
                num(r.lesson);
                str(" TEXT ");
                num(r.part);
            }
            put(0x3001);
            str(kLanguageNames[lang]);
            if (r.lesson != 0 && three_lines(lang, r.lesson)) {
                put(0x3001);
                str("THIRD LINE");
            }
            out[n] = 0xffff;
            ptr[t] = codes[t];
        }
    }
};

constexpr TextSet tuto_u_set(0), tuto_f_set(1), tuto_g_set(2), tuto_i_set(3), tuto_s_set(4);
constexpr const u16* const* tuto_u_tbl = tuto_u_set.ptr;
constexpr const u16* const* tuto_f_tbl = tuto_f_set.ptr;
constexpr const u16* const* tuto_g_tbl = tuto_g_set.ptr;
constexpr const u16* const* tuto_i_tbl = tuto_i_set.ptr;
constexpr const u16* const* tuto_s_tbl = tuto_s_set.ptr;

}  // namespace

const u16* const* const tuto_str_tbl_tbl[kTutoLanguages] = {tuto_u_tbl, tuto_f_tbl, tuto_g_tbl, tuto_i_tbl, tuto_s_tbl};

// ---- the tutorial's HUD picture (word 0), left of u 256 from v 256 ------------------------------
const s16 t02_uv_tbl[8][4] = {{0, 256, 256, 272}, {0, 272, 256, 288}, {0, 288, 256, 304}, {0, 304, 256, 320},
                              {0, 320, 256, 336}, {0, 336, 256, 352}, {0, 352, 256, 368}, {0, 368, 256, 384}};
const char* const t02_labels[8] = {"HEADING 4", "HEADING 5", "HEADING 6",  "HEADING 7",
                                   "HEADING 8", "HEADING 9", "HEADING 10", "HEADING 11"};
// Highlights of 24 x 8 pixels over the pad body, the body 192 x 60, texel
// for pixel.
const s16 t03_uv_tbl[9][4] = {{196, 384, 220, 392}, {226, 384, 250, 392}, {196, 394, 220, 402},
                              {226, 394, 250, 402}, {196, 404, 220, 412}, {226, 404, 250, 412},
                              {196, 414, 220, 422}, {226, 414, 250, 422}, {0, 384, 192, 444}};
const s16 t03_pos_tbl[9][4] = {{40, 116, 64, 124},   {40, 140, 64, 148},   {16, 128, 40, 136},
                               {64, 128, 88, 136},   {128, 128, 152, 136}, {152, 116, 176, 124},
                               {152, 140, 176, 148}, {176, 128, 200, 136}, {12, 106, 204, 166}};
const char* const t03_labels[9] = {"UP", "DN", "LT", "RT", "SH", "ML", "JP", "ST", "PAD"};
const s16 t05_uv_tbl[4] = {0, 448, 104, 456};
const s16 t05_pos_tbl[4] = {268, 50, 372, 58};

// ---- the HUD picture's free middle (word 0) and the weapon icons (word 4) ----------------------
const s16 t04_uv_tbl[4] = {256, 128, 320, 192};
const s16 t06_uv_tbl[2][4] = {{320, 128, 384, 152}, {0, 0, 64, 16}};
const s16 t06_pos_tbl[2][4] = {{256, 123, 320, 135}, {321, 125, 385, 133}};
const s8 t06_vram_w_no[2] = {0, 4};

// ---- frames ------------------------------------------------------------------------------------
const u32 waku_col_tbl[2] = {0x80307280u, 0x80191980u};
const s16 waku_wh_tbl[2][4][4] = {
    {{0, 0, 112, 1}, {0, 15, 112, 1}, {0, 0, 1, 16}, {111, 0, 1, 16}},
    {{0, 0, 138, 1}, {0, 19, 138, 1}, {0, 0, 1, 20}, {137, 0, 1, 20}},
};
const s32 waku_pos_ofs[2][2] = {{264, 46}, {252, 119}};
const u32 waku_g_col_tbl[8] = {0x00000000u, 0x00000000u, 0x30000000u, 0x30000000u,
                               0x30000000u, 0x30000000u, 0x00000000u, 0x00000000u};
const s16 waku_g_pos_tbl[2][8][2] = {
    {{0, 1}, {0, 15}, {37, 1}, {37, 15}, {74, 1}, {74, 15}, {111, 1}, {111, 15}},
    {{0, 1}, {0, 19}, {46, 1}, {46, 19}, {92, 1}, {92, 19}, {137, 1}, {137, 19}},
};
const s32 waku_g_pos_ofs_tbl[2][2] = {{264, 46}, {252, 119}};
