// A frame of lit, textured models through the whole model path: put records,
// the draw passes, the parts transfer, the DMA queue, VIF1, the VU1 programs,
// the GIF and the GS. A two-part unit model (strip program 1, its pictures at
// the fixed scratch place) and an object cube with a textured part (scissor
// program 0x8002, Phong lighting, fog curve) and an untextured one (strip
// program 0, Lambert), seen from two cameras; from the second the cube
// crosses the left edge of the view volume and is cut by the scissor
// program. Compared by hash with tests/data/engine/parts_transfer/.
#include <cmath>
#include <cstring>

#include "tests/engine/textures/tex_fixture.h"
#include "world/stage.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/light_matrix.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/parts_trans.h"
#include "engine/scheduler.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "platform/vu1.h"
#include "services/unit_model.h"
#include "tests/common/golden.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"
#include "tests/common/golden3d.h"

using namespace kxtools;
using namespace kxtest;

namespace {

constexpr u32 kCubeModel = 0x01000000;
constexpr u32 kCubePack = 0x01040000;
constexpr u32 kCubeParts = 0x01080000;   // the cube's part records (queued by address)
constexpr u32 kUnitModel = 0x010C0000;
constexpr u32 kUnitPack = 0x01100000;
constexpr s32 kUnitRecord = 2;
constexpr s32 kUnitSlot = 0;

class PartsGolden : public Golden3d {
protected:
    void SetUp() override {
        Golden3d::SetUp();
        vu1_reset();
        vu1_work_reset();
        std::memset(pl_mdl_work, 0, sizeof pl_mdl_work);
    }

    // A key light from the upper left front, a weak blue fill from the
    // right, an ambient; the fourth components make the Phong alpha of the
    // scissor programs 128 (opaque).
    void lights() {
        LightSet& l = *light;
        l = LightSet{};
        const f32 key[4] = {0.6f, -1.0f, -0.8f, 0}, fill[4] = {-1.0f, -0.2f, 0.3f, 0};
        std::memcpy(l.dir[0], key, 16);
        std::memcpy(l.dir[1], fill, 16);
        normalise(l.dir[0]);
        normalise(l.dir[1]);
        const f32 key_c[4] = {0.95f, 0.9f, 0.8f, 0}, fill_c[4] = {0.2f, 0.25f, 0.4f, 0},
                  amb[4] = {0.22f, 0.22f, 0.26f, 128.0f};
        std::memcpy(l.col[0], key_c, 16);
        std::memcpy(l.col[1], fill_c, 16);
        std::memcpy(l.amb, amb, 16);
    }

    // The cube: part 0 a textured box (program 0x8000 + 2, Phong), part 1 an
    // untextured box on top of it (program 0, Lambert).
    void set_up_cube() {
        PmfModelDesc d;
        d.texture_use = true;
        const f32 white[4] = {128, 128, 128, 128}, red[4] = {190, 70, 60, 128};
        const f32 c0[3] = {0, 0, 0}, h0[3] = {22, 22, 22}, c1[3] = {0, 30, 0}, h1[3] = {10, 8, 10};
        PmfPartDesc textured;
        textured.program = s16(0x8000);
        PmfEntryDesc material{-1, 0, 0, 1};
        material.highlight[0] = 170.0f;
        material.highlight[1] = 160.0f;
        material.highlight[2] = 150.0f;
        material.power = 3;
        textured.entries = {material, pmf_box_entry(c0, h0, 3, white)};
        PmfPartDesc plain;
        plain.program = 0;
        plain.entries = {pmf_box_entry(c1, h1, 2, red)};
        d.parts = {textured, plain};
        d.materials = {0};
        d.textures = {{0, 0, 0, 0, 0, 0}};
        place(pmf_write(d), kCubeModel);
        place(tim2_pack_write({checker(0x40a0e0, 0xd0e8f0)}), kCubePack);
        PmfInfo info{};
        ASSERT_EQ(cpPmfInitialize(nullptr, 0, &info, ee_as<PmfPart>(kCubeParts), kCubeModel, kCubePack, 0), 1);
    }

    // The unit: a body box and an arm box, each with its own picture, strip
    // program 1, bound to slot 0 through model record 2.
    void set_up_unit() {
        PmfModelDesc d;
        d.texture_use = true;
        const f32 grey[4] = {128, 128, 128, 128};
        const f32 c0[3] = {0, 25, 0}, h0[3] = {12, 25, 9}, c1[3] = {0, 0, 0}, h1[3] = {6, 6, 16};
        for (int i = 0; i < 2; i++) {
            PmfPartDesc p;
            p.program = 1;
            p.entries = {{-1, 0, u32(i), 1}, pmf_box_entry(i ? c1 : c0, i ? h1 : h0, 2, grey)};
            d.parts.push_back(p);
        }
        d.materials = {0, 1};
        d.textures = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}};
        place(pmf_write(d), kUnitModel);
        place(tim2_pack_write({checker(0x305090, 0xc0c8d0), checker(0x70b040, 0x804020)}), kUnitPack);
        PlMdlRecord& rec = PlMdlTbl()[kUnitRecord];
        std::memset(&rec, 0, sizeof rec);
        ASSERT_EQ(cpPmfInitializeEX(&rec.model, kUnitModel, kUnitPack), 1);
        rec.flags = PLMDL_LOADED;
        rec.slot = kUnitRecord;
        rec.texture_use = u8(cpPmfGetTextureUse(kUnitModel));
        rec.part_count = 2;
        rec.part_mask = 0x3;
        rec.model.single = 1;

        unit = pl_work(kUnitSlot);
        std::memset(unit, 0, sizeof *unit);
        unit->cfg.slot = kUnitSlot;
        unit->part_bits = 0xffffffffu;
        PlMdlWork& s = pl_mdl_work[kUnitSlot];
        s.model_record = pl_mdl_tbl_addr(kUnitRecord);
        s.part_mask = ~u64(0);
        s.single = rec.model.single;
    }

    // One frame: the unit's draw routine, the cube's two puts, then the
    // opaque model passes as the game task runs them.
    void draw_frame() {
        Wu_mdl_reset();
        unit->obj.pos[0] = 45.0f;
        unit->obj.pos[2] = -10.0f;
        place_matrix(unit->parts_mtx[0], 0.5f, 45.0f, 0.0f, -10.0f);
        f32 arm[4][4], local[4][4];
        place_matrix(local, -0.4f, 20.0f, 38.0f, 4.0f);
        mul(arm, local, unit->parts_mtx[0]);
        std::memcpy(unit->parts_mtx[1], arm, sizeof arm);
        Pl_global_matrix(unit);
        Pl_clipping(unit, &pl_mdl_work[kUnitSlot]);
        Pl_calc_world_matrix2(unit);
        Player_Parts_Trans(unit);

        f32 cube[4][4];
        place_matrix(cube, 0.6f, -40.0f, 22.0f, 0.0f);
        gLoadMatrix(cube);
        for (u32 part = 0; part < 2; part++) {
            MdlPartRecord r{};
            r.kind = 0x20;
            r.part_no = u8(part);
            r.program = part == 0 ? 2 : 0;
            r.part1 = r.part2 = kCubeParts + part * sizeof(PmfPart);
            gObjPutUseViewMatrix(&r);
        }

        Now_micro_code = -1;
        Ps2_w->fog_last = 0xff;
        stage_fogcol_set(0);
        for (s32 g = 0; g < 6; g++) PP_ObjDraw(g);
        for (s32 g = 0; g < 4; g++) Em_ObjDraw(g);
        ObjDraw();
    }

    PlWork* unit = nullptr;
};

TEST_F(PartsGolden, LitTexturedModelsFromTwoCameras) {
    struct Shot {
        const char* name;
        f32 eye[3], target[3];
        bool cut;   // the cube crosses the view volume
    } shots[] = {
        {"models", {0, 80, 230}, {0, 20, 0}, false},
        {"models_cut", {38, 60, 125}, {38, 22, 0}, true},
    };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.name);
        SetUp();
        fog(170.0f, 15000.0f);
        lights();
        camera(s.eye, s.target);
        set_up_cube();
        set_up_unit();
        draw_frame();
        GsPicture pic;
        kx_golden_finish(pic);
        EXPECT_EQ(vu1_refusals(), 0u);
        EXPECT_EQ(vu1_work.refused_entries, 0u);
        if (s.cut)
            EXPECT_GT(fans, 0u);
        else
            EXPECT_EQ(fans, 0u);
        kx_golden_compare(pic, "engine/parts_transfer", s.name);
        TearDown();
    }
}

}  // namespace
