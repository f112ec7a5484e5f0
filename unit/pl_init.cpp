// The set-up of a ground mech: Pl_Init_Ground and the parameter set-ups.
#include "unit/pl_init.h"

#include <cstring>

#include "battle/cock_lock.h"
#include "battle/one_work.h"
#include "unit/ground/pl_type.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "unit/unit_model_tbl.h"
#include "world/pose.h"
#include "opponents/em_kx_set1st.h"
#include "battle/game_setup.h"

// Fills a ground mech's unit record from tables indexed by unit type, variant, team and stage.
// Pl_Init_Ground binds models, motion, collision and root data, then hands over to the type's hook
// from this table before the first pl_move and PlHitSet. The combat and movement values come
// separately through pl_parmset and pl_parmset1, which pick campaign or everyday rows from
// Sys2->game_kind and pass that choice to pl_combat_param and pl_move_param.
const PlHookFn PlSetUp_jmp[kMechTypes] = {
    Pl00_SetUp, Pl01_SetUp, Pl02_SetUp, Pl03_SetUp, Pl04_SetUp, Pl05_SetUp, Pl06_SetUp,
    Pl07_SetUp, Pl07_SetUp, Pl09_SetUp, Pl0a_SetUp, Pl0b_SetUp, Pl0c_SetUp, Pl0d_SetUp,
    Pl0e_SetUp, Pl0f_SetUp, Pl10_SetUp, Pl11_SetUp, Pl12_SetUp, Pl13_SetUp, Pl14_SetUp,
};

namespace {

constexpr s8 kGameCampaign = 2;
constexpr s8 kGameLink = 4;

bool campaign() { return Sys2->game_kind == kGameCampaign; }

// The weapon set the tables are read with: the variant, 3 for type 0x04's
// second sub-weapon kind.
s32 weapon_set(const PlWork* u) {
    // Tested before the variant, so such a unit gets set 3 whatever its variant. In the campaign
    // table that is entry 4 * 5 + 3 = 23, the missile records.
    if (u->cfg.unit_type == 0x04 && u->cfg.sub_kind == 1) return 3;
    return u->cfg.variant < kVariants ? u->cfg.variant : 0;
}

}  // namespace

void pl_param_data(PlWork* u, s32 type) {
    const PlParamRow& p = PlParamData[type];
    // The stagger counter starts at its maximum, so each call refills it, including the call from
    // pl_combat_param.
    u->armor_max = u->obj.stagger = p.value_a;
    u->guard_limit = p.value_b;
    u->obj.dmg_class = u8(p.body_class);
}

void pl_type_bytes(PlWork* u, const s8* tt) {
    u->cfg.aqua_type = tt[0];
    u->cfg.drive_kind = tt[1];
    u->cfg.can_stance = tt[2];
    u->cfg.melee_sel = tt[3];
    u->cfg.main_sel = tt[4];
    u->cfg.sub_sel = tt[5];
}

void pl_weapon_block(PlWeaponWork& w, s16 mode, s16 capacity, s16 step) {
    w.kind = mode;
    // The magazine starts full and the shown count agrees with it; calling this again refills the
    // weapon.
    w.capacity = w.rounds = w.rounds_shown = capacity;
    w.reload_step = step;
    w.reload_count = 0;
}

void Pl_Init_Ground(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    // The type indexes the tables below without another check. A refused unit returns before its
    // phase advances.
    if (!unit_is_mech(type)) {
        kx_log("units", "slot %d: Pl_Init_Ground of unit type 0x%02x refused", u->cfg.slot, type);
        return;
    }
    // Only the local copies are limited; the cfg fields keep their values.
    const s32 variant = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    const s32 team = u->cfg.team < kTeams ? u->cfg.team : 0;

    // 1. On to the main phase.
    o.phase = u8(o.phase + 1);
    u->entry_state = -1;
    o.clear_hold = 0;
    u->hidden = 0;
    u->event_req = u->event_shown = 0;
    u->in_space = 0;

    // 2. The motion packs, checked before anything plays from them.
    u->dmg_mot_pack = Sys->motion_area;
    const MotionRecord& mr = PlayerMotionTbl[type][variant];
    u->mot_pack = mr.data;
    PlMotPackCheck(u, mr.file, Sys->space_stage ? kMotionCommonSpace : kMotionCommonGround);

    // 3, 4, 5. Sound pack, model, weapon model.
    o.root_bank = Pl_PackNo_Tbl[type];
    // Variants lie 32 bytes apart, so variant 2 starts 64 bytes past the table's address. An empty
    // entry skips this call, but PlayerMdlSet still runs.
    if (PlayerModelTbl[team][type]) WorkModelSet(&o, ee_ptr(PlayerModelTbl[team][type].addr + 32u * u32(variant)), 0, 0);
    PlayerMdlSet(u);
    u->cfg.weapon_model = WeaponModelTbl[team][type] ? WeaponModelTbl[team][type].addr + 32u * u32(variant) : 0;

    // 6. Option parts and part counts.
    u->cfg.opt_data = PlOptDataOf(type);
    u->part_count = PlPartsSuu[type];
    u->opt_part_count = PlOpPartsSuu[type];

    // 7. CPU level.
    if (u->cfg.cpu_pilot && Sys2->game_kind != 1) u->final_death = u->cfg.cpu_pilot;
    else if (campaign()) u->final_death = u8(OneWork.change_due);
    else u->final_death = 0;

    // 8. The type's bytes; the stance of the two variants that kneel to shoot.
    pl_type_bytes(u, PlTypeTable[type]);
    // Must follow pl_type_bytes, which has just written can_stance from the table, where both
    // types hold 0.
    if ((type == 0x04 && variant == 2) || (type == 0x13 && variant == 3)) u->cfg.can_stance = 1;

    // 9, 10, 11. Team, ceiling, parameters, contrast model.
    o.team = u->cfg.team;
    // A stage number out of range takes stage 0's limits, 10000 and -1000.
    const s32 stage = Sys->stage_no >= 0 && Sys->stage_no < kStageCount ? Sys->stage_no : 0;
    u->ceil_y = KxStageLimitTbl[stage][0];
    u->ceil_y2 = KxStageLimitTbl[stage][1];
    pl_param_data(u, type);
    u->contrast_bits = PlContrastModel[type];

    // 12. Collision and attack data.
    PlCollisionInit(&o, type);
    PlAtckDataInit(&o, type);

    // 13. Root and hit masks.
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    // The unit is its own root. The pointer leads back into this record, so a plain copy of the
    // record would still point at the old one.
    o.root = &o;
    o.atck_mask = 0x80;
    o.defence_mask = 0xf0;

    // 14, 15, 16.
    PlMotTransInit(u);
    RockOnSet(u);
    // The hook runs once the shared fields are filled, so it can build on them, and pl_move and
    // PlHitSet then work on its result.
    PlSetUp_jmp[type](u);
    pl_move(u);
    PlHitSet(&o, 0, 0);
}

void pl_combat_param(PlWork* u, bool campaign_rows) {
    const s32 type = u->cfg.unit_type;
    if (!unit_is_mech(type)) return;
    pl_param_data(u, type);
    u->unit_height = PlHeightData[type][0];
    u->sole_height = PlHeightData[type][1];
    u->step_height = PlHeightData[type][2];

    // In the tutorial the vital values stay as they were.
    if (!Sys->tutorial) {
        if (campaign_rows) {
            PlVitalSet1(u);
        } else {
            const s16 v = PlVitalData[type][u->cfg.cpu_pilot ? 1 : 0];
            u->obj.vital = u->obj.vital_shown = u->obj.vital_max = v;
        }
    }

    const s32 set = weapon_set(u);
    const PlWeaponRec* w = PlWeaponParam[type * kVariants + set];
    if (campaign_rows) {
        const s32 level = u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0;
        // Each campaign entry points to five records, one per level. Type 0x00, set 0, level 4
        // gives 40 main rounds and 120 sub rounds.
        w = PlWeaponParam1[type * kVariants + set] + level;
    }
    pl_weapon_block(u->weapon[0], w->main_mode, w->main_capacity, w->main_step);
    pl_weapon_block(u->weapon[1], w->sub_mode, w->sub_capacity, w->sub_step);
    if (Sys2->game_kind == kGameLink) {
        // Has to come after both weapon blocks, which write kind themselves. Flag -1 gives mode 2,
        // flag 1 gives mode 3, and other values keep the table's modes; capacity and step are
        // untouched.
        const s16 mode = net_reload_flag == -1 ? 2 : net_reload_flag == 1 ? 3 : -1;
        if (mode >= 0) u->weapon[0].kind = u->weapon[1].kind = mode;
    }
    u->cfg.sight_scale = PlSightData[type * kVariants + set];
}

void pl_parmset(PlWork* u) {
    const s32 type = u->cfg.unit_type;
    if (!unit_is_mech(type)) return;
    pl_combat_param(u, campaign());
    const s32 set = weapon_set(u);
    u->obj.cull_radius = PlBoundaryData[type][0];
    u->obj.cull_offset = PlBoundaryData[type][1];
    u->lock_range = PlDistAreaPtr[set][type][0];
    u->lock_range_stance = PlDistAreaPtr[set][type][1];
}

void pl_parmset1(PlWork* u) { pl_move_param(u, campaign()); }

void pl_move_param(PlWork* u, bool campaign_rows) {
    const s32 type = u->cfg.unit_type;
    if (!unit_is_mech(type)) return;
    u->max_air_speed = PlMaxAirSpeed[type][0];
    u->max_rise_speed = PlMaxAirSpeed[type][1];
    u->jump_power = PlJumpPower[type][0];
    u->jump_thrust = PlJumpPower[type][1];
    u->gravity = PlJumpPower[type][2];
    // Scales the value just read from the table, so repeated calls don't compound: -0.07 becomes
    // -0.028.
    if (Sys->class_flag) u->gravity *= 0.4f;
    u->land_ang = PlLandAngle[type][0];
    u->land_ang2 = PlLandAngle[type][1];
    u->air_slide = PlAirFallSpeed[type];
    u->air_dash_accel = PlAirDashParaTbl[type][1];
    u->air_dash_time = PlAirDashParaTbl[type][2];
    u->air_dash_speed = PlAirDashParaTbl[type][0];
    // The field's size sets the byte count, so field and table row must match in element type and
    // length.
    std::memcpy(u->jump_ang, PlJumpAngle[type], sizeof u->jump_ang);
    u->run_speed = PlNmlRunSpeed[type];
    std::memcpy(u->start_run_speed, PlStartRunSpeed[type], sizeof u->start_run_speed);
    u->aqua_move_speed = PlAquaMoveSpeed[type];
    std::memcpy(u->start_aqua_speed, PlStartAquaSpeed[type], sizeof u->start_aqua_speed);
    u->aqua_float_speed = PlAquafloatSpeed[type];
    std::memcpy(u->roll_speed, PlRollSpeed[type], sizeof u->roll_speed);
    std::memcpy(u->slow_rate, PlSlowRate[type], sizeof u->slow_rate);

    const s32 level = u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0;
    // Both choices yield a row of nine values in the same order, so the code below serves either.
    const s16* b = campaign_rows ? PlBoostData1[type][level] : PlBoostData[type];
    u->boost_max = u->boost = b[0];
    u->boost_regen = b[1];
    u->boost_regen_air = b[2];
    u->boost_delay = b[3];
    // The costs are entries 4 to 8 of the row: 28, 40, 80, 100 and 20 for type 0x00.
    for (int i = 0; i < 5; i++) u->boost_cost[i] = b[4 + i];

    u->step_near = PlStepData[type][0];
    u->step_mid = PlStepData[type][1];
    // Converts degrees to 16-bit angle units, 65536 to a full turn, dropping the fraction: 70
    // degrees becomes 12743. Angles of 180 degrees or more would not fit s16 as positive values;
    // the table's largest is 120.
    u->step_ang_mid = s16(s32(65536.0f * (PlStepData[type][2] / 360.0f)));
    u->step_ang_far = s16(s32(65536.0f * (PlStepData[type][3] / 360.0f)));
}
