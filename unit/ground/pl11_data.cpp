// Unit type 0x11's tables: action slots, attack entries and motion lists.
#include "unit/ground/pl11.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl11U_jmp_tbl[16] = {pl11U_atck_norm, pl11U_atck_main, pl11U_atck_subw, pl11U_nicely,
                                          pl11U_gnicely_set, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl11L_jmp_tbl[16] = {pl11L_atck_norm, pl11L_atck_main, pl11L_atck_subw, pl11L_nicely,
                                          pl11L_gnicely_set, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using pl_common::AtckRow;
using pl_common::all5;
using pl_common::body;
using pl_common::kAtckNone;
using pl_common::stance;
using pl_common::upper;

// The air rows and the swimming row.
constexpr bool air_row(int row) { return pl_common::air_row(row) || row == pl_common::kSwimRow; }
// Row 4 is taken in the shooting stance: the stance's shots of lower slot 3.
constexpr int kStanceRow = 4;

// The guns: from the upper body (action 0) unless the target lies behind
// (column 3), when the hull turns first (action 1), or in the air rows 3 and
// 7 the air burst (action 2).
constexpr AtckRow norm_row(int row) {
    if (row == kStanceRow) return all5(stance(0));
    AtckRow r = all5(upper(48, 0));
    r.e[3] = (row == 3 || row == 7) ? body(7, 48, 2) : body(0, 48, 1);
    return r;
}
// The cannons: from the upper body inside the aiming cone (columns 0 and 1),
// else the hull turns first (action 1); the air rows fire from the air
// (action 2), the stepping rows 11 and 12 always turn the hull.
constexpr AtckRow mshl_row(int row) {
    if (row == kStanceRow) return all5(stance(1));
    if (air_row(row)) return all5(body(7, 49, 2));
    if (row == 11 || row == 12) return all5(body(0, 49, 1));
    AtckRow r = all5(body(0, 49, 1));
    r.e[0] = r.e[1] = upper(49, 0);
    return r;
}
constexpr AtckRow none_row(int) { return all5(kAtckNone); }

}  // namespace

const PlAtckTable Pl11_Atck_Norm_Dat = pl_common::atck_table_by(norm_row);
const PlAtckTable Pl11_Atck_Mshl_Dat = pl_common::atck_table_by(mshl_row);
const PlAtckTable Pl11_Atck_Sshl_Dat = pl_common::atck_table_by(none_row);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kMeleeFile = 2, kShotFile = 3;
constexpr s32 kBasic = 40, kOwn = 32;

// Groups 0 and 1: the common entries (16 to 18 the stance's still and turning
// legs), the rest of the 40 as the common list's stand.
const auto plmot_tbl00 = pl_common::common_mots<kBasic>(true);

// Group 2 (unused by the type's own actions) and group 3, the shots: 0 to 2
// the guns' aim and fire by aim code, 3 the cannons.
constexpr auto kMelee2 = pl_common::plain_list<kOwn>(kMeleeFile, 0);
constexpr auto kShot3 = pl_common::plain_list<kOwn>(kShotFile, 0);

}  // namespace

// Group 4 is empty (the common damage motions serve).
const PlMotGroupTbl Pl11_Mot_Tbl = {
    {{plmot_tbl00.e, kBasic}, {plmot_tbl00.e, kBasic}, {kMelee2.e, kOwn}, {kShot3.e, kOwn}, {nullptr, 0}}};
