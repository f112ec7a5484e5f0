// The filters and loops of the hit check: the pair filter's steps, one serial
// for the parts of one root, the ring of 16, the progress code that pairs
// nothing while the unit pass still runs, the building distance, the reach
// spheres, pushes after a result, and the result bits of a unit without
// entries.
#include "tests/world/damage/damage_fixture.h"

namespace {

using dmgkit::Kit;

// Checks which pairs of shapes the hit code lets through. SetUp builds an attacker and a victim
// whose entries ea and ed pass the pair filter, so a test can change the set-up and see whether
// hit_work_check still answers 1. Other tests put entries on the stacks and then run a whole pass.
// The victim's atck_ring links the calls: hit_check_set writes the attack's serial there, and
// hit_work_check refuses a pair whose serial it finds.
class HitFilter : public Kit {
public:
    PlWork* a = nullptr;
    PlWork* v = nullptr;
    HitEntry* ea = nullptr;
    HitEntry* ed = nullptr;
    void SetUp() override {
        Kit::SetUp();
        a = unit(0, 0x00, 0, 0);
        v = unit(1, 0x03, 1, 1);
        v->obj.pos[2] = 10.0f;
        a->obj.atck_serial = 5;
        plain_row(1, 100);
        ea = entry(&a->obj, kHitAttack, 1, 0, 10, 5);
        ed = entry(&v->obj, kHitDamage | kHitBody, 1, 0, 10, 8);
    }
    void stack(HitEntry** s, u16* count, HitEntry* e) { s[(*count)++] = e; }
    void stack_attack(HitEntry* e) { stack(AtckStack[HitDbi], &AtckStackPtr[HitDbi], e); }
    void stack_damage(HitEntry* e) { stack(DamgStack[HitDbi], &DamgStackPtr[HitDbi], e); }
    void stack_push(HitEntry* e) { stack(PushStack[HitDbi], &PushStackPtr[HitDbi], e); }
    void stack_building(HitEntry* e) { stack(BuilStack[HitDbi], &BuilStackPtr[HitDbi], e); }
};

TEST_F(HitFilter, ThePairFilterStepByStep) {
    EXPECT_EQ(hit_work_check(ea, ed), 1);
    // No team filter: a teammate is hit as well.
    v->obj.team = 0;
    EXPECT_EQ(hit_work_check(ea, ed), 1);
    struct Case {
        const char* what;
        void (*change)(HitFilter*);
    } cases[] = {
        {"hit-off byte", [](HitFilter* t) { t->v->obj.hit_off = 0x80; }},
        {"inactive", [](HitFilter* t) { t->ed->active = 0; }},
        {"same root", [](HitFilter* t) { t->ed->root = &t->a->obj; }},
        {"both roots in a clash", [](HitFilter* t) { t->a->obj.hit_result = t->v->obj.hit_result = 0x11; }},
        {"no common class", [](HitFilter* t) { t->v->obj.defence_mask = 0x10; }},
        {"blocked by its shield", [](HitFilter* t) {
             t->v->obj.hit_result = 0x80;
             t->a->obj.given_hit = 0x81;
             t->a->obj.last_victim = &t->v->obj;
         }},
        {"special shield without beam or clash", [](HitFilter* t) {
             reinterpret_cast<CollisionRow*>(ee_ptr(t->ed->shape.row))->flags = kHitShield | kHitBody;
         }},
        {"serial in the ring", [](HitFilter* t) { t->v->obj.atck_ring[9] = 5; }},
    };
    // Each case starts from a fresh pair, so its one change must be the reason for the 0. The last
    // case puts serial 5 in slot 9, so the search has to go beyond the first slot.
    for (const Case& c : cases) {
        SetUp();
        c.change(this);
        EXPECT_EQ(hit_work_check(ea, ed), 0) << c.what;
        TearDown();
    }
    // The same root passes with attack mask 0x04; a beam on a barrier marks hollow.
    SetUp();
    ed->root = &a->obj;
    ed->owner = &v->obj;
    a->obj.atck_mask = 0x84;
    EXPECT_EQ(hit_work_check(ea, ed), 1);
    SetUp();
    reinterpret_cast<CollisionRow*>(ee_ptr(ed->shape.row))->flags = kHitShield | kHitBody;
    // Masks 0x88 and 0xf8 share a class, and the shield row that refused the plain attack in the
    // cases lets this one through.
    a->obj.atck_mask = 0x88;
    v->obj.defence_mask = 0xf8;
    EXPECT_EQ(hit_work_check(ea, ed), 1);
    EXPECT_EQ(ea->hollow, 0x10);
    EXPECT_EQ(ed->hollow, 0x01);
}

TEST_F(HitFilter, ThePartsOfOneRootShareItsSerial) {
    ObjWork* p1 = object(OBJ_SHELL, &a->obj, 0);
    ObjWork* p2 = object(OBJ_SHELL, &a->obj, 0);
    p1->atck_mask = p2->atck_mask = 0x81;
    p1->atck_serial = 100;
    p2->atck_serial = 200;
    HitEntry* e1 = entry(p1, kHitAttack, 1, 0, 10, 5);
    HitEntry* e2 = entry(p2, kHitAttack, 1, 0, 10, 5);
    ASSERT_EQ(hit_work_check(e1, ed), 1);
    hit_check_set(e1, ed);
    // The shell's own serial is 100, but the ring takes the root's 5. The second shell and the
    // root's own entry are refused for that reason, so an attack made of several parts hits once.
    EXPECT_EQ(v->obj.atck_ring[0], 5);
    EXPECT_EQ(hit_work_check(e2, ed), 0);
    EXPECT_EQ(hit_work_check(ea, ed), 0);
}

TEST_F(HitFilter, ASeventeenthAttackFreesTheFirstSerial) {
    // hit_check_set is called without the filter, so serials 1 to 16 fill slots 0 to 15. Serial 17
    // wraps onto slot 0 and pushes out serial 1, which may hit again, while serial 2 in slot 1 is
    // still refused.
    for (u16 s = 1; s <= 16; s++) {
        a->obj.atck_serial = s;
        hit_check_set(ea, ed);
    }
    a->obj.atck_serial = 1;
    EXPECT_EQ(hit_work_check(ea, ed), 0);
    a->obj.atck_serial = 17;
    hit_check_set(ea, ed);
    a->obj.atck_serial = 1;
    EXPECT_EQ(hit_work_check(ea, ed), 1);
    a->obj.atck_serial = 2;
    EXPECT_EQ(hit_work_check(ea, ed), 0);
}

TEST_F(HitFilter, ProgressOneHundredFivePairsNothingWhileTheUnitPassRuns) {
    stack_attack(ea);
    stack_damage(ed);
    Sys->stage_no = 8;
    v->ceil_y = 140.0f;
    v->obj.pos[1] = 200.0f;
    v->obj.vec[1] = 0.5f;   // rising into the ceiling
    Sys2->progress = 105;
    HitCheck();
    EXPECT_EQ(v->obj.hit_result, 0);
    EXPECT_EQ(v->obj.vital, 500);
    // The unit pass has run although no pair was tested: y went from 200 down to 140 minus the
    // unit's height.
    EXPECT_EQ(v->obj.pos[1] + v->unit_height, 140.0f);   // kept under the stage ceiling
    Sys2->progress = 106;
    v->obj.pos[1] = 0.0f;
    HitCheck();
    EXPECT_EQ(v->obj.hit_result & 1, 1);
    EXPECT_LT(v->obj.vital, 500);
}

TEST_F(HitFilter, ABuildingBeyondOneHundredEightyIsNotTested) {
    for (f32 d : {180.5f, 180.0f}) {
        SetUp();
        ObjWork* b = object(OBJ_SET, nullptr, 0xff);
        b->defence_mask = 0xe2;
        // Radii 200 and 10 reach 210, so the spheres overlap at both distances and only the
        // distance limit can keep the building out. A distance of exactly 180 is still tested.
        HitEntry* big = entry(&a->obj, kHitAttack, 1, 0, 0, 0, 200);
        HitEntry* eb = entry(b, kHitDamage, 1, d, 0, 0, 10);
        stack_attack(big);
        stack_building(eb);
        hit_atck_buil();
        EXPECT_EQ(b->hit_result, d > 180.0f ? 0 : 1) << d;
        TearDown();
    }
}

TEST_F(HitFilter, ReachTwoHundredFiveIsTestedTwoHundredSixIsNot) {
    ObjWork* set = object(OBJ_SET, nullptr, 0);
    HitEntry* es = entry(set, kHitAttack, 1, 0, 10.04f, 0);
    for (f32 x : {205.0f, 206.0f}) {
        // The mark stays once it is set, so it is cleared before each distance. The last check of
        // this test relies on the mark that 206 leaves.
        max_size_pl[1] = 0;
        v->obj.pos[0] = x;
        v->obj.pos[2] = 0.0f;
        EXPECT_EQ(max_size_check(&es->shape, &ed->shape), x == 205.0f ? 1 : 0) << x;
        EXPECT_EQ(max_size_pl[1], x == 205.0f ? 0 : 1) << x;
    }
    // Marked out of reach, the unit's other shapes are not measured again.
    v->obj.pos[0] = 0.0f;
    EXPECT_EQ(max_size_check(&es->shape, &ed->shape), 0);
}

TEST_F(HitFilter, PushesGoOnAfterAResultWhileAttacksStop) {
    Sys->result = 1;
    stack_attack(ea);
    stack_damage(ed);
    a->obj.pos[0] = 0.0f;
    v->obj.pos[0] = 3.0f;
    v->obj.pos[2] = 0.0f;
    HitEntry* pa = entry(&a->obj, kHitPush | kHitBody, 1, 0, 10, 0, 5);
    // Two spheres of radius 5 with centres 3 apart overlap by 7, so the push has to widen the gap
    // beyond 3.
    HitEntry* pv = entry(&v->obj, kHitPush | kHitBody, 1, 3, 10, 0, 5);
    stack_push(pa);
    stack_push(pv);
    HitCheck();
    EXPECT_EQ(v->obj.hit_result & 1, 0);
    EXPECT_EQ(v->obj.vital, 500);
    EXPECT_GT(v->obj.pos[0] - a->obj.pos[0], 3.0f);
}

TEST_F(HitFilter, AUnitWithoutEntriesLosesItsOldResultBits) {
    v->obj.hit_result = 0x41;
    v->obj.last_attacker = &a->obj;
    // This test puts no entry on a stack, so nothing renews the old 0x41 and the whole byte goes
    // to 0.
    player_hit_move();
    EXPECT_EQ(v->obj.hit_result, 0);
    EXPECT_EQ(keep_vital[1], 0);
}

}  // namespace
