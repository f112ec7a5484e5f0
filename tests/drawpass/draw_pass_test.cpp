#include <gtest/gtest.h>

#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/pending.h"
#include "engine/system_work.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"

namespace {

void set_fog(s32 set, f32 lo, f32 hi, f32 a, f32 b) {
    u8* p = Fog_ctrl + 48 * set;
    std::memcpy(p + 0, &lo, 4);
    std::memcpy(p + 4, &hi, 4);
    std::memcpy(p + 16, &a, 4);
    std::memcpy(p + 20, &b, 4);
}

struct DrawPassTest : ::testing::Test {
    u8 saved_fog[sizeof(Fog_ctrl)];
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
        pending_view = {};
    }
    void TearDown() override { std::memcpy(Fog_ctrl, saved_fog, sizeof(Fog_ctrl)); }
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
    pending_view.stage_water = 1;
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
