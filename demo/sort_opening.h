// The opening's set-piece families: captions and the title logo (0E), the
// jointed figures and the tumbling piece (11), the particle emitters (12).
#pragma once
#include "platform/types.h"

struct ObjWork;

constexpr int kLanguages = 5;
constexpr int kCaptions = 8;
constexpr int kCaptionPieces = 11;   // room of a caption list, with its end mark
constexpr int kTexPieces = 40;

// A caption piece: piece number, x offset, Opening_texture word; piece -1 ends.
struct TelopPiece {
    s16 piece, x, tex;
};
// A piece's texture rectangle.
struct TexPiece {
    u16 u, v, w, h;
};
extern const TelopPiece (&telop_data_tbl_tbl)[kLanguages][kCaptions][kCaptionPieces];
extern const TexPiece (&tex_data_tbl_tbl)[kLanguages][kTexPieces];
// The title logo's nine models.
struct CockMdlRecord;
extern const CockMdlRecord* const TitleMdlData[9];
extern const f32 telop_speed[kLanguages];
// Pieces of captions 2 to 7 per language.
extern const u8 telop_piece_count[kLanguages][6];

void Sort0EMove(ObjWork* w);
void Sort11Move(ObjWork* w);
void Sort12Move(ObjWork* w);
void Sort12Set2(ObjWork* parent, s32 kind, s32 param);
// Draws a caption at the record's position with an alpha (0 to 128).
void disp_texture_model(ObjWork* w, s32 alpha);

// A keyframe track sampled at a frame: position and 16-bit angles.
void sort_mot_get(s32 track, s32 frame, f32* pos, s32* ang);

// The characters of an emitter (family 12).
struct Sort12Char {
    s8 kind, glyph, program, scale_key, alpha_key, path, spin;
    u8 age;
};
constexpr int kSort12Chars = 24;
Sort12Char* sort12_chars(ObjWork* w);
s32 sort12_live(ObjWork* w);
