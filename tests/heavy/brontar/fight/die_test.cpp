// The deaths of kinds 0x23, 0x24, 0x25, 0x28 and 0x2a: 0x23 and 0x25 burn
// with explosions on their mark nodes and then break apart, the others break
// at once; 0x28 and 0x2a also switch their hits off for good.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/ma_damage.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::count;
using b2::lines;

class Die3 : public b2::Kit {};

TEST_F(Die3, BurningAndInstantDeathsWithTheirMarksAndBreakLists) {
    struct Case {
        u8 type;
        bool burns;
        std::set<int> marks;     // nodes the explosions may take
        std::vector<int> thrown; // parts thrown by the break
        u8 hit_off;
    };
    const Case cases[] = {
        {0x23, true, {2, 3, 4, 5, 6, 7, 8, 9}, {2, 3, 4, 5, 6, 7, 8, 9}, 1},
        {0x24, false, {}, {2, 3, 4, 5}, 1},
        {0x25, true, {0, 2, 3, 4, 5, 6, 7, 21, 25}, {2, 3, 4, 5, 6, 19, 20, 21, 22, 23, 24, 25}, 1},
        {0x28, false, {}, {2, 3, 4, 5, 6, 19}, 0xff},
        {0x2a, false, {}, {2, 3, 4, 5}, 0xff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        lines().clear();
        PlWork* u = kind(c.type);
        u->part_bits = 0xffffffffu;
        Sys->gauge[1].gauge_now = 100;
        u->obj.team = 1;
        Sys2->game_kind = 0;
        MaDieSet(u);
        EXPECT_EQ(u->obj.phase, PHASE_DIE);
        EXPECT_EQ(u->obj.hit_off, c.hit_off);
        int n = 0;
        while (u->obj.die_type != 11 && n < 400) {
            MaDieMov(u);
            n++;
        }
        EXPECT_EQ(n > 1, c.burns) << n;
        const int bombs = count("ma die bomb slot 0");
        EXPECT_EQ(bombs > 0, c.burns);
        for (const std::string& l : lines()) {
            int node = -1;
            if (std::sscanf(l.c_str(), "ma die bomb slot 0 node %d", &node) == 1) {
                EXPECT_TRUE(c.marks.count(node)) << node;
            }
        }
        const int kind = c.burns ? 2 : 0;
        for (int part : c.thrown) {
            const std::string p = "DieBreakSet slot 0 kind " + std::to_string(kind) + " part " + std::to_string(part);
            int seen = 0;
            for (const std::string& l : lines()) seen += l == p || l.rfind(p + " ", 0) == 0;
            EXPECT_EQ(seen, 1) << part;
        }
        EXPECT_EQ(count("DieBreakSet"), int(c.thrown.size()));
        EXPECT_EQ(u->obj.hit_off, c.hit_off);
    }
}

}  // namespace
