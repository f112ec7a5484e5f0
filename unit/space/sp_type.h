// The attack files of the space mech types: each exports its pair of slot
// tables (modes 48 to 63 of each body half) and its attack tables; the frame
// gathers them by unit type (unit/space/sp_frame.cpp). Type 0x08 runs type
// 0x07's pair; types 0x06, 0x0c to 0x10, 0x13 and 0x14 have no space file and
// fight in space with their ground slot tables.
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
#include "unit/pl_work.h"

struct PlWork;
using PlActFn = void (*)(PlWork* unit);

extern const PlActFn Sp00U_jmp_tbl[16];
extern const PlActFn Sp00L_jmp_tbl[16];
extern const PlActFn Sp01U_jmp_tbl[16];
extern const PlActFn Sp01L_jmp_tbl[16];
extern const PlActFn Sp02U_jmp_tbl[16];
extern const PlActFn Sp02L_jmp_tbl[16];
extern const PlActFn Sp03U_jmp_tbl[16];
extern const PlActFn Sp03L_jmp_tbl[16];
extern const PlActFn Sp04U_jmp_tbl[16];
extern const PlActFn Sp04L_jmp_tbl[16];
extern const PlActFn Sp05U_jmp_tbl[16];
extern const PlActFn Sp05L_jmp_tbl[16];
// Types 0x07 and 0x08 share one pair.
extern const PlActFn Sp07U_jmp_tbl[16];
extern const PlActFn Sp07L_jmp_tbl[16];
extern const PlActFn Sp09U_jmp_tbl[16];
extern const PlActFn Sp09L_jmp_tbl[16];
extern const PlActFn Sp0aU_jmp_tbl[16];
extern const PlActFn Sp0aL_jmp_tbl[16];
extern const PlActFn Sp0bU_jmp_tbl[16];
extern const PlActFn Sp0bL_jmp_tbl[16];
extern const PlActFn Sp11U_jmp_tbl[16];
extern const PlActFn Sp11L_jmp_tbl[16];
extern const PlActFn Sp12U_jmp_tbl[16];
extern const PlActFn Sp12L_jmp_tbl[16];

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

// Type 0x03: loadout 1 the bazooka (its own main-weapon table, shot motions
// and hand pivots), the others the machine gun.
extern const PlAtckTable Sp03_Atck_Norm_Dat;
extern const PlAtckTable Sp03_Atck_Mshl_Dat;
extern const PlAtckTable Sp03B_Atck_Mshl_Dat;
extern const PlAtckTable Sp03_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp03_Mot_Tbl;
extern const PlMotGroupTbl Sp03B_Mot_Tbl;
extern const f32 sp03_calc_pos[14][4];
extern const f32 sp03b_calc_pos[14][4];

// Type 0x04: loadout 0 (and 3, 4) the machine gun, 1 the bazooka, 2 the tank cannon.
extern const PlAtckTable Sp04_Atck_Norm_Dat;
extern const PlAtckTable Sp04_Atck_Mshl_Dat;
extern const PlAtckTable Sp04B_Atck_Mshl_Dat;
extern const PlAtckTable Sp04S_Atck_Mshl_Dat;
extern const PlAtckTable Sp04_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp04_Mot_Tbl;
extern const PlMotGroupTbl Sp04B_Mot_Tbl;
extern const PlMotGroupTbl Sp04S_Mot_Tbl;
extern const f32 sp04_calc_pos[14][4];
extern const f32 sp04b_calc_pos[14][4];
extern const f32 sp04s_calc_pos[14][4];

// Type 0x05: loadout 1 the bazooka (its own shot motions and hand pivots),
// the others the machine gun; both main-weapon tables hold the same cells.
extern const PlAtckTable Sp05_Atck_Norm_Dat;
extern const PlAtckTable Sp05_Atck_Mshl_Dat;
extern const PlAtckTable Sp05B_Atck_Mshl_Dat;
extern const PlAtckTable Sp05_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp05_Mot_Tbl;
extern const PlMotGroupTbl Sp05B_Mot_Tbl;
extern const f32 sp05_calc_pos[14][4];
extern const f32 sp05b_calc_pos[14][4];

// Types 0x07 and 0x08: one set of tables for every loadout; the hand pivots
// of type 0x07 are all zero.
extern const PlAtckTable Sp07_Atck_Norm_Dat;
extern const PlAtckTable Sp07_Atck_Mshl_Dat;
extern const PlAtckTable Sp07_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp07_Mot_Tbl;
extern const f32 spxx_calc_pos[14][4];
extern const f32 sp08_calc_pos[14][4];

// Types 0x09 and 0x0a: one set of tables each for every loadout; both take
// the same hand pivots (`sp09_calc_pos`).
extern const PlAtckTable Sp09_Atck_Norm_Dat;
extern const PlAtckTable Sp09_Atck_Mshl_Dat;
extern const PlAtckTable Sp09_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp09_Mot_Tbl;
extern const f32 sp09_calc_pos[14][4];
extern const PlAtckTable Sp0a_Atck_Norm_Dat;
extern const PlAtckTable Sp0a_Atck_Mshl_Dat;
extern const PlAtckTable Sp0a_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp0a_Mot_Tbl;

// Type 0x0b: the guns on the weapon part; `sp0b_xchg_act` the change-over's
// own attack entries.
extern const PlAtckTable Sp0b_Atck_Norm_Dat;
extern const PlAtckTable Sp0b_Atck_Mshl_Dat;
extern const PlAtckTable Sp0b_Atck_Sshl_Dat;
extern const PlAtckEntry sp0b_xchg_act[5];
extern const PlMotGroupTbl Sp0b_Mot_Tbl;
extern const f32 sp0b_calc_pos[14][4];

// Type 0x11: one set of tables for every loadout; no hand weapon, the arm
// vulcans' pivots `sp11_calc_pos`.
extern const PlAtckTable Sp11_Atck_Norm_Dat;
extern const PlAtckTable Sp11_Atck_Mshl_Dat;
extern const PlAtckTable Sp11_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp11_Mot_Tbl;
extern const f32 sp11_calc_pos[14][4];

// Type 0x12: one set of tables for every loadout; the arms' pivots
// `sp12_calc_pos` for loadout 0 (the others take `spxx_calc_pos`).
extern const PlAtckTable Sp12_Atck_Norm_Dat;
extern const PlAtckTable Sp12_Atck_Mshl_Dat;
extern const PlAtckTable Sp12_Atck_Sshl_Dat;
extern const PlMotGroupTbl Sp12_Mot_Tbl;
extern const f32 sp12_calc_pos[14][4];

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
// Always inlined: each call site checks the index against its own table's
// size (as separate functions, the copies for different sizes were folded
// together and the bounds check of one was read against another's table).
template <std::size_t N>
[[gnu::always_inline]] inline void run(PlWork* unit, const Step (&tbl)[N], u8 i, const char* what) {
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

// ---- the bytes every type file reads the same way
// The step bytes of the two halves.
inline u8& stepL(PlWork* unit) { return unit->act_l.phase; }
inline u8& stepU(PlWork* unit) { return unit->act_u.phase; }
// The melee request count of a combo.
inline s16& combo(PlWork* unit) { return unit->obj.timer[0]; }
// The travel direction set to the unit's front.
inline void face_front(PlWork* unit) { front(unit, unit->move_vec); }
inline void melee_mot(PlWork* unit, s32 m, s32 blend = 0, f32 start = 0.0f) { PlMotSetAll(unit, MOT_MELEE, m, blend, start); }
inline void shot_mot_u(PlWork* unit, s32 m, s32 blend) { PlMotSetUpper(unit, MOT_SHOT, m, blend, 0.0f); }
inline void shot_mot_all(PlWork* unit, s32 m, s32 blend) { PlMotSetAll(unit, MOT_SHOT, m, blend, 0.0f); }

// ---- melee steps shared by the type files
// The start of every melee init: the flame request (when `flame`), the hit
// results cleared, braking to rest, one coasting move.
void melee_start(PlWork* unit, bool flame = true);
// With the gun in hand the change-over to the saber (melee motion `mot`)
// runs first as step 1: true when it starts.
bool xchg_first(PlWork* unit, s32 mot = 0);
// The turn has run out into a dash: step `step`, the dash's time and speed,
// the roll matched and the big flames lit.
void dash_start(PlWork* unit, u8 step);
// One update of a dash toward the target: true (and the flames back to
// small) once within `reach` or out of time.
bool dash_tick(PlWork* unit, f32 reach);
// One update of a hit steering ahead: true (and the whole body handed back
// with `blend`) when its motion ended.
bool hit_tick(PlWork* unit, s32 blend);
// A hit's last step: steer ahead until the motion ends.
inline void hit_term(PlWork* unit, s32 blend) { hit_tick(unit, blend); }
// The next hit of a combo: the slide, the request count cleared, its motion
// (from frame `start`), its step.
void next_hit(PlWork* unit, f32 slide, s32 mot, u8 step, f32 start = 0.0f);
// The gun put away and the saber drawn.
void saber_out(PlWork* unit);
// One update of a melee change-over from the gun (types 0x04 and 0x05):
// steer with aim kind `steer_kind`, coast (or slide), advance; the gun goes
// away when the upper channel passes 3 while the motion runs; true once the
// upper channel's motion is over.
bool xchg_tick(PlWork* unit, s32 steer_kind, bool slide);
// A melee family's step run with the thrusters held.
template <std::size_t N>
void run_held(PlWork* unit, const Step (&tbl)[N], const char* what) {
    unit->obj.boost_count = 2;
    run(unit, tbl, stepL(unit), what);
}

// ---- the leap of types 0x00 and 0x05 (steps 2 turn, 3 flight, 4 landing)
// `keep` is the type's kept landing point (four floats of its type area),
// used when the leap has no target.
// The turn: the motion held at lower 2, the body turned toward the target;
// when turned (or out of time) the flight is set up toward 3 short of the
// target, or 50 ahead (kept), rising 2.25 and falling 0.15 an update, and
// the step moves on with 25 frames of flight.
void leap_turn(PlWork* unit, f32* keep);
// The flight: the heading turned toward the point (at most 0x400 an update),
// the velocity in the unit's frame moved on; at its end the landing slides
// on along the last displacement, braking over 16 updates.
void leap_flight(PlWork* unit, const f32* keep);
// The landing: coast until the motion ends, then hand back (6).
void leap_land(PlWork* unit);

// ---- the head vulcan of types 0x00 and 0x02 (the upper sub-weapon slot)
// Pairs of bullets 10 frames apart while requests go on (counted in timer 1),
// at most five; the upper half copies whatever the lower half plays (`group`
// and `motion` remember it). A pair speaks `voice`; `click` sounds the empty
// gun; `tag`, when set, names the type in the trace of a pair.
struct HeadVulcan {
    s32 voice;
    void (*click)(PlWork* unit);
    const char* tag;
};
void vulcan_init(PlWork* unit, u8& group, u8& motion);
void vulcan_main(PlWork* unit, u8& group, u8& motion, const HeadVulcan& v);

// ---- upper-body shots
// The aim step while its motion runs: the pose (and, when `track`, the aim
// variant) follows; true until the motion ended.
bool shot_aiming(PlWork* unit, bool track);
// The shot with the gun dry: the lower half gets its re-run request (when
// `rerun`), the upper half is handed back and `click` plays; true when the
// gun was dry.
bool shot_dry(PlWork* unit, void (*click)(PlWork*), bool rerun = true);
// The shot's last step: the pose follows the motion; at its end the lower
// half gets its re-run request and the upper half is handed back.
void shot_term(PlWork* unit);

// ---- motion lists
constexpr u8 kNoHit = 0x80;   // hit byte: the hit shapes left alone
constexpr s8 kKeep = 2;       // weapon byte: the hand kept
// An entry playing motion `index` of file `file` on both channels: hit set
// `hit`, weapon in hand `weapon`, shield set `guard`, camera `camera`, aim
// byte `aim` on both channels.
constexpr PlMotEntry mot_entry(u8 file, u8 index, u8 hit, s8 weapon, s8 guard, u8 camera, u8 aim) {
    PlMotEntry e{};
    e.file_u = e.file_l = file;
    e.motion_u = e.motion_l = index;
    e.hand_l = e.hand_r = 0xfe;
    e.hit_list = hit;
    e.se_u = e.se_l = 0xff;
    e.shield = guard;
    e.weapon_in_hand = weapon;
    e.aim_u = e.aim_l = aim;
    e.ex_cam = camera;
    return e;
}
template <std::size_t N>
constexpr PlMotList list_of(const PlMotEntry (&l)[N]) {
    return {l, s32(N)};
}

// ---- attack tables
// The empty entry of the type files.
constexpr PlAtckEntry kAtckNone = {-1, kAtckEmpty, -2, 0, -1, 0};
// A whole-body attack: lower mode `mode`, lower action `action`.
constexpr PlAtckEntry whole(s8 mode, s8 action) { return {0, 0x3, -2, 0, mode, action}; }
// An upper-body attack: upper mode `mode`, upper action `action`.
constexpr PlAtckEntry upper(s8 mode, s8 action) { return {-1, 0x1, mode, action, -1, 0}; }
// A table of `entry_of(situation, direction)`.
template <class F>
constexpr PlAtckTable atck_table(F entry_of) {
    PlAtckTable t{};
    for (int r = 0; r < kAtckSituations; r++)
        for (int c = 0; c < kAtckDirections; c++) t.entry[r][c] = entry_of(r, c);
    return t;
}
// Every cell `e`.
constexpr PlAtckTable atck_fill(PlAtckEntry e) {
    return atck_table([e](int, int) { return e; });
}
// Situation `r` (every direction) set to `e`.
constexpr PlAtckTable atck_row(PlAtckTable t, int r, PlAtckEntry e) {
    for (int c = 0; c < kAtckDirections; c++) t.entry[r][c] = e;
    return t;
}
// The melee table (mode 48): the lower action by situation, -1 `none`.
constexpr PlAtckTable atck_norm_table(const s8 (&action)[kAtckSituations], PlAtckEntry none = kAtckNone) {
    return atck_table([&action, none](int r, int) { return action[r] < 0 ? none : whole(48, action[r]); });
}
// The main-weapon table (mode 49): the upper shot ahead and to the left
// (situation 7 its second form), the whole-body turn shot (action 2) behind
// and to the right.
constexpr PlAtckTable atck_mshl_table() {
    return atck_table([](int r, int c) { return c <= 2 ? upper(49, s8(r == 7 ? 1 : 0)) : whole(49, 2); });
}
}  // namespace sptype
