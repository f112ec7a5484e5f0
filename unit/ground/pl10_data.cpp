// Unit type 0x10's tables: action slots, attack entries, motion lists and
// the ground strike's speed keyframes.
#include "unit/ground/pl10.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"

void pl10U_nicely(PlWork*) {}
void pl10U_gnicely_set(PlWork*) {}
void pl10U_jnicely_set(PlWork*) {}
void pl10L_jnicely_set(PlWork*) {}

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl10U_jmp_tbl[16] = {FU, pl10U_atck_mshl, pl10U_atck_sshl, pl10U_nicely, pl10U_gnicely_set,
                                          pl10U_jnicely_set, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
// No turning slots 6 and 7.
extern const PlActFn Pl10L_jmp_tbl[16] = {pl10L_atck_norm, pl10L_atck_mshl, pl10L_atck_sshl, pl10L_nicely,
                                          pl10L_gnicely_set, pl10L_jnicely_set, FL, FL, FL, FL, FL, FL, FL, FL,
                                          FL, FL};
#undef FU
#undef FL

namespace {

using pl_common::all5;
using pl_common::AtckRow;
using pl_common::atck_table;
using pl_common::body;
using pl_common::kAtckNone;

constexpr AtckRow B(s16 act, s8 mode, s8 action) { return all5(body(act, mode, action)); }
// The stance rows: the act kept, the whole body in lower mode 51.
constexpr AtckRow stance(s8 action) { return all5(pl_common::stance(action)); }
// The sub beam from the upper body alone, the legs kept.
constexpr AtckRow upper_beam(s8 action) { return all5(pl_common::upper(50, action)); }
constexpr AtckRow kNoAttack = all5(kAtckNone);

// Melee: 0 the ground strike, 1 the jump strike, 2 the step strike, 4 the
// strike in water.
constexpr AtckRow kNorm[14] = {B(0, 48, 0), B(0, 48, 0), B(0, 48, 0), B(7, 48, 1), kNoAttack,
                               B(0, 48, 0), B(0, 48, 0), B(7, 48, 1), B(0, 48, 0), B(0, 48, 0),
                               B(7, 48, 4), B(0, 48, 2), B(0, 48, 2), B(7, 48, 1)};
// Main weapon: 0 on the ground, 1 in the air (row 7 keeps act 0), 2 in water.
constexpr AtckRow kMshl[14] = {B(0, 49, 0), B(0, 49, 0), B(0, 49, 0), B(7, 49, 1), stance(0),
                               B(0, 49, 0), B(0, 49, 0), B(0, 49, 1), B(0, 49, 0), B(0, 49, 0),
                               B(7, 49, 2), B(0, 49, 0), B(0, 49, 0), B(7, 49, 1)};
// Sub weapon: the whole body on the ground, the upper body in the air and in
// water.
constexpr AtckRow kSshl[14] = {B(0, 50, 0),   B(0, 50, 0),   B(0, 50, 0), upper_beam(1), stance(1),
                               B(0, 50, 0),   B(0, 50, 0),   upper_beam(1), B(0, 50, 0), B(0, 50, 0),
                               upper_beam(2), B(0, 50, 0),   B(0, 50, 0), upper_beam(1)};

}  // namespace

const PlAtckTable Pl10_Atck_Norm_Dat = atck_table(kNorm);
const PlAtckTable Pl10_Atck_Mshl_Dat = atck_table(kMshl);
const PlAtckTable Pl10_Atck_Sshl_Dat = atck_table(kSshl);

namespace pl10 {
const RateRow rate_chg_tbl[4] = {{9.0f, 1.0f}, {17.0f, 1.0f}, {23.0f, 1.0f}, {-1.0f, 1.0f}};
}  // namespace pl10

// ---- motion lists -----------------------------------------------------------------------------

namespace {

using pl_common::kNoHit;
using pl_common::plain_mot;
// Group 2: 0 the approach, 1 the strike (hit list 1), 2 the step strike
// (hit list 2).
constexpr PlMotEntry kMelee2[3] = {plain_mot(2, 0, kNoHit, 0), plain_mot(2, 1, 1, 0), plain_mot(2, 2, 2, 0)};
// Group 3: 0 the four-beam shot, 1 unused, 2 the single beam with the whole
// body, 3 and 4 from the upper body in the air and in water.
constexpr auto kShot3 = pl_common::plain_list<5>(3, 1);

}  // namespace

// Groups 0 and 1 are the common list; group 4 is empty (the common damage
// motions serve).
const PlMotGroupTbl Pl10_Mot_Tbl = {{Plmot_common, Plmot_common, {kMelee2, 3}, {kShot3.e, 5}, {nullptr, 0}}};
