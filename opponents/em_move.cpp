// The CPU pilot of the ground battle: once per frame it writes the unit's pad
// word, through a 14-slot state machine (wait, follow, follow and fire, the
// attack and step states, the damage state).
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_ma.h"
#include "opponents/em_twin.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/floor.h"

// clang-format off
const f32 EmAirDshTTbl[kAiTypes] = {185, 185, 185, 185, 180, 165, 165, 240, 240, 185, 185, 165,
                                    165, 170, 165, 165, 220, 500, 50,  185, 185, 185, 500};
// The climb step of boost_travel indexes this with Rnd() & 7, so it must keep exactly eight
// entries. Values are heights above the floor.
const f32 EmAirDashRndY[8] = {20, 23, 25, 27, 28, 30, 32, 34};
const s8 EmMainWpTimeTbl[kAiTypes][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {46, 0, 0}, {46, 0, 0}, {46, 0, 0}, {48, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {46, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 48, 0}, {0, 48, 0}, {0, 0, 0}, {0, 0, 0}};
const s8 EmSubWpTimeTbl[kAiTypes][2] = {
    {40, 0}, {0, 0}, {40, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {32, 0}, {0, 0}, {48, 0}, {0, 0}, {0, 0}, {0, 0}};
// Picks the follow-up that step_s tries against a locked target: 0 goes to the main shot
// (sub-state 5), 1 to the sub weapon (6), 2 decides by distance, and -1 lands in the default
// branch, which leads to the melee (7). The index is row(u), not the raw unit type.
const s8 EmStepShTypeTbl[kAiTypes] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0};
// clang-format on

namespace {

using namespace em_twin;

// ---- state 0 ----------------------------------------------------------------------------------
void em_wait(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.sub_state) {
    case 0: {
        // A chance of 1 in 32 per frame. The rest of this case still runs, so the wait timer
        // running out below overwrites the 5 with 1 in the same frame.
        if (u->cfg.unit_type == 0 && u->cfg.variant == 2 && (Rnd() & 31) == 0) e.sub_state = 5;
        if (u->air_state) {
            if (em_step_ck_j(u)) return;
        } else {
            // With a capacity of 40 this triggers at 10 rounds or fewer. It returns before the
            // timer and the step check, so neither can disturb the shot jump that starts next
            // frame.
            if ((u->cfg.unit_type == 0x13 || u->cfg.unit_type == 0x14) && u->cfg.variant == 1 &&
                u->obj.search_marks == 0 && u->weapon[0].rounds <= u->weapon[0].capacity / 4) {
                e.sub_state = 2;
                return;
            }
            if (e.wait_timer > 0) {
                e.wait_timer--;
            } else {
                e.sub_state = 1;
                e.count = 30;
                EmGetNewTarget(u);
            }
            if (em_step_ck(u)) return;
        }
        // Tactic 8 may attack from the wait state at any time, tactic 9 only until EmMove has set
        // engaged.
        if (e.tactic == 8 || (e.tactic == 9 && e.engaged == 0)) em_attack_ck(u);
        return;
    }
    case 1:
        // A found target starts the follow at once. Without one the unit walks forward while the
        // count of 30 runs down, then follows anyway, so em_follow_set can be entered with a null
        // target.
        if (e.target) return em_follow_set(u);
        if (--e.count <= 0) return em_follow_set(u);
        press(u, kEmLeverUp);
        return;
    case 2:
        press(u, kEmShotJump);
        e.sub_state = 3;
        return;
    case 3:
        // The press of sub-state 2 shows its result one frame later. If no action began, this
        // frame presses nothing; since update clears the pad each frame, that is a release, and
        // sub-state 2 can then make a fresh press.
        if (in_action(u)) {
            e.sub_state = 4;
            press(u, kEmShotJump);
        } else {
            e.sub_state = 2;
        }
        return;
    case 4:
        if (!in_action(u)) e.sub_state = 0;
        return;
    case 5:
    case 6:
    case 7:
    case 8: return shot_jump(u);
    default: return;
    }
}

// ---- states 1 to 3: the movement part ------------------------------------------------------------
// Runs the follow movement; answers false when a branch stopped the frame
// (no tail). `fire` is the follow-and-fire variant. `no_attack` is set for
// the boost-travel frames that skip the attack check.
bool follow_move(PlWork* u, bool fire, bool* no_attack) {
    EmCtrlWork& e = u->em;
    // Only the plain follow may break off into an air step. With fire set this answers false
    // without calling the check, so the shot in progress keeps its movement.
    auto step_j = [&] { return !fire && em_step_ck_j(u); };
    switch (e.sub_state) {
    case 0:
        if (airborne(u)) {
            e.sub_state = 2;
            return true;
        }
        if (em_step_ck(u)) return false;
        if (e.state == 1 || fire) {
            // Within 15 of the tracking point a firing unit gets a new point, because going to
            // wait would drop the attack. The plain follow ends here.
            if (TptDisCheck(u, 15.0f)) {
                if (fire) {
                    em_t_point_set(u, e.target);
                    t_pt_range_check(u);
                } else {
                    EmWaitSet(u);
                }
            } else if (u->boost >= 4000) {
                // The probe distance is stored because sub-state 1 looks the same distance ahead
                // on later frames to decide when the jump has cleared the obstacle.
                e.probe_dist = 18.0f;
                if (em_jump_check(u, 18.0f, 8.0f)) {
                    e.sub_state = 1;
                    e.jump_step = 0;
                } else {
                    const f32 dx = e.t_point[0] - u->obj.pos[0], dz = e.t_point[2] - u->obj.pos[2];
                    // Boost travel starts only for points farther away than the row's limit. Row
                    // 18 has 50, so a point 60 away is flown to and one 40 away is walked to; rows
                    // with 500 nearly always walk.
                    if (std::sqrt(dx * dx + dz * dz) > EmAirDshTTbl[row(u)]) {
                        e.sub_state = 3;
                        e.jump_step = 0;
                    }
                }
            }
        }
        return true;
    case 1:
        if (e.jump_step == 0) {
            // The jump waits for the run flag. Boost travel enters this sub-state with jump_step 1
            // and so skips the wait, being in the air already.
            if (u->act_flags & kActRun) {
                press(u, kEmJump);
                e.jump_step = 1;
            }
            return true;
        }
        {
            // Looks probe_dist ahead along the unit's heading. The jump counts as cleared when the
            // unit is more than 8 above the floor there, nothing stands at that point 8 below its
            // height, and it touches no building. With a floor of 30 ahead it has to be above 38.
            const f32 d = e.probe_dist;
            const f32 p[4] = {u->obj.pos[0] + d * gSin(u->obj.ang[1]), u->obj.pos[1],
                              u->obj.pos[2] + d * gCos(u->obj.ang[1]), 1.0f};
            const f32 F = PlGetFloorHit(&u->obj, p);
            const f32 q[4] = {p[0], u->obj.pos[1] - 8.0f, p[2], 1.0f};
            if (u->obj.pos[1] > F + 8.0f && !EmObstacleObject(q) && !(u->obj.contact & kContactBuilding)) {
                e.sub_state = 2;
                e.jump_step = 0;
            } else if (u->act_flags & kActRun) {
                e.sub_state = 0;
                e.jump_step = 0;
            } else {
                press(u, kEmJump);
                if (u->boost <= 0) {
                    e.sub_state = 2;
                    e.jump_step = 0;
                }
                if (step_j()) return false;
                if (u->act_flags & kActAirDash) e.steer_skip = 1;
            }
        }
        return true;
    case 2:
        // Nothing is pressed while falling; the run flag, not the height, marks the landing.
        if (u->act_flags & kActRun) e.sub_state = 0;
        else if (step_j()) return false;
        return true;
    case 3:
        return true;   // boost travel: below
    default: return true;
    }
}

// Boost travel (sub-state 3); false when a branch stopped the frame.
bool boost_travel(PlWork* u, bool fire, bool* no_attack) {
    // jump_step carries the phases: 0 and 1 leave the ground, 2 climbs, 3 coasts to the top, 4 and
    // 5 press jump until the dash starts, 6 travels, 7 and 8 get past an obstacle in move kind 14.
    // Phases 2 to 5 set no_attack, so the attack check cannot replace the state before the dash is
    // running.
    EmCtrlWork& e = u->em;
    auto step_j = [&] { return !fire && em_step_ck_j(u); };
    // Move kind 14 counts as a started dash in phase 5 even without the air dash flag, and it has
    // its own branch in phase 6.
    const bool water = u->move_kind == 14;
    switch (e.jump_step) {
    case 0:
        press(u, kEmJump);
        e.jump_step = 1;
        return true;
    case 1:
        if (airborne(u)) {
            e.jump_step = 2;
            press(u, kEmJump);
        } else {
            e.jump_step = 0;
        }
        return true;
    case 2: {
        *no_attack = true;
        e.probe_dist = 18.0f;
        if (em_jump_check(u, 18.0f, 18.0f)) {
            e.sub_state = 1;
            e.jump_step = 1;
            // Returning false makes em_follow skip its tail, including steer, so the steering is
            // done here for this frame.
            em_tuijuu_sub(u);
            return false;
        }
        press(u, kEmJump);
        const f32 here[4] = {u->obj.pos[0], u->obj.pos[1], u->obj.pos[2], 1.0f};
        // The height is drawn again every frame, so the climb ends on the first frame whose draw
        // lies at or below the unit. At 26 above the floor three of the eight draws (20, 23, 25)
        // end it; at 34 all do. Type 0x12 climbs 10 higher.
        f32 H = PlGetFloorHit(&u->obj, here) + EmAirDashRndY[Rnd() & 7];
        if (u->cfg.unit_type == 0x12) H += 10.0f;
        if (u->obj.pos[1] >= H) e.jump_step = 3;
        else if (!airborne(u)) e.sub_state = 2;
        else if (step_j()) return false;
        return true;
    }
    case 3:
        *no_attack = true;
        if (step_j()) return false;
        // Jump stays released until the upward movement has run out, so phase 4 begins with a new
        // press.
        if (u->obj.vec[1] <= 0.0f) {
            e.jump_step = 4;
            e.steer_skip = 1;
        }
        return true;
    case 4:
        *no_attack = true;
        press(u, kEmJump);
        e.jump_step = 5;
        // Empty boost and landing are tested only in this phase. As a failed phase 5 comes back
        // here, the retry loop still ends when either happens.
        if (u->boost <= 0 || !airborne(u)) e.sub_state = 2;
        else if (step_j()) return false;
        return true;
    case 5:
        *no_attack = true;
        press(u, kEmJump);
        if (step_j()) return false;
        if ((u->act_flags & kActAirDash) || water) {
            e.jump_step = 6;
        } else {
            e.jump_step = 4;
            e.steer_skip = 1;
        }
        return true;
    case 6:
        if (water) {
            e.probe_dist = 28.0f;
            if (em_jump_check_a(u, 28.0f, 0.0f)) {
                e.steer_skip = 1;
                e.jump_step = 7;
                // Phase 7 leaves jump unpressed while these 30 frames run, then presses it and
                // hands over to phase 8. If the unit is still in water in move kind 14 after that,
                // phase 8 starts another 30 frames.
                e.jump_count = 30;
            } else {
                press(u, kEmJump);
                if (!airborne(u) || u->boost <= 0) e.sub_state = 2;
                else if (u->obj.contact & (kContactBody | kContactPush)) EmWaitSet(u);
                else if (TptDisCheck(u, 35.0f)) e.sub_state = 2;
            }
            return true;
        }
        e.probe_dist = 18.0f;
        if (em_jump_check(u, 18.0f, 0.0f)) {
            e.sub_state = 1;
            e.jump_step = 1;
            return true;
        }
        press(u, kEmJump);
        if (!airborne(u) || u->boost <= 0 || (u->obj.contact & (kContactBody | kContactPush))) {
            e.sub_state = 2;
        } else {
            if (step_j()) return false;
            // Travel stops at 35 from the point, well before the 15 that ends a follow on foot,
            // which leaves room to fall and walk the rest.
            if (TptDisCheck(u, 35.0f)) e.sub_state = 2;
        }
        return true;
    case 7:
        if (!airborne(u)) e.sub_state = 2;
        e.steer_skip = 1;
        if (e.jump_count > 0) e.jump_count--;
        else {
            press(u, kEmJump);
            e.jump_step = 8;
        }
        return true;
    case 8:
        if (!airborne(u)) e.sub_state = 2;
        e.steer_skip = 1;
        press(u, kEmJump);
        if (!(u->act_flags & kActWater)) {
            // Out of the water the unit continues as a jump already under way: jump_step 1 skips
            // the wait for the run flag.
            e.sub_state = 1;
            e.jump_step = 1;
        } else if (water) {
            e.jump_step = 7;
            e.jump_count = 30;
        }
        return true;
    default: return true;
    }
}

void steer(PlWork* u) {
    // The state is read again because a check earlier in the frame may have moved the unit out of
    // the follow states. A unit falling in move kind 14 is not steered.
    const s8 st = u->em.state;
    if (st < 1 || st > 3) return;
    if (u->move_kind != 14 || u->em.sub_state != 2 || u->air_state == 0) em_tuijuu_sub(u);
}

void em_follow(PlWork* u) {
    EmCtrlWork& e = u->em;
    bool no_attack = false;
    bool go = e.sub_state == 3 ? boost_travel(u, false, &no_attack) : follow_move(u, false, &no_attack);
    if (!go) return;
    // follow_move can answer true after sending the unit back to waiting, so the attack and
    // tracking point checks need the state tested once more.
    if (e.state == 1) {
        if (!no_attack) em_attack_ck(u);
        em_t_point_ck(u);
    }
    if (e.follow_timer > 0) e.follow_timer--;
    steer(u);
    if (e.state == 1 && e.sub_state == 0) {
        // After one reaction to a wall, building or large object, 60 follow frames on foot must
        // pass before the next, even if contact lasts. Otherwise em_push_hit would run on every
        // frame of contact.
        if (e.push_cool > 0) {
            e.push_cool--;
        } else if (u->obj.contact & (kContactBuilding | kContactLarge | kContactWall)) {
            e.push_cool = 60;
            em_push_hit(u);
            return;
        }
    }
    // The follow time's end sends the unit back to waiting whatever the
    // attack check chose in this frame.
    if (e.follow_timer == 0) EmWaitSet(u);
}


// ---- states 4 to 11 ---------------------------------------------------------------------------------

s32 cam_facing(const PlWork* u) { return (u->obj.ang[1] - u->cam_yaw) & 0xffff; }
// Angles are 16-bit with 0x10000 as a full turn, so adding 0x8000 gives the direction behind the
// unit.
u16 back_lever(const PlWork* u) { return em_lever_to(u, u->obj.ang[1] + 0x8000); }
// The sub-state is read once per frame, so a follow that switches to boost travel runs its first
// travel phase on the next frame.
bool move_part(PlWork* u, bool fire, bool* no_attack) {
    return u->em.sub_state == 3 ? boost_travel(u, fire, no_attack) : follow_move(u, fire, no_attack);
}

constexpr void (*kMaKinds[11])(PlWork*) = {ma20_sub, ma21_sub, ma22_sub, ma23_sub, ma24_sub, ma25_sub,
                                            ma26_sub, ma27_sub, ma28_sub, ma29_sub, ma2a_sub};

}  // namespace

// The shared em_twin states reach the ground routines through this table, which is why follow_at,
// fight_at, step, step_j, step_s and s_time_at take it as an argument. The values are positional,
// so a field added to EmTwin has to be added at the same place here.
const EmTwin kEmGround = {em_follow_set, em_at_wall_ck, em_tar_lev_sub, EmAtRangeCheck, 0x6800,   0x8000,
                          true,          false,         cam_facing,     em_tuijuu_sub,  back_lever, move_part,
                          em_at_ck_sub,  true,          EmMove,         kMaKinds,       em_ma_escape_sub, ma_wait2};

namespace em_twin {

// The shot jump of the wait state (sub-states 5 to 8).
void shot_jump(PlWork* u) {
    EmCtrlWork& e = u->em;
    switch (e.sub_state) {
    case 5:
        press(u, kEmShotJump);
        e.sub_state = 6;
        return;
    case 6:
        if (in_action(u)) {
            e.sub_state = 7;
            press(u, kEmShotJump);
            e.count = 90;
        } else {
            e.sub_state = 5;
        }
        return;
    case 7:
        press(u, kEmShotJump);
        // Hitting a unit of its own team ends the hold early; otherwise it lasts until the count
        // of 90 is used up.
        if (u->obj.given_hit && u->obj.last_victim && u->obj.last_victim->team == u->obj.team) e.sub_state = 8;
        if (e.count == 0) e.sub_state = 8;
        else e.count--;
        // Falls through so that a hold ended in this frame can also finish here, if the action is
        // already over. While sub-state 7 continues, the test below fails and nothing happens.
        [[fallthrough]];
    case 8:
        if (e.sub_state == 8 && !in_action(u)) {
            e.sub_state = 1;
            e.count = 30;
            EmGetNewTarget(u);
        }
        return;
    default: return;
    }
}

void follow_at(PlWork* u, const EmTwin& t) {
    // Two machines run side by side: sub_state and jump_step move the unit, fire_step works the
    // weapon. Neither may use the other's fields.
    EmCtrlWork& e = u->em;
    bool no_attack = false;
    t.move(u, true, &no_attack);
    // The movement may have changed the state, for example into a step. The shot is then
    // abandoned, and no button may be added to that state's pad.
    if (e.state != 2 && e.state != 3) return;
    t.tuijuu_sub(u);
    if (e.reflex_delay2 > 0) {
        e.reflex_delay2--;
        return;
    }
    const bool main = e.state == 2;
    const u16 button = main ? kEmShot : sub_chord(u);
    switch (e.fire_step) {
    case 0:
        // During boost travel the main shot waits for phase 6, the steady dash, because the
        // earlier phases still need their jump presses. The sub weapon instead waits until move
        // kinds 10 and 13 are over.
        if (main ? (e.sub_state != 3 || e.jump_step == 6) : (u->move_kind != 10 && u->move_kind != 13))
            e.fire_step = 1;
        return;
    case 1:
        press(u, button);
        // A time of 0 makes this a single tap. A time of 46 holds the button for 47 frames: this
        // one and 46 in step 2.
        e.count = main ? main_time(u) : sub_time(u);
        if (e.count == 0) {
            e.fire_step = 3;
            e.count = 60;
        } else {
            e.fire_step = 2;
        }
        return;
    case 2:
        if (e.count == 0) {
            e.fire_step = 3;
            e.count = 60;
        } else {
            press(u, button);
            e.count--;
        }
        return;
    case 3:
        // Gives the action up to 60 frames to begin. If it never does, step 4 finds no action and
        // returns to the follow, so a refused shot cannot hold the unit here.
        if (in_action(u)) e.fire_step = 4;
        else if (e.count == 0) e.fire_step = 4;
        else e.count--;
        return;
    case 4:
        if (!in_action(u)) {
            // Only the state goes back to 1. sub_state, jump_step and follow_timer are left alone,
            // so a jump or boost travel continues without a restart.
            e.state = 1;
            e.fire_step = 0;
        }
        return;
    default: return;
    }
}

void fight_at(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    if (u->cfg.unit_type == 0x11) {
        press(u, t.back_lever(u));
        switch (e.sub_state) {
        case 0: press(u, kEmMelee); e.sub_state = 1; return;
        case 1:
            if (in_action(u)) {
                e.sub_state = 2;
                press(u, kEmMelee);
            } else {
                e.sub_state = 0;
            }
            return;
        default:
            if (!in_action(u)) EmWaitSet1(u);
            else press(u, kEmMelee);
            return;
        }
    }
    switch (e.sub_state) {
    case 0:
        e.sub_state = 1;
        e.count = 60;
        [[fallthrough]];
    case 1:
        t.tar_lev_sub(u);
        e.count--;
        // Turns toward the target for up to 60 frames and strikes as soon as there is a lock, or
        // without one when the time is up.
        if (u->lock_target || e.count <= 0) {
            e.sub_state = 2;
            press(u, kEmMelee);
            e.count = 45;
        }
        return;
    case 2:
        t.tar_lev_sub(u);
        if (in_action(u)) {
            e.sub_state = 3;
            // From here on count no longer measures time: combo keeps the last seen hit parameter
            // in it, and 0 means none yet.
            e.count = 0;
        } else if (--e.count <= 0) {
            e.sub_state = 3;
        }
        return;
    case 3: {
        if (u->cfg.unit_type == 0x12) {
            if (!in_action(u)) EmWaitSet1(u);
            return;
        }
        combo(u);
        if (in_action(u) || u->air_state) return;
        const ObjWork* h = u->obj.last_victim;
        // Without a victim, or against a battleship, the unit always steps back. Otherwise right,
        // left, back and going to wait have a chance of one in four each.
        if (!h || h->kind == OBJ_BATTLESHIP) return step_with(u, kEmLeverDown);
        switch (Rnd() & 3) {
        case 3: return step_with(u, kEmLeverRight);
        case 2: return step_with(u, kEmLeverLeft);
        case 1: return step_with(u, kEmLeverDown);
        default: return EmWaitSet1(u);
        }
    }
    default: return;
    }
}

f32 step_reach(const PlWork* u) {
    const u8 t = u->cfg.unit_type;
    // Kinds from 0x20 wrap every 11 rows: 0x2A reads row 10, 0x2B row 0 again. In the other table,
    // types of 21 and above fall back to row 0.
    if (t >= 0x20) return MaNearAtckRange[(t - 0x20) % 11][0];
    return PlNearAtckRange[t < 21 ? t : 0][t == 0x0B ? 12 : 11][0];
}

void combo(PlWork* u) {
    EmCtrlWork& e = u->em;
    const ObjWork* h = u->obj.last_victim;
    // Presses melee once for each new hit parameter, and only while the last victim is a living
    // enemy of an accepted kind. The parameter is kept as a signed byte and read back unsigned:
    // 200 is stored as -56 and compares as 200 again, so it is not taken for a new hit.
    if (u->obj.given_hit && s32(u->obj.given_param) != s32(u8(e.count)) && h && h->team != u->obj.team &&
        h->kind <= kind_limit() && h->vital > 0) {
        press(u, kEmMelee);
        e.count = s8(u->obj.given_param);
    }
}

void step_with(PlWork* u, u16 lever) {
    // The lever must be set before state 8 runs, since its double tap reads step_lever on the
    // first frame; set_state does not touch it.
    u->em.step_lever = lever;
    em_step_s_set(u);
    EmReflexCtr0Set(u);
}


void weapon_attack(PlWork* u, bool main) {
    EmCtrlWork& e = u->em;
    const u16 button = main ? kEmShot : sub_chord(u);
    switch (e.sub_state) {
    case 0:
        press(u, button);
        e.sub_state = 1;
        return;
    case 1:
        if (in_action(u)) {
            e.sub_state = 2;
            press(u, button);
            e.count = main ? main_time(u) : sub_time(u);
        } else {
            // Going back without pressing makes this frame the release between two tries.
            e.sub_state = 0;
        }
        return;
    case 2:
        if (e.count == 0) e.sub_state = 3;
        else {
            press(u, button);
            e.count--;
        }
        return;
    case 3:
        // The key time is compared for exact equality, so this opens only on a frame standing at
        // 19.0, and only if bit 0 of given_hit is clear. Sub-state 4 then holds the lever right
        // until the action ends.
        if (!main && u->cfg.unit_type == 6 && in_action(u) && u->mot_u.key_time == 19.0f && !(u->obj.given_hit & 1)) {
            press(u, kEmLeverRight | kEmSubWeapon);
            e.sub_state = 4;
            return;
        }
        if (!in_action(u)) EmWaitSet1(u);
        return;
    case 4:
        press(u, kEmLeverRight);
        if (!in_action(u)) EmWaitSet1(u);
        return;
    default: return;
    }
}

// The double tap of a step: 0 and 2 press, 1 releases, 3 waits for the step
// bit. Answers true while the tap runs (sub-states 0 to 3).
static bool double_tap(PlWork* u, u16 bit, s8 count_after) {
    EmCtrlWork& e = u->em;
    switch (e.sub_state) {
    case 0:
    case 2:
        press(u, e.step_lever);
        e.sub_state++;
        return true;
    case 1:
        e.sub_state = 2;
        return true;
    case 3:
        // If the step did not start, only the second tap is repeated. This function presses
        // nothing in sub-state 3, so that frame separates the presses.
        if (u->act_flags & bit) {
            e.sub_state = 4;
            e.count = count_after;
        } else {
            e.sub_state = 2;
        }
        return true;
    default: return false;
    }
}

void step(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    // In the air a ground step cannot be entered, so the unit follows instead. Once both taps are
    // out, air no longer breaks it off.
    if (e.sub_state <= 2 && u->air_state) return t.follow_set(u);
    if (double_tap(u, kActStep, u->cfg.unit_type == 0x12 ? 20 : 45)) return;
    press(u, e.step_lever);
    if (!(u->act_flags & kActStep) || e.count == 0) EmWaitSet1(u);
    else e.count--;
}

void step_j(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    if (!u->air_state) return t.follow_set(u);
    press(u, kEmJump);
    // Sub-state 3 is handled here and not in double_tap because move kind 14 may also count as a
    // started dash, and because the hold runs on jump_count.
    if (e.sub_state == 3) {
        if ((u->act_flags & kActAirDash) || (t.dash_kind && u->move_kind == 14)) {
            e.sub_state = 4;
            e.jump_count = 30;
        } else {
            e.sub_state = 2;
        }
        return;
    }
    if (double_tap(u, kActAirDash, 0)) return;
    press(u, e.step_lever);
    if (--e.jump_count <= 0) {
        // After 30 frames the unit joins boost travel at phase 5, where the running dash is
        // recognised and travel goes on. em_follow_set would reset sub_state to 0 and lose the
        // dash.
        e.state = 1;
        e.sub_state = 3;
        e.jump_step = 5;
    }
}

void step_s(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    if (e.sub_state <= 3) {
        if (e.sub_state <= 2 && u->air_state) return EmWaitSet1(u);
        // The answer is not needed: in sub-states 0 to 3 the tap always uses up the frame.
        double_tap(u, kActStep, u->cfg.unit_type == 0x12 ? 20 : 45);
        return;
    }
    const u8 type = u->cfg.unit_type;
    switch (e.sub_state) {
    case 4: {
        press(u, e.step_lever);
        if (type != 0x11 && type != 0x12) {
            if (e.at_ck0_timer > 0) {
                e.at_ck0_timer--;
            } else {
                // The timer is renewed before the test, so a failed search also costs a full
                // interval. The search reaches only 0.8 of the unit's melee range.
                EmAtCk0TimerSet(u);
                ObjWork* c = t.range_check(&u->obj, t.step_arc, 0, 0.8f * step_reach(u));
                if (c && !t.at_wall_ck(u, c) && em_at_friend_ck(u)) {
                    e.target = c;
                    em_step_at_set(u);
                    return;
                }
            }
        }
        if (e.at_ck1_timer > 0) {
            e.at_ck1_timer--;
        } else {
            EmAtCk1TimerSet(u);
            ObjWork* L = u->lock_target;
            if (L && em_attackable(L)) {
                // The locked unit stays the target even if the tests below find no attack to make.
                e.target = L;
                if (em_at_friend_ck(u) && !t.at_wall_ck(u, L)) {
                    s8 next = 0;
                    // Stays true when EmReflexCtr1Set is to choose the delay before the attack.
                    // The close-range choices clear it to keep their fixed delays of 20 and 18
                    // frames.
                    bool drawn = true;
                    const f32 D = EmDistGet(&u->obj, L);
                    switch (EmStepShTypeTbl[row(u)]) {
                    case 0:
                        // Type 0x12 needs at least 5 rounds, the others one. Type 0 from variant 2
                        // up also shoots only within 45.
                        if (type == 0x12 ? u->weapon[0].rounds >= 5 : u->weapon[0].rounds > 0) {
                            if (type == 0 && u->cfg.variant >= 2) {
                                if (D <= 45.0f) {
                                    next = 5;
                                    drawn = false;
                                    e.reflex_delay2 = 20;
                                }
                            } else {
                                next = 5;
                            }
                        }
                        break;
                    case 1:
                        if (u->weapon[1].rounds > 0) next = 6;
                        break;
                    case 2:
                        if (D <= 45.0f) {
                            next = 6;
                            drawn = false;
                            e.reflex_delay2 = 18;
                        } else if (u->weapon[0].rounds > 0) {
                            next = 5;
                        }
                        break;
                    default:
                        if (u->weapon[1].rounds > 0) next = 7;
                        break;
                    }
                    if (next) {
                        e.sub_state = next;
                        // Sub-states 5 to 7 use jump_step as their own phase counter, so it has to
                        // start at 0.
                        e.jump_step = 0;
                        if (drawn) EmReflexCtr1Set(u);
                        return;
                    }
                }
            }
        }
        if (!(u->act_flags & kActStep) || e.count == 0) EmWaitSet1(u);
        else e.count--;
        return;
    }
    case 5:
    case 6: {
        const bool main = e.sub_state == 5;
        const u16 button = main ? kEmShot : kEmSubWeapon;
        const u16 lever = e.step_lever;
        // The lever is pressed again on every frame, also during the delay, to keep the step going
        // underneath the shot.
        press(u, lever);
        if (e.reflex_delay2 > 0) {
            e.reflex_delay2--;
            return;
        }
        switch (e.jump_step) {
        case 0:
            press(u, button);
            e.count = main ? main_time(u) : sub_time(u);
            e.jump_step = 1;
            return;
        case 1:
            if (e.count > 0) {
                press(u, button);
                e.count--;
            } else {
                e.jump_step = 2;
                e.count = 60;
            }
            return;
        case 2:
            if (in_action(u) || --e.count <= 0) {
                e.jump_step = 3;
                e.count = 45;
            }
            return;
        case 3:
        case 4: {
            // Remembers whether time was left before the decrement, so the type 6 follow-up is
            // possible only during the 45 frames of this phase.
            const bool had = e.count > 0;
            if (e.count > 0) e.count--;
            if (e.jump_step == 3 && !main && type == 6 && had && u->mot_u.key_time == 19.0f &&
                !(u->obj.given_hit & 1)) {
                // Assigned directly rather than pressed, so the step lever from the top of this
                // case is replaced and not combined with the right lever.
                u->pad.held = kEmLeverRight | kEmSubWeapon;
                e.jump_step = 4;
                return;
            }
            if (e.jump_step == 4) u->pad.held = kEmLeverRight;
            // The action must be over, and in addition either the step has ended or the 45 frames
            // have run out.
            if (!in_action(u) && (!(u->act_flags & kActStep) || e.count == 0)) EmWaitSet1(u);
            return;
        }
        default: return;
        }
    }
    case 7:
        press(u, e.step_lever);
        if (e.reflex_delay2 > 0) {
            e.reflex_delay2--;
            return;
        }
        if (e.jump_step == 0) {
            e.jump_step = 1;
            e.count = 30;
        } else if (e.jump_step == 1) {
            if (e.count > 0) {
                e.count--;
                press(u, kEmMelee);
            } else {
                e.jump_step = 2;
            }
        } else if (!in_action(u) && !(u->act_flags & kActStep)) {
            EmWaitSet1(u);
        }
        return;
    default: return;
    }
}

void step_at(PlWork* u) {
    EmCtrlWork& e = u->em;
    press(u, e.step_lever);
    switch (e.sub_state) {
    case 0: {
        // Holds the strike back during the early part of the step. With act_sel at 12, a key time
        // of 9 still waits (11 < 12) and 10 lets the strike through.
        const bool young = u->act_timer != 0.0f && u->mot_l.key_time + 2.0f < f32(u->act_sel);
        if (young) {
            if (!(u->act_flags & kActStep)) EmWaitSet1(u);
            return;
        }
        ObjWork* L = u->lock_target;
        if (L && em_attackable(L)) {
            const f32 dx = L->pos[0] - u->obj.pos[0], dz = L->pos[2] - u->obj.pos[2];
            if (std::sqrt(dx * dx + dz * dz) <= 0.8f * step_reach(u)) {
                e.sub_state = 1;
                press(u, u->cfg.unit_type == 0x0B ? kEmMeleeJump : kEmMelee);
                e.count = 45;
            }
        }
        return;
    }
    case 1:
        if (in_action(u)) {
            e.sub_state = 2;
            // Clears the count for combo, which uses it as the last hit parameter.
            e.count = 0;
        } else if (--e.count <= 0) {
            EmWaitSet1(u);
        }
        return;
    case 2:
        combo(u);
        if (!in_action(u) && u->air_state == 0) EmWaitSet1(u);
        return;
    default: return;
    }
}

void s_time_at(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    switch (e.sub_state) {
    case 0:
        t.tar_lev_sub(u);
        e.sub_state = 1;
        return;
    case 1:
        t.tar_lev_sub(u);
        press(u, kEmMeleeJump);
        e.count = 45;
        e.sub_state = 2;
        return;
    case 2:
        t.tar_lev_sub(u);
        if (in_action(u) || --e.count <= 0) {
            e.sub_state = 3;
            e.count = 0;
        }
        return;
    case 3: {
        const ObjWork* h = u->obj.last_victim;
        // Like combo, but it watches given_hit and stores it every frame, also when nothing is
        // pressed. Values of 0, 1, 1, 0, 1 therefore press melee twice, because the return to 0
        // makes the next 1 new again.
        if (u->obj.given_hit && s32(u->obj.given_hit) != s32(u8(e.count)) && h && h->team != u->obj.team &&
            h->kind <= kind_limit() && h->vital > 0)
            press(u, kEmMelee);
        e.count = s8(u->obj.given_hit);
        if (in_action(u) || u->air_state) return;
        switch (Rnd() & 3) {
        case 3: return step_with(u, kEmLeverRight);
        case 2: return step_with(u, kEmLeverLeft);
        case 1: return step_with(u, kEmLeverDown);
        default: return EmWaitSet1(u);
        }
    }
    default: return;
    }
}

}  // namespace em_twin

namespace {

// The state table takes functions with the unit as their only argument, so these wrappers supply
// the ground table or the weapon choice.
void em_follow_at(PlWork* u) { follow_at(u, kEmGround); }
void em_fight_at(PlWork* u) { fight_at(u, kEmGround); }
void em_main_wp_at(PlWork* u) { weapon_attack(u, true); }
void em_sub_wp_at(PlWork* u) { weapon_attack(u, false); }
void em_step(PlWork* u) { step(u, kEmGround); }
void em_step_j(PlWork* u) { step_j(u, kEmGround); }
void em_step_s(PlWork* u) { step_s(u, kEmGround); }
void em_step_at(PlWork* u) { step_at(u); }
void em_s_time_at(PlWork* u) { s_time_at(u, kEmGround); }

// The index is em.state, so the order must match the numbers written by the setters below. States
// 2 and 3 share a function that tells them apart itself, 12 is empty and skipped by update, and 13
// is entered from update on a hit.
constexpr em_twin::StateFn kStates[14] = {em_wait,      em_follow,   em_follow_at, em_follow_at, em_fight_at,
                                          em_main_wp_at, em_sub_wp_at, em_step,    em_step_s,    em_step_j,
                                          em_step_at,   em_s_time_at, nullptr,     em_damage};

}  // namespace

// ---- setters --------------------------------------------------------------------------------------
namespace {
// Resets only sub_state. count, jump_step and fire_step keep their old values, so each state has
// to set those it uses.
void set_state(PlWork* u, s8 s) {
    u->em.state = s;
    u->em.sub_state = 0;
}
}  // namespace
void em_follow_set(PlWork* u) {
    set_state(u, 1);
    u->em.follow_timer = 300;
    em_t_point_set(u, u->em.target);
    t_pt_range_check(u);
}
// Leaves sub_state as it is, unlike the setters built on set_state, so the shot is laid over the
// movement already running.
void em_flw_m_at_set(PlWork* u) {
    u->em.state = 2;
    u->em.fire_step = 0;
}
void em_flw_s_at_set(PlWork* u) {
    u->em.state = 3;
    u->em.fire_step = 0;
}
void em_rev_at_set(PlWork* u) { set_state(u, 4); }
void em_main_wp_at_set(PlWork* u) { set_state(u, 5); }
void em_sub_wp_at_set(PlWork* u) { set_state(u, 6); }
void em_step_set(PlWork* u) { set_state(u, 7); }
void em_step_s_set(PlWork* u) { set_state(u, 8); }
void em_step_j_set(PlWork* u) { set_state(u, 9); }
void em_step_at_set(PlWork* u) { set_state(u, 10); }
void em_s_time_at_set(PlWork* u) { set_state(u, 11); }

namespace em_twin {

bool update(PlWork* u, const StateFn* states, void (*retrack)(PlWork*), void (*tar_sub)(PlWork*)) {
    EmCtrlWork& e = u->em;
    // Cleared before the phase test, so a unit outside its main phase has an empty pad. Every
    // state relies on this: a button not pressed again in a frame is released.
    u->pad.held = 0;
    std::memset(u->pad._08, 0, sizeof u->pad._08);
    if (u->obj.phase != PHASE_MAIN) return false;
    const s8 old = e.tactic;
    const s32 side = u->obj.team & 1;
    // Decides whether the side's team tactic replaces the unit's own: in kind 2 only for wingman
    // 1, in kind 1 with at least one human on the side, in the others with exactly one.
    switch (Sys2->game_kind) {
    case 2:
        if (u->cfg.wingman == 1) e.tactic = Sys->team_tactic[side];
        break;
    case 1:
        if (Sys->side_humans[side] >= 1) e.tactic = Sys->team_tactic[side];
        break;
    default:
        if (Sys->side_humans[side] == 1) e.tactic = Sys->team_tactic[side];
        break;
    }
    if (e.tactic != old) {
        // The new target has to be chosen before retrack, which places the tracking point from
        // em.target.
        EmGetNewTarget(u);
        EmAtCk0TimerSet(u);
        EmAtCk1TimerSet(u);
        EmEvaTimerSet(u);
        retrack(u);
    }
    if (u->obj.hit_result && (u->act_flags & kActHit)) {
        e.state = 13;
        e.sub_state = 0;
        // Both delays are dropped so that the damage state runs in this same frame instead of
        // waiting for a pending reaction.
        e.reflex_delay = e.reflex_delay2 = 0;
    }
    // A held timer is set back to 100 every frame, so counting it down in a state never brings it
    // to 0 and the check behind it does not come up.
    if (e.hold_at_ck0) e.at_ck0_timer = 100;
    if (e.hold_at_ck1) e.at_ck1_timer = 100;
    if (e.hold_eva) e.eva_timer = 100;
    // While the reaction delay runs, neither the target handling nor the state is called, and the
    // states add nothing to the pad.
    if (e.reflex_delay > 0) {
        e.reflex_delay--;
    } else {
        tar_sub(u);
        if (e.state >= 0 && e.state < 14 && states[e.state]) states[e.state](u);
    }
    return true;
}

}  // namespace em_twin

void EmMove(PlWork* u) {
    auto retrack = [](PlWork* w) {
        em_t_point_set(w, w->em.target);
        t_pt_range_check(w);
    };
    if (!em_twin::update(u, kStates, retrack, em_tar_sub)) return;
    EmCtrlWork& e = u->em;
    // This function only ever sets the flag: once the target has been within 60, tactic 9 stops
    // attacking out of the wait state.
    if (e.tactic == 9 && e.engaged == 0 && e.target && EmDistGet(&u->obj, e.target) <= 60.0f) e.engaged = 1;
    // Runs after the state has written its buttons, and also during a reaction delay, since update
    // answers true then as well.
    em_escape_sub(u);
}
