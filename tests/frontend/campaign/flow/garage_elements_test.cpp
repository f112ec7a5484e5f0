// The garage's elements under the campaign flow's hangar steps and its
// sorts: the five sort keys on a fixed list with ties, the cursor back on
// the chosen unit, the key cycle (without the fifth key in the variant
// campaign), paging a list of seven units and the no-unit entry, the
// message window's close buttons, the availability colours and the pilot
// record's figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/ocock.h"
#include "frontend/ocock1.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "tests/common/startup_fixture.h"
#include "tests/common/test_disc.h"
#include "world/work.h"

namespace {

struct OneWork& ow() { return OneWork; }

std::vector<std::string> lines_seen;
void sink(TraceKind kind, const char* text) {
    if (kind != TraceKind::kCall) lines_seen.push_back(text);
}
int sounds(int n) {
    const std::string what = "sound " + std::to_string(n) + " ";
    int k = 0;
    for (const std::string& l : lines_seen) k += l.find(what) != std::string::npos ? 1 : 0;
    return k;
}

ObjWork* element(u8 type) {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->number == 1 && w->type == type && w->phase <= PHASE_MAIN) return w;
    return nullptr;
}

KxDataRec unit(s8 type, s8 key, s8 kind, s8 level, s16 vital, s8 serial) {
    KxDataRec u{};
    u.type = type;
    u.sort_key = key;
    u.terrain = kind;
    u.pilot_grade = level;
    u.vital_max = 600;
    u.vital = vital;
    u.serial = serial;
    u.weapon_set = -1;
    return u;
}

// Seven units with ties in every key, then the no-unit entry.
void fixed_list() {
    const KxDataRec list[7] = {
        unit(2, 3, 1, 1, 500, 4),  unit(20, 1, 2, 2, 600, 1), unit(3, 3, 1, 4, 500, 6), unit(5, 1, 3, 2, 300, 2),
        unit(4, 2, 1, 0, 600, 5),  unit(19, 3, 2, 1, 100, 7), unit(0, 0, 3, 3, 500, 3),
    };
    std::memset(ow().unit_list, 0, sizeof ow().unit_list);
    for (int i = 0; i < 7; i++) ow().unit_list[i] = list[i];
    ow().unit_list[7].type = 41;
    ow().unit_count = 7;
}
std::vector<int> types() {
    std::vector<int> t;
    for (int i = 0; i < 8; i++) t.push_back(ow().unit_list[i].type);
    return t;
}

class GarageElements : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        std::memset(Tsw, 0, sizeof Tsw);
        Sys2->local_slot = 0;
        Sys2->game_kind = 2;
        Sys->mode = 5;
        Sys->language = 0;
        WorkInitAll();
        kx_adxf_reset();
        kx_adxt_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        lines_seen.clear();
        kx_trace_sink = sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    void frame(u16 press = 0) {
        Tsw[0].press = press;
        MainOne();
        Tsw[0].press = 0;
        BgLoad();
        kx_vclock_advance_to_vblank();
        cpAllFreeImagePkt();
        DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        q->count = 0;
        q->write = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    template <typename F>
    bool until(F f, int limit = 200) {
        for (int i = 0; i < limit; i++) {
            if (f()) return true;
            frame();
        }
        return f();
    }
    // The sortie preparation of mission 10 (ground stage) with the fixed
    // list, the garage elements spawned as the campaign's set-up does.
    void sortie_garage() {
        ow().faction = 0;
        kx_data_set(&OneWork);
        fixed_list();
        ow().unit_list[0].pilot_sel = 1;
        ow().mission_no = 10;
        ow().terrain = 0;
        ow().sortie = 1;
        OneCock1Set();
        Sys->step1 = 7;
        Sys->step2 = Sys->step3 = 0;
        frame();   // Garage_init
        ASSERT_TRUE(until([] { return OneWork.msg_open != 0; }, 5));
        frame(SW_CROSS);   // the greeting
        ASSERT_TRUE(until([] { return Sys->step3 == 1 && OneWork.msg_open == 0; }, 60));
    }
};

// Each key on the same starting order: the exchange pattern decides ties
// the same way every time; the cursor then stands on the chosen unit.
TEST_F(GarageElements, FiveSortsOnAListWithTies) {
    struct Case {
        int key;
        std::vector<int> order;
    } cases[] = {
        {0, {0, 5, 20, 4, 3, 19, 2, 41}},    // list key up, level down
        {1, {4, 3, 2, 20, 19, 0, 5, 41}},    // kind, then list key, then level
        {2, {20, 4, 0, 3, 2, 5, 19, 41}},    // vital down, then list key, then level
        {3, {3, 0, 5, 20, 19, 2, 4, 41}},    // level down, then list key
        {4, {19, 3, 4, 2, 0, 5, 20, 41}},    // latest acquired first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        fixed_list();
        ow().unit_list[5].pilot_sel = 1;   // type 19
        ow().unit_list[1].partner_sel = 1; // type 20
        ow().sort_mode = s8(c.key);
        ow().choice = 0;
        one_garage_sort();
        EXPECT_EQ(types(), c.order);
        const s32 at = ow().page * 7 + ow().row;
        EXPECT_EQ(ow().unit_list[at].type, 19);
        // The same sort again changes nothing.
        one_garage_sort();
        EXPECT_EQ(types(), c.order);
        ow().choice = 1;
        one_garage_sort();
        EXPECT_EQ(ow().unit_list[ow().page * 7 + ow().row].type, 20);
    }
}

// The sortie garage of seven units: two pages (the no-unit entry alone on
// the second), paging with sound 43 and silence at the ends, the row put
// back to 0 on the short page; square cycles the key 0..4 (0..3 in the
// variant campaign) but not while a message is open.
TEST_F(GarageElements, PagesAndSortKeys) {
    sortie_garage();
    for (u8 t = 0; t < 7; t++) ASSERT_NE(element(t), nullptr) << int(t);
    EXPECT_EQ(ow().last_page, 1);
    EXPECT_EQ(ow().sort_mode, 0);
    ow().row = 5;
    const int s43 = sounds(43);
    frame(SW_LEFT);
    EXPECT_EQ(ow().page, 0);
    EXPECT_EQ(sounds(43), s43);
    frame(SW_R1);
    EXPECT_EQ(ow().page, 1);
    EXPECT_EQ(ow().row, 0);
    EXPECT_EQ(sounds(43), s43 + 1);
    EXPECT_EQ(ow().unit_list[7].type, 41);
    frame(SW_RIGHT);
    EXPECT_EQ(ow().page, 1);
    EXPECT_EQ(sounds(43), s43 + 1);
    frame(SW_L1);
    EXPECT_EQ(ow().page, 0);

    std::vector<int> keys;
    for (int i = 0; i < 6; i++) {
        frame(SW_SQUARE);
        keys.push_back(ow().sort_mode);
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    ow().ex_mode = 1;
    keys.clear();
    for (int i = 0; i < 5; i++) {
        frame(SW_SQUARE);
        keys.push_back(ow().sort_mode);
    }
    EXPECT_EQ(keys, (std::vector<int>{2, 3, 0, 1, 2}));
    ow().ex_mode = 0;
    ow().msg_open = 1;
    frame(SW_SQUARE);
    EXPECT_EQ(ow().sort_mode, 2);
    ow().msg_open = 0;
}

// Any face, shoulder or direction button and START close a message; SELECT,
// L2 and R2 leave it open. It closes over 10 frames, then clears msg_open.
TEST_F(GarageElements, MessageClosedByAnyButtonButSelectL2R2) {
    sortie_garage();
    const u16 keep_open[] = {SW_SELECT, SW_L2, SW_R2};
    const u16 close[] = {SW_START, SW_UP, SW_RIGHT, SW_DOWN, SW_LEFT, SW_L1, SW_R1,
                         SW_TRIANGLE, SW_CIRCLE, SW_CROSS, SW_SQUARE};
    for (u16 b : close) {
        SCOPED_TRACE(b);
        GarageMsgSet(2);
        frames(3);
        ObjWork* w = nullptr;
        for (ObjWork* o = WorkMoveHead[4]; o; o = o->next)
            if (o->number == 1 && o->type == 7 && o->phase == PHASE_MAIN) w = o;
        ASSERT_NE(w, nullptr);
        for (u16 k : keep_open) {
            Tsw[0].press = k;
            w->move(w);
            Tsw[0].press = 0;
            EXPECT_LT(w->step, 3) << k;
        }
        Tsw[0].press = b;
        w->move(w);
        Tsw[0].press = 0;
        EXPECT_EQ(w->step, 3);
        EXPECT_EQ(ow().msg_open, 1);
        int n = 0;
        while (ow().msg_open && n < 20) {
            w->move(w);
            n++;
        }
        EXPECT_EQ(n, 10);
        w->move(w);
        w->move(w);
    }
}

// Availability: kinds 1 and 2 greyed on a space stage, kind 3 on a ground
// stage, the mission's named type; always 1 while browsing.
TEST_F(GarageElements, AvailabilityColours) {
    struct Case {
        s8 sortie, terrain;
        s16 flags;
        s8 type, kind;
        s32 colour;
    } cases[] = {
        {1, 1, 0, 2, 1, 5},      {1, 1, 0, 20, 2, 5},     {1, 1, 0, 0, 3, 1},      {1, 0, 0, 0, 3, 5},
        {1, 0, 0, 2, 1, 1},      {1, 0, 0x2002, 2, 1, 5}, {1, 0, 0x1005, 5, 3, 1}, {1, 0, 0x1005, 2, 1, 5},
        {1, 0, 0x400, 20, 2, 1}, {1, 0, 0x400, 2, 1, 5},  {0, 1, 0, 2, 1, 1},
    };
    for (const Case& c : cases) {
        ow().sortie = c.sortie;
        ow().terrain = c.terrain;
        ow().misn_flags = c.flags;
        EXPECT_EQ(garage_unit_colour(unit(c.type, 0, c.kind, 0, 1, 0)), c.colour)
            << int(c.sortie) << " " << int(c.terrain) << " " << c.flags << " " << int(c.type);
    }
}

// The weapon window's frame, panel and bracket group by the variant count of
// the open menu.
TEST_F(GarageElements, WeaponWindowFrameGroup) {
    const s32 want[4] = {0, 4, 8, 12};
    for (s32 n = 2; n <= 5; n++) {
        ow().wp_family = 3;
        ow().variant_count[3] = s8(n);
        EXPECT_EQ(garage_weapon_group(), want[n - 2]) << n;
    }
}

// The pilot record: ratios in hundredths of a percent in 64 bits, held to
// 0..10000 (values a card can hold overflow a 32-bit product), 0 without a
// count; the kill totals.
TEST_F(GarageElements, PilotRecordFigures) {
    struct Case {
        u32 attacks, hits, wins, guarded, battles;
        s32 ratio0, ratio1;
    } cases[] = {
        {40, 40, 0, 0, 0, 10000, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {300000, 300000, 300000, 0, 0, 10000, 10000},
        {3, 1, 1, 0, 1, 3333, 5000},
        {10, 20, 0, 5, 10, 10000, 0},      // more hits than attacks; fewer wins than the subtrahend
    };
    for (const Case& c : cases) {
        ow().attacks = c.attacks, ow().hits = c.hits, ow().wins = c.wins, ow().guarded = c.guarded;
        ow().battles = c.battles;
        EXPECT_EQ(garage_ratio(0), c.ratio0) << c.attacks;
        EXPECT_EQ(garage_ratio(1), c.ratio1) << c.wins;
    }
    EXPECT_EQ(garage_total(0), 0);
    ow().shot_down[0] = 3, ow().shot_down[5] = 4;
    EXPECT_EQ(garage_total(0), 7);
    ow().kills = 9000, ow().team_kills = 2000;
    EXPECT_EQ(garage_total(1), 9999);
}

}  // namespace
