/*
 * Holds the constant tables that make the shared Brontar driver act differently per kind, and
 * turns a unit into its column in them. Most tables are indexed first by kind, column 0 for 0x20
 * to column 10 for 0x2a, so a new kind needs an entry at the same place in each of those. Control
 * is chosen in two steps: an action table gives a kind's state numbers for an action, and a state
 * table turns such a number into a function. The rest is plain numbers for parameters and
 * movement, some in a single row per kind and some in five. Nothing here is written at run time.
 */
#include "heavy/brontar/ma_tbl.h"

#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_ride.h"
#include "unit/pl_se.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma20.h"
#include "heavy/brontar/ma21.h"
#include "heavy/brontar/kinds/ma22.h"
#include "heavy/brontar/kinds/ma23.h"
#include "heavy/brontar/kinds/ma24.h"
#include "heavy/brontar/kinds/ma25.h"
#include "heavy/brontar/kinds/ma26.h"
#include "heavy/brontar/kinds/ma27.h"
#include "heavy/brontar/kinds/ma28.h"
#include "heavy/brontar/kinds/ma29.h"
#include "heavy/brontar/kinds/ma2a.h"
#include "unit/pl_work.h"
#include "heavy/brontar/ma_damage.h"

// Maps unit types 0x20 to 0x2a to columns 0 to 10. Any other type gets column 0, so the result can
// always index a per-kind table, but it doesn't tell whether the unit really is a Brontar.
s32 ma_kind(const PlWork* u) {
    // The cast comes before the subtraction so that a type below 0x20 goes negative, as 0x1f gives
    // -1, and fails the range test instead of wrapping to a large number.
    const s32 k = s32(u->cfg.unit_type) - 0x20;
    return k >= 0 && k < kMaKinds ? k : 0;
}

// ---- hooks ----------------------------------------------------------------------------------

#define KINDS(p, s) {p##20##s, p##21##s, p##22##s, p##23##s, p##24##s, p##25##s, p##26##s, p##27##s, p##28##s, p##29##s, p##2a##s}
// The macro pastes the kind number between prefix and suffix, so the entries run from Ma20_SetUp
// to Ma2a_SetUp. Each kind must therefore define every hook under exactly this pattern, even if it
// has nothing to do there, or the table doesn't build.
const MaFn MASetUp_jmp[kMaKinds] = KINDS(Ma, _SetUp);
const MaFn MAInit_jmp[kMaKinds] = KINDS(Ma, _Init);
const MaFn MAEffMvBefore_jmp[kMaKinds] = KINDS(Ma, _EffMoveBefore);
const MaFn MAEffMvAfter_jmp[kMaKinds] = KINDS(Ma, _EffMoveAfter);
const MaFn MaDamageInit_jmp[kMaKinds] = KINDS(Ma, _DamageInit);
const MaFn ma_die_set_jmp[kMaKinds] = KINDS(ma, _die_set);
// Two entries longer than the other hook tables. Places 11 and 12 hold endings that belong to no
// single kind; ma_kind never returns these numbers, so they are reached only by an index chosen on
// purpose. Kinds added later have to go in before them, which moves both.
const MaFn ma_die_mov_jmp[kMaKinds + 2] = {ma20_die_mov, ma21_die_mov, ma22_die_mov, ma23_die_mov, ma24_die_mov,
                                           ma25_die_mov, ma26_die_mov, ma27_die_mov, ma28_die_mov, ma29_die_mov,
                                           ma2a_die_mov, brontar::die_over_mov, brontar::die_mov_typeXX};
#undef KINDS

namespace {
// Fills unused slots with a real state, so a call through one runs the footwork instead of jumping
// through a null pointer.
#define FW manm_footwork
// Seven fillers: each row below names nine slots itself, and 9 + 7 makes the 16 of its array.
#define REST FW, FW, FW, FW, FW, FW, FW
const MaFn Ma20_jmp_tbl[16] = {ma20_atck_norm, ma20_atck_mshl, ma20_atck_sshl, ma20_atck_norm, ma20_atck_mshl, ma20_atck_sshl, FW, FW, FW, REST};
// Slots 3 and 4 have functions of their own while slot 5 shares the one of slot 2. This is also
// the only row to use slots 6 to 8.
const MaFn Ma21_jmp_tbl[16] = {ma21_atck_norm, ma21_atck_mshl, ma21_atck_sshl, sp21_atck_norm, sp21_atck_mshl, ma21_atck_sshl, ma21_nicely, ma21_gnicely_set, sp21_nicely, REST};
const MaFn Ma22_jmp_tbl[16] = {ma22_atck_norm, ma22_atck_mshl, ma22_atck_sshl, ma22_atck_norm, ma22_atck_mshl, ma22_atck_sshl, FW, FW, FW, REST};
// Slots 3 to 5 are fillers here, where the rows of 0x20 and 0x22 repeat their first three
// functions in them.
const MaFn Ma23_jmp_tbl[16] = {ma23_norm_atck, ma23_main_shot, ma23_sub_shot, FW, FW, FW, FW, FW, FW, REST};
const MaFn Ma24_jmp_tbl[16] = {ma24_norm_atck, ma24_main_shot, ma24_sub_shot, sma24_norm_atck, ma24_main_shot, sma24_sub_shot, FW, FW, FW, REST};
const MaFn Ma25_jmp_tbl[16] = {ma25_norm_atck, ma25_main_shot, ma25_sub_shot, sma25_norm_atck, ma25_main_shot, sma25_sub_shot, FW, FW, FW, REST};
const MaFn Ma26_jmp_tbl[16] = {ma26_atck_norm, ma26_atck_mshl, ma26_atck_sshl, FW, FW, FW, FW, FW, FW, REST};
const MaFn Ma27_jmp_tbl[16] = {ma27_atck_norm, ma27_atck_mshl, ma27_atck_sshl, FW, FW, FW, FW, FW, FW, REST};
const MaFn Ma28_jmp_tbl[16] = {ma28_atck_norm, ma28_atck_mshl, FW, FW, FW, FW, FW, FW, FW, REST};
const MaFn Ma29_jmp_tbl[16] = {ma29_atck_mshl, ma29_atck_mshl, ma29_atck_mshl, sp29_atck_mshl, sp29_atck_mshl, sp29_atck_mshl, FW, FW, FW, REST};
const MaFn Ma2a_jmp_tbl[16] = {ma2a_atck_norm, ma2a_atck_mshl, FW, FW, FW, FW, FW, FW, FW, REST};
#undef REST
}  // namespace

// Rows must stand in kind order, since the position is the only link between a kind and its row. A
// row is reached through a bare pointer, which drops the length of 16, so the slot number has to
// be kept within 0 to 15 by whoever uses it.
const MaFn* const MAMove_jmp[kMaKinds] = {Ma20_jmp_tbl, Ma21_jmp_tbl, Ma22_jmp_tbl, Ma23_jmp_tbl, Ma24_jmp_tbl, Ma25_jmp_tbl,
                                           Ma26_jmp_tbl, Ma27_jmp_tbl, Ma28_jmp_tbl, Ma29_jmp_tbl, Ma2a_jmp_tbl};

// The position of each function is the lower number used in the g_ tables below: n(13) there means
// manm_hover_bgn here. Inserting or moving an entry silently redirects those numbers. The eight
// fillers take 38 to 45, which puts madmg_damage at 46 and madie_die at 47, the values g_damage
// and g_die carry.
const MaFn Macm_jmp_tbl[kMaLowerSlots] = {
    manm_footwork, manm_turn, manm_fly, manm_fly_end,
    manm_qz_run_bgn, manm_qz_run, manm_qz_run_end, manm_qz_jump_bgn, manm_qz_jump_boost, manm_qz_jump_fall,
    manm_qz_jump_end, manm_qz_jump_reboost, manm_qz_fall,
    manm_hover_bgn, manm_hover, manm_hover_end, manm_jump_bgn, manm_jump_boost, manm_jump_fall, manm_jump_end,
    manm_jump_reboost, manm_fall, manm_fly_boost, manm_air_dash_bgn, manm_air_dash, manm_air_dash_end,
    manm_step_bgn, manm_step, manm_step_end, manm_jump_float, manm_sht_g_bgn, manm_sht_g_end,
    manm_run2_bgn, manm_run2, manm_run2_end, manm_step2_bgn, manm_step2, manm_step2_end,
    FW, FW, FW, FW, FW, FW, FW, FW,
    madmg_damage, madie_die,
};
#undef FW

// ---- the action tables ------------------------------------------------------------------------
// Columns: kinds 0x20 to 0x2a; N no state for that half, L the kind lacks the action.

namespace {
// Says only that one half has no state in this action; the other half of the pair can still name
// one. L below is different, as it marks both halves because the kind doesn't have the action at
// all.
constexpr s8 N = kMaNone;
constexpr MaActPair L{kMaLacks, kMaLacks};
// Builds a pair that names a lower-body state and leaves the first half without one, the form of
// nearly all entries below.
constexpr MaActPair n(s8 lower) { return {N, lower}; }

#define ALL(x) {x, x, x, x, x, x, x, x, x, x, x}
const MaActPair g_fwork[kMaKinds] = ALL(n(0));
// Kinds 0x21, 0x26 and 0x29 lack turning and flying and have the run and jump actions instead.
// Kind 0x27 is the one with both sets.
const MaActPair g_turn[kMaKinds] = {n(1), L, n(1), n(1), n(1), n(1), L, n(1), n(1), L, n(1)};
const MaActPair g_fly[kMaKinds] = {n(2), L, n(2), n(2), n(2), n(2), L, n(2), n(2), L, n(2)};
const MaActPair g_fly_end[kMaKinds] = {n(3), L, n(3), n(3), n(3), n(3), L, n(3), n(3), L, n(3)};
// One action leads to three different sets of states: hover (13) for 0x21 and 0x27, the qz run (4)
// for 0x26 and the second run (32) for 0x29. The two tables after this follow the same split.
const MaActPair g_run_bgn[kMaKinds] = {L, n(13), L, L, L, L, n(4), n(13), L, n(32), L};
const MaActPair g_run[kMaKinds] = {L, n(14), L, L, L, L, n(5), n(14), L, n(33), L};
const MaActPair g_run_end[kMaKinds] = {L, n(15), L, L, L, L, n(6), n(15), L, n(34), L};
const MaActPair g_jump_bgn[kMaKinds] = {L, n(16), L, L, L, L, n(7), n(16), L, n(16), L};
const MaActPair g_jump_boost[kMaKinds] = {L, n(17), L, L, L, L, n(8), n(17), L, n(17), L};
// Kind 0x27 gets 29, manm_jump_float, where 0x21 and 0x29 get 18, manm_jump_fall. Its 18 appears
// in g_fall instead, where those two use 21, manm_fall.
const MaActPair g_jump_fall[kMaKinds] = {L, n(18), L, L, L, L, n(9), n(29), L, n(18), L};
const MaActPair g_jump_end[kMaKinds] = {L, n(19), L, L, L, L, n(10), n(19), L, n(19), L};
const MaActPair g_reboost[kMaKinds] = {L, n(20), L, L, L, L, n(11), n(20), L, n(20), L};
const MaActPair g_fall[kMaKinds] = {L, n(21), L, L, L, L, n(12), n(18), L, n(21), L};
const MaActPair g_fly_boost[kMaKinds] = {n(22), L, n(22), n(22), n(22), n(22), L, L, n(22), L, n(22)};
const MaActPair g_dash_bgn[kMaKinds] = {L, n(23), L, L, L, L, L, L, L, n(23), L};
const MaActPair g_dash[kMaKinds] = {L, n(24), L, L, L, L, L, L, L, n(24), L};
const MaActPair g_dash_end[kMaKinds] = {L, n(25), L, L, L, L, L, L, L, n(25), L};
// Kind 0x21 uses the step states from 26 and kind 0x29 the second set from 35.
const MaActPair g_step_bgn[kMaKinds] = {L, n(26), L, L, L, L, L, L, L, n(35), L};
const MaActPair g_step[kMaKinds] = {L, n(27), L, L, L, L, L, L, L, n(36), L};
const MaActPair g_step_end[kMaKinds] = {L, n(28), L, L, L, L, L, L, L, n(37), L};
const MaActPair g_sht_bgn[kMaKinds] = {L, n(30), L, L, L, L, L, L, L, L, L};
// The only pair with a number in its first half and none in the lower one, so this action names no
// lower-body state, while the actions before and after it name 30 and 31.
const MaActPair g_sht[kMaKinds] = {L, {7, N}, L, L, L, L, L, L, L, L, L};
const MaActPair g_sht_end[kMaKinds] = {L, n(31), L, L, L, L, L, L, L, L, L};
const MaActPair g_damage[kMaKinds] = ALL(n(46));
const MaActPair g_die[kMaKinds] = ALL(n(47));

// The space numbers are not positions in Macm_jmp_tbl, where 1 is manm_turn. They follow the
// action id: id 1 gives 1 here and id 2 gives 2 in the next table.
const MaActPair s_fly[kMaKinds] = {n(1), L, n(1), n(1), n(1), n(1), L, n(1), n(1), L, n(1)};
const MaActPair s_fly_boost[kMaKinds] = {n(2), L, n(2), n(2), n(2), n(2), L, L, n(2), L, n(2)};
#define S21_29(x) {L, n(x), L, L, L, L, L, L, L, n(x), L}
#define S21(x) {L, n(x), L, L, L, L, L, L, L, L, L}
// Each name carries its action id and also its lower number, so s_9 sits at id 9 and yields 9. Ids
// 16 and 17 exist for kind 0x21 alone, the others for 0x21 and 0x29. Kind 0x26 has no entry in any
// of them, which leaves it footwork, damage and death in space.
const MaActPair s_3[kMaKinds] = S21_29(3), s_4[kMaKinds] = S21_29(4), s_5[kMaKinds] = S21_29(5), s_6[kMaKinds] = S21_29(6),
                s_7[kMaKinds] = S21_29(7), s_8[kMaKinds] = S21_29(8), s_9[kMaKinds] = S21_29(9), s_10[kMaKinds] = S21_29(10),
                s_11[kMaKinds] = S21_29(11), s_12[kMaKinds] = S21_29(12), s_13[kMaKinds] = S21_29(13),
                s_14[kMaKinds] = S21_29(14), s_15[kMaKinds] = S21_29(15), s_16[kMaKinds] = S21(16),
                s_17[kMaKinds] = S21(17), s_18[kMaKinds] = S21_29(18), s_19[kMaKinds] = S21_29(19),
                s_20[kMaKinds] = S21_29(20);
const MaActPair s_damage[kMaKinds] = ALL(n(32));
const MaActPair s_die[kMaKinds] = ALL(n(33));
#undef S21_29
#undef S21
#undef ALL
}  // namespace

#define F9 g_fwork, g_fwork, g_fwork, g_fwork, g_fwork, g_fwork, g_fwork, g_fwork, g_fwork
// The position is the action id. For example, id 9 with kind 0x21 finds g_jump_fall, whose column
// 1 holds 18, and Macm_jmp_tbl[18] is manm_jump_fall. Ids 23 to 31 give footwork for every kind
// rather than the mark for a lacking action. They also keep damage at 32 and death at 33, the same
// ids as in the space table.
const MaActPair* const MARMOR_ACT_TBL[kMaActIds] = {
    g_fwork, g_turn, g_fly, g_fly_end, g_run_bgn, g_run, g_run_end, g_jump_bgn, g_jump_boost, g_jump_fall,
    g_jump_end, g_reboost, g_fall, g_fly_boost, g_dash_bgn, g_dash, g_dash_end, g_step_bgn, g_step, g_step_end,
    g_sht_bgn, g_sht, g_sht_end, F9, g_damage, g_die,
};
// Takes the same range of ids as the ground table, but an id can mean another action: 1 is turning
// there and flying here. Ids 21 to 31 fall back to footwork, and 32 and 33 give their own numbers,
// not the ground's 46 and 47.
const MaActPair* const MARMOR_SPC_TBL[kMaActIds] = {
    g_fwork, s_fly, s_fly_boost, s_3, s_4, s_5, s_6, s_7, s_8, s_9, s_10, s_11, s_12, s_13, s_14, s_15, s_16,
    s_17, s_18, s_19, s_20, g_fwork, g_fwork, F9, s_damage, s_die,
};
#undef F9

// ---- kind numbers -----------------------------------------------------------------------------

const s8 MaTypeTable[kMaKinds][6] = {
    {3, 4, 2, 1, 1, 1}, {3, 1, 1, 0, 1, 1}, {3, 4, 2, 1, 1, 1}, {4, 4, 0, 0, 1, 1}, {3, 4, 0, 0, 1, 1}, {3, 4, 0, 0, 1, 1},
    {3, 0, 0, 1, 1, 1}, {0, 3, 0, 1, 1, 1}, {0, 4, 0, 1, 1, 1}, {0, 2, 0, 1, 1, 1}, {0, 4, 0, 1, 1, 1},
};
// Tied to the next tables. In MaTransBit the low group of bits ends at this count minus one, and
// the high group starts at bit 19 with room for as many bits as MaOpPartsSuu says. Kind 0x21 with
// 8 and 2 has bits 1 to 7 and 19 to 20, which is 0x001800fe.
const s8 MaPartsSuu[kMaKinds] = {2, 8, 4, 10, 6, 8, 9, 10, 7, 14, 6};
const s8 MaOpPartsSuu[kMaKinds] = {6, 2, 0, 5, 0, 7, 13, 8, 1, 3, 0};
// Where it isn't zero, the value is a single bit, the last one of the kind's high group in
// MaTransBit: bit 23 for 0x23, 25 for 0x25 and 31 for 0x26. A change to MaOpPartsSuu moves that
// place.
const u32 MaContrastModel[kMaKinds] = {0, 0, 0, 0x00800000, 0, 0x02000000, 0x80000000, 0, 0, 0, 0};
// Two kinds leave gaps in the groups their counts would give: 0x25 has bits 23 and 24 clear, and
// 0x26 has bit 1 clear. The masks therefore can't simply be recomputed from the counts.
const u32 MaTransBit[kMaKinds] = {0x01f80002, 0x001800fe, 0x0000000e, 0x00f803fe, 0x0000003e, 0x027800fe,
                                  0xfff801fc, 0x07f803fe, 0x0008007e, 0x00383ffe, 0x0000003e};
const s16 MaParamData[kMaKinds][4] = {
    {1, 100, 50, 9}, {0, 50, 50, 3}, {1, 100, 50, 9}, {1, 100, 50, 9}, {1, 100, 50, 6}, {1, 100, 50, 9},
    {1, 150, 50, 9}, {1, 150, 50, 9}, {0, 50, 50, 2}, {0, 50, 50, 3}, {0, 50, 50, 2},
};
const f32 MaHeightData[kMaKinds][3] = {
    {62.2632f, 0, 15}, {11.4512f, 0, 4}, {47.9347f, 0, 12}, {23.0028f, 0, 3}, {14.9727f, 0, 4}, {15.5294f, 0, 4},
    {82.4691f, 7.9646f, 20}, {50.4252f, 0, 12.5f}, {6.3588f, 0, 4}, {6.3588f, 0, 4}, {6.3588f, 0, 4},
};
const s16 MaVitalData[kMaKinds][2] = {{500, 400}, {250, 200}, {500, 400}, {400, 350}, {400, 300}, {400, 350},
                                      {500, 450}, {500, 400}, {300, 288}, {640, 512}, {300, 288}};
// Five rows per kind where MaVitalData has one. The rows don't always rise: the second number of
// kind 0x23 runs 600, 350, 350, 700, 350, so a later row can't be taken as the larger one.
const s16 MaVitalData1[kMaKinds][5][2] = {
    {{400, 400}, {500, 450}, {600, 800}, {700, 600}, {800, 800}},
    {{350, 200}, {360, 210}, {370, 220}, {380, 230}, {390, 240}},
    {{400, 400}, {450, 450}, {550, 550}, {650, 650}, {800, 800}},
    {{400, 600}, {400, 350}, {400, 350}, {400, 700}, {400, 350}},
    {{400, 400}, {450, 450}, {500, 500}, {600, 600}, {650, 650}},
    {{450, 450}, {500, 500}, {550, 550}, {650, 650}, {700, 700}},
    {{999, 400}, {999, 1000}, {999, 1200}, {999, 2000}, {999, 2000}},
    {{500, 400}, {500, 550}, {500, 800}, {500, 1000}, {500, 1500}},
    {{300, 288}, {300, 308}, {300, 328}, {300, 348}, {300, 388}},
    {{300, 288}, {300, 308}, {300, 328}, {300, 348}, {300, 388}},
    {{300, 288}, {300, 308}, {300, 328}, {300, 348}, {300, 388}},
};
const s16 MaWeaponParam[kMaKinds][6] = {
    {1, 2, 30, 1, 8, 180}, {0, 20, 420, 0, 50, 600}, {1, 20, 60, 0, 50, 600}, {0, 28, 60, 0, 6, 120},
    {1, 1, 60, 0, 40, 600}, {1, 1, 60, 0, 40, 600}, {1, 1, 120, 1, 56, 16}, {1, 40, 120, 0, 60, 600},
    {1, 2, 60, 0, 30, 600}, {1, 2, 60, 0, 30, 600}, {0, 80, 60, 0, 30, 600},
};
// Writes one row five times, each in its own braces. A row has commas, which would count as
// separate macro arguments, so it is passed inside W(...) or B(...); those expand only after the
// argument has been taken as one.
#define SAME5(r) {{r}, {r}, {r}, {r}, {r}}
#define W(a, b, c, d, e, f) a, b, c, d, e, f
// Only the first two kinds vary over their five rows: the last number of 0x20 falls from 180 to
// 60, and the second of 0x21 rises from 100 to 200. The other kinds repeat their MaWeaponParam
// row, so a change to one of those must be made in both tables.
const s16 MaWeaponParam1[kMaKinds][5][6] = {
    {{1, 2, 30, 1, 8, 180}, {1, 2, 30, 1, 8, 180}, {1, 2, 30, 1, 8, 120}, {1, 2, 30, 1, 8, 120}, {1, 2, 30, 1, 8, 60}},
    {{0, 100, 420, 0, 50, 600}, {0, 120, 420, 0, 50, 600}, {0, 140, 420, 0, 50, 600}, {0, 160, 420, 0, 50, 600}, {0, 200, 420, 0, 50, 600}},
    SAME5(W(1, 20, 60, 0, 50, 600)), SAME5(W(0, 28, 60, 0, 6, 120)), SAME5(W(1, 1, 60, 0, 40, 600)),
    SAME5(W(1, 1, 60, 0, 40, 600)), SAME5(W(1, 1, 120, 1, 56, 16)), SAME5(W(1, 40, 120, 0, 60, 600)),
    SAME5(W(1, 2, 60, 0, 30, 600)), SAME5(W(1, 2, 60, 0, 30, 600)), SAME5(W(0, 80, 60, 0, 30, 600)),
};
#undef W
const f32 MaSightData[kMaKinds] = {1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f};
const f32 MaMaxAirSpeed[kMaKinds][2] = {{1.4f, 1}, {0.5f, 0.75f}, {1.4f, 1}, {1, 0.7f}, {1.28f, 0.8f}, {1.5f, 0.9f},
                                        {1, 0.8f}, {0.9f, 0.9f}, {1.5f, 0.9f}, {0.3f, 0.75f}, {1.5f, 0.9f}};
const f32 MaJumpPower[kMaKinds][4] = {
    {0.8f, 0.1f, -0.07f, -0.04f}, {0.8f, 0.11f, -0.07f, -0.04f}, {0.8f, 0.1f, -0.07f, -0.04f}, {0.8f, 0.1f, -0.07f, -0.04f},
    {0.8f, 0.12f, -0.07f, -0.04f}, {0.8f, 0.15f, -0.07f, -0.04f}, {1.7f, 0.13f, -0.07f, -0.04f}, {0.8f, 0.13f, -0.07f, -0.04f},
    {0.8f, 0.15f, -0.07f, -0.04f}, {0.4f, 0.1f, -0.07f, -0.04f}, {0.8f, 0.15f, -0.07f, -0.04f},
};
// Gives all eleven kinds the same entry. Rows with commas are passed by a macro name such as JA or
// SA, which counts as one argument and is expanded afterwards. To make one kind differ, its table
// has to be written out, as MaLandAngle is.
#define ALL11(x) {x, x, x, x, x, x, x, x, x, x, x}
const s16 MaLandAngle[kMaKinds][2] = {{10240, 6144}, {10240, 6144}, {10240, 6144}, {10240, 6144}, {10240, 6144}, {10240, 6144},
                                      {10240, 6144}, {10240, 6144}, {10240, 6144}, {4095, 2048}, {10240, 6144}};
const f32 MaAirFallSpeed[kMaKinds] = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.1f, 0.4f, 0.4f, 0.2f, 0.4f};
const f32 MaAirDashParaTbl[kMaKinds][3] = {{3.5f, 0, 60}, {1.5f, -0.005f, 10}, {3.5f, 0, 60}, {2.5f, 0, 60},
                                           {2.9f, 0, 60}, {3.2f, 0, 60}, {3.2f, -0.04f, 60}, {2.5f, -0.04f, 60},
                                           {3.2f, 0, 60}, {1.3f, -0.005f, 10}, {3.2f, 0, 60}};
#define JA {16384, 14336, 14336, 14336, 14336, 14336, 14336, 14336, 14336}
const s16 MaJumpAngle[kMaKinds][9] = ALL11(JA);
#undef JA
const f32 MaNmlRunSpeed[kMaKinds] = {1, 0.584f, 1, 1, 1, 1, 0.3121f, 1, 1, 0.75f, 1};
#define SR {0.68f, 0.6181818f, 0.5666667f, 0.523077f, 0.44f, 0.523077f, 0.5666667f, 0.6181818f}
// Eight columns per kind, mirrored around column 4: columns 3 and 5 both hold 0.523077 and column
// 4 the lowest value, 0.44. Kind 0x29 has its own row with zeros in columns 2 and 6, so these
// values must not be used as divisors.
const f32 MaStartRunSpeed[kMaKinds][8] = {SR, SR, SR, SR, SR, SR, SR, SR, SR, {0.5f, 0.3f, 0, 0.3f, 0.5f, 0.3f, 0, 0.3f}, SR};
#undef SR
const f32 MaAquaMoveSpeed[kMaKinds] = {0.7087f, 0.531525f, 0.7087f, 0.531525f, 0.531525f, 0.7087f,
                                       0.7087f, 0.7087f, 0.7087f, 0.7087f, 0.7087f};
#define SA {0.8f, 0.65f, 0.5285714f, 0.4375f, 0.22f, 0.4375f, 0.5285714f, 0.65f}
const f32 MaStartAquaSpeed[kMaKinds][8] = ALL11(SA);
#undef SA
const f32 MaAquafloatSpeed[kMaKinds] = ALL11(1.0f);
const f32 MaRollSpeed[kMaKinds][3] = {
    {0.03333334f, 0.025f, 0.025f}, {0.03333334f, 0.03333334f, 0.025f}, {0.03333334f, 0.025f, 0.025f},
    {0.03333334f, 0.025f, 0.05f}, {0.03333334f, 0.025f, 0.025f}, {0.03333334f, 0.025f, 0.025f},
    {0.005f, 0.01f, 0.005f}, {0.01666667f, 0.01666667f, 0.01666667f}, {0.03333334f, 0.025f, 0.025f},
    {0.025f, 0.02f, 0.01666667f}, {0.03333334f, 0.025f, 0.025f},
};
#define B(a, b, c, d, e, f, g, h, i) a, b, c, d, e, f, g, h, i
const s16 MaBoostData[kMaKinds][9] = {
    {B(4000, 60, 40, 30, 50, 40, 80, 100, 20)}, {B(4000, 70, 0, 0, 30, 40, 80, 100, 20)},
    {B(4000, 60, 40, 30, 50, 40, 80, 100, 20)}, {B(4000, 60, 40, 30, 45, 30, 80, 100, 20)},
    {B(4000, 60, 40, 30, 45, 40, 80, 100, 20)}, {B(4000, 60, 40, 30, 45, 40, 80, 100, 20)},
    {B(4000, 80, 0, 0, 40, 40, 90, 100, 20)}, {B(4000, 60, 0, 0, 0, 0, 0, 0, 20)},
    {B(4000, 60, 40, 30, 39, 40, 100, 100, 20)}, {B(4000, 20, 0, 0, 13, 40, 20, 100, 20)},
    {B(4000, 60, 40, 30, 39, 40, 100, 100, 20)},
};
// The five rows of a kind are all equal, and they match MaBoostData except for kind 0x21, which
// has 210, 16, 22 and 240 where that table has 70, 30, 40 and 80.
const s16 MaBoostData1[kMaKinds][5][9] = {
    SAME5(B(4000, 60, 40, 30, 50, 40, 80, 100, 20)), SAME5(B(4000, 210, 0, 0, 16, 22, 240, 100, 20)),
    SAME5(B(4000, 60, 40, 30, 50, 40, 80, 100, 20)), SAME5(B(4000, 60, 40, 30, 45, 30, 80, 100, 20)),
    SAME5(B(4000, 60, 40, 30, 45, 40, 80, 100, 20)), SAME5(B(4000, 60, 40, 30, 45, 40, 80, 100, 20)),
    SAME5(B(4000, 80, 0, 0, 40, 40, 90, 100, 20)), SAME5(B(4000, 60, 0, 0, 0, 0, 0, 0, 20)),
    SAME5(B(4000, 60, 40, 30, 39, 40, 100, 100, 20)), SAME5(B(4000, 20, 0, 0, 13, 40, 20, 100, 20)),
    SAME5(B(4000, 60, 40, 30, 39, 40, 100, 100, 20)),
};
#undef B
#undef SAME5
#define SL {0.6f, 0.6f}
const f32 MaSlowRate[kMaKinds][2] = ALL11(SL);
#undef SL
const f32 MaStepData[2][4] = {{60.0f, 150.0f, 100.0f, 90.0f}, {60.0f, 150.0f, 100.0f, 90.0f}};
// Not indexed by kind: 23 rows, of which 8, 9, 11 and 17 differ from the usual 500 with 140, 2000,
// 298 and 1500. The second number is -1000 throughout.
const f32 MaStageLimitTbl[23][2] = {
    {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000},
    {140, -1000}, {2000, -1000}, {500, -1000}, {298, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000},
    {500, -1000}, {1500, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000}, {500, -1000},
};
// The pairs are an even number and the one after it, so a new entry that follows the pattern has
// to change both.
const u8 MaWeightType[kMaKinds][2] = {{8, 9}, {6, 7}, {8, 9}, {10, 11}, {8, 9}, {8, 9}, {6, 7}, {6, 7}, {8, 9}, {6, 7}, {8, 9}};
#define SD {20.0f, 80.0f}
const f32 MaSlowDistance[kMaKinds][2] = ALL11(SD);
#undef SD

// ---- movement tables ----------------------------------------------------------------------------

namespace brontar {
// Mirrored like the start speeds, but the other way round: the second number climbs by 2 from 11
// to 19 at column 4 and goes back down, so the column with the lowest start speed in most rows has
// the largest number here.
const s8 run_parm_tbl[8][2] = {{2, 11}, {2, 13}, {2, 15}, {2, 17}, {2, 19}, {2, 17}, {2, 15}, {2, 13}};
}
const u8 ma_move_end[kMaKinds] = ALL11(10);
const u8 ma_jump_parm[kMaKinds][2] = {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {1, 6}, {6, 6}, {6, 0}, {6, 6}};
// Eight entries that belong to columns, not kinds, so a kind number, which reaches 10, must not
// index it. Each step away from column 0 on either side adds 2, as columns 3 and 5 both give 14.
const u8 manm_airdash_wait[8] = {8, 10, 12, 14, 16, 14, 12, 10};
#define DP {8, 8}
const u8 manm_air_dash_parm[kMaKinds][2] = ALL11(DP);
#undef DP
const f32 splash_offset_z_tbl[kMaKinds] = {0, 0, 0, -20.0f, 0, 0, 0, 0, -3.0f, 0, -3.0f};
const s16 MaRollSpdToNice[kMaKinds] = ALL11(2048);
#undef ALL11

// The four rows differ only in the last number: 1.27, 1.0, 1.12 and 1.0.
const MaStepPara MaStepParaTbl[4] = {
    {6, 13, 11, 12, 0, 0, 20, 20, 1.27f}, {6, 13, 11, 12, 0, 0, 20, 20, 1.0f},
    {6, 13, 11, 12, 0, 0, 20, 20, 1.12f}, {6, 13, 11, 12, 0, 0, 20, 20, 1.0f},
};
#define ROW {0, 0, 0, {24, 24, 24}, 6, 5, 15, {1.0417f, 1.0417f, 1.0417f, 1.0417f}}
const MaStepPara2 MaStepParaTbl2[4] = {ROW, ROW, ROW, ROW};
#undef ROW
