// End to end in the battle-update harness on stage 0: two mechs of the disc
// set up by Pl_Init_Ground, their body shapes registered, the hit check of
// every update pairing and pushing them and keeping them out of walls and
// on the floor; a melee attack whose list is registered as a motion entry
// registers it (the disc's motion tables name no attack list yet), the
// reaction it starts played by the real movers through knock-back, landing,
// get-up and footwork; slides, rolls, the combo lock and three deaths with
// their breaks and the over state.
//
// This program's unit driver (unit_driver below, put in PlayerMoveMain's hook
// for every test of the program) stands in for the unit's battle frame: it sets the units up, runs a unit in the damage or death mode
// through PlDamageL or PlDieMov, otherwise follows the test's plan (walks,
// drops, attacks, the lever), steps the motions and builds the pose.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "unit/pl_act.h"
#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/battle_loaders.h"
#include "services/pad.h"
#include "tests/common/no_shield.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_damage.h"
#include "unit/pl_die.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_trans.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/pose.h"

namespace {

struct Plan {
    f32 start[2][3] = {{1000, 2, 1000}, {1040, 2, 1000}};
    s32 yaw[2] = {0x4000, -0x4000};
    // Called for a unit outside the damage and death modes, before its
    // motions step.
    std::function<void(PlWork*, u32)> drive;
};
Plan plan;
u32 update_no = 0;
bool set_up_done = false;

void entry(PlWork* u) {
    pl_parmset(u);
    pl_parmset1(u);
    u->obj.trans = PlayerTrans;
    u->weapon_in_hand = 1;
    u->hand_model[0] = u->hand_model[1] = 0xff;
    u->part_bits = PlTransBit[u->cfg.unit_type];
    PlMotBaseSet(u);
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
    const s32 slot = u->cfg.slot & 1;
    std::memcpy(u->obj.pos, plan.start[slot], 12);
    std::memcpy(u->obj.old_pos, u->obj.pos, 16);
    u->obj.ang[1] = plan.yaw[slot];
    PlMakeMatNow(u);
}

// The driver's per-frame counters (protection, the hit-off byte it clears,
// the recent-damage timers, the get-up window), and its frame start: the
// previous position and motion times, then, for a unit in the damage or death
// mode, PlDamageL or PlDieMov (true then).
void unit_counters(PlWork* u) {
    if (u->invul_time > 0.0f) {
        u->invul_time -= 1.0f;
        if (u->invul_time <= 0.0f) {
            u->invul_time = 0.0f;
            if (u->obj.hit_off == 0x80) u->obj.hit_off = 0;
        }
    }
    for (f32* t : {&u->hit_window, &u->hit_window2, &u->wake_time})
        if (*t > 0.0f) *t = *t > 1.0f ? *t - 1.0f : 0.0f;
}

bool damage_frame(PlWork* u) {
    ObjWork& o = u->obj;
    std::memcpy(o.old_pos2, o.old_pos, sizeof o.old_pos);
    std::memcpy(o.old_pos, o.pos, sizeof o.pos);
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
    if (u->mode_l == kModeDamage) PlDamageL(u);
    else if (u->mode_l == kModeDie) PlDieMov(u);
    else return false;
    return true;
}

// The driver's counters and its damage and death modes; the plan
// otherwise.
void frame(PlWork* u) {
    ObjWork& o = u->obj;
    unit_counters(u);
    if (!damage_frame(u)) {
        if (plan.drive) plan.drive(u, update_no);
        PlMotMoveAll(u);
    }
    if (o.phase >= PHASE_ERASE) {
        o.trans_req = 0;
        return;
    }
    PlMakeMatNow(u);
    std::memcpy(o.mtx, u->parts_mtx[0], sizeof o.mtx);
    o.trans_req = 1;
}

void unit_driver() {
    KX_TRACE_CALL("PlayerMoveMain");
    if (set_up_done) update_no++;
    set_up_done = true;
    for (int slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        if (slot == 0) u->obj.trans_req = 0;
        if (u->obj.alive != 1 || !unit_is_mech(u->cfg.unit_type)) continue;
        if (u->obj.phase == 0) {
            Pl_Init_Ground(u);
            entry(u);
            continue;
        }
        frame(u);
    }
}

// Every test of this program runs its units through the driver above.
const bool unit_driver_in = (PlayerMoveMain_hook = unit_driver, true);

constexpr u8 kMeleeRow = 1;

// The melee row of the disc's type-0 attack block, as the test writes it: a
// knock-back of push power 4 that a body hit turns into reaction kind 1.
AtckRow* melee_row(s32 block = 0) {
    return reinterpret_cast<AtckRow*>(ee_ptr(kHitAttackArea + 0x1000u * u32(block) + 16u * kMeleeRow));
}
void write_melee_row() {
    for (s32 block : {0, 2}) {
        AtckRow* r = melee_row(block);
        std::memset(r, 0, sizeof *r);
        r->damage = 60;
        r->impact = 60;
        r->reaction = 2;
        r->hit_stop = 6;
        r->hit_kind = 3;
        r->hit_sound = 1;
        r->push_power = 4;
        r->death_sel = 2;
        r->dir_mode = 2;
        r->expl_break = 0x32;
    }
}

// The harness runs the battle body without a game flow or a stage set-up: the
// progress code of a running battle is set as the flows set it, the stage
// centre (the middle of the floor field) as the stage set-up does.
HarnessConfig two_mechs() {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x02, 0, 0, 1, 1};
    c.calls.push_back({1, HarnessPoint::kUnitMove, [] {
                           Sys2->progress = 107;
                           StageWork.stage_centre[0] = StageWork.stage_centre[2] = 970.0f;
                       }});
    return c;
}

// One trace line per update with the damage state of both units.
void trace_damage(HarnessConfig& c, u32 updates) {
    for (u32 n = 1; n <= updates; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               for (int s = 0; s < 2; s++) {
                                   const PlWork* u = pl_work(s);
                                   const ObjWork& o = u->obj;
                                   KX_TRACE("dmg %d kind %d/%d ph %d time %.2f vital %d off %02x stop %d flags %04x "
                                            "invul %.0f wake %.0f combo %d die %d/%02x clock %.2f y %.3f",
                                            s, o.dmg_kind, o.dmg_kind_prev, u->act_l.phase, double(u->mot_l.key_time),
                                            o.vital, o.hit_off, o.hit_stop, u->act_flags, double(u->invul_time),
                                            double(u->wake_time), o.combo_count, o.die_type, u8(o.die_break),
                                            double(pl_head(const_cast<PlWork*>(u))->die_clock), double(o.pos[1]));
                               }
                           }});
}

void reset_plan() {
    plan = Plan{};
    update_no = 0;
    set_up_done = false;
}

// A melee attack of slot 0 from update `at`: the run motion starts on both
// channels and its attack sphere (right hand, live on frames 10 to 15) is
// registered as a motion entry naming list 1 of group 1 would; the stand
// follows 20 frames later.
void melee(PlWork* u, u32 now, u32 at) {
    if (u->cfg.slot != 0) return;
    if (now == at) {
        PlMotSetAll(u, MOT_COMMON, 1, 0, 0.0f);
        PlHitSet(&u->obj, 1, kxtools::kHitAttackSphere);
    }
    if (now == at + 20) PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
}

// The victim steps into the attack: its chest sphere 6 past the attacker's
// live hand sphere, along the attacker's facing.
void step_in(HarnessConfig& c, u32 at) {
    c.calls.push_back({at, HarnessPoint::kUnitMove, [] {
                           PlWork* a = pl_work(0);
                           PlWork* v = pl_work(1);
                           const f32* hand = a->parts_mtx[10][3];
                           const f32* chest = v->parts_mtx[2][3];
                           const f32 fx = std::sin(a->obj.ang[1] * 6.2831853f / 65536.0f);
                           const f32 fz = std::cos(a->obj.ang[1] * 6.2831853f / 65536.0f);
                           for (int j = 0; j < 3; j++) {
                               const f32 want = hand[j] + (j == 0 ? fx : j == 2 ? fz : 0.0f) * 6.0f;
                               v->obj.pos[j] += want - chest[j];
                           }
                           PlMakeMatNow(v);
                       }});
}

// Starts a reaction on slot 1 as the hit check's unit pass does, from a hit
// of the melee row pushing along `yaw`.
void inject(PlWork* v, s32 yaw, u8 reaction, u8 push, u8 death_sel = 2) {
    write_melee_row();
    AtckRow* r = melee_row();
    r->reaction = reaction;
    r->push_power = push;
    r->death_sel = death_sel;
    PlWork* a = pl_work(0);
    v->obj.hit_result = 0x01;
    v->obj.hit_part = 2;
    v->obj.recv_row = kHitAttackArea + 16u * kMeleeRow;
    v->obj.last_attacker = v->obj.last_attacker_root = &a->obj;
    v->obj.hit_yaw = s16(yaw);
    v->obj.hit_pitch = 0;
    v->obj.stagger = 0;
    PlDamageSet(v, &a->obj);
    v->obj.hit_result = 0;
}

std::string line_of(const std::vector<std::string>& b, const std::string& prefix) {
    for (const auto& l : b)
        if (l.rfind(prefix, 0) == 0) return l;
    return "";
}

// A unit's registered body push sphere (the disc's mech block).
const HitEntry* body_push(const PlWork* u) {
    for (const HitEntry* e = u->obj.hit_list; e; e = e->next)
        if (e->shape_id == kxtools::kHitIdBodyPush) return e;
    return nullptr;
}

f32 flat_distance(const PlWork* a, const PlWork* b) {
    const f32 dx = a->obj.pos[0] - b->obj.pos[0], dz = a->obj.pos[2] - b->obj.pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

TEST(DamageBattle, WalkedIntoEachOtherTheyPartByTheWeightRule) {
    reset_plan();
    plan.start[1][0] = 1020.0f;
    plan.drive = [](PlWork* u, u32 now) {
        if (u->cfg.slot == 0 && now >= 2 && now < 30) u->obj.pos[0] += 1.0f;
        if (now == 1) u->obj.dmg_class = u->cfg.slot == 0 ? 1 : 3;   // classes 1 and 3
    };
    BattleHarness h;
    h.start(two_mechs());
    h.run_updates(1);
    const f32 a0 = pl_work(0)->obj.pos[0], b0 = pl_work(1)->obj.pos[0];
    // The pair stays at least its two body push spheres' radii apart.
    const HitEntry* pa = body_push(pl_work(0));
    const HitEntry* pb = body_push(pl_work(1));
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    const f32 apart = pa->shape.radius + pb->shape.radius;
    ASSERT_GT(apart, 2.0f);
    for (u32 n = 2; n <= 40; n++) {
        h.run_updates(n);
        EXPECT_GE(flat_distance(pl_work(0), pl_work(1)), apart - 1e-3f) << "update " << n;
    }
    // Class 3 moves a quarter of each overlap, class 1 three quarters.
    const f32 walked = 28.0f, back_a = walked - (pl_work(0)->obj.pos[0] - a0), moved_b = pl_work(1)->obj.pos[0] - b0;
    EXPECT_GT(moved_b, 1.0f);
    EXPECT_NEAR(moved_b / back_a, 1.0f / 3.0f, 0.02f);
    h.stop();
}

TEST(DamageBattle, PushedIntoTheBorderWallAUnitEndsClearWithTheWallContact) {
    reset_plan();
    plan.start[0][0] = 440.0f;
    plan.start[0][2] = 900.0f;
    plan.drive = [](PlWork* u, u32 now) {
        if (u->cfg.slot == 0 && now >= 2 && now < 40) u->obj.pos[0] -= 2.0f;
    };
    HarnessConfig c = two_mechs();
    u8 contact = 0;
    for (u32 n = 2; n <= 40; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [&contact] { contact |= pl_work(0)->obj.contact; }});
    BattleHarness h;
    h.start(c);
    h.run_updates(42);
    const auto& L = kxtools::floor_landmarks();
    EXPECT_EQ(contact & kContactWall, kContactWall);
    // The body push sphere (tested at 1.5 times its radius) ends clear of the
    // wall's plane, which leans out at 75 degrees from its foot line.
    const HitEntry* push = body_push(pl_work(0));
    ASSERT_NE(push, nullptr);
    const f32 clear = 1.5f * push->shape.radius;
    ASSERT_GT(clear, 2.0f);
    const f32 lean = 100.0f / std::tan(75.0f * 3.14159265f / 180.0f), len = std::sqrt(100.0f * 100.0f + lean * lean);
    const f32 d = (push->shape.centre[0] - L.wall_lo) * 100.0f / len + push->shape.centre[1] * lean / len;
    EXPECT_GE(d, clear - 1e-2f);
    EXPECT_LT(d, clear + 0.5f);
    h.stop();
}

TEST(DamageBattle, DroppedOnTheRampAUnitEndsOnItsPlane) {
    reset_plan();
    plan.start[0][0] = 630.0f;
    plan.start[0][1] = 60.0f;
    plan.start[0][2] = 620.0f;
    plan.drive = [](PlWork* u, u32) {
        if (u->cfg.slot == 0) u->obj.pos[1] -= 2.0f;
    };
    BattleHarness h;
    h.start(two_mechs());
    h.run_updates(40);
    const f32 plane = 2.0f + 30.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(pl_work(0)->obj.pos[1], plane, 1e-3f);
    EXPECT_NEAR(pl_work(0)->obj.pos[0], 630.0f, 1e-3f);
    h.stop();
}

TEST(DamageBattle, AMeleeHitKnocksBackLandsGetsUpAndWalksOn) {
    reset_plan();
    plan.drive = [](PlWork* u, u32 now) { melee(u, now, 5); };
    HarnessConfig c = two_mechs();
    c.calls.push_back({2, HarnessPoint::kUnitMove, write_melee_row});
    step_in(c, 15);
    trace_damage(c, 320);
    BattleHarness h;
    h.start(c);
    u32 landed = 0, up = 0, footwork = 0;
    for (u32 n = 1; n <= 320; n++) {
        h.run_updates(n);
        const PlWork* v = pl_work(1);
        if (!landed && v->obj.dmg_kind == 1 && v->act_l.phase == 2) landed = n;
        if (!up && v->obj.dmg_kind == DMG_OKI) up = n;
        if (up && !footwork && v->mode_l == 0) {
            footwork = n;
            EXPECT_EQ(v->invul_time, 50.0f);
            EXPECT_EQ(v->wake_time, 12.0f);
            EXPECT_EQ(v->obj.hit_off, 0x80);
            EXPECT_EQ(v->act_flags & 0x3000, 0);
        }
        if (n == 40) {
            const GsPicture pic = h.shown_after_next_frame();
            kx_golden_compare(pic, "world/damage", "melee_40");
        }
    }
    EXPECT_GT(landed, 15u);
    EXPECT_GT(up, landed);
    EXPECT_GT(footwork, up);
    EXPECT_LT(pl_work(1)->obj.vital, pl_work(1)->obj.vital_max);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_NE(line_of(harness_update_block(t, 15), "  light_hit"), "") << "the saber light of the hit";
    if (!harness_compare_trace(t, "melee", "world/damage")) GTEST_SKIP() << "trace baseline written";
}

TEST(DamageBattle, ASlideOffTheRampsEdgeBecomesAKnockBack) {
    reset_plan();
    plan.start[1][0] = 655.0f;
    plan.start[1][1] = 2.0f + 55.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    plan.start[1][2] = 620.0f;
    HarnessConfig c = two_mechs();
    c.calls.push_back({3, HarnessPoint::kUnitMove, [] { inject(pl_work(1), 0x4000, 0, 4); }});
    BattleHarness h;
    h.start(c);
    h.run_updates(3);
    EXPECT_EQ(pl_work(1)->obj.dmg_kind, 0);
    u32 edge = 0;
    for (u32 n = 4; n <= 30 && !edge; n++) {
        h.run_updates(n);
        if (pl_work(1)->obj.dmg_kind == 1) edge = n;
    }
    ASSERT_NE(edge, 0u);
    EXPECT_EQ(pl_work(1)->obj.dmg_kind_prev, 0);
    EXPECT_EQ(pl_work(1)->act_l.phase, 1);
    EXPECT_GT(pl_work(1)->obj.pos[0], 660.0f);
    h.stop();
}

// A unit knocked down and hit again gets up; with the lever held it rolls.
void roll_run(bool attack_request, u32* steps, s32* kind_after) {
    reset_plan();
    HarnessConfig c = two_mechs();
    c.calls.push_back({3, HarnessPoint::kUnitMove, [] {
                           PlWork* v = pl_work(1);
                           v->act_flags |= 0x2000;   // lying
                           inject(v, 0x4000, 0, 0);
                       }});
    BattleHarness h;
    h.start(c);
    u32 rolling_from = 0;
    *steps = 0;
    s16 counter = 6;
    for (u32 n = 3; n <= 400; n++) {
        PlWork* v = pl_work(1);
        v->pad.held = SW_RIGHT;
        v->cam_yaw = v->obj.ang[1];   // the lever read from behind the unit
        if (attack_request && v->obj.dmg_kind == DMG_ROLL) v->cmd = 0x01;
        h.run_updates(n);
        if (v->obj.dmg_kind == DMG_ROLL && !rolling_from) rolling_from = n;
        if (v->obj.dmg_kind == DMG_ROLL && v->obj.timer[0] < counter) {
            counter = v->obj.timer[0];
            (*steps)++;
        }
        if (rolling_from && v->obj.dmg_kind != DMG_ROLL) {
            if (counter > 0) (*steps)++;   // the step that ended it
            *kind_after = v->obj.dmg_kind;
            break;
        }
    }
    h.stop();
}

TEST(DamageBattle, ARollEndsAfterSixStepsOrAtAnAttackRequest) {
    u32 steps = 0;
    s32 after = -1;
    roll_run(false, &steps, &after);
    EXPECT_EQ(steps, 6u);
    EXPECT_EQ(after, DMG_OKI);
    roll_run(true, &steps, &after);
    EXPECT_EQ(steps, 1u);
    EXPECT_EQ(after, DMG_OKI);
}

TEST(DamageBattle, TheFifthStaggeringHitLocksTheComboAndProtects) {
    reset_plan();
    plan.drive = [](PlWork* u, u32 now) {
        for (u32 at : {5u, 45u, 85u, 125u, 165u}) melee(u, now, at);
    };
    HarnessConfig c = two_mechs();
    c.calls.push_back({2, HarnessPoint::kUnitMove, write_melee_row});
    // Every blow is to reach the victim's body, not its shield.
    c.calls.push_back({2, HarnessPoint::kUnitMove, [] { remove_shield(pl_work(1)); }});
    // Between the attacks the victim is put back on its feet, still counting.
    for (u32 at : {5u, 45u, 85u, 125u, 165u}) {
        step_in(c, at + 10);
        if (at > 5)
            c.calls.push_back({at, HarnessPoint::kUnitMove, [] {
                                   PlWork* v = pl_work(1);
                                   PlSetFWorkL(v, 0);
                                   PlSetFWorkU(v);
                                   v->obj.hit_off = 0;
                                   v->invul_time = 0;
                               }});
    }
    BattleHarness h;
    h.start(c);
    s8 combos[5] = {};
    int i = 0;
    for (u32 at : {5u, 45u, 85u, 125u, 165u}) {
        h.run_updates(at + 11);
        combos[i++] = pl_work(1)->obj.combo_count;
    }
    EXPECT_EQ(combos[0], 1);
    EXPECT_EQ(combos[3], 4);
    EXPECT_EQ(combos[4], -1);
    EXPECT_EQ(pl_work(1)->obj.hit_off, 0x80);
    EXPECT_EQ(pl_work(1)->obj.dmg_kind, DMG_BUTT_HNM);
    h.stop();
}

// A kill of slot 1: its breaks by death clock and its erase.
struct KillRun {
    f32 clock_upper = -1, clock_lower = -1;
    u32 killed = 0, erased = 0;
    u8 type = 0xff;
};
// A camera beside slot 1, set after the battle's own.
void look_at_victim() {
    const PlWork* v = pl_work(1);
    const f32 eye[3] = {v->obj.pos[0] - 10.0f, v->obj.pos[1] + 25.0f, v->obj.pos[2] - 70.0f};
    const f32 at[3] = {v->obj.pos[0], v->obj.pos[1] + 12.0f, v->obj.pos[2]};
    kxtest::look_at(eye, at);
}

KillRun kill_run(u8 reaction, bool deciding, u8 death_sel, bool picture) {
    reset_plan();
    HarnessConfig c = two_mechs();
    for (u32 n = 1; n <= 400; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, look_at_victim});
    c.calls.push_back({3, HarnessPoint::kUnitMove, [=] {
                           PlWork* v = pl_work(1);
                           v->obj.vital = 0;
                           if (deciding) Sys->gauge[1].gauge_now = 0;
                           inject(v, 0x4000, reaction, 0, death_sel);
                       }});
    KillRun r;
    BattleHarness h;
    h.start(c);
    h.run_updates(3);
    r.killed = 3;
    r.type = pl_work(1)->obj.die_type;
    for (u32 n = 4; n <= 400 && !r.erased; n++) {
        h.run_updates(n);
        const PlWork* v = pl_work(1);
        const f32 clock = pl_head(const_cast<PlWork*>(v))->die_clock;
        if (r.clock_upper < 0 && (u8(v->obj.die_break) & 0x10)) r.clock_upper = clock;
        if (r.clock_lower < 0 && (u8(v->obj.die_break) & 0x20)) r.clock_lower = clock;
        if (v->obj.phase == PHASE_ERASE) r.erased = n;
        if (picture && r.clock_upper >= 0 && v->obj.die_type != 11 && !r.erased) {
            kx_golden_compare(h.shown_after_next_frame(), "world/damage", "broken_parts");
            picture = false;
        }
    }
    h.stop();
    return r;
}

TEST(DamageBattle, KillsBreakEachHalfOnceAtTheCrashFrameAndEraseAfterTheDelay) {
    struct Case {
        u8 reaction;
        bool deciding;
        u8 death_sel;
        u8 type;
        f32 crash;
        f32 delay;
    } cases[] = {{0, false, 0, 0, 10, 106.75f}, {2, false, 0, 1, 17, 106.75f}, {0, true, 3, 2, 111, 183}};
    for (const Case& c : cases) {
        const KillRun r = kill_run(c.reaction, c.deciding, c.death_sel, c.type == 0);
        EXPECT_EQ(r.type, c.type);
        EXPECT_GE(r.clock_upper, c.crash) << int(c.type);
        EXPECT_LT(r.clock_upper, c.crash + 1.01f) << int(c.type);
        EXPECT_EQ(r.clock_lower, r.clock_upper) << int(c.type);
        // The over state waits for the delay, then 30 frames.
        EXPECT_GE(f32(r.erased - r.killed), c.delay + 29.0f) << int(c.type);
        EXPECT_LE(f32(r.erased - r.killed), c.delay + 32.0f) << int(c.type);
    }
}

}  // namespace
