// The battle end's heading search (clear step 6): a unit turns to the first
// of 16 headings, a sixteenth of a turn apart from its own, whose view and
// both neighbours meet no floor face within its set-piece camera's distance;
// with all 16 blocked it keeps its heading. On the test disc's stage floors:
// open ground and facing stage 0's wall from just before it; and at the
// bottom of a narrow pit.
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"
#include "world/camera.h"
#include "world/floor.h"

namespace {

class ClearHeading : public BrontarTest {
protected:
    static void stage_floor(int stage) {
        const std::vector<u8>& f = kxtools::stage_floor(stage);
        std::memset(ee_ptr(kStageFloorArea), 0, f.size() + 64);
        std::memcpy(ee_ptr(kStageFloorArea), f.data(), f.size());
        StageHitInit(kStageFloorArea);
    }
    // A square pit about the origin: its bottom at 0 (half width h) and four
    // walls `d` high.
    static void pit(f32 h, f32 d) {
        kxtools::FloorDesc f;
        f.origin_x = f.origin_z = -300.0f;
        f.nx = f.nz = 40;
        f.tris.push_back({{{-h, 0.0f, -h}, {-h, 0.0f, h}, {h, 0.0f, -h}}});
        f.tris.push_back({{{h, 0.0f, -h}, {-h, 0.0f, h}, {h, 0.0f, h}}});
        const f32 c[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int i = 0; i < 4; i++) {
            const f32* a = c[i];
            const f32* b = c[(i + 1) % 4];
            f.tris.push_back({{{a[0], 0.0f, a[1]}, {b[0], 0.0f, b[1]}, {a[0], d, a[1]}}});
            f.tris.push_back({{{b[0], 0.0f, b[1]}, {b[0], d, b[1]}, {a[0], d, a[1]}}});
        }
        const std::vector<u8> file = kxtools::floor_write(f);
        std::memset(ee_ptr(kStageFloorArea), 0, file.size() + 64);
        std::memcpy(ee_ptr(kStageFloorArea), file.data(), file.size());
        StageHitInit(kStageFloorArea);
    }
    // The heading mamv_clear leaves a standing 0x21 at (x, z) facing `yaw`.
    static s32 heading_at(f32 x, f32 z, s32 yaw) {
        PlWork* u = brontar(0x21);
        u->obj.alive = 1;
        u->obj.phase = PHASE_MAIN;
        u->obj.step = 3;
        u->mot_l.rate = u->mot_u.rate = 1.0f;
        u->time_rate = 1.0f;
        u->obj.pos[0] = x;
        u->obj.pos[2] = z;
        u->obj.pos[1] = 1000.0f;
        u->obj.pos[1] = PlGetFloorHit(&u->obj, u->obj.pos);
        u->obj.ang[1] = yaw;
        u->obj.step2 = 0;
        u->hidden = 1;   // the hiding is not what this is about
        Sys->clear_step = 6;
        mamv_clear(u);
        Sys->clear_step = 0;
        return u->obj.ang[1] & 0xffff;
    }
    // Whether the probe from (x, floor + 1, z) along `a` meets a face within `len`.
    static bool blocked(f32 x, f32 z, s32 a, f32 len) {
        ObjWork o{};
        const f32 at[4] = {x, 1000.0f, z, 1.0f};
        const f32 from[4] = {x, PlGetFloorHit(&o, at) + 1.0f, z, 1.0f};
        const f32 to[4] = {from[0] + gSin(a) * len, from[1], from[2] + gCos(a) * len, 1.0f};
        f32 hit[4];
        return GetFloorHit2(from, to, hit) == 0;
    }
};

TEST_F(ClearHeading, FirstClearOfSixteenOrTheOwnHeadingWhenAllAreBlocked) {
    const f32 len = StclrCameraParamTbl[0x21][0];
    ASSERT_GT(len, 0.0f);
    // Open ground: the own heading.
    stage_floor(0);
    EXPECT_EQ(heading_at(968.0f, 300.0f, 0x1234), 0x1234);
    // Facing the wall (x 800 to 860 at z 620) from 5.0 before it: the first
    // heading round from its own whose three probes pass the wall's end.
    const s32 wall = heading_at(830.0f, 615.0f, 0);
    EXPECT_NE(wall, 0);
    EXPECT_EQ(wall & 0xfff, 0);
    for (s32 side = -1; side <= 1; side++) EXPECT_FALSE(blocked(830.0f, 615.0f, wall + side * 0x1000, len)) << side;
    for (s32 k = 0; k < (wall >> 12); k++) {
        bool any = false;
        for (s32 side = -1; side <= 1; side++) any |= blocked(830.0f, 615.0f, k * 0x1000 + side * 0x1000, len);
        EXPECT_TRUE(any) << k;
    }
    // A pit 30.0 across and 50.0 deep: walled all round within the distance.
    pit(15.0f, 50.0f);
    bool all = true;
    for (s32 k = 0; k < 16; k++) all &= blocked(0.0f, 0.0f, k * 0x1000, len);
    ASSERT_TRUE(all) << "the pit leaves a heading open at distance " << len;
    EXPECT_EQ(heading_at(0.0f, 0.0f, 0x0abc), 0x0abc);
}

}  // namespace
