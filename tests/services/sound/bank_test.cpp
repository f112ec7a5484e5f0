// Unit sound banks: which packs are loaded into which driver banks.
#include <set>

#include "services/adx_setup.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "tests/services/sound/sound_fixture.h"
#include "tools/lib/sound_disc.h"
#include "unit/pl_se.h"
#include "world/hit_resolve.h"

namespace {

class Bank : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The test disc's partitions, mounted as start-up does, and an empty queue.
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        PackFileEndAdrsInit();
        for (auto& s : qs_w.pack_slot) s = -1;
        std::memset(Pl_PackNo_Tbl, -1, sizeof Pl_PackNo_Tbl);
        std::memset(Ma_PackNo_Tbl, -1, sizeof Ma_PackNo_Tbl);
        std::memset(Bs_PackNo_Tbl, -1, sizeof Bs_PackNo_Tbl);
    }
    static void need(std::initializer_list<int> types) {
        int i = 0;
        for (int t : types) Sys->load_type[i++] = s8(t);
        while (i < 6) Sys->load_type[i++] = -1;
    }
    // The game task's frames until the background loads have ended (the
    // reads and the calls queued behind them), then the function queue as the
    // scene runs it once its loads are done.
    static void load() {
        for (int frame = 0; BgLoadStatus(); frame++) {
            ASSERT_LT(frame, 1000) << "the background loads did not end";
            BgLoad();
            vblank();
        }
        FuncQueExec();
    }
    // Banks uploaded since the last look.
    std::vector<u32> uploaded() {
        std::vector<u32> out;
        for (size_t i = seen_; i < kx_snddrv_uploads().size(); i++) out.push_back(kx_snddrv_uploads()[i].bank);
        seen_ = kx_snddrv_uploads().size();
        return out;
    }
    size_t seen_ = 0;
};

using Banks = std::vector<u32>;

TEST_F(Bank, PackFilesOfTheUnitTypes) {
    EXPECT_EQ(Pl_PackFile_Tbl[5], 425);
    EXPECT_EQ(Ma_PackFile_Tbl[0x22 - 0x20], 443);
    EXPECT_EQ(Bs_PackFile_Tbl[0x31 - 0x30], 453);
    EXPECT_EQ(Bs_PackFile_Tbl[13], 465);
}

TEST_F(Bank, TypeListedTwiceLoadsOnceIntoTheLastFreeBankAndRepeatLoadsNothing) {
    need({0x05, 0x05, -1, -1, -1, -1});
    SndLoad();
    load();
    EXPECT_EQ(uploaded(), (Banks{8}));
    EXPECT_EQ(Pl_PackNo_Tbl[5], 8);
    EXPECT_EQ(qs_w.pack_slot[5], 5);
    SndLoad();
    load();
    EXPECT_EQ(uploaded(), Banks{});
    EXPECT_EQ(qs_w.pack_slot[5], 5);
}

TEST_F(Bank, NeededPacksStayAndFreedBanksAreReused) {
    need({0x05, 0x31, 0x22});
    SndLoad();
    load();
    EXPECT_EQ(uploaded(), (Banks{8, 7, 6}));
    EXPECT_EQ(Bs_PackNo_Tbl[1], 7);
    EXPECT_EQ(Ma_PackNo_Tbl[2], 6);
    need({0x22, 0x00});   // 0x05 and 0x31 are no longer needed
    SndLoad();
    load();
    EXPECT_EQ(uploaded(), (Banks{8}));   // the highest free bank
    EXPECT_EQ(Pl_PackNo_Tbl[0], 8);
    EXPECT_EQ(qs_w.pack_slot[3], 0x22);
    EXPECT_EQ(qs_w.pack_slot[4], -1);
}

TEST_F(Bank, MoreTypesThanBanksLoadsTheFirstOnes) {
    need({0, 1, 2, 3, 4, 5});
    qs_w.pack_slot[0] = 0x30;   // an unneeded type: its bank is free too
    SndLoad();
    load();
    EXPECT_EQ(uploaded(), (Banks{8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(Pl_PackNo_Tbl[5], 3);
}

TEST_F(Bank, StandbySceneUsesBanks6To8AfterItsOwnPack) {
    need({0, 1, 2, 3});
    SbySndLoad();
    load();
    EXPECT_EQ(uploaded(), (Banks{3, 8, 7, 6}));
    EXPECT_EQ(Pl_PackNo_Tbl[2], 6);
    EXPECT_EQ(Pl_PackNo_Tbl[3], -1);
    EXPECT_EQ(qs_w.pack_slot[0], -1);
}

TEST_F(Bank, OpeningAndSelectionPacksTakeTheirBanks) {
    qs_w.pack_slot[0] = 1;
    qs_w.pack_slot[4] = 2;
    OpenSndLoad();
    load();
    EXPECT_EQ(qs_w.pack_slot[4], -1);
    EXPECT_EQ(qs_w.pack_slot[0], 1);
    SlctSndLoad();
    load();
    EXPECT_EQ(qs_w.pack_slot[0], -1);
    EXPECT_EQ(uploaded(), (Banks{6, 3}));
}

}  // namespace

namespace {

// The three parts of a disc pack, as the driver should receive them.
std::vector<u8> pack_part(s32 file_no, int part) {
    std::vector<u8> p = sound_pack(file_no);
    auto word = [&](int i) { return u32(p[4 * i]) | u32(p[4 * i + 1]) << 8 | u32(p[4 * i + 2]) << 16 | u32(p[4 * i + 3]) << 24; };
    u32 at = word(2 * part), size = word(2 * part + 1);
    return std::vector<u8>(p.begin() + at, p.begin() + at + size);
}

// Every upload since `from` against the disc packs expected in that order, and
// the banks' tables against the packs' sound records.
void expect_uploads_of(size_t from, std::vector<std::pair<u32, s32>> bank_file) {
    auto& up = kx_snddrv_uploads();
    ASSERT_EQ(up.size() - from, bank_file.size());
    for (size_t i = 0; i < bank_file.size(); i++) {
        auto [bank, file] = bank_file[i];
        SCOPED_TRACE("file " + std::to_string(file));
        EXPECT_EQ(up[from + i].bank, bank);
        for (int k = 0; k < 3; k++) EXPECT_EQ(up[from + i].part[k], pack_part(file, k)) << "part " << k;
        std::vector<u8> p = sound_pack(file);
        const int sounds = sound_pack_sounds(file);
        size_t rec = p.size() - 16 * size_t(sounds);
        for (int s = 0; s < sounds; s++) {
            const QsbEntry& q = qsb2[bank][s];
            EXPECT_EQ(q.present, 1);
            EXPECT_EQ(q.pan, p[rec + 16 * size_t(s) + 4]);
            EXPECT_EQ(q.volume, p[rec + 16 * size_t(s) + 5]);
            EXPECT_EQ(q.voice_base, p[rec + 16 * size_t(s) + 14]);
        }
        if (sounds < kQsbSounds) {
            EXPECT_EQ(qsb2[bank][sounds].present, 0);
        }
    }
}

TEST_F(Bank, PacksReadOneBehindTheOtherReachTheirBanksWhole) {
    need({0x05, 0x31, 0x22});
    SbySndLoad();   // the stand-by pack first, then three unit packs behind it
    load();
    expect_uploads_of(0, {{3, 416}, {8, 425}, {7, 453}, {6, 443}});
}

TEST_F(Bank, StartUpUploadsTheCommonAndGruntPacks) {
    CpSnd_Init(0);
    expect_uploads_of(0, {{1, 415}, {2, 419}});
}

// The common sounds the game's tables name: the looped sounds of the common
// bank, the motion sounds played from it and the hit sounds.
std::set<int> common_sounds_of_the_tables() {
    std::set<int> out;
    for (const SeLoopRec* r : pl_se_loop_dat) {
        if (r->bank_kind != 4) continue;
        out.insert(r->start);
        if (r->stop != 255) out.insert(r->stop);
    }
    for (int t = 0; t < kPlSeTypes; t++)
        for (int i = 0; i < PlSeTblCount[t]; i++)
            if (PlSeTbl[t][i].bank == 0 || PlSeTbl[t][i].bank == 2) out.insert(PlSeTbl[t][i].number);
    for (u8 n : hit_sd_tbl)
        if (n != 255) out.insert(n);
    return out;
}

// Pack 415 as the start-up reads it holds a record for every sound number a
// bank can hold (so every number a call or a table names), each with a sample
// in the part the driver receives; the sounds the tables name reach the
// driver, none is dropped as one the bank lacks.
TEST_F(Bank, CommonPackHoldsEverySoundTheTablesName) {
    const std::set<int> named = common_sounds_of_the_tables();
    for (int n : {50, 51, 26, 28}) EXPECT_EQ(named.count(n), 1u) << n;   // loops 0x12 and 0 among them
    CpSnd_Init(0);
    const auto& up = kx_snddrv_uploads();
    ASSERT_FALSE(up.empty());
    ASSERT_EQ(up[0].bank, 1u);
    const std::vector<u8>& samples = up[0].part[1];
    // The pack as it lies on the disc.
    constexpr u32 kAt = 0x1000000;
    ASSERT_GT(cpFileLoad(415, kAt), 0);
    const u8* pack = ee_ptr(kAt);
    auto word = [&](u32 at) { return ee_ld32(pack + at); };
    ASSERT_EQ(word(28) / 16, u32(kQsbSounds));
    for (int n = 0; n < kQsbSounds; n++) {
        SCOPED_TRACE("sound " + std::to_string(n) + (named.count(n) ? " (named by a table)" : ""));
        EXPECT_EQ(qsb2[1][n].present, 1);
        EXPECT_GT(qsb2[1][n].volume, 0);
        const u8* r = pack + word(24) + 16 * u32(n);
        const u32 off = ee_ld32(r + kSoundRecSampleOffset);
        const u32 size = u32(r[kSoundRecSampleSize] | r[kSoundRecSampleSize + 1] << 8);
        ASSERT_GT(size, 0u);
        ASSERT_LE(off + size, samples.size());
        // An ADX stream: its mark, then one mono channel at the samples' rate.
        EXPECT_EQ(samples[off], 0x80);
        EXPECT_EQ(samples[off + 7], 1);
        EXPECT_EQ(u32(samples[off + 8] << 24 | samples[off + 9] << 16 | samples[off + 10] << 8 | samples[off + 11]),
                  u32(kSoundDiscSampleRate));
    }
    for (int n : named) EXPECT_LT(n, kQsbSounds);
    // A request for each named sound reaches the driver as that sound of the
    // common bank, with a volume.
    send();
    for (int n : named) {
        CpSnd_comn_se(nullptr, n);
        const auto c = send();
        ASSERT_EQ(c.size(), 1u) << n;
        EXPECT_EQ(c[0].data >> 8, u32(0x100 | n)) << n;
        EXPECT_NE(c[0].p1, 0) << n;
    }
}

}  // namespace
