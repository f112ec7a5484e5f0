#include "tools/lib/disc_shells.h"

#include <cstring>
#include <utility>
#include <stdexcept>
#include <string>

#include "weapons/shells/shell.h"
#include "weapons/shells/shl00.h"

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

namespace {

// The mech blocks that carry sabers, and their saber types.
struct SaberBlock {
    u8 block;
    s8 types[2];
};
constexpr SaberBlock kSaberBlocks[] = {
    {0x00, {0, 1}},  {0x02, {13, -1}}, {0x03, {9, -1}},  {0x04, {9, -1}},  {0x05, {10, -1}}, {0x06, {2, -1}},
    {0x07, {8, -1}}, {0x09, {3, 4}},   {0x0a, {11, 12}}, {0x0b, {5, -1}},  {0x13, {14, -1}}, {0x14, {15, -1}},
};
constexpr u32 kNarrowTable = 0x110, kWideTable = 0x4000, kWideSize = 0x400, kTableSize = 0x100;

[[noreturn]] void saber_fail(u8 block, const char* what) {
    throw std::logic_error("saber hit lists, block " + std::to_string(block) + ": " + what);
}
bool zero(const u8* p, std::size_t n) {
    for (std::size_t i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

}  // namespace

std::vector<u8> saber_hit_lists(std::vector<u8> b) {
    for (const SaberBlock& s : kSaberBlocks) {
        const std::size_t k = std::size_t(s.block) * kBlock;
        if (b.size() < k + kBlock) continue;
        u32 table = 0;
        std::memcpy(&table, b.data() + k + 4, 4);
        if (table == kNarrowTable) {
            // The space lists reach past the 16 lists of the block's own table.
            if (!zero(b.data() + k + kWideTable, kWideSize)) saber_fail(s.block, "the wide table's place is in use");
            std::memcpy(b.data() + k + kWideTable, b.data() + k + table, kTableSize);
            table = kWideTable;
            std::memcpy(b.data() + k + 4, &table, 4);
        }
        const float length = eft02_type_tbl[s.types[0]][1][1];
        u8* row = b.data() + k + kRows + kRowSize * kHitIdBlade;
        if (!zero(row, kRowSize)) saber_fail(s.block, "the blade's shape id is in use");
        // Along the blade from the hilt to the tip, live from the start of
        // the motion that registers it and dropped when that motion ends.
        write_lasting_sphere(row, 0x01, kHitBladeRow, length * 0.5f + kHitBladeWidth);
        const s16 from_start = 0;
        std::memcpy(row + 4, &from_start, 2);
        const float centre[3] = {0.0f, length * 0.5f, 0.0f};
        std::memcpy(row + 0x10, centre, sizeof centre);
        for (const s8 type : s.types) {
            if (type < 0) continue;
            for (const bool space : {false, true})
                for (s32 motion = 0; motion < 24; motion++) {
                    const s32 list = shl00_hit_list(type, motion, space);
                    if (list < 0) continue;
                    if (table + 16u * u32(list + 1) > kBlock) saber_fail(s.block, "a list leaves the block");
                    u8* ids = b.data() + k + table + 16 * std::size_t(list);
                    // A list the type's own motions already fill keeps its shapes.
                    if (ids[0] == 0) ids[0] = kHitIdBlade;
                }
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
        // The orbiting pods of kind 0x20 (list 0x22, on their runs) and the
        // detachable parts of kind 0x22 (list 0x29) carry a damage sphere,
        // so that shots hit them.
        if (!ship)
            for (const int list : {kHitListOrbitPod, kHitListPart}) {
                u8* ids = b.data() + k + kGroup0Table + 16 * std::size_t(list);
                std::memset(ids, 0, 16);
                ids[0] = kHitIdBossBody;
            }
        // Kind 0x27's electric net: while it drifts a damage sphere (radius
        // 4) that shots burst it with; while it is electric an attack sphere
        // (radius 16, its centre 14 below the net) that strikes what stands
        // under it.
        if (!ship) {
            write_lasting_sphere(b.data() + k + kRows + kRowSize * kHitIdNetBody, 0x02, 0, 4.0f);
            u8* strike = b.data() + k + kRows + kRowSize * kHitIdNetStrike;
            write_lasting_sphere(strike, 0x01, 7, 16.0f);
            const f32 centre[4] = {0.0f, -14.0f, 0.0f, 1.0f};
            std::memcpy(strike + 0x10, centre, sizeof centre);
            const std::pair<int, u8> net[] = {{kHitListNetDrift, kHitIdNetBody}, {kHitListNetStrike, kHitIdNetStrike}};
            for (const auto& [list, id] : net) {
                u8* ids = b.data() + k + kGroup0Table + 16 * std::size_t(list);
                std::memset(ids, 0, 16);
                ids[0] = id;
            }
        }
    }
    return b;
}

const std::vector<ShellRows>& brontar_shell_rows() {
    static const std::vector<ShellRows> rows = {
        // Kind 0x20's beams. Its orbiting pods' row 33 keeps list 35 empty: a
        // beam of kind 1 strikes objects of its own root as well, so a shape
        // there would have the pods shoot one another with their own volley.
        {1, 31, 32},
        {1, 34, 39},     // kind 0x22's detachable parts
        {1, 40, 40},     // kind 0x25
        {1, 41, 68},     // kind 0x26's volleys
        {1, 108, 135},
        {1, 70, 77},     // kind 0x27
        {1, 78, 79},     // kind 0x28
        {1, 157, 158},   // kind 0x29
        {2, 128, 135},   // kind 0x23's burst gun
        {2, 145, 146},   // kind 0x2a
        {3, 5, 5},       // kind 0x21
        {3, 6, 13},      // kind 0x27's corners
        {0x1d, 30, 47},  // kinds 0x24, 0x25 and 0x28
        {0x1d, 78, 78},  // kind 0x2a
        {0x1d, 81, 81},
    };
    return rows;
}

const std::vector<ShellRows>& enemy_shell_rows() {
    static const std::vector<ShellRows> rows = {
        {1, 96, 97},     // aircraft 10
        {1, 159, 159},
        {2, 111, 122},   // the gun turret and aircraft 2, 4, 5, 11, 12
        {3, 57, 60},     // the tanks, the turret's twin cannon, aircraft 13
    };
    return rows;
}

std::vector<int> shell_rows_lists(const std::vector<ShellRows>& rows) {
    std::vector<int> lists;
    auto add = [&](int l) {
        if (l < 0) return;
        for (int x : lists)
            if (x == l) return;
        lists.push_back(l);
    };
    for (const ShellRows& r : rows)
        for (int i = r.first; i <= r.last; i++) {
            const std::size_t n = std::size_t(i);
            switch (r.family) {
                case 1: add(shl01_param_tbl.at(n).hit_list), add(shl0d_param00_tbl.at(n).hit_list); break;
                case 2: add(shl02_param_tbl.at(n).hit_list), add(shl0d_param01_tbl.at(n).hit_list); break;
                case 3: add(shl03_param_tbl.at(n).hit_list), add(shl0d_param02_tbl.at(n).hit_list); break;
                case 0x1d:
                    for (const auto* t : {&shl1d_param00_tbl, &shl1d_param01_tbl})
                        if (!t->at(n).registration) add(t->at(n).hit_list);
                    break;
                default: throw std::logic_error("shell rows: no family " + std::to_string(r.family));
            }
        }
    return lists;
}

std::vector<u8> unit_shell_hit_lists(std::vector<u8> b) {
    constexpr std::size_t kGroup0Table = 0x10;
    const struct {
        std::size_t block;
        const std::vector<ShellRows>& rows;
        u8 id;
    } blocks[] = {{0x15, brontar_shell_rows(), kHitIdBossShell}, {0x16, enemy_shell_rows(), kHitIdShell}};
    for (const auto& c : blocks) {
        const std::size_t k = c.block * kBlock;
        if (b.size() < k + kBlock) throw std::logic_error("unit shell lists: block " + std::to_string(c.block) + " is missing");
        u32 table = 0;
        std::memcpy(&table, b.data() + k, 4);
        if (table != kGroup0Table) throw std::logic_error("unit shell lists: group 0 of block " + std::to_string(c.block) + " has moved");
        u8* row = b.data() + k + kRows + kRowSize * c.id;
        if (c.id == kHitIdShell) {
            if (!zero(row, kRowSize)) throw std::logic_error("unit shell lists: the shell sphere's id is in use");
            write_lasting_sphere(row, 0x01, 7, kHitShellRadius);
        } else if (row[1] != 0x01) {
            throw std::logic_error("unit shell lists: the boss shell sphere is missing");
        }
        for (const int l : shell_rows_lists(c.rows)) {
            if (kGroup0Table + 16 * std::size_t(l + 1) > kRows)
                throw std::logic_error("unit shell lists: list " + std::to_string(l) + " leaves the list tables");
            u8* ids = b.data() + k + kGroup0Table + 16 * std::size_t(l);
            if (ids[0] == 0) ids[0] = c.id;
        }
    }
    return b;
}

}  // namespace kxtools
