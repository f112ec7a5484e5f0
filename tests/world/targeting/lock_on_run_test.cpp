// End to end in the battle-update harness: two type-0x00 mechs 150 apart on
// stage 0, a human in slot 0 and a CPU unit in slot 1, each with the disc's
// target shapes on bones 1, 2, 11 and 12 registered. The search runs in each
// update after the hit-stack flip and picks the other unit's torso shape by
// bone priority; each unit's lock-on sight (the HUD's marker, after the units
// and the camera) chases that candidate, and once its circle has closed on
// it and the zoom has settled it locks (mode 1), so the next search holds
// the lock target, its point on the shape, the marks and the targeted bits.
// Slot 0's lock-on press swings the camera to its subject: the search rests
// during the swing, the swing's end leaves mode 2 and the sight locks again.
// Slot 1 steps away from slot 0's melee lock (released unless its row is 6),
// a test object homing on slot 1 warns it for one update, slot 1 leaving the
// lock range drops both locks, and coming back and dying drops them again.
#include <cmath>
#include <cstring>
#include <string>

#include "battle/cock_lock.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_appear.h"
#include "unit/pl_aim.h"
#include "unit/pl_die.h"
#include "unit/pl_homing.h"
#include "unit/pl_ik.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/camera_work.h"
#include "world/work.h"

namespace {

constexpr u32 kPlace = 170, kStep1 = 230, kStep2 = 232, kShell = 240, kAside = 250, kLockOn = 260, kAway = 290,
              kBack = 300, kKill = 330, kUpdates = 360;

int slot_of(const ObjWork* o) {
    for (int s = 0; s < 5; s++)
        if (o && o == &pl_work(s)->obj) return s;
    return o ? 9 : -1;
}
int bone_of(const HitEntry* e) {
    const CollisionRow* r = e ? hit_row(e) : nullptr;
    return r ? r->node : -1;
}

// One line per unit at the end of each update (after the sight ran), and
// one per lock-on marker: its zoom, the sight's and the circle's screen
// places and the element states (1 locked).
void trace_lock() {
    for (ObjWork* m = WorkMoveHead[2]; m; m = m->next) {
        if (m->kind != OBJ_SET || m->number != 1 || !m->alive) continue;
        const RockOnWork* r = rock_on_work(m);
        KX_TRACE("  sight %d target %d scale %.2f at %.4f %.4f circle %.4f %.4f states %d %d %d", m->param[0],
                 slot_of(r->target), double(r->elem_scale[0][0]), double(r->elem_screen[0][0]),
                 double(r->elem_screen[0][1]), double(r->elem_screen[1][0]), double(r->elem_screen[1][1]),
                 r->elem_state[0], r->elem_state[1], r->elem_state[2]);
    }
    for (int slot = 0; slot < 2; slot++) {
        PlWork* u = pl_work(slot);
        if (u->obj.alive != 1) continue;
        KX_TRACE("  lock %d sw %d cam %d mode %d cand %d bone %d far %d lock %d bone %d circle %.4f %.4f point %.2f "
                 "%.2f %.2f aim %.2f %.2f %.2f by %02x marks %02x warn %02x/%02x near %.1f",
                 slot, u->lock_on_sw, u->cam_mode, u->lock_state, slot_of(u->cand_target), bone_of(u->cand_hit),
                 u->far_out, slot_of(u->lock_target), bone_of(u->obj.target), double(u->circle_x),
                 double(u->circle_y), double(u->lock_point[0]), double(u->lock_point[1]), double(u->lock_point[2]),
                 double(u->search_pos[0]), double(u->search_pos[1]), double(u->search_pos[2]), u->lockers,
                 u->obj.search_marks, u->danger_dir, u->danger_near, double(u->near_enemy_dist));
    }
}

// Slot 1 `d` from slot 0 at `turn` off its facing, the two facing each other.
void put_ahead(f32 d, s32 turn = 0) {
    PlWork* a = pl_work(0);
    PlWork* b = pl_work(1);
    const s32 yaw = a->obj.ang[1] + turn;
    b->obj.pos[0] = a->obj.pos[0] + d * gSin(yaw);
    b->obj.pos[2] = a->obj.pos[2] + d * gCos(yaw);
    b->obj.pos[1] = a->obj.pos[1];
    std::memcpy(b->obj.old_pos, b->obj.pos, sizeof b->obj.pos);
    b->obj.ang[1] = (yaw + 0x8000) & 0xffff;
}
void place_units() {
    put_ahead(150.0f);
    PlHitSet(&pl_work(0)->obj, 0, kxtools::kHitTargetList);
    PlHitSet(&pl_work(1)->obj, 0, kxtools::kHitTargetList);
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
    c.script = std::to_string(kLockOn - 1) + " 1 circle\n";   // script frame k is update k + 1
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_lock});
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, place_units});
    c.calls.push_back({kStep1, HarnessPoint::kUnitMove, [] { step_away(0); }});
    c.calls.push_back({kStep2, HarnessPoint::kUnitMove, [] { step_away(6); }});
    c.calls.push_back({kShell, HarnessPoint::kUnitMove, shell_step});
    // Beside slot 0, out of its sight until the press swings its camera
    // there; then beyond the lock range (600) on that side, and back.
    c.calls.push_back({kAside, HarnessPoint::kUpdateStart, [] { put_ahead(150.0f, 0x4000); }});
    c.calls.push_back({kAway, HarnessPoint::kUpdateStart, [] { put_ahead(900.0f, 0x4000); }});
    c.calls.push_back({kBack, HarnessPoint::kUpdateStart, [] { put_ahead(150.0f, 0x4000); }});
    c.calls.push_back({kKill, HarnessPoint::kUnitMove, [] {
                           PlWork* v = pl_work(1);
                           v->obj.vital = 0;
                           PlDieSet(v, nullptr);
                       }});
    // What each unit holds at chosen updates, read after the update.
    struct Seen {
        s8 mode[2];
        const ObjWork* lock[2];
        const ObjWork* cand[2];
        s8 sw0;
    };
    static Seen seen[kUpdates + 1];
    std::memset(seen, 0, sizeof seen);
    for (u32 k = 1; k <= kUpdates; k++)
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               for (int i = 0; i < 2; i++) {
                                   seen[k].mode[i] = pl_work(i)->lock_state;
                                   seen[k].lock[i] = pl_work(i)->lock_target;
                                   seen[k].cand[i] = pl_work(i)->cand_target;
                               }
                               seen[k].sw0 = pl_work(0)->lock_on_sw;
                           }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kLockOn - 4);
    kx_golden_compare(h.shown_after_next_frame(), "world/targeting", "lock_on");
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const ObjWork* a = &pl_work(0)->obj;
    const ObjWork* b = &pl_work(1)->obj;
    // Both units lock on each other without a press, and hold it.
    auto locked = [&](u32 k, int i) { return seen[k].mode[i] == 1 && seen[k].lock[i] == (i ? a : b); };
    u32 first[2] = {0, 0};
    for (u32 k = kPlace; k < kStep1; k++)
        for (int i = 0; i < 2; i++)
            if (!first[i] && locked(k, i)) first[i] = k;
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(first[i], 0u) << "slot " << i << " never locked";
        for (u32 k = first[i]; k < kStep1; k++) EXPECT_TRUE(locked(k, i)) << "slot " << i << " update " << k;
    }
    // Slot 1 beside slot 0 is out of its sight; the press swings the camera
    // there: no lock while it swings, mode 2 at its end, then the sight locks.
    EXPECT_EQ(seen[kLockOn - 1].cand[0], nullptr);
    EXPECT_EQ(seen[kLockOn].sw0, 1);
    u32 swing_end = 0, relock = 0;
    for (u32 k = kLockOn; k < kAway && !relock; k++) {
        if (seen[k].sw0) {
            EXPECT_EQ(seen[k].lock[0], nullptr) << k;
        }
        if (!swing_end && !seen[k].sw0) swing_end = k;
        if (swing_end && locked(k, 0)) relock = k;
    }
    ASSERT_NE(swing_end, 0u);
    EXPECT_EQ(seen[swing_end].mode[0], 2);
    EXPECT_GT(relock, swing_end);
    // Out of range: no candidate and no lock on either side; back in range
    // both lock again; the victim's death drops the lock on it.
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(seen[kAway + 1].cand[i], nullptr);
        EXPECT_EQ(seen[kAway + 1].lock[i], nullptr);
        EXPECT_NE(seen[kAway + 1].mode[i], 1);
        EXPECT_TRUE(locked(kKill - 1, i)) << "slot " << i << " did not lock again";
    }
    EXPECT_EQ(seen[kKill + 2].cand[0], nullptr);
    EXPECT_EQ(seen[kKill + 2].lock[0], nullptr);
    EXPECT_NE(seen[kKill + 2].mode[0], 1);
    if (!harness_compare_trace(t, "lock_on_run", "world/targeting")) GTEST_SKIP() << "trace baseline written";
}

// In space every candidate in the window counts whatever its distance; one
// beyond the lock range of the unit's weapon set is a far candidate, which
// the sight reaches but never locks. Brought within the range it locks.
TEST(TargetRun, AFarCandidateNeverLocks) {
    constexpr u32 kStart = 440, kNear = 500, kEnd = 560;
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    static f32 range;
    range = SpDistAreaPtr[0][0][0];
    // Slot 1 held still on slot 0's line of sight, beyond the range, then
    // within it; slot 1's pilot stays off.
    static s8 mode[kEnd + 1], far[kEnd + 1];
    static const ObjWork* cand[kEnd + 1];
    for (u32 k = kStart; k <= kEnd; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [k] {
                               PlWork* b = pl_work(1);
                               b->pad_off = 1;
                               b->pad.held = 0;
                               const f32 d = k < kNear ? range + 200.0f : range * 0.5f;
                               const f32* eye = CameraWork[0].eye;
                               const f32* at = CameraWork[0].at;
                               f32 v[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
                               const f32 l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                               for (int j = 0; j < 3; j++) b->obj.pos[j] = pl_work(0)->obj.pos[j] + d * v[j] / l;
                               std::memcpy(b->obj.old_pos, b->obj.pos, sizeof b->obj.pos);
                               // The battle centre between the two, so neither is
                               // past the free area and taken by its return.
                               for (int j = 0; j < 3; j++)
                                   Sys->space_centre[j] = 0.5f * (pl_work(0)->obj.pos[j] + b->obj.pos[j]);
                               if (k == kStart) {
                                   PlHitSet(&pl_work(0)->obj, 0, kxtools::kHitTargetList);
                                   PlHitSet(&b->obj, 0, kxtools::kHitTargetList);
                               }
                           }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               const PlWork* u = pl_work(0);
                               mode[k] = u->lock_state;
                               far[k] = u->far_out;
                               cand[k] = u->cand_target;
                               if (k == kStart) {
                                   EXPECT_EQ(Sys->opening, 0) << "the sight rests while the opening runs";
                               }
                               trace_lock();
                           }});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kEnd);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const ObjWork* b = &pl_work(1)->obj;
    u32 far_seen = 0, near_lock = 0;
    for (u32 k = kStart + 2; k < kNear; k++) {
        EXPECT_NE(mode[k], 1) << k;
        if (cand[k] == b && far[k]) far_seen++;
    }
    for (u32 k = kNear; k <= kEnd; k++)
        if (mode[k] == 1 && !far[k]) near_lock++;
    EXPECT_GT(far_seen, 30u);
    EXPECT_GT(near_lock, 10u);
    if (!harness_compare_trace(t, "far_lock_run", "world/targeting")) GTEST_SKIP() << "trace baseline written";
}

// Two enemies close together ahead of slot 0 (both inside its search window,
// 8 degrees apart): the search takes the nearer one and the sight locks it.
// The target button swings the camera to the other one and moves slot 0's
// search mark onto it, so once the swing ends the search prefers the new
// subject and the sight locks it, and the lock stays there.
TEST(TargetRun, TheTargetButtonKeepsTheNewLock) {
    constexpr u32 kPlace = 170, kPress = 240, kEnd = 330;
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.units[2] = {0x00, 0, 0, 1, 1};
    c.script = std::to_string(kPress - 1) + " 1 circle\n";   // script frame k is update k + 1
    static s32 yaw;
    static f32 base[3];
    static const ObjWork* lock[kEnd + 1];
    static s8 sw[kEnd + 1];
    std::memset(lock, 0, sizeof lock);
    std::memset(sw, 0, sizeof sw);
    for (u32 k = kPlace; k <= kEnd; k++) {
        // Both enemies held still, their pilots off: slot 1 at 150 a little
        // to the left, slot 2 at 170 a little to the right.
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [k] {
                               const PlWork* a = pl_work(0);
                               if (k == kPlace) {
                                   yaw = a->obj.ang[1];
                                   std::memcpy(base, a->obj.pos, sizeof base);
                               }
                               for (int s = 1; s <= 2; s++) {
                                   PlWork* b = pl_work(s);
                                   b->pad_off = 1;
                                   b->pad.held = 0;
                                   const f32 d = s == 1 ? 150.0f : 170.0f;
                                   const s32 y = yaw + (s == 1 ? -0x300 : 0x300);
                                   b->obj.pos[0] = base[0] + d * gSin(y);
                                   b->obj.pos[1] = base[1];
                                   b->obj.pos[2] = base[2] + d * gCos(y);
                                   std::memcpy(b->obj.old_pos, b->obj.pos, sizeof b->obj.pos);
                                   b->obj.ang[1] = (y + 0x8000) & 0xffff;
                                   if (k == kPlace) PlHitSet(&b->obj, 0, kxtools::kHitTargetList);
                               }
                               if (k == kPlace) PlHitSet(&pl_work(0)->obj, 0, kxtools::kHitTargetList);
                           }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               lock[k] = pl_work(0)->lock_state == 1 ? pl_work(0)->lock_target : nullptr;
                               sw[k] = pl_work(0)->lock_on_sw;
                           }});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kEnd);
    h.stop();
    const ObjWork* near = &pl_work(1)->obj;
    const ObjWork* far = &pl_work(2)->obj;
    EXPECT_EQ(lock[kPress - 1], near) << "the nearer enemy is locked before the press";
    EXPECT_EQ(sw[kPress], 1) << "the press swings the camera";
    u32 swing_end = 0;
    for (u32 k = kPress; k <= kEnd && !swing_end; k++)
        if (!sw[k]) swing_end = k;
    ASSERT_NE(swing_end, 0u);
    u32 relock = 0;
    for (u32 k = swing_end; k <= kEnd && !relock; k++)
        if (lock[k]) relock = k;
    ASSERT_NE(relock, 0u) << "the sight never locked again";
    for (u32 k = relock; k <= kEnd; k++) EXPECT_EQ(lock[k], far) << "update " << k;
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
        kx_golden_compare(h.shown_after_next_frame(), "world/targeting", (std::string("rifle_") + kGrid[i].name).c_str());
    }
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (!harness_compare_trace(t, "rifle_pose", "world/targeting")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
