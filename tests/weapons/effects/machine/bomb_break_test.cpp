// Explosions, break and black smoke, break-up, flying parts and smoke trails
// without the battle: their timing, what they follow, what they spawn and
// the random draws they make, on the effects test machine (list 3 moved and
// drawn once per update).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/battle_harness.h"
#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"
#include "world/camera_work.h"

namespace {

class BombBreak : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Sys->result = 0;
        Sys->clear_step = 0;
        Sys->view_slot = -1;
        Sys->class_flag = 1;   // no stage water unless a test sets it
    }
    void TearDown() override {
        Sys->class_flag = 0;
        EffectsTest::TearDown();
    }
    static std::string alpha_of(const ObjWork* w) {
        char t[160];
        efct_trace_alpha(w, t, sizeof t);
        return t;
    }
    // The Rnd values drawn between a saved state and now.
    struct RndMark {
        u8 k0 = Krnd0, k1 = Krnd1;
        std::vector<int> since() const {
            const u8 n0 = Krnd0, n1 = Krnd1;
            Krnd0 = k0;
            Krnd1 = k1;
            std::vector<int> out;
            while (!(Krnd0 == n0 && Krnd1 == n1) && out.size() < 5000) out.push_back(Rnd());
            return out;
        }
    };
    static std::string fmt(f32 v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.3f", double(v));
        return b;
    }
};

// The explosion: flash in main updates 1 to 5 growing 0.8 to 0.96 and fading
// 106 to 21; the waves leave in updates 1, 5, 9 and 13; the die phase follows.
TEST_F(BombBreak, TheExplosionFlashesAndLeavesFourWaves) {
    const f32 at[4] = {0, 10, 0, 1};
    ObjWork* e = PlBombSetPS2(at, 0);
    ASSERT_NE(e, nullptr);
    update();   // init
    std::vector<std::string> flash;
    std::vector<int> waves;
    for (int n = 1; n <= 14; n++) {
        update();
        if (n <= 13) waves.push_back(e->step2);
        if (e->trans_req && alpha_of(e)[0] != '-') flash.push_back(alpha_of(e));
    }
    EXPECT_EQ(flash, (std::vector<std::string>{"106 size 0.80 waves 1", "85 size 0.84 waves 1", "63 size 0.88 waves 1",
                                                "42 size 0.92 waves 1", "21 size 0.96 waves 2"}));
    EXPECT_EQ(waves, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}));
    // mech: a break smoke and a black smoke per wave
    EXPECT_EQ(effects(0x00).size(), 4u);
    EXPECT_EQ(effects(0x01).size(), 4u);
    EXPECT_TRUE(e->alive == 0 || e->move != pefct02_move || e->phase >= PHASE_DIE);
}

// Scales and what each variant spawns: large 1 three times the size; size 4
// of the Brontar table 8.8 by 8.9; the battleship's point follows its hull and
// spawns no black smoke.
TEST_F(BombBreak, VariantsScaleAndFollowTheirFrame) {
    const f32 at[4] = {0, 10, 0, 1};
    ObjWork* big = PlBombSetPS2(at, 1);
    ObjWork* ma = MaBombSetPS2(at, 4);
    EXPECT_EQ(big->scale[0], 3.0f);
    EXPECT_EQ(ma->scale[0], 8.8f);
    EXPECT_EQ(ma->scale[1], 8.9f);
    EXPECT_EQ(ZakoBomSet(at)->scale[0], 1.0f);

    static f32 hull[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {100, 0, 0, 1}};
    WorkInitAll();
    const f32 local[4] = {2, 3, 4, 1};
    ObjWork* bs = BsBombSetPS2(hull, local, 1);
    for (int n = 0; n < 30; n++) {
        hull[3][0] += 1.0f;   // the ship moves before its effects
        update();
        if (bs->alive && bs->move == pefct02_move && bs->trans_req) {
            EXPECT_NEAR(bs->pos[0], hull[3][0] + 2.0f, 1e-3) << n;
            EXPECT_NEAR(bs->pos[2], 4.0f, 1e-3) << n;
        }
        for (ObjWork* s : effects(0x00))
            if (s->move == pefct00_move && s->trans_req) {
                // A wave stays at its point of the hull: its offset is in the hull's frame.
                EXPECT_NEAR(s->pos[0] - hull[3][0], s->vec[0], 1e-3) << n;
            }
    }
    for (ObjWork* s : effects()) EXPECT_NE(s->move, pefct01_move);
}

// Effect 0x05: layer 0 drawn in updates 1 to 10 with alpha 115 down to 0,
// layer 1 in 11 to 42 with cells 7 to 22 two updates each; over after 44.
TEST_F(BombBreak, TheSmallFireballShowsItsTwoLayers) {
    const f32 at[4] = {0, 10, 0, 1};
    ObjWork* e = PlBombSet(at);
    update();
    std::vector<std::string> l0;
    std::vector<int> l1;
    int n = 1;
    for (; n <= 60 && e->alive && e->move == efct05_move && e->phase == PHASE_MAIN; n++) {
        update();
        const std::string a = alpha_of(e);
        if (a[0] != '-') l0.push_back(a.substr(0, a.find('/')));
        if (a.find("/-") == std::string::npos && e->phase == PHASE_MAIN) l1.push_back(n);
    }
    EXPECT_EQ(l0, (std::vector<std::string>{"115", "102", "89", "76", "63", "51", "38", "25", "12", "0"}));
    ASSERT_FALSE(l1.empty());
    EXPECT_EQ(l1.front(), 11);
    EXPECT_EQ(l1.back(), 42);
    EXPECT_EQ(n - 1, 44);
}

// Break smoke: cells 0 to 15, 31 drawn updates; black smoke: the third puff
// drawn like the others, the effect over in update 129.
TEST_F(BombBreak, SmokeLifetimes) {
    const f32 at[4] = {0, 10, 0, 1};
    ObjWork* s = PlBreakSmokeSet(at, 0);
    ObjWork* b = PlBlackSmokeSet(at, 0, 0);
    update();
    int drawn_s = 0, drawn_b = 0, end_b = 0;
    for (int n = 1; n <= 140; n++) {
        update();
        if (s->alive && s->move == pefct00_move && s->trans_req) drawn_s++;
        if (b->alive && b->move == pefct01_move) {
            if (b->trans_req) drawn_b = n;
            if (b->phase == PHASE_DIE && !end_b) end_b = n;
        }
    }
    EXPECT_EQ(drawn_s, 31);
    EXPECT_EQ(drawn_b, 128);
    EXPECT_EQ(end_b, 129);
}

// The black smoke fades before the camera only once the battle is decided.
TEST_F(BombBreak, BlackSmokeSeeThroughOnlyOnceDecided) {
    const f32 at[4] = {0, 10, 0, 1};
    ObjWork* b = PlBlackSmokeSet(at, 0, 0);
    update();   // the init sets the radius base
    struct CameraWork& c = CameraWork[0];
    const f32 eye[4] = {0, 10, -20, 1}, target[4] = {0, 10, 40, 1};
    std::memcpy(c.eye, eye, sizeof eye);
    std::memcpy(c.at, target, sizeof target);
    c.look_height = 0;
    Sys->view_slot = 0;
    f32 f = 0;
    EXPECT_EQ(semi_trans(b, &f), 0);
    EXPECT_EQ(f, 1.0f);
    Sys->result = 1;
    EXPECT_EQ(semi_trans(b, &f), 1);
    EXPECT_NEAR(f, 20.0f / (60.0f + 30.0f), 1e-5);
    Sys->view_slot = -1;
    EXPECT_EQ(semi_trans(b, &f), 0);
}

TEST_F(BombBreak, FullPoolSpawnsNothing) {
    leave_free(0, 0);
    const f32 at[4] = {0, 10, 0, 1};
    static f32 m[4][4] = {};
    EXPECT_EQ(PlBombSetPS2(at, 1), nullptr);
    EXPECT_EQ(MaBombSetPS2(at, 2), nullptr);
    EXPECT_EQ(BsBombSetPS2(m, at, 2), nullptr);
    EXPECT_EQ(PlBombSet(at), nullptr);
    EXPECT_EQ(DieBreakSet(pl_work(0), 0, 3), nullptr);
    EXPECT_TRUE(effects().empty());
}

// ---- break-up ------------------------------------------------------------------------------------

// The Rnd values each break type draws, through its fragments and trail, from
// a fixed state: one golden list per break type and case. Type 2 on a 0x26
// unit's part with bit 0x10 spawns nothing and draws seven.
TEST_F(BombBreak, BreakUpRandomDrawsByType) {
    std::vector<std::string> lines;
    struct Case {
        s32 type, part;
        u8 unit_type;
    } cases[] = {{0, 5, 0}, {0, 1, 0}, {1, 14, 0}, {2, 6, 0x20}, {2, 0x13, 0x26}, {3, 5, 0}, {3, 1, 0}, {4, 16, 0}};
    for (const Case& c : cases) {
        WorkInitAll();
        RndInit();
        for (int k = 0; k < c.part * 3; k++) Rnd();   // a different start for each case
        pl_work(0)->cfg.unit_type = c.unit_type;
        const RndMark mark;
        ASSERT_NE(DieBreakSet(pl_work(0), c.type, c.part), nullptr);
        int n = 0;
        for (; n < 200 && !effects().empty(); n++) update();
        const std::vector<int> v = mark.since();
        std::string l = "type " + std::to_string(c.type) + " part " + std::to_string(c.part) + " draws " +
                        std::to_string(v.size()) + ":";
        for (int x : v) l += " " + std::to_string(x);
        lines.push_back(l);
        if (c.unit_type == 0x26) {
            EXPECT_EQ(v.size(), 7u);
        }
        EXPECT_TRUE(effects().empty()) << l;
    }
    if (!harness_compare_trace(lines, "break_rnd", "weapons/effects/machine")) GTEST_SKIP() << "baseline written";
}

// Fragments: 94 updates at step 1.0 (more under water), 1.8 times the speed
// for the first twelve, horizontal speed falling after; none drawn from
// battle-end step 4.
TEST_F(BombBreak, FragmentsFlyTheirLife) {
    for (bool water : {false, true}) {
        WorkInitAll();
        Sys->class_flag = water ? 0 : 1;
        const f32 dir[4] = {1, 0, 0, 0};
        ObjWork* src = PlBombSet(pl_work(0)->parts_mtx[0][3]);   // any record as the source
        src->pos[1] = water ? -20.0f : 20.0f;
        ObjWork* w = BreakPartsSet(src, dir);
        PshWork(src);
        ASSERT_NE(w, nullptr);
        const f32 x0 = w->pos[0];
        f32 prev = x0;
        std::vector<f32> dx;
        int life = 0;
        for (int n = 0; n < 200 && w->alive && w->move == efct19_move && w->phase <= 1; n++) {
            update();
            const std::string t = alpha_of(w);
            if (t[0] != '-') {
                const f32 x = std::stof(t.substr(t.find('@') + 1));
                dx.push_back(x - prev);
                prev = x;
                life = n + 1;
            }
        }
        if (!water) {
            EXPECT_EQ(life, 94);
            ASSERT_GE(dx.size(), 14u);
            // updates 1 to 12 at 1.8 x the speed, then the plain speed
            EXPECT_NEAR(dx[1] / dx[13], 1.84f, 0.1f);   // 1.8 / (1 - 2/94), positions to 0.1
        } else {
            EXPECT_EQ(life, 117);   // 94 / 0.8
        }
    }
}

TEST_F(BombBreak, NothingDrawnFromBattleEndStepFour) {
    const f32 dir[4] = {0, 1, 0, 0};
    ObjWork* src = PlBombSet(pl_work(0)->parts_mtx[0][3]);
    ObjWork* trail = BreakSmokeSet(src, dir);
    update();
    const u32 before = DrawSystemWork.next;
    Sys->clear_step = 4;
    trail->trans(trail);
    EXPECT_EQ(DrawSystemWork.next, before);
    Sys->clear_step = 0;
    trail->trans(trail);
    EXPECT_NE(DrawSystemWork.next, before);
}

// The trail's shade: about 0.83 at its 5th update, 0.50 at its 13th; a zero
// direction rises; a life landing near 0 saturates the shade's angle.
TEST_F(BombBreak, TrailShade) {
    const f32 dir[4] = {0, 0, 0, 0};
    ObjWork* src = PlBombSet(pl_work(0)->parts_mtx[0][3]);
    ObjWork* t = BreakSmokeSet(src, dir);
    std::vector<f32> shade;
    for (int n = 0; n < 13; n++) {
        update();   // the init runs the first main
        const std::string a = alpha_of(t);
        shade.push_back(std::stof(a.substr(6)));
    }
    EXPECT_NEAR(shade[4], 0.83f, 0.01f);
    EXPECT_NEAR(shade[12], 0.50f, 0.01f);
    EXPECT_GT(t->vec[1], 0.0f);
}

TEST_F(BombBreak, TrailShadeNearZeroLifeStaysFinite) {
    const f32 dir[4] = {1, 0, 0, 0};
    ObjWork* src = PlBombSet(pl_work(0)->parts_mtx[0][3]);
    ObjWork* t = BreakSmokeSet(src, dir);
    update();
    f32* e = &t->mtx[0][0];   // life, step, shade
    e[0] = 1.0f + 1e-7f;       // the next step leaves a life of about 1e-7
    update();
    EXPECT_TRUE(std::isfinite(e[2]));
    EXPECT_GT(e[2], 0.0f);   // 16-bit angle of a saturated quotient: a tiny step
}

}  // namespace
