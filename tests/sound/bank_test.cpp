// Unit sound banks: which packs are loaded into which driver banks.
#include "tests/sound/sound_fixture.h"

namespace {

class Bank : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        for (auto& s : qs_w.pack_slot) s = -1;
        std::memset(Pl_PackNo_Tbl, -1, sizeof Pl_PackNo_Tbl);
        std::memset(Ma_PackNo_Tbl, -1, sizeof Ma_PackNo_Tbl);
        std::memset(Bs_PackNo_Tbl, -1, sizeof Bs_PackNo_Tbl);
    }
    static void need(std::initializer_list<int> types) {
        int i = 0;
        for (int t : types) Sys->hi.scene_types[i++] = s8(t);
        while (i < 6) Sys->hi.scene_types[i++] = -1;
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
    EXPECT_EQ(uploaded(), (Banks{8}));
    EXPECT_EQ(Pl_PackNo_Tbl[5], 8);
    EXPECT_EQ(qs_w.pack_slot[5], 5);
    SndLoad();
    EXPECT_EQ(uploaded(), Banks{});
    EXPECT_EQ(qs_w.pack_slot[5], 5);
}

TEST_F(Bank, NeededPacksStayAndFreedBanksAreReused) {
    need({0x05, 0x31, 0x22});
    SndLoad();
    EXPECT_EQ(uploaded(), (Banks{8, 7, 6}));
    EXPECT_EQ(Bs_PackNo_Tbl[1], 7);
    EXPECT_EQ(Ma_PackNo_Tbl[2], 6);
    need({0x22, 0x00});   // 0x05 and 0x31 are no longer needed
    SndLoad();
    EXPECT_EQ(uploaded(), (Banks{8}));   // the highest free bank
    EXPECT_EQ(Pl_PackNo_Tbl[0], 8);
    EXPECT_EQ(qs_w.pack_slot[3], 0x22);
    EXPECT_EQ(qs_w.pack_slot[4], -1);
}

TEST_F(Bank, MoreTypesThanBanksLoadsTheFirstOnes) {
    need({0, 1, 2, 3, 4, 5});
    qs_w.pack_slot[0] = 0x30;   // an unneeded type: its bank is free too
    SndLoad();
    EXPECT_EQ(uploaded(), (Banks{8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(Pl_PackNo_Tbl[5], 3);
}

TEST_F(Bank, StandbySceneUsesBanks6To8AfterItsOwnPack) {
    need({0, 1, 2, 3});
    SbySndLoad();
    EXPECT_EQ(uploaded(), (Banks{3, 8, 7, 6}));
    EXPECT_EQ(Pl_PackNo_Tbl[2], 6);
    EXPECT_EQ(Pl_PackNo_Tbl[3], -1);
    EXPECT_EQ(qs_w.pack_slot[0], -1);
}

TEST_F(Bank, OpeningAndSelectionPacksTakeTheirBanks) {
    qs_w.pack_slot[0] = 1;
    qs_w.pack_slot[4] = 2;
    OpenSndLoad();
    EXPECT_EQ(qs_w.pack_slot[4], -1);
    EXPECT_EQ(qs_w.pack_slot[0], 1);
    SlctSndLoad();
    EXPECT_EQ(qs_w.pack_slot[0], -1);
    EXPECT_EQ(uploaded(), (Banks{6, 3}));
}

}  // namespace
