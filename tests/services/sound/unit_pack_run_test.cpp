// Unit sound packs in a free battle through the battle-update harness: the
// sound loader reads each unit type's pack behind the battle's loads, the
// battle body's function queue uploads them into free banks, the units' set-up
// takes their type's bank, and a walking unit's footsteps are requested from
// its own bank with its own slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/snddrv.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "tests/common/battle_harness.h"
#include "tools/lib/sound_disc.h"
#include "unit/pl_work.h"

namespace {

std::vector<u8> pack_part(s32 file_no, int part) {
    const std::vector<u8> p = sound_pack(file_no);
    auto word = [&](int i) {
        return u32(p[4 * i]) | u32(p[4 * i + 1]) << 8 | u32(p[4 * i + 2]) << 16 | u32(p[4 * i + 3]) << 24;
    };
    const u32 at = word(2 * part), size = word(2 * part + 1);
    return std::vector<u8>(p.begin() + at, p.begin() + at + size);
}

TEST(UnitPackRun, FreeBattleUnitsSoundFromTheirOwnPacks) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.unit_sounds = true;
    c.units[0] = {0x00, 0, 0, 0, 0};   // pad 1
    c.units[1] = {0x05, 0, 0, 1, 0};   // pad 2
    c.script = "200-260 1 up\n200-260 2 up\n";
    constexpr u32 kUpdates = 270;
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const s32 bank[2] = {Pl_PackNo_Tbl[0x00], Pl_PackNo_Tbl[0x05]};
    const s32 file[2] = {Pl_PackFile_Tbl[0x00], Pl_PackFile_Tbl[0x05]};
    const s32 unit_bank[2] = {pl_work(0)->obj.root_bank, pl_work(1)->obj.root_bank};
    std::vector<std::string> kept;
    s32 own[2] = {0, 0}, heard[2] = {0, 0}, foreign = 0;
    for (const std::string& l : h.trace) {
        int b = 0, s = 0;
        unsigned w = 0;
        if (l.rfind("update", 0) == 0) kept.push_back(l);
        if (std::sscanf(l.c_str(), " se bank %d sound %d word %x", &b, &s, &w) != 3) continue;
        kept.push_back(l);
        if (b < 3) continue;   // the common and small-enemy banks
        const s32 slot = s32(w >> 16);
        for (int u = 0; u < 2; u++) {
            if (b != bank[u]) continue;
            (slot == u ? own[u] : foreign)++;
            // A request the driver plays: a sound its bank holds, at a
            // volume above 0.
            if (slot == u && ((w >> 8) & 0xff) != 0 && qsb2[b][s].present) heard[u]++;
        }
    }
    h.stop();
    // Two packs in two unit banks, as the disc holds them.
    for (int u = 0; u < 2; u++) {
        SCOPED_TRACE("unit " + std::to_string(u));
        ASSERT_GE(bank[u], 3);
        ASSERT_LE(bank[u], 8);
        EXPECT_EQ(unit_bank[u], bank[u]);
        bool uploaded = false;
        for (const KxSndUpload& up : kx_snddrv_uploads())
            if (s32(up.bank) == bank[u] && up.part[0] == pack_part(file[u], 0) && up.part[1] == pack_part(file[u], 1) &&
                up.part[2] == pack_part(file[u], 2))
                uploaded = true;
        EXPECT_TRUE(uploaded);
        // Its walk is requested from its own bank, for its own slot.
        EXPECT_GT(own[u], 0);
    }
    // The unit the camera follows is heard (the other walks beyond the
    // listener's range, at volume 0).
    EXPECT_GT(heard[0], 0);
    EXPECT_NE(bank[0], bank[1]);
    EXPECT_EQ(foreign, 0);
    if (!harness_compare_trace(kept, "unit_packs_walk", "services/sound")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
