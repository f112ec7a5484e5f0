// The test disc's hit shapes against the poses they follow: every shape a
// unit registers on itself (its body list, a mech's motion attack lists, a
// Brontar kind's attack lists, a battleship's hull list) follows a node the
// unit's pose builder writes. A shape on a node the type never poses sits on
// a stale matrix: such a unit can never be hit or found by a sight.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "heavy/battleship/bs_tbl.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"
#include "tests/common/disc_hit_pack.h"
#include "tools/lib/disc_build.h"
#include "world/pose.h"

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80;

const std::vector<u8>& collision_blocks() { return disc_collision_blocks(); }

// The shape ids of list `list` of group `group` of block `block`.
std::vector<u8> list_ids(std::size_t block, u32 group, int list) {
    const std::vector<u8>& b = collision_blocks();
    const std::size_t k = block * kBlock;
    u32 table = 0;
    std::memcpy(&table, b.data() + k + 4 * group, 4);
    std::vector<u8> ids;
    for (std::size_t i = 0; i < 16; i++) {
        const u8 id = b[k + table + 16 * std::size_t(list) + i];
        if (!id) break;
        ids.push_back(id);
    }
    return ids;
}
u8 shape_node(std::size_t block, u8 id) { return collision_blocks()[block * kBlock + kRows + kRowSize * id + 2]; }

class HitNodes : public BrontarTest {
protected:
    // The nodes type `type`'s pose builders write (its node tree and option
    // parts; a battleship's tree), found by filling the matrices with a
    // pattern first.
    std::set<int> posed_nodes(s32 type) {
        flat_floor();
        PlWork* u = pl_work(0);
        std::memset(static_cast<void*>(u->parts_mtx), 0xa5, sizeof u->parts_mtx);
        u->cfg.unit_type = type;
        u->cfg.opt_data = PlOptDataOf(type);
        u->obj.alive = 1;
        if (unit_is_mech(type)) {
            PlMakeMat1(u);
            PlOptMakeMat(u);
        } else if (unit_is_brontar(type)) {
            MaMakeMat(u);
            if (type == 0x26) MaMakeMat2(u);
            PlOptMakeMat(u);
        } else {
            BsMakeMat(u);
        }
        std::vector<u8> pattern(sizeof u->parts_mtx[0], 0xa5);
        std::set<int> posed;
        for (int n = 0; n < kPlNodes; n++)
            if (std::memcmp(u->parts_mtx[n], pattern.data(), pattern.size()) != 0) posed.insert(n);
        return posed;
    }

    void expect_posed(s32 type, std::size_t block, u32 group, int list, const std::set<int>& posed) {
        const std::vector<u8> ids = list_ids(block, group, list);
        for (u8 id : ids) {
            const int node = shape_node(block, id);
            EXPECT_TRUE(posed.count(node)) << "type 0x" << std::hex << type << std::dec << ": block " << block
                                           << " group " << group << " list " << list << " shape " << int(id)
                                           << " follows node " << node << ", which the type does not pose";
        }
    }
};

TEST_F(HitNodes, EveryRegisteredShapeFollowsANodeItsUnitPoses) {
    ASSERT_GE(collision_blocks().size(), 28 * kBlock);
    // Mechs: the body list (group 0, list 0) and every attack list its
    // motion entries can name (group 1).
    for (s32 t = 0; t < kMechTypes; t++) {
        const std::set<int> posed = posed_nodes(t);
        ASSERT_FALSE(list_ids(std::size_t(t), 0, 0).empty()) << t;
        expect_posed(t, std::size_t(t), 0, 0, posed);
        for (int l = 0; l < 16; l++) expect_posed(t, std::size_t(t), 1, l, posed);
    }
    // Brontars (block 0x15): each kind's body list and the attack lists it
    // registers on itself (0x21's strike, 0x23's ram, 0x24's two strikes,
    // 0x25's charge).
    struct KindLists {
        s32 kind;
        std::vector<int> lists;
    };
    const KindLists brontars[] = {{0x20, {0}},         {0x21, {1, 36}}, {0x22, {2}},  {0x23, {3, 45}},
                                  {0x24, {4, 51, 52}}, {0x25, {5, 48}}, {0x26, {6}},  {0x27, {7}},
                                  {0x28, {8}},         {0x29, {9}},     {0x2a, {10}}};
    for (const KindLists& k : brontars) {
        const std::set<int> posed = posed_nodes(k.kind);
        EXPECT_TRUE(posed.count(1)) << k.kind;
        // The body list holds a damage shape (flags 0x82) the sights find.
        bool damage = false;
        for (u8 id : list_ids(0x15, 0, k.kind - kBrontarFirst))
            damage |= (collision_blocks()[0x15 * kBlock + kRows + kRowSize * id + 1] & 0x82) == 0x82;
        EXPECT_TRUE(damage) << "kind 0x" << std::hex << k.kind;
        for (int l : k.lists) expect_posed(k.kind, 0x15, 0, l, posed);
    }
    // Battleships: the hull list of the type (type 0x30 by the stage: block
    // 23 list 0, or block 24 list 0 or 1).
    for (s32 t = 0; t < kShipTypes; t++) {
        const std::set<int> posed = posed_nodes(kShipFirst + t);
        expect_posed(kShipFirst + t, BsCollisionData[t][0], 0, BsCollisionData[t][1], posed);
        if (t == 0) {
            expect_posed(kShipFirst, 23, 0, 0, posed);
            expect_posed(kShipFirst, 24, 0, 1, posed);
        }
    }
}

}  // namespace
