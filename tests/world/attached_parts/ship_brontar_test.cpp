// The parts of hand-laid records: a battleship's hittable parts (a standing
// type-0x34 ship in slot 0) and the two shields of Brontar kind 0x29, which
// no built Brontar carries yet.
#include <string>
#include <vector>

#include "tests/heavy/battleship/types/bs_fixture.h"
#include "tests/world/hit/hit_fixture.h"
#include "world/set_parts.h"

namespace {

int entries(const ObjWork* w) {
    int n = 0;
    for (const HitEntry* e = w->hit_list; e; e = e->next) n++;
    return n;
}

class PartsShip : public BsTest {};

// The ship's vital at 0 leaves its parts in place, unhittable, with no
// explosion of their own, until the ship reaches its erase phase; a part
// shot down while the ship lives explodes and is gone.
TEST_F(PartsShip, APartOutlivesTheShipsVitalUntilItsErase) {
    PlWork* u = ship(0x34, 6, 968, 100, 968);
    update(2);
    ObjWork* p = set_part_of(u, 6);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hit_off, 0);
    take();
    u->obj.vital = 0;
    WorkMove(2);
    EXPECT_EQ(p->step, 1);
    EXPECT_EQ(p->hit_off, 1);
    p->vital = 0;   // no longer counted: the part stays
    for (int i = 0; i < 20; i++) {
        WorkMove(2);
        ASSERT_TRUE(p->alive) << i;
        EXPECT_EQ(p->phase, PHASE_MAIN) << i;
    }
    EXPECT_EQ(count("destroyed"), 0);
    u->obj.phase = PHASE_DIE;
    WorkMove(2);
    EXPECT_EQ(p->phase, PHASE_MAIN);   // dying is not the erase
    u->obj.phase = PHASE_ERASE;
    WorkMove(2);
    EXPECT_EQ(p->phase, PHASE_DIE);
    EXPECT_EQ(entries(p), 0);
    EXPECT_EQ(count("Set06 kind " + std::to_string(p->type) + " freed"), 1);
    WorkMove(2);
    WorkMove(2);
    EXPECT_EQ(set_part_of(u, 6, p->type), nullptr);
}

TEST_F(PartsShip, APartShotDownWhileTheShipLivesExplodes) {
    PlWork* u = ship(0x34, 6, 968, 100, 968);
    update(2);
    ObjWork* p = set_part_of(u, 6);
    ASSERT_NE(p, nullptr);
    const s32 row = p->type;
    p->vital = 0;
    WorkMove(2);
    EXPECT_EQ(count("Set06 kind " + std::to_string(row) + " destroyed"), 1);
    EXPECT_EQ(entries(p), 0);
    WorkMove(2);
    WorkMove(2);
    EXPECT_EQ(set_part_of(u, 6, row), nullptr);
}

// Brontar kind 0x29: shields 7 (bone 5) and 8 (bone 9), group-0 list 71 of
// the Brontar block, vitals 80 for a human and 64 for a CPU pilot; each
// breaks at once.
class PartsBrontar : public BsTest {
public:
    static PlWork* brontar(u8 cpu) {
        hitkit::load_disc_hit_data();
        PlWork* b = pl_work(1);
        b->obj.alive = 1;
        b->obj.kind = OBJ_BRONTAR;
        b->obj.phase = PHASE_MAIN;
        b->obj.step = 3;
        b->obj.team = 1;
        b->obj.vital = 1000;
        b->obj.root = &b->obj;
        b->obj.root_slot = 1;
        b->obj.root_kind = OBJ_BRONTAR;
        b->cfg.slot = 1;
        b->cfg.unit_type = 0x29;
        b->cfg.cpu_pilot = cpu;
        b->shield_pos = 0;
        b->part_bits = 0xffffffffu;
        for (int n = 0; n < kPlNodes; n++) hitkit::set_identity(b->parts_mtx[n], 900.0f + n, 10.0f, 900.0f);
        PlCollisionInit(&b->obj, 0x15);
        return b;
    }
};

TEST_F(PartsBrontar, TwoShieldsOnListSeventyOneBreakAtOnce) {
    for (u8 cpu : {u8(0), u8(1)}) {
        SetUp();
        PlWork* b = brontar(cpu);
        Set05Set(b, 7);
        Set05Set(b, 8);
        WorkMove(2);
        ObjWork* s7 = set_part_of(b, 5, 7);
        ObjWork* s8 = set_part_of(b, 5, 8);
        ASSERT_NE(s7, nullptr);
        ASSERT_NE(s8, nullptr);
        for (ObjWork* s : {s7, s8}) {
            EXPECT_EQ(entries(s), 1) << int(cpu);
            EXPECT_EQ(s->hit_list->shape_id, 17) << int(cpu);
            EXPECT_EQ(s->vital, cpu ? 64 : 80) << int(cpu);
            EXPECT_EQ(s->defence_mask, 225);
        }
        // Placement 0: at bone A's point, offset 0 being zero.
        EXPECT_FLOAT_EQ(s7->pos[0], 905.0f);
        EXPECT_FLOAT_EQ(s8->pos[0], 909.0f);
        s8->vital = 0;
        WorkMove(2);
        EXPECT_EQ(set_part_view(s8).state, 2);
        EXPECT_EQ(entries(s8), 0);
        EXPECT_EQ(set_part_view(s7).state, 0);
        EXPECT_EQ(count("ShieldBreakSet slot 1 kind 8"), 1);
        EXPECT_EQ(count("ShieldBreakSet slot 1 kind 7"), 0);
    }
}

}  // namespace
