// The font: 4-bit glyphs expanded on demand into a glyph cache image that is
// uploaded to the top of GS memory and drawn as one sprite per character into
// the text layer; and the two name pictures (pilot names, ranking names).
//
// Text is ASCII, two-byte Shift-JIS characters and escape pairs: '$' or '&'
// and a letter for an accented letter, '^' or '~' and a letter for a
// full-width glyph, a doubled '$' or '&' for the character itself.
#pragma once
#include "engine/ee_map.h"
#include "engine/prim2d.h"
#include "engine/vram.h"
#include "platform/types.h"

constexpr int kNfSlots = 400;
constexpr s32 kFontFileNo = 471;
constexpr u32 EE_FONT_DATA = 0x00F35800;       // the font file, loaded once
constexpr u32 kFontGlyphBytes = 242;           // 22 rows of 11 bytes
constexpr u32 EE_NAME_IMAGE = EE_WIN_TEXTURE + 0x20000;       // pilot names, 256 x 128 x 16-bit
constexpr u32 EE_RANK_NAME_IMAGE = EE_WIN_TEXTURE + 0x30000;  // ranking names, 256 x 256 x 16-bit
constexpr u32 EE_FONT_VRAM_CTRL = EE_WIN_TEXTURE + 0x50000;   // font_vram_ctrl (64 bytes)
EE_PLACE(EE_WIN_TEXTURE, EE_WIN_MODEL, EE_NAME_IMAGE, 256 * 128 * 2);
EE_PLACE(EE_WIN_TEXTURE, EE_WIN_MODEL, EE_RANK_NAME_IMAGE, 256 * 256 * 2);
EE_PLACE(EE_WIN_TEXTURE, EE_WIN_MODEL, EE_FONT_VRAM_CTRL, 64);
static_assert(EE_PRIM_BUFF + kPrimBuffSize <= EE_NAME_IMAGE);

struct NfWork {
    u16 scratch[32 * 32];          // one expanded glyph, 32 pixels a row, 22 rows used
    u16 slot_code[2][kNfSlots];    // 0 = never used
    u8 slot_flag[2][kNfSlots];     // bit 0 used this frame, 1 to draw, 2 in the image
    u8 slot_pal[2][kNfSlots];
    u32 glyph_rows, row_bytes, glyph_bytes;
    u32 font_data;                 // console address of the loaded font
    s32 search_start[2];
    s32 cache_buffer;
    f32 x_scale, y_scale;
    f32 translucency;
    s32 colour_index;
    s32 slot_count;
    s32 text_layer;
    VramW* vram;                   // font_vram_ctrl
    u32 image_area;
    u32 colour;                    // RGBA, R lowest
    s32 palette_mode;
    s16 glyph_width;
    s16 half_height;
    s16 spacing;
    s16 image_side;
    s16 cell_side;
    s16 cells_per_row;
    s16 cells_per_image;
};

extern NfWork* np;
extern DrawParamRec FntDrawParam;
extern s32 FontON;
extern VramW* NfName_texture;
// Bytes of the loaded font file; a glyph past it draws blank.
extern u32 nf_font_bytes;
extern const u16 font_color_tbl[2][16];
extern const u32 font_rgb_tbl[33];
extern const u8 zen_tbl[141][2];
VramW& font_vram_ctrl();

void NfStartUp();
void NfStartUpNLoad();
s32 nfLoad(u32 destination);
void NfInit(s32 mode);
void NfFontSize(s32 width, s32 height);
void Nfabgr(u32 word);
void gnfSetColor(s32 index);
void gnfSetTrnsl(f32 factor);
void Nffntcol(s32 mode);
void Nfspace(s32 pixels);
void NfPrint(s32 x, s32 y, s32 colour_index, const char* format, ...) __attribute__((format(printf, 4, 5)));
void nfDisp(const char* text, f32 x, f32 y);
void nfDisp_Sprite(NfWork* font, const char* text, f32 x, f32 y);
void NfReloadVram();
void NfNameTexMake();
void NfRankNameTexMake();
void NfNameInit();
void NfRankNameInit();
void NfNameRelease();
VramW* NfPullVram(u32 image, s32 width, s32 height);

// Internal steps, visible for tests.
s32 SJisToJisindex(u16 code);
void ExpandFont(s32 glyph, u16* destination, s32 palette);
void nfReload();
void nfReload_Texture(NfWork* font, s32 cell, const u16* source, u32 image);
s32 nfCheck(u16 code, s32 palette);
s32 nfSearch();
s32 nfcheck_code(u8 b, u8 b2);     // 0 accent escape, 1 wide escape, 2 single byte, 3 lead byte
u16 nfcheck_ascii(u8 b);
void name_tex_sub(u32 destination, const u8* name);
void font_vram_ctrl_make();
