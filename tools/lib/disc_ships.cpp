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

struct Rows {
    int first, last;
};

}  // namespace

std::vector<int> ship_shell_lists() {
    std::vector<int> lists;
    auto add = [&](int l) {
        if (l < 0) return;
        for (int x : lists)
            if (x == l) return;
        lists.push_back(l);
    };
    // The ground tables and the space shell's (rows 0x8b to 0x96 of its
    // beam table name list 74, 0x97 on list 43).
    for (const Rows r : {Rows{14, 26}, Rows{0x1b, 0x38}})
        for (int i = r.first; i <= r.last; i++) {
            add(shl03_param_tbl[std::size_t(i)].hit_list);
            add(shl0d_param02_tbl[std::size_t(i)].hit_list);
        }
    for (const Rows r : {Rows{0x50, 0x57}, Rows{0x58, 0x5f}, Rows{0x8b, 0x9c}})
        for (int i = r.first; i <= r.last; i++) {
            add(shl01_param_tbl[std::size_t(i)].hit_list);
            add(shl0d_param00_tbl[std::size_t(i)].hit_list);
        }
    for (const Rows r : {Rows{0x27, 0x27}, Rows{0x29, 0x6e}})
        for (int i = r.first; i <= r.last; i++) {
            add(shl02_param_tbl[std::size_t(i)].hit_list);
            add(shl0d_param01_tbl[std::size_t(i)].hit_list);
        }
    for (const auto* t : {&shl1d_param00_tbl, &shl1d_param01_tbl})
        for (const Rows r : {Rows{0, 23}, Rows{0x36, 0x4d}})
            for (int i = r.first; i <= r.last; i++) {
                const Shl1dParam& p = (*t)[std::size_t(i)];
                if (!p.registration) add(p.hit_list);
            }
    return lists;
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
