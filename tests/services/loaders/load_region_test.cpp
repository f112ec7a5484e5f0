// Every reader refuses a load that would run past the end of its load region
// (or that has no region), with a message naming the file and the region,
// before anything is written past the region's end.
#include "tests/services/disc/disc_fixture.h"
#include "tests/services/loaders/loader_fixture.h"

#include <functional>
#include <regex>

namespace {

// Sets up a small disc whose files overrun or exactly fill the 20 KB region at kIcons, then runs
// them through the blocking and background loaders. The 64 KB behind the region is filled with a
// marker byte that shows any stray write. One test goes through loads that must stop with a fatal
// message, caught by catch_fatal; the other checks that an exact fit ends with no message.
constexpr u32 kIcons = 0x0176D800;                          // "weapon icons", 20 KB
const u32 kIconsEnd = load_region_end(kIcons);

class LoadRegion : public DiscTest {
protected:
    void SetUp() override {
        DiscTest::SetUp();
        std::vector<DiscEntry> files;
        files.push_back(raw_file(1, pattern(24 * 1024, 1)));
        // Entry 0 fits; entry 1 starts 8 KB in, at 0x0176f800, and its 16 KB would end at
        // 0x01773800, 4 KB past the region's end.
        files.push_back(pack_file(2, {{pattern(8 * 1024, 2), Packing::none, false},
                                      {pattern(16 * 1024, 3), Packing::none, false}}));
        // One repeated byte packs small, so it is the unpacked 24 KB that overruns the region, not
        // the stored size.
        files.push_back(pack_file(3, {{std::vector<u8>(24 * 1024, 7), Packing::meltw, false}}));
        files.push_back(pack_file(4, {{std::vector<u8>(24 * 1024, 7), Packing::meltl, false}}));
        files.push_back(melt_file(5, std::vector<u8>(24 * 1024, 9)));
        files.push_back(raw_file(6, pattern(4 * 1024, 6)));
        // 4 KB plus 16 KB unpacked is exactly the region's 20 KB.
        files.push_back(pack_file(7, {{pattern(4 * 1024, 4), Packing::none, false},
                                      {std::vector<u8>(16 * 1024, 5), Packing::meltw, false}}));
        mount(files);
        // Filled once per test and not renewed between cases, so a stray write also fails every
        // later check in that test.
        std::memset(ee_ptr(kIconsEnd), 0xAB, 0x10000);
    }
    static bool past_end_untouched() {
        const u8* p = ee_ptr(kIconsEnd);
        for (u32 i = 0; i < 0x10000; i++)
            if (p[i] != 0xAB) return false;
        return true;
    }
};

TEST_F(LoadRegion, LoadsPastTheirRegionAreRefusedBeforeAnyWrite) {
    u32 table[2];
    struct Case {
        const char* name;
        std::function<void(bool)> load;   // blocking (false) or background (true)
        // A regular expression searched for anywhere in the fatal message, hence the escaped
        // parentheses.
        const char* message;
    } cases[] = {
        {"a file", [](bool bg) { bg ? void(BgFileLoad(1, kIcons)) : void(cpFileLoad(1, kIcons)); },
         "file 1 \\(file 1 of HLX_DEMO/afs_data.afs, partition 1\\): 24576 bytes at 0x0176d800 would run past the "
         "end of the load region \"weapon icons\" \\(0x01772800\\)"},
        {"a pack entry",
         [&](bool bg) {
             table[0] = kIcons;
             // Zero places the entry right behind the one before. It is set again on each run
             // because the loader writes the address it chose back into the table.
             table[1] = 0;
             bg ? void(BgPackFileLoad(2, table)) : void(cpPackFileLoad(2, table));
         },
         "pack entry 1: 16384 bytes at 0x0176f800 would run past the end of the load region \"weapon icons\""},
        {"a Meltw pack entry",
         [&](bool bg) {
             table[0] = kIcons;
             bg ? void(BgPackFileLoad(3, table, 1)) : void(cpPackFileLoad(3, table, 1));
         },
         "pack entry 0: the data unpacked at 0x0176d800 would run past the end of the load region \"weapon icons\""},
        {"a Meltl pack entry",
         [&](bool bg) {
             table[0] = kIcons;
             bg ? void(BgPackFileLoad(4, table, 1)) : void(cpPackFileLoad(4, table, 1));
         },
         "pack entry 0: the data unpacked at 0x0176d800 would run past the end of the load region"},
        {"a packed file", [](bool bg) { bg ? void(BgMeltFileLoad(5, kIcons)) : void(cpMeltFileLoad(5, kIcons)); },
         "file 5 .*the data unpacked at 0x0176d800 would run past the end of the load region \"weapon icons\""},
        {"a destination in no region", [](bool bg) { bg ? void(BgFileLoad(6, 0x01F80000)) : void(cpFileLoad(6, 0x01F80000)); },
         "file 6 .*the destination 0x01f80000 lies in no load region"},
        {"a destination past the regions' end in another view",
         [](bool bg) { bg ? void(BgFileLoad(6, 0x21F80000)) : void(cpFileLoad(6, 0x21F80000)); },
         "lies in no load region"},
    };
    for (auto& c : cases) {
        for (bool bg : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (bg ? " (background)" : " (blocking)"));
            // The polling is inside the catch too, since a background load may only fail once
            // BgLoad works on it.
            const std::string m = catch_fatal([&] {
                c.load(bg);
                // The limit of 200 frames ends a load that never finishes; the message is then
                // empty and the match below fails.
                for (int f = 0; f < 200 && BgLoadStatus(); f++) {
                    BgLoad();
                    kx_vclock_advance_to_vblank();
                }
            });
            EXPECT_TRUE(std::regex_search(m, std::regex(c.message))) << m;
            EXPECT_TRUE(past_end_untouched());
            // The fatal handler jumps out of the load midway, so a request may still be queued
            // when the next case starts.
            BgLoadStop();
        }
    }
}

TEST_F(LoadRegion, ALoadThatFillsItsRegionExactlyIsTaken) {
    // 4 KB at 4 KB before the end; a 4 KB entry and a 16 KB packed one filling the region.
    EXPECT_EQ(catch_fatal([] { cpFileLoad(6, kIconsEnd - 4096); }), "");
    for (bool bg : {false, true}) {
        u32 table[2] = {kIcons, 0};
        EXPECT_EQ(catch_fatal([&] {
                      if (!bg) cpPackFileLoad(7, table);
                      if (bg) BgPackFileLoad(7, table);
                      while (BgLoad()) kx_vclock_advance_to_vblank();
                  }),
                  "");
        // The zero was replaced by the address behind entry 0: 0x0176d800 + 0x1000 = 0x0176e800.
        EXPECT_EQ(table[1], kIconsEnd - 16 * 1024);
        EXPECT_EQ(PackFileEndAdrs[0], kIconsEnd);
    }
    EXPECT_TRUE(past_end_untouched());
}

}  // namespace
