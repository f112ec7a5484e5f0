// Unit type 0x0c's tables: action slots, attack entries and motion lists.
#include "unit/ground/pl0c.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"

void pl0cU_nicely(PlWork*) {}
void pl0cL_nicely(PlWork*) {}
void pl0cU_gnicely_set(PlWork*) {}
void pl0cL_gnicely_set(PlWork*) {}
void pl0cU_jnicely_set(PlWork*) {}
void pl0cL_jnicely_set(PlWork*) {}

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl0cU_jmp_tbl[16] = {FU, FU, pl0cU_atck_sshl, pl0cU_nicely, pl0cU_gnicely_set,
                                          pl0cU_jnicely_set, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl0cL_jmp_tbl[16] = {pl0cL_atck_norm, pl0cL_atck_mshl, pl0cL_atck_sshl, pl0cL_nicely,
                                          pl0cL_gnicely_set, pl0cL_jnicely_set, FL, FL, FL, FL, FL, FL, FL, FL,
                                          FL, FL};
#undef FU
#undef FL

namespace {

using pl_common::air_act;
using pl_common::air_row;
using pl_common::all5;
using pl_common::AtckRow;
using pl_common::body;
using pl_common::kSwimRow;
// Melee action by row: 0 the three-hit combo, 2 the two-swing combo, 5 the
// step strike, 6 the jump strike, 9 the under-water strike, 10 the boost strike.
constexpr s8 kMelee[14] = {0, 0, 0, 6, 0, 0, 2, 10, 5, 2, 9, 2, 5, 6};
// Weapon action by row: 1 on the ground, 2 in the air, 3 under water.
constexpr s8 weapon_action(int row) { return row == kSwimRow ? 3 : air_row(row) ? 2 : 1; }

constexpr AtckRow norm_row(int r) { return all5(body(air_act(r), 48, kMelee[r])); }
constexpr AtckRow mshl_row(int r) { return all5(body(air_act(r), 49, weapon_action(r))); }
// On the ground a target inside the aiming cone (columns 0 and 1) is shot
// from the upper body while the legs keep their action; outside it the whole
// body turns.
constexpr AtckRow sshl_row(int r) {
    AtckRow row = all5(body(air_act(r), 50, weapon_action(r)));
    if (air_act(r) == 0) row.e[0] = row.e[1] = pl_common::upper(50);
    return row;
}

}  // namespace

const PlAtckTable Pl0c_Atck_Norm_Dat = pl_common::atck_table_by(norm_row);
const PlAtckTable Pl0c_Atck_Mshl_Dat = pl_common::atck_table_by(mshl_row);
const PlAtckTable Pl0c_Atck_Sshl_Dat = pl_common::atck_table_by(sshl_row);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

using pl_common::kNoHit;
constexpr u8 kMeleeFile = 2, kShotFile = 3;
// Hit list of group-2 entry n: the strikes register lists 1 to 8 of the
// type's attack block; the turn, the unused entries none.
constexpr u8 melee_hit(int n) {
    switch (n) {
        case 0: return 1;    // first hit
        case 4: return 2;    // second hit
        case 1: return 3;    // third hit
        case 2: return 4;    // first swing
        case 3: return 5;    // second swing
        case 5: return 6;    // jump and under-water strike
        case 9: return 7;    // boost strike
        case 10: return 8;   // step strike
        case 11: return 9;   // landing blow
        default: return kNoHit;
    }
}
// Group 2 the melee (40 entries), group 3 the shots (32): 0 the salvo, 3 and
// 4 the sub weapon's aim and shot, 5 and 6 the same in the air and under water.
constexpr auto kMelee2 = pl_common::hit_list<40>(kMeleeFile, melee_hit);
constexpr auto kShot3 = pl_common::plain_list<32>(kShotFile, 0);

}  // namespace

// Groups 0 and 1 are the common list (no gun-in-hand variant); group 4 is
// empty (the common damage motions serve).
const PlMotGroupTbl Pl0c_Mot_Tbl = {{Plmot_common, Plmot_common, {kMelee2.e, 40}, {kShot3.e, 32}, {nullptr, 0}}};
