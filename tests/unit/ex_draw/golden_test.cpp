// A frame of EX geometry through the whole path: a unit of type 0x04 with
// both knees bent (the joint covers' rings turned by the part matrices) and a
// track unit of type 0x11 whose tracks have scrolled, put by their vertex
// motion (pPPartsPutEx), drawn by the unit-part pass (PP_ObjDraw ->
// Player_transEX -> VU0 pipeline or track packets -> DMA -> GS) with the
// pictures of a model record set up by the unit model set-up. Compared by
// hash with tests/data/unit/ex_draw/ (hash and PNG written on the first run).
#include <cmath>
#include "tests/engine/textures/tex_fixture.h"

#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/light.h"
#include "engine/model.h"
#include "engine/scheduler.h"
#include "tests/common/golden.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"
#include "unitex_env.h"
#include "tests/common/golden3d.h"
#include "world/view_work.h"

using namespace kxtools;

namespace {

constexpr u32 kModel = 0x01000000;
constexpr u32 kPack = 0x01100000;

class UnitExGolden : public TexFixture {
protected:
    void SetUp() override {
        TexFixture::SetUp();
        kx_golden_frame_setup();
        cpPlightInit();
        cpDlightInit();
        PlayerWorkInit();
        set_visible(0xffffffffu);
        view_block.light[0] = view_block.light[1] = LightSet{};
        std::memset(pl_mdl_work, 0, sizeof pl_mdl_work);
        std::memset(CaterWork, 0, sizeof CaterWork);
    }
    void TearDown() override { gif_set_sink(nullptr); }
};

// The camera 35 above the origin looking along -z and 20 degrees down (world
// y up): view x right, y down, z forward; the screen centre at (2048, 2048);
// clip space spans the whole 4096 x 4096 area.
sceVu0FMATRIX g_world_screen, g_world_clip;

void camera() {
    const f32 c = std::cos(0.35f), s = std::sin(0.35f);
    const sceVu0FMATRIX pitch = {{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}};
    const sceVu0FMATRIX flip = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    sceVu0FMATRIX view;
    sceVu0MulMatrix(view, flip, pitch);
    const sceVu0FVECTOR eye = {0.0f, -35.0f, 0.0f, 1.0f};   // minus the eye
    sceVu0ApplyMatrix(view[3], view, eye);
    const sceVu0FMATRIX view_screen = {{400, 0, 0, 0}, {0, 400, 0, 0}, {2048, 2048, 0, 1}, {0, 0, 16777215.0f, 0}};
    const f32 n = 1.0f, f = 100000.0f;
    const sceVu0FMATRIX clip = {{400 / 2047.5f, 0, 0, 0},
                                {0, 400 / 2047.5f, 0, 0},
                                {0, 0, (f + n) / (f - n), 1},
                                {0, 0, -2 * f * n / (f - n), 0}};
    sceVu0MulMatrix(g_world_screen, view_screen, view);
    sceVu0MulMatrix(g_world_clip, clip, view);
    std::memcpy(crr_view->world_view, view, sizeof view);
    std::memcpy(crr_view->view_screen, view_screen, sizeof view_screen);
    sceVu0CopyMatrix(crr_view->world_screen, g_world_screen);
    sceVu0CopyMatrix(crr_view->world_clip, g_world_clip);
}

// A part's pose: rotated about X (its own bend) then Y (the unit's heading),
// at position p; kept both as the unit's pose matrix and as the world matrix
// of the slot's parts matrix block, whose view matrices follow from it.
void pose(PlWork* u, s32 part, f32 bend, f32 heading, const f32* p) {
    const f32 ang[3] = {bend, heading, 0.0f};
    sceVu0FMATRIX id, m;
    sceVu0UnitMatrix(id);
    cpVu0RotMatrixXYZ(m, id, ang);
    m[3][0] = p[0], m[3][1] = p[1], m[3][2] = p[2];
    sceVu0CopyMatrix(u->parts_mtx[part], m);
    PartsMatrixBlock& b = pl_mdl_work[u->cfg.slot].parts[part];
    sceVu0CopyMatrix(b.world, m);
    sceVu0MulMatrix(b.local_screen, g_world_screen, m);
    sceVu0MulMatrix(b.local_clip, g_world_clip, m);
}

// unit position + (x, y, z) turned by the heading.
void at(const f32* unit_pos, f32 heading, f32 x, f32 y, f32 z, f32* out) {
    const f32 c = std::cos(heading), s = std::sin(heading);
    out[0] = unit_pos[0] + x * c + z * s;
    out[1] = unit_pos[1] + y;
    out[2] = unit_pos[2] - x * s + z * c;
}

u32 rgba(u32 r, u32 g, u32 b) { return r | g << 8 | b << 16 | 0x80u << 24; }

template <class F>
Tim2Picture picture(int w, int h, F texel) {
    Tim2Picture p;
    p.type = TIM2_32;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const u32 v = texel(x, y);
            for (int k = 0; k < 4; k++) p.pixels.push_back(u8(v >> (8 * k)));
        }
    p.level_bytes = {u32(p.pixels.size())};
    return p;
}

PlWork* ex_unit(s32 slot, u8 type) {
    PlWork* u = pl_work(slot);
    u->cfg.slot = u8(slot);
    u->cfg.unit_type = type;
    for (auto& m : u->parts_mtx) sceVu0UnitMatrix(m);
    PlMdlWork& s = pl_mdl_work[slot];
    s.model_record = pl_mdl_tbl_addr(slot);
    s.head.fog = 255 << 4;   // no fog
    s.fog_set = 0;
    PlEX_vrtx_init(u);
    P_PlVerInit(slot, type);
    return u;
}

TEST_F(UnitExGolden, BentJointCoversAndScrolledTracks) {
    cpVramGetCramAll();
    camera();

    // One model with four pictures, set up for model records 0 and 1 (both
    // place the pictures at the same fixed blocks).
    PmfModelDesc desc = pmf_unit_desc();
    desc.textures.push_back({2, 0, 0, 0, 0, 0});
    desc.textures.push_back({3, 0, 0, 0, 0, 0});
    // Picture 1 (the covers): armour plates with seams; picture 2 (the
    // tracks): one link across its width, the belt edges darker.
    const std::vector<std::vector<u8>> pics = {
        tim2_write(picture(32, 32, [](int, int) { return rgba(128, 128, 128); })),
        tim2_write(picture(64, 64, [](int x, int y) {
            return x % 16 < 2 || y % 16 < 2 ? rgba(60, 58, 44) : rgba(150, 142, 104 + 2 * (y % 16));
        })),
        tim2_write(picture(64, 32, [](int x, int y) {
            if (y < 3 || y >= 29) return rgba(50, 50, 56);
            return x < 44 ? rgba(118, 116, 120) : (x < 52 ? rgba(70, 70, 76) : rgba(38, 38, 44));
        })),
        tim2_write(picture(32, 32, [](int, int) { return rgba(200, 220, 255); })),
    };
    place(pmf_write(desc), kModel);
    place(tim2_pack_write(pics), kPack);
    for (s32 m = 0; m < 2; m++) {
        PlMdlRecord& r = PlMdlTbl()[m];
        std::memset(&r, 0, sizeof r);
        ASSERT_EQ(cpPmfInitializeEX(&r.model, kModel, kPack), 1);
        r.flags = PLMDL_LOADED;
        r.slot = u8(m);
        r.model.single = 1;
    }

    view_block.light[0].dir[0][0] = 0.35f, view_block.light[0].dir[0][1] = -0.5f, view_block.light[0].dir[0][2] = -0.8f;
    view_block.light[0].dir[1][0] = -0.7f, view_block.light[0].dir[1][1] = 0.3f, view_block.light[0].dir[1][2] = 0.2f;
    for (int c = 0; c < 3; c++) {
        view_block.light[0].col[0][c] = 0.8f;
        view_block.light[0].col[1][c] = c == 2 ? 0.35f : 0.2f;
        view_block.light[0].amb[c] = 0.3f;
    }
    view_block.light[0].col[0][3] = view_block.light[0].col[1][3] = view_block.light[0].amb[3] = 1.0f;

    // Type 0x04: knees on parts 21 (A 5, B 6) and 24 (A 9, B 10), the lower
    // legs bent back by 40 and forward by 34 degrees.
    PlWork* a = ex_unit(0, 0x04);
    const f32 a_pos[3] = {-24.0f, 5.0f, -70.0f}, a_heading = 1.25f;
    const struct {
        s32 upper, lower, cover;
        f32 side, bend;
    } knees[2] = {{5, 6, 21, -10.0f, 0.7f}, {9, 10, 24, 10.0f, -0.6f}};
    for (const auto& k : knees) {
        f32 p[3];
        at(a_pos, a_heading, k.side, 0.0f, 0.0f, p);
        pose(a, k.upper, 0.0f, a_heading, p);
        pose(a, k.cover, 0.0f, a_heading, p);
        pose(a, k.lower, k.bend, a_heading, p);
    }

    // Type 0x11: tracks on parts 21 and 24, scrolled for 20 frames of a
    // right turn.
    PlWork* b = ex_unit(1, 0x11);
    const f32 b_pos[3] = {30.0f, -22.0f, -170.0f}, b_heading = -0.6f;
    f32 p[3];
    at(b_pos, b_heading, -16.0f, 9.0f, 0.0f, p);
    pose(b, 21, 0.0f, b_heading, p);
    at(b_pos, b_heading, 16.0f, 9.0f, 0.0f, p);
    pose(b, 24, 0.0f, b_heading, p);
    set_units([](PlWork& w) {
        w.mode_l = 0x21;
        w.obj.turn[1] = 0x120;
    });
    for (int f = 0; f < 20; f++) {
        Wu_mdl_reset();
        b->track_move = 1;
        P_PlVerMove(b);
    }
    EXPECT_NEAR(CaterWork[0][1], 0.05f, 1e-5f);
    EXPECT_NEAR(CaterWork[1][1], 0.2f, 1e-5f);

    // The frame: the model's pictures, then the units' EX records.
    Wu_mdl_reset();
    ASSERT_EQ(cpTim2PackLoad_Pl(pl_mdl_tbl_addr(0) + u32(offsetof(PlMdlRecord, model))), 1);
    P_PlVerMove(a);
    P_PlVerMove(b);
    for (s32 g = 0; g < kPpGroups; g++) PP_ObjDraw(g);
    cpCramLoadToVramAll();

    GsPicture pic;
    kx_golden_finish(pic);
    kx_golden_compare(pic, "unit/ex_draw", "ex_units");
}

}  // namespace
