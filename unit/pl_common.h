// The common actions of a ground mech's two halves: the handlers the tables
// of modes 0 to 47 run, and their per-type tables.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;

// [type][lever octant]: {start frame, frames} of a run begin.
extern const s8 run_parm_tbl[kMechTypes][8][2];
// [lever octant]: the turn and move factor of a run begin under an upper attack.
extern const f32 atck_turn_rate[8];
// [type]: blend frames into footwork at the end of a run or a hover.
extern const s8 plnm_run_end_hokan[kMechTypes];
// [type]: own sound when footwork settles, -1 none.
extern const s8 plnm_foot_se_tbl[kMechTypes];

// The lever octant 0 to 7 (0 with the lever released).
s32 pl_lever_octant(const PlWork* unit);

// [type]: blend frames of the jump's motions.
extern const s8 plnm_jmp_bgn_hokan[kMechTypes];
extern const s8 plnm_jmp_fall_hokan[kMechTypes];
extern const s8 plnm_jmp_rebst_hokan[kMechTypes];
extern const s8 plnm_jmp_rebst_hokan2[kMechTypes];
extern const s8 plnm_jmp_end_hokan[kMechTypes];
extern const s8 plnm_air_dash_bgn_hokan[kMechTypes];
extern const s8 plnm_airdash_end_hokan[kMechTypes];
// [lever octant]: frames an air dash waits before it dashes.
extern const s8 plnm_airdash_wait[8];

// Air control of the falling actions: a slide toward the lever.
void pl_air_control(PlWork* unit);

// The handlers of the common modes (upper and lower half).
#define KX_COMMON_REAL(X)                                                                                  \
    X(footwork) X(run_bgn) X(run) X(run_end) X(jump_bgn) X(jump_boost) X(jump_fall) X(jump_end)           \
    X(jump_reboost) X(air_dash_bgn) X(air_dash) X(air_dash_end) X(fall) X(step_bgn) X(step) X(step_end)      \
    X(sht_g_bgn) X(sht_g) X(sht_g_end) X(aqua_bgn) X(aqua_run) X(aqua_end)
#define KX_DECLARE_COMMON_REAL(a) void plnmU_##a(PlWork* unit); void plnmL_##a(PlWork* unit);
KX_COMMON_REAL(KX_DECLARE_COMMON_REAL)
#undef KX_DECLARE_COMMON_REAL
// Advance a half's motion when one is set (the lower: its end status, 2
// without a motion).
void plnm_move_upper(PlWork* unit);
s32 plnm_move_lower(PlWork* unit);
// The frames of a run or hover begin after its first: the turn, the motion,
// the move once the lower time reaches the start frame, and the run (act 2)
// once the blend is over; slowed by the turn-rate factor under an upper attack.
void plnm_run_bgn_move(PlWork* unit);

// Hover (modes 29 to 31) and run2 (modes 32 to 34), upper and lower halves.
void plnmU_hover_bgn(PlWork* unit);
void plnmL_hover_bgn(PlWork* unit);
void plnmU_hover(PlWork* unit);
void plnmL_hover(PlWork* unit);
void plnmU_hover_end(PlWork* unit);
void plnmL_hover_end(PlWork* unit);
void plnmU_run2_bgn(PlWork* unit);
void plnmL_run2_bgn(PlWork* unit);
void plnmU_run2(PlWork* unit);
void plnmL_run2(PlWork* unit);
void plnmU_run2_end(PlWork* unit);
void plnmL_run2_end(PlWork* unit);

// A step's row: blend frames of the step motion and of its end (also the end's
// glide frames), the motion times t1 to t3 of the second to fourth speed and
// t4 of the stop, the guard time, the freeze time and the least and most
// frames the freeze lasts, and the four speeds.
struct PlStepPara {
    s8 blend, end_blend, t1, t2, t3, t4, guard, hold_at;
    s16 min_hold, max_hold;
    f32 sp[4];
};
static_assert(sizeof(PlStepPara) == 28);
// [type][quadrant: 0 ahead, 1 side +0x4000, 2 back, 3 side -0x4000].
extern const PlStepPara PlStepParaTbl[kMechTypes][4];
// [type]: bit q smoke on a step of quadrant q, bit q + 4 full nozzles.
extern const u8 plnm_step_smoke[kMechTypes];

// [type]: blend frames of the stance's turn and stand-up, of the sinking
// motion, the under-water landing and what follows it.
extern const s8 plnm_sht_g_bgn_hokan[kMechTypes];
extern const s8 plnm_sht_g_end_hokan[kMechTypes];
extern const s8 plnm_aqua_end_hokan[kMechTypes];
extern const s8 plnm_aqua_end_hokan2[kMechTypes];
extern const s8 plnm_aqua_land_hokan[kMechTypes];
// [type]: the stance turn per frame is PlRollSpdToNice (unit/sp_common.h).
// [type][lever octant]: {start frame, frames} of a swim begin.
extern const s8 aqua_bgn_parm_tbl[kMechTypes][8][2];

// The lower-body entries of damage (mode 46) and death (mode 47).
void pldmg_damage(PlWork* unit);
void pldie_die(PlWork* unit);
