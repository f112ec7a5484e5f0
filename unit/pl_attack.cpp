// Attack selection: an attack request of the command word picks an entry of
// the unit type's attack table by situation and direction and starts it.
#include "unit/pl_attack.h"

#include <cstring>

#include "engine/trace.h"
#include "platform/log.h"
#include "services/pad.h"
#include "unit/pl_input.h"
#include "unit/pl_aim.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"

namespace {

// Turns the request bits of the command word into a started attack, trying sub weapon, main weapon
// and melee in that order until one takes. For each kind the lock bit and the request are checked,
// then a selector chosen by the configured variant works out a situation row and a direction
// column. AttackNumSet applies the table cell found there to the upper and lower body. All state
// passes through the unit's record, so the selectors clear the old row, column and directions
// first. PlAttackSet skips the selection and applies an entry the caller names.
constexpr u32 kCmdRequests = 0x3f;
// The melee jump bit is itself a melee request (0x09 holds 0x08), but the main jump bit only
// modifies one: 0x10 without 0x02 starts no main attack.
constexpr u32 kCmdMeleeJump = 0x08, kCmdMainJump = 0x10;

struct AttackKind {
    u8 request;    // command bits of a request
    u8 buffered;   // command bits kept while the camera swings
    u8 kind;       // atk_kind
};
constexpr AttackKind kMelee = {0x09, 0x09, 0};
constexpr AttackKind kMain = {0x02, 0x12, 1};
constexpr AttackKind kSub = {0x04, 0x04, 2};

s8 variant_of(const PlWork* u, const AttackKind& k) {
    return k.kind == 0 ? u->cfg.melee_sel : k.kind == 1 ? u->cfg.main_sel : u->cfg.sub_sel;
}

// The direction words and the turn word a selection clears, kept to be put
// back when nothing starts.
struct Saved {
    s32 dir, octant, turn;
};
Saved save_and_clear(PlWork* u) {
    const Saved s = {u->target_dir, u->target_octant, u->obj.turn[1]};
    u->target_dir = u->target_octant = u->obj.turn[1] = 0;
    u->lever_ang = 0;
    u->atk_row = 0;
    u->atk_col = 0;
    return s;
}
// The lever angle, row and column stay as the failed selection left them.
void restore(PlWork* u, const Saved& s) {
    u->target_dir = s.dir;
    u->target_octant = s.octant;
    u->obj.turn[1] = s.turn;
}

// A null table or an index out of range gives nullptr, which the callers treat like an empty cell.
const PlAtckEntry* cell(const PlAtckTable* t, s32 row, s32 col) {
    if (!t || row < 0 || row >= kAtckSituations || col < 0 || col >= kAtckDirections) return nullptr;
    return &t->entry[row][col];
}

// The upper half of an entry, the same for both setters.
void set_upper(PlWork* u, const PlAtckEntry& e) {
    u->mode_u = e.mode_u;
    u->act_u = PlActWord{};
    u->act_u.action = u8(e.action_u);
    u->upper_sync = 0;
    u->atk_hold = 0;
}
s32 set_lower(PlWork* u, const PlAtckEntry& e) {
    u->mode_l = e.mode_l;
    u->act_l = PlActWord{};
    u->act_l.action = u8(e.action_l);
    pl_head(u)->loop_se_count = 0;
    u->air_dash = 0;
    return 2;
}

// The request is taken before the table is consulted, so atk_kind is already set and a kept
// request already used up when the selector finds an empty cell.
s32 kind_check(PlWork* u, const AttackKind& k, const PlAtckTable* table) {
    if (u->attack_lock & (1u << k.kind)) return 0;
    const s8 variant = variant_of(u, k);
    if (!PlAtckRequestTake(u, variant, k.request, k.buffered, k.kind)) return 0;
    return variant == 0 ? at_type_check0(u, table) : at_type_check1(u, table);
}

bool melee_jump(const PlWork* u) { return u->atk_kind == 0 && (u->cmd & kCmdMeleeJump); }
bool main_jump(const PlWork* u) { return u->atk_kind == 1 && (u->cmd & kCmdMainJump); }

}  // namespace

bool PlAtckRequestTake(PlWork* u, s8 variant, u8 request, u8 buffered, u8 kind) {
    if (u->lock_on_sw) {
        if (variant == 1) {
            // The request waits for the end of the camera's swing; a second one is dropped.
            if (u->pending_req == 0 && (u->cmd & request)) {
                // Keeps the modifier along with the request: a main command of 0x12 is stored
                // whole, so the jump form survives the swing. Clearing the request bits then stops
                // the kinds tried later in this frame from seeing them.
                u->pending_req = u8(u->cmd & buffered);
                u->cmd &= ~kCmdRequests;
            }
            return false;
        }
        if (u->pending_req) return false;
    }
    if (u->pending_req & request) u->cmd |= u->pending_req;
    else if (!(u->cmd & request)) return false;
    u->pending_req = 0;
    u->atk_kind = kind;
    return true;
}

s32 Ckpl_ToAttack(PlWork* u) {
    if ((u->act_flags & 3) || u->auto_pilot) return 0;
    // A kept request must pass here without any command bit, or it could not be replayed once the
    // swing ends.
    if (!(u->cmd & kCmdRequests) && !u->pending_req) return 0;
    if (Ckpl_ToAtSubWeap(u)) return 1;
    if (Ckpl_ToAtMainWeap(u)) return 1;
    return Ckpl_ToAtKinsetsu(u) ? 1 : 0;
}

s32 Ckpl_ToAtSubWeap(PlWork* u) { return kind_check(u, kSub, PlAtDat_Sshl[u->cfg.unit_type]); }
s32 Ckpl_ToAtMainWeap(PlWork* u) {
    // A variant outside the weapon sets falls back to set 0. The unit type is not checked, so it
    // must be below kMechTypes here and in the other two lookups.
    const s32 set = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    return kind_check(u, kMain, PlAtDat_Mshl[u->cfg.unit_type * kVariants + set]);
}
s32 Ckpl_ToAtKinsetsu(PlWork* u) { return kind_check(u, kMelee, PlAtDat_Normal[u->cfg.unit_type]); }

s32 at_type_check0(PlWork* u, const PlAtckTable* table) {
    if ((u->move_kind != 8 && u->atk_hold) || (u->act_flags & 0x20)) return 0;
    const Saved saved = save_and_clear(u);
    switch (u->move_kind) {
    case 7: case 10: case 11: case 12: case 15:
        u->atk_row = melee_jump(u) ? 13 : u->air_dash ? 7 : 3;
        AttackDirSet(u);
        break;
    case 8:
        AttackDirSet(u);
        u->atk_row = melee_jump(u) ? 8 : 9;
        break;
    case 13: case 14:
        u->atk_row = 10;
        break;
    default:
        if (u->move_kind == 9 && u->step_guard && u->obj.speed > 0.01f) {
            if (melee_jump(u)) {
                AttackDirSet(u);
                u->atk_row = 12;
            } else {
                u->atk_row = 11;
                u->atk_col = 1;
                const PlAtckEntry* e = cell(table, 11, 1);
                if (!e || e->flags == kAtckEmpty) return 0;
                AttackDirSet(u);
                // AttackDirSet may have replaced the column from the lever, so the forward column
                // is set again; the call is still needed for the lock state and the target
                // direction.
                u->atk_col = 1;
            }
            break;
        }
        AttackDirSet(u);
        // A running wake time wins over the jump request, giving row 6 even when both hold.
        u->atk_row = u->wake_time > 0.0f ? 6 : melee_jump(u) ? 8 : 0;
        break;
    }
    const s32 r = AttackNumSet(u, table);
    if (r == 2) {
        s32 ang = 0;
        // Sector 0 means no lever direction; otherwise each quarter turn is one sector. The mask
        // makes negative angles positive first: -0x4000 becomes 0xc000, which gives 4.
        const s32 sector = PlCalcLeverDir2(u, u->pad.held, &ang) ? (ang & 0xffff) / 0x4000 + 1 : 0;
        SearchNearRange(u, sector);
        u->lock_target = u->near_target;
        u->obj.target = u->obj.target2 = u->near_hit;
        std::memcpy(u->lock_point, u->near_pos, sizeof u->lock_point);
        const f32* d = PlAtckDashData[u->cfg.unit_type][u->air_state ? 1 : 0];
        u->dash_speed = d[0];
        u->dash_rise = d[1];
        u->dash_time = d[2];
    } else {
        // Also reached with result 1: the lower body was not restarted, so it keeps its earlier
        // directions.
        restore(u, saved);
    }
    return r;
}

s32 at_type_check1(PlWork* u, const PlAtckTable* table) {
    if (u->move_kind != 8 && u->atk_hold) return 0;
    const Saved saved = save_and_clear(u);
    // Where the melee selector refuses a unit with flag 0x20, this one uses row 4 and leaves the
    // column at 0.
    if (u->act_flags & 0x20) {
        u->atk_row = 4;
    } else {
        switch (u->move_kind) {
        case 7: case 15: u->atk_row = main_jump(u) ? 13 : 3; break;
        case 10: case 11: case 12: u->atk_row = main_jump(u) ? 13 : u->cfg.unit_type == 0x12 ? 7 : 3; break;
        case 9:
            if (main_jump(u)) {
                u->atk_row = 5;
            } else {
                u->atk_row = 11;
                u->atk_col = 1;
                const PlAtckEntry* e = cell(table, 11, 1);
                if (!e || e->flags == kAtckEmpty) return 0;
            }
            break;
        case 13: case 14: u->atk_row = 10; break;
        default: u->atk_row = main_jump(u) ? 5 : (u->pad.held & SW_DIRECTIONS) ? 2 : 0; break;
        }
        // The columns match the quarter-turn rule of AttackDirSet: 0x4000 gives 2, 0x8000 gives 3
        // and 0xc000 gives 4. A result here overrides the column 1 set for move kind 9.
        switch (PlShotMotCk(u, 1)) {
        case 1:
            u->atk_col = 2;
            u->target_dir = u->target_octant = 0x4000;
            break;
        case 2:
            u->atk_col = 4;
            u->target_dir = -0x4000;
            u->target_octant = 0xc000;
            break;
        case -1:
        case -2:
            u->atk_col = 3;
            u->target_dir = u->target_octant = 0x8000;
            u->act_flags &= ~0xc0;
            break;
        default: break;
        }
    }
    u->shot_rerun = 0;
    u->hand_aim_pos[0] = u->hand_aim_pos[1] = u->hand_aim_pos[2] = 0.0f;
    const s32 r = AttackNumSet(u, table);
    if (r != 2) restore(u, saved);
    return r;
}

s32 AttackNumSet(PlWork* u, const PlAtckTable* table) {
    const PlAtckEntry* e = cell(table, u->atk_row, u->atk_col);
    // Must come before the flags are merged, since the empty mark 0xffff would set every action
    // flag.
    if (!e || e->flags == kAtckEmpty) return 0;
    u->act_flags |= e->flags;
    if (e->act != -1) u->act = e->act;
    if (e->mode_u != u->mode_u && e->mode_u != -1) set_upper(u, *e);
    KX_TRACE("attack slot %d kind %d situation %d direction %d act %d flags %d modes %d/%d", u->cfg.slot,
             u->atk_kind, u->atk_row, u->atk_col, u->act, e->flags, e->mode_u, e->mode_l);
    // A lower mode already running is left alone, so its motion does not start over.
    if (e->mode_l == u->mode_l || e->mode_l == -1) return 1;
    return set_lower(u, *e);
}

s32 PlAttackSet(PlWork* u, const PlAtckEntry* entries, s32 row) {
    u->atk_col = s8(row);
    const PlAtckEntry& e = entries[row];
    if (e.flags == kAtckEmpty) return 0;
    // Drops the old body-hold bits before adding the new ones: going from a whole-body 3 to an
    // upper-body 1 leaves 1, where a plain OR would leave 3.
    u->act_flags = u16((u->act_flags & ~0x3) | e.flags);
    if (e.act != -1) u->act = e.act;
    if (e.mode_u != -1) set_upper(u, e);
    if (e.mode_l == -1) return 1;
    return set_lower(u, e);
}

void AttackDirSet(PlWork* u) {
    // Without a lever direction the column keeps its value, which is 0 after a selector's
    // clearing.
    if (PlCalcLeverDir(u, u->pad.held)) u->atk_col = s8((u32(u->target_octant) & 0xffff) / 0x4000 + 1);
    u->lock_state = 3;
    GetTargetDir(u);
}
