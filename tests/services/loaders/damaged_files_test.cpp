// Disc files that cannot be what they claim, each put in place of its file on
// a copy of the test disc and read by its own reader: an empty or short
// header gives one line naming the file, its pack entry and the reason. A
// pack the loaders cannot do without (the hit data, a stage pack) ends the
// run; a floor, sound pack or enemy motion file is refused and the game goes
// on without it.
#include <functional>

#include "opponents/em_mot.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "tests/services/loaders/loader_fixture.h"
#include "world/floor.h"
#include "world/obj_work.h"

namespace {

using Bytes = std::vector<u8>;

u32 le32(const Bytes& b, std::size_t at) {
    u32 v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void put32(Bytes& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }

// A file of the test disc changed by `change` (for a pack, its entries).
struct Damage {
    s32 file_no;
    std::function<void(DiscContent&)> change;
    bool raw = false;   // written as a plain file (a pack's header made by hand)
};

// The test disc with these files changed, written once per process.
std::string damaged_disc(const char* name, const std::vector<Damage>& damages) {
    DiscSpec spec = test_disc_spec();
    for (const Damage& d : damages)
        for (auto& f : spec.files)
            if (f.file_no == d.file_no) {
                auto make = f.make;
                auto change = d.change;
                f.make = [make, change](int language) {
                    DiscContent c = make(language);
                    change(c);
                    return c;
                };
                if (d.raw) {
                    f.kind = DiscKind::raw;
                    f.load_at = f.region_end = 0;
                }
            }
    char tmpl[] = "/tmp/kx_damaged_XXXXXX";
    std::string dir = std::string(::mkdtemp(tmpl)) + "/" + name;
    DiscImage image;
    std::string err;
    if (!disc_image(spec, &image, &err) || !disc_write(dir, image, &err)) ADD_FAILURE() << err;
    static std::vector<std::string> made;
    if (made.empty())
        std::atexit([] {
            for (auto& d : made) std::filesystem::remove_all(std::filesystem::path(d).parent_path());
        });
    made.push_back(dir);
    return dir;
}

void zeros(DiscContent& c, std::size_t n) {
    c.entries.clear();
    c.bytes.assign(n, 0);
}

// Every file of both discs: all zero on the first; on the second a short
// header (too few entries, too few motions, an empty row count) or a flipped
// byte.
const std::string& zero_disc() {
    static const std::string d = damaged_disc(
        "zero", {{kHitPackFile, [](DiscContent& c) { zeros(c, 2048); }, true},
                 {stage_load_data2(1), [](DiscContent& c) { zeros(c, 2048); }, true},
                 {stage_load_data2(2),
                  [](DiscContent& c) {
                      Bytes& floor = c.entries.at(kStageFloorEntry).data;
                      std::fill(floor.begin(), floor.end(), u8(0));
                  }},
                 {415, [](DiscContent& c) { std::fill(c.bytes.begin(), c.bytes.end(), u8(0)); }},
                 {kEnemyMotionFile, [](DiscContent& c) { std::fill(c.bytes.begin(), c.bytes.end(), u8(0)); }}});
    return d;
}

const std::string& short_disc() {
    static const std::string d = damaged_disc(
        "short", {{kHitPackFile, [](DiscContent& c) { c.entries.resize(1); }},
                  {stage_load_data2(1), [](DiscContent& c) { c.entries.resize(kStageFloorEntry); }},
                  {stage_load_data2(2),
                   [](DiscContent& c) {
                       Bytes& floor = c.entries.at(kStageFloorEntry).data;
                       put32(floor, kFloorLead + 4, 0);   // no cells along X
                   }},
                  {415,
                   [](DiscContent& c) {
                       // The second part's offset with a bit of its third byte flipped.
                       put32(c.bytes, 8, le32(c.bytes, 8) ^ 0x00010000u);
                   }},
                  {kEnemyMotionFile, [](DiscContent& c) { put32(c.bytes, 8, 0); }}});   // motions 0 and 1 only
    return d;
}

class DamagedFiles : public LoaderTest {
protected:
    void mount(const std::string& dir) {
        kx_adxf_reset();
        kx_disc_set_folders({dir});
        ps2CriadxInit();
        adxCreate();
    }
    // What the reader wrote to the log, or the fatal message it ended with.
    static std::string read_with_log(const std::function<void()>& read, std::string* fatal) {
        kx_log_set_quiet(false);
        ::testing::internal::CaptureStderr();
        *fatal = catch_fatal(read);
        std::string log = ::testing::internal::GetCapturedStderr();
        kx_log_set_quiet(true);
        return log;
    }
    static void load_stage(s32 stage) {
        Sys->stage_no = s8(stage);
        Sys->space_stage = 0;
        Game_Stage_load();
        ASSERT_TRUE(run_queue());
    }
};

TEST_F(DamagedFiles, EmptyAndShortHeadersAreNamedWithTheirFileAndReason) {
    constexpr int kBank = 1;   // the common sound bank
    const std::string common = " (file %d of HLX_DEMO/afs_data.afs, partition 1)";
    auto named = [&](int file) {
        char t[96];
        std::snprintf(t, sizeof t, ("file %d" + common).c_str(), file, file);
        return std::string(t);
    };
    const std::function<void()> hit = [] { Game_HitData_load(); };
    const std::function<void()> stage1 = [] { load_stage(1); };
    const std::function<void()> floor2 = [] {
        load_stage(2);
        next_frame();
        Game_Stage_Set();
    };
    const std::function<void()> sound = [] {
        cpFileLoad(415, kSndCommonPackStage);
        qvsndPackLoad(kSndCommonPackStage, kBank);
    };
    const std::function<void()> motion = [] {
        cpFileLoad(kEnemyMotionFile, kStandbyEnemyMotion);
        EmMotInit(kStandbyEnemyMotion);
    };
    char at[64];
    auto where = [&](u32 addr) {
        std::snprintf(at, sizeof at, ", at 0x%08x", addr);
        return std::string(at);
    };
    struct Case {
        const char* name;
        const std::string& disc;
        const std::function<void()>& read;
        bool fatal;
        std::string said;   // the fatal message, or the log line
    } cases[] = {
        {"hit pack of zeros", zero_disc(), hit, true,
         named(0) + ": the pack header counts 0 entries; its reader needs 2"},
        {"hit pack of one entry", short_disc(), hit, true,
         named(0) + ": the pack header counts 1 entries; its reader needs 2"},
        {"stage pack of zeros", zero_disc(), stage1, true,
         named(339) + ": the pack header counts 0 entries; its reader needs 11"},
        {"stage pack without its floor entry", short_disc(), stage1, true,
         named(339) + ": the pack header counts 10 entries; its reader needs 11"},
        {"floor grid of zeros", zero_disc(), floor2, false,
         "[floor] the floor grid of " + named(340) + ", pack entry 10" + where(kStageFloorArea) +
             " is refused: an empty grid (0 x 0 cells) for a ground stage; no floor is published\n"},
        {"floor grid of no columns", short_disc(), floor2, false,
         "[floor] the floor grid of " + named(340) + ", pack entry 10" + where(kStageFloorArea) +
             " is refused: an empty grid (0 x " + std::to_string(le32(disc_bytes(340, kStageFloorEntry), kFloorLead)) +
             " cells) for a ground stage; no floor is published\n"},
        {"sound pack of zeros", zero_disc(), sound, false,
         "[snd] the sound pack of " + named(415) + where(kSndCommonPackStage) +
             " is refused: it has no sound records; bank 1 plays nothing\n"},
        {"sound pack with a flipped header byte", short_disc(), sound, false,
         "[snd] the sound pack of " + named(415) + where(kSndCommonPackStage) +
             " is refused: a part runs past the end of the file; bank 1 plays nothing\n"},
        {"enemy motion file of zeros", zero_disc(), motion, false,
         "[opponents] the enemy motion file of " + named(52) + where(kStandbyEnemyMotion) +
             " is refused: it holds 0 motions, the figures play 4; the figures stand still\n"},
        {"enemy motion file of two motions", short_disc(), motion, false,
         "[opponents] the enemy motion file of " + named(52) + where(kStandbyEnemyMotion) +
             " is refused: it holds 2 motions, the figures play 4; the figures stand still\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        mount(c.disc);
        // What the readers held before: a refused file leaves none of it behind.
        qsb2[kBank][3] = QsbEntry{1, 1, 1, 1};
        std::string fatal;
        const std::string log = read_with_log(c.read, &fatal);
        if (c.fatal) {
            EXPECT_EQ(fatal, c.said) << log;
            continue;
        }
        EXPECT_EQ(fatal, "");
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        // One line for the file, and the game goes on without it.
        EXPECT_EQ(log.find(c.said), log.rfind(c.said)) << log;
        if (&c.read == &floor2) {
            EXPECT_EQ(floor_grid(), nullptr);
        }
        if (&c.read == &sound) {
            EXPECT_EQ(qsb2[kBank][3].present, 0);
        }
        if (&c.read == &motion) {
            ObjWork w{};
            em_kf(&w)->kf_set = kStandbyEnemyMotion;
            EmMotSet(&w, 1, 0);
            EXPECT_EQ(em_kf(&w)->kf_keys, 0u);
        }
    }
}

}  // namespace
