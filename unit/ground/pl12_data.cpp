// Unit type 0x12's hooks and tables: the hand record's upkeep, the action
// slots, the attack entries, the motion lists and the head's limits.
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl12.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/pods.h"

namespace pl12 {
const s32 pl12_head_angle[2][4] = {{0x4000, -0x4000, 0x2000, -0x1800}, {0x2000, -0x2000, 0x2000, -0x4200}};
}  // namespace pl12

// ---- hooks ------------------------------------------------------------------------------------

void Pl12_SetUp(PlWork* u) {
    for (s32 flame = pl12::kFirstFlame; flame <= pl12::kLastFlame; flame++) BoostSet(u, flame);
    Pl12Area* a = type_area_of<Pl12Area>(u);
    for (s32 h = 0; h < 2; h++) a->hand_present[h] = Shl10Set(u, h) ? 1 : 0;
}
// Every round start: the hands at home are those that exist and are not out
// on a flight (a hand still flying from the round before comes home by
// itself and sets its bit then).
void Pl12_Init(PlWork* u) {
    Pl12Area* a = type_area_of<Pl12Area>(u);
    a->hand_mask = 0;
    for (s32 h = 0; h < 2; h++)
        if (a->hand_present[h] == 1 && a->hand_launch[h] == 0) a->hand_mask = u8(a->hand_mask | (1 << h));
    if (pl_type_trace_on)
        KX_TRACE("pl12 init slot %d mask %d launch %d %d", u->cfg.slot, a->hand_mask, a->hand_launch[0],
                 a->hand_launch[1]);
    CpSnd_pl_vo_loop_start(&u->obj, 8, 0);
}
void Pl12_EffMoveBefore(PlWork*) {}
// The hover loop held while moving, the hands at home drawn on the body,
// and with both hands away the beams and the launch refused.
void Pl12_EffMoveAfter(PlWork* u) {
    const Pl12Area* a = type_area_of<Pl12Area>(u);
    if (u->obj.phase == 1) {
        if (!u->in_space && !u->hidden) u->obj.boost_count = 2;
        for (s32 h = 0; h < 2; h++) {
            if (a->hand_mask & (1 << h)) u->part_bits |= pl12::kHandParts[h];
            else u->part_bits &= ~pl12::kHandParts[h];
        }
    }
    u->attack_lock = a->hand_mask == 0 ? 6 : 0;
    if (pl_type_trace_on)
        KX_TRACE("t12 %d mask %d launch %d %d hand %d lock %d face %d head %d %d chest %d %d clock %.2f timer %.2f",
                 u->cfg.slot, a->hand_mask, a->hand_launch[0], a->hand_launch[1], a->shot_hand, u->attack_lock,
                 u->face_mode, u->head_x, u->head_y, u->chest_pitch, u->chest_yaw, double(u->act_clock),
                 double(u->act_timer));
}
void Pl12_DamageInit(PlWork* u) { u->face_mode = 0; }

// ---- action slots -----------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl12U_jmp_tbl[16] = {pl12U_atck_norm, pl12U_atck_mshl, pl12U_atck_sshl, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl12L_jmp_tbl[16] = {pl12L_atck_norm, pl12L_atck_mshl, FL, FL, FL, FL, platL_turn_norm,
                                          platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

// ---- attack tables ----------------------------------------------------------------------------

namespace {

using pl_common::AtckRow;
using pl_common::body;
using pl_common::upper;
constexpr bool air_row(int row, bool with13) { return pl_common::air_row(row) && (with13 || row != 13); }
// Columns 0, 1, 2 and 4 the upper body (row 7 the boost variant, action 3);
// column 3, the target behind, the whole body: the turning shot, or in the
// air rows the jumping one (act 7).
constexpr PlAtckTable shots(s8 mode, bool air13) {
    return pl_common::atck_table_by([=](int r) {
        AtckRow row = pl_common::shot_row(upper(mode, r == 7 ? 3 : 0), air_row(r, air13) ? 7 : 0,
                                          air_row(r, air13) ? 2 : 1);
        row.e[3].mode_l = mode;
        return row;
    });
}
constexpr PlAtckTable sshl() {
    return pl_common::atck_table_by([](int r) { return pl_common::all5(upper(50, r == 7 ? 1 : 0)); });
}

}  // namespace

const PlAtckTable Pl12_Atck_Norm_Dat = shots(48, false);
const PlAtckTable Pl12_Atck_Mshl_Dat = shots(49, true);
const PlAtckTable Pl12_Atck_Sshl_Dat = sshl();

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kOwnFile = 2, kShotFile = 3;
// Group 2 (32 entries) holds no motion these families start; group 3 the
// shot motions, entry base + hand (pl12::ShotMot).
constexpr auto kOwn2 = pl_common::plain_list<32>(kOwnFile, 0);
constexpr auto kShot3 = pl_common::plain_list<32>(kShotFile, 0);

}  // namespace

// Groups 0 and 1 are the common list (its entry 7, the air dash pose, is the
// boost mouth shot's motion); group 4 is empty (the common damage motions).
const PlMotGroupTbl Pl12_Mot_Tbl = {{Plmot_common, Plmot_common, {kOwn2.e, 32}, {kShot3.e, 32}, {nullptr, 0}}};
