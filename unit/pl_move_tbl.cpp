// The dispatch and hook tables of the unit driver: the common actions by
// mode, the unit types' tables of modes 48 to 63 and their hooks by type.
#include "unit/ground/pl_type.h"
#include "unit/pl_common.h"
#include "unit/pl_move.h"

// The unit driver reaches a mech's actions and hooks through these tables by index: modes 0 to 47
// go to the two common tables, modes 48 to 63 to the table of the unit's type, and the hook tables
// are read by type alone. The upper and lower tables run in parallel, so a mode stands for the
// same motion in both and a new one has to go into both at the same place. Position is the only
// key here. An entry left out shifts everything after it, and the slot freed at the end compiles
// as null.
const PlActFn PlcmU_jmp_tbl[48] = {
    plnmU_footwork, plnmU_run_bgn, plnmU_run, plnmU_run_end, plnmU_footwork, plnmU_jump_bgn, plnmU_jump_boost,
    plnmU_jump_fall, plnmU_jump_end, plnmU_jump_reboost, plnmU_sht_g_bgn, plnmU_sht_g, plnmU_sht_g_end,
    plnmU_footwork, plnmU_footwork, plnmU_footwork, plnmU_step_bgn, plnmU_step, plnmU_step_end,
    plnmU_air_dash_bgn, plnmU_air_dash, plnmU_air_dash_end, plnmU_footwork, plnmU_fall, plnmU_footwork,
    plnmU_footwork, plnmU_aqua_bgn, plnmU_aqua_run, plnmU_aqua_end, plnmU_hover_bgn, plnmU_hover,
    plnmU_hover_end, plnmU_run2_bgn, plnmU_run2, plnmU_run2_end, plnmU_footwork, plnmU_footwork,
    plnmU_footwork, plnmU_footwork, plnmU_footwork, plnmU_footwork, plnmU_footwork, plnmU_footwork,
    plnmU_footwork, plnmU_footwork, plnmU_footwork, plnmU_footwork, plnmU_footwork,
};
// Modes without a motion of their own hold footwork, so they still reach a real function. Modes 46
// and 47 are damage and death here, while the upper table has footwork in both places.
const PlActFn PlcmL_jmp_tbl[48] = {
    plnmL_footwork, plnmL_run_bgn, plnmL_run, plnmL_run_end, plnmL_footwork, plnmL_jump_bgn, plnmL_jump_boost,
    plnmL_jump_fall, plnmL_jump_end, plnmL_jump_reboost, plnmL_sht_g_bgn, plnmL_sht_g, plnmL_sht_g_end,
    plnmL_footwork, plnmL_footwork, plnmL_footwork, plnmL_step_bgn, plnmL_step, plnmL_step_end,
    plnmL_air_dash_bgn, plnmL_air_dash, plnmL_air_dash_end, plnmL_footwork, plnmL_fall, plnmL_footwork,
    plnmL_footwork, plnmL_aqua_bgn, plnmL_aqua_run, plnmL_aqua_end, plnmL_hover_bgn, plnmL_hover,
    plnmL_hover_end, plnmL_run2_bgn, plnmL_run2, plnmL_run2_end, plnmL_footwork, plnmL_footwork,
    plnmL_footwork, plnmL_footwork, plnmL_footwork, plnmL_footwork, plnmL_footwork, plnmL_footwork,
    plnmL_footwork, plnmL_footwork, plnmL_footwork, pldmg_damage, pldie_die,
};
// Each element points at a type's own table and carries no length, so nothing here bounds the mode
// looked up in it. Types 7 and 8 share one table, so a change to it reaches both.
const PlActFn* const PlMoveU_jmp[kMechTypes] = {
    Pl00U_jmp_tbl, Pl01U_jmp_tbl, Pl02U_jmp_tbl, Pl03U_jmp_tbl, Pl04U_jmp_tbl, Pl05U_jmp_tbl, Pl06U_jmp_tbl,
    Pl07U_jmp_tbl, Pl07U_jmp_tbl, Pl09U_jmp_tbl, Pl0aU_jmp_tbl, Pl0bU_jmp_tbl, Pl0cU_jmp_tbl, Pl0dU_jmp_tbl,
    Pl0eU_jmp_tbl, Pl0fU_jmp_tbl, Pl10U_jmp_tbl, Pl11U_jmp_tbl, Pl12U_jmp_tbl, Pl13U_jmp_tbl, Pl14U_jmp_tbl,
};
// Keeps the type order of the upper table: the entry at 0x0a is the 0a table in both. A row out of
// place would pair one type's lower actions with another type's upper ones.
const PlActFn* const PlMoveL_jmp[kMechTypes] = {
    Pl00L_jmp_tbl, Pl01L_jmp_tbl, Pl02L_jmp_tbl, Pl03L_jmp_tbl, Pl04L_jmp_tbl, Pl05L_jmp_tbl, Pl06L_jmp_tbl,
    Pl07L_jmp_tbl, Pl07L_jmp_tbl, Pl09L_jmp_tbl, Pl0aL_jmp_tbl, Pl0bL_jmp_tbl, Pl0cL_jmp_tbl, Pl0dL_jmp_tbl,
    Pl0eL_jmp_tbl, Pl0fL_jmp_tbl, Pl10L_jmp_tbl, Pl11L_jmp_tbl, Pl12L_jmp_tbl, Pl13L_jmp_tbl, Pl14L_jmp_tbl,
};
// The repeated entry at 8 keeps the later types in place; without it type 9 would run 0a's set-up.
const PlHookFn PlInit_jmp[kMechTypes] = {
    Pl00_Init, Pl01_Init, Pl02_Init, Pl03_Init, Pl04_Init, Pl05_Init, Pl06_Init, Pl07_Init, Pl07_Init,
    Pl09_Init, Pl0a_Init, Pl0b_Init, Pl0c_Init, Pl0d_Init, Pl0e_Init, Pl0f_Init, Pl10_Init, Pl11_Init,
    Pl12_Init, Pl13_Init, Pl14_Init,
};
// Entry n belongs with entry n of the After table, so a type's two hooks have to be changed in
// step.
const PlHookFn PlEffMvBefore_jmp[kMechTypes] = {
    Pl00_EffMoveBefore, Pl01_EffMoveBefore, Pl02_EffMoveBefore, Pl03_EffMoveBefore, Pl04_EffMoveBefore,
    Pl05_EffMoveBefore, Pl06_EffMoveBefore, Pl07_EffMoveBefore, Pl07_EffMoveBefore, Pl09_EffMoveBefore,
    Pl0a_EffMoveBefore, Pl0b_EffMoveBefore, Pl0c_EffMoveBefore, Pl0d_EffMoveBefore, Pl0e_EffMoveBefore,
    Pl0f_EffMoveBefore, Pl10_EffMoveBefore, Pl11_EffMoveBefore, Pl12_EffMoveBefore, Pl13_EffMoveBefore,
    Pl14_EffMoveBefore,
};
// Same type order as the Before table, with type 7's hook repeated for type 8.
const PlHookFn PlEffMvAfter_jmp[kMechTypes] = {
    Pl00_EffMoveAfter, Pl01_EffMoveAfter, Pl02_EffMoveAfter, Pl03_EffMoveAfter, Pl04_EffMoveAfter,
    Pl05_EffMoveAfter, Pl06_EffMoveAfter, Pl07_EffMoveAfter, Pl07_EffMoveAfter, Pl09_EffMoveAfter,
    Pl0a_EffMoveAfter, Pl0b_EffMoveAfter, Pl0c_EffMoveAfter, Pl0d_EffMoveAfter, Pl0e_EffMoveAfter,
    Pl0f_EffMoveAfter, Pl10_EffMoveAfter, Pl11_EffMoveAfter, Pl12_EffMoveAfter, Pl13_EffMoveAfter,
    Pl14_EffMoveAfter,
};
// Two hooks here serve two types each: 07's for types 7 and 8, and 01's for types 0x01 and 0x11.
const PlHookFn PlDamageInit_jmp[kMechTypes] = {
    Pl00_DamageInit, Pl01_DamageInit, Pl02_DamageInit, Pl03_DamageInit, Pl04_DamageInit, Pl05_DamageInit,
    Pl06_DamageInit, Pl07_DamageInit, Pl07_DamageInit, Pl09_DamageInit, Pl0a_DamageInit, Pl0b_DamageInit,
    Pl0c_DamageInit, Pl0d_DamageInit, Pl0e_DamageInit, Pl0f_DamageInit, Pl10_DamageInit, Pl01_DamageInit,
    Pl12_DamageInit, Pl13_DamageInit, Pl14_DamageInit,
};
