// The campaign with both pads joined: the player is the local human's unit
// (its pad drives it and its fall loses the mission: the HUD and the defeat
// check read the local slot); the partner takes the other record as a CPU
// unit. Faction 0's mission 10 through
// the real battle body.
#include <gtest/gtest.h>

#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "opponents/em_kx_set1st.h"
#include "services/pad.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"

namespace {

void both_pads_sortie() { campaign_test::faction0_sortie(10, 520, 3); }

struct Duo {
    s32 player_cpu = -1, partner_cpu = -1, partner_partner = -1;
    s32 player_pressed = 0;   // updates slot 0's pad word showed pad 0's up
    s32 fight_at = 0, killed_at = 0, result = 0, decided_at = 0;
};
Duo duo;

constexpr u16 kUp = SW_UP;

}  // namespace

// With both pads joined the player is the local slot's unit: pad 0 drives
// record 0, the partner in the other record is a CPU unit, and the fall of
// record 0 loses the mission (the player destroyed), with the partner alive.
TEST(BothPads, ThePlayerIsTheLocalSlotAndItsFallLoses) {
    duo = Duo{};
    const MisnConvRec& m = MisnConvTblR[10];
    ASSERT_LT(m.clear_index, kClearMasks);
    ASSERT_TRUE(OneClearTable[m.clear_index] & 0x100) << "mission 10 is lost when the player falls";
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.before_loads = both_pads_sortie;
    c.script = "1-400 1 up\n";
    constexpr u32 kMaxUpdates = 400;
    for (u32 k = 1; k <= kMaxUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [k] {
                               if (!duo.fight_at && Sys2->progress == 107) duo.fight_at = s32(k);
                               if (duo.fight_at && !duo.killed_at && s32(k) >= duo.fight_at + 10) {
                                   PlWork* p = pl_work(0);
                                   p->obj.last_attacker = p->obj.last_attacker_root = &pl_work(1)->obj;
                                   DamageAdd(&p->obj, p->obj.vital);
                                   duo.killed_at = s32(k);
                               }
                           }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               if (k == 1) {
                                   duo.player_cpu = pl_work(0)->cfg.cpu_pilot;
                                   duo.partner_cpu = pl_work(1)->cfg.cpu_pilot;
                                   duo.partner_partner = pl_work(1)->cfg.partner;
                               }
                               if (pl_work(0)->pad.held & kUp) duo.player_pressed++;
                               if (Sys->result && !duo.result) {
                                   duo.result = Sys->result;
                                   duo.decided_at = s32(k);
                               }
                           }});
    }
    BattleHarness h;
    h.start(c);
    while (h.updates() < kMaxUpdates && !duo.result) h.run_updates(h.updates() + 1);
    const PlWork* player = pl_work(0);
    const PlWork* partner = pl_work(1);
    EXPECT_EQ(duo.player_cpu, 0);
    EXPECT_EQ(duo.partner_cpu, 1);
    EXPECT_EQ(duo.partner_partner, 1);
    EXPECT_GT(duo.player_pressed, 0);
    ASSERT_GT(duo.killed_at, 0);
    EXPECT_EQ(duo.decided_at, duo.killed_at);
    EXPECT_EQ(duo.result, 2);   // side 1 wins: the mission is lost
    EXPECT_EQ(OneWork.clear_outcome, 2);
    EXPECT_EQ(OneWork.clear_cond, 8);
    EXPECT_EQ(Sys->finish_unit, &player->obj);
    EXPECT_GT(partner->obj.vital, 0);
    h.stop();
}
