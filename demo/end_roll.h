// The ending's text lines and child spawners: a stored line of glyph bytes
// becomes a run of textured quads (one per glyph) in a per-frame vertex
// buffer, drawn in the cockpit layer with CockMdlPut; Sort06Set and MojiSet
// create the children of the ending's set pieces.
//
// A stored line lies in 25-byte records: byte 0 the header (style 0 to 20,
// a page-end mark with bit 6, or 0xff), then glyph bytes 0 to 76 (76 the
// space) and an end byte with bit 7 set. A line longer than 24 glyphs fills
// its record and goes on in the next one, whose byte 0 is passed over.
#pragma once
#include "engine/draw_pass.h"
#include "engine/ee_map.h"
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kEndGlyphs = 77;
constexpr u8 kEndSpace = 76;
constexpr int kEndRecord = 25;
constexpr int kEndRecordGlyphs = 24;
constexpr int kEndTemplates = 7;

// One glyph: its place in the ending's 2D texture, pen advance, height, the
// y of its quad and the quad shape.
struct EndGlyph {
    f32 tex[4];
    f32 advance;
    f32 height;
    f32 y;
    u8 tmpl;
    u8 _1d[3];
};
static_assert(sizeof(EndGlyph) == 32);
extern const EndGlyph end_roll_moji_data[kEndGlyphs];

// The per-frame vertex buffer (two areas, one per frame parity) and the
// quad templates in console memory.
constexpr u32 kEndStrBytes = 0x10000;
constexpr u32 EE_END_STR_BUFF = EE_WIN_GAME + 0x1C0000;
constexpr u32 EE_END_TEMPLATES = EE_END_STR_BUFF + 2 * kEndStrBytes;
constexpr u32 kEndTemplateBytes = 0x2000;   // templates, card quads, flare meshes
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_END_STR_BUFF, 2 * kEndStrBytes + kEndTemplateBytes);

// Part descriptors of the templates (0 to 2 glyph quads, 5 and 6 the title
// decorations; 3 and 4 unused) and the two picture-card quads.
extern CockMdlRecord sort06_ji_tbl[kEndTemplates];
extern CockMdlRecord type15_vtx0, type15_vtx1;
// Writes the templates and the card quads into console memory.
void end_roll_templates_setup();

extern u32 str_buf_p;        // console address of the next free byte
extern u32 str_buf_remain;   // bytes left

void init_EndRoll_str();
// n rows of 16 bytes, 0 when fewer are left (nothing taken).
u32 get_str_buff(u32 n);
// Builds `line` into the buffer and `desc`: the line's width, 0.0 when no
// quad was built (desc is then left as it was).
f32 EndRoll_str(CockMdlRecord* desc, const u8* line);
// The glyphs a line draws (spaces not counted).
s32 end_roll_count(const u8* line);
// The end byte of a line (with the column rule) and the bytes to the next
// line (25, or 50 after an 0x81 end byte).
const u8* end_roll_end(const u8* line);

// A pool-0 set piece of the ending family at the tail of `list`; null when
// the pool is empty.
ObjWork* Sort06Set(ObjWork* parent, s32 list, s32 type, s32 param);
// The next line of a scrolling credit chain (type 5) after `w`.
void MojiSet(ObjWork* w, s32 param, const u8* line, s32 flag);
void Sort06Move(ObjWork* w);
