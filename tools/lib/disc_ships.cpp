#include "tools/lib/disc_ships.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "tools/lib/disc_shells.h"
#include "weapons/shells/shell.h"

namespace kxtools {
namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kGroup0Table = 0x10;
constexpr std::size_t kShipBlocks[2] = {0x17, 0x18};

}  // namespace

std::vector<int> ship_shell_lists() {
    // The ground tables and the space shell's (rows 0x8b to 0x96 of its
    // beam table name list 74, 0x97 on list 43).
    static const std::vector<ShellRows> rows = {
        {3, 14, 26},   {3, 0x1b, 0x38}, {1, 0x50, 0x57}, {1, 0x58, 0x5f}, {1, 0x8b, 0x9c},
        {2, 0x27, 0x27}, {2, 0x29, 0x6e}, {0x1d, 0, 23},  {0x1d, 0x36, 0x4d},
    };
    return shell_rows_lists(rows);
}

std::vector<u8> ship_shell_hit_lists(std::vector<u8> b) {
    const std::vector<int> lists = ship_shell_lists();
    for (const std::size_t n : kShipBlocks) {
        if ((n + 1) * kBlock > b.size()) throw std::runtime_error("ship shell lists: the battleship blocks are missing");
        const std::size_t k = n * kBlock;
        u8* shell = b.data() + k + kRows + kRowSize * kHitIdBossShell;
        write_lasting_sphere(shell, 0x01, 7, 3.0f);
        for (const int l : lists) {
            if (kGroup0Table + 16 * std::size_t(l + 1) > kRows)
                throw std::runtime_error("ship shell lists: list " + std::to_string(l) + " leaves the list tables");
            u8* ids = b.data() + k + kGroup0Table + 16 * std::size_t(l);
            // A list that already holds shapes (a hull, a turret, a boss
            // shell's) keeps them.
            if (ids[0] == 0) ids[0] = kHitIdBossShell;
        }
    }
    return b;
}

}  // namespace kxtools
