#include "tools/lib/disc_shells.h"

#include <cstring>

namespace kxtools {

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kMechBlocks = 0x15;
constexpr std::size_t kGroup3Table = 0x10 + 0x100 * 3;

}  // namespace

void write_lasting_sphere(u8* row, u8 kind, u8 hit_row, float radius) {
    std::memset(row, 0, kRowSize);
    row[0] = 0;   // sphere
    row[1] = kind;
    row[2] = 0;   // the object's own matrix
    row[3] = hit_row;
    const s16 lasting = -1;
    std::memcpy(row + 4, &lasting, 2);
    std::memcpy(row + 6, &lasting, 2);
    std::memcpy(row + 0x20, &radius, 4);
}

std::vector<u8> shell_hit_lists(std::vector<u8> b) {
    for (std::size_t n = 0; n < kMechBlocks && (n + 1) * kBlock <= b.size(); n++) {
        const std::size_t k = n * kBlock;
        write_lasting_sphere(b.data() + k + kRows + kRowSize * kHitIdShell, 0x01, 7, kHitShellRadius);
        // The damage sphere that lets other shots bring a rocket, missile
        // or cracker fragment down.
        write_lasting_sphere(b.data() + k + kRows + kRowSize * kHitIdShellBody, 0x02, 0, kHitShellRadius);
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

std::vector<u8> boss_shell_hit_lists(std::vector<u8> b) {
    constexpr std::size_t kGroup0Table = 0x10;
    for (std::size_t n : {std::size_t(0x15), std::size_t(0x17), std::size_t(0x18)}) {
        if ((n + 1) * kBlock > b.size()) break;
        const std::size_t k = n * kBlock;
        write_lasting_sphere(b.data() + k + kRows + kRowSize * kHitIdBossShell, 0x01, 7, 3.0f);
        write_lasting_sphere(b.data() + k + kRows + kRowSize * kHitIdBossBlast, 0x01, 7, 4.0f);
        write_lasting_sphere(b.data() + k + kRows + kRowSize * kHitIdBossBody, 0x02, 0, 3.0f);
        const bool ship = n != 0x15;
        struct L {
            int list;
            bool ship_only, body, blast;
        };
        const L lists[] = {{0x2d, true, true, false}, {0x2f, false, true, false}, {44, false, false, false},
                           {55, false, false, false}, {62, true, true, false},   {71, true, true, false},
                           {72, true, false, true},   {73, true, false, true}};
        for (const L& l : lists) {
            if (l.ship_only && !ship) continue;
            u8* ids = b.data() + k + kGroup0Table + 16 * std::size_t(l.list);
            std::memset(ids, 0, 16);
            if (l.body) ids[0] = kHitIdBossBody;
            ids[l.body ? 1 : 0] = l.blast ? kHitIdBossBlast : kHitIdBossShell;
        }
    }
    return b;
}

}  // namespace kxtools
