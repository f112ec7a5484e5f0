// The model draw environment: fog values, floor dimming, light zones, part
// clipping and the unit slot matrices, with the stage and view services
// replaced by a controllable environment.
#include <gtest/gtest.h>

#include <cstring>

#include "unit/pl_floor.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/stage_slot.h"
#include "world/camera_work.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/unit_model.h"
#include "battle/stage_work.h"
#include "world/view_work.h"
#include "services/battle_loaders.h"
#include "tools/lib/floor_write.h"
#include "world/floor.h"

namespace {
// The stage services; the view comes from the view record (crr_view).
struct Env {
    s32 extra = 0;
} env;
ViewWork& view() { return *crr_view; }
}  // namespace

// Strong definitions replace the stand-ins for this program.

namespace {

// A floor at height 0 under the origin whose light level is `level`.
void publish_floor(f32 level) {
    kxtools::FloorDesc d;
    d.origin_x = d.origin_z = -60.0f;
    d.nx = d.nz = 8;
    kxtools::FloorTri t{{{-50, 0, -50}, {-50, 0, 150}, {150, 0, -50}}, {level, level, level}};
    d.tris.push_back(t);
    const std::vector<u8> b = kxtools::floor_write(d);
    std::memcpy(ee_ptr(kStageFloorArea), b.data(), b.size());
    StageHitInit(kStageFloorArea);
}

void set_fog(s32 set, f32 lo, f32 hi, f32 a, f32 b) {
    const f32 v[6] = {lo, hi, 0, 0, a, b};
    std::memcpy(&Fog_ctrl[set], v, sizeof v);
}

LightSet lit() {
    LightSet l{};
    for (int c = 0; c < 3; c++)
        for (int j = 0; j < 4; j++) l.col[c][j] = 0.8f;
    for (int j = 0; j < 4; j++) l.amb[j] = 0.2f;
    return l;
}

class ModelEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ee_memory_reset();
        Sys->floor_data = 0;   // an earlier test's floor went with the memory
        env = Env{};
        Sys->class_flag = 1;   // no water on the stage
        keep_block = view_block;
        crr_view = &view_block.view[0];
        ViewWork& v = view();
        std::memset(&v, 0, sizeof v);
        v.eye[3] = 1.0f;
        v.at[2] = v.at[3] = 1.0f;
        // Screen w = z of the point; the clip matrices are the unit.
        v.world_screen[0][0] = v.world_screen[1][1] = 1.0f;
        v.world_screen[2][3] = 1.0f;
        for (int i = 0; i < 4; i++) v.world_clip[i][i] = v.clip_screen[i][i] = 1.0f;
        view_block.light[0] = lit();
        view_block.light[1] = lit();
        view_block.light[1].col[0][0] = 0.1f;
        view_block.intensity_rate[0] = view_block.intensity_rate[1] = 0.0f;
        std::memset(pl_mdl_work, 0, sizeof pl_mdl_work);
        Sys->stage_no = 2;
        Sys->space_stage = 0;
        set_fog(0, 16.0f, 200.0f, -10.0f, 1000.0f);
        set_fog(1, 8.0f, 100.0f, 0.0f, 500.0f);
        unit = pl_work(1);
        std::memset(unit, 0, sizeof *unit);
        unit->cfg.slot = 1;
        unit->part_bits = 0xffffffffu;
    }
    void TearDown() override {
        view_block = keep_block;
        crr_view = &view_block.view[0];
    }
    PlWork* unit = nullptr;
    ViewBlock keep_block{};
};

TEST_F(ModelEnvTest, FogValueIsHeldToTheSetAndNegativeGivesTheHighest) {
    struct Case {
        f32 w, want;
    } cases[] = {{10.0f, 90.0f}, {4.0f, 200.0f}, {50.0f, 16.0f}, {-1000.0f, 200.0f}, {0.0f, 200.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(model_fog_value(0, c.w), c.want) << c.w;

    const f32 p[3] = {0, 0, 10};
    EXPECT_EQ(Fog_coef_calc(p), 90 << 8 | 0);
    view().under_water = -1;   // not tested yet: not under water
    EXPECT_EQ(Fog_coef_calc(p), 90 << 8 | 0);
    view().under_water = 1;
    EXPECT_EQ(Fog_coef_calc(p), 50 << 8 | 1);
}

TEST_F(ModelEnvTest, FloorDimsColoursZeroAndOneOnly) {
    struct Case {
        f32 intensity, y;
        f32 want;   // colour 0 and 1 x; -1 unchanged
    } cases[] = {{0.5f, 0.0f, 0.4f}, {1.2f, 0.0f, 0.8f}, {-0.1f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.8f}};
    view_block.intensity_rate[0] = view_block.intensity_rate[1] = 0.25f;   // two units above the floor add 0.5
    for (const auto& c : cases) {
        publish_floor(c.intensity);
        LightSet l = lit();
        const f32 p[4] = {0, c.y, 0, 1};
        model_floor_dim(&l, p, 0);
        EXPECT_FLOAT_EQ(l.col[0][0], c.want) << c.intensity;
        EXPECT_FLOAT_EQ(l.col[1][2], c.want) << c.intensity;
        EXPECT_FLOAT_EQ(l.col[0][3], c.want == 0.8f ? 0.8f : 1.0f) << c.intensity;
        EXPECT_FLOAT_EQ(l.col[2][0], 0.8f);
        EXPECT_FLOAT_EQ(l.amb[0], 0.2f);
    }
    Sys->space_stage = 1;
    publish_floor(0.0f);
    LightSet l = lit();
    const f32 p[4] = {0, 0, 0, 1};
    model_floor_dim(&l, p, 0);
    EXPECT_FLOAT_EQ(l.col[0][0], 0.8f);
}

TEST_F(ModelEnvTest, ClippingKeepsGroupsInFrontOfTheEye) {
    PlMdlWork* s = &pl_mdl_work[1];
    Pl_clipping(unit, s);
    EXPECT_EQ(s->part_mask, ~u64(0));

    constexpr u32 kList = 0x01000000;
    const struct {
        s32 end;
        u32 ref;
        u64 bits;
    } entries[] = {{0, 0, 0x3}, {0, 1, 0x4}, {-1, 2, 0x8}};
    for (u32 i = 0; i < 3; i++) {
        ee_st32(ee_ptr(kList + 16 * i), u32(entries[i].end));
        ee_st32(ee_ptr(kList + 16 * i + 4), entries[i].ref);
        ee_st64(ee_ptr(kList + 16 * i + 8), entries[i].bits);
    }
    s->model_record = pl_mdl_tbl_addr(2);
    PlMdlTbl()[2].clipping = kList;
    s->parts[0].world[3][2] = 5.0f;    // in front
    s->parts[1].world[3][2] = -5.0f;   // behind
    s->parts[2].world[3][0] = 3.0f;    // on the plane
    Pl_clipping(unit, s);
    EXPECT_EQ(s->part_mask, 0xbu);

    view().at[2] = -1.0f;   // looking away
    s->parts[2].world[3][2] = 1.0f;
    view().at[0] = 0.0f;
    Pl_clipping(unit, s);
    EXPECT_EQ(s->part_mask, 0x4u);
    s->parts[1].world[3][2] = 5.0f;
    Pl_clipping(unit, s);
    EXPECT_EQ(s->part_mask, 0u);

    unit->part_bits = 0x4;   // only the second group's parts are shown
    s->parts[1].world[3][2] = -5.0f;
    Pl_clipping(unit, s);
    EXPECT_EQ(s->part_mask, 0x4u);
}

TEST_F(ModelEnvTest, UnderWaterViewGivesZoneOneEverywhere) {
    PartsMatrixBlock block{};
    block.world[3][1] = 500.0f;
    LightSet set{};
    view().under_water = -1;   // not tested yet: the point's own zone
    EXPECT_EQ(EmSetLightMatrix(&block, &set), 0);
    view().under_water = 1;
    EXPECT_EQ(EmSetLightMatrix(&block, &set), 1);
    EXPECT_FLOAT_EQ(set.col[0][0], 0.1f);
    PlMdlWork* s = &pl_mdl_work[1];
    s->pos[2] = 10.0f;
    s->pos[3] = 1.0f;
    PlSetFog(unit, s);
    EXPECT_EQ(s->fog_set, 1);
    EXPECT_EQ(s->head.fog, 50 * 16);
}

TEST_F(ModelEnvTest, ExtraLightZoneLightsWithoutChangingTheFogSet) {
    Sys->stage_no = 9;
    PlMdlWork* s = &pl_mdl_work[1];
    s->parts[0].world[3][0] = 1000.0f;   // inside stage 9's first second-light box
    s->parts[0].world[3][2] = 600.0f;
    s->pos[2] = 10.0f;
    s->pos[3] = 1.0f;
    PlSetFog(unit, s);
    EXPECT_EQ(s->fog_set, 0);
    EXPECT_EQ(s->head.fog, 90 * 16);
    PlSetLightMatrix(unit, s, &s->parts[3]);
    EXPECT_FLOAT_EQ(pl_mdl_light_set(1)->col[0][0], 0.1f);
    Sys->stage_no = 2;
    PlSetLightMatrix(unit, s, &s->parts[3]);
    EXPECT_FLOAT_EQ(pl_mdl_light_set(1)->col[0][0], 0.8f);
}

TEST_F(ModelEnvTest, UnitSlotMatricesFollowTheUnit) {
    PlMdlTbl()[4].part_count = 2;
    PlMdlWork* s = &pl_mdl_work[1];
    s->model_record = pl_mdl_tbl_addr(4);
    unit->obj.pos[0] = 1.0f;
    unit->obj.pos[1] = 2.0f;
    unit->obj.pos[2] = 30.0f;
    for (int p = 0; p < 3; p++) unit->parts_mtx[p][3][0] = f32(p + 1);
    Pl_global_matrix(unit);
    EXPECT_FLOAT_EQ(s->pos[3], 1.0f);
    EXPECT_FLOAT_EQ(pl_mdl_part_world(1, 1)[3][0], 2.0f);
    EXPECT_FLOAT_EQ(pl_mdl_part_world(1, 2)[3][0], 0.0f);   // past the part count

    Pl_calc_world_matrix2(unit);
    EXPECT_FLOAT_EQ(s->world[3][2], 30.0f);
    EXPECT_FLOAT_EQ(s->world_copy[3][1], 2.0f);
    EXPECT_FLOAT_EQ(s->head.local_screen[3][3], 30.0f);   // w of the origin = its z
    EXPECT_EQ(s->head.fog, s32(model_fog_value(0, 30.0f) * 16.0f));
}

}  // namespace

namespace {

// A stage slot: rotation, local lights from the rotation alone and the
// view's light set, then the scaled world matrix at the slot's position (or
// at the current camera's unit), and its view matrices; hand-computed for a
// quarter turn about y.
TEST_F(ModelEnvTest, StageSlotMatrices) {
    const f32 vs[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {5, 6, 7, 0}};
    std::memcpy(view().world_screen, vs, sizeof vs);
    StageSlot* slot = stage_slot(0);
    const sceVu0FMATRIX normal = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {0, 0, 0, 1}};
    std::memcpy(view_block.light_normal, normal, sizeof normal);
    std::memcpy(view_block.light_half, normal, sizeof normal);
    view_block.light_color[0][0] = 0.75f;   // colour rows are copied
    view_block.light_color2[3][3] = 0.5f;
    slot->slot_rot[1] = 1.5707963f;
    slot->slot_scale[0] = 2.0f;
    slot->slot_scale[1] = 3.0f;
    slot->slot_scale[2] = 4.0f;
    const f32 pos[4] = {10, 20, 30, 1};
    std::memcpy(slot->slot_pos, pos, sizeof pos);
    Stage_calc_world_matrix(slot);

    // R = rows (0, 0, -1), (0, 1, 0), (1, 0, 0); rows scaled by 2, 3, 4.
    const f32 world[4][4] = {{0, 0, -2, 0}, {0, 3, 0, 0}, {4, 0, 0, 0}, {10, 20, 30, 1}};
    const f32 screen[4][4] = {{0, 0, -2, -2}, {0, 3, 0, 0}, {4, 0, 0, 0}, {15, 26, 37, 30}};
    const f32 local_normal[4][4] = {{-7, -8, -9, 0}, {4, 5, 6, 0}, {1, 2, 3, 0}, {0, 0, 0, 1}};   // R x normal
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            EXPECT_NEAR(slot->slot_world[i][j], world[i][j], 1e-5f) << i << j;
            EXPECT_NEAR(slot->slot_world_copy[i][j], world[i][j], 1e-5f) << i << j;
            EXPECT_NEAR(slot->screen_mtx[i][j], screen[i][j], 1e-5f) << i << j;
            EXPECT_NEAR(slot->clip_mtx[i][j], world[i][j], 1e-5f) << i << j;   // the view's clip matrix is the unit
            EXPECT_NEAR(slot->local_light[0][i][j], local_normal[i][j], 1e-5f) << i << j;
            EXPECT_NEAR(slot->local_light[2][i][j], local_normal[i][j], 1e-5f) << i << j;
        }
    EXPECT_FLOAT_EQ(slot->local_light[1][0][0], 0.75f);
    EXPECT_FLOAT_EQ(slot->local_light[3][3][3], 0.5f);

    // Following the current camera's unit.
    CameraWork[Sys->view_slot].slot = 2;
    PlWork* followed = pl_work(2);
    followed->obj.pos[0] = 7.0f;
    followed->obj.pos[1] = 8.0f;
    followed->obj.pos[2] = 9.0f;
    followed->obj.pos[3] = 5.0f;
    Stage_calc_world_matrix2(slot);
    const f32 at[4] = {7, 8, 9, 1};
    for (int j = 0; j < 4; j++) EXPECT_FLOAT_EQ(slot->slot_world[3][j], at[j]) << j;
    EXPECT_NEAR(slot->slot_world[0][2], -2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(slot->screen_mtx[3][3], 9.0f);
}

}  // namespace
