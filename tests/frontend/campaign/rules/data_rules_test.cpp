// The campaign data's own rules, over every mission of both factions: a
// required count that a mission's win or lose conditions test is at least 1
// (a need of 0 would decide the battle on its first check), and every unit
// or small-enemy row's information number is below 48 (the information lines
// 50 + n that the HUD has).
#include <gtest/gtest.h>

#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "opponents/em_kx_set1st.h"

namespace {

struct NeedBit {
    u32 bit;
    bool escape;     // escape_need, else defeat_need
    bool own_side;   // of the player's faction, else of the enemy's
};
// Win bits 1-3 and lose bits 10-11: the conditions that compare a count.
constexpr NeedBit kNeedBits[] = {
    {0x0002, false, false},   // enemy targets destroyed
    {0x0004, true, true},     // own targets escaped
    {0x0008, true, false},    // enemy targets escaped
    {0x0400, false, true},    // own targets destroyed
    {0x0800, true, false},    // enemy targets escaped (a loss)
};

bool list_row(const EmKx1stRow& r) { return r.delay >= 0 && r.delay != 32767 && r.until != -1; }

s32 info_of(const EmKx1stRow& r) {
    if (r.kind == -1) return ((r.b11 >> 6) << 4) | (r.b9 >> 4);
    return ((r.b8 >> 6) << 4) | (r.b13 >> 4);
}

}  // namespace

TEST(CampaignDataRules, CountsTestedByAMissionsConditionsAreAtLeastOne) {
    s32 tested = 0;
    for (s32 f = 0; f < 2; f++) {
        const MisnConvRec* tbl = f ? MisnConvTblZ : MisnConvTblR;
        const s32 count = f ? kMissionsZ : kMissionsR;
        for (s32 m = 0; m < count; m++) {
            const MisnConvRec& r = tbl[m];
            ASSERT_LT(r.clear_index, kClearMasks) << "faction " << f << " mission " << m;
            const u32 mask = OneClearTable[r.clear_index];
            for (const NeedBit& b : kNeedBits) {
                if (!(mask & b.bit)) continue;
                tested++;
                const s32 side = b.own_side ? f : f ^ 1;
                const u8 need = b.escape ? r.escape_need[side] : r.defeat_need[side];
                EXPECT_GE(need, 1) << "faction " << f << " mission " << m << " bit 0x" << std::hex << b.bit;
            }
        }
    }
    EXPECT_GE(tested, 1);
}

TEST(CampaignDataRules, InformationNumbersOfEveryRowAreBelow48) {
    s32 rows = 0;
    for (s32 f = 0; f < 2; f++)
        for (s32 st = 0; st < kKx1stStages; st++)
            for (s32 sc = 0; sc < Kx1stSceneCount[f][st]; sc++) {
                const Kx1stScene& lists = (f ? Kx1stSetTblZ : Kx1stSetTblR)[st][sc];
                for (s32 k = 0; k < 4; k++)
                    for (const EmKx1stRow* r = lists[k]; r->delay >= 0 && r->delay != 32767; ++r) {
                        if (!list_row(*r) || r->kind == 127 || r->kind == 126) continue;
                        rows++;
                        EXPECT_LT(info_of(*r), 48) << "faction " << f << " stage " << st << " scene " << sc
                                                    << " list " << k << " row " << (r - lists[k]);
                    }
            }
    EXPECT_GT(rows, 48);   // the ship scenes' rows and the three full missions
}
