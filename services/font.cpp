/*
 * Draws text as textured sprites through a glyph cache with two buffers. nfDisp_Sprite turns a
 * string into 16-bit codes, finds or claims a cache slot for each one and draws the matching cell,
 * while NfReloadVram later expands the newly claimed glyphs, uploads the image and switches
 * buffers. FontON links the two, since the upload is skipped unless it is set. The record behind
 * np must be set up by a start-up function and then by NfInit, which fixes the grid, before text
 * is drawn. The same glyph expansion also builds the pictures of player and ranking names.
 */
#include "services/font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/rank_work.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/memory.h"

namespace {
NfWork font_work;
// Room for 128 characters and the terminator.
char print_buff[129];
constexpr u32 kZ = 0xffff18;
}  // namespace

NfWork* np = &font_work;
DrawParamRec FntDrawParam;
s32 FontON;
VramW* NfName_texture;
u32 nf_font_bytes;

VramW& font_vram_ctrl() { return *ee_as<VramW>(EE_FONT_VRAM_CTRL); }

// Maps a 4-bit font pixel to a 16-bit colour. The second row is the first reversed, giving
// inverted glyphs. The entries all have the top bit set, so a drawn black differs from the 0 of an
// empty pixel.
const u16 font_color_tbl[2][16] = {
    {0x8000, 0x8842, 0x9084, 0x9ce7, 0xa94a, 0xb5ad, 0xbdef, 0xc631, 0xce73, 0xd6b5, 0xe318, 0xe739, 0xef7b,
     0xf39c, 0xfbde, 0xffff},
    {0xffff, 0xfbde, 0xf39c, 0xef7b, 0xe739, 0xe318, 0xd6b5, 0xce73, 0xc631, 0xbdef, 0xb5ad, 0xa94a, 0x9ce7,
     0x9084, 0x8842, 0x8000},
};

// RGBA words, R in the lowest byte.
#define NF_RGB(r, g, b) (u32(r) | u32(g) << 8 | u32(b) << 16 | 0x80u << 24)
// A component of 0x80 is full brightness when the GS modulates a texture. The 33 entries match the
// range 0 to 32 that gnfSetColor accepts.
const u32 font_rgb_tbl[33] = {
    NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x18, 0x18), NF_RGB(0x38, 0x7e, 0x80),
    NF_RGB(0x80, 0x80, 0x00), NF_RGB(0x80, 0x54, 0x00), NF_RGB(0x00, 0x5d, 0x0d), NF_RGB(0x00, 0x4d, 0x80),
    NF_RGB(0x69, 0x00, 0x80), NF_RGB(0x7f, 0x46, 0x6e), NF_RGB(0x20, 0x80, 0x00), NF_RGB(0x20, 0x20, 0x20),
    NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80),
    NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80),
    NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80),
    NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80),
    NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80), NF_RGB(0x80, 0x80, 0x80),
    NF_RGB(0x80, 0x80, 0x80),
};
#undef NF_RGB

// Full-width symbols (entry i below 95: the full-width form of ASCII 0x20 + i;
// 95 the middle dot), then '^' 'A' to 'Z' and '~' 'A' to 'S'.
static constexpr auto make_zen_tbl() {
    // The blocks are added in ASCII order, so their lengths matter: 16 + 10 + 7 entries come
    // before the capitals. 'A' is therefore entry 33, which is 0x41 - 0x20, with code 0x8260.
    struct T { u8 v[141][2]; } t{};
    const u16 head[] = {0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816a, 0x8196,
                        0x817b, 0x8143, 0x817c, 0x8144, 0x815e};
    int i = 0;
    for (u16 c : head) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    for (u16 c = 0x824f; c <= 0x8258; c++) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    const u16 mid[] = {0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197};
    for (u16 c : mid) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    for (u16 c = 0x8260; c <= 0x8279; c++) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    const u16 mid2[] = {0x816d, 0x818f, 0x816e, 0x814f, 0x8151, 0x8165};
    for (u16 c : mid2) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    for (u16 c = 0x8281; c <= 0x829a; c++) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    const u16 tail[] = {0x816f, 0x8162, 0x8170, 0x8160, 0x8145};
    for (u16 c : tail) { t.v[i][0] = u8(c >> 8); t.v[i][1] = u8(c); i++; }
    for (u8 c = 'A'; c <= 'Z'; c++) { t.v[i][0] = '^'; t.v[i][1] = c; i++; }
    for (u8 c = 'A'; c <= 'S'; c++) { t.v[i][0] = '~'; t.v[i][1] = c; i++; }
    return t;
}
static constexpr auto zen_tbl_data = make_zen_tbl();
const u8 zen_tbl[141][2] = {
#define Z(i) {zen_tbl_data.v[i][0], zen_tbl_data.v[i][1]}
#define Z10(i) Z(i), Z(i + 1), Z(i + 2), Z(i + 3), Z(i + 4), Z(i + 5), Z(i + 6), Z(i + 7), Z(i + 8), Z(i + 9)
    Z10(0), Z10(10), Z10(20), Z10(30), Z10(40), Z10(50), Z10(60), Z10(70), Z10(80), Z10(90), Z10(100), Z10(110),
    Z10(120), Z10(130), Z(140),
#undef Z10
#undef Z
};

// The full-width letters of TESKO.
static const u8 tesko_str_tbl[16] = {0x82, 0x73, 0x82, 0x64, 0x82, 0x72, 0x82, 0x6a, 0x82, 0x6e};

// ---- set-up ----------------------------------------------------------------------

static void nf_clear_record() {
    std::memset(np, 0, sizeof(NfWork));
    np->glyph_rows = 22;
    // 11 bytes hold the 22 pixels of a row, two 4-bit pixels in a byte.
    np->row_bytes = 11;
    np->glyph_bytes = kFontGlyphBytes;
    np->font_data = EE_FONT_DATA;
    np->vram = &font_vram_ctrl();
    np->image_area = EE_FONT_IMAGE;
}

s32 nfLoad(u32 destination) {
    const s32 size = cpFileLoad(kFontFileNo, destination);
    // A failed load leaves 0 here, and ExpandFont then treats all glyphs as missing and draws them
    // blank.
    nf_font_bytes = size > 0 ? u32(size) : 0;
    return size;
}

void NfStartUp() {
    nf_clear_record();
    nfLoad(EE_FONT_DATA);
    FontON = 0;
}

// Resets the record but leaves nf_font_bytes alone, so font data loaded earlier stays usable.
void NfStartUpNLoad() {
    nf_clear_record();
    FontON = 0;
}

void font_vram_ctrl_make() {
    VramW& v = font_vram_ctrl();
    std::memset(&v, 0, sizeof(v));
    const s32 w = np->image_side;
    v.in_use = -1;
    v.index = -1;
    v.psm = PSMCT16;
    v.tbw = s16(w / 64);
    v.width = s16(w);
    v.height = s16(w);
    // Places the glyph image at the very top of the 16384 blocks of 256 bytes. A side of 512 takes
    // 8 * 8 * 32 = 2048 blocks and starts at 14336; a side of 256 takes 512 and starts at 15872.
    v.tbp = s16(16384 - (w / 64) * (w / 64) * 32);
    // The two cache buffers lie one after the other, each w * w pixels of two bytes.
    v.pixels = np->image_area + u32(np->cache_buffer) * u32(w * w * 2);
    v.clut_psm = -1;
    // The glyph area is kept from the texture allocator.
    cpVramReserveTop(v.tbp);
}

void NfInit(s32 mode) {
    struct ModeRow { s16 gw, hh; s32 slots; s16 side, cell, n; };
    // The cells have to fit the image side: mode 0 uses 20 * 24 = 480 of 512 pixels, mode 1 uses
    // 10 * 24 = 240 of 256. The slot count is the square of the cells per row.
    static constexpr ModeRow rows[4] = {
        {20, 11, 400, 512, 24, 20}, {20, 11, 100, 256, 24, 10}, {24, 12, 400, 512, 22, 20}, {20, 11, 100, 256, 24, 10}};
    if (mode >= 0 && mode <= 3) {
        const ModeRow& r = rows[mode];
        np->glyph_width = r.gw;
        np->half_height = r.hh;
        np->slot_count = r.slots;
        np->image_side = r.side;
        np->cell_side = r.cell;
        np->cells_per_row = r.n;
        np->cells_per_image = s16(r.n * r.n);
        np->colour = 0x80808080u;
        np->palette_mode = 0;
        np->spacing = 0;
        np->x_scale = np->y_scale = 1.0f;
        FontON = 1;
    } else {
        // An unknown mode turns the font off and leaves the grid fields as they were, while the
        // cache below is cleared in either case.
        FontON = 0;
    }
    np->translucency = 1.0f;
    np->colour_index = 0;
    np->search_start[0] = np->search_start[1] = 0;
    np->cache_buffer = 0;
    std::memset(np->scratch, 0, sizeof(np->scratch));
    // A code of 0 marks a free slot for nfSearch, so this empties both buffers.
    std::memset(np->slot_code, 0, sizeof(np->slot_code));
    std::memset(np->slot_flag, 0, sizeof(np->slot_flag));
    std::memset(np->slot_pal, 0, sizeof(np->slot_pal));
    // Needs image_side and cache_buffer, so it has to come after they are set.
    font_vram_ctrl_make();
    std::memset(ee_ptr(np->image_area), 0, EE_FONT_IMAGE_SIZE);
}

void NfFontSize(s32 width, s32 height) {
    np->glyph_width = s16(width);
    // Half the height is stored, and nfDisp_Sprite uses that half as the sprite height. A size of
    // 20 by 22 gives the 20 and 11 of mode 0.
    np->half_height = s16(height / 2);
}

void Nfabgr(u32 word) {
    np->colour = word;
    // The top byte counts 0x80 as full: 0x40 gives 0.5, and anything above 0x80 is held at 1.
    const f32 t = f32(word >> 24) / 128.0f;
    np->translucency = t < 1.0f ? t : 1.0f;
}

void gnfSetColor(s32 index) {
    if (index < 0 || index > 32) index = 0;
    // The index is kept as well as the colour, because nfDisp_Sprite draws index 1 without a
    // shadow and nfDisp applies the index again.
    np->colour_index = index;
    np->colour = font_rgb_tbl[index];
}

void gnfSetTrnsl(f32 factor) { np->translucency = factor; }
void Nffntcol(s32 mode) { np->palette_mode = mode; }
void Nfspace(s32 pixels) { np->spacing = s16(pixels); }

// ---- glyphs ------------------------------------------------------------------------

s32 SJisToJisindex(u16 code) {
    if (code == 0x8140) return 0;
    // Codes from 0x82a0 up map directly, so 0x82c1 is glyph 33. The symbols below that are looked
    // up and follow from glyph 0x90: 0x8260 is entry 33 and gives 177. An unknown code gets 0x90.
    if (code >= 0x82a0) return code - 0x82a0;
    for (s32 i = 0; i < 141; i++)
        if (zen_tbl[i][0] == (code >> 8) && zen_tbl[i][1] == (code & 0xff)) return 0x90 + i;
    return 0x90;
}

// Unpacks one glyph into a buffer 32 pixels wide. Only the top left 22 by 22 pixels are written,
// so callers clear the buffer first.
void ExpandFont(s32 glyph, u16* destination, s32 palette) {
    const u16* pal = font_color_tbl[palette ? 1 : 0];
    const u32 start = u32(glyph) * kFontGlyphBytes;
    // A glyph past the end of the loaded font draws blank.
    const bool present = glyph >= 0 && start + kFontGlyphBytes <= nf_font_bytes;
    const u8* src = present ? ee_ptr_checked(np->font_data + start, kFontGlyphBytes) : nullptr;
    for (u32 row = 0; row < 22; row++) {
        for (u32 b = 0; b < 11; b++) {
            const u8 v = src ? src[row * 11 + b] : 0;
            // The high half of a byte is the left pixel of the pair.
            destination[row * 32 + 2 * b] = src ? pal[v >> 4] : 0;
            destination[row * 32 + 2 * b + 1] = src ? pal[v & 15] : 0;
        }
    }
}

void nfReload_Texture(NfWork* font, s32 cell, const u16* source, u32 image) {
    const s32 side = font->cell_side, n = font->cells_per_row, w = font->image_side;
    // The grid is empty until NfInit has run with a valid mode, and the division below needs a
    // non-zero n.
    if (n <= 0) return;
    // With 20 cells of 24 pixels per row, cell 21 starts at x 24, y 24.
    const s32 x0 = (cell % n) * side, y0 = (cell / n) * side;
    for (s32 cy = 0; cy < side; cy++) {
        u8* row = ee_ptr(image + u32(((y0 + cy) * w + x0) * 2));
        for (s32 cx = 0; cx < side; cx++) {
            // The first row and column of a cell stay empty as a gap to its neighbours. The glyph
            // starts at (1, 1), which nfDisp_Sprite allows for in its texture coordinates.
            const u16 px = cx == 0 || cy == 0 ? 0 : source[(cy - 1) * 32 + (cx - 1)];
            ee_st16(row + 2 * cx, px);
        }
    }
}

void nfReload() {
    const s32 b = np->cache_buffer;
    const u32 image = np->image_area + u32(b) * u32(np->image_side * np->image_side * 2);
    // Set before the switch of buffers below, so the upload that follows sends the buffer just
    // filled.
    font_vram_ctrl().pixels = image;
    for (s32 s = 0; s < np->slot_count; s++) {
        // Flag 1 means used since the last reload, 2 waiting to be expanded, and 4 already in the
        // image.
        u8& f = np->slot_flag[b][s];
        if (f & 2) {
            std::memset(np->scratch, 0, sizeof(np->scratch));
            ExpandFont(SJisToJisindex(np->slot_code[b][s]), np->scratch, np->slot_pal[b][s]);
            nfReload_Texture(np, s, np->scratch, image);
            f = u8((f | 4) & ~2);
        }
    }
    // Drops the use marks but keeps the glyphs, so they can be found again or given up when this
    // buffer's turn comes back.
    for (s32 s = 0; s < np->slot_count; s++) np->slot_flag[b][s] &= u8(~1);
    // Text drawn from here on claims slots in the other buffer.
    np->cache_buffer = b ^ 1;
    Nfabgr(0x80808080u);
    // Writes the data cache back to memory, where the transfer to VRAM reads the pixels.
    FlushCache(0);
}

void NfReloadVram() {
    // Nothing was drawn since the last upload, so the image and the buffer stay as they are.
    if (!FontON) return;
    nfReload();
    cpFontLoadtoVram(&font_vram_ctrl());
    FontON = 0;
}

s32 nfCheck(u16 code, s32 palette) {
    const s32 b = np->cache_buffer;
    // The palette is part of the key because the colours are fixed when a glyph is expanded. The
    // same character in two palettes takes two slots.
    for (s32 s = 0; s < np->slot_count; s++)
        if (np->slot_code[b][s] == code && np->slot_pal[b][s] == u8(palette)) return s;
    return -1;
}

s32 nfSearch() {
    const s32 b = np->cache_buffer, count = np->slot_count;
    for (s32 t = 0; t < count; t++) {
        const s32 i = (np->search_start[b] + t) % count;
        const u8 f = np->slot_flag[b][i];
        // A slot can be taken if it is empty, or if its glyph is expanded and was not used since
        // the last reload. A slot still waiting for expansion has flag 2 and not 4, so it is left
        // alone.
        if (np->slot_code[b][i] == 0 || (!(f & 1) && (f & 4))) {
            np->search_start[b] = (np->search_start[b] + 1) % count;
            return i;
        }
    }
    // Every slot is in use in this round; the caller stops drawing the string.
    return -1;
}

// Sorts the next character: 0 is a half-width glyph behind '$' or '&', 1 a symbol behind '^' or
// '~', 2 a single byte and 3 a two-byte code. A doubled "$$" falls through to 2 and stands for one
// '$'.
s32 nfcheck_code(u8 b, u8 b2) {
    if ((b == '$' || b == '&') && b2 != b) return 0;
    if ((b == '^' || b == '~') && b2 != b) return 1;
    if (b < 0x80 || (b >= 0xa0 && b <= 0xdf)) return 2;
    return 3;
}

// Gives half-width characters codes that SJisToJisindex maps directly: 'A' becomes 0x82c1, glyph
// 33. Control bytes and the rest become the space.
u16 nfcheck_ascii(u8 b) { return b >= 0x21 && b <= 0x7e ? u16(0x8280 + b) : u16(0x8140); }

// ---- drawing ---------------------------------------------------------------------

void nfDisp_Sprite(NfWork* font, const char* text, f32 xf, f32 yf) {
    const u8* t = reinterpret_cast<const u8*>(text);
    const s32 len = s32(std::strlen(text));
    s32 x = s32(xf);
    const s32 y = s32(yf);
    const u32 c = font->colour;
    // The factor darkens the colour and leaves alpha at 0x80. Grey 0x80 at 0.5 becomes 0x40, and
    // its shadow, a quarter of that, 0x10.
    const u32 r = u32(f32(c & 0xff) * font->translucency), g = u32(f32((c >> 8) & 0xff) * font->translucency),
              bl = u32(f32((c >> 16) & 0xff) * font->translucency);
    const u32 main = (r & 0xff) | (g & 0xff) << 8 | (bl & 0xff) << 16 | 0x80u << 24;
    const u32 shadow = ((r & 0xff) / 4) | ((g & 0xff) / 4) << 8 | ((bl & 0xff) / 4) << 16 | 0x80u << 24;
    const s32 buf = font->cache_buffer;
    s32 i = 0;
    while (i < len) {
        // For the last byte b2 is the terminator, so the look-ahead stays inside the string.
        const u8 b = t[i], b2 = t[i + 1];
        u16 code;
        bool full;
        switch (nfcheck_code(b, b2)) {
            case 0:
                // "$A" gives 0x8300, glyph 96, and "&A" lies 26 further on at 0x831a, glyph 122.
                code = u16(0x8300 + ((b2 - 0x41) & 0xff) + (b == '&' ? 0x1a : 0));
                i += 2;
                full = false;
                break;
            case 2:
                if ((b == '$' || b == '&') && b2 == b) i += 2;
                else i += 1;
                code = nfcheck_ascii(b);
                full = false;
                break;
            default:
                // Covers both '^' and '~' pairs and two-byte codes. "^A" becomes 0x5e41, which is
                // found in zen_tbl at entry 96.
                code = u16(b << 8 | b2);
                i += 2;
                full = true;
                break;
        }
        s32 s = nfCheck(code, font->palette_mode);
        if (s < 0) {
            s = nfSearch();
            if (s < 0) return;   // cache full: the rest is not drawn
            font->slot_code[buf][s] = code;
            font->slot_pal[buf][s] = u8(font->palette_mode);
            // Only marks the glyph for expansion; its pixels are made later by nfReload, after the
            // sprite has been set up.
            font->slot_flag[buf][s] = u8((font->slot_flag[buf][s] | 2) & ~4);
        }
        font->slot_flag[buf][s] |= 1;
        const s32 n = font->cells_per_row, side = font->cell_side;
        // Skips the empty first row and column of the cell. A half-width glyph uses only the left
        // 11 of the 22 pixels.
        const s32 u0 = (s % n) * side + 1, v0 = (s / n) * side + 1;
        const s32 u1 = u0 + (full ? 22 : 11), v1 = v0 + 22;
        const s32 wfull = s32(f32(font->glyph_width) * font->x_scale);
        const s32 w = full ? wfull : wfull / 2;
        const s32 h = s32(f32(font->half_height) * font->y_scale);
        s32 verts[2][4] = {{x, y, s32(kZ), 0}, {x + w, y + h, s32(kZ), 0}};
        static const s32 no_offset[4] = {0, 0, 0, 0};
        const u32 uvs[2] = {u32(u0 & 0xffff) | u32(v0) << 16, u32(u1 & 0xffff) | u32(v1) << 16};
        // The pointers lead to locals of this pass, so the shared record is filled in again for
        // each character.
        DrawParamRec& p = FntDrawParam;
        p.vertices = verts;
        p.offset = no_offset;
        p.uvs = uvs;
        p.texture = &font_vram_ctrl();
        p.layer = u32(font->text_layer);
        p.depth = 11;
        const s32 pm = font->palette_mode;
        // These palette modes, like colour index 1 below, draw a single sprite without a shadow.
        if (pm == 18 || pm == 19 || pm == 20) {
            p.colours = &main;
            p.alpha_mode = 1;
            DrawSprite2D2(&p);
        } else if (font->colour_index == 1) {
            p.colours = &main;
            p.alpha_mode = 4;
            DrawSprite2D2(&p);
        } else {
            p.colours = &main;
            p.alpha_mode = 2;
            DrawSprite2D2(&p);
            // The shadow is the same cell drawn once more, one pixel right and down, in the darker
            // colour.
            s32 sv[2][4] = {{x + 1, y + 1, s32(kZ), 0}, {x + w + 1, y + h + 1, s32(kZ), 0}};
            p.vertices = sv;
            p.colours = &shadow;
            p.alpha_mode = 4;
            DrawSprite2D2(&p);
        }
        x += w + font->spacing;
    }
}

void NfPrint(s32 x, s32 y, s32 colour_index, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(print_buff, sizeof(print_buff), format, ap);   // bounded: a longer text is cut
    va_end(ap);
    // Without this NfReloadVram would skip the upload, and newly claimed glyphs would have no
    // pixels.
    FontON = 1;
    np->text_layer = 4;
    gnfSetColor(colour_index);
    nfDisp_Sprite(np, print_buff, f32(x), f32(y));
}

void nfDisp(const char* text, f32 x, f32 y) {
    FontON = 1;
    np->text_layer = 4;
    // nfReload puts the colour word back to neutral, so the colour is taken again from the table
    // by the stored index.
    gnfSetColor(np->colour_index);
    nfDisp_Sprite(np, text, x, y);
}

// ---- name pictures -------------------------------------------------------------------

void name_tex_sub(u32 destination, const u8* name) {
    // A name is at most 16 bytes, or 8 two-byte characters, and needs no terminator at full
    // length. An odd last byte is dropped.
    const s32 chars = s32(strnlen(reinterpret_cast<const char*>(name), 16)) / 2;
    for (s32 k = 0; k < chars && k < 8; k++) {
        std::memset(np->scratch, 0, sizeof(np->scratch));
        ExpandFont(SJisToJisindex(u16(name[2 * k] << 8 | name[2 * k + 1])), np->scratch, 0);
        // Characters are 20 pixels apart but 21 columns are copied, so the last column of one is
        // overwritten by the first of the next.
        const s32 x0 = 1 + 20 * k;
        for (s32 row = 0; row < 24; row++) {
            u8* dst = ee_ptr(destination + u32((row * 256 + x0) * 2));
            if (row == 0) {
                std::memset(dst, 0, 40);
                continue;
            }
            for (s32 col = 0; col < 21; col++) ee_st16(dst + 2 * col, np->scratch[(row - 1) * 32 + col]);
        }
    }
}

void NfNameTexMake() {
    std::memset(ee_ptr(EE_NAME_IMAGE), 0, 256 * 128 * 2);
    for (s32 slot = 0; slot < 4; slot++)
        if (Sys->entry_mask & (1u << slot))
            name_tex_sub(EE_NAME_IMAGE + u32(slot * 24 * 256 * 2), Sys2->pl_name[slot]);
    // Each name has a strip of 24 rows. This fifth one starts at row 96 and ends at 120, inside
    // the 128 rows, and the strip of a player who has not entered stays empty.
    name_tex_sub(EE_NAME_IMAGE + u32(4 * 24 * 256 * 2), tesko_str_tbl);
}

void NfRankNameTexMake() {
    std::memset(ee_ptr(EE_RANK_NAME_IMAGE), 0, 256 * 256 * 2);
    // Eight strips of 24 rows take 192 of the 256 rows.
    for (s32 e = 0; e < 8; e++) name_tex_sub(EE_RANK_NAME_IMAGE + u32(e * 24 * 256 * 2), RankWork.rows[e].name);
}

// Gets a texture record, finds room for it in VRAM and uploads the image. If there is no room or
// the upload fails, the record is handed back and the caller gets null. On success the caller owns
// it and returns it with cpPushVramW.
VramW* NfPullVram(u32 image, s32 width, s32 height) {
    VramW* r = cpPullVramW();
    if (!r) return nullptr;
    r->psm = PSMCT16;
    r->tbw = s16(width / 64);
    r->width = s16(width);
    r->height = s16(height);
    r->pixels = image;
    r->clut_psm = -1;
    if (!cpSearchVramSpace(r)) {
        cpPushVramW(r);
        return nullptr;
    }
    cpGetVramSpace(r);
    if (!cpVramLoadTexture(r, 0, 0)) {
        cpPushVramW(r);
        return nullptr;
    }
    return r;
}

// Both kinds of name picture use the one pointer, so the first must be released before the other
// is set up.
void NfNameInit() { NfName_texture = NfPullVram(EE_NAME_IMAGE, 256, 128); }
void NfRankNameInit() { NfName_texture = NfPullVram(EE_RANK_NAME_IMAGE, 256, 256); }

void NfNameRelease() {
    // The pointer is null when the set-up failed, and clearing it afterwards makes a second
    // release do nothing.
    if (NfName_texture) cpPushVramW(NfName_texture);
    NfName_texture = nullptr;
}
