// The fuzz targets' seed corpora are made here. The test checks that the
// committed seeds are what this code makes; with KX_UPDATE_CORPUS=1 it writes
// them (run from the build: KX_UPDATE_CORPUS=1 build/test_disc --gtest_filter='FuzzCorpus.*').
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <map>

#include "engine/model.h"
#include "tests/services/disc/disc_fixture.h"
#include "tools/lib/melt_pack.h"
#include "tests/common/test_paths.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::vector<u8>>>;

// Builds the named seeds of one fuzz target. The result must be the same on every run, because the
// test compares it byte for byte with the committed files; an unknown target gives an empty list.
Seeds seeds_for(const std::string& target) {
    Seeds s;
    std::vector<u8> zeros(3000, 0), text(200);
    for (std::size_t i = 0; i < text.size(); i++) text[i] = u8("abcabcabd"[i % 9]);
    if (target == "fuzz_meltw" || target == "fuzz_meltl") {
        bool w = target == "fuzz_meltw";
        auto pack = [&](const std::vector<u8>& d) { return w ? melt_pack_w(d.data(), d.size()) : melt_pack_l(d.data(), d.size()); };
        s.push_back({"pattern", pack(pattern(1500, 1))});
        s.push_back({"zeros", pack(zeros)});
        s.push_back({"text", pack(text)});
        s.push_back({"end_only", w ? std::vector<u8>{0, 0x80, 0, 0, 0, 0} : std::vector<u8>(16, 0)});
    } else if (target == "fuzz_pack") {
        std::vector<u8> p;
        std::string err;
        pack_build({{pattern(3000, 2), Packing::none, false}, {{}, Packing::none, true},
                    {pattern(5000, 3), Packing::meltw, false}, {pattern(2000, 4), Packing::meltl, false},
                    {text, Packing::both, false}},
                   &p, &err);
        // push_back copies p, so the next pack_build can reuse the buffer without changing this
        // seed.
        s.push_back({"mixed", p});
        pack_build({}, &p, &err);
        s.push_back({"empty", p});
        std::vector<u8> many(2048, 0);
        // A single sector made by hand: 20 in the first byte, then twenty zero words at offsets 4
        // to 80.
        many[0] = 20;
        for (int i = 0; i < 20; i++) many[4 + 4 * i] = 0;
        s.push_back({"twenty_empty", many});
    } else if (target == "fuzz_pmf") {
        // The test disc's models: of every file or pack entry that the
        // container check takes, the smallest of each part count.
        constexpr u32 kAt = 0x01000000;
        kx_log_set_quiet(true);
        std::map<u32, std::pair<std::string, std::vector<u8>>> by_parts;
        auto consider = [&](const std::string& name, const std::vector<u8>& b) {
            // The lower bound also keeps the read of the word at offset 4 inside the data; the
            // upper bound is 1 MiB.
            if (b.size() < 16 || b.size() > (1u << 20)) return;
            // cpPmfCheck takes an address in the emulated memory, so each candidate is first
            // copied to the same place there.
            std::memcpy(ee_ptr(kAt), b.data(), b.size());
            if (!cpPmfCheck(kAt, u32(b.size()), kPmfMaxParts)) return;
            auto& best = by_parts[ee_ld32(b.data() + 4)];
            // A part count seen for the first time has an empty entry and takes any candidate.
            // After that only a strictly smaller one replaces it, so among equal sizes the first
            // found stays.
            if (best.second.empty() || b.size() < best.second.size()) best = {name, b};
        };
        for (auto& f : test_disc_spec().files) {
            DiscContent c = f.make(0);
            std::string name = "file" + std::to_string(f.file_no);
            consider(name, c.bytes);
            // A pack has entries and no bytes of its own, so the call above drops it by size and
            // its entries are tried here, named like file12_0.
            for (std::size_t i = 0; i < c.entries.size(); i++)
                consider(name + "_" + std::to_string(i), c.entries[i].data);
        }
        // The map is ordered by part count, so the seeds come out in a fixed order.
        for (auto& [parts, seed] : by_parts) s.push_back(seed);
    } else if (target == "fuzz_afs") {
        s.push_back({"three", afs_build({pattern(100, 1), std::nullopt, pattern(5000, 2)})});
        s.push_back({"none", afs_build({})});
    }
    return s;
}

TEST(FuzzCorpus, CommittedSeedsAreTheGeneratedOnes) {
    // Only the variable's presence counts, so even an empty value or 0 turns on rewriting.
    bool update = std::getenv("KX_UPDATE_CORPUS") != nullptr;
    for (const char* t : {"fuzz_meltw", "fuzz_meltl", "fuzz_pack", "fuzz_afs", "fuzz_pmf"}) {
        for (auto& [name, bytes] : seeds_for(t)) {
            std::string tests = KX_TEST_DATA;   // <source>/tests/data
            // Drops the last path component, so <source>/tests/data becomes <source>/tests, from
            // which the corpus path is built.
            tests.resize(tests.rfind('/'));
            std::string path = tests + "/fuzz/corpus/" + t + "/" + name;
            if (update) {
                // The target's folder must already exist, since ofstream creates files but not
                // folders.
                std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            // A seed file that is absent reads as no bytes, and so fails the comparison with any
            // seed that has some.
            std::vector<u8> have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(have, bytes) << path << " differs from what the test makes (KX_UPDATE_CORPUS=1 rewrites it)";
        }
    }
}

}  // namespace
