/*
 * Runs the disc loaders against small discs built for the test and compares what arrives in
 * console memory, reached through ee_ptr. A test describes its files, mount makes them readable,
 * and a blocking call or the background reader places them at a console address. Background loads
 * need BgLoad called again and again with the V-blank clock moved on in between, since reads
 * finish by that clock. Bad data ends the process with exit code 2 and a message, so those cases
 * run inside EXPECT_EXIT, which uses a child process.
 */
#include <cstring>

#include "services/load_map.h"
#include "tests/services/disc/disc_fixture.h"

namespace {

// Two console addresses 0x400000 bytes (4 MiB) apart, far more than any successful load here
// writes, so groups placed at one cannot reach the other.
constexpr u32 D = 0x01000000, E = 0x01400000;

// No terminating zero is included. The string comparisons on loaded text rely on the zero padding
// of the file's last sector.
std::vector<u8> text_bytes(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

// Numbers below 688 come from an archive shared by all languages, built with language 0; from 688
// on, Sys->language picks the archive. With language 2, file 687 therefore still reads "lang 0"
// while 688 reads "lang 2".
TEST_F(DiscTest, FileNumbersPickTheArchiveByLanguage) {
    DiscSpec spec;
    for (s32 no : {687, 688, 700}) {
        spec.files.push_back({no, DiscKind::raw, 0, 0, "marker", [no](int lang) {
                                  return bytes_of(text_bytes("file " + std::to_string(no) + " lang " +
                                                             std::to_string(lang)));
                              }});
    }
    mount(spec);
    Sys->language = 2;
    struct { s32 no; const char* want; } cases[] = {
        {687, "file 687 lang 0"}, {688, "file 688 lang 2"}, {700, "file 700 lang 2"}};
    for (auto& c : cases) {
        // The text is a few bytes long, but the load returns whole sectors, here one of 2048
        // bytes.
        EXPECT_EQ(cpFileLoad(c.no, D), 2048) << c.no;
        EXPECT_STREQ(reinterpret_cast<const char*>(ee_ptr(D)), c.want) << c.no;
        // Clears the sector so that the next comparison sees only what the next load wrote.
        std::memset(ee_ptr(D), 0, 2048);
    }
    // A language switch changes what the numbers from 688 mean, nothing else.
    Sys->language = 4;
    cpFileLoad(700, D);
    EXPECT_STREQ(reinterpret_cast<const char*>(ee_ptr(D)), "file 700 lang 4");
    // The loads leave no file handle open behind them.
    EXPECT_EQ(adxf, nullptr);
}

TEST_F(DiscTest, WholeSectorsAreReadAndCounted) {
    mount({raw_file(5, pattern(3 * 2048 - 100, 5))});
    // Fills one sector more than the file needs, so that both the zero padding and an overrun show
    // up against 0xCC. The file has 6044 bytes, which rounds up to 3 sectors or 6144.
    std::memset(ee_ptr(D), 0xCC, 4 * 2048);
    u64 before = kx_vclock_vblanks();
    EXPECT_EQ(cpFileLoad(5, D), 6144);
    EXPECT_GE(kx_vclock_vblanks() - before, 2u);   // the read took its V-blanks
    auto want = pattern(3 * 2048 - 100, 5);
    EXPECT_EQ(std::memcmp(ee_ptr(D), want.data(), want.size()), 0);
    EXPECT_EQ(ee_ptr(D)[6143], 0);      // the rest of the last sector
    EXPECT_EQ(ee_ptr(D)[6144], 0xCC);   // nothing behind it
}

// The returned size and the end address count unpacked data rounded up to 2048: 10000 bytes become
// 5 sectors, 10240.
TEST_F(DiscTest, MeltFileUnpacksAndSetsItsEnd) {
    auto data = pattern(10000, 9);
    mount({melt_file(20, data)});
    EXPECT_EQ(cpMeltFileLoad(20, D), 10240);
    EXPECT_EQ(MeltFileEndAdrs, D + 10240);
    EXPECT_EQ(std::memcmp(ee_ptr(D), data.data(), data.size()), 0);
}

// Pack placement: one table of cases, run through the blocking and the background reader.
struct PackCase {
    const char* name;
    std::vector<PackEntry> entries;
    // Destinations on input, one word per entry: a nonzero word starts a new group there, and 0
    // continues behind the entry before it.
    std::vector<u32> table;
    // The same words after the load, now holding where each entry went, with 0 for an empty one.
    std::vector<u32> want_table;
    std::vector<std::pair<int, u32>> want_ends;   // PackFileEndAdrs entries that must change
};

// The seed varies the contents, so an entry placed at another entry's address fails the
// comparison.
PackEntry raw_entry(std::size_t n, u32 seed) { return {pattern(n, seed), Packing::none, false}; }
PackEntry packed_entry(std::size_t n, u32 seed, Packing p) { return {pattern(n, seed), p, false}; }
PackEntry empty_entry() { return {{}, Packing::none, true}; }

// Entries advance by their unpacked size rounded up to 2048. In the first case 4096 raw bytes at D
// are followed by 5000 unpacked bytes, which take 6144, so the group ends at D + 10240. In the
// second the empty entry carries E: its own word becomes 0, but the group still starts, and the
// next entry lands at E and ends at E + 6144.
std::vector<PackCase> pack_cases() {
    return {
        {"empty entry without a destination",
         {raw_entry(4096, 1), empty_entry(), packed_entry(5000, 2, Packing::meltw)},
         {D, 0, 0},
         {D, 0, D + 4096},
         {{0, D + 10240}}},
        {"empty entry starts a group",
         {raw_entry(4096, 1), empty_entry(), packed_entry(5000, 2, Packing::meltw)},
         {D, E, 0},
         {D, 0, E},
         {{0, D + 4096}, {1, E + 6144}}},
        {"both packing bits unpack with Meltw",
         {packed_entry(3000, 3, Packing::both), raw_entry(100, 4)},
         {D, 0},
         {D, D + 4096},
         {{0, D + 6144}}},
        {"Meltl entry; an exact multiple of 2,048 advances by that size",
         {packed_entry(4096, 5, Packing::meltl), raw_entry(2048, 6)},
         {D, 0},
         {D, D + 4096},
         {{0, D + 6144}}},
        // (A pack of no entries is damaged: DamagedPacksAreRefused.)
    };
}

// Compares the rewritten table, the group ends and the loaded bytes with the case. The fill
// pattern of ends must equal the one the caller puts into PackFileEndAdrs before loading; that is
// how a group end written by mistake is noticed.
void check_pack(const PackCase& c, const std::vector<u32>& table) {
    EXPECT_EQ(table, c.want_table) << c.name;
    u32 ends[16];
    for (int g = 0; g < 16; g++) ends[g] = 0xDEAD0000u + u32(g);
    for (auto& [g, v] : c.want_ends) ends[g] = v;
    for (int g = 0; g < 16; g++) EXPECT_EQ(PackFileEndAdrs[g], ends[g]) << c.name << " group " << g;
    for (std::size_t i = 0; i < c.entries.size(); i++) {
        // An empty entry has table word 0 and no bytes to compare.
        if (c.entries[i].empty) continue;
        EXPECT_EQ(std::memcmp(ee_ptr(table[i]), c.entries[i].data.data(), c.entries[i].data.size()), 0)
            << c.name << " entry " << i;
    }
}

TEST_F(DiscTest, PackPlacementBlockingAndBackground) {
    auto cases = pack_cases();
    std::vector<DiscEntry> files;
    for (std::size_t i = 0; i < cases.size(); i++) files.push_back(pack_file(s32(30 + i), cases[i].entries));
    mount(files);
    for (int bg = 0; bg < 2; bg++) {
        for (std::size_t i = 0; i < cases.size(); i++) {
            auto& c = cases[i];
            for (int g = 0; g < 16; g++) PackFileEndAdrs[g] = 0xDEAD0000u + u32(g);
            // A copy, because the loader writes the final addresses into the table and the case is
            // used again in the second pass.
            std::vector<u32> table = c.table;
            if (bg) {
                BgPackFileLoad(s32(30 + i), table.data(), s32(table.size()));
                // One step per V-blank until the status drops to 0. The limit of 100 turns a load
                // that never finishes into a failure instead of a hang.
                for (int f = 0; f < 100 && BgLoadStatus(); f++) {
                    BgLoad();
                    kx_vclock_advance_to_vblank();
                }
                ASSERT_EQ(BgLoadStatus(), 0) << c.name;
            } else {
                cpPackFileLoad(s32(30 + i), table.data(), s32(table.size()));
            }
            SCOPED_TRACE(bg ? "background" : "blocking");
            check_pack(c, table);
            EXPECT_EQ(adxf, nullptr);
        }
    }
}

// With a first word of 0 there is no group to continue, so the background reader falls back to
// kBgPackDefaultDst. The 100-byte first entry still takes a full sector, which puts the second
// 2048 further on.
TEST_F(DiscTest, BackgroundPackWithoutFirstDestinationStartsAtTheScratchArea) {
    mount({pack_file(40, {raw_entry(100, 1), raw_entry(100, 2)})});
    u32 table[2] = {0, 0};
    BgPackFileLoad(40, table);
    while (BgLoad()) kx_vclock_advance_to_vblank();
    EXPECT_EQ(table[0], kBgPackDefaultDst);
    EXPECT_EQ(table[1], kBgPackDefaultDst + 2048);
}

// ---- damaged and missing data ends the run with a message ---------------------

std::vector<u8> hand_pack(std::vector<u32> words, std::size_t data_sectors, u32 count_override = 0) {
    // One header sector, then the data sectors, all zero until filled in.
    std::vector<u8> p(2048 + data_sectors * 2048, 0);
    // An override of 0 means no override; a pack that counts 0 entries comes from an empty word
    // list.
    u32 count = count_override ? count_override : u32(words.size());
    std::memcpy(p.data(), &count, 4);
    // After the 4-byte count the header sector has room for (2048 - 4) / 4 = 511 words; more would
    // spill into the data.
    for (std::size_t i = 0; i < words.size() && i < 511; i++) std::memcpy(&p[4 + 4 * i], &words[i], 4);
    return p;
}

TEST_F(DiscTest, DamagedPacksAreRefused) {
    // Each entry is one sector, and every table word used with it is nonzero, so 17 groups start,
    // one more than the 16 allowed.
    std::vector<u32> seventeen_groups(17, 1);
    std::vector<u8> bad_stream(2048, 0xFF);   // all commands, distances before the start
    // A damaged pack, the table it is loaded with, which reader gets it, and a regular expression
    // for the message. The count cases use tables of 600 and 300 words, larger than the counts of
    // 512 and 200, so that the limit of the header or the reader is hit and not that of the table.
    struct Case {
        const char* name;
        std::vector<u8> file;
        std::vector<u32> table;
        bool blocking;
        const char* message;
    } cases[] = {
        {"count over the header", hand_pack({}, 0, 512), std::vector<u32>(600, D), true, "more than the 511"},
        {"count over the table", hand_pack({1, 1, 1}, 3), {D, 0}, true, "more than the 2 words"},
        {"count over the table (background)", hand_pack({1, 1, 1}, 3), {D, 0}, false, "more than the 2 words"},
        {"count over 127 (background)", hand_pack({}, 0, 200), std::vector<u32>(300, D), false, "more than the 127"},
        {"no entries", hand_pack({}, 0), {D}, true, "counts 0 entries; its reader needs 1"},
        {"no entries (background)", hand_pack({}, 0), {D}, false, "counts 0 entries; its reader needs 1"},
        {"17 groups", hand_pack(seventeen_groups, 17), std::vector<u32>(17, D), true, "more than 16 destination"},
        {"17 groups (background)", hand_pack(seventeen_groups, 17), std::vector<u32>(17, D), false,
         "more than 16 destination"},
        {"entry past the end of the file", hand_pack({5}, 1), {D}, true, "passes the end of file"},
        {"damaged packed entry", [&] {
             // An entry word holds the sector count in its low bits and packing flags at the top:
             // 0x40000001 is one packed sector.
             auto p = hand_pack({0x40000001}, 1);
             std::memcpy(&p[2048], bad_stream.data(), 2048);
             return p;
         }(), {D}, true, "pack entry 0: damaged packed data"},
        {"packed entry larger than the staging area", hand_pack({0x40000000 | 449}, 449), {D}, false,
         "more than the staging area"},
    };
    for (auto& c : cases) {
        // Gives each case a fresh fixture before it mounts its own disc; the test framework's own
        // TearDown then closes the last one.
        TearDown();
        SetUp();
        mount({raw_file(50, c.file)});
        std::vector<u32> table = c.table;
        // The child reaches exit(0) only if the reader accepted the pack, and that code fails the
        // expectation of 2.
        EXPECT_EXIT(
            {
                if (c.blocking) {
                    cpPackFileLoad(50, table.data(), s32(table.size()));
                } else {
                    BgPackFileLoad(50, table.data(), s32(table.size()));
                    for (int f = 0; f < 50; f++) {
                        BgLoad();
                        kx_vclock_advance_to_vblank();
                    }
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(2), c.message)
            << c.name;
    }
}

TEST_F(DiscTest, UnpackingNeverPassesTheEndOfItsLoadRegion) {
    std::vector<u8> zeros(64 * 1024, 0);   // packs to a few fill commands
    mount({melt_file(60, zeros)});
    constexpr u32 kFaces = 0x01A65C00;   // a region no other scene's region covers
    // Leaves 0x8000 bytes before the end of the region, half of the 0x10000 the file unpacks to.
    // The packed file itself is small, so it is the output that would cross the end.
    u32 near_end = load_region_end(kFaces) - 0x8000;
    EXPECT_EXIT(cpMeltFileLoad(60, near_end), ::testing::ExitedWithCode(2),
                "file 60 .*would run past the end of the load region \"pilot faces\"");
}

TEST_F(DiscTest, MissingFilesAndArchivesNameWhatWasTried) {
    mount({raw_file(1, {1, 2, 3})});
    // 688 is the first number of the language archives, so 693 asks for file 5 of an archive that
    // holds only 1.
    EXPECT_EXIT(cpFileLoad(688 + 5, D), ::testing::ExitedWithCode(2), "file 693 .*usa_data.afs.*holds only 1 files");
    DiscSpec spec;
    DiscImage image;
    std::string err;
    ASSERT_TRUE(disc_image(spec, &image, &err));
    ASSERT_TRUE(disc_write(dir, image, &err));
    ASSERT_EQ(std::remove((dir + "/HLX_DEMO/ger_data.afs").c_str()), 0);
    // Drops the state of the mount above, so that adxCreate has to look for the archives again in
    // the new folder list.
    kx_adxf_reset();
    kx_disc_set_folders({dir, dir + "/elsewhere"});
    EXPECT_EXIT(adxCreate(), ::testing::ExitedWithCode(2),
                "HLX_DEMO/ger_data.afs.* was not found; folders tried: '.*kx_disc_.*', '.*/elsewhere'");
}

TEST_F(DiscTest, DamagedArchiveIsRefusedAtItsPartitionLoad) {
    DiscImage image;
    std::string err;
    ASSERT_TRUE(disc_image(DiscSpec{}, &image, &err));
    ASSERT_TRUE(disc_write(dir, image, &err));
    std::vector<u8> bad = afs_build({std::vector<u8>(100, 1)});
    u32 huge = 0x7fffffff;
    // In an AFS header, the 4-byte mark, the file count and the offset of file 0 come first, which
    // puts the size of file 0 at byte 12.
    std::memcpy(&bad[12], &huge, 4);   // file 0 claims more bytes than the archive holds
    FILE* f = std::fopen((dir + "/HLX_DEMO/fre_data.afs").c_str(), "wb");
    std::fwrite(bad.data(), 1, bad.size(), f);
    std::fclose(f);
    kx_disc_set_folders({dir});
    EXPECT_EXIT(adxCreate(), ::testing::ExitedWithCode(2), "fre_data.afs.*is damaged: file 0 .*outside");
}

// The load prints the module's path, so the captured output shows which one index 2 selects.
TEST_F(DiscTest, ModulesLoadByIndex) {
    ::testing::internal::CaptureStdout();
    cpIopModuleLoad(2, 0, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "cdrom0:\\HLX_DEMO\\MODULE\\PADMAN.IRX;1\n");
}

TEST_F(DiscTest, StartupRegistersPartitionsAndTheFileCache) {
    mount(test_disc_spec());
    for (int p = 0; p < 7; p++) EXPECT_EQ(ADXF_GetPtStat(p), ADXF_PTSTAT_LOADED) << p;
    auto cached = kx_adxf_cached_files();
    ASSERT_EQ(cached.size(), 7u);
    EXPECT_EQ(cached[4], "HLX_DEMO/GER_DATA.AFS");
    EXPECT_EQ(tprm[3], 24);
    EXPECT_EQ(dv_fcprm.buffer_size, 1640);
}

TEST_F(DiscTest, TwoFilesOpenAtOnceReadIndependently) {
    mount({raw_file(1, pattern(4096, 1)), raw_file(2, pattern(2048, 2))});
    ADXF a = ADXF_OpenAfs(1, 1), b = ADXF_OpenAfs(1, 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ADXF_GetFsizeSct(a), 2);
    // ADXF_ReadNw only starts a read and returns; the data counts as there once the status is
    // READEND, two V-blanks later here.
    ADXF_ReadNw(a, 1, ee_ptr(D));
    ADXF_ReadNw(b, 1, ee_ptr(E));
    EXPECT_EQ(ADXF_GetStat(a), ADXF_STAT_READING);
    kx_vclock_advance_to_vblank();
    kx_vclock_advance_to_vblank();
    EXPECT_EQ(ADXF_GetStat(a), ADXF_STAT_READEND);
    EXPECT_EQ(ADXF_GetStat(b), ADXF_STAT_READEND);
    ADXF_ReadNw(a, 1, ee_ptr(D + 2048));   // the position advanced
    kx_adxf_set_latency(0);
    EXPECT_EQ(ADXF_GetStat(a), ADXF_STAT_READING);   // latency counts from the read's start
    kx_vclock_advance_to_vblank();
    kx_vclock_advance_to_vblank();
    EXPECT_EQ(ADXF_GetStat(a), ADXF_STAT_READEND);
    auto want = pattern(4096, 1);
    EXPECT_EQ(std::memcmp(ee_ptr(D), want.data(), 4096), 0);
    // Both sectors of the file have been read, so even one more is refused and the handle goes to
    // the error state.
    EXPECT_EQ(ADXF_ReadNw(a, 1, ee_ptr(D)), -1);   // past the end of the file
    EXPECT_EQ(ADXF_GetStat(a), ADXF_STAT_ERROR);
    EXPECT_NE(std::string(kx_adxf_last_error()).find("passes the end of file 1"), std::string::npos);
    int host_buffer[512];
    // Asks for 0 sectors because this file is already at its end: the request cannot fail for its
    // length, only for its address.
    EXPECT_EQ(ADXF_ReadNw(b, 0, host_buffer), -1);   // outside console memory
    ADXF_Close(a);
    ADXF_Close(b);
}

}  // namespace
