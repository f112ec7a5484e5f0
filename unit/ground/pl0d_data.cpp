// Unit type 0x0d's tables: action slots, attack entries and motion lists.
#include "unit/ground/pl0d.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl0dU_jmp_tbl[16] = {FU, pl0dU_atck_mshl, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl0dL_jmp_tbl[16] = {pl0dL_atck_norm, FL, pl0dL_atck_sshl, FL, FL, FL, FL, FL,
                                          FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using pl_common::air_act;
using pl_common::air_row;
using pl_common::AtckRow;
using pl_common::all5;
using pl_common::body;
using pl_common::kSwimRow;

// Melee action by row: 0 the double thrust, 1 the leaping strike, 2 the jump
// strike, 3 the boost strike (also under water), 4 the punch combo, 5 the
// step thrusts, 6 the stepping two-arm blow.
constexpr s8 kMelee[14] = {4, 4, 4, 2, 4, 4, 0, 3, 1, 0, 3, 5, 6, 2};

constexpr AtckRow norm_row(int r) { return all5(body(air_act(r), 48, kMelee[r])); }
// The head gun from the upper body (upper mode 49), the legs kept; row 4's
// entry is lower mode 51, footwork for this type; under water action 1.
constexpr AtckRow mshl_row(int r) {
    if (r == 4) return all5({-1, 0x1, -2, 0, 51, 0});
    return all5(pl_common::upper(49, r == kSwimRow ? 1 : 0));
}
// The hand shot: 0 on the ground, 1 in the air, 2 under water.
constexpr AtckRow sshl_row(int r) {
    return all5(body(air_act(r), 50, s8(r == kSwimRow ? 2 : air_row(r) ? 1 : 0)));
}
}  // namespace

const PlAtckTable Pl0d_Atck_Norm_Dat = pl_common::atck_table_by(norm_row);
const PlAtckTable Pl0d_Atck_Mshl_Dat = pl_common::atck_table_by(mshl_row);
const PlAtckTable Pl0d_Atck_Sshl_Dat = pl_common::atck_table_by(sshl_row);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

using pl_common::kNoHit;
constexpr u8 kMeleeFile = 2, kShotFile = 3;
// Hit list of group-2 entry n: the strikes register lists 1 to 8 of the
// type's attack block.
constexpr u8 melee_hit(int n) {
    switch (n) {
        case 1: return 1;              // double thrust
        case 2: return 2;              // leaping strike
        case 4: return 3;              // jump strike
        case 5: return 4;              // boost strike
        case 6: case 8: return 5;      // first punch, either arm
        case 7: case 9: return 6;      // second punch
        case 10: return 7;             // step thrusts
        case 11: case 12: return 8;    // third punch and the two-arm blow
        default: return kNoHit;
    }
}
// The hand shot's entries (3 to 7) hold the weapon; every other entry shows
// the bare parts.
constexpr s8 shot_weapon(int n) { return n >= 3 && n <= 7 ? 1 : 0; }
// Group 2 the melee (40 entries), group 3 the shots (32): 0 to 2 the head
// gun's aim, fire and close; 3 to 5 the hand shot's aim, recoil and close; 6
// and 7 the air and under-water aim and close.
constexpr auto kMelee2 = pl_common::hit_list<40>(kMeleeFile, melee_hit);
constexpr auto kShot3 =
    pl_common::mot_list<32>([](int n) { return pl_common::plain_mot(kShotFile, u8(n), kNoHit, shot_weapon(n)); });

}  // namespace

// Groups 0 and 1 are the common list; group 4 is empty (the common damage
// motions serve).
const PlMotGroupTbl Pl0d_Mot_Tbl = {{Plmot_common, Plmot_common, {kMelee2.e, 40}, {kShot3.e, 32}, {nullptr, 0}}};
