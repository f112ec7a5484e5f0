// The Brontar attack choice and the attack tables of the built kinds.
#include "heavy/brontar/ma_attack.h"

#include "engine/trace.h"
#include "heavy/brontar/kinds/ma22.h"
#include "heavy/brontar/kinds/ma23.h"
#include "heavy/brontar/kinds/ma24.h"
#include "heavy/brontar/kinds/ma25.h"
#include "heavy/brontar/kinds/ma26.h"
#include "heavy/brontar/kinds/ma27.h"
#include "heavy/brontar/kinds/ma28.h"
#include "heavy/brontar/kinds/ma29.h"
#include "heavy/brontar/kinds/ma2a.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_tbl.h"
#include "unit/pl_aim.h"
#include "unit/pl_attack.h"
#include "unit/pl_work.h"

namespace {

constexpr u32 kCmdRequests = 0x3f;

// A row of five equal entries.
#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
// Flag bit 0 makes the upper half busy and bit 1 the lower half, so the default 0x0001 leaves the
// legs free and 0x0003 takes the whole body. An act of -1 keeps the unit's current action id.
constexpr PlAtckEntry up(s8 mode, s8 action, u16 flags = 0x0001, s16 act = -1) { return {act, flags, mode, action, 0, 0}; }

const PlAtckEntry ma20_norm[2][5] = {ROW5(up(0, 0)), ROW5(kEmpty)};
const PlAtckEntry ma20_mshl[2][5] = {ROW5(up(1, 0)), ROW5(kEmpty)};
const PlAtckEntry ma20_sshl[2][5] = {ROW5(up(2, 0)), ROW5(kEmpty)};
const PlAtckEntry sp20_norm[2][5] = {ROW5(up(3, 0)), ROW5(kEmpty)};
const PlAtckEntry sp20_mshl[2][5] = {ROW5(up(4, 0)), ROW5(kEmpty)};
const PlAtckEntry sp20_sshl[2][5] = {ROW5(up(5, 0)), ROW5(kEmpty)};

const PlAtckEntry ma21_norm[2][5] = {ROW5(up(0, 0, 0x0003)), ROW5(kEmpty)};
// Rows as at_type_check1 picks them: ground, air, then act_flags bit 0x20. On the ground, columns
// 0 and 1 hold only the upper half, while the side and rear columns 2 to 4 also take the lower
// half so that the body can turn to the target.
const PlAtckEntry ma21_mshl[3][5] = {
    {up(1, 0, 0x0001, 0), up(1, 0, 0x0001, 0), up(1, 1, 0x0003, 0), up(1, 1, 0x0003, 0), up(1, 1, 0x0003, 0)},
    ROW5(up(1, 2, 0x0003, 9)),
    ROW5(up(6, 0, 0x0003)),
};
const PlAtckEntry ma21_sshl[2][5] = {ROW5(kEmpty), ROW5(kEmpty)};
#undef ROW5


// request and hold are command masks for PlAtckRequestTake, lock is the family's bit in
// attack_lock, and kind is 0 for close attack, 1 for main weapon and 2 for sub weapon.
struct Family {
    u8 request, hold, lock, kind;
};
constexpr Family kSword = {0x09, 0x09, 1, 0};
constexpr Family kGun = {0x02, 0x12, 2, 1};
constexpr Family kSub = {0x04, 0x04, 4, 2};

s8 choice_type(const PlWork* u, const Family& f) {
    return f.kind == 0 ? u->cfg.melee_sel : f.kind == 1 ? u->cfg.main_sel : u->cfg.sub_sel;
}

// The lock is tested before the request is taken. The configured type then picks the selector: 0
// goes to at_type_check0, any other value to at_type_check1.
s32 family_check(PlWork* u, const Family& f, const MaAtckDat* tables) {
    if (u->attack_lock & f.lock) return 0;
    const s8 t = choice_type(u, f);
    if (!PlAtckRequestTake(u, t, f.request, f.hold, f.kind)) return 0;
    const MaAtckDat& table = tables[ma_kind(u)];
    return t ? brontar::at_type_check1(u, table) : brontar::at_type_check0(u, table);
}

struct Saved {
    s32 turn_left, octant, spin;
};
// The selectors use the turn fields for the attack's own direction, so the values of the current
// movement are kept for finish to put back.
Saved save_and_clear(PlWork* u) {
    const Saved s = {u->target_dir, u->target_octant, spin_y(u)};
    u->atk_row = 0;
    u->atk_col = 0;
    u->lever_ang = 0;
    spin_y(u) = 0;
    u->target_octant = 0;
    u->target_dir = 0;
    return s;
}
// The answer comes from the busy bits, not from AttackNumSet, which gives 0 for an attack of the
// upper half alone. If the lower half was taken, the attack's turn stays; otherwise the saved turn
// returns, so a run keeps its direction, also when no entry was found.
s32 finish(PlWork* u, const Saved& s) {
    if (u->act_flags & 2) return 1;
    u->target_dir = s.turn_left;
    u->target_octant = s.octant;
    spin_y(u) = s.spin;
    return (u->act_flags & 3) ? 1 : 0;
}

}  // namespace

const MaAtckDat Ma20_Atck_Norm_Dat = {ma20_norm, 2}, Ma20_Atck_Mshl_Dat = {ma20_mshl, 2}, Ma20_Atck_Sshl_Dat = {ma20_sshl, 2};
const MaAtckDat SpMa20_Atck_Norm_Dat = {sp20_norm, 2}, SpMa20_Atck_Mshl_Dat = {sp20_mshl, 2},
                SpMa20_Atck_Sshl_Dat = {sp20_sshl, 2};
const MaAtckDat Ma21_Atck_Norm_Dat = {ma21_norm, 2}, Ma21_Atck_Mshl_Dat = {ma21_mshl, 3}, Ma21_Atck_Sshl_Dat = {ma21_sshl, 2};

// The kinds' own tables are constant-initialised in their files, so the
// copies here are safe whatever the order of the files' start-up.
const MaAtckDat MaAtDat_Sword[11] = {Ma20_Atck_Norm_Dat, Ma21_Atck_Norm_Dat, Ma22_Atck_Norm_Dat, Ma23_Atck_Norm_Dat,
                                     Ma24_Atck_Norm_Dat, Ma25_Atck_Norm_Dat, Ma26_Atck_Norm_Dat, Ma27_Atck_Norm_Dat,
                                     Ma28_Atck_Norm_Dat, Ma29_Atck_Norm_Dat, Ma2a_Atck_Norm_Dat};
const MaAtckDat MaAtDat_Gun[11] = {Ma20_Atck_Mshl_Dat, Ma21_Atck_Mshl_Dat, Ma22_Atck_Mshl_Dat, Ma23_Atck_Mshl_Dat,
                                   Ma24_Atck_Mshl_Dat, Ma25_Atck_Mshl_Dat, Ma26_Atck_Mshl_Dat, Ma27_Atck_Mshl_Dat,
                                   Ma28_Atck_Mshl_Dat, Ma29_Atck_Mshl_Dat, Ma2a_Atck_Mshl_Dat};
const MaAtckDat MaAtDat_Sub[11] = {Ma20_Atck_Sshl_Dat, Ma21_Atck_Sshl_Dat, Ma22_Atck_Sshl_Dat, Ma23_Atck_Sshl_Dat,
                                   Ma24_Atck_Sshl_Dat, Ma25_Atck_Sshl_Dat, Ma26_Atck_Sshl_Dat, Ma27_Atck_Sshl_Dat,
                                   Ma28_Atck_Sshl_Dat, Ma29_Atck_Sshl_Dat, Ma2a_Atck_Sshl_Dat};

// The order is the priority when several requests arrive together: sub weapon, main weapon, close
// attack. A family that is locked or finds no entry lets the next one try.
s32 Ckma_ToAttack(PlWork* u) {
    if (u->atk_hold || (u->act_flags & 3) || u->auto_pilot) return 0;
    if (!(u->cmd & kCmdRequests) && !u->pending_req) return 0;
    if (Ckma_ToAtSubWeap(u)) return 1;
    if (Ckma_ToAtMainWeap(u)) return 1;
    return Ckma_ToAtKinsetsu(u) ? 1 : 0;
}

s32 Ckma_ToAtSubWeap(PlWork* u) { return family_check(u, kSub, MaAtDat_Sub); }
s32 Ckma_ToAtMainWeap(PlWork* u) { return family_check(u, kGun, MaAtDat_Gun); }
s32 Ckma_ToAtKinsetsu(PlWork* u) { return family_check(u, kSword, MaAtDat_Sword); }

namespace brontar {

s32 at_type_check0(PlWork* u, const MaAtckDat& table) {
    if (u->cfg.unit_type == 0x21 && (u->act_flags & 0x20)) return 0;
    const Saved s = save_and_clear(u);
    AttackDirSet(u);
    // Only the column chosen by AttackDirSet counts on this path; the row stays the table's first.
    u->atk_row = 0;
    AttackNumSet(u, table);
    return finish(u, s);
}

s32 at_type_check1(PlWork* u, const MaAtckDat& table) {
    const Saved s = save_and_clear(u);
    const s8 mc = move_class(u);
    // Only main weapon attacks in move class 1 or 2 leave row 0, and bit 0x20 wins over being in
    // the air.
    if (u->atk_kind == 1 && (mc == 1 || mc == 2)) u->atk_row = (u->act_flags & 0x20) ? 2 : u->air_state ? 1 : 0;
    switch (PlShotMotCk(u, 1)) {
    case 1:
        u->atk_col = 2;
        u->target_dir = u->target_octant = 0x4000;
        break;
    case 2:
        u->atk_col = 4;
        // Both values are the same bearing: target_dir is signed, target_octant runs from 0 to
        // 0xffff, and -0x4000 + 0x10000 = 0xc000.
        u->target_dir = -0x4000;
        u->target_octant = 0xc000;
        break;
    case -1: case -2: case -3:
        u->atk_col = 3;
        u->target_dir = u->target_octant = 0x8000;
        break;
    default: u->atk_col = 0; break;
    }
    AttackNumSet(u, table);
    return finish(u, s);
}

s32 AttackNumSet(PlWork* u, const MaAtckDat& table) {
    // Keeps a row or column the kind's table does not have from being read; the caller then sees
    // no busy bit and reports no attack.
    if (!table.row || u->atk_row >= table.rows || u->atk_col < 0 || u->atk_col >= kMaAtckCols) return 0;
    const PlAtckEntry& e = table.row[u->atk_row][u->atk_col];
    if (e.flags == kAtckEmpty) return 0;
    u->act_flags = u16(u->act_flags | u16(s16(e.flags)));
    // A mode that is already running keeps its act word, so the entry's action number takes effect
    // only on a change of mode.
    if (e.mode_u != u->mode_u && e.mode_u != -1) {
        u->mode_u = e.mode_u;
        u->act_u = PlActWord{};
        u->act_u.action = u8(e.action_u);
        u->atk_hold = 0;
    }
    KX_TRACE("ma attack slot %d kind %d row %d col %d flags %d upper %d", u->cfg.slot, u->atk_kind, u->atk_row,
             u->atk_col, e.flags, e.mode_u);
    if (!(u->act_flags & 2)) return 0;
    // act still selects the check chain during the attack. For example, the air row of ma21_mshl
    // sets 9, so the checks of action 9 run while mode_l is out of the normal actions.
    if (e.act != -1) u->act = e.act;
    u->mode_l = kMaNone;
    u->act_l = PlActWord{};
    return 1;
}

}  // namespace brontar
