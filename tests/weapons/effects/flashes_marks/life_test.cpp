// How long each work is drawn and what it follows: the flash rows by class
// and sub-kind, the flashes that follow the node, stay put or face each view,
// sparks and debris on the ground and in space, and the marks' particles.
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "effects_fixture.h"
#include "weapons/effects/effect_local.h"

namespace {

class Life : public EffectsTest {
protected:
    // Runs updates until list 3 is empty (at most `limit`); for each work
    // (by sub-kind) the updates, counted from the spawn update 0, in which it
    // was drawn.
    std::map<int, std::vector<int>> run(bool (*shows)(const ObjWork*), int limit = 400) {
        std::map<int, std::vector<int>> drawn;
        for (int n = 0; n < limit && !effects().empty(); n++) {
            WorkMove(kEffectList);
            for (ObjWork* w : effects())
                if (w->trans_req == 1 && shows(w)) drawn[w->type].push_back(n);
        }
        EXPECT_TRUE(effects().empty());
        return drawn;
    }
    static bool flash_visible(const ObjWork* w) { return family_of<Efct09Work>(w)->visible != 0; }
    // A mark or bomb trace is drawn while one of its particles is active.
    static bool any_active(const ObjWork* w) {
        char text[96];
        efct_trace_alpha(w, text, sizeof text);
        const std::string t = text;
        return t.substr(0, t.find(' ')).find_first_of("0123456789") != std::string::npos;
    }
    static bool always(const ObjWork*) { return true; }
    static std::vector<int> span(int first, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; i++) v.push_back(first + i);
        return v;
    }
};

// A row of life L is drawn L + 1 times from its spawn update; the puffs of a
// class-3 flash from their delay on, for their life.
TEST_F(Life, FlashRowsAreDrawnForTheirLifeAndDelay) {
    const struct {
        s32 row;
        std::vector<std::vector<int>> drawn;   // by sub-kind
    } cases[] = {
        {12, {span(0, 6), span(0, 6), span(0, 6)}},
        {0, {span(0, 16), span(0, 6), span(0, 11), span(0, 7), span(0, 16)}},
        {2, {span(0, 5), span(0, 5)}},
        {1, {span(0, 5), span(0, 16), span(0, 5), span(3, 40), span(5, 40), span(7, 40), span(9, 40)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        MuzzleFlashSet(unit0(), c.row);
        const auto drawn = run(flash_visible);
        ASSERT_EQ(drawn.size(), c.drawn.size());
        for (size_t s = 0; s < c.drawn.size(); s++) EXPECT_EQ(drawn.at(int(s)), c.drawn[s]) << "sub-kind " << s;
    }
}

// Class 0 turns with the node in every update; class 1 sub-kinds 1 and 3
// stay where they were spawned; class 2 keeps its place and follows the turn.
TEST_F(Life, WhatTheFlashesFollow) {
    auto turn_node = [](int k) {
        f32(*m)[4] = pl_work(0)->parts_mtx[10];
        const f32 a = 0.3f * f32(k);
        m[0][0] = std::cos(a);
        m[0][2] = -std::sin(a);
        m[2][0] = std::sin(a);
        m[2][2] = std::cos(a);
        m[3][0] = 10.0f + f32(k);
    };
    for (s32 row : {12, 0, 2}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        PushWorkLine(kEffectList);
        set_node(10, 10, 10, 0);
        MuzzleFlashSet(unit0(), row);
        update();
        std::vector<std::array<f32, 4>> spawn_pos;
        for (ObjWork* w : effects()) spawn_pos.push_back({w->pos[0], w->pos[1], w->pos[2], 0});
        for (int k = 1; k <= 3; k++) {
            turn_node(k);
            update();
            const f32(*node)[4] = pl_work(0)->parts_mtx[10];
            const auto ws = effects();
            for (size_t i = 0; i < ws.size(); i++) {
                const ObjWork* w = ws[i];
                if (row == 12) {
                    for (int r = 0; r < 4; r++)
                        for (int col = 0; col < 4; col++) EXPECT_FLOAT_EQ(w->mtx[r][col], node[r][col]);
                } else if (row == 0 && (w->type == 1 || w->type == 3)) {
                    EXPECT_FLOAT_EQ(w->mtx[3][0], spawn_pos[i][0]);
                    EXPECT_FLOAT_EQ(w->mtx[0][0], 1.0f);
                } else if (row == 2) {
                    EXPECT_FLOAT_EQ(w->mtx[3][0], spawn_pos[i][0]);
                    EXPECT_FLOAT_EQ(w->mtx[0][0], node[0][0]);
                    EXPECT_FLOAT_EQ(w->mtx[2][0], node[2][0]);
                }
            }
        }
    }
}

// Class-1 sub-kinds 1 and 3 face the camera of the view being drawn, in each
// half of a split screen.
TEST_F(Life, CameraFacingFlashesFaceEachView) {
    Sys->split_screen = 1;
    MuzzleFlashSet(unit0(), 0);
    update();
    ObjWork* w = nullptr;
    for (ObjWork* e : effects())
        if (e->type == 1) w = e;
    ASSERT_NE(w, nullptr);
    for (int view = 1; view <= 2; view++) {
        crr_view = &view_block.view[view];
        look_from(view == 1 ? -40.0f : 30.0f, 5.0f, -50.0f);
        // Turn the second view's camera a quarter turn about Y.
        if (view == 2) {
            const f32 r[3][3] = {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) crr_view->world_view[i][j] = r[i][j];
        }
        w->trans(w);
        const f32(*m)[4] = DrawParam.matrix;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(m[i][j], crr_view->world_view[j][i] * w->scale[i], 1e-5f) << view << " " << i << j;
        EXPECT_FLOAT_EQ(m[3][0], w->pos[0]);
    }
}

TEST_F(Life, SparksAndDebrisOnTheGroundAndInSpace) {
    static const f32 at[4] = {0, 10, 0, 1};
    static const s32 heading = 0;
    const struct {
        bool space;
        void (*spawn)();
        std::vector<std::vector<int>> drawn;
    } cases[] = {
        {false, [] { HibanaSet(at, &heading, 0, 0); }, {span(1, 31)}},
        {false, [] { HibanaSet(at, nullptr, 1, 2); }, {{}, span(1, 31)}},
        {true, [] { HibanaSet(at, &heading, 0, 1); }, {{}, {}, span(1, 121)}},
        {true, [] { HibanaSet(at, nullptr, 1, 0); }, {{}, {}, {}, span(1, 31)}},   // a burst keeps its 30
        {false, [] { HahenSet(at, heading, 0); }, {span(1, 121)}},
        {false, [] { HahenSet(at, heading, 1); }, {{}, span(1, 241), span(1, 241)}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        Sys->space_stage = cases[i].space;
        cases[i].spawn();
        auto drawn = run(always);
        for (size_t s = 0; s < cases[i].drawn.size(); s++) EXPECT_EQ(drawn[int(s)], cases[i].drawn[s]) << s;
    }
}

// The fan sends the sparks out over a sector about the heading, rising and
// falling; in space they fly straight.
TEST_F(Life, SparkFanPathsOnTheGroundAndInSpace) {
    static const f32 at[4] = {0, 10, 0, 1};
    static const s32 heading = 0x4000;
    for (bool space : {false, true}) {
        SCOPED_TRACE(space ? "space" : "ground");
        PushWorkLine(kEffectList);
        Sys->space_stage = space;
        HibanaSet(at, &heading, 0, 0);
        ObjWork* w = effects()[0];
        for (int n = 0; n < 21; n++) WorkMove(kEffectList);
        // In its own frame a spark has flown out along x and up or down along y.
        const f32* p = reinterpret_cast<const f32*>(w->family);
        if (!space) {
            // 20 frames: x = 20 - 0.01 x 190 = 18.1; the fastest riser is coming down again.
            EXPECT_NEAR(p[0], 18.1f, 1e-3f);
            EXPECT_LT(p[1], 0.275f * 20);
        } else {
            EXPECT_NEAR(p[0], 10.0f, 1e-4f);
            EXPECT_GT(p[1], 9.9f);
        }
    }
}

TEST_F(Life, MarksEndWithTheirLongestParticle) {
    static const f32 at[4] = {0, 10, 0, 1}, dir[4] = {0, 0, -1, 0};
    const struct {
        const char* what;
        u8 number;
        void (*spawn)();
        std::vector<int> drawn;   // of the mark's first work
    } cases[] = {
        {"beam", 0x07, [] { BeamHitMarkSet(at, dir, 0); }, span(0, 31)},
        {"blast", 0x08, [] { BomHitMarkSet(at, dir); }, span(0, 6)},
        {"explosion", 0x13, [] { ExplHitMarkSet(at, dir); }, span(1, 120)},
        {"saber", 0x27, [] { SabelHitMarkSet(at, dir, 2); }, span(0, 21)},
        {"beam on beam", 0x2a, [] { BeamHitToHitSet(at); }, span(0, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PushWorkLine(kEffectList);
        c.spawn();
        ObjWork* mark = effects(c.number).back();
        std::vector<int> drawn;
        for (int n = 0; n < 300 && mark->alive && mark->number == c.number; n++) {
            WorkMove(kEffectList);
            if (mark->alive && mark->trans_req == 1 && any_active(mark)) drawn.push_back(n);
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

// The explosion mark's fireball steps through cells 76 to 91 on every second
// update and holds 91; the saber mark's core is drawn on even counts only.
TEST_F(Life, FireballFlipbookAndBlinkingCore) {
    static const f32 at[4] = {0, 10, 0, 1}, dir[4] = {0, 0, -1, 0};
    auto text = [](const ObjWork* w) {
        char t[96];
        efct_trace_alpha(w, t, sizeof t);
        return std::string(t);
    };
    ExplHitMarkSet2(at);
    ObjWork* e = effects(0x13)[0];
    WorkMove(kEffectList);   // init
    std::vector<int> cells;
    for (int n = 0; n < 34; n++) {
        WorkMove(kEffectList);
        const std::string t = text(e);
        cells.push_back(std::stoi(t.substr(t.find(" cell ") + 6)));
    }
    std::vector<int> want;
    for (int n = 0; n < 34; n++) want.push_back(std::min(76 + (n + 1) / 2, 91));
    EXPECT_EQ(cells, want);

    for (s32 type : {0x13, 0x12}) {
        PushWorkLine(kEffectList);
        SabelHitMarkSet(at, dir, type);
        ObjWork* s = effects(0x27)[0];
        for (int n = 0; n < 6; n++) {
            WorkMove(kEffectList);
            const std::string t = text(s);
            const int core = std::stoi(t.substr(t.find(" core ") + 6));
            EXPECT_EQ(core, (type == 0x13 ? 138 : 142) + (n & 1)) << n;
        }
    }
}

// The bomb trace's smoke puffs come in with the main frames 4 and 9; the
// mark on the floor lies in the world X-Z plane wherever it is spawned.
TEST_F(Life, BombTraceElementsAndFlatFloorMark) {
    static const f32 at[4] = {5, 3, 7, 1};
    BomTraceSet(at);
    ObjWork* w = effects(0x06)[0];
    EXPECT_FLOAT_EQ(w->pos[1], 3.01f);
    std::vector<std::string> alphas;
    for (int n = 0; n < 12; n++) {
        update();
        char t[96];
        efct_trace_alpha(w, t, sizeof t);
        alphas.push_back(t);
    }
    // Update 0 is the init; main frame t is update t + 1.
    EXPECT_EQ(alphas[4], "128/128/-/-");
    EXPECT_EQ(alphas[5], "128/128/128/-");
    EXPECT_EQ(alphas[10], "128/128/128/128");
    // The matrix of element 0's floor mark (the last matrix the family drew
    // with): the translation scaled by the element's sizes.
    const f32(*m)[4] = DrawParam.matrix;
    EXPECT_FLOAT_EQ(m[0][1], 0.0f);
    EXPECT_FLOAT_EQ(m[2][1], 0.0f);
    EXPECT_FLOAT_EQ(m[1][0], 0.0f);
    EXPECT_FLOAT_EQ(m[1][2], 0.0f);
    EXPECT_FLOAT_EQ(m[3][1], 3.01f);
    EXPECT_GT(m[0][0], 0.0f);
    EXPECT_FLOAT_EQ(m[0][0], m[2][2]);
}

}  // namespace
