// Small enemies brought in by extra rows of a mission's event lists are the
// mission's own: counted in the side's extras and marked as its targets.
// Faction 0's mission 12 (won by destroying three enemy targets) is run
// through the real battle body with its enemy list replaced by small-enemy
// rows: one plain, three extra. Each is brought down in turn by a hit through
// the real DamageAdd; the plain one counts nothing, the third marked one wins
// the mission, and every erase gives back the count its spawn took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_kx_set1st.h"
#include "services/pad.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

constexpr s8 kZakoType = 3;   // a ground vehicle of stage 0
constexpr s8 kZakoTypes[4] = {kZakoType, -1, -1, -1};

constexpr EmKx1stRow zako_row(f32 x, u8 b12) {
    return {0, 0, 999, 5, 100, u8(kZakoType), 0, -1, 0, b12, 0, 0, -128, {x, 0.0f, 1320.0f, 1.0f}};
}
// Side 1's list: the plain enemy first (straight ahead of the player), then
// the three extras.
constexpr EmKx1stRow kRows[] = {
    zako_row(940.0f, 0), zako_row(900.0f, 1), zako_row(980.0f, 1), zako_row(1020.0f, 1),
    {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
};

// The hangar exit of mission 12, then its lists and small-enemy types
// replaced before the battle's loads are queued.
void sortie() {
    campaign_test::faction0_sortie(12, 520);
    for (s32 k = 0; k < 4; k++) em_set1st_list_set(k, k == 3 ? kRows : nullptr);
    EmZkLoadPtr = kZakoTypes;
    for (s32 i = 0; i < 4; i++) EmZkLoadType[i] = kZakoTypes[i];
}

std::vector<ObjWork*> zako_records() {
    std::vector<ObjWork*> v;
    for (ObjWork* w = WorkMoveHead[0]; w; w = w->next)
        if (w->kind == OBJ_ENEMY && w->alive == 1) v.push_back(w);
    return v;
}

struct Placed {
    s32 mark, count_class, mission_unit, uncounted;
};

struct Seen {
    std::vector<Placed> placed;   // in move-list order at the first update
    s32 extra_at_start = -1, zako_at_start = -1;
    // The player's marked-enemy search at the second update: the nearest
    // marked record of the other side.
    s32 found_kind = -1, found_mark = -1, found_uncounted = -1;
    // After each kill's erase: the defeated count, extras and small enemies.
    std::vector<std::string> after_kill;
    s32 result = 0, cond = -1;
};
Seen seen;
s32 kills = 0;

// Every 20 updates the first live small enemy with vital left takes a hit of
// its whole vital from the player.
void hit_next(u32 update) {
    if (Sys->result || update % 20 != 0) return;
    for (ObjWork* w : zako_records()) {
        if (w->vital <= 0) continue;
        ObjWork* player = &pl_work(0)->obj;
        w->last_attacker = w->last_attacker_root = player;
        DamageAdd(w, w->vital);
        kills++;
        return;
    }
}

void look(u32 update) {
    if (update == 1) {
        for (ObjWork* w : zako_records())
            seen.placed.push_back({w->target_mark, w->count_class, w->mission_unit, w->uncounted});
        seen.extra_at_start = Sys2->extra_alive[1];
        seen.zako_at_start = Sys->zako_alive[1];
    }
    if (update == 2) {
        if (const ObjWork* t = NearEmTarCk0(&pl_work(0)->obj)) {
            seen.found_kind = t->kind;
            seen.found_mark = t->target_mark;
            seen.found_uncounted = t->uncounted;
        }
    }
    // Ten updates after a kill its record is long erased.
    if (update % 20 == 10 && kills > s32(seen.after_kill.size()))
        seen.after_kill.push_back("defeated " + std::to_string(OneWork.target_defeated[1]) + " extra " +
                                  std::to_string(Sys2->extra_alive[1]) + " zako " +
                                  std::to_string(Sys->zako_alive[1]));
    if (Sys->result && !seen.result) {
        seen.result = Sys->result;
        seen.cond = OneWork.clear_cond;
    }
}

}  // namespace

TEST(MarkedZako, ExtraRowsMarkTheirSmallEnemiesAsTheMissionsTargets) {
    seen = Seen{};
    kills = 0;
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.before_loads = sortie;
    // The kills fall in the opening count-down; the check decides the
    // mission on the fight's first update.
    constexpr u32 kMaxUpdates = 400;
    for (u32 k = 1; k <= kMaxUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [k] { hit_next(k); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] { look(k); }});
    }
    BattleHarness h;
    h.start(c);
    while (h.updates() < kMaxUpdates && !seen.result) h.run_updates(h.updates() + 1);
    h.stop();

    // Placed at the first event step: the plain enemy unmarked and counted
    // in the side's small enemies, the extras marked and counted as extras.
    ASSERT_EQ(seen.placed.size(), 4u);
    for (std::size_t i = 0; i < 4; i++) {
        const s32 want = i == 0 ? 0 : 1;
        EXPECT_EQ(seen.placed[i].mark, want) << "enemy " << i;
        EXPECT_EQ(seen.placed[i].count_class, want) << "enemy " << i;
        EXPECT_EQ(seen.placed[i].mission_unit, want) << "enemy " << i;
        EXPECT_EQ(seen.placed[i].uncounted, want) << "enemy " << i;
    }
    EXPECT_EQ(seen.extra_at_start, 3);
    EXPECT_EQ(seen.zako_at_start, 1);
    // The marked-record search finds a marked small enemy (the plain one,
    // nearest the player, is passed over).
    EXPECT_EQ(seen.found_kind, OBJ_ENEMY);
    EXPECT_EQ(seen.found_mark, 1);
    EXPECT_EQ(seen.found_uncounted, 1);
    // The plain kill counts nothing; each marked one counts a target and
    // gives its extra back; the third wins by the enemy targets (condition 1).
    const std::vector<std::string> want = {
        "defeated 0 extra 3 zako 0",
        "defeated 1 extra 2 zako 0",
        "defeated 2 extra 1 zako 0",
        "defeated 3 extra 0 zako 0",
    };
    EXPECT_EQ(seen.after_kill, want);
    EXPECT_EQ(seen.result, 1);
    EXPECT_EQ(seen.cond, 1);
    EXPECT_EQ(OneWork.target_defeated[0], 0);
}

