// The tutorial's windows (HUD elements of sub-kind 2): lesson text, text box,
// heading, pad picture, gauge marker, warning, blinking pictures and the
// zooming model, with their pictures' places in the tutorial's cockpit pack.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct DrawParamRec;

// The window's own bytes (the record's family area).
struct TutoWinWork {
    f32 slide;            // text box: fill factor while it opens
    f32 vec[4];           // second vector, (1, 1, 1) at creation
    const u16* text;      // text window: the lesson text
    u16 pad_word;         // pad picture: the buttons lit this frame
    s8 close_bits;
    s8 win_lines;         // text-box height in lines (2 or 3)
    s8 heading;           // heading: picture row
    s8 lit;               // warning: the sprite is lit
    s16 frame_w1, frame_w2, frame_h;   // text box: side width, middle width, height
    f32 step_xy[2];       // zooming model: move per frame
    f32 step_scale;       // zooming model: scale change per frame
};

// The window's move routine: closes it on its close bits, then runs its phase.
void cock06(ObjWork* w);

void type00u_trans(ObjWork* w);
void type01_trans(ObjWork* w);
void type02_trans(ObjWork* w);
void type03_trans(ObjWork* w);
void type04_trans(ObjWork* w);
void type05_trans(ObjWork* w);
void type06_trans(ObjWork* w);
void type07_trans(ObjWork* w);
// The frame around the warning (kind 0) or the blinking pictures (kind 1).
void cock06_waku_draw(DrawParamRec* p, s32 kind);

// ---- texts ----------------------------------------------------------------------------------
constexpr s32 kTutoLanguages = 5, kTutoTexts = 22;
// Per language (English, French, German, Italian, Spanish) the 22 texts in
// glyph codes: 0x3001 a new line, 0x3000 a space, 0xffff the end.
extern const u16* const* const tuto_str_tbl_tbl[kTutoLanguages];
// Glyph code of a character of the texts' alphabet (digits, capitals and
// . , ! ? - :), 0x3000 for a space.
constexpr u16 tuto_glyph_code(char c) {
    if (c >= '0' && c <= '9') return u16(c - '0');
    if (c >= 'A' && c <= 'Z') return u16(10 + c - 'A');
    switch (c) {
    case '.': return 36;
    case ',': return 37;
    case '!': return 38;
    case '?': return 39;
    case '-': return 40;
    case ':': return 41;
    default: return 0x3000;
    }
}
constexpr const char kTutoGlyphChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,!?-:";
constexpr s32 kTutoGlyphs = 42;

// ---- pictures: places in the cockpit texture words ---------------------------------------------
// Word 3 of the tutorial's cockpit pack is the glyph sheet (cells of 12 x 24
// texels, 21 a row). The headings, the pad and its highlights, the warning
// label, the marker and the first blinking picture are cells of the
// tutorial's HUD picture (word 0), which leaves out the pause menu's labels
// (the tutorial has no pause menu) and its unused bottom rows so that the
// four pictures fit the cockpit pack's load region. The second blinking
// picture is the weapon-icon picture (word 4).
constexpr s32 kTutoGlyphWord = 3, kTutoArtWord = 0;
constexpr s32 kTutoSheetW = 256, kTutoSheetH = 48;
constexpr s32 kTutoHudPicH = 480;
extern const s16 t02_uv_tbl[8][4];      // headings 4 to 11
extern const s16 t03_uv_tbl[9][4];      // eight button highlights, then the pad body
extern const s16 t03_pos_tbl[9][4];
extern const u16 shot_mask_tbl[8];
extern const f32 t04_pos_tbl[7][2];
extern const s16 t04_uv_tbl[4];
extern const s16 t05_uv_tbl[4];
extern const s16 t05_pos_tbl[4];
extern const s16 t06_uv_tbl[2][4];
extern const s16 t06_pos_tbl[2][4];
extern const s8 t06_vram_w_no[2];
extern const f32 t07_pos_tbl[4][3];
extern const f32 t07_scale_tbl;
extern const f32 t07_dst_scale_tbl[4];
// Frames: colour, the four edges (x, y offset from the frame's origin, w, h),
// the origin, and the shaded strip's 8 vertices with their offset and colours.
extern const u32 waku_col_tbl[2];
extern const s16 waku_wh_tbl[2][4][4];
extern const s32 waku_pos_ofs[2][2];
extern const u32 waku_g_col_tbl[8];
extern const s16 waku_g_pos_tbl[2][8][2];
extern const s32 waku_g_pos_ofs_tbl[2][2];
// Labels of the sheet's cells, by the rows of the tables above (for the
// disc builder).
extern const char* const t02_labels[8];
