// The beam saber (family 0x00) and its trail (effect 0x02). A saber is made
// once by its mech's set-up and kept for the battle: it grows out of the hilt
// when the mech's drawn-weapon bits share a bit with its draw-out mask,
// carries the mech's melee shapes (collision group 1, one list per melee
// motion from shl00_hit_tbl or, on space stages, shl00_hit_tbls) while it is
// out, shrinks away when put back and dies with its mech. It is placed on its
// carrier every frame: the mech's hand bone, or the world matrix of a part
// object for the sabers of types 0x09 and 0x0a.
//
// Its trail keeps the blade's base and tip of the last four drawn frames and
// draws a ribbon of 16 vertex pairs through them, three cubic spline segments
// sampled five times each and the last pair repeated.
//
// Saber record use (docs/shells.md, "The saber"): `type` the saber type 0 to
// 15, `parent` the carrier, `owner` the mech, `pos` the hilt offset in the
// carrier's frame, `ang[0]` the blade's tilt, `param[0]` the carrier bone (as
// s8, -1 the carrier's world matrix), `timer[0]` 1 for an instant saber,
// `scale` the blade's size (0 to 1), `step` the state, `step2` 1 once the
// current motion's shapes are registered.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

constexpr int kSaberTypes = 16;

// The saber states (the step byte).
enum : u8 { kSaberAway = 0, kSaberDrawing = 1, kSaberPutting = 2, kSaberOut = 3 };
// The trail states.
enum : u8 { kTrailOff = 0, kTrailStarting = 1, kTrailDrawing = 2 };

// The saber's family fields.
struct Shl00Work {
    s16 mot_group, mot_no;   // the mech's motion last seen (-1 none)
    u8 draw_mask;            // tested against the mech's drawn-weapon bits
};

// The trail's family fields.
struct alignas(16) Efct02Work {
    f32 blade[2][4];         // base and tip in the saber's frame
    f32 base[4][4];          // the base in world coordinates, entry 3 the newest
    f32 tip[4][4];
    const u32* uv;           // the type's texel table
    s32 pairs;               // vertex pairs drawn by the last draw (0 or 16)
    u32 draws;               // draws so far
};

// The type tables.
struct Shl00Type {
    s8 model_part;           // part of sub-model 1 of the mech's model container
    s8 bone;                 // -1: the carrier's world matrix
    s8 instant;              // 1 comes and goes at once
};
extern const Shl00Type shl00_type_tbl[kSaberTypes];
extern const f32 shl00_offset_pos[kSaberTypes][4];
extern const s32 shl00_angle[kSaberTypes];
// A melee hit table: the group-1 list by melee motion number, -1 none.
struct Shl00HitTbl {
    const s8* list;
    s32 count;
};
extern const Shl00HitTbl shl00_hit_tbl[kSaberTypes];
extern const Shl00HitTbl shl00_hit_tbls[kSaberTypes];
// The list a saber type registers for a melee motion (ground or space); -1
// for none, and for a motion past the table's end.
s32 shl00_hit_list(s32 type, s32 motion, bool space);

// The trail tables: the blade's base and tip by type, the three texel tables
// and the table of each type, the colours, the shared vertex buffer.
extern const f32 eft02_type_tbl[kSaberTypes][2][4];
extern const u32 efct02_uv_buff0[32], efct02_uv_buff1[32], efct02_uv_buff2[32];
extern const u32* const eft02_uv_tbl[kSaberTypes];
extern const u32 efct02_color_buff[32];
extern f32 efct02_vertex_buff[32][4];

// The saber of `mech` of `type`, carried by `carrier` (the mech, or a part
// object of it); null when pool 1 is empty or the type is out of range.
ObjWork* Shl00Set(ObjWork* mech, ObjWork* carrier, s32 type);
// The trail of a saber; null when pool 1 is empty.
ObjWork* Efct02Set(ObjWork* mech, ObjWork* saber, s32 type);

void shl00_move(ObjWork* w);
void shl00_init(ObjWork* w);
void shl00_main(ObjWork* w);
void shl00_main00(ObjWork* w);
void shl00_main01(ObjWork* w);
void shl00_main02(ObjWork* w);
void shl00_main03(ObjWork* w);
void shl00_main04(ObjWork* w);
void shl00_die(ObjWork* w);
void shl00_erase(ObjWork* w);
void shl00_sub(ObjWork* w);
void shl00_trans(ObjWork* w);

void efct02_move(ObjWork* w);
void efct02_init(ObjWork* w);
void efct02_main(ObjWork* w);
void efct02_die(ObjWork* w);
void efct02_erase(ObjWork* w);
void efct02_trans(ObjWork* w);
// History entry i := the blade's base and tip carried by the saber's matrix.
void eft02_pos_calc(ObjWork* trail, Efct02Work* f, s32 i);
void eft02_pos_copy(Efct02Work* f, s32 from, s32 to);
// Vertex pair k of the shared buffer: the tip, then the base.
void pol_pos_set(s32 k, const f32* tip, const f32* base);

// The trail of a saber (null when it has none).
ObjWork* shl00_trail(const ObjWork* saber);
// One trace line for a saber record (false for other families).
bool saber_trace_line(const ObjWork* w);
