// The stage set-up and drawing on hand-laid slots: fog sets, slot activation
// by the hooks, the light zones, the space centre, the clip test, and one
// slot drawn part by part (culling, names, fog switching, the packets and
// programs it queues).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/gs_method.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "tests/common/console_reset.h"
#include "unit/pl_work.h"
#include "vu1/vu1_programs.h"
#include "world/camera_work.h"
#include "world/stage.h"
#include "world/view_work.h"

namespace {

std::vector<std::string> g_lines;
void capture(TraceKind, const char* text) { g_lines.emplace_back(text); }

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        keep_block = view_block;
        crr_view = &view_block.view[0];
        std::memset(crr_view, 0, sizeof *crr_view);
        Sys->view_slot = 0;
        g_lines.clear();
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        view_block = keep_block;
        crr_view = &view_block.view[0];
    }
    ViewBlock keep_block{};
};

void set_stage(s32 stage) {
    Sys->stage_no = s8(stage);
    Sys->space_stage = stage >= 12 && stage <= 16 ? 1 : 0;
}

// ---- set-up -----------------------------------------------------------------------------------

TEST_F(StageTest, FogSetsGiveTheNearValueAtNAndTheFarOneAtF) {
    for (s32 stage = 0; stage < kStages; stage++) {
        set_stage(stage);
        Stage_init();
        for (s32 set = 0; set < 2; set++) {
            const f32* r = stage_fograte_tbl[stage][set];
            const u16* c = stage_fogcol_tbl[stage][set];
            const FogSet& f = Fog_ctrl[set];
            SCOPED_TRACE("stage " + std::to_string(stage) + " set " + std::to_string(set));
            if (r[1] > r[0]) {
                EXPECT_NEAR(f.fog_a + f.fog_b / r[0], r[3], 0.05f);
                EXPECT_NEAR(f.fog_a + f.fog_b / r[1], r[2], 0.05f);
                EXPECT_EQ(f.fog_near_value, r[3]);
                EXPECT_EQ(f.fog_far_value, r[2]);
            } else {
                // No depth range: no fog at all.
                EXPECT_EQ(f.fog_a, 255.0f);
                EXPECT_EQ(f.fog_b, 0.0f);
                EXPECT_EQ(f.fog_near_value, 255.0f);
            }
            const u64 rgb = c[0] | u64(c[1]) << 8 | u64(c[2]) << 16;
            EXPECT_EQ(f.fogcol_ad[0], rgb);
            EXPECT_EQ(f.fogcol_ad[1], 0x3du);
            if (!(stage == 8 && set == 0)) {
                EXPECT_EQ(f.back_rgbaq, rgb | 0x180000000ull);
            }
        }
        EXPECT_EQ(StageWork.transfer, 1);
        EXPECT_EQ(StageWork.stage_centre[0], 968.0f);
        EXPECT_EQ(StageWork.light_row[0], &StageDataTbl[stage].light[0]);
        EXPECT_EQ(Ps2_w->fog_last, 0xff);
    }
    // Stage 8: a black back board under a fog colour of (46, 62, 77).
    set_stage(8);
    Stage_init();
    EXPECT_EQ(Fog_ctrl[0].back_rgbaq, 0x180000000ull);
    EXPECT_EQ(Fog_ctrl[0].fogcol_ad[0], 46u | 62u << 8 | 77u << 16);
}

TEST_F(StageTest, HooksActivateTheirSlotsAndSlotZeroOnGroundStages) {
    // Bits: the slots each stage's set-up activates.
    const u32 want[kStages] = {0x5, 0xf, 0xf, 0x7, 0x7, 0x7, 0xf, 0xf, 0x9, 0x3, 0x3, 0x3,
                               0xa, 0xa, 0x2, 0xa, 0xa, 0x3, 0xf, 0xf, 0xf, 0x5, 0x3};
    for (s32 stage = 0; stage < kStages; stage++) {
        for (s32 i = 0; i < kStageSlotCount; i++) {
            stage_slot(i)->slot_loaded = 1;
            stage_slot(i)->slot_active = 1;   // left from a stage before
        }
        set_stage(stage);
        Stage_init();
        u32 got = 0;
        for (s32 i = 0; i < kStageSlotCount; i++) got |= stage_slot(i)->slot_active ? 1u << i : 0;
        EXPECT_EQ(got, want[stage]) << "stage " << stage;
        const StageSlot* s = stage_slot(1);
        if (want[stage] & 2) {
            EXPECT_EQ(s->slot_pos[0], 968.0f);
            EXPECT_EQ(s->slot_pos[3], 1.0f);
            EXPECT_EQ(s->slot_scale[2], 1.0f);
        }
    }
    // A slot the loader left empty stays inactive though its hook activates it.
    stage_slot(2)->slot_loaded = 0;
    set_stage(0);
    Stage_init();
    EXPECT_EQ(stage_slot(2)->slot_active, 0);
}

TEST_F(StageTest, LightZonesOfStagesOneNineElevenAndEighteen) {
    struct Case {
        s32 stage;
        f32 x, y, z;
        s32 want;
    } cases[] = {
        {1, 0, 0.0f, 0, 1},        {1, 0, 0.5f, 0, 0},         {18, 500, -3, 500, 1},
        {9, 950.0f, 0, 600, 0},    {9, 950.5f, 0, 600, 1},     {9, 1329.9f, 0, 654.9f, 1},
        {9, 500, 0, 1100, 1},      {9, 760, 0, 1100, 0},       {9, 1200, 0, 1500, 1},
        {11, 528.0f, 0, 548.0f, 1}, {11, 803.0f, 0, 1328.0f, 1}, {11, 527.9f, 0, 600, 0},
        {11, 900, 0, 966.0f, 0},   {11, 1133.0f, 0, 1578.0f, 1}, {11, 900, 0, 700, 0},
        {0, 1000, -50, 600, 0},    {12, 1000, -50, 600, 0},
    };
    for (const Case& c : cases) {
        Sys->stage_no = s8(c.stage);
        const f32 p[4] = {c.x, c.y, c.z, 1};
        EXPECT_EQ(ExtraLightInCheck(p), c.want) << c.stage << " " << c.x << " " << c.z;
    }
}

// ---- space centre ---------------------------------------------------------------------------

void lay_unit(s32 slot, f32 x, f32 y, f32 z) {
    PlWork* u = pl_work(slot);
    std::memset(u, 0, sizeof *u);
    u->obj.alive = 1;
    u->entry_done = 1;
    u->obj.pos[0] = x;
    u->obj.pos[1] = y;
    u->obj.pos[2] = z;
    u->obj.pos[3] = 1;
}

TEST_F(StageTest, SpaceCentreFollowsTheEligibleUnitsHalfAUnitPerUpdate) {
    set_stage(15);
    Stage_init();
    for (s32 i = 0; i < kPlayerWorkCount; i++) std::memset(pl_work(i), 0, sizeof(PlWork));
    ASSERT_EQ(Sys->space_centre[0], 968.0f);
    EXPECT_FLOAT_EQ(Sys->space_centre_prev[1], -0.01f);
    // Not eligible: retreating CPU, automatic movement, not entered, a ship.
    lay_unit(1, 0, 0, 0);
    pl_work(1)->cfg.cpu_pilot = 1;
    pl_work(1)->em.retreat_state = 2;
    lay_unit(2, 0, 0, 0);
    pl_work(2)->auto_pilot = 1;
    lay_unit(3, 0, 0, 0);
    pl_work(3)->entry_done = 0;
    lay_unit(4, 0, 0, 0);
    pl_work(4)->cfg.unit_type = 0x30;
    Stage_move();
    EXPECT_EQ(Sys->space_centre[0], 968.0f) << "no eligible unit: nothing moves";

    lay_unit(0, 978.0f, 0.0f, 968.0f);   // 10.0 away
    kx_trace_sink = capture;
    Sys->opening = 1;
    Stage_move();
    EXPECT_EQ(Sys->space_centre[0], 968.0f) << "still during the opening";
    Sys->opening = 0;
    Sys->centre_hold = 1;
    Stage_move();
    EXPECT_EQ(Sys->space_centre[0], 968.0f) << "still while held";
    Sys->centre_hold = 0;
    for (s32 n = 1; n <= 19; n++) {
        Stage_move();
        ASSERT_FLOAT_EQ(Sys->space_centre[0], 968.0f + 0.5f * f32(n)) << n;
        ASSERT_FLOAT_EQ(Sys->space_centre_prev[0], 968.0f + 0.5f * f32(n - 1)) << n;
    }
    pl_work(0)->obj.pos[0] = 977.75f;   // within 0.5: snaps on
    Stage_move();
    EXPECT_FLOAT_EQ(Sys->space_centre[0], 977.75f);
    const size_t lines = g_lines.size();
    Stage_move();   // on the unit: no move, no line
    EXPECT_FLOAT_EQ(Sys->space_centre[0], 977.75f);
    std::vector<std::string> moves;
    for (const auto& l : g_lines)
        if (l.rfind("space_centre", 0) == 0) moves.push_back(l);
    ASSERT_EQ(moves.size(), 20u);
    EXPECT_EQ(moves[0], "space_centre 968.500 0.000 968.000");
    EXPECT_EQ(moves[19], "space_centre 977.750 0.000 968.000");
    EXPECT_EQ(g_lines.size(), lines + 1) << "only the call line";

    // The props stay within 200.0 of the centre until the battle has a result,
    // also during the opening.
    Sys->opening = 1;
    Sys->space_prop_centre[0] = Sys->space_centre[0] + 300.0f;
    Sys->space_prop_centre[1] = 0;
    Sys->space_prop_centre[2] = 968.0f;
    Stage_move();
    EXPECT_FLOAT_EQ(Sys->space_prop_centre[0], Sys->space_centre[0] + 200.0f);
    Sys->result = 1;
    Sys->space_prop_centre[0] = Sys->space_centre[0] + 300.0f;
    Stage_move();
    EXPECT_FLOAT_EQ(Sys->space_prop_centre[0], Sys->space_centre[0] + 300.0f);
}

// ---- clip test ----------------------------------------------------------------------------------

TEST_F(StageTest, CullingNeedsAllSixPointsOutsideOneCommonPlane) {
    sceVu0FMATRIX unit;
    sceVu0UnitMatrix(unit);
    auto box = [](f32 x, f32 y, f32 z, f32 r, f32 (*pts)[4]) {
        for (s32 k = 0; k < 6; k++) {
            pts[k][0] = x;
            pts[k][1] = y;
            pts[k][2] = z;
            pts[k][3] = 1.0f;
            pts[k][k / 2] += k % 2 ? -r : r;
        }
    };
    struct Case {
        f32 x, y, z, r;
        s32 want;
    } cases[] = {
        {0, 0, 0, 0.5f, 0},     // inside
        {3, 0, 0, 0.5f, 1},     // beyond +x
        {-3, 0, 0, 0.5f, 1},    // beyond -x
        {0, 0, 2, 0.5f, 1},     // beyond +z
        {1.2f, 0, 0, 0.5f, 0},  // straddles +x
        {3, 3, 0, 2.5f, 0},     // corner: some points beyond +x, the others beyond +y only
        {3, 3, 0, 1.0f, 1},     // all beyond +x (and +y)
    };
    for (const Case& c : cases) {
        f32 pts[6][4];
        box(c.x, c.y, c.z, c.r, pts);
        EXPECT_EQ(culling_ck(unit, pts), c.want) << c.x << " " << c.y << " " << c.z << " r " << c.r;
    }
}

TEST_F(StageTest, ClippingMatrix) {
    sceVu0FMATRIX m;
    SetClippingMatrix(m, 4095.0f, 4095.0f, 598.9f, 1.0f, 100.0f);
    EXPECT_FLOAT_EQ(m[0][0], 2 * 598.9f / 4095.0f);
    EXPECT_FLOAT_EQ(m[1][1], 2 * 598.9f / 4095.0f);
    EXPECT_FLOAT_EQ(m[2][2], 101.0f / 99.0f);
    EXPECT_FLOAT_EQ(m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(m[3][2], -200.0f / 99.0f);
    EXPECT_FLOAT_EQ(m[3][3], 0.0f);
    EXPECT_FLOAT_EQ(m[0][1], 0.0f);
    // A point at the near plane lands on z = -w, one at the far plane on z = w.
    for (f32 z : {1.0f, 100.0f}) {
        const f32 zc = z * m[2][2] + m[3][2], wc = z * m[2][3];
        EXPECT_NEAR(zc, z == 1.0f ? -wc : wc, 1e-3f);
    }
}

// ---- one slot drawn ---------------------------------------------------------------------------

struct PartSpec {
    const char* name;
    f32 sphere[4];
    s16 hidden = 0;
};

// Slot `n` with the given parts, active, at the origin; the view looks down
// +z from the origin (eye = origin, world-to-view the unit).
StageSlot* lay_slot(s32 n, const std::vector<PartSpec>& parts) {
    StageSlot* s = stage_slot(n);
    std::memset(s, 0, sizeof(StageSlot));
    s->slot_loaded = s->slot_active = 1;
    s->head.part_count = s16(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        PmfPart& p = s->parts[i];
        std::strncpy(reinterpret_cast<char*>(p.bytes), parts[i].name, sizeof p.bytes);
        std::memcpy(p.vec, parts[i].sphere, 16);
        p.hidden = parts[i].hidden;
        p.chain = p.hidden ? 0 : 0x01000000u + u32(i) * 0x100u;
    }
    sceVu0UnitMatrix(s->slot_world);
    sceVu0UnitMatrix(crr_view->world_view);
    view_block.screen_distance = 598.9f;
    view_block.near_limit = 1.0f;
    view_block.far_limit = 2097125.0f;
    return s;
}

// What the queue holds since `from`: "P<part>" a matrix packet of the slot,
// "prog<id>" a program block, "C<part>" a part's chain, "fog<set>" a FOGCOL list.
std::vector<std::string> queued(const StageSlot* s, s32 from = 0) {
    DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
    std::vector<std::string> out;
    const u32 parity = Ps2_w->draw_index & 1;
    for (s32 k = from; k < q->count; k++) {
        const u32 a = q->entries.get()[k] & 0x0fffffffu;
        std::string name = "?";
        for (s32 i = 0; i < kStageParts; i++) {
            if (a == ee_addr(s->part_pkt[parity][i])) name = "P" + std::to_string(i);
            if (a == 0x01000000u + u32(i) * 0x100u) name = "C" + std::to_string(i);
        }
        for (s32 id : {0x8003, 0x8004, 0x8005})
            if (a == cpMdlAddVU1MicroCode(id)) name = "prog" + std::to_string(id - 0x8000);
        if (name == "?") {
            const u8* packet = ee_ptr(a);
            for (s32 set = 0; set < 2; set++)
                if (std::memcmp(packet + 48, Fog_ctrl[set].fogcol_ad, 16) == 0) name = "fog" + std::to_string(set);
            if (std::memcmp(packet + 48, gs_alpha_on_tbl, 16) == 0) name = "alpha_on";
            else if (ee_ld64(packet + 48) == 0x48) name = "alpha_add";
        }
        out.push_back(name);
    }
    return out;
}

// The fog qword carried by part i's packet (after two header qwords, data qword 29).
const f32* packet_fog(const StageSlot* s, s32 i) {
    return reinterpret_cast<const f32*>(&s->part_pkt[Ps2_w->draw_index & 1][i][31]);
}

void distinct_fog_sets() {
    Fog_ctrl[0] = FogSet{0, 255, 0, 0, 10.0f, 100.0f, 0, {0x000011, 0x3d}};
    Fog_ctrl[1] = FogSet{0, 255, 0, 0, 20.0f, 200.0f, 0, {0x002200, 0x3d}};
}

TEST_F(StageTest, ASlotIsCulledPartByPartAndQueuesItsProgramOnce) {
    Sys->stage_no = 0;
    distinct_fog_sets();
    // In front (z 500), behind the eye, far to the side, and the kept names.
    StageSlot* s = lay_slot(0, {{"a00", {0, 0, 500, 10}},
                                {"a01", {0, 0, -500, 10}},
                                {"a02", {100000, 0, 500, 10}},
                                {"m04", {0, 0, -500, 10}},
                                {"n04", {0, 0, -500, 10}},
                                {"a05", {0, 0, 500, 10}, 1},
                                {"a06", {0, 0, 800, 10}}});
    Now_micro_code = -1;
    Ps2_w->fog_last = 0;
    Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8003, 2, 0, 128.0f);
    EXPECT_EQ(s->draw_param[0], 0xff0u);
    f32 scale;
    std::memcpy(&scale, &s->draw_param[3], 4);
    EXPECT_EQ(scale, 128.0f);
    // "m04" kept in mode 2, "n04" always (its 'n' also switches to fog set 1
    // for the rest of the slot); the hidden part neither drawn nor listed.
    const std::vector<std::string> want = {"P0", "prog3", "C0", "P3", "C3", "fog1", "P4", "C4", "P6", "C6", "fog0"};
    EXPECT_EQ(queued(s), want);
    ASSERT_EQ(s->cull_count, 2u);
    EXPECT_EQ(s->cull_list[0], 1);
    EXPECT_EQ(s->cull_list[1], 2);
    EXPECT_EQ(packet_fog(s, 0)[0], 10.0f);

    // Mode 1 (slot 2): "m04" is culled like any part; the program is current.
    const s32 before = dma_que(Ps2_w->draw_index, 1)->count;
    s->cull_count = 0;
    Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8003, 1, 0, 128.0f);
    const std::vector<std::string> want1 = {"P0", "C0", "fog1", "P4", "C4", "P6", "C6", "fog0"};
    EXPECT_EQ(queued(s, before), want1);
    EXPECT_EQ(s->cull_count, 3u);
    EXPECT_EQ(s->cull_list[2], 3);

    // Without a culling mode every part is drawn.
    const s32 before0 = dma_que(Ps2_w->draw_index, 1)->count;
    s->cull_count = 0;
    Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8004, 0, 0, 128.0f);
    EXPECT_EQ(queued(s, before0).size(), 1u + 2u * 6u + 2u);
    EXPECT_EQ(s->cull_count, 0u);
}

TEST_F(StageTest, CullingRadiiGrowByATenthAndTwoOnStageEleven) {
    distinct_fog_sets();
    // A sphere of radius 100 at depth 1000 just right of the 4095-wide range
    // (x = w at depth z for x = z * 4095 / 2 / 598.9): with radius 100 all six
    // points lie beyond it, with 120 the nearest one (z 1120) does not.
    const f32 edge = 1000.0f * 4095.0f / (2.0f * 598.9f) * 1.11f;
    for (s32 stage : {0, 11}) {
        Sys->stage_no = s8(stage);
        StageSlot* s = lay_slot(0, {{"a00", {edge, 0, 1000, 100}}});
        Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8003, 1, 0, 128.0f);
        EXPECT_EQ(s->cull_count, stage == 11 ? 0u : 1u) << "stage " << stage;
    }
}

TEST_F(StageTest, XPartsVanishAboveTheirEyeHeight) {
    distinct_fog_sets();
    Sys->stage_no = 0;
    struct Case {
        f32 eye;
        u32 culled;   // bit 0: "x00", bit 1: "x01"
    } cases[] = {{297.3f, 0}, {298.0f, 1}, {299.3f, 1}, {299.4f, 3}};
    for (const Case& c : cases) {
        StageSlot* s = lay_slot(0, {{"x00", {0, 0, 500, 10}}, {"x01", {0, 0, 500, 10}}});
        CameraWork[0].eye[1] = c.eye;
        Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8004, 0, 0, 128.0f);
        u32 got = 0;
        for (u32 k = 0; k < s->cull_count; k++) got |= 1u << s->cull_list[k];
        EXPECT_EQ(got, c.culled) << "eye " << c.eye;
    }
}

TEST_F(StageTest, NPartsSwitchToFogSetOneUntilTheEndOfTheSlot) {
    distinct_fog_sets();
    Sys->stage_no = 6;
    StageSlot* s = lay_slot(1, {{"a00", {0, 0, 500, 10}}, {"n01", {0, 0, 500, 10}}, {"a02", {0, 0, 500, 10}}});
    Now_micro_code = s16(0x8004);
    Ps2_w->fog_last = 0;
    Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8004, 0, 0, 128.0f);
    const std::vector<std::string> want = {"P0", "C0", "fog1", "P1", "C1", "P2", "C2", "fog0"};
    EXPECT_EQ(queued(s), want);
    EXPECT_EQ(packet_fog(s, 0)[0], 10.0f);
    EXPECT_EQ(packet_fog(s, 1)[0], 20.0f);
    EXPECT_EQ(packet_fog(s, 2)[1], 200.0f);
    EXPECT_EQ(Ps2_w->fog_last, 0);

    // Under water (set 1 asked for) nothing switches.
    const s32 before = dma_que(Ps2_w->draw_index, 1)->count;
    Ps2_w->fog_last = 1;
    Stage_trans_sub(reinterpret_cast<u8*>(s), 0x8003, 0, 1, 128.0f);
    const std::vector<std::string> want1 = {"P0", "prog3", "C0", "P1", "C1", "P2", "C2"};
    EXPECT_EQ(queued(s, before), want1);
}

TEST_F(StageTest, FogColourIsQueuedOnlyOnAChange) {
    distinct_fog_sets();
    Ps2_w->fog_last = 0xff;
    EXPECT_EQ(stage_fogcol_set(0), 1);
    EXPECT_EQ(stage_fogcol_set(0), 0);
    EXPECT_EQ(stage_fogcol_set(1), 1);
    EXPECT_EQ(stage_fogcol_set(1), 0);
    const std::vector<std::string> want = {"fog0", "fog1"};
    EXPECT_EQ(queued(stage_slot(0)), want);
}

// A slot the loader filled but no hook activated has no matrices of this
// stage and view: it is not drawn.
TEST_F(StageTest, ALoadedSlotNoHookActivatedIsNotDrawn) {
    distinct_fog_sets();
    for (s32 i = 0; i < kStageSlotCount; i++) std::memset(stage_slot(i), 0, sizeof(StageSlot));
    StageSlot* s = lay_slot(2, {{"a00", {0, 0, 500, 10}}});
    set_stage(8);   // activates slots 0 and 3 only
    Stage_init();
    ASSERT_EQ(s->slot_active, 0);
    ASSERT_EQ(s->slot_loaded, 1);
    Ps2_w->fog_last = 0;
    Now_micro_code = -1;
    const s32 before = dma_que(Ps2_w->draw_index, 1)->count;
    Stage_trans();
    EXPECT_EQ(queued(s, before), std::vector<std::string>{});
    EXPECT_EQ(s->draw_param[0], 0u);
}

TEST_F(StageTest, StageDrawOrderAndBlending) {
    distinct_fog_sets();
    for (s32 i = 0; i < kStageSlotCount; i++) std::memset(stage_slot(i), 0, sizeof(StageSlot));
    for (s32 stage : {2, 0}) {
        // One part in each of slots 0 to 3.
        for (s32 i = 0; i < 4; i++) {
            StageSlot* s = lay_slot(i, {{"a00", {0, 0, 500, 10}}});
            s->parts[0].chain = 0x01000000u + u32(i) * 0x100u;
        }
        set_stage(stage);
        for (s32 i = 0; i < 4; i++) Stage_init_sub(i);
        crr_view->under_water = 0;
        Ps2_w->fog_last = 0;
        Now_micro_code = -1;
        const s32 before = dma_que(Ps2_w->draw_index, 1)->count;
        Stage_trans();
        // The chains: C<slot> (each slot's part 0 was given chain 0x100 x slot).
        const std::vector<std::string> want2 = {"P0", "prog4", "C1", "P0", "prog3", "C0", "alpha_add", "P0",
                                                "prog4", "C3", "alpha_on", "P0", "prog5", "C2"};
        const std::vector<std::string> want0 = {"P0", "prog4", "C1", "P0", "prog3", "C0", "P0", "prog5", "C2"};
        std::vector<std::string> got = queued(stage_slot(0), before);
        // Packets of other slots show as "?"; name them all P0.
        for (auto& g : got)
            if (g == "?") g = "P0";
        EXPECT_EQ(got, stage == 2 ? want2 : want0) << "stage " << stage;
    }
}

}  // namespace
