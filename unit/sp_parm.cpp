// The space mech's parameters: vital, armour, weapon blocks, geometry and
// lock ranges when it (re)starts; flight, boost, slow motion and step
// circling once its fly-in is over.
#include <cstring>

#include "engine/system_work.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "opponents/em_kx_set1st.h"
#include "battle/game_setup.h"

namespace {

// Game kind 2 picks the campaign sources below: PlVitalSet1 for vital, PlWeaponParam1 for weapons
// and SpBoostData1 for boost. The last two also take a row by loadout level.
bool campaign() { return Sys2->game_kind == 2; }

// A level outside 0-4 falls back to row 0 rather than the nearest one, so 7 reads level 0, not 4.
// This keeps the index inside the five rows of SpBoostData1.
s32 loadout(const PlWork* u) {
    return u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0;
}


}  // namespace

// The type check has to stay ahead of the table reads, since the type indexes every one of them. A
// unit that is no mech keeps its old values.
void space::pl_parmset(PlWork* u) {
    const s32 type = u->cfg.unit_type;
    if (!unit_is_mech(type)) return;
    pl_param_data(u, type);
    u->unit_height = PlHeightData[type][0];
    u->sole_height = PlHeightData[type][1];
    u->step_height = PlHeightData[type][2];
    u->roll_center_y = SpRollCenterHeight[type];
    if (!Sys->tutorial) {
        if (campaign()) {
            PlVitalSet1(u);
        } else {
            const s16 v = PlVitalData[type][u->cfg.cpu_pilot ? 1 : 0];
            u->obj.vital = u->obj.vital_shown = u->obj.vital_max = v;
        }
    }
    // Type 0x04 with sub kind 1 takes weapon row 3 whatever its variant.
    const s32 kind = (type == 0x04 && u->cfg.sub_kind == 1) ? 3 : (u->cfg.variant < kVariants ? u->cfg.variant : 0);
    // The campaign table holds a pointer to a run of level rows, hence the added level; the other
    // holds the row itself.
    const PlWeaponRec* w = campaign() ? PlWeaponParam1[type * kVariants + kind] + loadout(u)
                                      : PlWeaponParam[type * kVariants + kind];
    pl_weapon_block(u->weapon[0], w->main_mode, w->main_capacity, w->main_step);
    pl_weapon_block(u->weapon[1], w->sub_mode, w->sub_capacity, w->sub_step);
    // Must follow the two pl_weapon_block calls so that its kind is the one that stands. A flag
    // other than -1 or 1 leaves both weapons alone.
    if (Sys2->game_kind == 4) {
        const s16 mode = net_reload_flag == -1 ? 2 : net_reload_flag == 1 ? 3 : -1;
        if (mode >= 0) u->weapon[0].kind = u->weapon[1].kind = mode;
    }
    const s32 set = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    u->obj.cull_radius = PlBoundaryData[type][0];
    u->obj.cull_offset = PlBoundaryData[type][1];
    u->cfg.sight_scale = PlSightData[type * kVariants + set];
    // The space lock ranges are the ground ones (docs/space-unit.md).
    u->lock_range = PlDistAreaPtr[set][type][0];
    u->lock_range_stance = PlDistAreaPtr[set][type][1];
}

void space::pl_parmset1(PlWork* u) {
    const s32 type = u->cfg.unit_type;
    if (!unit_is_mech(type)) return;
    u->max_air_speed = SpMaxAirSpeed[type][0];
    u->max_rise_speed = SpMaxAirSpeed[type][1];
    u->jump_power = SpJumpPower[type][0];
    u->jump_thrust = SpJumpPower[type][1];
    u->gravity = SpJumpPower[type][2];
    u->rise_param = SpJumpPower[type][3];
    u->land_ang = PlLandAngle[type][0];
    u->land_ang2 = PlLandAngle[type][1];
    u->air_slide = PlAirFallSpeed[type];
    u->air_dash_speed = SpAirDashParaTbl[type][0];
    u->air_dash_accel = SpAirDashParaTbl[type][1];
    u->air_dash_time = SpAirDashParaTbl[type][2];
    u->jump_ang[0] = SpJumpAngle[type];
    u->run_speed = SpNmlRunSpeed[type];
    // The field sets the copy length, so a table row may not be shorter than its field.
    std::memcpy(u->start_run_speed, PlStartRunSpeed[type], sizeof u->start_run_speed);
    u->aqua_move_speed = PlAquaMoveSpeed[type];
    std::memcpy(u->start_aqua_speed, PlStartAquaSpeed[type], sizeof u->start_aqua_speed);
    u->aqua_float_speed = PlAquafloatSpeed[type];
    std::memcpy(u->roll_speed, SpRollSpeed[type], sizeof u->roll_speed);
    u->roll_max = SpMaxRollSpeed[type];
    u->roll_z = SpRollSpeedZ[type];
    std::memcpy(u->slow_rate, PlSlowRate[type], sizeof u->slow_rate);
    const s16* b = campaign() ? SpBoostData1[type][loadout(u)] : SpBoostData[type];
    u->boost_max = u->boost = b[0];
    u->boost_regen = b[1];
    u->boost_regen_air = b[2];
    u->boost_delay = b[3];
    for (int i = 0; i < 4; i++) u->boost_cost[i] = b[4 + i];
    // A boost row has only four costs, in columns 4-7; the fifth slot is cleared here.
    u->boost_cost[4] = 0;
    u->step_near = SpStepData[type][0];
    u->step_mid = SpStepData[type][1];
    // Degrees become 65536ths of a turn: 70 gives 12743. From 180 up the result no longer fits
    // s16.
    u->step_ang_mid = s16(s32(SpStepData[type][2] / 360.0f * 65536.0f));
    u->step_ang_far = s16(s32(SpStepData[type][3] / 360.0f * 65536.0f));
}
