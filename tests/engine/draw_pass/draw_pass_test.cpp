#include <gtest/gtest.h>

#include <cstring>

#include "unit/pl_floor.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/ordering_table.h"
#include "services/scene_loaders.h"
#include "engine/prim2d.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "services/font.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "battle/stage_work.h"
#include "world/view_work.h"

namespace {

void set_fog(s32 set, f32 lo, f32 hi, f32 a, f32 b) {
    FogSet& f = Fog_ctrl[set];
    f.fog_far_value = lo;
    f.fog_near_value = hi;
    f.fog_a = a;
    f.fog_b = b;
}

struct DrawPassTest : ::testing::Test {
    FogSet saved_fog[2];
    ViewBlock saved_view{};
    void SetUp() override {
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_log_set_quiet(true);
        Ps2_w = &Ps2_system_work();
        std::memcpy(saved_fog, Fog_ctrl, sizeof(Fog_ctrl));
        Ps2_w->draw_index = 0;
        Ps2_w->draw_pass_flags = 0;
        Wu_mdl_reset();
        // A dry view at the origin without matrices.
        saved_view = view_block;
        crr_view = &view_block.view[0];
        std::memset(crr_view->world_view, 0, sizeof crr_view->world_view);
        std::memset(crr_view->view_screen, 0, sizeof crr_view->view_screen);
        std::memset(crr_view->world_screen, 0, sizeof crr_view->world_screen);
        for (int i = 0; i < 4; i++) crr_view->world_screen[i][i] = 1.0f;
        std::memset(crr_view->eye, 0, sizeof crr_view->eye);
        crr_view->water = crr_view->under_water = 0;
        Sys->class_flag = 1;   // no water on the stage
    }
    void TearDown() override {
        std::memcpy(Fog_ctrl, saved_fog, sizeof(Fog_ctrl));
        view_block = saved_view;
        Sys->class_flag = 0;
    }
};

TEST_F(DrawPassTest, ResetEnablesPassesAndStartsTheFramesHalf) {
    EXPECT_EQ(Ps2_w->draw_pass_flags, (1u << 1) | (1u << 4));
    WuMdlRecord* a = Get_wu_m_w_op();
    WuMdlRecord* b = Get_wu_m_w_pp(2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, wu_mdl_work());
    EXPECT_EQ(b, wu_mdl_work() + 1);
    EXPECT_EQ(a->packet, EE_DMA_MATRIX);
    EXPECT_EQ(b->packet, EE_DMA_MATRIX + kDmaMatrixBytes);
    Ps2_w->draw_index = 1;
    Wu_mdl_reset();
    EXPECT_EQ(wu_mdl.op.count, 0);
    EXPECT_EQ(wu_mdl.pp[2].count, 0);
    EXPECT_EQ(Get_wu_m_w_tl()->packet, EE_DMA_MATRIX + kWuMdlRecords * kDmaMatrixBytes);
}

// Each queue holds its own number of records; one more queues nothing.
TEST_F(DrawPassTest, QueueLimits) {
    struct Case {
        const char* name;
        WuMdlRecord* (*take)();
        s32 limit;
    } cases[] = {
        {"opaque", [] { return Get_wu_m_w_op(); }, kOpRecords},
        {"translucent", [] { return Get_wu_m_w_tl(); }, kTlRecords},
        {"enemy 3", [] { return Get_wu_m_w_em(3); }, kEmPerGroup},
        {"unit 5", [] { return Get_wu_m_w_pp(5); }, kPpPerGroup},
        {"translucent unit 0", [] { return Get_wu_m_w_ptl(0); }, kPpPerGroup},
    };
    for (const auto& c : cases) {
        Wu_mdl_reset();
        for (s32 i = 0; i < c.limit; i++) ASSERT_NE(c.take(), nullptr) << c.name << " " << i;
        EXPECT_EQ(c.take(), nullptr) << c.name;
        EXPECT_EQ(wu_mdl.remain, kWuMdlRecords - c.limit) << c.name;
    }
    EXPECT_EQ(Get_wu_m_w_em(4), nullptr);
    EXPECT_EQ(Get_wu_m_w_pp(-1), nullptr);
    EXPECT_EQ(Get_wu_m_w_ptl(6), nullptr);
}

TEST_F(DrawPassTest, The377thRecordQueuesNothing) {
    for (s32 i = 0; i < kWuMdlRecords; i++) ASSERT_NE(Get_wu_m_w_pp(i % kPpGroups), nullptr) << i;
    const s32 before = wu_mdl.pp[0].count;
    EXPECT_EQ(Get_wu_m_w_pp(0), nullptr);
    EXPECT_EQ(Get_wu_m_w_op(), nullptr);
    EXPECT_EQ(wu_mdl.pp[0].count, before);
    EXPECT_EQ(wu_mdl.op.count, 0);
    EXPECT_EQ(wu_mdl.remain, 0);
}

// The fog colour of the last record drawn stays in effect, which shows the
// order a pass walks its queue: opaque objects last put first, unit parts in
// put order.
TEST_F(DrawPassTest, OpaqueObjectsDrawLastPutFirst) {
    Sys->class_flag = 0;   // the stage has water
    WuMdlRecord* a = Get_wu_m_w_op();
    WuMdlRecord* b = Get_wu_m_w_op();
    for (WuMdlRecord* r : {a, b}) {
        r->kind = 0x20;
        r->part = 0;
        std::memset(&r->block, 0, sizeof(r->block));
        r->block.local_screen[3][3] = 1.0f;
    }
    a->block.world[3][1] = -5.0f;   // A under water: zone 1
    b->block.world[3][1] = 5.0f;    // B dry: zone 0
    Ps2_w->fog_last = 0xFF;
    ObjDraw();
    EXPECT_EQ(Ps2_w->fog_last, 1);   // A drawn last
    EXPECT_EQ(wu_mdl.op.count, 0);
}

// A view whose under-water flag is -1 (not tested yet) lights and fogs as a
// dry view; only 1 is under water.
TEST_F(DrawPassTest, UntestedViewIsNotUnderWater) {
    for (s8 under : {-1, 0, 1}) {
        SCOPED_TRACE(int(under));
        crr_view->under_water = under;
        for (s8 kind : {s8(0x12), s8(0x20)}) {
            WuMdlRecord* r = Get_wu_m_w_op();
            r->kind = kind;
            r->part = 0;
            std::memset(&r->block, 0, sizeof(r->block));
            r->block.local_screen[3][3] = 1.0f;
            r->block.world[3][1] = 5.0f;   // above the water
            Ps2_w->fog_last = 0xFF;
            ObjDraw();
            EXPECT_EQ(Ps2_w->fog_last, under == 1 ? 1 : 0) << int(kind);
        }
    }
}

TEST_F(DrawPassTest, UnitPartsDrawInPutOrder) {
    WuMdlRecord* a = Get_wu_m_w_pp(3);
    WuMdlRecord* b = Get_wu_m_w_pp(3);
    a->unit_or_clip = b->unit_or_clip = 0;
    a->fog_set = 1;
    b->fog_set = 0;
    Ps2_w->fog_last = 0xFF;
    PP_ObjDraw(2);   // another group: nothing
    EXPECT_EQ(Ps2_w->fog_last, 0xFF);
    PP_ObjDraw(3);
    EXPECT_EQ(Ps2_w->fog_last, 0);   // B drawn last
    EXPECT_EQ(wu_mdl.pp[3].count, 0);
}

// fog word = 16 x clamp(A + B / w): negative and too high give the highest,
// too low the lowest.
TEST_F(DrawPassTest, FogWordClamps) {
    set_fog(0, 10.0f, 200.0f, 0.0f, 100.0f);
    struct Case {
        f32 w;
        s32 word;
    } cases[] = {
        {1.0f, 100 * 16},     // in range
        {-1.0f, 200 * 16},    // negative: highest
        {0.25f, 200 * 16},    // 400 above the highest
        {100.0f, 10 * 16},    // 1 below the lowest
        {3.0f, 533},          // 33.33 x 16 truncated
    };
    for (const auto& c : cases) {
        PartsMatrixBlock b{};
        b.local_screen[3][3] = c.w;
        EXPECT_EQ(draw_pass_fog_word(0, &b), c.word) << c.w;
    }
}

TEST_F(DrawPassTest, EnemyGroupWritesFogWord) {
    set_fog(0, 0.0f, 255.0f, 0.0f, 64.0f);
    WuMdlRecord* r = Get_wu_m_w_em(1);
    r->part = 0;
    std::memset(&r->block, 0, sizeof(r->block));
    r->block.world[3][3] = 2.0f;   // the pass recomputes local-to-screen: the origin's w under the view
    Em_ObjDraw(1);
    EXPECT_EQ(r->block.fog, 32 * 16);
    EXPECT_EQ(wu_mdl.em[1].count, 0);
}

}  // namespace

namespace {

// A unit-model part put without a unit goes to its group's queue with the
// current matrix and its own fog word; a hidden part puts nothing.
TEST_F(DrawPassTest, UnitModelPartWithoutUnit) {
    constexpr u32 kPart = EE_WIN_GAME;
    PmfPart* part = ee_as<PmfPart>(kPart);
    std::memset(part, 0, sizeof(PmfPart));
    set_fog(0, 0.0f, 255.0f, 16.0f, 0.0f);
    MdlPartRecord m{};
    m.kind = 1;
    m.group = 4;
    m.part_no = 7;
    m.part1 = kPart;
    m.part2 = kPart;
    part->hidden = 1;
    gPPartsPutUseViewMatrix(nullptr, &m);
    EXPECT_EQ(wu_mdl.pp[4].count, 0);
    part->hidden = 0;
    N_InitMatrix();
    gUnitMatrix();
    gPPartsPutUseViewMatrix(nullptr, &m);
    ASSERT_EQ(wu_mdl.pp[4].count, 1);
    const WuMdlRecord* r = wu_mdl.pp[4].rec[0];
    EXPECT_EQ(r->kind, 1);
    EXPECT_EQ(r->number, 7);
    EXPECT_EQ(r->unit_or_clip, 0u);
    EXPECT_EQ(r->part, kPart);
    EXPECT_EQ(r->block.colour_scale, 128.0f);
    EXPECT_EQ(r->block.world[3][3], 1.0f);
    EXPECT_EQ(r->block.world[3][0], 0.0f);
    gPPartsPutUseViewMatrix(nullptr, nullptr);
    EXPECT_EQ(wu_mdl.pp[4].count, 1);
}

}  // namespace

namespace {

// The translucent passes queue the alpha-on list only when they have records,
// and every pass empties its queue.
TEST_F(DrawPassTest, TranslucentPassesQueueAlphaOnlyWhenNotEmpty) {
    Gs_method_clear();
    const u32 parity = Ps2_w->draw_index & 1;
    const u32 before = Gs_Method_Work(parity)->count;
    ObjDrawTl();
    for (s32 g = 0; g < kPpGroups; g++) PP_ObjDrawTl(g);
    EXPECT_EQ(Gs_Method_Work(parity)->count, before);

    WuMdlRecord* t = Get_wu_m_w_tl();
    WuMdlRecord* u = Get_wu_m_w_ptl(2);
    for (WuMdlRecord* r : {t, u}) {
        r->kind = 0x20;
        r->part = 0;
        std::memset(&r->block, 0, sizeof(r->block));
    }
    ObjDrawTl();
    EXPECT_EQ(Gs_Method_Work(parity)->count, before + 1);
    PP_ObjDrawTl(2);
    EXPECT_EQ(Gs_Method_Work(parity)->count, before + 2);
    EXPECT_EQ(wu_mdl.tl.count, 0);
    EXPECT_EQ(wu_mdl.ptl[2].count, 0);
    EXPECT_EQ(t->kind, 0);   // kind cleared but bit 7
}

}  // namespace

// ---- models through the ordering tables ----------------------------------------------

namespace {

class OtModelTest : public DrawPassTest {
protected:
    void SetUp() override {
        DrawPassTest::SetUp();
        Otwork_setup();
        Otwork_init();
        Prim_reset();
        // z / w = the point's z: the unit world-to-screen matrix of the base.
        DrawParam = DrawParamRec{};
    }
    void TearDown() override {
        NfName_texture = nullptr;
        DrawPassTest::TearDown();
    }
    // The record a put took last, and the record at the head of a bucket.
    static const StripMdlRecord* last() {
        return ee_as<StripMdlRecord>(DrawSystemWork.next - sizeof(StripMdlRecord));
    }
    static u32 bucket_head(s32 layer, u32 depth) {
        return ee_ld32(ee_ptr(Ot_work[layer].bucket_adr + 4 * depth)) & 0x0fffffffu;
    }
    static u32 addr(const StripMdlRecord* r) { return ee_addr(r); }
};

TEST_F(OtModelTest, CockpitModelRecord) {
    const CockMdlRecord rec{5, {0, 0}, 1, 0x01000000, -1, 0, 3};
    const f32 m[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const f32 colour[4] = {64, 32, 16, 128};
    CockMdlPut(&rec, m, colour);
    const StripMdlRecord* r = last();
    EXPECT_EQ(bucket_head(Ot_Cockpit, 3), addr(r));
    EXPECT_EQ(r->link >> 28, u32(kLinkStrip3D));
    EXPECT_EQ(r->control, 0u);   // kind 0, untextured, opaque
    EXPECT_EQ(r->texture, 0u);
    EXPECT_EQ(r->count, 5);
    EXPECT_EQ(r->fan, 1);
    EXPECT_EQ(r->model, 0x01000000u);
    EXPECT_EQ(r->matrix[1][0], 5.0f);
    EXPECT_EQ(r->matrix[1][1], -6.0f);   // y and z of every row turned round
    EXPECT_EQ(r->matrix[3][2], -15.0f);
    EXPECT_EQ(r->matrix[3][3], 16.0f);
    EXPECT_EQ(r->colour[1], 32.0f);

    // Blended at a depth of the caller's.
    const CockMdlRecord blend{5, {0, 0}, 0, 0x01000000, -1, 6, 3};
    CockMdlPut_P(&blend, m, colour, 9);
    EXPECT_EQ(bucket_head(Ot_Cockpit, 9), addr(last()));
    EXPECT_EQ(last()->control, prim_flags(0, kPrimAlpha, 6, 0, 1));
}

// Texture sets: the index picks an entry of the set's table; set 9 is the one
// name picture whatever the index; 10 to 15 are the cockpit's own.
TEST_F(OtModelTest, CockpitTextureSets) {
    VramW* name = ee_as<VramW>(0x01200000);
    NfName_texture = name;
    Brisval_texture[3] = 0x01210000;
    Menu_texture[6] = 0x01220000;
    const u32 cockpit_word = 0x01230000;
    CockpitWork[2] = cockpit_word;
    stage_slot(0)->textures[59] = 0x01240000;
    struct Case {
        s32 word;
        u32 want;
    } cases[] = {
        {1 << 16 | 3, 0x01210000}, {4 << 16 | 6, 0x01220000}, {9 << 16 | 77, ee_addr(name)},
        {12 << 16 | 2, cockpit_word}, {0 << 16 | 2, cockpit_word}, {3 << 16 | 59, 0x01240000},
        {1 << 16 | 200, 0},   // past the set's table
    };
    const f32 m[4][4] = {};
    const f32 colour[4] = {};
    for (const auto& c : cases) {
        const CockMdlRecord rec{3, {0, 0}, 0, 0x01000000, c.word, 0, 0};
        CockMdlPut(&rec, m, colour);
        EXPECT_EQ(last()->texture, c.want) << std::hex << c.word;
        EXPECT_EQ(last()->control, u32(kPrimTextured | kPrimUv)) << std::hex << c.word;
    }
    std::memset(CockpitWork, 0, sizeof CockpitWork);
    Brisval_texture[3] = 0;
    Menu_texture[6] = 0;
}

// Layer 1 takes the depth from the model's position, z / w >> 11 held to 0 to
// 8,191, and the layer from its side of the water; other layers and the _P
// form keep the record's.
TEST_F(OtModelTest, StripModelDepthAndLayer) {
    static const f32 verts[1][4] = {{0, 0, 0, 1}};
    static const u32 colour = 0x80402010u;
    f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    DrawParam.matrix = m;
    DrawParam.colours = &colour;
    DrawParam.model = ee_ptr(0x01000000);
    DrawParam.vertices = verts;
    DrawParam.count = 4;
    DrawParam.layer = Ot_Translucent;
    DrawParam.depth = 77;
    struct Case {
        f32 z;
        u32 depth;
    } cases[] = {{-5000.0f, 0}, {40960.0f, 20}, {2.0e7f, 8191}, {16775168.0f, 8191}, {16773120.0f, 8190}};
    for (const auto& c : cases) {
        m[3][2] = c.z;
        ASSERT_EQ(DrawOtMdlStrip(&DrawParam), 1);
        EXPECT_EQ(bucket_head(Ot_Translucent, c.depth), addr(last())) << c.z;
    }
    const StripMdlRecord* r = last();
    EXPECT_EQ(r->control, prim_flags(1, 0));
    EXPECT_EQ(r->model, 0x01000000u);
    EXPECT_EQ(r->count, 4);
    EXPECT_EQ(r->colour[0], 16.0f);   // R is the lowest byte
    EXPECT_EQ(r->colour[3], 128.0f);

    // Below the water line of a stage with water: the other translucent layer.
    crr_view->water = 1;
    Sys->class_flag = 0;   // the stage has water
    m[3][1] = -1.0f;
    m[3][2] = 40960.0f;
    DrawOtMdlStrip(&DrawParam);
    EXPECT_EQ(bucket_head(Ot_TranslucentX, 20), addr(last()));
    DrawOtMdlStrip_P(&DrawParam);
    EXPECT_EQ(bucket_head(Ot_Translucent, 77), addr(last()));
    DrawParam.layer = Ot_Opaque;
    DrawParam.depth = 5;
    DrawOtMdlStrip(&DrawParam);
    EXPECT_EQ(bucket_head(Ot_Opaque, 5), addr(last()));
}

TEST_F(OtModelTest, StripModelFogBlendAndAFullBuffer) {
    set_fog(0, 0.0f, 255.0f, 0.0f, 100.0f);
    static const f32 verts[1][4] = {{0, 0, 8192.0f, 1}};
    static const f32 fog_point[4] = {0, 0, 10, 1};
    const f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    VramW* t = ee_as<VramW>(0x01200000);
    DrawParam.matrix = m;
    DrawParam.vertices = verts;
    DrawParam.fog_point = fog_point;
    DrawParam.texture = t;
    DrawParam.alpha_mode = 3;
    DrawParam.layer = Ot_Opaque;
    ASSERT_EQ(DrawOtMdlStrip(&DrawParam), 1);
    const u32 textured = kPrimTextured | kPrimUv;
    EXPECT_EQ(last()->control, prim_flags(1, textured | kPrimAlpha | kPrimFog, 3, 0, 2));
    EXPECT_EQ(last()->texture, 0x01200000u);
    EXPECT_EQ(last()->fog_set, 0);
    EXPECT_EQ(last()->fog_value, 100);   // A + B / w, w = 1 under the unit view

    // Blended: alpha mode 2, never fogged, depth of the first vertex.
    ASSERT_EQ(DrawOtMdlStrip_BM(&DrawParam), 1);
    EXPECT_EQ(last()->control, prim_flags(1, textured | kPrimAlpha, 2, 0, 1));
    EXPECT_EQ(bucket_head(Ot_Opaque, 4), addr(last()));   // 8192 >> 11

    DrawSystemWork.left = 100;
    EXPECT_EQ(DrawOtMdlStrip(&DrawParam), 0);
    EXPECT_EQ(DrawOtMdlStrip_BM(&DrawParam), 0);
    const CockMdlRecord rec{3, {0, 0}, 0, 0x01000000, -1, 0, 0};
    const f32 colour[4] = {};
    const u32 next = DrawSystemWork.next;
    CockMdlPut(&rec, m, colour);
    EXPECT_EQ(DrawSystemWork.next, next);
}

}  // namespace
