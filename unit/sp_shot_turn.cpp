// Space shots: the switch of a shot into a turning shot, the re-sync of the
// shot variant to the aim, and the lower half's turning action that a
// turning shot runs.
#include "unit/pl_aim.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_attack.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/sp_aim.h"

namespace {

struct TurnMot {
    s8 group, motion, blend;
};
// The first motion starts with the turn; the second replaces it once the lower half's blend count
// has reached 0.
struct TurnRow {
    TurnMot first, second;
};
constexpr TurnRow kRow00 = {{3, 0, 8}, {0, 0, 18}};
constexpr TurnRow kRow01 = {{3, 2, 8}, {0, 0, 18}};
constexpr TurnRow kRow08 = {{0, 17, 8}, {0, 0, 18}};
constexpr TurnRow kRow0b = {{1, 17, 8}, {1, 0, 18}};
constexpr TurnRow kRowG = {{0, 0, 8}, {0, 0, 8}};

// shot_turn_lower by unit type.
const TurnRow* const shot_turn_lower_tbl[kMechTypes] = {
    &kRow00, &kRow01, &kRow00, &kRow00, &kRow00, &kRow00, &kRowG, &kRowG, &kRow08, &kRow08, &kRow08,
    &kRow0b, &kRowG,  &kRowG,  &kRowG,  &kRowG,  &kRowG,  &kRowG, &kRowG, &kRowG,  &kRowG,
};

// A type outside the table uses the row of type 0x00.
const TurnRow& turn_row(const PlWork* u) { return *shot_turn_lower_tbl[u->cfg.unit_type < kMechTypes ? u->cfg.unit_type : 0]; }
void set_lower(PlWork* u, const TurnMot& m) { PlMotSetLower(u, m.group, m.motion, m.blend, 0.0f); }

// The last phase has no exit of its own; it goes on moving the unit until upper_sync ends the turn
// in spatL_turn_norm.
void norm_turn_term(PlWork* u) {
    SpPlMoveVector(u, 4, 1);
    Sp_Rate_G(u, u->move_vec);
    PlMotMoveLower(u);
}
void norm_turn_move(PlWork* u) {
    SpPlMoveVector(u, 4, 1);
    Sp_Rate_G(u, u->move_vec);
    PlMotMoveLower(u);
    if (u->mot_l.blend == 0) {
        u->act_l.phase = 2;
        set_lower(u, turn_row(u).second);
    }
}
void norm_turn_init(PlWork* u) {
    u->act_l.phase = 1;
    const s32 t = u->cfg.unit_type;
    // Sized to use up the speed in 32 equal steps, or 128 for types 0x07 and 0x08: a speed of 1.6
    // gives -0.05 or -0.0125.
    u->obj.accel = -u->obj.speed / (t == 0x07 || t == 0x08 ? 128.0f : 32.0f);
    // Set before norm_turn_move runs, as that tests the blend count and could otherwise skip to
    // phase 2 on the previous motion's.
    set_lower(u, turn_row(u).first);
    norm_turn_move(u);
}
const PlActFn norm_turn_jmp[3] = {norm_turn_init, norm_turn_move, norm_turn_term};
}  // namespace

void spatL_turn_norm(PlWork* u) {
    // The request is used up here, and the lower half takes over the upper half's current blend.
    if (u->upper_sync) {
        u->upper_sync = 0;
        SpSetFWorkL(u, u->mot_u.blend);
        SpSetFWorkU(u);
        return;
    }
    norm_turn_jmp[u->act_l.phase < 3 ? u->act_l.phase : 2](u);
}

s32 SpShotTurnSet(PlWork* u, s32 base) {
    if (u->act_flags & 0x0c0) return 0;
    // A turning shot already under way is reported as such without being started again.
    if (u->shot_rerun && u->mode_l >= 48) return 1;
    const s32 n = u->mot_u.motion - base;
    const s32 k = SpShotMotCk(u, 1);
    const bool per_hand = pl_aim_per_hand(u->cfg.unit_type);
    const bool turn = k < 0 || (per_hand && ((n == 0 && k == 2) || (n == 1 && k == 1)));
    if (!turn) return 0;
    SpacePlAttackSet(u, shot_turn_act, 0);
    // Bit 0x040 is one of the two that make this function refuse, so it may not stay set.
    u->act_flags &= u16(~0x040);
    u->shot_rerun |= 1;
    if (per_hand) u->shot_pose = 0;
    return 1;
}

void SpSyncShotMotion(PlWork* u, s32 base, s32 hand) {
    if (!u->shot_rerun) return;
    if (!pl_aim_per_hand(u->cfg.unit_type)) {
        const s32 n = u->mot_u.motion - base;
        const s32 k = SpShotMotCk(u, 1);
        if (k >= 0 && u->mot_u.motion != base + k) {
            // Variants 1 and 2 never switch directly. With 2 playing and 1 wanted, this call sets
            // the base motion and a later one moves on to 1.
            const bool side_swap = (n == 2 && k == 1) || (n == 1 && k == 2);
            // Passing the current key time lets the new variant go on from the same point of the
            // shot.
            PlMotSetUpper(u, 3, side_swap ? base : base + k, 0, u->mot_u.key_time);
        } else if (k == -3 && u->mot_u.motion != base) {
            u->shot_pose = 0;
            PlMotSetUpper(u, 3, base, 0, u->mot_u.key_time);
        }
    }
    SpMakeUpCHG(u, hand & 0x0f, 0);
    if (u->search_pos_hold) PlAdjustScale(u, 0.8f, 0xff);
}
