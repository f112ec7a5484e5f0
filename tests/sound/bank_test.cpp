// Unit sound banks: which packs are loaded into which driver banks.
#include "services/adx_setup.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "tests/sound/sound_fixture.h"
#include "tools/lib/sound_disc.h"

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
        size_t rec = p.size() - 16 * kSoundDiscPackSounds;
        for (int s = 0; s < kSoundDiscPackSounds; s++) {
            const QsbEntry& q = qsb2[bank][s];
            EXPECT_EQ(q.present, 1);
            EXPECT_EQ(q.pan, p[rec + 16 * size_t(s) + 4]);
            EXPECT_EQ(q.volume, p[rec + 16 * size_t(s) + 5]);
            EXPECT_EQ(q.voice_base, p[rec + 16 * size_t(s) + 14]);
        }
        EXPECT_EQ(qsb2[bank][kSoundDiscPackSounds].present, 0);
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

}  // namespace
