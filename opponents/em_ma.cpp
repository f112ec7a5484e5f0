// The Brontar AI (ground battles): EmMaMove, the kinds' routines, the wait
// and follow steps and the campaign retreat of a Brontar.
#include "opponents/em_ma.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "battle/one_work.h"
#include "services/sound.h"
#include "battle/cock_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_states.h"
#include "opponents/em_ai.h"
#include "opponents/em_space.h"
#include "opponents/em_twin.h"
#include "weapons/shells/parts.h"
#include "platform/vu0.h"
#include "unit/pl_target.h"
#include "world/camera_work.h"
#include "unit/pl_act.h"
#include "unit/pl_work.h"
#include "world/floor.h"

namespace {

// Sixteen equal chances for one random draw. The argument is how many of the last seven slots hold
// 5 instead of 4: ROW20(2) ends in five 4s and two 5s. With the two fixed 5s, the sub weapon then
// has 4 chances in 16 and the plain melee 5. Arguments above 7 change nothing more.
#define ROW20(n5) {0, 5, 5, 1, 1, 2, 2, 3, 3, (7 - (n5)) > 0 ? 4 : 5, (7 - (n5)) > 1 ? 4 : 5, (7 - (n5)) > 2 ? 4 : 5, \
                   (7 - (n5)) > 3 ? 4 : 5, (7 - (n5)) > 4 ? 4 : 5, (7 - (n5)) > 5 ? 4 : 5, (7 - (n5)) > 6 ? 4 : 5}
// Gives all eight level rows the same odds, so the kinds that use it choose alike at every level.
#define ALL8(r) {r, r, r, r, r, r, r, r}
// The value drawn is the number of combo presses to come: 0 in 4 cases of 16 means a plain shot,
// and 1 to 4 come up in 3 cases each.
#define R22 {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}
#define R26 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}
#define R27 {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}

bool campaign() { return Sys2->game_kind == 2; }
u16& pad(PlWork* u) { return u->pad.held; }
// Adds to what is already held, so the steps of one update can each press their own buttons.
// ma_move clears the pad first, which means a button stays down only while some step presses it
// again every update.
void press(PlWork* u, u16 bits) { u->pad.held = u16(u->pad.held | bits); }
bool busy(const PlWork* u) { return (u->act_flags & kActAttack) != 0; }
f32 hdist(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The wait step's count-down and search: the enemy found (the follow state
// begun), or null.
ObjWork* wait_step(PlWork* u, s8 factor) {
    EmCtrlWork& e = u->em;
    if (e.wait_timer) {
        if (--e.wait_timer == 1) press(u, kEmTarget);
        return nullptr;
    }
    ObjWork* n = NearEmCk(&u->obj);
    if (!n) {
        e.wait_timer = 3;
        return nullptr;
    }
    e.target = n;
    e.state = 1;
    // The longest time spent on one tracking point: factor 1 gives 300 updates, factor 2 gives
    // 600.
    e.follow_timer = s16(300 * factor);
    return n;
}

// An attackable lock-on target: set, not knocked down, hittable.
bool attackable(const PlWork* u) {
    const ObjWork* t = u->lock_target;
    if (!t) return false;
    // Only pool -1 objects of kind 0 to 2 are read as a PlWork here. The pool and kind tests must
    // come before the cast, since other objects need not have an invul_time; they count as 0 and
    // are judged by hit_off alone.
    const f32 invul = t->pool == -1 && t->kind < 3 ? reinterpret_cast<const PlWork*>(t)->invul_time : 0.0f;
    return invul <= 0.1f && t->hit_off == 0;
}

// The row comes from the unit's level and the column from a random number 0 to 15, so the share of
// a value in its row is its chance of being chosen.
s8 ck(const s8 (&tbl)[8][16], const PlWork* u) { return tbl[ma_ck_row(u)][Rnd() & 15]; }

// The count of 45 is the time the pressed attack has to start. attack_step watches for it and goes
// back to following if the unit has not become busy by then. sub_state must be cleared because the
// follow state uses it for the height band.
void start_attack(PlWork* u, s8 state) {
    u->em.state = state;
    u->em.sub_state = 0;
    u->em.count = 45;
}

// Follow -> wait when the follow time runs out or the tracking point is reached.
void follow_end_check(PlWork* u, f32 r, bool keep_sub) {
    EmCtrlWork& e = u->em;
    if (e.follow_timer) e.follow_timer--;
    if (e.follow_timer == 0 || TptDisCheck(u, r)) {
        e.state = 0;
        if (!keep_sub) e.sub_state = 0;
        MaWaitTimerSet(u);
    }
}

// The height band [h + low, h + high] by sub_state.
void height_band(PlWork* u, f32 h, f32 low, f32 high) {
    EmCtrlWork& e = u->em;
    const f32 y = u->obj.pos[1];
    switch (e.sub_state) {
    case 0:
        if (y <= h + low) e.sub_state = 1;
        else if (y >= h + high) e.sub_state = 2;
        break;
    case 1:
        if (y >= h + low) e.sub_state = 0;
        else press(u, kEmLeverDown);
        break;
    case 2:
        if (y <= h + high) e.sub_state = 0;
        else press(u, kEmLeverUp);
        break;
    default: break;
    }
}

// The end of an attack state. reload: the count set when the unit becomes
// busy (-1 none); count_first: sub_state 1 runs the count down before the busy test.
void attack_step(PlWork* u, s32 reload, bool count_first) {
    EmCtrlWork& e = u->em;
    if (e.sub_state == 0) {
        if (e.count) {
            e.count--;
            if (busy(u)) {
                e.sub_state = 1;
                if (reload >= 0) e.count = s8(reload);
            }
        } else {
            e.state = 1;
            e.sub_state = 0;
        }
        return;
    }
    if (count_first && e.count) {
        e.count--;
        return;
    }
    if (!busy(u)) {
        e.state = 1;
        e.sub_state = 0;
    }
}

// The press of attack kind `k` of the type-0x20 choice: the shot, a melee
// with a lever (kept for the step), a plain melee or the sub weapon.
void ma20_press(PlWork* u, s32 k) {
    EmCtrlWork& e = u->em;
    switch (k) {
    case 0: press(u, kEmShot), e.step_lever = 0; break;
    case 1: press(u, kEmMelee | kEmLeverUp), e.step_lever = kEmLeverUp; break;
    case 2: press(u, kEmMelee | kEmLeverRight), e.step_lever = kEmLeverRight; break;
    case 3: press(u, kEmMelee | kEmLeverLeft), e.step_lever = kEmLeverLeft; break;
    case 4: press(u, kEmMelee), e.step_lever = 0; break;
    case 5: press(u, kEmSubWeapon), e.step_lever = 0; break;
    default: break;
    }
}

// The combo state: the first hit's attack step; then, while the attack runs,
// a melee press every seventh update; once it ends, back to following.
void combo_presses(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.sub_state == 0) {
        // The reload of 1 leaves one idle update after the attack is seen to start. The count then
        // reaches 0 and the first extra melee press follows.
        attack_step(u, 1, false);
    } else if (busy(u)) {
        if (e.count == 0) {
            e.count = 6;
            press(u, kEmMelee);
        } else {
            e.count--;
        }
    } else {
        e.state = 1;
        e.sub_state = 0;
    }
}

// armor_level serves as the evasion timer. While it runs, jump is held and MaStepCk is not asked
// again, so one evasion cannot restart another until `length` updates have passed.
void evasion(PlWork* u, s16 length) {
    EmCtrlWork& e = u->em;
    if (e.armor_level) {
        e.armor_level--;
        press(u, kEmJump);
        return;
    }
    if (MaStepCk(u) == 1) e.armor_level = length;
}

// Limits the floor height used for the band on stage 11 only, so tall ground there does not push
// the band higher: a floor of 400 with a cap of 320 gives 320.
f32 stage_cap(f32 h, f32 cap) { return Sys->stage_no == 11 && h > cap ? cap : h; }

// Kinds 0x28 and 0x2a: the take-off step; true when the frame ends here.
bool take_off(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.armor_flag == 0) {
        // Jump is pressed in one update and released in the next, because step 1 only resets
        // itself and ends the frame with the pad empty. While act stays 3 this gives a fresh press
        // every second update instead of one long hold.
        if (e.armor_step == 0 && u->act == 3) {
            press(u, kEmJump);
            e.armor_step = 1;
            return true;
        }
        if (e.armor_step == 1) {
            e.armor_step = 0;
            return true;
        }
        return false;
    }
    // The steps below are for kind 0x28 in the campaign, and stop once the auto pilot has the unit
    // or its retreat is under way, so they cannot disturb the flight to the escape point.
    if (u->cfg.unit_type != 0x28 || !campaign() || u->auto_pilot || e.retreat_state >= 2) return false;
    switch (e.armor_step) {
    case 0:
        if (u->obj.ridden_by == 0) e.armor_step = 1;
        return false;
    case 1:
        if (u->obj.ridden_by) {
            e.armor_step = 2;
            return false;
        }
        // With nobody riding and act 3, the unit waits here with an empty pad. ending the frame
        // also skips the partner scene and the state machine for that update.
        if (u->act == 3) return true;
        press(u, kEmMeleeJump);
        e.armor_step = 0;
        return false;
    case 2:
        if (u->act == 3) {
            press(u, kEmJump);
            e.armor_step = 3;
        } else {
            e.armor_step = 0;
        }
        return false;
    // The release between two jump presses: the frame ends with nothing held, and step 2 can press
    // again in the next update if the unit is still ridden and act is still 3.
    case 3: e.armor_step = 2; return true;
    default: return false;
    }
}

bool mission(s8 faction, s16 no) { return campaign() && OneWork.faction == faction && OneWork.mission_no == no; }

// Kind 0x28's escort scene (side R's mission 64, side Z's mission 79): the
// unit cannot be worn down, follows the partner (a kind-0x26 unit), calls out
// when it first comes within 150 of the point 45 above it and, 140 frames
// later, is destroyed by the partner once within 37 of that point. Every
// campaign frame returns the last live partner met, or null.
PlWork* ma28_partner(PlWork* u) {
    if (!campaign() || u->cfg.unit_type != 0x28) return nullptr;
    EmCtrlWork& e = u->em;
    const bool escort = mission(0, 64) || mission(1, 79);
    PlWork* partner = nullptr;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* p = pl_work(i);
        if (p == u || p->cfg.unit_type != 0x26 || p->obj.alive == 0 || p->obj.phase >= PHASE_DIE) continue;
        partner = p;
        if (!escort || u->obj.phase != PHASE_MAIN) continue;
        // Vital is refilled in each update of the scene, before the stages are looked at. The zero
        // set in stage 2 must therefore come after this line or it would be undone.
        u->obj.vital = u->obj.vital_max;
        // Only x and z are replaced, which sends the steering after the partner in place of the
        // point picked by the wait step. The height is left to ma28_band.
        e.t_point[0] = p->obj.pos[0];
        e.t_point[2] = p->obj.pos[2];
        const f32 dx = p->obj.pos[0] - u->obj.pos[0], dy = p->obj.pos[1] + 45.0f - u->obj.pos[1],
                  dz = p->obj.pos[2] - u->obj.pos[2];
        const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        switch (e.armor_count) {
        case 0:
            if (d <= 150.0f) {
                e.armor_count = 1;
                e.armor_timer = 140;
                const s32 ch = CpSnd_stream_mono_req2(one_str_tbl, 5, 41);
                if (OneWork.faction == 0) OneFaceSet(6, 0, 8, 0, ch);
                KX_TRACE("ma28 escort slot %d meets slot %d channel %d", u->cfg.slot, p->cfg.slot, ch);
            }
            break;
        case 1:
            if (--e.armor_timer <= 0) e.armor_count = 2;
            break;
        case 2:
            if (d <= 37.0f) {
                u->obj.vital = 0;
                u->obj.last_attacker = &p->obj;
                info_param0_set(&u->obj);
                MaDieSet(u);
                KX_TRACE("ma28 escort slot %d taken by slot %d", u->cfg.slot, p->cfg.slot);
            }
            break;
        default: break;
        }
    }
    return partner;
}

// Kind 0x28's height band in the campaign: on side R's mission 109 the fixed
// heights 450 to 500; beside a partner two-sided, within 10 of the point 45
// above it and between 10 and 80 above the floor.
void ma28_band(PlWork* u, const PlWork* partner) {
    EmCtrlWork& e = u->em;
    const f32 h = EmFloorGet(u, 15.0f);
    if (!partner) {
        // A base of 0 makes the band absolute, so the floor under the unit plays no part on this
        // mission.
        if (mission(0, 109)) height_band(u, 0.0f, 450.0f, 500.0f);
        else height_band(u, h, 40.0f, 100.0f);
        return;
    }
    const f32 y = u->obj.pos[1], p = partner->obj.pos[1] + 45.0f;
    switch (e.sub_state) {
    case 0:
        if (y <= h + 10.0f || y <= p - 10.0f) e.sub_state = 1;
        else if (y >= h + 80.0f || y >= p + 10.0f) e.sub_state = 2;
        break;
    case 1:
        if (y >= h + 10.0f && y >= p - 10.0f) e.sub_state = 0;
        else press(u, kEmLeverDown);
        break;
    case 2:
        if (y <= h + 80.0f && y <= p + 10.0f) e.sub_state = 0;
        else press(u, kEmLeverUp);
        break;
    default: break;
    }
}

// Kinds 0x28 and 0x2a (the common frame after the take-off step).
void ma28_body(PlWork* u, const s8 (&tbl)[8][16]) {
    EmCtrlWork& e = u->em;
    if (take_off(u)) return;
    const PlWork* partner = ma28_partner(u);
    // The phase was already tested in ma_move, but ma28_partner can have started the unit's death
    // since then. Without this second test a dying unit would go on choosing attacks.
    if (u->obj.phase != PHASE_MAIN) return;
    switch (e.state) {
    case 0: ma_wait(u, 1, 7.2f); break;
    case 1:
        follow_end_check(u, 25.0f, false);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            if (attackable(u) && EmAtRangeCheck(&u->obj, 0x2000, 0, 500.0f)) {
                e.target = u->lock_target;
                const s8 k = ck(tbl, u);
                if (k == 1) press(u, kEmMelee);
                else if (k == 0) press(u, kEmShot);
                start_attack(u, 2);
            }
            ma_follow_sub(u);
        } else if (e.retreat_state >= 2) {
            // While retreating, the climbing lever is held without a break and the height band is
            // left out, so the unit keeps rising on its way to the escape point.
            press(u, kEmLeverDown);
            ma_follow_sub(u);
        } else {
            e.at_ck0_timer--;
            if (u->cfg.unit_type == 0x28 && campaign()) ma28_band(u, partner);
            else height_band(u, EmFloorGet(u, 15.0f), 40.0f, 100.0f);
            ma_follow_sub(u);
        }
        break;
    case 2:
        // Jump is held through the whole attack, since no steering step runs in this state to
        // press it.
        press(u, kEmJump);
        attack_step(u, -1, false);
        break;
    default: break;
    }
    evasion(u, 45);
}

}  // namespace

// The removal of a retreating unit: the die phase and the death actions.
void em_twin::remove_unit(PlWork* u) {
    ObjWork& o = u->obj;
    o.phase = PHASE_DIE;
    o.die_type = 12;
    if (o.kind == OBJ_BRONTAR) {
        MaActSetL(u, 0x21);
        MaActSetU(u, 0x21);
    } else {
        PlActSetL(u, 49);
        PlActSetU(u, 49);
    }
    // Keeps only the bits in 0x8e00 and then sets the two in 0x5000, so flags of 0xffff would
    // become 0xde00. All the other action flags of the living unit are dropped.
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x5000);
    o.hit_off = 1;
}

// Higher rows trade plain melee for the sub weapon: row 0 has 2 chances in 16 for the sub weapon
// and 7 for the melee, row 7 has 8 and 1. Rows 5 and 6 are the same. The shot keeps 1 chance and
// each melee with a lever 2 in every row.
const s8 Ma20CkTypeTbl[8][16] = {ROW20(0), ROW20(1), ROW20(2), ROW20(3), ROW20(4), ROW20(5), ROW20(5), ROW20(6)};
const s8 Ma22CkTypeTbl[8][16] = ALL8(R22);
// Here 0 is the melee, with 11 chances in 16, and 1 the sub weapon, with 5.
const s8 Ma26CkTypeTbl[8][16] = ALL8(R26);
// Here 0 is the shot and 1 the melee, with 8 chances each; the tables of kinds 0x28 and 0x2a read
// the same way.
const s8 Ma27CkTypeTbl[8][16] = ALL8(R27);
const s8 Ma28CkTypeTbl[8][16] = ALL8(R27);
const s8 Ma2ACkTypeTbl[8][16] = ALL8(R27);
#undef ROW20
#undef ALL8
#undef R22
#undef R26
#undef R27

// Eight points, 45 degrees apart, on a circle of radius 2000 about (968, 968), the field centre.
// The diagonal ones lie about 1414 away on each axis: 968 + 1414 = 2382 and 968 - 1414 = -446.
// Each row is x, y, z, w, and the distance test uses x and z only.
const f32 em_ma_escape_point_tbl[8][4] = {
    {968.0f, 0.0f, 2968.0f, 0.0f},  {2382.0f, 0.0f, 2382.0f, 0.0f}, {2968.0f, 0.0f, 968.0f, 0.0f},
    {2382.0f, 0.0f, -446.0f, 0.0f}, {968.0f, 0.0f, -1032.0f, 0.0f}, {-446.0f, 0.0f, -446.0f, 0.0f},
    {-1032.0f, 0.0f, 968.0f, 0.0f}, {-446.0f, 0.0f, 2382.0f, 0.0f},
};

// Four levels share a row: 0 to 3 give row 0, 4 to 7 row 1, 28 to 31 row 7. The mask keeps the
// index within the eight rows, so 32 starts again at row 0.
s32 ma_ck_row(const PlWork* u) { return (u->em.level_offset / 4) & 7; }

namespace {

// The Brontar AI's update: kinds 0x21 and 0x29 take the mech pilot; the others
// their own routine, and all but the three that keep to their ground
// (0x23, 0x26, 0x27; they stand idle in space) the retreat after it.
void ma_move(PlWork* u, const EmTwin& t) {
    const u8 k = u->cfg.unit_type;
    if (k == 0x21 || k == 0x29) {
        t.pilot(u);
        return;
    }
    // Cleared before the phase test, so a unit outside its main phase, or of a kind out of range,
    // is left holding nothing.
    u->pad.held = 0;
    std::memset(u->pad._08, 0, sizeof u->pad._08);
    // The range test also guards the table index below: kinds 0x20 to 0x2a map to entries 0 to 10.
    if (u->obj.phase != PHASE_MAIN || k < 0x20 || k > 0x2a) return;
    t.ma_kinds[k - 0x20](u);
    if (k == 0x23 || k == 0x26 || k == 0x27) return;
    t.ma_escape(u);
}

// The wait step; the follow state starts on its first step.
void wait_with(PlWork* u, const EmTwin& t, s8 factor, f32 scale) {
    t.ma_wait2(u, factor, scale);
    // sub_state still holds what the previous state left there, and the height bands would take it
    // for a position. Kind 0x22 calls ma_wait2 directly and so keeps its sub_state across the
    // wait.
    if (u->em.state == 1 && u->em.wait_timer == 0) u->em.sub_state = 0;
}

}  // namespace

void EmMaMove(PlWork* u) { ma_move(u, kEmGround); }

void ma_wait(PlWork* u, s8 factor, f32 scale) { wait_with(u, kEmGround, factor, scale); }

// The tracking point lies at a random distance from the enemy and at a random angle counted from
// the enemy's own heading. It is worked out once, when the enemy is found; the ground
// ma_follow_sub does not move it along with the enemy, so the unit flies to where the enemy was.
void ma_wait2(PlWork* u, s8 factor, f32 scale) {
    EmCtrlWork& e = u->em;
    ObjWork* n = wait_step(u, factor);
    if (!n) return;
    e.tp_radius = EmTpXzTbl[Rnd() & 15] * scale;
    e.tp_angle = EmTpDirYTbl[Rnd() & 15];
    const s32 a = (n->ang[1] + e.tp_angle) & 0xffff;
    e.t_point[0] = n->pos[0] + e.tp_radius * gSin(a);
    e.t_point[2] = n->pos[2] + e.tp_radius * gCos(a);
    t_pt_range_check(u);
}

// Turns toward the tracking point, or flies on when it is within 0x1000 (22.5 degrees) of straight
// ahead. With a heading of 0x1000 and a bearing of 0x3000 the difference is 0x2000 and the lever
// goes left; the other way round it wraps to 0xe000 and goes right.
void ma_follow_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.retreat_state >= 2) {
        // Written again in each update, so a retreating unit keeps to its escape point whatever
        // the wait step has chosen.
        e.t_point[0] = e.escape_point[0];
        e.t_point[2] = e.escape_point[2];
    }
    const s32 b = (em_bearing(u->obj.pos, e.t_point) - u->obj.ang[1]) & 0xffff;
    if (b >= 0x1000 && b <= 0x8000) {
        press(u, kEmLeverLeft);
    } else if (b >= 0x8001 && b <= 0xf000) {
        press(u, kEmLeverRight);
    } else {
        // Kind 0x27 is left out because ma27_sub presses jump itself to hold its height.
        if (u->cfg.unit_type != 0x27) press(u, kEmJump);
        // With this contact bit set, the point is given up within 30 updates instead of the full
        // follow time. The test for 31 or more keeps the cut from being renewed every update,
        // which would stop the timer from ever running out.
        if (e.follow_timer >= 31 && (u->obj.contact & 8)) e.follow_timer = 30;
    }
}

// Moves a point inside a rectangle out to its nearest edge, along one axis only; the bounds may
// come in either order. For x 298 to 768 and z 1063 to 1203, the point (700, 1100) is 68 from the
// nearest x edge and 37 from the nearest z edge, so z becomes 1063. The caller must have checked
// that the point is inside, as the distances would otherwise go negative.
void em_tar_p_ck_sub(f32* p, f32 a, f32 b, f32 c, f32 d) {
    const f32 x0 = a < b ? a : b, x1 = a < b ? b : a;
    const f32 z0 = c < d ? c : d, z1 = c < d ? d : c;
    const f32 dx0 = p[0] - x0, dx1 = x1 - p[0], dz0 = p[2] - z0, dz1 = z1 - p[2];
    const f32 dx = dx0 <= dx1 ? dx0 : dx1, dz = dz0 <= dz1 ? dz0 : dz1;
    if (dx <= dz) p[0] = dx0 <= dx1 ? x0 : x1;
    else p[2] = dz0 <= dz1 ? z0 : z1;
}

// retreat_state 1 waits for the signal to leave, 2 lasts a single call, 3 is the flight, and 4
// means the escape has been counted. State 0 does nothing here, so a unit stays in the battle
// until something else sets state 1.
void em_ma_escape_sub(PlWork* u) {
    if (!campaign()) return;
    EmCtrlWork& e = u->em;
    ObjWork& o = u->obj;
    switch (e.retreat_state) {
    case 1: {
        if (e.retreat_count == 0) {
            e.retreat_state = 2;
            e.hold_at_ck0 = e.hold_at_ck1 = 1;
            // Picks the nearest escape point, but only among those closer than 5000. If none is,
            // escape_point keeps what it held before.
            f32 best = 5000.0f;
            for (const f32* p : em_ma_escape_point_tbl) {
                const f32 d = hdist(o.pos, p);
                if (d < best) {
                    best = d;
                    std::memcpy(e.escape_point, p, sizeof e.escape_point);
                }
            }
            return;
        }
        // Bit 1 lets time run the count down, though not while the auto pilot has the unit. Bit 2
        // ends it at once when vital falls to the limit. Either way, the switch to state 2 comes
        // in the next call, when the count is found to be 0.
        if ((e.retreat_flags & 1) && u->auto_pilot == 0) e.retreat_count--;
        if ((e.retreat_flags & 2) && o.vital <= e.retreat_vital) e.retreat_count = 0;
        return;
    }
    case 2: e.retreat_state = 3; [[fallthrough]];
    case 3:
    case 4: {
        // Refilled in each update of the retreat, so the attack timers cannot run out and the
        // kinds' routines go on to their retreat or steering branch.
        e.at_ck0_timer = e.at_ck1_timer = 1000;
        if (hdist(o.pos, e.escape_point) <= 40.0f) {
            em_twin::remove_unit(u);
            // The step from 3 to 4 makes sure a marked target is counted once. One already counted
            // by the area test below is still removed when it reaches the point, but adds nothing
            // more.
            if (o.target_mark && e.retreat_state == 3) {
                e.retreat_state = 4;
                OneWork.target_escaped[o.team & 1]++;
            }
            KX_TRACE("ma escaped slot %d counted %d", u->cfg.slot, e.retreat_state == 4);
        } else if (o.target_mark && e.retreat_state == 3 && TarEreaOutCk(&o, 150.0f)) {
            // A marked target counts as escaped as soon as TarEreaOutCk reports it. It is only
            // made unhittable here and flies on in state 4 until the distance test removes it.
            o.hit_off = 1;
            e.retreat_state = 4;
            OneWork.target_escaped[o.team & 1]++;
        }
        return;
    }
    default: return;
    }
}

void ma20_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0: ma_wait(u, 1, 7.5f); break;
    case 1:
        follow_end_check(u, 25.0f, false);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            // Leaves the switch, not the function: the evasion at the end still runs. The timer
            // has been set again already, so the next try waits a full interval.
            if (!attackable(u)) break;
            e.target = u->lock_target;
            ma20_press(u, ck(Ma20CkTypeTbl, u));
            start_attack(u, 2);
        } else if (e.retreat_state >= 2) {
            press(u, kEmLeverDown);
            ma_follow_sub(u);
        } else {
            e.at_ck0_timer--;
            f32 h = EmFloorGet(u, 50.0f);
            // Keeps the band high over low ground. A floor of 200 is raised to 1400 and gives 1440
            // to 1480, while a floor of 1500 gives 1540 to 1580.
            if (h < 1400.0f) h = 1400.0f;
            height_band(u, h, 40.0f, 80.0f);
            ma_follow_sub(u);
        }
        break;
    case 2:
        press(u, kEmJump);
        // The lever is held until the attack is seen to start, so a melee with a direction still
        // has its lever if the unit reacts some updates after the press.
        if (e.sub_state == 0) press(u, e.step_lever);
        attack_step(u, -1, false);
        break;
    default: break;
    }
    evasion(u, 45);
}

// Empty because ma_move hands kinds 0x21 and 0x29 to the mech pilot before it gets to the table of
// routines.
void ma21_sub(PlWork*) {}
void ma29_sub(PlWork*) {}

namespace {

// The order in which a combo goes through its levers; jump_count is the index.
const u16 kComboLever[4] = {kEmLeverLeft, kEmLeverRight, kEmLeverDown, kEmLeverUp};

// Kind 0x22's four pod orders (0 home, 48 = 0x30 on its way home and left
// alone, else out: 32 and 33 the turret orders).
s8 part_state(PlWork* u, int i) { return s8(ma22_parts(u)->command[i]); }

// Kind 0x22, the attack timer ran out with a combo running: the next press,
// or the part launch once the presses are spent.
void ma22_combo_expiry(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.count == 0) {
        e.state = 3;
        e.sub_state = 0;
        e.jump_step = 0;
        e.count = 0;
        e.jump_count = s8((Rnd() & 3) + 1);
        return;
    }
    if (e.jump_count >= 0 && e.jump_count < 4) press(u, u16(kEmMelee | kComboLever[e.jump_count]));
    e.count--;
    e.jump_count++;
    // Asks the follow state for one more press in the next update. jump_count has already moved
    // on, so that press takes its lever from jump_count - 1.
    u->obj.param[0] = 1;
}

// Kind 0x22, the timer ran out without a combo: a shot, or a combo to come.
void ma22_choice(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (!attackable(u)) return;
    e.target = u->lock_target;
    int out = 0;
    for (int i = 0; i < 4; i++) out += part_state(u, i) != 0;
    const s8 k = ck(Ma22CkTypeTbl, u);
    // A combo needs all four pods at home, because it ends in a launch. A pod on its way home (48)
    // counts as out here, unlike in the recall steps of ma22_launch.
    if (k == 0 || out) {
        press(u, kEmShot);
        start_attack(u, 2);
    } else {
        // Choosing a combo presses nothing yet: jump_step only marks it as running, and the first
        // press waits for the next expiry of the attack timer.
        e.jump_step = 1;
        e.count = k;
        e.jump_count = 0;
    }
}

// Kind 0x22's part launch (state 3); `jump` is held in the later steps on the ground.
void ma22_launch(PlWork* u, u16 jump) {
    EmCtrlWork& e = u->em;
    switch (e.sub_state) {
    case 0:
        if (!u->lock_target) {
            // Without a lock-on, the target button is pressed at once, since count starts at 0,
            // and then every 45 updates until a target is set.
            if (e.count) e.count--;
            if (e.count == 0) {
                e.count = 45;
                press(u, kEmTarget);
            }
        } else {
            press(u, kEmSubWeapon);
            e.sub_state = 1;
            e.count = 60;
        }
        break;
    case 1:
        if (e.count) e.count--;
        // The limit of 60 updates keeps the state from hanging when the launch press does not make
        // the unit busy.
        if (busy(u) || e.count == 0) e.sub_state = 2;
        break;
    case 2:
        press(u, jump);
        if (!busy(u)) {
            // count is cleared along with sub_state so that, if the lock-on has been lost
            // meanwhile, the next round presses the target button without delay.
            if (--e.jump_count <= 0) e.sub_state = 3;
            else e.sub_state = 0, e.count = 0;
        }
        break;
    case 3: {
        press(u, jump);
        // Assumes no pod needs calling and is changed to 4 if one does. Melee is pressed here but
        // not in sub_state 4, so it is released between two recalls.
        e.sub_state = 5;
        for (int i : {2, 3, 1, 0}) {
            const s8 p = part_state(u, i);
            if (p != 0 && p != 48) {
                press(u, kEmMelee);
                e.sub_state = 4;
                break;
            }
        }
        break;
    }
    case 4: {
        press(u, jump);
        // Goes through the pods in the same order as sub_state 3. Pod 0 comes last there and has
        // no test here: if 2, 3 and 1 are not out, lever up is the one left for it.
        u16 lever = kEmLeverUp;
        for (int i : {2, 3, 1}) {
            // Out: neither home (0) nor on its way home (48).
            const s8 p = part_state(u, i);
            if (p != 0 && p != 48) {
                lever = i == 2 ? kEmLeverLeft : i == 3 ? kEmLeverRight : kEmLeverDown;
                break;
            }
        }
        press(u, lever);
        e.sub_state = 3;
        break;
    }
    case 5:
        press(u, jump);
        // Stricter than the recall test: pods on their way home (48) are waited for as well, so
        // following starts again only with all four at 0.
        if (!part_state(u, 0) && !part_state(u, 1) && !part_state(u, 2) && !part_state(u, 3)) e.state = 1, e.sub_state = 0;
        break;
    default: break;
    }
}

}  // namespace

void ma22_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0: ma_wait2(u, 1, 4.0f); break;
    case 1:
        follow_end_check(u, 25.0f, true);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            if (e.jump_step) ma22_combo_expiry(u);
            else ma22_choice(u);
        } else if (u->obj.param[0]) {
            // The second half of a combo press: the same lever and melee as in the update before,
            // now with jump. It takes the whole update, so the attack timer, the height band and
            // the steering stand still for it.
            u->obj.param[0] = 0;
            press(u, kEmJump);
            if (e.jump_count >= 1 && e.jump_count <= 4) press(u, u16(kEmMelee | kComboLever[e.jump_count - 1]));
        } else {
            e.at_ck0_timer--;
            const f32 h = stage_cap(EmFloorGet(u, 20.0f), 320.0f);
            if (campaign()) height_band(u, h, 40.0f, 60.0f);
            else height_band(u, h, 60.0f, 100.0f);
            ma_follow_sub(u);
        }
        break;
    case 2: attack_step(u, -1, false); break;
    case 3: ma22_launch(u, kEmJump); break;
    default: break;
    }
    evasion(u, 25);
    // Kept outside the circle of radius 230.0 about the field centre.
    const f32 c[4] = {968.0f, 0.0f, 968.0f, 0.0f};
    // The position is written directly, whatever state the unit is in. It is moved out along its
    // own bearing from the centre: at (1068, 968) it is 100 away on the x side and is put at
    // (1198, 968).
    if (hdist(c, u->obj.pos) <= 230.0f) {
        const s32 a = em_bearing(c, u->obj.pos);
        u->obj.pos[0] = 968.0f + 230.0f * gSin(a);
        u->obj.pos[2] = 968.0f + 230.0f * gCos(a);
    }
}

void ma23_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0:
        ma_wait(u, 1, 3.5f);
        // Keeps the tracking point off the low-x side of the field, with a limit that depends on
        // z: x is at least 1175 where z is below 895, and at least 990 elsewhere. The point (900,
        // 800) becomes (1175, 800) and (900, 1000) becomes (990, 1000).
        if (e.t_point[2] < 895.0f) {
            if (e.t_point[0] < 1175.0f) e.t_point[0] = 1175.0f;
        } else if (e.t_point[0] < 990.0f) {
            e.t_point[0] = 990.0f;
        }
        break;
    case 1:
        follow_end_check(u, 25.0f, false);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            if (attackable(u)) {
                e.target = u->lock_target;
                const ObjWork* t = u->lock_target;
                const bool under = t->pool == -1 && t->kind < 3 &&
                                   (reinterpret_cast<const PlWork*>(t)->act_flags & kActWater) != 0;
                // A target out of the water gets the sub weapon at any distance. One in the water
                // gets the melee within 85 or the shot within 220, and beyond that nothing is
                // started until the timer runs out again.
                if (!under) {
                    press(u, kEmSubWeapon);
                    start_attack(u, 2);
                } else if (EmAtRangeCheck(&u->obj, 0x10000, 0, 85.0f)) {
                    press(u, kEmMelee);
                    start_attack(u, 2);
                } else if (EmAtRangeCheck(&u->obj, 0x4000, 0, 220.0f)) {
                    press(u, kEmShot);
                    start_attack(u, 3);
                }
            }
            ma_follow_sub(u);
        } else {
            e.at_ck0_timer--;
            if (const ObjWork* t = u->lock_target) {
                const bool under = t->pool == -1 && t->kind < 3 &&
                                   (reinterpret_cast<const PlWork*>(t)->act_flags & kActWater) != 0;
                const f32 y = u->obj.pos[1];
                if (!under) {
                    if (e.sub_state == 0 && y <= -30.0f) e.sub_state = 1;
                    else if (e.sub_state == 1) {
                        press(u, kEmLeverDown);
                        if (y <= -20.0f) e.sub_state = 0;
                    }
                } else {
                    // The floor is read 10 ahead along the heading rather than under the unit, so
                    // the band of 16 to 24 already follows the ground the unit is coming to.
                    const f32 p[4] = {u->obj.pos[0] + 10.0f * gSin(u->obj.ang[1]), 8000.0f,
                                      u->obj.pos[2] + 10.0f * gCos(u->obj.ang[1]), 1.0f};
                    const f32 h = PlGetFloorHit(&u->obj, p);
                    height_band(u, h, 16.0f, 24.0f);
                }
            }
            ma_follow_sub(u);
        }
        break;
    case 2:
        press(u, kEmJump);
        attack_step(u, -1, false);
        break;
    case 3:
        // Shot is held for as long as the state lasts; the reload of 30 keeps it down for at least
        // 30 updates after the attack begins.
        press(u, kEmJump | kEmShot);
        attack_step(u, 30, true);
        break;
    default: break;
    }
    evasion(u, 45);
}

namespace {
// Kinds 0x24 and 0x25: the common frame with their ranges and bands.
void ma24_25(PlWork* u, bool k25) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0: ma_wait(u, 1, k25 ? 4.0f : 2.0f); break;
    case 1:
        follow_end_check(u, 25.0f, false);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            // Kind 0x25 also needs a clear wall check. The test for null comes first because the
            // wall check runs before attackable has looked at the target.
            const bool ok = k25 ? u->lock_target && !em_at_wall_ck(u, u->lock_target) && attackable(u) : attackable(u);
            if (ok) {
                e.target = u->lock_target;
                // Near, middle and far pick the weapon: melee within 125 (kind 0x25) or 100, the
                // shot up to 600 or 800, and the sub weapon for all that is left, including
                // targets outside the angle given to the checks.
                if (EmAtRangeCheck(&u->obj, 0x4000, 0, k25 ? 125.0f : 100.0f)) {
                    press(u, kEmMelee);
                    start_attack(u, k25 ? 2 : 4);
                } else if (EmAtRangeCheck(&u->obj, 0x4000, 0, k25 ? 600.0f : 800.0f)) {
                    press(u, kEmShot);
                    start_attack(u, k25 ? 3 : 2);
                } else {
                    press(u, kEmSubWeapon);
                    start_attack(u, k25 ? 2 : 3);
                }
                // Kind 0x25 goes into every attack with lever up, and states 2 and 3 keep it
                // pressed until the attack is over.
                if (k25) press(u, kEmLeverUp);
            }
            ma_follow_sub(u);
        } else if (e.retreat_state >= 2) {
            press(u, kEmLeverDown);
            ma_follow_sub(u);
        } else {
            e.at_ck0_timer--;
            const f32 h = stage_cap(EmFloorGet(u, 20.0f), 290.0f);
            if (k25) campaign() ? height_band(u, h, 10.0f, 28.0f) : height_band(u, h, 25.0f, 75.0f);
            else campaign() ? height_band(u, h, 5.0f, 10.0f) : height_band(u, h, 30.0f, 50.0f);
            ma_follow_sub(u);
        }
        break;
    case 2:
        if (k25) {
            press(u, kEmLeverUp | kEmJump);
            attack_step(u, -1, false);
        } else {
            press(u, kEmJump | kEmShot);
            attack_step(u, 64, true);
        }
        break;
    case 3:
        if (k25) {
            press(u, kEmLeverUp | kEmJump | kEmShot);
            attack_step(u, 64, true);
        } else {
            press(u, kEmJump);
            attack_step(u, -1, false);
        }
        break;
    case 4:
        press(u, kEmJump);
        combo_presses(u);
        break;
    default: break;
    }
    evasion(u, 45);
}
}  // namespace

void ma24_sub(PlWork* u) { ma24_25(u, false); }
void ma25_sub(PlWork* u) { ma24_25(u, true); }

void ma26_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0:
        ma_wait(u, 2, 2.0f);
        if (Sys->stage_no == 9) {
            static const f32 rects[3][4] = {
                {298.0f, 768.0f, 1063.0f, 1203.0f}, {943.0f, 1338.0f, 523.0f, 1248.0f}, {1198.0f, 1308.0f, 1093.0f, 1578.0f}};
            // On stage 9 a tracking point inside one of these blocks is moved to the block's
            // nearest edge, so the unit is not sent into it. The search stops at the first block
            // that holds the point.
            for (const f32* r : rects) {
                const f32* p = e.t_point;
                if (p[0] >= r[0] && p[0] <= r[1] && p[2] >= r[2] && p[2] <= r[3]) {
                    em_tar_p_ck_sub(e.t_point, r[0], r[1], r[2], r[3]);
                    break;
                }
            }
        }
        break;
    case 1: {
        follow_end_check(u, 20.0f, false);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            if (EmAtRangeCheck(&u->obj, 0x2000, 0, 300.0f)) {
                press(u, kEmShot);
                start_attack(u, 2);
            } else if (EmAtRangeCheck(&u->obj, 0x10000, 0, 200.0f)) {
                e.target = u->lock_target;
                const s8 k = ck(Ma26CkTypeTbl, u);
                if (k == 1) press(u, kEmSubWeapon);
                else if (k == 0) press(u, kEmMelee);
                start_attack(u, 2);
            }
        } else {
            e.at_ck0_timer--;
        }
        // The jump step, then the pursuit.
        const f32 ahead[4] = {u->obj.pos[0] + 35.0f * gSin(u->obj.ang[1]), 8000.0f,
                              u->obj.pos[2] + 35.0f * gCos(u->obj.ang[1]), 1.0f};
        const f32 floor = PlGetFloorHit(&u->obj, ahead);
        switch (e.jump_step) {
        case 0:
            // A jump over a step needs at least 4000 boost and ground ahead at least 10 higher.
            // Step 1 then holds jump until the unit is in the air, and step 2 holds it until the
            // unit is 30 above that ground or has landed.
            if (u->boost >= 4000 && floor >= u->obj.pos[1] + 10.0f) e.jump_step = 1;
            // For far points the unit travels by jumping. On the ground jump is pressed only when
            // follow_timer is odd, so it is released every other update and can be pressed afresh;
            // in the air it is held.
            if (hdist(u->obj.pos, e.t_point) >= 280.0f && (u->air_state || (e.follow_timer & 1))) press(u, kEmJump);
            break;
        case 1:
            press(u, kEmJump);
            if (u->air_state) e.jump_step = 2;
            break;
        case 2:
            if (!u->air_state) {
                e.jump_step = 0;
            } else {
                press(u, kEmJump);
                if (u->obj.pos[1] >= floor + 30.0f) e.jump_step = 0;
            }
            break;
        default: break;
        }
        em_tuijuu_sub(u);
        break;
    }
    case 2:
        if (u->air_state) press(u, kEmJump);
        attack_step(u, -1, false);
        break;
    default: break;
    }
}

// This kind keeps its height with jump instead of the levers: 80 to 125 above the floor, or 110 to
// 155 on stage 5 of the campaign. Below the band jump is pressed, and above it both jump and
// pursuit are left out so the unit can drop.
void ma27_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    bool skip_low_jump = false;
    switch (e.state) {
    case 0: ma_wait(u, 1, 6.5f); break;
    case 1:
        follow_end_check(u, 20.0f, false);
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            if (attackable(u)) {
                e.target = u->lock_target;
                // Within 150, measured flat, the sub weapon is used without a draw; farther out
                // the table gives melee or shot with equal chances.
                if (hdist(u->obj.pos, u->lock_target->pos) <= 150.0f) press(u, kEmSubWeapon);
                else press(u, ck(Ma27CkTypeTbl, u) == 1 ? kEmMelee : kEmShot);
                start_attack(u, 2);
            }
            em_tuijuu_sub(u);
        } else {
            e.at_ck0_timer--;
            const f32 h = EmFloorGet(u, 15.0f);
            const f32 lift = campaign() && Sys->stage_no == 5 ? 30.0f : 0.0f;
            const f32 low = h + 80.0f + lift, high = h + 125.0f + lift, y = u->obj.pos[1];
            switch (e.sub_state) {
            case 0:
                if (y <= low) e.sub_state = 1;
                else if (y >= high) e.sub_state = 2;
                em_tuijuu_sub(u);
                break;
            case 1:
                if (u->air_state || (e.follow_timer & 1)) press(u, kEmJump);
                if (y >= low) e.sub_state = 0;
                em_tuijuu_sub(u);
                break;
            case 2:
                if (y <= high) e.sub_state = 0;
                else skip_low_jump = true;
                break;
            default: break;
            }
        }
        break;
    case 2:
        em_tuijuu_sub(u);
        attack_step(u, -1, false);
        break;
    default: break;
    }
    // Applies in the wait and attack states as well, where no height band runs, so the unit does
    // not sink below 80 in those either. On the ground jump is again pressed only on odd
    // follow_timer values.
    if (!skip_low_jump && u->obj.pos[1] < EmFloorGet(u, 15.0f) + 80.0f && (u->air_state || (e.follow_timer & 1)))
        press(u, kEmJump);
}

void ma28_sub(PlWork* u) { ma28_body(u, Ma28CkTypeTbl); }
void ma2a_sub(PlWork* u) { ma28_body(u, Ma2ACkTypeTbl); }

// ---- space ----------------------------------------------------------------------------------------

void EmMaMoveSpace(PlWork* u) { ma_move(u, em_space::kSpace); }

namespace em_space {

namespace {

// The space follow state's end, the timer and the steering; true when the
// attack timer ran out this frame (the timer re-armed).
bool follow_common(PlWork* u, f32 near, f32 far) {
    EmCtrlWork& e = u->em;
    if (e.follow_timer) e.follow_timer--;
    if (e.follow_timer == 0 || STptDisCheck(u, 40.0f)) {
        e.state = 0;
        e.sub_state = 0;
        MaWaitTimerSet(u);
    }
    if (e.at_ck0_timer == 0) {
        MaAtTimerSet(u);
        return true;
    }
    e.at_ck0_timer--;
    // The names are qualified because the global functions have the same names and parameters; a
    // plain call would find those as well through the PlWork argument and be ambiguous.
    em_space::ma_follow_sub(u);
    em_space::ma_up_check(u, near, far);
    return false;
}

void ma24_25(PlWork* u, bool k25) {
    EmCtrlWork& e = u->em;
    const f32 near = k25 ? 16.0f : 12.0f, far = k25 ? 36.0f : 25.0f;
    switch (e.state) {
    case 0:
        em_space::ma_wait(u, 1, 1.0f);
        em_space::ma_up_check(u, near, far);
        break;
    case 1:
        if (!follow_common(u, near, far)) break;
        if (k25 ? u->lock_target && !em_space::em_at_wall_ck(u, u->lock_target) && attackable(u) : attackable(u)) {
            e.target = u->lock_target;
            if (SEmAtRangeCheck(&u->obj, k25 ? 0x4000 : 0x6000, 0, k25 ? 200.0f : 145.0f)) {
                press(u, kEmMelee);
                start_attack(u, k25 ? 2 : 4);
            } else if (SEmAtRangeCheck(&u->obj, k25 ? 0x4000 : 0x3000, 0, 800.0f)) {
                press(u, kEmShot);
                start_attack(u, k25 ? 3 : 2);
            } else {
                press(u, kEmSubWeapon);
                start_attack(u, k25 ? 2 : 3);
            }
        }
        em_space::ma_follow_sub(u);
        em_space::ma_up_check(u, near, far);
        break;
    // The state numbers mean the same as in the ground routine. The held shot, state 2 for kind
    // 0x24 and 3 for kind 0x25, gets the reload of 64 and waits it out; the other state ends as
    // soon as the unit is no longer busy.
    case 2: attack_step(u, k25 ? -1 : 64, !k25); break;
    case 3: attack_step(u, k25 ? 64 : -1, k25); break;
    case 4:
        combo_presses(u);
        break;
    default: break;
    }
    evasion(u, 45);
}

void ma28_body(PlWork* u, const s8 (&tbl)[8][16]) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0:
        em_space::ma_wait(u, 1, 1.0f);
        em_space::ma_up_check(u, 15.0f, 30.0f);
        break;
    case 1:
        if (!follow_common(u, 15.0f, 30.0f)) break;
        if (attackable(u) && SEmAtRangeCheck(&u->obj, 0x2000, 0, 800.0f)) {
            e.target = u->lock_target;
            const s8 k = ck(tbl, u);
            if (k == 1) press(u, kEmMelee);
            else if (k == 0) press(u, kEmShot);
            start_attack(u, 2);
        }
        em_space::ma_follow_sub(u);
        em_space::ma_up_check(u, 15.0f, 30.0f);
        break;
    case 2: attack_step(u, -1, false); break;
    default: break;
    }
    evasion(u, 45);
}

}  // namespace

void ma_wait(PlWork* u, s8 factor, f32 scale) { wait_with(u, kSpace, factor, scale); }

// Puts the point on a ring of radius 60 times scale, at one of 16 angles 22.5 degrees apart. Only
// radius and angle are kept, so the point can be worked out again while following.
void ma_wait2(PlWork* u, s8 factor, f32 scale) {
    EmCtrlWork& e = u->em;
    ObjWork* n = wait_step(u, factor);
    if (!n) return;
    e.tp_radius = 60.0f * scale;
    e.tp_angle = (Rnd() & 15) * 0x1000;
    em_space::ma_t_pt_set_sub(u, n);
    em_space::t_pt_range_check(u);
}

// The ring lies in the camera's own x-z plane, not in the world's: the target is taken into camera
// space, moved there by radius and angle, and brought back. Angle 0 moves it along the camera's z
// axis and 0x4000 along its x axis. Without a target the old point stays as it is.
void ma_t_pt_set_sub(PlWork* u, ObjWork* target) {
    EmCtrlWork& e = u->em;
    f32(*c)[4] = CameraWork[u->cfg.slot % kCameraWorkCount].mtx;
    // In a retreat the target no longer matters: the point is fixed at z -100 in the camera's
    // space and therefore moves along with the camera.
    if (e.retreat_state >= 2) {
        e.tp_radius = -100.0f;
        const sceVu0FVECTOR q = {0.0f, 0.0f, -100.0f, 1.0f};
        sceVu0ApplyMatrix(e.t_point, c, q);
        return;
    }
    if (!target) return;
    sceVu0FMATRIX inv;
    sceVu0InversMatrix(inv, c);
    sceVu0FVECTOR p;
    const sceVu0FVECTOR at = {target->pos[0], target->pos[1], target->pos[2], 1.0f};
    sceVu0ApplyMatrix(p, inv, at);
    const sceVu0FVECTOR q = {p[0] + e.tp_radius * gSin(e.tp_angle), p[1], p[2] + e.tp_radius * gCos(e.tp_angle), 1.0f};
    sceVu0ApplyMatrix(e.t_point, c, q);
}

void ma_follow_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    // Unlike on the ground, the point is worked out again in each update, so it follows both the
    // enemy and the camera.
    em_space::ma_t_pt_set_sub(u, e.target);
    em_space::t_pt_range_check(u);
    sceVu0FMATRIX inv;
    sceVu0InversMatrix(inv, u->base_mat);
    sceVu0FVECTOR l;
    const sceVu0FVECTOR at = {e.t_point[0], e.t_point[1], e.t_point[2], 1.0f};
    sceVu0ApplyMatrix(l, inv, at);
    const f32 len = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    // The test for a positive length avoids a division by zero when the unit is exactly on the
    // point. l[1] is not scaled because only x and z go into the angle.
    if (len > 0.0f) l[0] /= len, l[2] /= len;
    const s32 b = gArcTan2(l[0], l[2]) & 0xffff;
    if (b <= 0x1000 || b >= 0xf000) {
        press(u, kEmJump);
        if (e.follow_timer >= 31 && (u->obj.contact & 8)) e.follow_timer = 30;
    } else if (b <= 0x8000) {
        press(u, kEmLeverLeft);
    } else {
        press(u, kEmLeverRight);
    }
}

// Run it after the steering: it reads the levers already pressed in this update and does not press
// the opposite one. The result is 1 for as long as the detour lasts, even when its lever was held
// back.
s32 ma_up_check(PlWork* u, f32 near, f32 far) {
    EmCtrlWork& e = u->em;
    if (e.detour_timer == 0) {
        for (int i = 0; i < 5; i++) {
            // Five probes spread evenly from near to far along the unit's own z axis: 12 to 25
            // gives 12, 15.25, 18.5, 21.75 and 25. They are made only while no detour is running.
            const sceVu0FVECTOR q = {0.0f, 0.0f, near + f32(i) * (far - near) / 4.0f, 1.0f};
            sceVu0FVECTOR p;
            sceVu0ApplyMatrix(p, u->base_mat, q);
            if (!EmObstacleObject(p)) continue;
            e.detour_timer = 45;
            // Lever down comes up in two cases of four, left and right in one each. The loop goes
            // on after a hit, so a farther probe that also hits draws the lever again and the last
            // draw counts.
            const u8 r = Rnd() & 3;
            e.detour_lever = r < 2 ? kEmLeverDown : r == 2 ? kEmLeverLeft : kEmLeverRight;
        }
    }
    if (e.detour_timer == 0) return 0;
    e.detour_timer--;
    const u16 held = pad(u);
    const u16 bit = e.detour_lever;
    const bool blocked = (bit == kEmLeverDown && (held & kEmLeverUp)) || (bit == kEmLeverLeft && (held & kEmLeverRight)) ||
                         (bit == kEmLeverRight && (held & kEmLeverLeft));
    if (!blocked) press(u, bit);
    return 1;
}

void ma20_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0:
        em_space::ma_wait(u, 1, 1.0f);
        em_space::ma_up_check(u, 30.0f, 60.0f);
        break;
    case 1:
        // Unlike the other space routines, this one neither steers nor checks for obstacles in the
        // update in which the attack timer runs out.
        if (!follow_common(u, 30.0f, 60.0f) || !attackable(u)) break;
        e.target = u->lock_target;
        ma20_press(u, ck(Ma20CkTypeTbl, u));
        start_attack(u, 2);
        break;
    case 2:
        if (e.sub_state == 0) press(u, e.step_lever);
        attack_step(u, -1, false);
        break;
    default: break;
    }
    evasion(u, 45);
}

void ma22_sub(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.state) {
    case 0:
        em_space::ma_wait2(u, 1, 1.0f);
        em_space::ma_up_check(u, 24.0f, 40.0f);
        break;
    case 1:
        if (e.follow_timer) e.follow_timer--;
        if (e.follow_timer == 0 || STptDisCheck(u, 40.0f)) {
            // sub_state is left alone here, as in the ground routine for this kind, which is why
            // follow_common with its reset is not used.
            e.state = 0;
            MaWaitTimerSet(u);
        }
        if (e.at_ck0_timer == 0) {
            MaAtTimerSet(u);
            if (e.jump_step) ma22_combo_expiry(u);
            else ma22_choice(u);
        } else if (u->obj.param[0]) {
            u->obj.param[0] = 0;
            if (e.jump_count >= 1 && e.jump_count <= 4) press(u, u16(kEmMelee | kComboLever[e.jump_count - 1]));
        } else {
            e.at_ck0_timer--;
            em_space::ma_follow_sub(u);
            em_space::ma_up_check(u, 24.0f, 40.0f);
        }
        break;
    case 2: attack_step(u, -1, false); break;
    // Passing 0 makes the jump presses in the launch steps do nothing, so in space the unit
    // launches and recalls its pods without jump.
    case 3: ma22_launch(u, 0); break;
    default: break;
    }
    evasion(u, 45);
}

// The empty routines below are of two sorts: kinds 0x21 and 0x29 are flown by the pilot and do not
// get here, while 0x23, 0x26 and 0x27 do, and keep the empty pad that ma_move has just given them.
void ma21_sub(PlWork*) {}
void ma23_sub(PlWork*) {}
void ma24_sub(PlWork* u) { ma24_25(u, false); }
void ma25_sub(PlWork* u) { ma24_25(u, true); }
void ma26_sub(PlWork*) {}
void ma27_sub(PlWork*) {}
void ma28_sub(PlWork* u) { ma28_body(u, Ma28CkTypeTbl); }
void ma29_sub(PlWork*) {}
void ma2a_sub(PlWork* u) { ma28_body(u, Ma2ACkTypeTbl); }

}  // namespace em_space
