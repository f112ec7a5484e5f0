// A real shot on a unit's shield, end to end in the duel on stage 0: the
// type-0x00 unit in slot 0 fires its rifle by its pad at the standing
// type-0x00 dummy in slot 1, which keeps its shield. The dummy stands with
// its back to the shooter, its shield carried on its back (carry mode 2, as
// the motions that stow it write), so the shield stands in the line of fire.
// The rifle's beams meet the shield through the hit check and damage: its
// vital falls while the dummy's stays and the dummy's hit bits say "shield",
// and a beam that brings it to 0 makes it damaged (model, hit list and
// vitals of state 1). (The damaged shield's smaller sphere on the back lies
// inside the body's sphere, so later beams meet the body first.)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/trace.h"
#include "tests/common/harness_camera.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/pl00_private.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/obj_work.h"
#include "world/set_parts.h"

namespace {

int entries(const ObjWork* w) {
    int n = 0;
    for (const HitEntry* e = w->hit_list; e; e = e->next) n++;
    return n;
}

struct Rec {
    u32 update;
    s16 shield_vital, dummy_vital;
    s8 state;
    int hits;
    u8 dummy_hit;
    u32 model;
    u8 lost;
};

// The update after the first beam's hit at which the shield is worn down to
// one beam's worth, as by earlier hits, so that the second beam breaks it.
constexpr u32 kWear = 360;
constexpr u32 kLast = 445;
constexpr s16 kWorn = 7;

TEST(ShieldShot, RifleBeamsDamageTheShieldThenBreakItsFirstStage) {
    duel::Duel d(0x00, 0, 60.0f);
    d.dummy_shield = true;
    d.config.script = "300 1 square\n396 1 square\n";
    // The dummy turns its back (and its shield) to the shooter.
    d.config.calls.push_back({duel::kPlace + 1, HarnessPoint::kUpdateStart, [] {
                                  ObjWork& o = pl_work(1)->obj;
                                  o.ang[1] = (o.ang[1] + 0x8000) & 0xffff;
                              }});
    for (u32 n = duel::kPlace; n <= kLast; n++)
        d.config.calls.push_back({n, HarnessPoint::kUnitMove, [] { pl_work(1)->shield_pos = 2; }});
    d.config.calls.push_back({kWear, HarnessPoint::kUpdateStart, [] {
                                  ObjWork* s = set_part_of(pl_work(1), 5);
                                  s->vital = kWorn;
                                  KX_TRACE("  shield worn to %d", kWorn);
                              }});
    std::vector<Rec> recs;
    d.each_end = [&recs](u32 n) {
        const ObjWork* s = set_part_of(pl_work(1), 5);
        const ObjWork& o = pl_work(1)->obj;
        Rec r{n,         s ? s->vital : s16(-1), o.vital, s ? s8(set_part_view(s).state) : s8(-1), s ? entries(s) : -1,
              o.hit_result, s ? s->mdl_part : 0, pl00_private(pl_work(1))->shield_lost};
        recs.push_back(r);
        KX_TRACE("  shield state %d vital %d hits %d lost %d | dummy vital %d hit %02x dmg %d", r.state, r.shield_vital,
                 r.hits, r.lost, o.vital, o.hit_result, o.dmg_kind);
    };
    // Behind the shooter, on the dummy's back and its damaged shield.
    d.config.calls.push_back({kLast, HarnessPoint::kUpdateEnd, [] {
                                  const ObjWork* s = set_part_of(pl_work(1), 5);
                                  const f32 at[3] = {s->mtx[3][0], s->mtx[3][1], s->mtx[3][2]};
                                  kxtest::set_camera(at, 34.0f, 10.0f, -40.0f);
                              }});
    d.golden_frames({kLast}, "weapons/shield_shot", "shield_shot");
    // The human's attack target held on the dummy's chest node, as its lock
    // holds it.
    d.run(kLast, [](u32) {
        const PlWork* t = pl_work(1);
        duel::hold_lock(t->parts_mtx[2][3][1] - t->obj.pos[1]);
    });

    // Two beams fired by the pad, each meeting the shield: the dummy's hit
    // bits carry the shield bit, never the body's, and its vital stays.
    std::vector<const Rec*> shield_hits;
    for (const Rec& r : recs) {
        EXPECT_EQ(r.dummy_hit & 0x01, 0) << r.update;
        EXPECT_EQ(r.dummy_vital, recs.front().dummy_vital) << r.update;
        if (r.dummy_hit & 0x80) shield_hits.push_back(&r);
    }
    ASSERT_EQ(shield_hits.size(), 2u);
    const Rec* before = &recs.front();
    EXPECT_EQ(before->state, 0);
    EXPECT_EQ(before->shield_vital, 88);   // the whole shield of a CPU unit
    // The first beam: the whole shield takes the damage and holds.
    EXPECT_EQ(shield_hits[0]->state, 0);
    EXPECT_LT(shield_hits[0]->shield_vital, 88);
    EXPECT_GT(shield_hits[0]->shield_vital, 0);
    // The second beam brings the worn shield to 0; in its next update the
    // shield is damaged: the damaged model, state 1's one hit entry, fresh
    // vitals (the table's for the owner as it now is: its pilot is off, so
    // the human column, 110), the owner not yet told it is lost.
    EXPECT_LE(shield_hits[1]->shield_vital, 0);
    const Rec& after = *(shield_hits[1] + 1);
    EXPECT_EQ(after.state, 1);
    EXPECT_EQ(after.hits, 1);
    EXPECT_EQ(after.shield_vital, 110);
    EXPECT_NE(after.model, before->model);
    EXPECT_EQ(after.lost, 0);
    EXPECT_EQ(d.lines("Set05 slot 1 type 0 damaged").size(), 1u);
    EXPECT_NE(set_part_of(pl_work(1), 5), nullptr);

    std::vector<std::string> kept;
    for (const std::string& l : d.trace)
        if (l.rfind("update", 0) == 0 || l.find("shield ") != std::string::npos || l.find("Set05") != std::string::npos ||
            l.find("Shl01Set") != std::string::npos || l.find("ShieldBreak") != std::string::npos ||
            l.find("shl 01") != std::string::npos)
            kept.push_back(l);
    if (!harness_compare_trace(kept, "shield_shot", "weapons/shield_shot")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
