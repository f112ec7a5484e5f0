// End to end in the battle-update harness: two type-0x00 mechs 150 apart on
// stage 0, a human in slot 0 and a CPU unit in slot 1, each with the disc's
// target shapes on bones 1, 2, 11 and 12 registered. The search runs in each
// update after the hit-stack flip; slot 0 presses lock-on and the search
// picks slot 1's torso shape by bone priority, the sight (its stand-in, run
// here after the camera as the HUD object will) locks, the lock's point lies
// on the shape and slot 1 is marked and targeted; slot 1 steps away from
// slot 0's melee lock (released unless its row is 6), a test object homing
// on slot 1 warns it for one update, and the camera dropping the lock
// leaves mode 2, then 0 at the next search.
//
// The lock-on camera ends its swing in the update the subject comes into
// view and clears the switch then; the run holds the switch for a few
// updates as a camera that keeps its lock would, so the lock itself shows.
#include <cstring>
#include <string>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/pending.h"
#include "engine/pending_battle.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_appear.h"
#include "unit/pl_aim.h"
#include "unit/pl_homing.h"
#include "unit/pl_ik.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"

namespace {

constexpr u32 kPlace = 170, kLockOn = 180, kHoldFrom = 182, kHoldTo = 185, kStep1 = 230, kStep2 = 232, kShell = 240,
              kUpdates = 290;

int slot_of(const ObjWork* o) {
    for (int s = 0; s < 5; s++)
        if (o && o == &pl_work(s)->obj) return s;
    return o ? 9 : -1;
}
int bone_of(const HitEntry* e) {
    const CollisionRow* r = e ? hit_row(e) : nullptr;
    return r ? r->node : -1;
}

// The lock-on sight as the HUD's marker moves it, reduced to the unit: the
// sight goes to the candidate's screen point, held within +-0.15 and
// +-0.105; reaching it locks (lockMode 1, unless an attack lock or a far
// candidate), leaving it frees (0, unless released or an attack lock).
void sight_to_candidate(PlWork* u) {
    if (!u->obj.alive) return;
    f32 s[4] = {0, 0, 0, 0};
    bool reached = false;
    if (u->cand_target && CalcWorldToView(u, u->cand_pos, s, -0.2f)) {
        reached = s[0] > -0.15f && s[0] < 0.15f && s[1] > -0.105f && s[1] < 0.105f;
        s[0] = s[0] < -0.15f ? -0.15f : s[0] > 0.15f ? 0.15f : s[0];
        s[1] = s[1] < -0.105f ? -0.105f : s[1] > 0.105f ? 0.105f : s[1];
    } else {
        s[0] = s[1] = 0.0f;
    }
    u->sight_x = s[0];
    u->sight_y = s[1];
    const s8 before = u->lock_state;
    if (reached && before != 3 && before != 1 && !u->far_out) u->lock_state = 1;
    else if (!reached && before == 1) u->lock_state = 0;
    if (u->lock_state != before)
        KX_TRACE("set011_main slot %d sight %.3f %.3f lockMode %d -> %d", u->cfg.slot, double(s[0]), double(s[1]),
                 before, u->lock_state);
}

void trace_lock() {
    for (int slot = 0; slot < 2; slot++) {
        PlWork* u = pl_work(slot);
        if (u->obj.alive != 1) continue;
        const s8 before_sight = u->lock_state;
        sight_to_candidate(u);
        KX_TRACE("  lock %d sw %d mode %d>%d cand %d bone %d far %d lock %d bone %d point %.2f %.2f %.2f aim %.2f %.2f %.2f "
                 "by %02x marks %02x warn %02x/%02x near %.1f",
                 slot, u->lock_on_sw, before_sight, u->lock_state, slot_of(u->cand_target), bone_of(u->cand_hit), u->far_out,
                 slot_of(u->lock_target), bone_of(u->obj.target), double(u->lock_point[0]), double(u->lock_point[1]),
                 double(u->lock_point[2]), double(u->search_pos[0]), double(u->search_pos[1]),
                 double(u->search_pos[2]), u->lockers, u->obj.search_marks, u->danger_dir, u->danger_near,
                 double(u->near_enemy_dist));
    }
}

// Slot 1 150 ahead of slot 0, the two facing each other.
void place_units() {
    PlWork* a = pl_work(0);
    PlWork* b = pl_work(1);
    const s32 yaw = a->obj.ang[1];
    b->obj.pos[0] = a->obj.pos[0] + 150.0f * gSin(yaw);
    b->obj.pos[2] = a->obj.pos[2] + 150.0f * gCos(yaw);
    b->obj.pos[1] = a->obj.pos[1];
    std::memcpy(b->obj.old_pos, b->obj.pos, sizeof b->obj.pos);
    b->obj.ang[1] = (yaw + 0x8000) & 0xffff;
    PlHitSet(&a->obj, 0, kxtools::kHitTargetList);
    PlHitSet(&b->obj, 0, kxtools::kHitTargetList);
}

// Slot 0 runs a melee attack locked on slot 1 (row `row`); slot 1 starts a
// step and shakes it off.
void step_away(u8 row) {
    PlWork* a = pl_work(0);
    PlWork* b = pl_work(1);
    a->act_flags |= 0x03;
    a->atk_kind = 0;
    a->atk_row = row;
    a->lock_state = 3;
    a->lock_target = &b->obj;
    HitEntry* e = b->obj.hit_list;
    a->obj.target = a->obj.target2 = e;
    b->lockers |= a->cfg.slot_bit;
    const s32 n = PlTargetOff(b, 1);
    KX_TRACE("PlTargetOff slot 1 row %d released %d lock %d", row, n, slot_of(a->lock_target));
    a->act_flags &= u16(~0x03);
    a->lock_state = 0;
}

// A shell 100 off slot 1's front-right, homing on its first target shape.
ObjWork g_shell;
void shell_step() {
    PlWork* b = pl_work(1);
    std::memset(static_cast<void*>(&g_shell), 0, sizeof g_shell);
    g_shell.alive = 1;
    g_shell.pool = 1;
    g_shell.kind = OBJ_SHELL;
    EmPlHitWorkSet(&g_shell, b);
    const s32 yaw = b->cam_yaw + 0x1a00;
    g_shell.pos[0] = b->obj.pos[0] + 100.0f * gSin(yaw);
    g_shell.pos[1] = b->obj.pos[1] + 10.0f;
    g_shell.pos[2] = b->obj.pos[2] + 100.0f * gCos(yaw);
    g_shell.vec[0] = -gSin(yaw) * 4.0f;
    g_shell.vec[2] = -gCos(yaw) * 4.0f;
    const f32* aim = g_shell.target ? g_shell.target->shape.centre : b->obj.pos;
    const s32 r = HomingSub(&g_shell, aim, 0x200);
    KX_TRACE("HomingSub target %d limited %d warn %02x", bone_of(g_shell.target), r, b->danger_dir);
}

TEST(TargetRun, LockOnStepAndWarnings) {
    Sys->entry_order = 0;
    PlAppRndPosSet();
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.script = "179 1 circle\n";   // script frame k is update k + 1
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_lock});
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, place_units});
    for (u32 k = kHoldFrom; k <= kHoldTo; k++)
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [] { pl_work(0)->lock_on_sw = 1; }});
    c.calls.push_back({kStep1, HarnessPoint::kUnitMove, [] { step_away(0); }});
    c.calls.push_back({kStep2, HarnessPoint::kUnitMove, [] { step_away(6); }});
    c.calls.push_back({kShell, HarnessPoint::kUnitMove, shell_step});
    BattleHarness h;
    h.start(c);
    h.run_updates(kLockOn + 4);
    kx_golden_compare(h.shown_after_next_frame(), "target", "lock_on");
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "lock_on_run", "target")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace

namespace {

// The rifle pose of a type-0x00 mech aimed over a grid of yaws and
// elevations (seen in bone 1's frame): each pose is set in the unit step of
// its update through the one-handed bundle and shown in that update's frame.
struct AimPoint {
    s32 yaw, elev;
    const char* name;
};
const AimPoint kGrid[] = {
    {0, 0, "ahead"},           {0x2000, 0, "right"},        {-0x2800, 0, "left"},
    {0, 0x2800, "up"},         {0, -0x2800, "down"},        {0x2c00, 0x2000, "right_up"},
};

void aim_at(const AimPoint& p) {
    PlWork* u = pl_work(0);
    const f32 l[4] = {100.0f * gCos(p.elev) * gSin(p.yaw), 100.0f * gSin(p.elev), 100.0f * gCos(p.elev) * gCos(p.yaw),
                      1.0f};
    sceVu0ApplyMatrix(u->search_pos, u->parts_mtx[1], l);
    u->aim_set_u = 0;
    u->gun_aim = 0;
    u->chest_ramp = 0;
    std::memset(u->hand_aim_pos, 0, sizeof u->hand_aim_pos);
    PlShotMotCk(u, -1);
    PlMakeUpCHG_NU(u, 0, 0);
    PlMakeMatNow(u);
    KX_TRACE("aim %s side %d code %d chest %d %d hand %.3f %.3f %.3f grip %d %d", p.name, u->shot_pose,
             PlShotMotCk(u, 1), u->chest_yaw, u->chest_pitch, double(u->hand_ofs[0][0]), double(u->hand_ofs[0][1]),
             double(u->hand_ofs[0][2]), u->grip_ang[0][0], u->grip_ang[0][1]);
}

TEST(TargetRun, RiflePoseOverAGrid) {
    Sys->entry_order = 0;
    PlAppRndPosSet();
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    constexpr u32 kFirst = 170, kEvery = 4;
    const u32 n = sizeof kGrid / sizeof kGrid[0];
    for (u32 i = 0; i < n; i++) c.calls.push_back({kFirst + kEvery * i, HarnessPoint::kUnitMove, [i] { aim_at(kGrid[i]); }});
    BattleHarness h;
    h.start(c);
    for (u32 i = 0; i < n; i++) {
        h.run_updates(kFirst + kEvery * i);
        kx_golden_compare(h.shown_after_next_frame(), "target", (std::string("rifle_") + kGrid[i].name).c_str());
    }
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "rifle_pose", "target")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
