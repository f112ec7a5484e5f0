// Every texture pack of the test disc loads through the game's pack loader:
// each file and pack entry, in the common archive and every language archive,
// that has a texture pack's form (entry count, sector words, a TIM2 picture
// first), and the entries the game always reads as texture packs, whatever
// they hold.
#include "services/load_tables.h"
#include "tests/services/loaders/loader_fixture.h"
#include "tools/lib/disc_build.h"
#include "tools/lib/disc_units.h"

namespace {

constexpr u32 kScratch = 0x01000000;         // where each pack is loaded
constexpr std::size_t kScratchRoom = 0x00800000;

bool picture_magic(const std::vector<u8>& b, std::size_t at) {
    return at + 4 <= b.size() && (std::memcmp(b.data() + at, "TIM2", 4) == 0 || std::memcmp(b.data() + at, "CLT2", 4) == 0);
}

// The form of a texture pack: 1 to 511 entries, no entry word 0, every entry
// starting inside the bytes, a picture first.
bool texture_pack_form(const std::vector<u8>& b) {
    if (b.size() < kPackHeaderBytes + 16) return false;
    u32 count;
    std::memcpy(&count, b.data(), 4);
    if (count == 0 || count > u32(kPackMaxEntries)) return false;
    u64 at = kPackHeaderBytes;
    for (u32 i = 0; i < count; i++) {
        if (at >= b.size()) return false;
        u32 sectors;
        std::memcpy(&sectors, b.data() + 4 + 4 * i, 4);
        if (sectors == 0) return false;
        at += u64(sectors) * 2048;
    }
    return picture_magic(b, kPackHeaderBytes);
}

class TexturePacks : public LoaderTest {
protected:
    // Loads the pack with the game's loader; the number of pictures it took, or -1.
    static int load(const std::vector<u8>& pack) {
        if (pack.size() > kScratchRoom) return -2;
        std::memset(ee_ptr(kScratch), 0, kScratchRoom);
        std::memcpy(ee_ptr(kScratch), pack.data(), pack.size());
        cpVramClearEX();
        next_frame();
        static VramW* table[kPackMaxEntries * kTim2MaxLevels];
        std::memset(table, 0, sizeof table);
        Tim2PackInfo info{};
        if (!cpTim2PackLoad(kScratch, table, &info)) return -1;
        for (int i = 0; i < info.count * info.levels; i++)
            if (!table[i] || !table[i]->pixels) return -1;
        return info.count;
    }
};

TEST_F(TexturePacks, EveryTexturePackOfTheDiscLoads) {
    const DiscSpec spec = test_disc_spec();
    int packs = 0;
    for (const DiscEntry& f : spec.files) {
        const int languages = f.file_no >= 688 ? 5 : 1;
        for (int lang = 0; lang < languages; lang++) {
            const DiscContent c = f.make(lang);
            std::vector<std::pair<std::string, const std::vector<u8>*>> blobs;
            if (f.kind == DiscKind::pack)
                for (std::size_t e = 0; e < c.entries.size(); e++) blobs.push_back({"entry " + std::to_string(e), &c.entries[e].data});
            else
                blobs.push_back({"file", &c.bytes});
            for (auto& [name, b] : blobs) {
                if (!texture_pack_form(*b)) continue;
                packs++;
                u32 count;
                std::memcpy(&count, b->data(), 4);
                EXPECT_EQ(load(*b), int(count)) << "file " << f.file_no << " (" << f.what << "), " << name << ", language " << lang;
            }
        }
    }
    EXPECT_GT(packs, 400);
}

// What the loaders read as texture packs whatever the file or entry holds:
// a single picture there is refused at load. (file, entry; -1 the file
// itself), and the pictures of the result picture packs.
TEST_F(TexturePacks, TheEntriesTheGameReadsAsPacksArePacks) {
    struct Case {
        s32 file;
        int entry;
        int pictures;   // -1 any
    };
    std::vector<Case> cases = {
        {kCockpitPack, 0, -1},         {kCockpitPack, 1, 4},          {kCockpitPackLink, 0, -1},
        {kCockpitPackLink, 1, 4},      {kCockpitPackTutorial, 0, -1}, {kCockpitPackTutorial, 1, 4},
        {kBasicTextureFile, -1, -1},
    };
    for (const EffectModelRow& r : effect_model_data)
        if (r.id >= 0 && r.texture_file) cases.push_back({r.texture_file, -1, -1});
    for (s32 k = 0; k < kEnemyKinds; k++) cases.push_back({em_pzz_data_tbl(k), 1, -1});
    for (s32 st = 0; st < kStages; st++)
        for (int e = 5; e < 10; e++)
            if (stage_has_entry(st, e)) cases.push_back({stage_load_data2(st), e, -1});
    for (const Case& c : cases) {
        for (int lang = 0; lang < (c.file >= 688 ? 5 : 1); lang++) {
            const std::vector<u8> b = disc_bytes(c.file, c.entry, lang);
            SCOPED_TRACE(testing::Message() << "file " << c.file << " entry " << c.entry << " language " << lang);
            ASSERT_TRUE(texture_pack_form(b));
            const int n = load(b);
            if (c.pictures > 0) {
                EXPECT_EQ(n, c.pictures);
            } else {
                EXPECT_GT(n, 0);
            }
        }
    }
    EXPECT_GT(cases.size(), 30u);
}

}  // namespace
