// The Brontar kinds' looped sounds against the test disc's packs, through the
// battle-update harness with the unit sound loader: a kind 0x20 starts its
// idle loop 9 from its own bank at its life start, and its start and stop
// sounds are records of its pack (441), so the driver plays them; a kind
// 0x21 starts its idle loop 0x12 from the common bank when it stands, and its
// sounds 50 and 51 are records of the common pack (415).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/snddrv.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "tests/common/battle_harness.h"
#include "tools/lib/sound_disc.h"
#include "unit/pl_work.h"

namespace {

constexpr int kCommonBank = 1;

TEST(BrontarLoopPacks, IdleLoopsOfKinds20And21StartFromTheirBanks) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.unit_sounds = true;
    c.units[0] = {0x20, 0, 0, 0, 0};
    c.units[1] = {0x21, 0, 0, 1, 0};
    constexpr u32 kUpdates = 30;   // 0x21 stands from update 19
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const s32 own20 = Ma_PackNo_Tbl[0];
    struct Loop {
        int kind, slot, loop, bank;
        int started = 0;
    };
    Loop loops[2] = {{0x20, 0, 9, own20}, {0x21, 1, 0x12, kCommonBank}};
    for (const std::string& l : h.trace) {
        int b = 0, s = 0;
        unsigned w = 0;
        if (std::sscanf(l.c_str(), " se loop bank %d sound %d word %x", &b, &s, &w) != 3) continue;
        for (Loop& lp : loops)
            if (b == lp.bank && s == pl_se_loop_dat[lp.loop]->start && int(w >> 16) == lp.slot) lp.started++;
    }
    h.stop();
    // Kind 0x20's pack in a unit bank, uploaded whole from the disc.
    ASSERT_GE(own20, 3);
    ASSERT_LE(own20, 8);
    EXPECT_EQ(Ma_PackFile_Tbl[0], 441);
    for (int i = 0; i < 2; i++) {
        const Loop& lp = loops[i];
        SCOPED_TRACE("kind " + std::to_string(lp.kind));
        const SeLoopRec* r = pl_se_loop_dat[lp.loop];
        EXPECT_EQ(r->bank_kind, lp.bank == kCommonBank ? 4 : 1);
        EXPECT_GE(lp.started, 1);
        // Both the start and the stop sound are records of the bank's pack.
        EXPECT_EQ(qsb2[lp.bank][r->start].present, 1) << int(r->start);
        EXPECT_EQ(qsb2[lp.bank][r->stop].present, 1) << int(r->stop);
        EXPECT_GT(sound_pack_sounds(lp.bank == kCommonBank ? 415 : 441), int(r->stop));
    }
}

}  // namespace
