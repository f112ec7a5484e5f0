/*
 * Checks the card save image, the directory check and the icon files without running a screen. The
 * tests fill the global card state by hand, call one card function and read the outcome from the
 * same globals. mc_data_set works both ways: a first argument of 1 packs the current records into
 * the image at McBuff and 0 unpacks them again, while the second argument is the slot, or -1 for
 * the options alone.
 */
#include "tests/services/card/card_fixture.h"

using SaveImage = CardTest;

TEST_F(SaveImage, ChecksumOfKnownImages) {
    std::vector<u8> img(kMcImageSize, 0xFF);
    EXPECT_EQ(mc_crc(img.data(), kMcSumLength), 0xBE01);
    EXPECT_EQ(mc_crc(img.data(), 1), 0);
    std::vector<u8> zero(kMcImageSize, 0);
    EXPECT_EQ(mc_image_check(zero.data(), kMcImageSize), 1);   // a sum of 0 is valid
    // One changed byte is enough to break the match between the data and its stored sum.
    zero[5] = 1;
    EXPECT_EQ(mc_image_check(zero.data(), kMcImageSize), 0);
    EXPECT_EQ(mc_image_check(zero.data(), kMcImageSize - 2), 0);
}

TEST_F(SaveImage, PackCountsSlotsAndKeepsCardOptionsOnSlotSave) {
    Mc->scr.port = 1;
    McBuff->option[0] = 0x77;                   // the card's options
    McBuff->slot[5].used = 1;
    // With this flag set for the current port, a slot save leaves the option bytes in McBuff
    // alone, so 0x77 survives although the current options hold 0x22.
    Mc->image_from_card[1] = 1;
    CS_Option_Work.damage_level = 0x22;
    OneWork.unit_list[0].type = 0x5A;
    mc_data_set(1, 3);
    EXPECT_EQ(McBuff->option[0], 0x77);
    EXPECT_EQ(McBuff->slot[3].one[0], 0x5A);
    EXPECT_EQ(McBuff->slot[3].used, 1);
    // Slot 5 was in use before and slot 3 is new, which makes 2.
    EXPECT_EQ(McBuff->slot_count, 2);
    EXPECT_EQ(McBuff->last_slot, 3);
    EXPECT_EQ(std::memcmp(McBuff->slot[3].date, McBuff->date, 8), 0);
    EXPECT_EQ(McBuff->date[7], 0x24);
    EXPECT_EQ(mc_image_check(reinterpret_cast<u8*>(McBuff), kMcImageSize), 1);
    mc_data_set(1, -1);                          // options only: always the current ones
    EXPECT_EQ(McBuff->option[0], 0x22);
}

TEST_F(SaveImage, UnpackSlotBoundsAnUnterminatedName) {
    std::memset(McBuff->slot[2].one + kOneNameOffset, 0x82, 16);
    std::memset(McBuff->slot[2].one + kOneNameOffset + 16, 0x41, 16);   // no NUL after the field
    Sys2->local_slot = 1;
    mc_data_set(0, 2);
    // 0x82 is a Shift-JIS lead byte, so the 16 bytes make 8 two-byte characters. A copy that ran
    // on into the 0x41 bytes would give a longer name.
    EXPECT_EQ(Sys2->pl_name_len[1], 8);
    EXPECT_EQ(Sys2->pl_name[1][15], 0x82);
}

TEST_F(SaveImage, UnpackOptionsSetsAutosavePort) {
    Mc->scr.port = 1;
    Mc->replaced_bits = 3;
    McBuff->option[7] = 1;
    mc_data_set(0, -1);
    EXPECT_EQ(CS_Option_Work.auto_save, 1);
    // The stored port counts from 1: port 1 becomes 2.
    EXPECT_EQ(Sys2->autosave_port, 2);
    // Only the bit of port 1 is cleared: 3 without bit 1 leaves 1, and port 0 keeps its mark.
    EXPECT_EQ(Mc->replaced_bits, 1);
}

// One directory listing as name and size pairs, the result expected from mc_entry_check, and the
// files it should put on the repair list, in order. A data file of the wrong size fails the check
// but is not listed for repair.
struct EntryCase {
    const char* what;
    std::vector<std::pair<const char*, u32>> files;
    s32 result;
    std::vector<std::string> repair;
};

TEST_F(SaveImage, DirectoryCheck) {
    const EntryCase cases[] = {
        {"sound", {{"icon.sys", 964}, {"pelmar00.ico", 0x1BB40}, {"BESLES-00000", 0x8400}}, 0, {}},
        {"data only", {{"BESLES-00000", 0x8400}}, -1, {"icon.sys", "pelmar00.ico"}},
        {"short icon", {{"icon.sys", 964}, {"pelmar00.ico", 0x1BB3F}, {"BESLES-00000", 0x8400}}, -1, {"pelmar00.ico"}},
        {"wrong data size", {{"icon.sys", 964}, {"pelmar00.ico", 0x1BB40}, {"BESLES-00000", 0x8000}}, -1, {}},
        {"bad icon.sys", {{"icon.sys", 900}, {"pelmar00.ico", 0x1BB40}, {"BESLES-00000", 0x8400}}, -1, {"icon.sys"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes the entries of the previous case, which may have had more files.
        std::memset(McDirDat, 0, kMcDirDatEntries * 64);
        for (size_t i = 0; i < c.files.size(); i++) {
            std::snprintf(reinterpret_cast<char*>(McDirDat[1 + i].EntryName), 32, "%s", c.files[i].first);
            McDirDat[1 + i].FileSizeByte = c.files[i].second;
        }
        // Entry 0 stands for the save directory itself and the files follow from entry 1, so the
        // listing starts one entry later.
        Mc->dir_entry = McDirDat;
        Mc->listing = McDirDat + 1;
        Mc->listing_count = s32(c.files.size());
        EXPECT_EQ(mc_entry_check(1), c.result);
        // Must hold before the loop below indexes McRepairList by the expected count.
        ASSERT_EQ(Mc->repair_count, c.repair.size());
        for (size_t i = 0; i < c.repair.size(); i++) EXPECT_STREQ(McRepairList[i], c.repair[i].c_str());
    }
    // Without a directory entry the result is 1, distinct from the -1 of a directory with bad
    // contents.
    Mc->dir_entry = nullptr;
    EXPECT_EQ(mc_entry_check(0), 1);
}

// The test disc's icon pack: the description names the icon file at all
// three places, and both have the sizes the directory check wants.
TEST_F(SaveImage, IconPackOfTheTestDiscHoldsBothFiles) {
    std::vector<u8> sys = card_icon_sys(), ico = card_icon_file();
    ASSERT_EQ(sys.size(), kIconSysSize);
    ASSERT_EQ(ico.size(), kIconFileSize);
    EXPECT_EQ(std::memcmp(sys.data(), "PS2D", 4), 0);
    for (u32 off : kIconSysNameOffsets) EXPECT_STREQ(reinterpret_cast<char*>(sys.data() + off), "pelmar00.ico");
    // header, 3,360 vertices of 24 bytes, animation, 128 x 128 texture
    EXPECT_EQ(ee_ld32(ico.data() + 16), 3360u);
    // 20 header bytes and 3360 * 24 bytes of vertices put the animation part at offset 80660.
    EXPECT_EQ(ee_ld32(ico.data() + 20 + 3360 * 24), 1u);
    // What the screens start with once the queue has read the pack.
    EXPECT_EQ(std::memcmp(IconSys, sys.data(), kIconSysSize), 0);
    EXPECT_EQ(std::memcmp(ee_ptr(McRecoverTbl[1].buffer), ico.data(), kIconFileSize), 0);
    EXPECT_STREQ(McRecoverTbl[0].name, "icon.sys");
    EXPECT_EQ(McRecoverTbl[1].size, kIconFileSize);
}
