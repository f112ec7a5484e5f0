// The effect records: everything the battle shows that cannot hit. Each
// effect is an object record of kind 19 on move list 3, spawned by a family's
// spawner (`...Set`), moved through its phase table (init, main, die, erase)
// and drawn by its draw routine through the world draw list with the global
// DrawParam record and the 3D primitive builders.
//
// Two series of families exist (efct and pefct) that number their families
// independently; the move routine in the record is what tells them apart.
// `efct_number_tbl` lists every family of both series with its spawners, its
// pool and the end of list 3 it is linked at; the spawners take their records
// through it.
//
// Header fields as effects use them (docs/effects.md): `vec` is the offset
// vector, `vec2` the velocity vector, `old_pos` the origin, `timer[0]` and
// `timer[1]` the timers A and B, `param[0]` parameter byte 1.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

constexpr u8 kEffectList = 3;

enum class EfctSeries : u8 { kEfct, kPefct };

// One row of the effect-number table.
struct EfctNumberRow {
    EfctSeries series;
    u8 number;           // the family number the spawner writes
    u8 pool;             // 0 or 1
    u8 at_tail;          // 0 linked at the head of list 3, 1 at its tail
    const char* spawners;
};

// The rows, in the order of EfctId.
enum EfctId : u8 {
    kEfct02, kEfct04, kEfct05, kEfct06, kEfct07, kEfct08, kEfct09, kEfct0a, kEfct0b, kEfct0c, kEfct0d, kEfct0e,
    kEfct0f, kEfct10, kEfct11, kEfct12, kEfct13, kEfct15, kEfct17, kEfct18, kEfct19, kEfct1a, kEfct1b, kEfct1c,
    kEfct1d, kEfct1f, kEfct20, kEfct21, kEfct22, kEfct23, kEfct24, kEfct25, kEfct26, kEfct27, kEfct28, kEfct29,
    kEfct2a, kEfct2b, kEfct2c, kEfct2d, kEfct2f, kEfct30, kEfct31, kEfct33, kEfct34, kEfct35, kEfct38, kEfct39,
    kEfct3a,
    kPefct00, kPefct01, kPefct02, kPefct06, kPefct07, kPefct09, kPefct0a, kPefct0b, kPefct0cBoost,
    kPefct0cMuzzle, kPefct0d,
    kEfctRows
};
extern const EfctNumberRow efct_number_tbl[kEfctRows];

// ---- the shared helpers ------------------------------------------------------------------
// The alpha byte of a fade factor: trunc(128 x max(0, f)).
u8 efct_alpha(f32 f);
// The free-count guard of the spawners that spawn a group whole: 1 when at
// least `need` records of the pool are free.
s32 efct_free_ok(s32 pool, s32 need);
// Takes a record for the family of the row (its pool, at its end of list 3)
// and fills what every spawner fills: live counter + 1, kind 19, the family
// number, the sub-kind, the move and draw routines. Null when the pool is
// empty.
ObjWork* efct_take(EfctId id, u8 sub_kind, ObjFunc move, ObjFunc trans);
// The phase routines every family shares: die moves the phase on, erase
// returns the record to its pool.
void efct_die(ObjWork* w);
void efct_erase(ObjWork* w);
// Runs the routine of the record's phase from a four-entry table; a phase
// past the table does nothing.
void efct_phase(ObjWork* w, const ObjFunc (&table)[4]);
// The world matrix as a translation to a point.
void efct_translate_mtx(ObjWork* w, const f32* point);
// The end of a main phase of the families drawn at their position: the phase
// moves on when `done`; the world matrix is the translation to the position;
// the work asks to be drawn.
void efct_main_end(ObjWork* w, bool done);
// What every draw routine writes first into DrawParam: the texture word of
// texture `tex` of effect group 0, layer 1, depth 10, no fog, scale 1.
void efct_draw_begin(s32 tex, u8 alpha_mode);
// The cell of the next primitive: size and pivot (two f32 each) and the texel
// rectangle (u, v of the top-left and of the bottom-right corner).
void efct_draw_cell(const f32* size, const f32* pivot, const u16* uv);
// An angle (the low 16 bits, unsigned) in radians.
f32 efct_radians(s32 angle);

// The stage colour of the families that tint by the stage: R, G, B, A (A
// 128) by stage number; a stage outside 0 to 22 takes row 0.
extern const u8 efct_col_tbl[23][4];
u32 efct_stage_colour();

// ---- spawners ------------------------------------------------------------------------------
// Muzzle flash (0x09): `muzzle` is a row of muz_off_tbl.
void MuzzleFlashSet(ObjWork* owner, s32 muzzle);
void MuzzleFlashSet2(ObjWork* parent, s32 muzzle);
// Sparks (0x0a) and debris (0x0b).
void HibanaSet(const f32* origin, const s32* heading, s32 mode, s32 size);
void HahenSet(const f32* origin, s32 heading, s32 mode);
// Bomb trace (0x06).
void BomTraceSet(const f32* point);
// Hit marks: beam (0x07), blast (0x08), explosion (0x13), saber (0x27),
// beam against beam (0x2a).
void BeamHitMarkSet(const f32* position, const f32* direction, s32 variant);
void BeamHitMarkSet2(const f32* position, const f32* direction, s32 variant);
void BomHitMarkSet(const f32* position, const f32* direction);
void ExplHitMarkSet(const f32* position, const f32* direction);
void ExplHitMarkSet2(const f32* position);
void SabelHitMarkSet(const f32* position, const f32* direction, s32 unit_type);
void BeamHitToHitSet(const f32* position);

// Explosions (0x05; pefct 0x02 by sub-kind: 0 mech, 1 Brontar, 2 battleship),
// break smoke (pefct 0x00) and black smoke (pefct 0x01). `large` picks the
// scale 3.0 over 1.0; `size` is a row 0 to 5 of the size table. The battleship
// variants keep `local` in the frame of `matrix`, which their caller keeps
// current for the effect's life. Each returns the record, null when its pool
// is empty.
ObjWork* PlBombSet(const f32* position);
ObjWork* PlBombSetPS2(const f32* position, s32 large);
ObjWork* ZakoBomSet(const f32* position);
ObjWork* MaBombSetPS2(const f32* position, s32 size);
ObjWork* BsBombSetPS2(const f32 (*matrix)[4], const f32* local, s32 size);
ObjWork* PlBreakSmokeSet(const f32* position, s32 large);
ObjWork* MaBreakSmokeSet(const f32* position, s32 size);
ObjWork* BsBreakSmokeSet(const f32 (*matrix)[4], const f32* local, s32 size);
ObjWork* PlBlackSmokeSet(const f32* position, s32 sub, s32 large);
ObjWork* MaBlackSmokeSet(const f32* position, s32 sub, s32 size);
// The black smoke's see-through factor: 1 when it computed a factor of 1.0
// or less (the battle decided, the smoke before the camera's target), 0 when
// it left 1.0.
s32 semi_trans(const ObjWork* w, f32* factor);
// Break-up of a unit's part (0x18, break type 0 to 4), flying broken parts
// and smoke trails (0x19) from a source record along a direction.
ObjWork* DieBreakSet(PlWork* unit, s32 type, s32 part);
ObjWork* BreakPartsSet(ObjWork* source, const f32* direction);
ObjWork* BreakSmokeSet(ObjWork* source, const f32* direction);
// Landing dust (0x15, two works, nothing with fewer than two free pool-1
// records), dash smoke (0x11: DashSmokeSet on every tenth battle frame only),
// cannon smoke (0x25, side 0 or 1, from the owner's node 2) and sand smoke
// (0x26, under a walking unit on stage 3 or in an action with flag 0x200).
void PlSmokeSet(PlWork* unit, const f32* position);
void DashSmokeSet(PlWork* unit, const f32* position);
void DashSmokeSet2(PlWork* unit, const f32* position);
void CannonSmokeSet(PlWork* unit, s32 side);
void SandSmokeSet(PlWork* unit, const f32* position);
// The drop shadow (0x04): one record per shadow of the row of `type` (the
// unit type, below 43), each under its node of the unit.
void KageSet(PlWork* unit, s32 type);
// Water: bubbles of a mech (every 60th battle frame until the battle is
// decided) and of a Brontar (every 30th), splash-up at a point on the
// surface, splash-down (with its splash-up), the splash that follows its
// owner in deep water and the ripple rings of a wading owner (the point is
// not used by those two).
void PlBubbleSet(PlWork* unit);
void PlBubbleSet2(PlWork* unit);
void PlSplashUpSet(PlWork* unit, const f32* point);
void PlSplashDownSet(PlWork* unit, const f32* point);
void PlSplashSet(PlWork* unit, const f32* point);
void PlRippleSet(PlWork* unit, const f32* point);
// Electric marks: 0x17 over a struck mech's body (a root that is not a mech
// of type 0x00 to 0x14 gets the 0x1c mark of its kind), 0x1c at a hit point
// (size kind 0 to 3); the beam-barrier hit's two stages 0x38 and 0x39 (side 1
// for an attacker of team 1).
void ElectricMarkSet(ObjWork* unit, const f32* point);
void ElectricMarkSet2(ObjWork* parent, const f32* point, s32 size);
void SarnelHitSet(const f32* point, s32 side);
void SarnelHitSet2(const f32* point, s32 side);
// The battleship's smoke column (pefct 0x09) at a point in the frame of the
// ship's first node, and the building smoke (pefct 0x0a) at a hit point.
void BsPutSmokeSet(PlWork* ship, const f32* local);
void BuildingBlackSmokeSet(const f32* position);
// Battleship engines: a booster on a nozzle of `bs_boost_tbl` (id 0 to 29),
// and type 0x3d's exhaust puffs from its six nozzles on every 20th battle
// frame.
void BsBoostSet(PlWork* ship, s32 id);
void DrevoBoostSet(PlWork* ship);
// The saber glow (0x0e) on a saber's trail (its parent is the saber, its
// owner the mech).
void BoaboaSet(ObjWork* trail);

// ---- battle trace ------------------------------------------------------------------------
// One trace line per live record of list 3 (engine/trace.h): family, sub-kind,
// phase, timers A and B, draw request and the family's alpha bytes.
void EffectTraceLines();
