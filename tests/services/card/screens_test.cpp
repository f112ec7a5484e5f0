#include "tests/services/card/card_fixture.h"
#include "services/autosave.h"

class Screens : public CardTest {
protected:
    std::function<s32()> screen = [] { return McControl(); };
    void start() {
        McControlInit();
        ASSERT_TRUE(run_until(screen, [] { return Mc->mode == 1; }));
        ASSERT_TRUE(run_until(screen, [] { return Mc->scr.cursor_step == 2; }));   // the menu cursor is in
    }
    // From the menu: choose load (0) or save (1).
    void choose(int kind) {
        for (int i = 0; i < kind; i++) {
            press = kDown;
            frame(screen);
        }
        press = kDecide;
        frame(screen);
    }
    void finish() {
        ASSERT_TRUE(run_until(screen, [] { return Mc->mode == 1; }));
        ASSERT_TRUE(run_until(screen, [] { return Mc->scr.cursor_step == 2; }));   // the menu cursor is in
        press = kCancel;
        frame(screen);
        ASSERT_TRUE(run_until(screen, [&] { return last != 0; }));
    }
};

// No card anywhere, then a new card in port 2: options are saved there with a
// new directory, both icon files and the data file; loading them back gives
// the same records.
TEST_F(Screens, SaveOptionsToANewCardInPort2AndLoadBack) {
    kx_mc_pull(0);
    start();
    choose(1);
    answer(screen, 2, {});
    kx_mc_insert_new(1, true);
    answer(screen, 0, {kDecide});
    answer(screen, 9, {kLeft, kDecide});        // "Ok to save game options data ?" yes
    CS_Option_Work.difficulty = 0x05;
    RankWork.rows[0].destroyed = 0x66;
    answer(screen, 13, {kDecide});
    EXPECT_EQ(Mc->scr.result & 4, 4);
    EXPECT_EQ(fs::file_size(data_file(1)), kMcImageSize);
    // The icon files are those of the disc's pack 467, byte for byte.
    EXPECT_EQ(read_file(card_dir(1) / "icon.sys"), card_icon_sys());
    EXPECT_EQ(read_file(card_dir(1) / "pelmar00.ico"), card_icon_file());
    finish();

    std::memset(&CS_Option_Work, 0, 64);
    std::memset(&RankWork, 0, 384);
    start();
    choose(0);
    answer(screen, 15, {kDecide});
    answer(screen, 20, {kDecide});                 // default yes
    answer(screen, 23, {kDecide});
    EXPECT_EQ(CS_Option_Work.difficulty, 0x05);
    EXPECT_EQ(RankWork.rows[0].destroyed, 0x66);
    finish();
    EXPECT_EQ(last & 3, 3);
}

// A campaign save into an empty slot asks "Ok to save", into a used one "Ok to
// overwrite"; a missing icon file is rewritten without losing the other slots.
TEST_F(Screens, CampaignSaveKeepsOtherSlotsWhenAnIconIsMissing) {
    Sys2->game_kind = 2;
    make_save(0, {0, 6}, 0x44);
    fs::remove(card_dir(0) / "pelmar00.ico");
    start();
    choose(1);
    answer(screen, 39, {kDecide});
    answer(screen, 14, {});                        // slot list, cursor on the last saved slot (0)
    ASSERT_TRUE(run_until(screen, [] { return Mc->scr.cursor_step == 2; }));
    press = kDown;
    frame(screen);
    press = kDecide;
    frame(screen);
    answer(screen, 9, {kLeft, kDecide});           // slot 1 is empty
    OneWork.unit_list[0].type = 0x31;
    answer(screen, 13, {kDecide});
    finish();
    std::vector<u8> img = read_file(data_file(0));
    ASSERT_EQ(img.size(), kMcImageSize);
    auto* im = reinterpret_cast<McSaveImage*>(img.data());
    EXPECT_EQ(im->slot[0].one[5], 0xA0);
    EXPECT_EQ(im->slot[6].one[5], 0xA6);
    EXPECT_EQ(im->slot[1].used, 1);
    EXPECT_EQ(im->slot_count, 3);
    EXPECT_EQ(im->option[0], 0x44);                // a slot save keeps the card's options
    EXPECT_EQ(fs::file_size(card_dir(0) / "pelmar00.ico"), kIconFileSize);
}

// An icon pack that is missing or damaged ends the run with a message naming
// it when the save screen starts, before anything is written: the save on
// the card stays as it was.
TEST_F(Screens, MissingOrDamagedIconPackLeavesTheSaveAsItWas) {
    struct Case {
        const char* what;
        std::function<void(DiscEntry&)> change;   // of the pack's entry; none: the pack is left out
        const char* message;
    } cases[] = {
        {"missing", nullptr, "file 467 .*: a pack file without its header sector"},
        {"naming another icon file",
         [](DiscEntry& e) {
             e.make = [](int) {
                 DiscContent c;
                 c.entries = {{card_icon_sys()}, {card_icon_file()}};
                 std::memcpy(c.entries[0].data.data() + 0x144, "other\x1b.ico", 11);
                 return c;
             };
         },
         "icon pack \\(file 467\\) is damaged: its icon description names the icon file \"other\\\\x1b.ico\" at offset "
         "0x144"},
        {"three entries",
         [](DiscEntry& e) {
             e.make = [](int) {
                 DiscContent c;
                 c.entries = {{card_icon_sys()}, {card_icon_file()}, {{1, 2, 3}}};
                 return c;
             };
         },
         "file 467 .*: the pack holds 3 entries, more than the 2 words"},
    };
    make_save(0, {});
    std::vector<u8> old_icon = card_icon_file();
    old_icon[100] ^= 0x55;   // an older icon: still there afterwards
    write_file(card_dir(0) / "pelmar00.ico", old_icon);
    fs::remove(card_dir(0) / "icon.sys");
    const std::vector<u8> old_data = read_file(data_file(0));
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscSpec spec = test_disc_spec();
        for (auto it = spec.files.begin(); it != spec.files.end(); ++it)
            if (it->file_no == kCardIconPackFile) {
                if (c.change) c.change(*it);
                else spec.files.erase(it);
                break;
            }
        std::string disc = root + "/disc";
        DiscImage image;
        std::string err;
        ASSERT_TRUE(disc_image(spec, &image, &err) && disc_write(disc, image, &err)) << err;
        EXPECT_EXIT(
            {
                // Straight out, as exit() would also run the parent's clean-up
                // of the shared test disc.
                kx_set_fatal_handler([](const char* m) {
                    std::fprintf(stderr, "kestrax: fatal: %s\n", m);
                    std::fflush(stderr);
                    std::_Exit(2);
                });
                BgLoadInit();
                kx_adxf_reset();
                kx_adxt_reset();
                kx_adxf_set_latency(0);
                kx_disc_set_folders({disc});
                ps2CriadxInit();
                adxCreate();
                start();
                choose(1);
                answer(screen, 22, {kDecide});
            },
            ::testing::ExitedWithCode(2), c.message);
        fs::remove_all(disc);
        EXPECT_EQ(read_file(data_file(0)), old_data);
        EXPECT_EQ(read_file(card_dir(0) / "pelmar00.ico"), old_icon);
        EXPECT_FALSE(fs::exists(card_dir(0) / "icon.sys"));
    }
}

// A data file with a bad sum: "Load failed.", then the offer to write a new one.
TEST_F(Screens, DamagedDataFileIsReportedAndCanBeOverwritten) {
    make_save(0, {});
    std::vector<u8> img = read_file(data_file(0));
    img[100] ^= 1;
    write_file(data_file(0), img);
    start();
    choose(1);
    answer(screen, 0, {kDecide});
    answer(screen, 22, {kDecide});
    answer(screen, 9, {kLeft, kDecide});
    answer(screen, 13, {kDecide});
    EXPECT_EQ(mc_image_check(read_file(data_file(0)).data(), kMcImageSize), 1);
}

TEST_F(Screens, LoadSlotListRefusesEmptySlots) {
    Sys2->game_kind = 2;
    make_save(0, {2});
    start();
    choose(0);
    answer(screen, 26, {kDecide});
    answer(screen, 27, {});
    ASSERT_TRUE(run_until(screen, [] { return Mc->sub_step == 5; }));
    EXPECT_EQ(Mc->scr.campaign_slot, 0);           // last saved slot byte is 0
    press = kDecide;                               // slot 0 is empty: only the error sound
    frame(screen);
    EXPECT_EQ(Mc->sub_step, 5);
    press = kDown;
    frame(screen);
    press = kDown;
    frame(screen);
    press = kDecide;
    frame(screen);
    answer(screen, 19, {kDecide});
    answer(screen, 23, {kDecide});
    EXPECT_EQ(u8(OneWork.unit_list[0]._05), 0xA2);
}

class AutoSave : public CardTest {
protected:
    std::function<s32()> as = [] { return AutoSaveControl(); };
};

TEST_F(AutoSave, WritesOptionsAndKeepsSlots) {
    make_save(1, {4});
    kx_mc_insert(1);
    Sys2->autosave_ports = 2;
    CS_Option_Work.auto_save = 1;
    CS_Option_Work.timer_speed = 0x09;
    // The library has seen this card before (the auto-save card was committed).
    McServerCmd(kMcCmdInfo, 1, 0);
    for (int i = 0; i < 20 && (McServerCmdEndCk() || Mc->command); i++) McServer();
    Mc->replaced_bits = 0;
    AutoSaveControlInit();
    ASSERT_TRUE(run_until(as, [&] { return last != 0; }, 2000)) << int(Mc->mode) << " " << int(Mc->step) << " " << int(Mc->sub_step) << " msg " << int(Mc->scr.message) << " shown " << int(Mc->scr.message_shown);
    EXPECT_EQ(last & 5, 5);
    auto img = read_file(data_file(1));
    auto* im = reinterpret_cast<McSaveImage*>(img.data());
    EXPECT_EQ(im->option[2], 0x09);
    EXPECT_EQ(im->slot[4].one[0], 0xA4);
    EXPECT_EQ(CS_Option_Work.auto_save, 1);
}

TEST_F(AutoSave, SwappedCardTurnsItOffAndWritesNothing) {
    make_save(0, {});
    Sys2->autosave_ports = 1;
    Sys2->autosave_port = 1;
    CS_Option_Work.auto_save = 1;
    McServerCmd(kMcCmdInfo, 0, 0);
    for (int i = 0; i < 20 && (McServerCmdEndCk() || Mc->command); i++) McServer();
    Mc->replaced_bits = 0;
    kx_mc_insert_new(0, true);                     // another card
    AutoSaveControlInit();
    bool saw34 = false;
    ASSERT_TRUE(run_until(as, [&] { saw34 |= shown(34); return last != 0; }, 2000));
    EXPECT_TRUE(saw34);
    EXPECT_EQ(CS_Option_Work.auto_save, 0);
    EXPECT_EQ(Sys2->autosave_ports, 0);
    EXPECT_FALSE(fs::exists(card_dir(0)));
}

TEST_F(AutoSave, CampaignResultSkipsWhenOff) {
    CS_Option_Work.auto_save = 0;
    EXPECT_EQ(AutoSaveSub(), 1);
}
