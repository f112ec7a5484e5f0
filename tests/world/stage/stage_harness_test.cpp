// The stage drawn through the real battle set-up (harness, fixed camera at
// the stage centre): culled and kept parts, the eye-height parts, fog set 1
// for 'n' parts, slot 3 drawn additively on stage 2, the black back board of
// stage 8 with its inactive slots left undrawn, the larger culling radii of
// stage 11 and the animated texture of stage 6. Frames are compared with
// tests/data/world/stage.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/gmath.h"
#include "engine/ipu_movie.h"
#include "engine/random.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "world/camera_work.h"
#include "world/stage.h"

namespace {

void fixed_camera(f32 eye_y) {
    const f32 at[3] = {968.0f, 20.0f, 968.0f};
    const f32 eye[3] = {968.0f + 40.0f, eye_y, 968.0f - 420.0f};
    kxtest::look_at(eye, at);
}

HarnessConfig on_stage(u8 stage, f32 eye_y) {
    HarnessConfig c;
    c.stage = stage;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    for (u32 n = 1; n <= 12; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, [eye_y] { fixed_camera(eye_y); }});
    return c;
}

std::string culled(s32 slot) {
    const StageSlot* s = stage_slot(slot);
    std::string out;
    for (u32 k = 0; k < s->cull_count; k++) out += std::to_string(s->cull_list[k]) + " ";
    return out;
}

struct Case {
    u8 stage;
    f32 eye_y;
    const char* name;
};

class StageRun : public ::testing::TestWithParam<Case> {};

TEST_P(StageRun, GoldenFrame) {
    const Case& c = GetParam();
    BattleHarness h;
    RndInit();
    h.start(on_stage(c.stage, c.eye_y));
    h.run_updates(8);
    const GsPicture pic = h.shown_after_next_frame();
    const s32 active = stage_slot(0)->slot_active | stage_slot(1)->slot_active << 1 | stage_slot(2)->slot_active << 2 |
                       stage_slot(3)->slot_active << 3;
    const std::string cull0 = culled(0), cull2 = culled(2);
    const u64 back0 = Fog_ctrl[0].back_rgbaq, fog0 = Fog_ctrl[0].fogcol_ad[0];
    const u32 param1 = stage_slot(1)->draw_param[0], param2 = stage_slot(2)->draw_param[0];
    h.stop();
    kx_golden_compare(pic, "world/stage", c.name);
    switch (c.stage) {
        case 0:
            // "a02" lies beyond the range and is culled; "m04" beside it is
            // kept in slot 0; "x00" goes above 297.3, "x01" above 299.3.
            EXPECT_EQ(active, 0x1);   // the pack has no slot 2
            if (c.eye_y > 297.3f && c.eye_y <= 299.3f) EXPECT_EQ(cull0, "2 4 ");
            else EXPECT_EQ(cull0, "2 ");
            break;
        case 2:
            EXPECT_EQ(active, 0xf);
            EXPECT_EQ(cull2, "1 ");   // "c01" far off in slot 2
            break;
        case 8:
            // Slots 1 and 2 are in the pack but no hook activates them: not drawn.
            EXPECT_EQ(active, 0x9);
            EXPECT_EQ(param1, 0u);
            EXPECT_EQ(param2, 0u);
            EXPECT_EQ(back0, 0x180000000ull);
            EXPECT_EQ(fog0, 46u | 62u << 8 | 77u << 16);
            break;
        case 11: EXPECT_EQ(cull0, ""); break;
        default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageRun,
                         ::testing::Values(Case{0, 120.0f, "stage0"}, Case{0, 298.3f, "stage0_eye298"},
                                           Case{2, 120.0f, "stage2"}, Case{6, 120.0f, "stage6"},
                                           Case{8, 120.0f, "stage8"}, Case{11, 120.0f, "stage11"}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Stage 6's streamed texture: a new picture on every fourth update.
TEST(StageStream, StageSixDecodesEveryFourthUpdate) {
    BattleHarness h;
    RndInit();
    h.start(on_stage(6, 120.0f));
    MovieWork* mw = movie_work_stage();
    ASSERT_EQ(mw->active, 1) << "the stage 6 pack has a picture stream";
    std::string seen;
    for (u32 n = 1; n <= 12; n++) {
        h.run_updates(n);
        seen += std::to_string(mw->tick) + " ";
    }
    h.stop();
    EXPECT_EQ(seen, "1 2 3 0 1 2 3 0 1 2 3 0 ");
}

}  // namespace
