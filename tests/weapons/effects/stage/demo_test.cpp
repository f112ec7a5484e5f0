// The sortie demos' effects: catapult smoke, tank smoke and the vulcan
// tracer, spawned on stage 2 through the battle-update harness where the
// scenes' set pieces spawn them (a hand-laid gun object that keeps turning),
// with golden frames and a trace in tests/data/weapons/effects/stage; their pictures,
// colours and lives on the effects test machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tests/weapons/effects/flashes_marks/effects_fixture.h"
#include "weapons/effects/demo_effects.h"
#include "weapons/effects/muzzle_flash.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

ObjWork gun;

// The gun at (x, y, z), its local Y turned by `turn` about Z from straight up.
void aim_gun(f32 x, f32 y, f32 z, s32 turn) {
    const f32 a = f32(turn) * kAngleToRadian;
    std::memset(gun.mtx, 0, sizeof gun.mtx);
    gun.mtx[0][0] = std::cos(a), gun.mtx[0][1] = std::sin(a);
    gun.mtx[1][0] = -std::sin(a), gun.mtx[1][1] = std::cos(a);
    gun.mtx[2][2] = gun.mtx[3][3] = 1.0f;
    gun.mtx[3][0] = x, gun.mtx[3][1] = y, gun.mtx[3][2] = z;
}

ObjWork* first_of(ObjFunc move) {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->move == move) return w;
    return nullptr;
}

TEST(Effects3Demo, SmokeAndATracerThatTurnsWithItsGun) {
    HarnessConfig c;
    c.stage = 2;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    constexpr u32 kFire = 5, kEnd = 60;
    static f32 first_dir[3], start[3];
    for (u32 n = kFire; n <= kEnd; n++)
        c.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                               const f32 at[4] = {968, 0, 1000, 1};
                               const f32 fy = GetFloorHit(at);
                               // Leaning 30 degrees off up to the left, turning 0x100 an update.
                               aim_gun(985, fy + 4, 1000, 0x1555 + 0x100 * s32(n - kFire));
                               if (n != kFire) return;
                               gun.alive = 1;
                               gun.take_count = 7;
                               for (int i = 0; i < 3; i++) first_dir[i] = gun.mtx[1][i], start[i] = gun.mtx[3][i];
                               const f32 cata[4] = {950, fy, 1000, 1}, tank[4] = {968, fy, 1030, 1};
                               CatapultSmokeSet(cata, 0);
                               TankSmokeSet(tank, 1);
                               DemoVulcanSet(&gun);
                           }});
    for (u32 n = 1; n <= kEnd; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const f32 eye[3] = {968, 25, 960}, at[3] = {968, 10, 1010};
                               kxtest::look_at(eye, at);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(kFire + 20);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "demo_20");
    h.run_updates(kFire + 40);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/stage", "demo_40");
    const ObjWork* t = first_of(efct33_move);
    ASSERT_NE(t, nullptr);
    // Its init ran in update kFire, its mains from the next one up to the
    // update of the frame shown last (kFire + 41): 2 a main along the first direction.
    const u32 mains = 41;
    for (int i = 0; i < 3; i++) EXPECT_NEAR(t->pos[i], start[i] + 2.0f * f32(mains) * first_dir[i], 1e-2) << i;
    // Its strip turns with the gun: the rotation of its world matrix is the gun's now.
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(t->mtx[r][k], gun.mtx[r][k], 1e-5) << r << k;
    h.run_updates(kEnd);
    std::vector<std::string> tr = h.trace;
    h.stop();
    harness_compare_trace(tr, "demo", "weapons/effects/stage");
}

class DemoEffects : public EffectsTest {};

TEST_F(DemoEffects, SmokePicturesByVariantAndTheirLives) {
    const f32 at[4] = {0, 0, 40, 1};
    // Catapult: variant 0 plain 116 on the cloud at x + 2, mirrored 117 at x - 2; variant 1 swaps.
    for (s32 v : {0, 1}) {
        WorkInitAll();
        CatapultSmokeSet(at, v);
        update();
        ObjWork* w = effects(0x2f)[0];
        const u8* pic = reinterpret_cast<const u8*>(w->family) + 32;
        EXPECT_EQ(pic[0], v ? 117 : 116);
        EXPECT_EQ(pic[1], v ? 116 : 117);
    }
    // Lives: drawn in 180 and 60 main updates, none in the spawn update.
    const struct {
        void (*set)(const f32*, s32);
        u8 number;
        int drawn;
    } cases[] = {{CatapultSmokeSet, 0x2f, 180}, {TankSmokeSet, 0x30, 60}};
    for (const auto& k : cases) {
        WorkInitAll();
        k.set(at, 0);
        int drawn = 0, first = -1;
        for (int n = 0; n < 300 && !effects(k.number).empty(); n++) {
            update();
            if (!effects(k.number).empty() && effects(k.number)[0]->trans_req) {
                drawn++;
                if (first < 0) first = n;
            }
        }
        EXPECT_EQ(drawn, k.drawn) << int(k.number);
        EXPECT_EQ(first, 1) << int(k.number);
    }
}

TEST_F(DemoEffects, ATracerWhoseGunIsGoneKeepsItsLastRotation) {
    gun.alive = 1;
    gun.take_count = 3;
    aim_gun(0, 0, 40, 0);
    DemoVulcanSet(&gun);
    update();
    update();
    aim_gun(0, 0, 40, 0x4000);
    gun.take_count = 4;   // freed and handed out again
    update();
    const ObjWork* t = effects(0x33)[0];
    EXPECT_NEAR(t->mtx[1][1], 1.0f, 1e-6);   // still upright
    EXPECT_NEAR(t->pos[1], 4.0f, 1e-4);      // the init, then two mains of 2 along up
    // The init, 181 mains (the last ends it), die and erase.
    int updates = 3;
    while (!effects(0x33).empty() && updates < 300) {
        update();
        updates++;
    }
    EXPECT_EQ(updates, 1 + 181 + 2);
}

}  // namespace

namespace {

class DemoFlash : public EffectsTest {};

TEST_F(DemoFlash, DrawnAtOneThenFourFifthsDownToNothing) {
    DemoMuzzleFlashSet(pl_work(0), 0);
    ASSERT_EQ(effects().size(), 3u);
    // Each work: the spawn update at scale 1.0, then 0.8, 0.6, 0.4, 0.2, 0;
    // the sixth main is not drawn and ends it.
    std::vector<f32> scales;
    for (int n = 0; n < 12 && !effects().empty(); n++) {
        update();
        if (effects().empty()) break;
        const ObjWork* w = effects()[0];
        const s8 visible = family_of<Efct09Work>(w)->visible;
        if (w->phase == 1 && visible && w->trans_req) scales.push_back(w->scale[0]);
    }
    const f32 want[6] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    ASSERT_EQ(scales.size(), 6u);
    for (int i = 0; i < 6; i++) EXPECT_NEAR(scales[size_t(i)], want[i], 1e-5) << i;
    // The only row is 0: another number spawns nothing.
    WorkInitAll();
    DemoMuzzleFlashSet(pl_work(0), 1);
    DemoMuzzleFlashSet(nullptr, 0);
    EXPECT_TRUE(effects().empty());
}

}  // namespace
