// The beam sabers in the duel on stage 0, driven by the units' own melee and
// weapon changes: type 0x00's right saber drawn by the exchange from the
// rifle (growing in 10 updates), registering its melee list once per motion
// through the combo and hitting the dummy with the blade's own shape, then
// put back by the exchange to the rifle (8 updates); its left saber staying
// away; type 0x06's instant saber; the put-back at vital 0; the space tables;
// the trail's two undrawn frames and its 16 vertex pairs; a hidden mech's
// blade and trail; no blade when the pool is empty at set-up. Per-update saber
// and trail state goes into a golden trace, with frames of the trail in
// mid-swing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "tests/common/harness_camera.h"
#include "tests/unit/space/types/space_run.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "weapons/shells/shl00.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

using duel::Duel;

ObjWork* saber(s32 slot, s32 type) {
    for (ObjWork* w = WorkMoveHead[1]; w; w = w->next)
        if (w->alive && w->move == shl00_move && w->owner == &pl_work(slot)->obj && w->type == type) return w;
    return nullptr;
}

struct SState {
    u32 update = 0;
    bool live = false;
    u8 phase = 0, step = 0, reg = 0, off = 0, lit = 0;
    f32 scale = 0;
    s16 grp = 0, mot = 0;
    s32 hits = 0, blade_hits = 0;
    u8 given = 0;
    s32 trail = -1, pairs = 0;
    u32 draws = 0;
    s16 dummy_vital = 0;
    f32 tip[3] = {};
    u8 shown = 0, trail_shown = 0;   // the draw requests of blade and trail
};

SState sstate(u32 n, s32 type) {
    SState s;
    s.update = n;
    const PlWork* u = pl_work(0);
    s.lit = u->glow_state;
    s.grp = u->mot_u.group;
    s.mot = u->mot_u.motion;
    s.dummy_vital = pl_work(1)->obj.vital;
    ObjWork* w = saber(0, type);
    if (!w) return s;
    s.live = true;
    s.phase = w->phase;
    s.step = w->step;
    s.reg = w->step2;
    s.off = w->hit_off;
    s.scale = w->scale[1];
    s.given = w->given_hit;
    s.shown = w->trans_req;
    for (const HitEntry* e = w->hit_list; e; e = e->next) {
        s.hits++;
        s.blade_hits += e->shape_id == 250;
    }
    if (ObjWork* t = shl00_trail(w)) {
        s.trail = t->step;
        s.pairs = family_of<Efct02Work>(t)->pairs;
        s.draws = family_of<Efct02Work>(t)->draws;
        s.trail_shown = t->trans_req;
        for (int j = 0; j < 3; j++) s.tip[j] = family_of<Efct02Work>(t)->tip[3][j];
    }
    return s;
}

void dump(const std::vector<SState>& ss) {
    if (!std::getenv("KX_SABER_DUMP")) return;
    for (const SState& s : ss)
        std::printf("%u lit %x mot %d/%d ph %u step %u reg %u off %u sc %.3f hits %d/%d given %02x trail %d pairs %d "
                    "draws %u dv %d tip %.1f %.1f %.1f\n",
                    s.update, s.lit, s.grp, s.mot, s.phase, s.step, s.reg, s.off, double(s.scale), s.hits,
                    s.blade_hits, s.given, s.trail, s.pairs, s.draws, s.dummy_vital, double(s.tip[0]),
                    double(s.tip[1]), double(s.tip[2]));
}

struct SaberRun {
    Duel d;
    std::vector<SState> ss, left;
    s32 type;
    SaberRun(s8 unit_type, s32 saber_type, f32 distance) : d(unit_type, 0, distance), type(saber_type) {
        d.each_end = [this](u32 n) {
            ss.push_back(sstate(n, type));
            if (type == 0) left.push_back(sstate(n, 1));
        };
    }
    const SState* at(u32 n) const {
        for (const SState& s : ss)
            if (s.update == n) return &s;
        return nullptr;
    }
    const SState* first(bool (*f)(const SState&), u32 from = 0) const {
        for (const SState& s : ss)
            if (s.update >= from && f(s)) return &s;
        return nullptr;
    }
};

}  // namespace

namespace {

// The melee presses of type 0x00's standing combo: hit 2 from hit 1's
// window, hit 3 from hit 2's.
void combo_presses(Duel& d) {
    d.presses.push_back(
        {[](const PlWork* u) { return u->mode_l == 48 && u->act_l.action == 0 && u->act_l.phase == 4 && u->mot_u.key_time >= 12.0f; },
         kPadMelee});
    d.presses.push_back(
        {[](const PlWork* u) { return u->mode_l == 48 && u->act_l.action == 0 && u->act_l.phase == 5 && u->mot_u.key_time >= 20.0f; },
         kPadMelee});
}

// The run of the main test: from the rifle 30 ahead, melee (the exchange
// draws the right blade), the three-hit combo, then a shot (the exchange to
// the rifle puts the blade back).
void combo_run(SaberRun& r) {
    r.d.config.script = "300 1 triangle\n480 1 square\n";
    combo_presses(r.d);
}

// The test disc's melee motions keep the arms still, so the blade only
// moves along its own line and its ribbon has no width: for the pictures the
// right hand (node 10) is turned about the vertical through it after the
// units move, a quarter turn over the `span` updates before `at`, so that
// the blade sweeps round ahead of the unit.
void sweep_hand(Duel& d, u32 at, u32 span) {
    for (u32 n = at - span; n <= at; n++)
        d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n, at, span] {
                                      const s32 a = s32(0x4000 * (n - (at - span)) / span) - 0x2000;
                                      const f32 c = gCos(a), s = gSin(a);
                                      f32(*m)[4] = pl_work(0)->parts_mtx[10];
                                      for (int i = 0; i < 3; i++) {
                                          const f32 x = m[i][0], z = m[i][2];
                                          m[i][0] = x * c + z * s;
                                          m[i][2] = -x * s + z * c;
                                      }
                                  }});
}

// A view of the trail from above, looking down on the blade's last four
// places, set after the update's own camera.
void trail_camera() {
    ObjWork* w = saber(0, 0);
    if (!w) return;
    const ObjWork* t = shl00_trail(w);
    const PlWork* u = pl_work(0);
    const f32 back[3] = {-gSin(u->obj.ang[1]), 0.0f, -gCos(u->obj.ang[1])};
    const Efct02Work* f = family_of<Efct02Work>(t);
    f32 at[3];
    for (int j = 0; j < 3; j++) at[j] = (f->tip[0][j] + f->tip[1][j] + f->tip[2][j] + f->tip[3][j] + f->base[3][j]) / 5;
    kxtest::set_camera(at, back[0] * 3.0f, 40.0f, back[2] * 3.0f);
}

}  // namespace

// Type 0x00's right blade through a draw, a combo and a put-back: the
// exchange's draw (drawn-weapon bit 0) grows it by 0.1 a update to 1.0 in 10
// updates; each melee motion registers its list of the ground table once,
// the blade's own shape striking the dummy; the exchange to the rifle puts
// it back by 0.125 a update in 8. The left blade (bit 4) stays away, and
// only the right one takes a light. The trail starts with two undrawn
// updates, then draws its 16 pairs each update, once more after the put-back.
TEST(Saber, DrawComboAndPutBack) {
    SaberRun r(0x00, 0, 30.0f);
    combo_run(r);
    r.d.run(520);
    dump(r.ss);
    ASSERT_FALSE(r.ss.empty());
    EXPECT_EQ(r.d.lines("light_saber slot 0").size(), 1u);
    for (const SState& s : r.left) {
        EXPECT_EQ(s.step, kSaberAway) << s.update;
        EXPECT_EQ(s.scale, 0.0f) << s.update;
        EXPECT_EQ(s.trail, kTrailOff) << s.update;
    }
    // the draw
    const SState* drawn = r.first([](const SState& s) { return s.step != kSaberAway; });
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->lit & 1, 1);
    EXPECT_EQ(r.at(drawn->update - 1)->lit & 1, 0);
    EXPECT_EQ(drawn->step, kSaberDrawing);
    EXPECT_EQ(drawn->off, 0);
    for (u32 k = 0; k < 10; k++) {
        const SState* s = r.at(drawn->update + k);
        EXPECT_NEAR(s->scale, 0.1f * f32(k + 1), 1e-5f) << k;
        EXPECT_EQ(s->step, k < 9 ? kSaberDrawing : kSaberOut) << k;
    }
    // the trail: the draw of the first update sets it starting, the next
    // one fills the history, then 16 pairs every update
    EXPECT_EQ(r.at(drawn->update)->trail, kTrailOff);
    EXPECT_EQ(r.at(drawn->update + 1)->trail, kTrailStarting);
    EXPECT_EQ(r.at(drawn->update + 1)->pairs, 0);
    EXPECT_EQ(r.at(drawn->update + 2)->trail, kTrailDrawing);
    EXPECT_EQ(r.at(drawn->update + 2)->pairs, 0);
    EXPECT_EQ(r.at(drawn->update + 3)->pairs, 16);
    // the combo: each melee motion with a list registers it once, the blade
    // shape among the saber's entries while the motion plays
    const auto regs = r.d.lines("saber slot 0 kind 0 motion");
    std::vector<s32> motions;
    for (const SState& s : r.ss)
        if (s.grp == 2 && s.step == kSaberOut && (motions.empty() || motions.back() != s.mot) &&
            shl00_hit_list(0, s.mot, false) >= 0)
            motions.push_back(s.mot);
    ASSERT_GE(motions.size(), 3u);
    ASSERT_EQ(regs.size(), motions.size());
    for (std::size_t i = 0; i < motions.size(); i++) {
        const std::string want = "motion " + std::to_string(motions[i]) + " list " +
                                 std::to_string(shl00_hit_list(0, motions[i], false));
        EXPECT_NE(regs[i].find(want), std::string::npos) << regs[i];
    }
    EXPECT_EQ(motions[0], 2);
    bool struck = false;
    for (const SState& s : r.ss) {
        if (s.step == kSaberOut && s.grp == 2 && shl00_hit_list(0, s.mot, false) == 0) {
            EXPECT_EQ(s.reg, 1) << s.update;
        }
        if (s.blade_hits > 0 && s.given) struck = true;
        if (s.grp != 2) { EXPECT_EQ(s.hits, 0) << s.update; }
    }
    EXPECT_TRUE(struck);
    EXPECT_LT(r.ss.back().dummy_vital, r.ss.front().dummy_vital);
    // the put-back
    const SState* back = r.first([](const SState& s) { return s.step == kSaberPutting; });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->lit & 1, 0);
    EXPECT_EQ(back->off, 1);
    for (u32 k = 0; k < 8; k++) {
        const SState* s = r.at(back->update + k);
        EXPECT_NEAR(s->scale, 1.0f - 0.125f * f32(k + 1), 1e-5f) << k;
        EXPECT_EQ(s->step, k < 7 ? kSaberPutting : kSaberAway) << k;
    }
    const u32 gone = back->update + 7;
    EXPECT_EQ(r.at(gone + 1)->trail, kTrailOff);
    EXPECT_EQ(r.at(gone + 1)->pairs, 16);   // the last history drawn once more
    EXPECT_EQ(r.at(gone + 2)->pairs, 0);
    for (const SState& s : r.ss) {
        EXPECT_EQ(s.phase, PHASE_MAIN) << s.update;
        EXPECT_EQ(s.draws, r.ss.front().draws + (s.update - r.ss.front().update)) << s.update;
    }
    if (!harness_compare_trace(r.d.trace, "saber_combo", "weapons/saber")) GTEST_SKIP() << "trace baseline written";
}

// A hidden mech hides its blade and trail and nothing more: through the
// draw, the combo and the put-back the blade's steps, scale, list
// registrations and hits, and the dummy's vital, are those of the same run
// seen, while neither the blade nor its trail asks to be drawn.
TEST(Saber, AHiddenMechHidesBladeAndTrailWhileTheyGoOn) {
    SaberRun seen(0x00, 0, 30.0f);
    combo_run(seen);
    seen.d.run(520);
    SaberRun hid(0x00, 0, 30.0f);
    combo_run(hid);
    constexpr u32 kFrom = 305, kTo = 500;
    hid.d.run(520, [](u32 n) { pl_work(0)->hidden = n >= kFrom && n < kTo ? 1 : 0; });
    ASSERT_EQ(seen.ss.size(), hid.ss.size());
    u32 shown_seen = 0;
    for (std::size_t i = 0; i < seen.ss.size(); i++) {
        const SState &a = seen.ss[i], &b = hid.ss[i];
        EXPECT_EQ(a.step, b.step) << a.update;
        EXPECT_EQ(a.scale, b.scale) << a.update;
        EXPECT_EQ(a.reg, b.reg) << a.update;
        EXPECT_EQ(a.off, b.off) << a.update;
        EXPECT_EQ(a.hits, b.hits) << a.update;
        EXPECT_EQ(a.blade_hits, b.blade_hits) << a.update;
        EXPECT_EQ(a.dummy_vital, b.dummy_vital) << a.update;
        if (a.update > kFrom && a.update < kTo) {
            shown_seen += a.shown;
            EXPECT_EQ(b.shown, 0) << a.update;
            EXPECT_EQ(b.trail_shown, 0) << a.update;
        }
    }
    EXPECT_GT(shown_seen, 100u);   // the seen run's blade was out and drawn
    EXPECT_LT(hid.ss.back().dummy_vital, hid.ss.front().dummy_vital);
}

// With pool 1 empty when the units are set up, type 0x00 gets no blade and
// no trail, and nothing asks for one later; its combo still plays through
// (striking with the unit's own shapes only).
TEST(Saber, AnEmptyPoolAtSetUpLeavesTheMechWithoutABlade) {
    SaberRun r(0x00, 0, 30.0f);
    r.d.config.script = "300 1 triangle\n";   // the combo alone, no shot
    combo_presses(r.d);
    static std::vector<ObjWork*> held;
    static std::size_t drained;
    held.clear();
    drained = 0;
    r.d.config.calls.push_back({1, HarnessPoint::kSetUp, [] {
                                    while (ObjWork* w = PulWk(1)) held.push_back(w);
                                    drained = held.size();
                                }});
    r.d.config.calls.push_back({2, HarnessPoint::kUpdateStart, [] {
                                    for (ObjWork* w : held) PshWk(w);
                                    held.clear();
                                }});
    r.d.run(480);
    dump(r.ss);
    EXPECT_GT(drained, 0u);
    ASSERT_FALSE(r.ss.empty());
    bool combo = false;
    for (const SState& s : r.ss) {
        EXPECT_FALSE(s.live) << s.update;
        EXPECT_EQ(s.trail, -1) << s.update;
        combo |= s.grp == 2;
    }
    EXPECT_TRUE(combo);
    EXPECT_EQ(r.d.lines("saber slot 0").size(), 0u);
}

struct BackCase {
    s8 unit_type;
    s32 saber_type;
    u32 steps;   // updates to come out and to go back
    const char* name;
};
class SaberVital : public ::testing::TestWithParam<BackCase> {};

// A saber whose mech's vital falls to 0 goes back while the drawn-weapon
// bit stays: type 0x00's grows and shrinks, type 0x06's comes and goes in
// one update.
TEST_P(SaberVital, VitalZeroPutsItBack) {
    const BackCase c = GetParam();
    SaberRun r(c.unit_type, c.saber_type, 10.0f);
    r.d.config.script = "300 1 triangle\n";
    static u32 zero_at;
    zero_at = 0;
    for (u32 n = duel::kRecord; n <= 400; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n, c] {
                                        ObjWork* w = saber(0, c.saber_type);
                                        if (!zero_at && w && w->step == kSaberOut && w->step2) zero_at = n + 6;
                                        if (zero_at && n >= zero_at) pl_work(0)->obj.vital = 0;
                                    }});
    r.d.run(400);
    dump(r.ss);
    const SState* drawn = r.first([](const SState& s) { return s.step != kSaberAway; });
    ASSERT_NE(drawn, nullptr);
    const SState* out = r.first([](const SState& s) { return s.step == kSaberOut; });
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->update - drawn->update, c.steps - 1);
    EXPECT_EQ(out->scale, 1.0f);
    ASSERT_NE(zero_at, 0u);
    const SState* z = r.at(zero_at);
    ASSERT_NE(z, nullptr);
    EXPECT_NE(z->lit & (c.saber_type == 1 ? 16 : 1), 0);
    EXPECT_EQ(z->step, c.steps == 1 ? kSaberAway : kSaberPutting);
    const SState* away = r.first([](const SState& s) { return s.step == kSaberAway; }, zero_at);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->update - zero_at + 1, c.steps == 1 ? 1u : 8u);
    EXPECT_EQ(away->scale, 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Saber, SaberVital,
                         ::testing::Values(BackCase{0x00, 0, 10, "growing"}, BackCase{0x06, 2, 1, "instant"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Type 0x02's saber (type 13) registers list 0 for its first combo hit
// (motion 2) on the ground and list 16 on stage 12, where the space table
// holds; a motion past a table registers nothing.
TEST(Saber, GroundAndSpaceTables) {
    EXPECT_EQ(shl00_hit_list(13, 2, false), 0);
    EXPECT_EQ(shl00_hit_list(13, 2, true), 16);
    EXPECT_EQ(shl00_hit_list(0, 23, false), -1);
    EXPECT_EQ(shl00_hit_list(0, 24, false), -1);
    EXPECT_EQ(shl00_hit_list(2, 20, true), -1);
    EXPECT_EQ(shl00_hit_list(14, 9, true), shl00_hit_list(14, 9, false));
    {
        SaberRun r(0x02, 13, 10.0f);
        r.d.config.script = "300 1 triangle\n";
        r.d.run(420);
        EXPECT_FALSE(r.d.lines("saber slot 0 kind 13 motion 2 list 0").empty());
        EXPECT_TRUE(r.d.lines("list 16").empty());
    }
    {
        spacerun::SpaceRun r(0, 0x02);
        r.presses.push_back({[](const PlWork* u) { return spacerun::idle(u) && u->weapon_in_hand == 1; }, kPadMelee});
        r.presses.push_back({[](const PlWork* u) { return spacerun::idle(u) && u->weapon_in_hand == 0; }, kPadMelee});
        r.run(600);
        EXPECT_FALSE(r.lines("saber slot 0 kind 13 motion 2 list 16").empty());
        EXPECT_TRUE(r.lines("saber slot 0 kind 13 motion 2 list 0").empty());
    }
}

// A golden frame of the trail in mid-swing: the first combo hit, the blade
// swept round ahead of the unit, seen from above.
TEST(Saber, TrailMidSwingFrame) {
    u32 at = 0;
    {
        SaberRun probe(0x00, 0, 30.0f);
        combo_run(probe);
        probe.d.run(400);
        for (const SState& s : probe.ss)
            if (!at && s.step == kSaberOut && s.grp == 2 && s.mot == 2 && s.pairs == 16) at = s.update + 8;
    }
    ASSERT_NE(at, 0u);
    SaberRun r(0x00, 0, 30.0f);
    combo_run(r);
    r.d.golden_frames({at}, "weapons/saber", "trail_swing");
    sweep_hand(r.d, at, 8);
    r.d.each_end = [&](u32 n) {
        r.ss.push_back(sstate(n, 0));
        if (n == at) trail_camera();
    };
    r.d.run(at);
    EXPECT_EQ(r.at(at)->trail, kTrailDrawing);
    EXPECT_EQ(r.at(at)->pairs, 16);
    EXPECT_EQ(r.at(at)->mot, 2);
}
