// The attack files of the space mech types: each exports its pair of slot
// tables (modes 48 to 63 of each body half) and its attack tables; the frame
// gathers them by unit type. Type 0x08 runs type 0x07's pair; a type whose
// space file is not built yet runs the stand-in slots, which play the half's
// standing motion once and hand back.
//
// Inside a file an attack is a nest of small tables: slot, family (the
// half's action byte, or the loadout for a main weapon), step (the half's
// phase byte), sub-step. A step runs once per update and moves the attack on
// by writing the step byte; times are float frames counted down by the
// unit's time step; motion frames are tested by whether the last advance
// passed them.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "services/load_tables.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;
using PlActFn = void (*)(PlWork* unit);

extern const PlActFn Sp00U_jmp_tbl[16];
extern const PlActFn Sp00L_jmp_tbl[16];
extern const PlActFn Sp01U_jmp_tbl[16];
extern const PlActFn Sp01L_jmp_tbl[16];
extern const PlActFn Sp02U_jmp_tbl[16];
extern const PlActFn Sp02L_jmp_tbl[16];
// The stand-in pair of the types whose space file is not built.
extern const PlActFn sp_type_stub_L[16];
extern const PlActFn sp_type_stub_U[16];

extern const PlAtckTable Sp00_Atck_Norm_Dat;
extern const PlAtckTable Sp00_Atck_Mshl_Dat;
extern const PlAtckTable Sp00B_Atck_Mshl_Dat;
extern const PlAtckTable Sp00H_Atck_Mshl_Dat;
extern const PlAtckTable Sp00_Atck_Sshl_Dat;
// Motion groups of type 0x00 by loadout: rifle (0, 4), bazooka (1), hammer (2, 3).
extern const PlMotGroupTbl Sp00_Mot_Tbl;
extern const PlMotGroupTbl Sp00B_Mot_Tbl;
extern const PlMotGroupTbl Sp00H_Mot_Tbl;

extern const PlAtckTable Sp01_Atck_Norm_Dat;
extern const PlAtckTable Sp01_Atck_Mshl_Dat;
extern const PlAtckTable Sp01_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp01_Mot_Tbl;
extern const f32 sp01_calc_pos[14][4];

extern const PlAtckTable Sp02_Atck_Norm_Dat;
extern const PlAtckTable Sp02_Atck_Mshl_Dat;
extern const PlAtckTable Sp02_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp02_Mot_Tbl;
extern const f32 sp02_calc_pos[14][4];

// ---- what every type file shares ------------------------------------------------------------
namespace sptype {
// The thruster-flame request: hold frames, nozzle mask, swing, big-flame mask.
void thrust(PlWork* unit, s8 mask, s8 dir, s8 kind_mask);
// The end of a whole-body attack: lower half to footwork with the blend, the upper half to standing.
void end_whole(PlWork* unit, s32 blend);
// The unit's front axis (base matrix row 2) into `out`.
void front(const PlWork* unit, f32* out);
// The time step of the unit (`speed_rate`) and of the upper channel.
f32 rate(const PlWork* unit);
f32 rate_u(const PlWork* unit);
// One coasting move along the travel direction.
void coast(PlWork* unit);

using Step = void (*)(PlWork*);
void run_missing(const PlWork* unit, const char* what, u32 i);
// Runs entry `i` of a step or family table; an index past it is logged and skipped.
template <std::size_t N>
void run(PlWork* unit, const Step (&tbl)[N], u8 i, const char* what) {
    if (i < N) tbl[i](unit);
    else run_missing(unit, what, i);
}
// The reach test: the target lies within `reach`, touches, or there is none.
bool reached(const PlWork* unit, f32 reach);
// A usable attack target.
bool has_target(const PlWork* unit);
// accel = -speed / div: the unit coasts to rest.
void brake(PlWork* unit, f32 div);
// A hit's forward slide: speed s, stopping after 32 updates.
void lunge(PlWork* unit, f32 s);
// A melee request inside [from, to) of the upper channel: 1, else 0.
s32 combo_window(PlWork* unit, f32 from = 2.0f, f32 to = 16.0f);
// The aim variant 0 to 2 of the target (stored in the shot pose), returned.
s32 aim_variant(PlWork* unit);
// A status of PlMotMove*: the (or a) channel ended.
inline bool ended(s32 status) { return (status & 2) != 0; }
// The up axis (row 1) of the base matrix turned onto `dir` in one call.
void turn_up_onto(PlWork* unit, const f32* dir);
}  // namespace sptype
