// The saber glow on hand-laid saber and trail records: the looks by the
// owner's type, the freeze while the blade is not fully out, the lift of look
// 3, and the start of the eight sprites of the default look.
#include <string>
#include <vector>

#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/effect_local.h"

namespace {

class SaberGlow : public EffectsTest {
protected:
    ObjWork* saber = nullptr;
    ObjWork* trail = nullptr;
    void SetUp() override {
        EffectsTest::SetUp();
        saber = PulWork(0, 1, 1);
        saber->alive = 1;
        saber->kind = OBJ_SHELL;
        saber->scale[1] = 1.0f;
        std::memset(saber->mtx, 0, sizeof saber->mtx);
        saber->mtx[0][0] = saber->mtx[1][1] = saber->mtx[2][2] = saber->mtx[3][3] = 1.0f;
        trail = PulWork(0, 1, 1);
        trail->alive = 1;
        trail->phase = PHASE_MAIN;
        trail->parent = saber;
        trail->owner = &pl_work(0)->obj;
        trail->pos[1] = 10.0f;
    }
    std::vector<int> visible(ObjWork* g) {
        char t[160];
        efct_trace_alpha(g, t, sizeof t);
        std::vector<int> v;
        const std::string s = t;
        size_t at = 0;
        for (int i = 0; i < 8; i++) {
            v.push_back(s[at] != '-');
            at = s.find('/', at);
            if (at == std::string::npos) break;
            at++;
        }
        return v;
    }
};

TEST_F(SaberGlow, LooksByType) {
    const struct {
        u8 type;
        int look;
        u8 mode;
    } cases[] = {{0x00, 0, 0}, {0x07, 1, 0}, {0x0b, 2, 0}, {0x04, 3, 1}, {0x06, 4, 1}, {0x0a, 5, 1}};
    for (const auto& c : cases) {
        WorkInitAll();
        SetUp();
        pl_work(0)->cfg.unit_type = c.type;
        BoaboaSet(trail);
        ObjWork* g = effects(0x0e)[0];
        update();
        EXPECT_EQ(g->type, c.look) << int(c.type);
        EXPECT_EQ(g->param[0], c.mode) << int(c.type);
    }
}

// The default look: the first sprite in the first update with the blade out,
// the eighth 42 updates later; nothing moves while scale Y is not 1.0.
TEST_F(SaberGlow, EightSpritesStartSixApartAndFreezeWithTheBladeIn) {
    pl_work(0)->cfg.unit_type = 0x00;
    BoaboaSet(trail);
    ObjWork* g = effects(0x0e)[0];
    update();   // init
    saber->scale[1] = 0.9f;
    for (int n = 0; n < 10; n++) update();
    EXPECT_EQ(visible(g)[0], 0);
    saber->scale[1] = 1.0f;
    int first7 = -1;
    for (int n = 0; n < 60; n++) {
        update();
        if (n == 0) {
            EXPECT_EQ(visible(g)[0], 1);
        }
        if (first7 < 0 && visible(g).size() == 8 && visible(g)[7]) first7 = n;
    }
    EXPECT_EQ(first7, 42);
}

TEST_F(SaberGlow, LookThreeIsLiftedAndEndsWithItsTrail) {
    pl_work(0)->cfg.unit_type = 0x04;
    BoaboaSet(trail);
    ObjWork* g = effects(0x0e)[0];
    update();
    update();
    g->trans(g);
    EXPECT_NEAR(g->mtx[3][1], 10.0f + 2.24f, 1e-5);
    EXPECT_NEAR(g->mtx[3][2], 0.24f, 1e-5);
    trail->phase = PHASE_DIE;
    update();
    update();
    update();
    EXPECT_TRUE(effects(0x0e).empty());
}

}  // namespace
