#include "tools/lib/disc_shells.h"

#include <cstring>

namespace kxtools {

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kMechBlocks = 0x15;
constexpr std::size_t kGroup3Table = 0x10 + 0x100 * 3;

}  // namespace

std::vector<u8> shell_hit_lists(std::vector<u8> b) {
    for (std::size_t n = 0; n < kMechBlocks && (n + 1) * kBlock <= b.size(); n++) {
        const std::size_t k = n * kBlock;
        u8* row = b.data() + k + kRows + kRowSize * kHitIdShell;
        std::memset(row, 0, kRowSize);
        row[0] = 0;      // sphere
        row[1] = 0x01;   // attack
        row[2] = 0;      // the shell's own matrix
        row[3] = 7;      // attack row
        const s16 lasting = -1;
        std::memcpy(row + 4, &lasting, 2);
        std::memcpy(row + 6, &lasting, 2);
        const float radius = kHitShellRadius;
        std::memcpy(row + 0x20, &radius, 4);
        // The damage sphere that lets other shots bring a rocket, missile
        // or cracker fragment down.
        u8* dmg = b.data() + k + kRows + kRowSize * kHitIdShellBody;
        std::memset(dmg, 0, kRowSize);
        dmg[0] = 0;      // sphere
        dmg[1] = 0x02;   // damage
        dmg[2] = 0;
        std::memcpy(dmg + 4, &lasting, 2);
        std::memcpy(dmg + 6, &lasting, 2);
        std::memcpy(dmg + 0x20, &radius, 4);
        for (int list = 0; list < kHitShellLists; list++) {
            u8* ids = b.data() + k + kGroup3Table + 16 * std::size_t(list);
            std::memset(ids, 0, 16);
            // Registered in order and each linked at the head of the list:
            // the attack sphere, last, heads it (the blast swells the first).
            const bool body = (list == 3 && (n == 0x00 || n == 0x13)) || (list == 4 && (n == 0x04 || n == 0x05));
            if (body) ids[0] = kHitIdShellBody;
            ids[body ? 1 : 0] = kHitIdShell;
        }
    }
    return b;
}

}  // namespace kxtools
