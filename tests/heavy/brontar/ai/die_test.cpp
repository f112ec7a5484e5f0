// The Brontar death: burning and instant deaths, their break lists, the
// final wait and erase timing, the battle-end cut, and the kill mark that
// only a human-piloted unit record earns.
#include <cstring>

#include "engine/system_work.h"
#include "heavy/brontar/ma_damage.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::count;
using b2::Kit;

class Die : public Kit {
protected:
    PlWork* mech = nullptr;
    void SetUp() override {
        Kit::SetUp();
        mech = pl_work(1);
        mech->obj.pool = -1;
        mech->obj.kind = OBJ_MECH;
        mech->obj.root = &mech->obj;
        mech->cfg.cpu_pilot = 0;
        Sys->gauge[0].gauge_now = Sys->gauge[1].gauge_now = 100;
        Sys2->game_kind = 0;
    }
    static u32 kills() {
        u32 m;
        std::memcpy(&m, Sys2->brontar_block, 4);
        return m;
    }
    // Updates from the death start until die kind 11, and from there to the erase phase.
    static void run(PlWork* u, int* to_break, int* to_erase) {
        int n = 0;
        while (u->obj.die_type != 11 && n < 400) {
            MaDieMov(u);
            n++;
        }
        *to_break = n;
        n = 0;
        while (u->obj.phase != PHASE_ERASE && n < 400) {
            MaDieMov(u);
            n++;
        }
        *to_erase = n;
    }
};

TEST_F(Die, TimingOfBurningAndInstantDeaths) {
    struct Case {
        u8 type;
        s16 gauge;
        s8 game_kind;
        int to_break, to_erase;
    };
    const Case cases[] = {
        {0x20, 100, 0, 27, 109},   // 106.75: breaks at 79.75
        {0x20, 0, 0, 104, 108},    // a team gauge of 0: 183.0
        {0x22, 100, 2, 104, 108},  // the campaign's burning kinds always take 183.0
        {0x21, 100, 0, 1, 136},    // instant
        {0x24, 0, 0, 1, 212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " gauge " << c.gauge);
        PlWork* u = kind(c.type);
        u->part_bits = 0xffffffffu;
        Sys->gauge[1].gauge_now = c.gauge;
        u->obj.team = 1;
        Sys2->game_kind = c.game_kind;
        MaDieSet(u);
        EXPECT_EQ(u->obj.phase, PHASE_DIE);
        EXPECT_EQ(u->obj.hit_off, 1);
        EXPECT_EQ(u->mode_l, 47);
        EXPECT_EQ(u->act_flags & 0x5000, 0x5000);
        int b = 0, e = 0;
        run(u, &b, &e);
        EXPECT_EQ(b, c.to_break);
        EXPECT_EQ(e, c.to_erase);
        EXPECT_EQ(u->part_bits, 0u);
    }
}

TEST_F(Die, BurningExplodesEvery8WithASoundEverySecondAndThrowsItsParts) {
    PlWork* u = kind(0x20);
    u->part_bits = 0xffffffffu;
    MaDieSet(u);
    for (int n = 0; n < 27; n++) MaDieMov(u);
    // Updates 1, 9, 17, 25: four explosions, sounds with the first and third.
    EXPECT_EQ(count("ma die bomb slot 0"), 4);
    EXPECT_EQ(count("se bank 1 sound 9 "), 2);         // two explosion sounds (positioned)
    EXPECT_EQ(count("se const bank 1 sound 10 "), 1);  // the break's blast
    for (int part = 19; part <= 24; part++)
        EXPECT_EQ(count(("DieBreakSet slot 0 kind 2 part " + std::to_string(part)).c_str()), 1) << part;
    EXPECT_EQ(count("DieBreakSet"), 6);
}

TEST_F(Die, Kind21BreaksAtOnceAndHiddenPartsAreNotThrown) {
    PlWork* u = kind(0x21);
    u->part_bits = 0xffffffffu & ~(1u << 4);
    MaDieSet(u);
    MaDieMov(u);
    EXPECT_EQ(u->obj.die_type, 11);
    EXPECT_EQ(count("ma die bomb"), 0);
    for (int part : {2, 3, 5, 6, 7, 19})
        EXPECT_EQ(count(("DieBreakSet slot 0 kind 0 part " + std::to_string(part)).c_str()), 1) << part;
    EXPECT_EQ(count("DieBreakSet"), 6);
}

TEST_F(Die, TheBattleEndCutHidesAtOnceAndHoldsTheWait) {
    PlWork* u = kind(0x20);
    u->part_bits = 0xffffffffu;
    MaDieSet(u);
    Sys->clear_step = 4;
    for (int n = 0; n < 300; n++) MaDieMov(u);
    EXPECT_EQ(u->obj.die_type, 11);
    EXPECT_EQ(u->part_bits, 0u);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
}

TEST_F(Die, OnlyAHumanUnitRecordEarnsTheKillMark) {
    ObjWork turret{};
    turret.pool = 0;
    turret.kind = OBJ_ENEMY;
    struct Case {
        ObjWork* attacker;
        u8 cpu;
        s8 game_kind;
        u8 type;
        u32 mask;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0x20, 0},          // no attacker at all
        {&turret, 0, 0, 0x20, 0},          // a small enemy or turret object
        {nullptr, 1, 0, 0x20, 0},          // (attacker set below: a CPU unit)
        {nullptr, 0, 1, 0x20, 0},          // free battle
        {nullptr, 0, 0, 0x21, 0},          // kind 0x21 never counts
        {nullptr, 0, 0, 0x24, 1u << 4},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        std::memset(Sys2->brontar_block, 0, 4);
        PlWork* u = kind(c.type);
        mech->cfg.cpu_pilot = c.cpu;
        Sys2->game_kind = c.game_kind;
        u->obj.last_attacker_root = i == 0 ? nullptr : c.attacker ? c.attacker : &mech->obj;
        MaDieSet(u);
        brontar::die_over_set(u);
        EXPECT_EQ(kills(), c.mask) << i;
    }
}

}  // namespace
