// The space unit core end to end in the battle-update harness on stage 12:
// a human unit (slot 0, type 0x00 unless named) and a CPU unit of type 0x00
// (slot 1) after the fly-in, the pad through scripted bits. Each update the
// space columns of both units go into the trace; traces and frames are
// compared with stored baselines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "unit/sp_common.h"
#include "unit/sp_move.h"
#include "world/camera_work.h"
#include "tests/unit/space/types/space_run.h"
#include "engine/gmath.h"
#include "world/hit_work.h"
#include "services/battle_loaders.h"
#include "platform/memory.h"

namespace {

constexpr u32 kFlown = 450;   // the fly-in is over and the pad is the unit's own

struct Rec {
    u32 update = 0;
    s16 act = 0;
    s8 mode_l = 0, cam = 0, auto_pilot = 0, auto_step = 0, pad_off = 0, app_step = 0, entry_done = 0;
    u8 phase = 0, lean = 0, dmg = 0, foot = 0;
    s16 mot_l = 0;
    s8 blend_l = 0;
    f32 key_l = 0, speed = 0, centre = 0;
    f32 pos[3] = {}, up[3] = {}, front[3] = {}, move[3] = {}, cam_up[3] = {}, cam_front[3] = {};
    u32 parts = 0;
    u8 brk = 0;
    s16 pitch_rate = 0;
    f32 bend = 0;   // degrees between moveVec2 and the camera's up
    f32 rise = 0;   // the climb speed along moveVec2
    f32 jp = 0, jt = 0, top = 0;   // jumpPower, jumpThrust, maxRiseSpeed
};

f32 centre_dist(const PlWork* u) {
    const f32* c = Sys->space_centre;
    const f32 dx = u->obj.pos[0] - c[0], dy = u->obj.pos[1] - c[1], dz = u->obj.pos[2] - c[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Rec rec_of(u32 n, int slot) {
    const PlWork* u = pl_work(slot);
    Rec r;
    r.update = n;
    r.act = u->act;
    r.mode_l = u->mode_l;
    r.cam = u->cam_mode;
    r.auto_pilot = u->auto_pilot;
    r.auto_step = u->auto_step;
    r.pad_off = u->pad_off;
    r.app_step = u->app_step;
    r.entry_done = u->entry_done;
    r.phase = u->obj.phase;
    r.lean = u8(u->act_l.flag);
    r.dmg = u->obj.dmg_kind;
    r.foot = u->move_kind;
    r.mot_l = u->mot_l.motion;
    r.blend_l = u->mot_l.blend;
    r.key_l = u->mot_l.key_time;
    r.speed = u->obj.speed;
    r.centre = centre_dist(u);
    const f32(*c)[4] = sp_cam_mtx(u);
    for (int i = 0; i < 3; i++) {
        r.pos[i] = u->obj.pos[i];
        r.up[i] = u->base_mat[1][i];
        r.front[i] = u->base_mat[2][i];
        r.move[i] = u->move_vec[i];
        r.cam_up[i] = c[1][i];
        r.cam_front[i] = c[2][i];
    }
    r.parts = u->part_bits;
    r.brk = u->obj.die_break;
    r.pitch_rate = CameraWork[slot].use.main.swing_speed;
    r.rise = u->obj.vec[1];
    r.jp = u->jump_power;
    r.jt = u->jump_thrust;
    r.top = u->max_rise_speed;
    {
        const f32* m = u->move_vec2;
        const f32 l = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        const f32 d = l > 0.0f ? (m[0] * c[1][0] + m[1] * c[1][1] + m[2] * c[1][2]) / l : 1.0f;
        r.bend = std::acos(std::fmax(-1.0f, std::fmin(1.0f, d))) * 57.29578f;
    }
    return r;
}

void dump(const std::vector<Rec>& v) {
    for (const Rec& r : v)
        std::printf("%u act %d ml %d cam %d auto %d/%d pad %d app %d/%d ph %u lean %u dmg %u foot %u mot %d b %d %.2f "
                    "sp %.4f c %.2f pos %.2f %.2f %.2f move %.3f %.3f %.3f parts %08x brk %02x pr %d bend %.2f rise %.3f\n",
                    r.update, r.act, r.mode_l, r.cam, r.auto_pilot, r.auto_step, r.pad_off, r.app_step,
                    r.entry_done, r.phase, r.lean, r.dmg, r.foot, r.mot_l, r.blend_l, double(r.key_l),
                    double(r.speed), double(r.centre), double(r.pos[0]), double(r.pos[1]), double(r.pos[2]),
                    double(r.move[0]), double(r.move[1]), double(r.move[2]), r.parts, r.brk, r.pitch_rate, double(r.bend), double(r.rise));
}

// The space columns of a unit, one line per update.
void space_line(int slot) {
    const PlWork* u = pl_work(slot);
    if (u->obj.alive != 1) return;
    const f32(*m)[4] = u->base_mat;
    KX_TRACE("  sp %d step %d/%d app %d/%d auto %d/%d foot %d cam %d pad %04x lock %d up %.3f %.3f %.3f front %.3f "
             "%.3f %.3f move %.3f %.3f %.3f speed %.3f %.3f boost %d dmg %d break %02x parts %08x",
             slot, u->obj.phase, u->obj.step, u->app_step, u->entry_done, u->auto_pilot, u->auto_step, u->move_kind,
             u->cam_mode, u->pad.held, u->pad_off, double(m[1][0]), double(m[1][1]), double(m[1][2]),
             double(m[2][0]), double(m[2][1]), double(m[2][2]), double(u->move_vec[0]), double(u->move_vec[1]),
             double(u->move_vec[2]), double(u->obj.speed), double(u->obj.vec[1]), u->boost, u->obj.dmg_kind,
             u->obj.die_break, u->part_bits);
}

HarnessConfig space_duel(s8 type0 = 0x00) {
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.units[0] = {type0, 0, 0, 0, 0};   // human, pad 1
    c.units[1] = {0x00, 0, 0, 1, 1};    // CPU
    return c;
}

// On the stage's battle centre both units meet as the fly-in ends and the
// CPU unit engages at once; its target swings slot 0's camera, so the runs
// that measure slot 0's moves against that camera keep it out of the way:
// from update `from` to `to` it is held still, its pilot off, 250 behind
// slot 0's camera, out of the sight's search (the battle centre then
// follows the two units as in play).
void cpu_aside(HarnessConfig& c, u32 from, u32 to) {
    for (u32 n = from; n <= to; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               PlWork* u = pl_work(0);
                               PlWork* d = pl_work(1);
                               d->cfg.cpu_pilot = 0;
                               d->pad_off = 1;
                               d->pad.held = 0;
                               d->pad.press = 0;
                               const f32(*m)[4] = sp_cam_mtx(u);
                               for (int i = 0; i < 3; i++)
                                   d->obj.pos[i] = d->obj.old_pos[i] = u->obj.pos[i] - 250.0f * m[2][i];
                           }});
}

// Runs to `last`, recording slot `slot` from kFlown on; frames at `frames`.
std::vector<Rec> run(HarnessConfig c, u32 last, const char* name, std::initializer_list<u32> frames, int slot = 0,
                     std::vector<Rec>* other = nullptr) {
    static std::vector<Rec> recs, recs1;
    recs.clear();
    recs1.clear();
    for (u32 n = 1; n <= last; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n, slot] {
                               space_line(0);
                               space_line(1);
                               if (n >= kFlown - 10) {
                                   recs.push_back(rec_of(n, slot));
                                   recs1.push_back(rec_of(n, 1 - slot));
                               }
                           }});
    BattleHarness h;
    h.start(c);
    for (u32 at : frames) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "unit/space/core", (std::string(name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(last);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (std::getenv("KX_CORE_DUMP")) dump(recs);
    if (std::getenv("KX_CORE_DUMP1")) dump(recs1);
    if (!harness_compare_trace(t, name, "unit/space/core")) ADD_FAILURE() << "trace baseline written: " << name;
    if (other) *other = recs1;
    return recs;
}

const Rec* find(const std::vector<Rec>& v, const std::function<bool(const Rec&)>& f, u32 from = 0) {
    for (const Rec& r : v)
        if (r.update >= from && f(r)) return &r;
    return nullptr;
}
const Rec* at(const std::vector<Rec>& v, u32 n) {
    return find(v, [n](const Rec& r) { return r.update == n; });
}

// Move ahead, the lever swung to the side (the lean), let go (the brake); a
// rise with up held (the bend toward 63.4 degrees); then the unit is put 51
// past the free sphere (the battle centre drifts a little in an update) and
// flown back.
TEST(SpaceCore, LeanBrakeRiseBendAndReturn) {
    HarnessConfig c = space_duel();
    c.script =
        "460-499 1 up\n"
        "500-539 1 right\n"
        "600-640 1 cross\n"
        "641-760 1 up+cross\n";
    cpu_aside(c, kFlown - 10, 1000);
    c.calls.push_back({800, HarnessPoint::kUpdateStart, [] {
                           PlWork* u = pl_work(0);
                           const f32* k = Sys->space_centre;
                           const f32 r = centre_dist(u);
                           for (int i = 0; i < 3; i++) {
                               const f32 d = r > 1.0f ? (u->obj.pos[i] - k[i]) / r : (i == 0 ? 1.0f : 0.0f);
                               u->obj.pos[i] = u->obj.old_pos[i] = k[i] + d * (kSpFreeRadius + 51.0f);
                           }
                       }});
    const std::vector<Rec> v = run(c, 1000, "return", {520u, 740u, 810u});
    // The lean: moving ahead straight (motion 1); the lever to the side leans
    // the move (20, -X side) with a 20-frame blend.
    EXPECT_EQ(at(v, 499)->act, 2);
    EXPECT_EQ(at(v, 499)->mot_l, 1);
    const Rec* lean = find(v, [](const Rec& r) { return r.lean != 0; }, 500);
    ASSERT_NE(lean, nullptr);
    EXPECT_LT(lean->update, 510u);
    EXPECT_EQ(lean->lean, 2);
    EXPECT_EQ(lean->mot_l, 20);
    EXPECT_EQ(lean->blend_l, 20);
    // The stop brakes linearly to rest over 31 frames, never below 0.
    const Rec* stop = find(v, [](const Rec& r) { return r.act == 3; }, 540);
    ASSERT_NE(stop, nullptr);
    const f32 v0 = (stop - 1)->speed, step = v0 / 31.0f;
    for (int k = 0; k < 31; k++) {
        const Rec* r = stop + k;
        EXPECT_NEAR(r->speed, std::fmax(0.0f, v0 - step * f32(k + 1)), 2e-3f) << r->update;
    }
    EXPECT_EQ((stop + 31)->speed, 0.0f);
    // The rise: without the lever along the camera's up; up held bends the
    // climb toward 63.4 degrees between the camera's up and front, steadily.
    const Rec* rise = find(v, [](const Rec& r) { return r.act == 5; }, 600);
    ASSERT_NE(rise, nullptr);
    EXPECT_LT(rise->bend, 5.0f);
    const Rec* end = find(v, [](const Rec& r) { return r.act != 5; }, rise->update);
    ASSERT_NE(end, nullptr);
    for (const Rec* r = rise + 1; r < end; r++) EXPECT_GT(r->bend, (r - 1)->bend) << r->update;
    // Type 0x00 launches at `jumpPower` + `jumpThrust` (1.925) above its cap
    // `maxRiseSpeed` (1.0): the climb is exactly the cap from the update after
    // the rise is taken to its end.
    ASSERT_GT(rise->jp + rise->jt, rise->top);
    for (const Rec* r = rise + 1; r < end; r++) EXPECT_EQ(r->rise, rise->top) << r->update;
    EXPECT_GT((end - 1)->bend, 58.0f);
    EXPECT_LT((end - 1)->bend, 63.44f);
    // Put past the 450 sphere: the return starts at once (pad locked,
    // camera 9) and flies the unit back by its own pad bits; 45 frames
    // after it is inside 420 the pad is free again, camera 1.
    const Rec* out = at(v, 800);
    EXPECT_EQ(out->auto_pilot, 1);
    EXPECT_EQ(out->pad_off, 1);
    EXPECT_EQ(at(v, 801)->cam, 9);   // the camera takes the request in the next update
    const Rec* inside = find(v, [](const Rec& r) { return r.auto_step == 7; }, 800);
    ASSERT_NE(inside, nullptr);
    EXPECT_LT(inside->centre, kSpAppearRange);
    const Rec* back = find(v, [](const Rec& r) { return r.auto_pilot == 0; }, 800);
    ASSERT_NE(back, nullptr);
    for (const Rec* r = out + 1; r < back; r++) {
        EXPECT_EQ(r->pad_off, 1) << r->update;
        EXPECT_EQ(r->cam, 9) << r->update;
    }
    EXPECT_GE(back->update - inside->update, 45u);
    EXPECT_LE(back->update - inside->update, 47u);
    EXPECT_EQ(back->pad_off, 0);
    EXPECT_EQ(back->cam, 1);
    bool boosted = false;
    for (const Rec* r = out; r < back; r++) boosted |= r->act == 11;
    EXPECT_TRUE(boosted) << "the return flies by the forward boost";
}

// Type 0x01 takes its stance on the held stance button; up held in the
// stance turns the camera's pitch at growing rates.
TEST(SpaceCore, StanceOfTypeOne) {
    HarnessConfig c = space_duel(0x01);
    c.script =
        "460-559 1 circle\n"
        "560-569 1 up+circle\n"
        "570-620 1 circle\n";
    cpu_aside(c, kFlown - 10, 680);
    const std::vector<Rec> v = run(c, 680, "stance", {580u});
    // The stance begins (act 16) with camera mode 5; the stance proper (act
    // 17, camera 8) waits until the camera has left mode 5 and the stance
    // motion has ended.
    const Rec* bgn = find(v, [](const Rec& r) { return r.act == 16; }, 455);
    const Rec* st = find(v, [](const Rec& r) { return r.act == 17; }, 455);
    ASSERT_NE(bgn, nullptr);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(bgn->cam, 5);
    for (const Rec* r = bgn; r < st; r++) EXPECT_EQ(r->act, 16) << r->update;
    EXPECT_NE((st - 1)->cam, 5);
    EXPECT_EQ(st->cam, 8);
    EXPECT_EQ(st->mot_l, 21);
    // Up held (script 560 to 569, read an update later): pitch rates 0x80,
    // 0x100, 0x180, then 0x180; let go, 0 at once.
    const s16 want[] = {0x80, 0x100, 0x180, 0x180, 0x180};
    for (int k = 0; k < 5; k++) EXPECT_EQ(at(v, 561 + k)->pitch_rate, want[k]) << k;
    EXPECT_EQ(at(v, 571)->pitch_rate, 0);
    // Released: the stance end, then footwork and camera 1.
    EXPECT_EQ(find(v, [](const Rec& r) { return r.act == 18; }, 600) != nullptr, true);
    EXPECT_EQ(v.back().act, 0);
    EXPECT_EQ(v.back().cam, 1);
}

// The CPU unit in game kind 1: slot 0 knocked back by a hit, getting up and
// back to footwork; slot 1 killed in front of it, breaking apart, erased and
// restarted 1200 out.
AtckRow* test_row() { return reinterpret_cast<AtckRow*>(ee_ptr(kHitAttackArea + 16u)); }
void hit_with(PlWork* v, u8 reaction, u8 kind, u8 breaks) {
    AtckRow* r = test_row();
    std::memset(r, 0, sizeof *r);
    r->damage = 60;
    r->impact = 60;
    r->reaction = reaction;
    r->hit_stop = 6;
    r->hit_kind = kind;
    r->hit_sound = 1;
    r->push_power = 4;
    r->death_sel = 2;
    r->dir_mode = 2;
    r->expl_break = breaks;
    PlWork* a = pl_work(1 - v->cfg.slot);
    v->obj.hit_result = 0x01;
    v->obj.hit_part = 2;
    v->obj.recv_row = kHitAttackArea + 16u;
    v->obj.last_attacker = v->obj.last_attacker_root = &a->obj;
    v->obj.hit_yaw = 0;
    v->obj.hit_pitch = 0;
    v->obj.stagger = 0;
    SpDamageSet(v, &a->obj);
    v->obj.hit_result = 0;
}

// Puts `d` in front of slot 0's camera, 70 out and above its unit.
void in_front_of_slot0(PlWork* d) {
    PlWork* u = pl_work(0);
    const f32(*m)[4] = sp_cam_mtx(u);
    for (int i = 0; i < 3; i++) d->obj.pos[i] = d->obj.old_pos[i] = u->obj.pos[i] + 70.0f * m[2][i] + 30.0f * m[1][i];
}

TEST(SpaceCore, KnockDownChainAndALiveDeathRestarts) {
    HarnessConfig c = space_duel();
    c.game_kind = 1;
    c.calls.push_back({460, HarnessPoint::kUnitMove, [] { hit_with(pl_work(0), 0x02, 3, 0); }});
    for (u32 n : {719u, 720u})
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               in_front_of_slot0(pl_work(1));
                               Sys->restart_index = 3;
                           }});
    c.calls.push_back({720, HarnessPoint::kUnitMove, [] {
                           PlWork* d = pl_work(1);
                           d->obj.vital = 0;
                           hit_with(d, 0x02, 2, 0x32);
                       }});
    std::vector<Rec> other;
    static f32 centre[3];
    static u32 restarted;
    restarted = 0;
    for (u32 n = 760; n <= 1000; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* d = pl_work(1);
                               if (!restarted && d->obj.phase == PHASE_MAIN && d->obj.step >= 1) {
                                   restarted = n;
                                   for (int i = 0; i < 3; i++) centre[i] = Sys->space_centre[i];
                               }
                           }});
    const std::vector<Rec> v = run(c, 1000, "death", {722u, 740u}, 0, &other);
    // Slot 0: knocked back (kind 1) by the hit, its follow-up motion, the
    // get-up (kind 13) when the lower time reaches 56, then footwork.
    const Rec* kb = at(v, 460);
    EXPECT_EQ(kb->dmg, 1);
    EXPECT_EQ(kb->mode_l, 46);
    const Rec* follow = find(v, [&](const Rec& r) { return r.mot_l != kb->mot_l; }, 460);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->dmg, 1);
    const Rec* up = find(v, [](const Rec& r) { return r.dmg == 13; }, 460);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ((up - 1)->mot_l, follow->mot_l);
    EXPECT_GE((up - 1)->key_l, 55.0f);
    EXPECT_LT((up - 1)->key_l, 56.0f);
    const Rec* fw = find(v, [](const Rec& r) { return r.act == 0; }, up->update);
    ASSERT_NE(fw, nullptr);
    EXPECT_EQ(fw->mode_l, 0);
    // Slot 1 killed by an explosion with break bits 0x30: it dies (kind 14,
    // mode 47) and its named halves break in its first death frame, their
    // parts hidden; the whole unit is hidden at the death's end, then it is
    // erased and, in game kind 1, restarts.
    const Rec* dead = at(other, 720);
    EXPECT_EQ(dead->phase, PHASE_DIE);
    EXPECT_EQ(dead->dmg, 14);
    EXPECT_EQ(dead->mode_l, 47);
    const Rec* broke = at(other, 721);
    EXPECT_EQ(broke->brk & 0x30, 0x30);
    EXPECT_NE(broke->parts, dead->parts);
    EXPECT_NE(broke->parts, 0u);
    const Rec* erase = find(other, [](const Rec& r) { return r.phase == PHASE_ERASE; }, 720);
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ((erase - 1)->parts, 0u);
    // The restart: no teammate, so 1200 from the battle centre on one of the
    // eight bearings, not the one recorded last (3), flying in again.
    ASSERT_NE(restarted, 0u);
    const Rec* re = at(other, restarted);
    ASSERT_NE(re, nullptr);
    int bearing = -1;
    for (int b = 0; b < 8; b++)
        if (std::fabs(re->pos[0] - centre[0] - space::pl_res_pos_tbl[b][0]) < 3.0f &&
            std::fabs(re->pos[2] - centre[2] - space::pl_res_pos_tbl[b][1]) < 3.0f)
            bearing = b;
    EXPECT_GE(bearing, 0) << re->pos[0] - centre[0] << " " << re->pos[2] - centre[2];
    EXPECT_NE(bearing, 3);
    EXPECT_NEAR(re->pos[1], centre[1], 3.0f);
    EXPECT_EQ(at(other, restarted + 2)->cam, 9);
    EXPECT_EQ(re->entry_done, 0);
    EXPECT_EQ(re->parts, 0x00ffffffu);
}

// The turning shot entered in a space run: slot 0 aims its rifle at slot 1,
// which is put beyond the arc on one side while the shot is aimed. The lower
// half takes the turning mode (54) and turns the unit toward slot 1; the
// fire motion takes the side's variant.
TEST(SpaceCore, TurningShot) {
    spacerun::SpaceRun r(0);
    r.close = 80.0f;
    static bool turning;
    turning = false;
    r.held = [](PlWork* u) {
        spacerun::lock_on_other(u);
        if (u->mode_l == 54) turning = true;
        if (u->mode_u != 49) {
            if (u->mode_l < 48 && u->mode_u < 48) u->weapon_in_hand = 1;
            return;
        }
        if (turning) return;   // held where it is while the unit turns
        const f32 l[4] = {80.0f * gSin(-0x6000), 0.0f, 80.0f * gCos(-0x6000), 1.0f};
        f32 w[4];
        sceVu0ApplyMatrix(w, u->parts_mtx[1], l);
        PlWork* d = pl_work(1);
        for (int i = 0; i < 3; i++) d->obj.pos[i] = d->obj.old_pos[i] = w[i];
        spacerun::lock_on_other(u);
    };
    static f32 off[700];
    for (u32 n = spacerun::kFlown; n < 700; n++)
        r.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                                      // The angle between slot 0's front and the way to slot 1.
                                      const PlWork* u = pl_work(0);
                                      const PlWork* d = pl_work(1);
                                      f32 t[3], l = 0.0f, dot = 0.0f;
                                      for (int i = 0; i < 3; i++) t[i] = d->obj.pos[i] - u->obj.pos[i], l += t[i] * t[i];
                                      for (int i = 0; i < 3; i++) dot += t[i] * u->base_mat[2][i];
                                      off[n] = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot / std::sqrt(l)))) * 57.29578f;
                                  }});
    r.presses.push_back({[&r](const PlWork* u) { return spacerun::idle(u) && r.now >= spacerun::kFlown + 5; }, kPadShot});
    r.run(560);
    const spacerun::Snap* turn = r.first([](const spacerun::Snap& s) { return s.mode_l == 54; });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->mode_u, 49);
    EXPECT_EQ(turn->flags & 3, 3);
    const spacerun::Snap* fire = r.first([](const spacerun::Snap& s) { return s.mode_u == 49 && s.step_u == 4; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mot_u, 5);   // turned toward slot 1 by then: the front variant
    EXPECT_EQ(fire->mode_l, 54);
    // The unit turns toward slot 1 while the turning mode runs.
    EXPECT_LT(off[fire->update], off[turn->update] - 20.0f);
    const spacerun::Snap* done = r.first([](const spacerun::Snap& s) { return s.mode_l != 54; }, turn->update);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->mode_u, 0);
    if (!harness_compare_trace(r.trace, "turning_shot", "unit/space/core")) GTEST_SKIP() << "trace baseline written";
}

// Type 0x11 started toward a lever behind it travels backwards, its front
// kept away from the lever (motion 22, flag 0x100); a descent with down held
// (down with the boost button starts it) keeps its course along the camera's
// down: the descent reads no down bit.
TEST(SpaceCore, BackingAwayAndTheDescentIgnoresDown) {
    HarnessConfig c = space_duel(0x11);
    c.script =
        "460-520 1 down\n"
        "600-700 1 down+cross\n";
    cpu_aside(c, kFlown - 10, 760);
    static u16 flags[800];
    static f32 down_off[800];
    for (u32 n = kFlown; n < 800; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* u = pl_work(0);
                               flags[n] = u->act_flags;
                               // Degrees between moveVec2 and the camera's down.
                               const f32(*m)[4] = sp_cam_mtx(u);
                               const f32* v = u->move_vec2;
                               const f32 l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                               const f32 d = l > 0.0f ? -(v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2]) / l : 1.0f;
                               down_off[n] = std::acos(std::fmax(-1.0f, std::fmin(1.0f, d))) * 57.29578f;
                           }});
    const std::vector<Rec> v = run(c, 760, "back_descent", {500u});
    // Backing away: the move starts with the backward motion and keeps it.
    const Rec* mv = find(v, [](const Rec& r) { return r.act == 1; }, 455);
    ASSERT_NE(mv, nullptr);
    EXPECT_EQ(mv->mot_l, 22);
    for (u32 n = mv->update; n <= 520; n++) EXPECT_NE(flags[n] & 0x100, 0) << n;
    // The unit travels toward the lever (behind the camera), its front away
    // from it.
    const Rec* a = at(v, mv->update), * b = at(v, 520);
    f32 along = 0.0f;
    for (int i = 0; i < 3; i++) along += (b->pos[i] - a->pos[i]) * a->cam_front[i];
    EXPECT_LT(along, -5.0f);
    f32 facing = 0.0f;
    for (int i = 0; i < 3; i++) facing += b->front[i] * b->cam_front[i];
    EXPECT_GT(facing, 0.5f);
    // The descent: begin (13), descent (14) with down held all along; its
    // course stays along the camera's down.
    const Rec* dsc = find(v, [](const Rec& r) { return r.act == 14; }, 600);
    ASSERT_NE(dsc, nullptr);
    const Rec* end = find(v, [](const Rec& r) { return r.act != 14; }, dsc->update);
    ASSERT_NE(end, nullptr);
    EXPECT_GT(end->update - dsc->update, 10u);
    for (u32 n = dsc->update; n < end->update; n++) EXPECT_LT(down_off[n], 3.0f) << n;
}

// A return interrupted by a knock-down: the return turns into its second
// mode (invulnerable meanwhile), the knocked unit rolls on the return's lever
// bits, and the pad is free 15 frames after the return's range test finds
// the unit back inside 420, not 45.
TEST(SpaceCore, AReturnAfterAKnockDownEndsFifteenFramesInside) {
    HarnessConfig c = space_duel();
    c.calls.push_back({470, HarnessPoint::kUpdateStart, [] {
                           PlWork* u = pl_work(0);
                           const f32* k = Sys->space_centre;
                           const f32 r = centre_dist(u);
                           for (int i = 0; i < 3; i++) {
                               const f32 d = r > 1.0f ? (u->obj.pos[i] - k[i]) / r : (i == 0 ? 1.0f : 0.0f);
                               u->obj.pos[i] = u->obj.old_pos[i] = k[i] + d * (kSpFreeRadius + 51.0f);
                           }
                       }});
    c.calls.push_back({475, HarnessPoint::kUnitMove, [] { hit_with(pl_work(0), 0x02, 3, 0); }});
    const std::vector<Rec> v = run(c, 1100, "return_knocked", {});
    EXPECT_EQ(at(v, 470)->auto_pilot, 1);
    const Rec* two = find(v, [](const Rec& r) { return r.auto_pilot == 2; }, 470);
    ASSERT_NE(two, nullptr);
    EXPECT_LE(two->update, 477u);
    EXPECT_EQ(two->dmg, 1);
    // The knocked unit rolls (the return's lever bits are held), gets up and
    // the return goes on by its pad bits until its range test finds the unit
    // inside 420 (step 7); 15 frames later the pad is free.
    // The roll keeps the same held word all along, so it lasts its 102 frames.
    u32 rolled = 0;
    for (const Rec& r : v) rolled += r.dmg == 12;
    EXPECT_EQ(rolled, 102u);
    const Rec* inside = find(v, [](const Rec& r) { return r.auto_step == 7; }, 476);
    ASSERT_NE(inside, nullptr);
    EXPECT_LT(inside->centre, kSpAppearRange);
    const Rec* back = find(v, [](const Rec& r) { return r.auto_pilot == 0; }, 476);
    ASSERT_NE(back, nullptr);
    for (const Rec* r = two; r < back; r++) EXPECT_EQ(r->auto_pilot, 2) << r->update;
    EXPECT_GE(back->update - inside->update, 15u);
    EXPECT_LE(back->update - inside->update, 17u);
    EXPECT_EQ(back->pad_off, 0);
    EXPECT_EQ(back->cam, 1);
}

// A step to the left with a search candidate within `stepNear` (40 for type
// 0x00): the step runs 0x3c00 off the camera's front toward its +X (the
// lever's left), bending round the candidate.
TEST(SpaceCore, AStepNearACandidateBendsRoundIt) {
    HarnessConfig c = space_duel();
    c.script =
        "470 1 left\n"
        "473-490 1 left\n";
    for (u32 n = 455; n <= 500; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               // Slot 1 held 30 ahead of slot 0's camera.
                               PlWork* u = pl_work(0);
                               PlWork* d = pl_work(1);
                               d->cfg.cpu_pilot = 0;
                               d->pad_off = 1;
                               d->pad.held = 0;
                               const f32(*m)[4] = sp_cam_mtx(u);
                               for (int i = 0; i < 3; i++)
                                   d->obj.pos[i] = d->obj.old_pos[i] = u->obj.pos[i] + 30.0f * m[2][i];
                           }});
    struct StepRec {
        s16 act;
        u8 phase;
        bool cand;
        f32 dist, off, side;
    };
    static StepRec sr[520];
    static f32 cam[520][2][3];   // the camera's X and front at each update's end
    for (u32 n = 455; n < 520; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               // The step of update n reads the camera of update n - 1.
                               const PlWork* u = pl_work(0);
                               const f32(*m)[4] = sp_cam_mtx(u);
                               const f32* v = u->move_vec;
                               const f32 l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                               f32 f = 0.0f, x = 0.0f, dd = 0.0f;
                               for (int i = 0; i < 3; i++) {
                                   f += v[i] * cam[n - 1][1][i];
                                   x += v[i] * cam[n - 1][0][i];
                                   const f32 e = u->cand_pos[i] - u->obj.pos[i];
                                   dd += e * e;
                               }
                               for (int i = 0; i < 3; i++) {
                                   cam[n][0][i] = m[0][i];
                                   cam[n][1][i] = m[2][i];
                               }
                               sr[n] = {u->act, u->act_l.phase, u->cand_target != nullptr, std::sqrt(dd),
                                        l > 0.0f ? std::acos(std::fmax(-1.0f, std::fmin(1.0f, f / l))) * 57.29578f : 0.0f,
                                        x};
                           }});
    run(c, 520, "step_near", {478u});
    u32 circled = 0;
    for (u32 n = 470; n < 520; n++) {
        const StepRec& r = sr[n];
        if (r.act != 8 || r.phase != 1 || !r.cand || r.dist >= 40.0f) continue;
        circled++;
        EXPECT_NEAR(r.off, 84.375f, 2.0f) << n;
        EXPECT_GT(r.side, 0.0f) << n;
    }
    EXPECT_GT(circled, 5u);
}

// A forward boost from the rise's end by a tap ahead: the wind-up, then the
// boost along the camera's horizontal plane; the lever let go early, the
// boost still runs until its dash is spent (10 frames).
TEST(SpaceCore, ForwardBoostStaysLevelAndRunsItsDash) {
    HarnessConfig c = space_duel();
    // Rise and its end; a tap ahead in the end, held through the wind-up
    // (16 frames ahead) and let go in the boost's second frame (script frame
    // k reaches the unit in update k + 1).
    c.script = "460-465 1 cross\n545 1 up\n548-566 1 up\n";
    cpu_aside(c, kFlown - 10, 640);
    static f32 vertical[700];
    for (u32 n = kFlown; n < 700; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* u = pl_work(0);
                               const f32(*m)[4] = sp_cam_mtx(u);
                               const f32* v = u->move_vec;
                               const f32 l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                               vertical[n] = l > 0.0f ? (v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2]) / l : 0.0f;
                           }});
    const std::vector<Rec> v = run(c, 640, "forward_boost", {});
    const Rec* wind = find(v, [](const Rec& r) { return r.act == 10; }, 540);
    ASSERT_NE(wind, nullptr);
    const Rec* boost = find(v, [](const Rec& r) { return r.act == 11; }, wind->update);
    ASSERT_NE(boost, nullptr);
    const Rec* end = find(v, [](const Rec& r) { return r.act != 11; }, boost->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(boost->update - wind->update, 16u);
    EXPECT_LE(boost->update, 567u);   // the lever is let go from update 568 on
    EXPECT_GE(end->update - boost->update, 10u);
    for (u32 n = boost->update; n < end->update; n++) EXPECT_NEAR(vertical[n], 0.0f, 0.02f) << n;
}

// A move begun behind while the rifle's upper attack runs: its frames count
// down at the turn rate of the octant (0.2 behind), five times slower, until
// the attack ends, then at 1.0.
TEST(SpaceCore, MoveBeginUnderAnUpperAttackTakesLonger) {
    HarnessConfig c = space_duel();
    c.script = "460 1 square\n470-620 1 down\n";
    struct BgnRec {
        s16 act;
        u16 flags;
        f32 left, rate;
    };
    static BgnRec br[700];
    for (u32 n = kFlown; n < 700; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* u = pl_work(0);
                               br[n] = {u->act, u->act_flags, u->act_timer2, u->time_rate};
                           }});
    run(c, 640, "move_upper", {});
    u32 slow = 0, fast = 0;
    for (u32 n = 471; n < 640; n++) {
        if (br[n].act != 1 || br[n - 1].act != 1) continue;
        const f32 step = br[n - 1].left - br[n].left;
        if (br[n].flags & 0x001) {
            EXPECT_NEAR(step, 0.2f * br[n].rate, 1e-4f) << n;
            slow++;
        } else {
            EXPECT_NEAR(step, br[n].rate, 1e-4f) << n;
            fast++;
        }
    }
    if (std::getenv("KX_CORE_DUMP"))
        for (u32 n = 455; n < 640; n++) std::printf("%u act %d flags %04x left %.3f rate %.3f\n", n, br[n].act, br[n].flags, double(br[n].left), double(br[n].rate));
    EXPECT_GT(slow, 5u);
    EXPECT_GT(fast, 5u);
}

// Type 0x0b knocked back gets up through its quarter turn (kind 21) before
// footwork.
TEST(SpaceCore, TypeElevenGetsUpThroughItsQuarterTurn) {
    HarnessConfig c = space_duel(0x0b);
    c.calls.push_back({470, HarnessPoint::kUnitMove, [] { hit_with(pl_work(0), 0x02, 3, 0); }});
    const std::vector<Rec> v = run(c, 760, "knock_0b", {});
    EXPECT_EQ(at(v, 470)->dmg, 1);
    const Rec* up = find(v, [](const Rec& r) { return r.dmg == 13; }, 470);
    ASSERT_NE(up, nullptr);
    const Rec* quarter = find(v, [](const Rec& r) { return r.dmg == 21; }, up->update);
    ASSERT_NE(quarter, nullptr);
    for (const Rec* r = up; r < quarter; r++) EXPECT_EQ(r->dmg, 13) << r->update;
    // The quarter turn keeps the damage mode (46) with act 0; footwork's own
    // mode follows when it ends.
    const Rec* fw = find(v, [](const Rec& r) { return r.mode_l == 0; }, quarter->update);
    ASSERT_NE(fw, nullptr);
    for (const Rec* r = quarter; r < fw; r++) {
        EXPECT_EQ(r->dmg, 21) << r->update;
        EXPECT_EQ(r->mode_l, 46) << r->update;
    }
    EXPECT_GT(fw->update - quarter->update, 5u);
}

}  // namespace

// A rise without the lever for type 0x11 (the boost button held through its
// wind-up), whose launch stays below its cap:
// the climb starts at `jumpPower` + `jumpThrust` and gains `jumpThrust` a
// frame until `maxRiseSpeed` (0.5, 0.6, 0.7, then 0.75).
TEST(SpaceCore, RiseClimbsFromJumpPowerToMaxRiseSpeed) {
    HarnessConfig c = space_duel(0x11);
    c.script = "600-700 1 cross\n";
    const std::vector<Rec> v = run(c, 720, "rise_speeds", {});
    const Rec* rise = find(v, [](const Rec& r) { return r.act == 5; }, 600);
    ASSERT_NE(rise, nullptr);
    const f32 jp = rise->jp, jt = rise->jt, top = rise->top;
    ASSERT_LT(jp + jt, top);
    // The rise is taken at the end of an update; it climbs from the next.
    const Rec* go = rise + 1;
    EXPECT_NEAR(go->rise, jp + jt, 1e-4f);
    const Rec* end = find(v, [](const Rec& r) { return r.act != 5; }, go->update);
    const Rec* last = end ? end : &v.back() + 1;
    ASSERT_GT(last - go, 6);
    for (const Rec* r = go; r < last; r++)
        EXPECT_NEAR(r->rise, std::fmin(top, jp + jt * f32(r - go + 1)), 1e-4f) << r->update;
    EXPECT_EQ((go + 5)->rise, top);
    EXPECT_LT(go->bend, 5.0f) << "along the camera's up";
}

// A knock-down with the lever held rolls; a lever change in its first 50
// frames does not end the roll, one after 50 frames ends it at once.
TEST(SpaceCore, ARollEndsOnALeverChangeAfterFiftyFrames) {
    HarnessConfig c = space_duel();
    c.script =
        "470-639 1 left\n"
        "640-645 1 up\n"
        "646-684 1 left\n"
        "685-760 1 right\n";
    c.calls.push_back({475, HarnessPoint::kUnitMove, [] { hit_with(pl_work(0), 0x02, 3, 0); }});
    const std::vector<Rec> v = run(c, 760, "roll_change", {});
    const Rec* roll = find(v, [](const Rec& r) { return r.dmg == 12; }, 475);
    ASSERT_NE(roll, nullptr);
    const Rec* out = find(v, [](const Rec& r) { return r.dmg != 12; }, roll->update);
    ASSERT_NE(out, nullptr);
    // The roll starts at 625; up at 640-645 (under 50 frames in) leaves it
    // going; right at 685 (60 frames in) ends it: the roll reads the change
    // in 685 and the next update is footwork.
    EXPECT_EQ(roll->update, 625u);
    EXPECT_EQ(out->update, 686u);
    EXPECT_LT(out->update - roll->update, 102u);
}

// The fly-in: the range test that finds the unit inside 420 of the centre
// (step 6) is followed by 30 updates before the entry is done (camera 1,
// the pad the unit's own). The stage's entrance point lies 300 from the
// centre, inside the range at once: the unit is moved out to 600 on its
// bearing in its second update, so the range test finds it coming in.
TEST(SpaceCore, FlyInEndsThirtyFramesAfterTheRangeTest) {
    HarnessConfig c = space_duel();
    c.calls.push_back({2, HarnessPoint::kUpdateStart, [] {
                           PlWork* u = pl_work(0);
                           const f32* k = Sys->space_centre;
                           const f32 r = centre_dist(u);
                           ASSERT_GT(r, 1.0f);
                           for (int i = 0; i < 3; i++)
                               u->obj.pos[i] = u->obj.old_pos[i] = k[i] + (u->obj.pos[i] - k[i]) * (600.0f / r);
                       }});
    static s8 step[kFlown + 1], done[kFlown + 1], pad[kFlown + 1];
    static f32 dist[kFlown + 1];
    for (u32 n = 1; n <= kFlown; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* u = pl_work(0);
                               step[n] = u->app_step;
                               done[n] = u->entry_done;
                               pad[n] = u->pad_off;
                               dist[n] = centre_dist(u);
                           }});
    run(c, kFlown, "flyin_done", {});
    u32 inside = 0, over = 0;
    for (u32 n = 1; n <= kFlown && !over; n++) {
        if (!inside && step[n] == 6) inside = n;
        if (done[n]) over = n;
    }
    ASSERT_NE(inside, 0u);
    ASSERT_NE(over, 0u);
    EXPECT_LT(dist[inside], kSpAppearRange);
    EXPECT_GE(dist[inside - 1], kSpAppearRange - 5.0f);
    EXPECT_EQ(step[inside - 1], 5);
    EXPECT_EQ(over - inside, 30u);
    for (u32 n = inside; n < over; n++) EXPECT_EQ(done[n], 0) << n;
    EXPECT_EQ(pad[kFlown], 0);
}

// Picks a campaign mission of faction 0 whose win and lose conditions the
// battle as it stands does not meet (no empty-gauge condition).
bool undecided_mission() {
    OneWork.faction = 0;
    for (s32 i = 0; i < kMissionsR; i++) {
        OneWork.mission_no = s16(i);
        if (GameClearCheck() == 0) return true;
        Sys->result = 0;
    }
    return false;
}

// The deaths a campaign battle lets run to their end (an empty team gauge
// decides nothing there). Slot 1 dies at 720 by a blow that breaks nothing
// at once: with its team's gauge empty its count-down is 183 frames, the
// death slide ends before that and hides the unit, and the erase comes 30
// frames after the count-down has run out. With the gauge not empty the same
// death counts 106.75.
TEST(SpaceCore, TheLastUnitCounts183AndIsErasedThirtyFramesLater) {
    struct Case {
        s16 gauge;
        f32 count;
        u32 erase_after;   // updates from the death to the erase phase
    };
    for (const Case k : {Case{0, 183.0f, 183u + 30u}, Case{300, 106.75f, 107u + 30u}}) {
        HarnessConfig c = space_duel();
        c.game_kind = 1;   // the CPU unit enters like a human and leaves its auto-pilot
        static s16 gauge;
        gauge = k.gauge;
        c.calls.push_back({719, HarnessPoint::kUpdateStart, [] {
                               Sys2->game_kind = 2;
                               Sys->gauge[1].gauge_now = gauge;
                               ASSERT_TRUE(undecided_mission());
                           }});
        for (u32 n : {719u, 720u})
            c.calls.push_back({n, HarnessPoint::kUpdateStart, [] { in_front_of_slot0(pl_work(1)); }});
        c.calls.push_back({720, HarnessPoint::kUnitMove, [] {
                               PlWork* d = pl_work(1);
                               d->obj.vital = 0;
                               hit_with(d, 0x02, 2, 0x22);
                           }});
        static f32 count;
        static u32 hidden_at;
        count = -1.0f;
        hidden_at = 0;
        c.calls.push_back({720, HarnessPoint::kUpdateEnd, [] { count = pl_work(1)->act_clock; }});
        for (u32 n = 721; n <= 1000; n++)
            c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                                   const PlWork* d = pl_work(1);
                                   if (!hidden_at && d->obj.phase == PHASE_DIE && d->part_bits == 0) hidden_at = n;
                               }});
        std::vector<Rec> other;
        run(c, 1000, k.gauge ? "death_count_106" : "death_count_183", {}, 0, &other);
        const Rec* dead = at(other, 720);
        ASSERT_NE(dead, nullptr);
        EXPECT_EQ(dead->phase, PHASE_DIE);
        EXPECT_FLOAT_EQ(count, k.count) << k.gauge;
        const Rec* erase = find(other, [](const Rec& r) { return r.phase == PHASE_ERASE; }, 720);
        ASSERT_NE(erase, nullptr) << k.gauge;
        EXPECT_EQ(erase->update - 720u, k.erase_after) << k.gauge;
        ASSERT_NE(hidden_at, 0u);
        EXPECT_LT(hidden_at, 720u + k.erase_after - 30u) << "hidden before the count-down ends";
    }
}

// A CPU unit retreating out of a campaign battle (from update 700) past 800.0 from the centre
// escapes: it enters its death as type 12 and is erased on its second death
// frame, without an explosion or a break.
TEST(SpaceCore, AnEscapeIsErasedOnItsSecondDeathFrame) {
    HarnessConfig c = space_duel();
    c.calls.push_back({700, HarnessPoint::kUpdateStart, [] {
                           Sys2->game_kind = 2;
                           PlWork* u = pl_work(1);
                           u->em.retreat_state = 2;
                           for (int i = 0; i < 3; i++) u->obj.pos[i] = u->obj.old_pos[i] = Sys->space_centre[i];
                           u->obj.pos[0] += 900.0f;
                           u->obj.old_pos[0] += 900.0f;
                       }});
    std::vector<Rec> other;
    static s8 first_frame;
    first_frame = -1;
    c.calls.push_back({700, HarnessPoint::kUpdateEnd, [] { first_frame = pl_work(1)->act_l.phase; }});
    run(c, 720, "escape", {}, 0, &other);
    // The pilot removes it in update 700 before its phase runs, so its first
    // death frame is 700 and it is erased in 701.
    const Rec* die = find(other, [](const Rec& r) { return r.phase == PHASE_DIE; }, 690);
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->update, 700u);
    EXPECT_EQ(first_frame, 1);
    EXPECT_EQ(at(other, 701)->phase, PHASE_ERASE);
    EXPECT_EQ(die->brk, 0);
}
