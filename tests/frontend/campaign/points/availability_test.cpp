// Mission and event availability of the campaign: the start, end and event
// rows at the moments the campaign checks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/one_avail.h"
#include "battle/one_work.h"
#include "engine/random.h"

namespace {

struct OneWork& ow() { return OneWork; }

class Availability : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&OneWork, 0, sizeof OneWork);
        RndInit();
    }
    void fresh(s8 faction) {
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().faction = faction;
    }
    // The return to the map: events, then missions, then the map points.
    void to_map() {
        event_start_ck();
        mission_start_ck();
        stage_mission_ck();
    }
    // One battle that counts: the sortie, then the closing checks.
    void battle() {
        ow().sorties++;
        mission_end_ck();
    }
    std::vector<int> open_missions() const {
        std::vector<int> v;
        for (int m = 0; m < kMisnRows; m++)
            if (misn_is_open(m)) v.push_back(m);
        return v;
    }
    std::vector<int> due_events() const {
        std::vector<int> v;
        for (int e = 0; e < 128; e++)
            if (one_bit(ow().event_on, e)) v.push_back(e);
        return v;
    }
};

// A new campaign opens the rows whose sortie range starts at 0 and brings
// the start event; the third counted sortie brings the next class-4 event.
TEST_F(Availability, NewCampaignAndTheThirdSortie) {
    struct Case {
        s8 faction;
        std::vector<int> first_missions, first_events;
        int third_event;
        int point_first, point_second;
    };
    const Case cases[] = {{0, {10, 20}, {96}, 93, 0, 1}, {1, {18, 34}, {113}, 110, 0, 1}};
    for (const Case& c : cases) {
        fresh(c.faction);
        to_map();
        EXPECT_EQ(open_missions(), c.first_missions) << int(c.faction);
        EXPECT_EQ(due_events(), c.first_events);
        EXPECT_EQ(ow().events_due, 1);
        EXPECT_EQ(ow().new_marks, (1u << c.point_first) | (1u << c.point_second));
        EXPECT_EQ(ow().point_open[c.point_first], 1);
        EXPECT_EQ(ow().page_avail[0], 1);
        EXPECT_EQ(ow().page_avail[1], 0);
        one_bit_set(ow().event_seen, c.first_events[0]);   // the map showed it
        for (int k = 1; k <= 3; k++) {
            battle();
            to_map();
            const bool third = one_bit(ow().event_on, c.third_event);
            EXPECT_EQ(third, k == 3) << "sortie " << k;
        }
        EXPECT_EQ(ow().events_due, 1);
    }
}

// Rows: a won mission opens the next; an opening delay of 2 opens on the
// second check after its condition held; conditions that fail never open.
TEST_F(Availability, WonMissionsAndOpeningDelay) {
    fresh(0);
    to_map();
    EXPECT_FALSE(misn_is_open(11));
    ow().misn_state[10].wins = 1;
    to_map();
    EXPECT_TRUE(misn_is_open(11));
    EXPECT_FALSE(misn_is_open(12));   // first check of its delay
    to_map();
    EXPECT_TRUE(misn_is_open(12));
    EXPECT_EQ(ow().misn_state[12].open_delay, 2);
    EXPECT_FALSE(misn_is_open(13));   // no row of its own
}

// The route to the ending: each won mission of the chain opens the next,
// and the last mission is listed at its map point on the second page.
TEST_F(Availability, WonMissionsLeadToTheLastMission) {
    struct Case {
        s8 faction;
        std::vector<int> chain;   // missions won in turn, the last mission last
        int point;
    };
    const Case cases[] = {{0, {20, 75}, 23}, {1, {18, 25, 92}, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.faction));
        fresh(c.faction);
        to_map();
        const int last = c.chain.back();
        for (size_t k = 0; k + 1 < c.chain.size(); k++) {
            EXPECT_FALSE(misn_is_open(last)) << "before mission " << c.chain[k] << " is won";
            ow().misn_state[c.chain[k]].wins = 1;
            one_bit_set(ow().misn_closed, c.chain[k]);   // the points check closes a won mission
            to_map();
            EXPECT_TRUE(misn_is_open(c.chain[k + 1]));
        }
        EXPECT_EQ(ow().point_open[c.point], 1);
        EXPECT_EQ(ow().page_avail[1], 1);
        const s16* row = (c.faction ? ostrum_mission_tbl : auren_mission_tbl)[c.point];
        EXPECT_NE(std::find(row, row + kPointMissions, last), row + kPointMissions);
        // A hold-out (won on the clock), which a pilot who only stays alive wins.
        const MisnConvRec& rec = (c.faction ? MisnConvTblZ : MisnConvTblR)[last];
        EXPECT_EQ(rec.clear_index, 4);
        EXPECT_EQ(rec.time_limit, 120);
    }
}

// End rows: losses close; a closing delay of 1 closes on the second check
// after its condition held; the comeback reopens after its closed battles.
TEST_F(Availability, ClosingLossesDelayAndComeback) {
    fresh(0);
    to_map();
    ow().misn_state[20].losses = 3;
    battle();
    EXPECT_FALSE(misn_is_open(20));

    one_bit_set(ow().misn_open, 11);
    ow().misn_state[11].open_battles = 3;   // the next battle makes 4
    battle();
    EXPECT_TRUE(misn_is_open(11));
    EXPECT_EQ(ow().misn_state[11].close_delay, 1);
    battle();
    EXPECT_FALSE(misn_is_open(11));

    one_bit_set(ow().misn_open, 12);
    one_bit_set(ow().misn_closed, 12);
    for (int k = 0; k < 3; k++) battle();
    EXPECT_FALSE(misn_is_open(12));   // closed battles 3: not above 3
    battle();
    EXPECT_TRUE(misn_is_open(12));
    EXPECT_EQ(ow().misn_state[12].closed_battles, 0);
}

// The counters of a long campaign stay at 127 instead of turning negative
// (and a held count keeps its test true).
TEST_F(Availability, CountersHoldAt127) {
    fresh(0);
    to_map();
    one_bit_set(ow().misn_closed, 20);
    ow().misn_state[10].open_battles = 126;
    ow().misn_state[20].closed_battles = 126;
    ow().misn_state[12].open_delay = 127;
    ow().misn_state[10].wins = 1;
    for (int k = 0; k < 3; k++) {
        battle();
        to_map();
    }
    EXPECT_EQ(ow().misn_state[10].open_battles, 127);
    EXPECT_EQ(ow().misn_state[20].closed_battles, 127);
    EXPECT_EQ(ow().misn_state[12].open_delay, 127);
    EXPECT_TRUE(misn_is_open(12));
}

// With every mission closed the map offers the fallback mission.
TEST_F(Availability, FallbackMissionWhenNothingIsOpen) {
    for (s8 faction : {s8(0), s8(1)}) {
        fresh(faction);
        to_map();
        for (int m = 0; m < kMisnRows; m++)
            if (one_bit(ow().misn_open, m)) one_bit_set(ow().misn_closed, m);
        stage_mission_ck();
        const int m = faction ? 108 : 105, p = faction ? 2 : 6;
        EXPECT_TRUE(misn_is_open(m));
        EXPECT_EQ(ow().point_open[p], 1);
        stage_mission_ck();
        EXPECT_EQ(ow().page_avail[0], 1);
    }
}

// The extra mode's game-over events, and none else once one is due.
TEST_F(Availability, ExtraModeGameOverEvents) {
    struct Case {
        s8 faction;
        std::vector<s8> terrains;
        int event;
    };
    const Case cases[] = {
        {0, {}, 107}, {1, {}, 124}, {0, {1, 2}, 118}, {1, {1}, 127}, {0, {0}, -1}, {0, {3}, 117},
    };
    for (const Case& c : cases) {
        fresh(c.faction);
        ow().ex_mode = 1;
        to_map();
        ow().unit_count = s8(c.terrains.size());
        for (std::size_t i = 0; i < c.terrains.size(); i++) {
            ow().unit_list[i].type = 2;
            ow().unit_list[i].terrain = c.terrains[i];
        }
        ex_gameover_ck();
        for (int e : {107, 117, 118, 124, 126, 127})
            EXPECT_EQ(one_bit(ow().event_on, e), e == c.event) << "case event " << c.event << ", event " << e;
        if (c.event < 0) continue;
        EXPECT_EQ(ow().events_due, 1);
        const std::vector<int> before = due_events();
        battle();
        ow().sorties = 3;   // a class-4 event's row would now hold
        event_start_ck();
        EXPECT_EQ(due_events(), before);
    }
}

// The merged map tables name the Parts' points.
TEST_F(Availability, MapTables) {
    EXPECT_EQ(std::vector<int>(auren_mission_tbl[0], auren_mission_tbl[0] + 5), (std::vector<int>{10, 11, 12, 13, 107}));
    EXPECT_EQ(std::vector<int>(auren_mission_tbl[6], auren_mission_tbl[6] + 5), (std::vector<int>{48, 49, 50, 51, 105}));
    EXPECT_EQ(std::vector<int>(ostrum_mission_tbl[2], ostrum_mission_tbl[2] + 6),
              (std::vector<int>{25, 26, 27, 28, 29, 108}));
    for (int row : {12, 13, 25, 26}) EXPECT_EQ(auren_mission_tbl[row][0], 255);
    for (int p = 0; p < kMapPoints; p++) EXPECT_EQ(stage_pos_tbl[p][6], p >= 15 && p <= 23 ? 1 : 0) << p;
    EXPECT_EQ(stage_pos_tbl[12][0], 0);
    EXPECT_EQ(stage_pos_tbl[13][0], 1);
}

}  // namespace
