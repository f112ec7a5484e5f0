// Battleship and building smoke on the effects test machine, with a
// hand-laid battleship record (kind 2) moving along +x.
#include <cmath>
#include <string>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"

namespace {

class BsSmoke : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        PlWork* s = ship();
        std::memset(static_cast<void*>(s), 0, sizeof(PlWork));
        s->obj.pool = -1;
        s->obj.alive = 1;
        s->obj.kind = OBJ_BATTLESHIP;
        s->obj.phase = PHASE_MAIN;
        place(0.0f);
    }
    static PlWork* ship() { return pl_work(1); }
    static void place(f32 x) {
        PlWork* s = ship();
        s->obj.pos[0] = x;
        s->obj.pos[1] = 20.0f;
        s->obj.pos[3] = 1.0f;
        f32(*m)[4] = s->parts_mtx[0];
        std::memset(m, 0, 64);
        m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
        m[3][0] = x;
        m[3][1] = 20.0f;
    }
    static std::string text(const ObjWork* w) {
        char t[160];
        efct_trace_alpha(w, t, sizeof t);
        return t;
    }
};

// A puff is freed at age 129; a puff every 15 updates; the column follows
// the moving ship and leans back along -x.
TEST_F(BsSmoke, ColumnOnAMovingShip) {
    const f32 local[4] = {0, 5, 0, 1};
    BsPutSmokeSet(ship(), local);
    ObjWork* w = effects(0x09)[0];
    update();   // the init: one puff of age 0
    EXPECT_NE(text(w).find("puffs 1 oldest 0"), std::string::npos) << text(w);
    int oldest_max = 0;
    for (int n = 1; n <= 200; n++) {
        place(f32(n));   // +1 in x per update, before the effects move
        update();
        const std::string t = text(w);
        oldest_max = std::max(oldest_max, std::stoi(t.substr(t.find("oldest ") + 7)));
    }
    EXPECT_EQ(oldest_max, 128);
    EXPECT_FLOAT_EQ(w->vec2[0], -1.0f);   // the movement, negated: the lean
    EXPECT_FLOAT_EQ(w->mtx[3][0], 200.0f);
    f32 climb[4];
    pefct09_climb(w, 128, climb);   // (-1, 0.5, 0) made 64 long
    EXPECT_LT(climb[0], -50.0f);
    EXPECT_GT(climb[1], 25.0f);
}

TEST_F(BsSmoke, AStageObjectParentEndsItUndrawn) {
    ObjWork* obj = PulWork(0, 2, 1);
    obj->alive = 1;
    obj->kind = OBJ_SET;
    const f32 local[4] = {0, 5, 0, 1};
    BsPutSmokeSet(reinterpret_cast<PlWork*>(obj), local);
    ObjWork* w = effects(0x09)[0];
    update();
    EXPECT_EQ(w->trans_req, 0);
    update();
    update();
    EXPECT_TRUE(effects(0x09).empty());
}

// A velocity vector of (0, -0.5, 0) (the ship rising 0.5 an update) cancels
// the 0.5 lean; the column keeps the lean's direction instead of none.
TEST_F(BsSmoke, ARisingShipKeepsTheClimbDirection) {
    const f32 local[4] = {0, 5, 0, 1};
    BsPutSmokeSet(ship(), local);
    ObjWork* w = effects(0x09)[0];
    update();
    for (int n = 1; n <= 40; n++) {
        ship()->obj.pos[1] = 20.0f + 0.5f * f32(n);
        ship()->parts_mtx[0][3][1] = ship()->obj.pos[1];
        update();
    }
    EXPECT_FLOAT_EQ(w->vec2[1], -0.5f);
    f32 climb[4];
    pefct09_climb(w, 64, climb);   // half its life: 32 up
    EXPECT_NEAR(climb[1], 32.0f, 1e-4);
}

TEST_F(BsSmoke, BuildingSmokeEndsInUpdateFiftyNine) {
    const f32 at[4] = {0, 10, 0, 1};
    BuildingBlackSmokeSet(at);
    ObjWork* w = effects(0x0a)[0];
    update();   // init
    int last = 0;
    for (int n = 1; n <= 70; n++) {
        update();
        if (w->alive && w->move == pefct0a_move && w->trans_req) last = n;
    }
    EXPECT_EQ(last, 58);   // the 59th main finds all three finished
}

}  // namespace
