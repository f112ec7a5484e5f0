/*
 * Fills the engine's work records with a nonzero pattern, runs one init or clear routine, and
 * compares what was reset with what survived. The system, player, stage and PS2 records are
 * globals that outlive a test, so a test that checks one dirties it first instead of relying on
 * what was left there. Many checks go byte by byte through a u8 pointer, which also covers padding
 * and fields without a name here. The small clear and copy helpers are tested on local buffers
 * with untouched bytes around the target.
 */
#include <cstring>
#include <vector>

#include "fixture.h"
#include "unit/pl_work.h"
#include "battle/stage_work.h"

namespace {

using RecordsTest = StartupFixture;

struct Default {
    std::size_t offset;
    u8 value;
};
// Bytes of SystemWork that must be nonzero after SystemWorkInit. Each offset missing from this
// table is expected to be zero, so a new default in the init needs an entry here too.
const Default kSysDefaults[] = {{0x41, 1}, {0x46, 3}, {0x5a, 2}, {0x5e, 2}, {0x6d, 2}};

TEST_F(RecordsTest, SystemWorkInitLeavesOnlyTheDefaults) {
    // 0xa5 is neither zero nor one of the defaults, so a byte that the init skips cannot pass by
    // chance.
    std::memset(&SystemWork_, 0xa5, sizeof SystemWork_);
    std::memset(&SystemWork2_, 0xa5, sizeof SystemWork2_);
    // With both pointers null, the two asserts below hold only if SystemWorkInit sets them itself.
    // They also end the test before a null record is read.
    Sys = nullptr;
    Sys2 = nullptr;
    SystemWorkInit();
    ASSERT_EQ(Sys, &SystemWork_);
    ASSERT_EQ(Sys2, &SystemWork2_);
    const u8* s = reinterpret_cast<const u8*>(Sys);
    for (std::size_t i = 0; i < sizeof(SystemWork); i++) {
        u8 want = 0;
        // Offset 0x46 finds its entry and wants 3, while 0x47 matches none and keeps the 0.
        for (const Default& d : kSysDefaults)
            if (d.offset == i) want = d.value;
        ASSERT_EQ(s[i], want) << "SystemWork +0x" << std::hex << i;
    }
    const u8* s2 = reinterpret_cast<const u8*>(Sys2);
    for (std::size_t i = 0; i < sizeof(SystemWork2); i++) ASSERT_EQ(s2[i], 0) << "SystemWork2 +0x" << std::hex << i;
}

TEST_F(RecordsTest, PartialInitsResetOnlyTheFirst256Bytes) {
    u8* s = reinterpret_cast<u8*>(Sys);
    u8* s2 = reinterpret_cast<u8*>(Sys2);
    // 768 bytes are three blocks of 256. The inits may touch only the first, so the other two keep
    // the pattern.
    std::memset(s, 0x11, 768);
    std::memset(s2, 0x22, 768);
    system_work_init();
    system_work2_init();
    // The partial init also writes defaults: this field comes out as 3, not 0.
    EXPECT_EQ(Sys->opt_difficulty, 3);
    EXPECT_EQ(Sys->ntsc, 0);
    // 0x100 is the first byte after the cleared block and 0x2ff the last one filled, so both ends
    // of the kept range are checked.
    EXPECT_EQ(s[0x100], 0x11);
    EXPECT_EQ(s[0x2ff], 0x11);
    EXPECT_EQ(s2[0xff], 0);
    EXPECT_EQ(s2[0x100], 0x22);
}

// The three clears of both system records (start-up and task start, each game
// start, each round start) and which fields each keeps.
TEST_F(RecordsTest, BlockClearsKeepWhatTheNextStepsRead) {
    // The values index Field::kept, so their order must match the three columns of the table
    // below.
    enum Clear { kInit, kGame, kRound };
    struct Field {
        const char* name;
        bool second;           // SystemWork2
        std::size_t at, size;
        bool kept[3];          // by the clear of bytes 0-255, 256-767, 512-767
    };
// Name, offset and size all come from the member itself, so the table follows a change of layout.
// Only the kept flags are written by hand.
#define SYS(f, a, b, c) {#f, false, offsetof(SystemWork, f), sizeof(SystemWork::f), {a, b, c}}
#define SYS2(f, a, b, c) {#f, true, offsetof(SystemWork2, f), sizeof(SystemWork2::f), {a, b, c}}
    // The flags follow from where a field lies. Bytes 0-255 give false, true, true; bytes 256-511
    // give true, false, true, as only the game clear reaches them; bytes 512-767 give true, false,
    // false. A field moved to another block needs new flags.
    const Field fields[] = {
        SYS(tuto_set, false, true, true),          SYS2(campaign_extra, false, true, true),
        SYS2(pl_name_saved, false, true, true),    SYS(stage_no, true, false, true),
        SYS(side_humans, true, false, true),       SYS(difficulty, true, false, true),
        SYS2(pl_unit, true, false, true),          SYS2(pl_variant, true, false, true),
        SYS2(pl_weapon, true, false, true),        SYS2(cur_group, true, false, true),
        SYS2(hold_bits, false, true, true),        SYS(result, true, false, false),
        SYS(freeze, true, false, false),           SYS(clear_frames, true, false, false),
        SYS(finish_unit, true, false, false),      SYS(face_no, true, false, false),
        SYS2(retire, true, false, false),          SYS2(watch_mode, true, false, false),
    };
#undef SYS
#undef SYS2
    // Both records are filled again in every pass, so each clear is judged alone. kRound has to
    // stay last, because the pointer checks after the loop read what it left behind.
    for (Clear c : {kInit, kGame, kRound}) {
        u8* recs[2] = {reinterpret_cast<u8*>(Sys), reinterpret_cast<u8*>(Sys2)};
        std::memset(recs[0], 0x5a, kSysWorkSize);
        std::memset(recs[1], 0x5a, kSysWorkSize);
        if (c == kInit) {
            system_work_init();
            system_work2_init();
        } else {
            // One call clears both records from the given offset on, whereas the first block takes
            // a separate init for each record.
            system_work_clear_from(c == kGame ? kSysBlockGame : kSysBlockRound);
        }
        for (const Field& f : fields) {
            // The bool serves as an index: false picks Sys, true picks Sys2.
            const u8* p = recs[f.second] + f.at;
            for (std::size_t i = 0; i < f.size; i++)
                ASSERT_EQ(p[i], f.kept[c] ? 0x5a : 0) << f.name << " byte " << i << " after clear " << int(c);
        }
    }
    // What a round start clears in the pointer fields is a null record.
    EXPECT_EQ(Sys->finish_unit, nullptr);
    EXPECT_EQ(Sys->dome_obj, nullptr);
}

TEST_F(RecordsTest, WorkInitClearsUnitPauseAndCockpitRecordsAndNumbersTheSlots) {
    for (auto& p : PlayerWork) std::memset(static_cast<void*>(&p), 0xee, sizeof p);
    std::memset(&CS_Pause_Work, 0xee, sizeof CS_Pause_Work);
    std::memset(CockpitWork, 0xee, sizeof CockpitWork);
    Work_init();
    for (int i = 0; i < kPlayerWorkCount; i++) {
        // All zero but the unit's pool byte, its slot number and bit and the
        // unit base matrix.
        PlWork want;
        // Zeroing the expected record with memset clears its padding too, which the byte
        // comparison below would otherwise trip over.
        std::memset(static_cast<void*>(&want), 0, sizeof want);
        want.obj.pool = -1;
        want.cfg.slot = u8(i);
        // Slot 3 gets bit 8. A u8 has room for slots 0 to 7 only.
        want.cfg.slot_bit = u8(1 << i);
        for (int d = 0; d < 4; d++) want.base_mat[d][d] = 1.0f;
        const u8* got = reinterpret_cast<const u8*>(&PlayerWork[i]);
        const u8* w = reinterpret_cast<const u8*>(&want);
        for (std::size_t b = 0; b < kPlayerWorkSize; b++) ASSERT_EQ(got[b], w[b]) << "unit " << i << " byte " << b;
        EXPECT_EQ(PlayerWork[i].obj.kind, OBJ_MECH);
    }
    const u8* pause = reinterpret_cast<const u8*>(&CS_Pause_Work);
    EXPECT_EQ(std::vector<u8>(pause, pause + sizeof CS_Pause_Work), std::vector<u8>(sizeof CS_Pause_Work, 0));
    EXPECT_EQ(std::vector<u32>(CockpitWork, CockpitWork + 8), std::vector<u32>(8, 0));
}

// A round start keeps each slot's configuration and clears the rest; a slot's
// own clear takes the configuration too.
TEST_F(RecordsTest, RoundStartKeepsTheSlotConfiguration) {
    for (int i = 0; i < kPlayerWorkCount; i++) {
        PlWork& u = PlayerWork[i];
        std::memset(static_cast<void*>(&u), 0x6b, sizeof u);
        // Unit type and team are set by slot number, so a configuration that ended up in the wrong
        // slot would show.
        u.cfg.unit_type = u8(0x10 + i);
        u.cfg.team = u8(i & 1);
        u.cfg.cpu_pilot = 1;
    }
    // Unlike Work_init, this does not number the slots again: cfg.slot keeps even the 0x6b fill.
    // The numbering must therefore be done before the first round start.
    PlWorkInit();
    for (int i = 0; i < kPlayerWorkCount; i++) {
        const PlWork& u = PlayerWork[i];
        EXPECT_EQ(u.cfg.slot, 0x6b) << i;   // as it was
        EXPECT_EQ(u.cfg.unit_type, 0x10 + i);
        EXPECT_EQ(u.cfg.team, i & 1);
        EXPECT_EQ(u.cfg.cpu_pilot, 1);
        EXPECT_EQ(u.obj.vital, 0);
        EXPECT_EQ(u.obj.pos[0], 0.0f);
        EXPECT_EQ(u.obj.pool, -1);
        EXPECT_EQ(u.obj.kind, OBJ_MECH);
        EXPECT_EQ(u.base_mat[2][2], 1.0f);
        EXPECT_EQ(u.base_mat[2][1], 0.0f);
        EXPECT_EQ(u.act, 0);
    }
    // Clearing a single slot drops its configuration and numbers it anew: slot 3, bit 1 << 3 = 8.
    // Slot 2 next to it keeps its type, 0x10 + 2 = 0x12.
    PlWorkInit1(3);
    EXPECT_EQ(PlayerWork[3].cfg.unit_type, 0);
    EXPECT_EQ(PlayerWork[3].cfg.slot, 3);
    EXPECT_EQ(PlayerWork[3].cfg.slot_bit, 8);
    EXPECT_EQ(PlayerWork[2].cfg.unit_type, 0x12);
}

TEST_F(RecordsTest, Ps2WorkInitPointsAtTheFixedBlockAndZeroesIt) {
    // The fill starts one byte early and ends one byte late, which leaves a guard byte at p[-1]
    // and at p[84080] to catch a clear that runs over.
    std::memset(ee_ptr(EE_PS2_SYSTEM_WORK - 1), 0x5a, 84080 + 2);
    Ps2_w = nullptr;
    ps2_work_init();
    ASSERT_EQ(Ps2_w, ee_as<Ps2SystemWork>(0x100000));
    const u8* p = reinterpret_cast<const u8*>(Ps2_w);
    for (std::size_t i = 0; i < 84080; i++) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(p[-1], 0x5a);
    EXPECT_EQ(p[84080], 0x5a);
}

TEST_F(RecordsTest, WorkInitSubClearsExactlyCountBytesAtAnyAlignment) {
    // A count of 0 or -3 must clear nothing. A count of 6 clears buf[1] to buf[6], starting off
    // the buffer's own alignment and ending in the middle of a word.
    for (s32 count : {0, -3, 1, 6, 7}) {
        u8 buf[16];
        std::memset(buf, 0x77, sizeof buf);
        work_init_sub(buf + 1, count);
        for (s32 i = 0; i < 16; i++) {
            bool cleared = i >= 1 && i < 1 + count;
            ASSERT_EQ(buf[i], cleared ? 0 : 0x77) << "count " << count << " byte " << i;
        }
    }
}

// Reset_stage_work zeroes two bytes in each slot but the StageWork record at both ends.
// Init_stage_work then has to clear bytes that the reset left at 0x33, such as st[3] and the last
// byte of the last slot.
TEST_F(RecordsTest, StageResetKeepsAllButEachSlotsFirstHalfword) {
    u8* st = Ps2_stage_work();
    std::memset(st, 0x33, std::size_t(kStageSlotSize) * kStageSlotCount);
    std::memset(&StageWork, 0x33, sizeof StageWork);
    Reset_stage_work();
    for (int i = 0; i < kStageSlotCount; i++) {
        u8* slot = st + std::size_t(i) * kStageSlotSize;
        EXPECT_EQ(ee_ld16(slot), 0) << i;
        EXPECT_EQ(slot[2], 0x33) << i;
        EXPECT_EQ(slot[kStageSlotSize - 1], 0x33) << i;
    }
    EXPECT_EQ(reinterpret_cast<const u8*>(&StageWork)[0], 0);
    EXPECT_EQ(reinterpret_cast<const u8*>(&StageWork)[kStageWorkSize - 1], 0);
    Init_stage_work();
    EXPECT_EQ(st[std::size_t(kStageSlotSize) * kStageSlotCount - 1], 0);
    EXPECT_EQ(st[3], 0);
}

TEST_F(RecordsTest, ClearMemClearsWholeWordsBeforeEndAndNothingOtherwise) {
    u32 w[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    // The end pointer is exclusive: w[1] is cleared and w[2] stays.
    Clear_Mem(&w[1], &w[2]);   // exactly one word
    EXPECT_EQ(w[0], 0x11111111u);
    EXPECT_EQ(w[1], 0u);
    EXPECT_EQ(w[2], 0x33333333u);
    Clear_Mem(&w[3], &w[3]);   // empty
    Clear_Mem(&w[3], &w[2]);   // end before start: a fault on the console, nothing here
    EXPECT_EQ(w[2], 0x33333333u);
    EXPECT_EQ(w[3], 0x44444444u);
}

TEST_F(RecordsTest, MemMoversCopyTheirUnitsAndACountOfZeroCopiesNothing) {
    using Mover = void (*)(const void*, void*, u32);
    struct Case {
        Mover move;
        u32 unit;
    };
    // The count passed to a mover is in these units, not in bytes, and the source comes before the
    // destination, the reverse of memcpy.
    const Case cases[] = {{Mem_move, 4},     {Mem_move16, 16},  {Mem_move16a, 16}, {Mem_move16b, 16},
                          {Mem_move32, 32},  {Mem_move32a, 32}, {Mem_move32b, 32}, {Mem_move64, 64}};
    for (const Case& c : cases) {
        alignas(16) u8 src[192];
        alignas(16) u8 dst[192];
        // Source bytes run from 1 to 192 and are never zero, so a copied byte always differs from
        // the cleared destination.
        for (int i = 0; i < 192; i++) src[i] = u8(i + 1);
        std::memset(dst, 0, sizeof dst);
        c.move(src, dst, 0);
        ASSERT_EQ(std::vector<u8>(dst, dst + 192), std::vector<u8>(192, 0)) << "unit " << c.unit;
        // Two units are 8 bytes for Mem_move and 128 for Mem_move64, so even the largest mover
        // leaves 64 bytes that must stay zero.
        c.move(src, dst, 2);
        for (u32 i = 0; i < 192; i++) ASSERT_EQ(dst[i], i < 2 * c.unit ? src[i] : 0) << "unit " << c.unit << " byte " << i;
    }
}

}  // namespace
