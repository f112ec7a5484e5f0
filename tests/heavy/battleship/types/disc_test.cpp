// The test disc's battleship blocks: the hit lists of every row the ships
// fire hold an attack shape, so the shells can strike.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/lib/disc_shells.h"
#include "tools/lib/disc_ships.h"
#include "tools/lib/hit_write.h"
#include "weapons/shells/shell.h"

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kGroup0Table = 0x10;

TEST(ShipDisc, EveryListTheShipsFireHoldsAnAttackShape) {
    using namespace kxtools;
    const std::vector<u8> b = ship_shell_hit_lists(boss_shell_hit_lists(hit_collision_blocks()));
    const std::vector<int> lists = ship_shell_lists();
    ASSERT_FALSE(lists.empty());
    // No row the ships fire names a hull list of these blocks (group-0
    // lists 0 to 12): a shot registering a hull's box and damage sphere
    // would strike nothing. Bullet rows 0x63, 0x65 and 0x6d (types 0x38 and
    // 0x3a) once named lists 6 and 8.
    for (const int l : lists) EXPECT_GE(l, 14) << "a hull list: " << l;
    for (const int row : {0x63, 0x65, 0x6d}) EXPECT_EQ(shl02_param_tbl[std::size_t(row)].hit_list, 64) << row;
    for (const std::size_t n : {std::size_t(0x17), std::size_t(0x18)})
        for (const int l : lists) {
            const u8* ids = b.data() + n * kBlock + kGroup0Table + 16 * std::size_t(l);
            bool attack = false;
            for (int i = 0; i < 16 && ids[i]; i++) {
                const u8* row = b.data() + n * kBlock + kRows + kRowSize * ids[i];
                attack |= (row[1] & 0x01) != 0;   // an attack shape
            }
            EXPECT_TRUE(attack) << "block " << std::hex << n << std::dec << " list " << l;
        }
}

}  // namespace
