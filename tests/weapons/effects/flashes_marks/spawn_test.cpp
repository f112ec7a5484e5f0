// The spawners' tables and guards: which rows spawn how many works, the free
// counts of the groups spawned whole, the muzzle table's class column, the
// refusals of bad muzzle numbers and owners, and the parent that goes away.
#include <algorithm>
#include <cmath>
#include <map>

#include "effects_fixture.h"

namespace {

class Spawn : public EffectsTest {};

std::vector<u8> sub_kinds(const std::vector<ObjWork*>& ws) {
    std::vector<u8> out;
    for (const ObjWork* w : ws) out.push_back(w->type);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(Spawn, EachSpawnerTakesItsOwnClassesOnly) {
    ObjWork* parent = PulWork(1, 2, 1);
    parent->alive = 1;
    const struct {
        bool on_unit;
        s32 row;
        size_t works;
    } cases[] = {
        {true, 12, 3},  {true, 0, 5},  {true, 2, 2},  {true, 1, 7},    // classes 0 to 3
        {true, 115, 0}, {true, 34, 0}, {true, 94, 0},                  // the other spawner's
        {false, 94, 7}, {false, 115, 5}, {false, 34, 2},               // classes 7, 5, 6
        {false, 12, 0}, {false, 0, 0}, {false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.on_unit ? "MuzzleFlashSet row " : "MuzzleFlashSet2 row ") << c.row);
        PushWorkLine(kEffectList);
        if (c.on_unit) MuzzleFlashSet(unit0(), c.row);
        else MuzzleFlashSet2(parent, c.row);
        const auto ws = effects();
        ASSERT_EQ(ws.size(), c.works);
        for (const ObjWork* w : ws) {
            EXPECT_EQ(w->kind, OBJ_EFFECT);
            EXPECT_EQ(w->number, 0x09);
            EXPECT_EQ(w->pool, 0);
            EXPECT_EQ(c.on_unit ? w->owner : w->parent, c.on_unit ? unit0() : parent);
        }
    }
}

TEST_F(Spawn, MuzzleTableClassColumn) {
    std::map<int, int> per_class;
    for (const MuzOffRow& r : muz_off_tbl) per_class[r.klass]++;
    const std::map<int, int> want = {{0, 30}, {1, 35}, {2, 11}, {3, 23}, {5, 1}, {6, 10}, {7, 6}};
    EXPECT_EQ(per_class, want);
    EXPECT_EQ(muz_off_tbl[12].node, 10);
    EXPECT_FLOAT_EQ(muz_off_tbl[12].offset[1], -7.1179f);
    EXPECT_EQ(muz_off_tbl[115].klass, 5);
    EXPECT_EQ(muz_off_tbl[115].angle_a, 0x4000);
    // The two rings about the X axis.
    for (int r = 34; r <= 48; r++) {
        const MuzOffRow& m = muz_off_tbl[r];
        const f32 radius = std::sqrt(m.offset[1] * m.offset[1] + m.offset[2] * m.offset[2]);
        EXPECT_NEAR(radius, r < 44 ? 2.979f : 2.1293f, 1e-4f) << r;
        EXPECT_FLOAT_EQ(m.offset[0], r < 44 ? 1.08f : 1.7202f) << r;
        EXPECT_EQ(m.angle_b, 0x4000) << r;
    }
}

// A group spawned whole takes nothing when its pool is short; the muzzle
// flash has no guard and comes out with its first works.
TEST_F(Spawn, FreeCountGuardsAndShortPools) {
    static const f32 at[4] = {0, 10, 0, 1}, dir[4] = {0, 0, -1, 0};
    leave_free(0, 2);
    BeamHitMarkSet(at, dir, 0);
    EXPECT_TRUE(effects().empty());
    PshWk(work0(0));   // one more free
    ASSERT_EQ(WorkFreeNum0, 3);
    BeamHitMarkSet(at, dir, 0);
    EXPECT_EQ(sub_kinds(effects(0x07)), (std::vector<u8>{0, 1, 2}));

    PushWorkLine(kEffectList);
    leave_free(0, 2);
    MuzzleFlashSet(unit0(), 1);   // class 3: seven works
    EXPECT_EQ(sub_kinds(effects(0x09)), (std::vector<u8>{0, 1}));
    EXPECT_EQ(efct_free_ok(0, 1), 0);
}

// Bad muzzle numbers and owners that are not units spawn nothing (the flash
// would read outside its table or a record's node matrices that it has not).
TEST_F(Spawn, RefusedMuzzleNumbersAndOwners) {
    ObjWork* shell = PulWork(1, 1, 1);
    shell->alive = 1;
    ObjWork* small = PulWork(0, 2, 1);
    small->alive = 1;
    for (s32 row : {-1, 116, 127, 0x7fffffff}) {
        MuzzleFlashSet(unit0(), row);
        MuzzleFlashSet2(shell, row);
    }
    MuzzleFlashSet(shell, 12);
    MuzzleFlashSet(small, 1);
    MuzzleFlashSet(nullptr, 12);
    MuzzleFlashSet2(nullptr, 94);
    EXPECT_TRUE(effects().empty());
    MuzzleFlashSet(unit0(), 115);   // a class-5 row: not this spawner's, whatever the owner
    EXPECT_TRUE(effects().empty());
}

// A class-6 flash follows its parent's turn; once the parent's record is
// freed, or freed and handed out again, it keeps the last matrix it read.
TEST_F(Spawn, FlashOfAParentThatGoesAwayKeepsTheLastMatrix) {
    const struct {
        const char* what;
        void (*change)(ObjWork*);
    } cases[] = {
        {"freed", [](ObjWork* p) { PshWork(p); }},
        {"taken again", [](ObjWork* p) {
             PshWork(p);
             p->alive = 1;
             p->take_count++;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PushWorkLine(kEffectList);
        PushWorkLine(2);
        ObjWork* parent = PulWork(0, 2, 1);
        parent->alive = 1;
        std::memset(parent->mtx, 0, sizeof parent->mtx);
        parent->mtx[0][0] = parent->mtx[1][1] = parent->mtx[2][2] = parent->mtx[3][3] = 1.0f;
        MuzzleFlashSet2(parent, 34);
        update();   // init
        parent->mtx[0][0] = 0.0f;
        parent->mtx[0][1] = 1.0f;
        parent->mtx[1][0] = -1.0f;
        parent->mtx[1][1] = 0.0f;
        update();   // the turn is followed
        const auto ws = effects(0x09);
        ASSERT_EQ(ws.size(), 2u);
        EXPECT_FLOAT_EQ(ws[0]->mtx[0][1], 1.0f);
        c.change(parent);
        for (int i = 0; i < 16; i++) parent->mtx[i / 4][i % 4] = 99.0f;
        update();
        EXPECT_FLOAT_EQ(ws[0]->mtx[0][1], 1.0f);
        EXPECT_FLOAT_EQ(ws[0]->mtx[1][0], -1.0f);
        EXPECT_FLOAT_EQ(ws[0]->mtx[3][0], 1.08f);   // the spawn position, not the parent's
    }
}

TEST_F(Spawn, AlphaByteAndStageColour) {
    const struct {
        f32 f;
        u8 alpha;
    } alphas[] = {{1.0f, 128}, {0.5f, 64}, {0.999f, 127}, {0.0f, 0}, {-0.1f, 0}, {-1e-7f, 0}};
    for (const auto& a : alphas) EXPECT_EQ(efct_alpha(a.f), a.alpha) << a.f;
    const struct {
        s8 stage;
        u32 colour;
    } stages[] = {{2, 0x803c3737u}, {22, 0x80807a78u}, {0, 0x8057676eu}, {23, 0x8057676eu}, {-1, 0x8057676eu}};
    for (const auto& s : stages) {
        Sys->stage_no = s.stage;
        EXPECT_EQ(efct_stage_colour(), s.colour) << int(s.stage);
    }
}

// The built families take their records from the pool and at the end of
// list 3 that the effect-number table gives.
TEST_F(Spawn, FamiliesTakeTheirTableRowsPoolAndEnd) {
    static const f32 at[4] = {0, 10, 0, 1}, dir[4] = {0, 0, -1, 0};
    static const s32 heading = 0;
    const struct {
        EfctId id;
        void (*spawn)();
    } cases[] = {
        {kEfct06, [] { BomTraceSet(at); }},
        {kEfct07, [] { BeamHitMarkSet2(at, dir, 1); }},
        {kEfct08, [] { BomHitMarkSet(at, dir); }},
        {kEfct09, [] { MuzzleFlashSet(unit0(), 2); }},
        {kEfct0a, [] { HibanaSet(at, &heading, 0, 1); }},
        {kEfct0b, [] { HahenSet(at, heading, 0); }},
        {kEfct13, [] { ExplHitMarkSet2(at); }},
        {kEfct27, [] { SabelHitMarkSet(at, dir, 0); }},
        {kEfct2a, [] { BeamHitToHitSet(at); }},
    };
    for (const auto& c : cases) {
        const EfctNumberRow& row = efct_number_tbl[c.id];
        SCOPED_TRACE(row.spawners);
        PushWorkLine(kEffectList);
        ObjWork* marker = PulWork(0, kEffectList, 0);
        marker->alive = 1;
        c.spawn();
        const auto ws = effects(row.number);
        ASSERT_FALSE(ws.empty());
        for (const ObjWork* w : ws) EXPECT_EQ(w->pool, row.pool);
        // At the head the new works come before the marker, at the tail after it.
        EXPECT_EQ(WorkMoveHead[kEffectList] == marker, row.at_tail == 1);
    }
}

TEST_F(Spawn, SparksAndDebrisModes) {
    static const f32 at[4] = {0, 10, 0, 1};
    static const s32 heading = 0x1000;
    HibanaSet(at, &heading, 2, 0);
    HahenSet(at, heading, 2);
    EXPECT_TRUE(effects().empty());
    HahenSet(at, heading, 1);
    const auto ws = effects(0x0b);
    ASSERT_EQ(ws.size(), 2u);
    EXPECT_EQ(sub_kinds(ws), (std::vector<u8>{1, 2}));
    for (const ObjWork* w : ws) EXPECT_EQ(w->ang[1], w->type == 1 ? 0 : 0x8000);
    // A mode-1 burst reads no heading; in space the sub-kind is mode + 2.
    Sys->space_stage = 1;
    HibanaSet(at, nullptr, 1, 2);
    HahenSet(at, heading, 0);
    EXPECT_EQ(effects(0x0a).size(), 1u);
    EXPECT_EQ(effects(0x0a)[0]->type, 3);
    EXPECT_EQ(effects(0x0b).size(), 2u);
}

}  // namespace
