// Every shell row a unit type fires finds a hit shape on the test disc: the
// list the row names, looked up the way the shell registers it (a mech's
// shells in group 3 of the mech's block, list & 0x7f; every other root's in
// group 0 of its own block; missiles by their table's registration column),
// holds an attack shape and none of the root's body or push shapes. The rows
// are those the unit code fires (the call sites are named by row).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/load_tables.h"
#include "tests/common/disc_hit_pack.h"
#include "tools/lib/disc_build.h"
#include "weapons/shells/shell.h"

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80;

const std::vector<u8>& collision_blocks() { return disc_collision_blocks(); }

enum Root { kMech, kBrontar, kShip, kEnemy };

struct Fired {
    Root root;
    u8 family;   // 1 beam, 2 bullets, 3 cannon shell, 5 rocket, 0x1d missile
    s16 first, last;
    const char* who;
};

// The rows by shooter. Mechs: every mech block carries the same shell lists.
const Fired kFired[] = {
    {kMech, 1, 0, 4, "types 0x00-0x02, 0x09, the space hands"},
    {kMech, 1, 17, 17, "type 0x10's sub beam"},
    {kMech, 1, 18, 27, "type 0x12's hand beams"},
    {kMech, 1, 30, 30, "type 0x12's mouth"},
    {kMech, 2, 0, 1, "the head guns' pair"},
    {kMech, 2, 6, 6, "type 0x03's burst"},
    {kMech, 2, 9, 14, "types 0x06 and 0x0d"},
    {kMech, 2, 30, 37, "type 0x11's guns"},
    {kMech, 2, 144, 144, "type 0x13's vulcan"},
    {kMech, 3, 0, 4, "types 0x01, 0x04, 0x11"},
    {kMech, 3, 61, 61, "type 0x13's cannon"},
    {kMech, 5, 0, 1, "the bazookas of 0x00 and 0x03"},
    {kMech, 5, 4, 4, "type 0x07's bazooka"},
    {kMech, 0x1d, 48, 53, "type 0x13's rocket tubes"},
    {kBrontar, 1, 31, 32, "kind 0x20"},
    {kBrontar, 1, 34, 39, "kind 0x22's detachable parts"},
    {kBrontar, 1, 40, 40, "kind 0x25"},
    {kBrontar, 1, 41, 68, "kind 0x26's volleys"},
    {kBrontar, 1, 108, 135, "kind 0x26's volleys"},
    {kBrontar, 1, 70, 77, "kind 0x27"},
    {kBrontar, 1, 78, 79, "kind 0x28"},
    {kBrontar, 1, 157, 158, "kind 0x29"},
    {kBrontar, 2, 128, 135, "kind 0x23's burst gun"},
    {kBrontar, 2, 145, 146, "kind 0x2a"},
    {kBrontar, 3, 5, 5, "kind 0x21"},
    {kBrontar, 3, 6, 13, "kind 0x27's corners"},
    {kBrontar, 0x1d, 30, 47, "kinds 0x24, 0x25, 0x28"},
    {kBrontar, 0x1d, 78, 78, "kind 0x2a"},
    {kBrontar, 0x1d, 81, 81, "kind 0x2a"},
    {kShip, 3, 14, 56, "the ships' cannons"},
    {kShip, 1, 0x50, 0x5f, "the ships' beams"},
    {kShip, 1, 0x8b, 0x9c, "the ships' beams"},
    {kShip, 2, 0x27, 0x27, "the ships' bullets"},
    {kShip, 2, 0x29, 0x6e, "the ships' bullet pairs"},
    {kShip, 0x1d, 0, 23, "the ships' missiles"},
    {kShip, 0x1d, 0x36, 0x4d, "the ships' missiles"},
    {kEnemy, 1, 96, 97, "aircraft 10"},
    {kEnemy, 1, 159, 159, "the small enemies' beam"},
    {kEnemy, 2, 111, 122, "the gun turret, aircraft 2, 4, 5, 11, 12"},
    {kEnemy, 3, 57, 60, "the tanks, the twin turret, aircraft 13"},
};

struct Lookup {
    int group, list;
};

// The lists of one row, ground and space tables: group and list as the
// shell registers them from a root of this kind.
std::vector<Lookup> row_lists(Root root, u8 family, int row) {
    std::vector<Lookup> out;
    const int group = root == kMech ? 3 : 0;
    auto add = [&](int g, int l) {
        if (l < 0) return;
        out.push_back({g, g == 3 ? (l & 0x7f) : l});
    };
    const std::size_t r = std::size_t(row);
    switch (family) {
        case 1: add(group, shl01_param_tbl.at(r).hit_list), add(group, shl0d_param00_tbl.at(r).hit_list); break;
        case 2: add(group, shl02_param_tbl.at(r).hit_list), add(group, shl0d_param01_tbl.at(r).hit_list); break;
        case 3: add(group, shl03_param_tbl.at(r).hit_list), add(group, shl0d_param02_tbl.at(r).hit_list); break;
        case 5: add(group, shl05_param00_tbl.at(r).hit_list), add(group, shl05_param01_tbl.at(r).hit_list); break;
        case 0x1d:
            for (const auto* t : {&shl1d_param00_tbl, &shl1d_param01_tbl}) add(t->at(r).registration ? 3 : 0, t->at(r).hit_list);
            break;
        default: ADD_FAILURE() << "no family " << int(family);
    }
    return out;
}

std::vector<std::size_t> blocks_of(Root root) {
    switch (root) {
        case kMech: {
            std::vector<std::size_t> b;
            for (std::size_t n = 0; n <= 0x14; n++) b.push_back(n);
            return b;
        }
        case kBrontar: return {0x15};
        case kShip: return {0x17, 0x18};
        case kEnemy: return {0x16};
    }
    return {};
}

// "" when list `list` of group `group` holds an attack shape and no body or
// push shape; else what is wrong.
std::string list_fault(std::size_t block, int group, int list) {
    const std::vector<u8>& b = collision_blocks();
    const std::size_t k = block * kBlock;
    u32 table = 0;
    std::memcpy(&table, b.data() + k + 4 * std::size_t(group), 4);
    const std::size_t at = k + table + 16 * std::size_t(list);
    if (table + 16 * std::size_t(list + 1) > kRows) return "the list lies past the list tables";
    bool attack = false;
    for (std::size_t i = 0; i < 16 && b[at + i]; i++) {
        const u8 flags = b[k + kRows + kRowSize * b[at + i] + 1];
        if (flags & 0x84) return "shape " + std::to_string(b[at + i]) + " is a body or push shape";
        attack |= (flags & 0x01) != 0;
    }
    return attack ? "" : "no attack shape";
}

// Left without a shape: the orbiting pods' beam row 33 (kind 0x20, list 35
// of the Brontar block). It is a beam of kind 1, whose attack mask takes in
// objects of its own root, so with a shape the pods' volley strikes the
// other pods of the same Brontar.
TEST(UnitShellLists, ThePodsVolleyListStaysEmpty) {
    ASSERT_FALSE(collision_blocks().empty());
    EXPECT_EQ(shl01_param_tbl[33].kind, 1);
    for (const Lookup& l : row_lists(kBrontar, 1, 33)) {
        ASSERT_EQ(l.list, 35);
        EXPECT_EQ(list_fault(0x15, l.group, l.list), "no attack shape");
    }
}

TEST(UnitShellLists, EveryRowAUnitFiresHasAnAttackShape) {
    ASSERT_FALSE(collision_blocks().empty());
    int checked = 0;
    for (const Fired& f : kFired)
        for (int row = f.first; row <= f.last; row++)
            for (const Lookup& l : row_lists(f.root, f.family, row))
                for (const std::size_t n : blocks_of(f.root)) {
                    const std::string fault = list_fault(n, l.group, l.list);
                    EXPECT_EQ(fault, "") << f.who << ": family " << int(f.family) << " row " << row << ", block 0x"
                                         << std::hex << n << std::dec << " group " << l.group << " list " << l.list;
                    checked++;
                }
    EXPECT_GT(checked, 500);
}

}  // namespace
