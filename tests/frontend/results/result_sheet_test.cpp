// The result picture pack of the test disc against the one- and two-player
// result overlays: the pack (entry 1 of the cockpit packs) loads into the
// cockpit texture words as the battle end loads it, every picture of the
// sheets has texels, and every sprite the overlays draw from it, through the
// pages, the ranking, the continue count, the game over and the retry window,
// reads texels that are there; the small unit pictures of the ranking page
// fill the rectangles it draws them from.
#include <set>
#include <tuple>

#include "battle/one_work.h"
#include "battle/stage_model_tbl.h"
#include "engine/random.h"
#include "frontend/result.h"
#include "frontend/result_layout.h"
#include "frontend/result_sheet.h"
#include "frontend/result_work.h"
#include "services/battle_loaders.h"
#include "services/load_tables.h"
#include "services/pad.h"
#include "tests/services/loaders/loader_fixture.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

constexpr s16 kPsmT4 = 0x14;

// Whether texel (x, y) of a 4-bit picture with a 32-bit CLUT is drawn (its colour's alpha is not 0).
bool opaque(const VramW& r, int x, int y) {
    const u8 byte = ee_ptr(r.pixels)[(std::size_t(y) * std::size_t(r.width) + std::size_t(x)) / 2];
    const int index = (x & 1) ? byte >> 4 : byte & 15;
    return ee_ptr(r.clut_data)[4 * index + 3] != 0;
}

// Drawn texels in the rectangle [u0, u1) x [v0, v1) (either corner first; a
// rectangle of no height or width reads its one row or column).
int drawn_texels(const VramW& r, int u0, int v0, int u1, int v1, bool first_only = false) {
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    if (u0 == u1) u1++;
    if (v0 == v1) v1++;
    int n = 0;
    for (int y = v0; y < v1; y++)
        for (int x = u0; x < u1; x++)
            if (x >= 0 && y >= 0 && x < r.width && y < r.height && opaque(r, x, y) && (++n, first_only)) return n;
    return n;
}

struct Sprite {
    u32 texture;
    s16 u0, v0, u1, v1;
};

// The textured sprites linked into the cockpit layer, walked as the layer's
// renderer walks it.
std::vector<Sprite> cockpit_sprites() {
    std::vector<Sprite> out;
    u32 at = Ot_work[Ot_Cockpit].bucket_adr;
    for (int steps = 0; steps < 100000; steps++) {
        const u32 link = ee_ld32(ee_ptr(at));
        if (link >> 28 == kLinkEnd) break;
        if (link >> 28 == kLink2D) {
            const u32 flags = ee_ld32(ee_ptr(at + 4));
            if ((flags >> 18 & 63) == 24 && (flags & kPrimTextured)) {
                const u32 a = ee_ld32(ee_ptr(at + 0x18)), b = ee_ld32(ee_ptr(at + 0x24));
                out.push_back({ee_ld32(ee_ptr(at + 8)), s16(a), s16(a >> 16), s16(b), s16(b >> 16)});
            }
        }
        at = link & 0x0fffffffu;
    }
    return out;
}

class ResultSheet : public LoaderTest {
protected:
    VramW* records[kCockpitTexWords] = {};

    void SetUp() override {
        LoaderTest::SetUp();
        PlayerWorkInit();
        RndInit();
    }

    // The pack of a language's cockpit pack, loaded where the battle end
    // finds it and uploaded into the cockpit texture words as it does.
    void load_pack(int language, s32 file = kCockpitPack) {
        const std::vector<u8> pack = disc_bytes(file, 1, language);
        ASSERT_FALSE(pack.empty());
        ASSERT_LE(pack.size(), kResultPictureArea - kCockpitDataArea) << "the pack overruns its region";
        std::memcpy(ee_ptr(kCockpitDataArea), pack.data(), pack.size());
        next_frame();
        static VramW* table[kPackMaxEntries * kTim2MaxLevels];
        std::memset(table, 0, sizeof table);
        Tim2PackInfo info{};
        ASSERT_EQ(cpTim2PackLoad(kCockpitDataArea, table, &info), 1);
        ASSERT_EQ(info.count, result_sheet::kSlots);
        for (int i = 0; i < kCockpitTexWords; i++) {
            records[i] = table[i];
            cockpit_texture_set(i, table[i] ? ee_addr(table[i]) : 0);
        }
    }

    // Statistics that make every row count to something.
    static void stats(int slot, int seed) {
        PlWork* u = pl_work(slot);
        for (int i = 0; i < 6; i++) u->res_destroyed[0][i] = s8((seed + 3 * i) % 10);
        u->res_hits = s16(7 + seed);
        u->res_attacks = s16(13 + seed);
        u->res_aimed_at = s16(9);
        u->res_hits_taken = s16(seed % 9);
        u->res_kills = s16(seed % 4);
    }

    std::set<std::tuple<int, int, int, int, int>> seen;   // slot and rectangle of every sprite read (but the noise)
    int checked[result_sheet::kSlots] = {};

    // One frame of the result list, then every element that asked to be
    // drawn is drawn and the sprites it made are checked.
    void frame_and_check(const char* what) {
        for (ObjWork* w = WorkMoveHead[kResultList]; w; w = w->next) w->trans_req = 0;
        WorkMove(kResultList);
        Otwork_init();
        for (ObjWork* w = WorkMoveHead[kResultList]; w; w = w->next)
            if (w->alive && w->trans_req == 2 && w->trans) w->trans(w);
        for (const Sprite& s : cockpit_sprites()) {
            int slot = -1;
            for (int i = 0; i < result_sheet::kSlots; i++)
                if (s.texture && s.texture == ee_addr(records[i])) slot = i;
            if (slot < 0) continue;   // the name picture or a small unit picture
            checked[slot]++;
            if (slot != result_sheet::kNoise) seen.insert({slot, s.u0, s.v0, s.u1, s.v1});
            EXPECT_GT(drawn_texels(*records[slot], s.u0, s.v0, s.u1, s.v1, true), 0)
                << what << ": slot " << slot << " (" << s.u0 << ", " << s.v0 << ")-(" << s.u1 << ", " << s.v1 << ")";
        }
    }

    // Through the pages (their count skipped halfway), then each battle-end
    // state; the continue count through 9 to 0.
    void run_states(int players, const char* what) {
        for (int f = 0; f < 30; f++) frame_and_check(what);
        Sys->skip_req = 1;
        for (int f = 0; f < 30; f++) frame_and_check(what);
        Sys->skip_req = 0;
        for (s8 state = 1; state <= 6; state++) {
            for (int p = 0; p < players; p++) Sys2->cont_disp[p] = state;
            for (int f = 0; f < (state == 1 ? 10 : 30); f++) {
                for (int p = 0; p < players; p++) Sys2->cont_count[p] = s8(9 - f % 10);
                if (state == 6) Sys2->retry_choice[0] = s8(f / 8 % 2);
                frame_and_check(what);
            }
        }
    }

    void reset_pools() {
        WorkInitAll();
        for (u8& o : Sys->result_order) o = 255;
        for (s8& p : Sys->result_pic) p = -1;
        std::memset(Tsw, 0, sizeof Tsw);
        std::memset(cock04_scroll_ok, 0, sizeof cock04_scroll_ok);
        std::memset(cock04_scroll_pos, 0, sizeof cock04_scroll_pos);
        std::memset(cock04_ud_flag, 0, sizeof cock04_ud_flag);
        for (int p = 0; p < 2; p++) Sys2->cont_disp[p] = 0, Sys2->cont_count[p] = 10, Sys2->retry_choice[p] = 0;
        Sys->skip_req = Sys->skip_ok = 0;
        Sys2->time_limit_no = 2;
        Sys->time_sec = 57;
        Sys->time_frames = 21;
    }
};

TEST_F(ResultSheet, EveryPictureOfTheSheetsHasTexelsInEveryLanguage) {
    using namespace result_sheet;
    for (int language = 0; language < 5; language++) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        load_pack(language);
        for (int s = 0; s < kSlots; s++) {
            ASSERT_NE(records[s], nullptr) << s;
            EXPECT_EQ(records[s]->psm, kPsmT4) << s;
            EXPECT_EQ(records[s]->width, kSlotW[s]) << s;
            EXPECT_EQ(records[s]->height, kSlotH[s]) << s;
        }
        for (int s = kSlots; s < kCockpitTexWords; s++) EXPECT_EQ(records[s], nullptr) << s;
        for (int i = 0; i < kPics; i++) {
            const Pic p = pic(i);
            const Rect r = place(i);
            const int n = drawn_texels(*records[p.slot], r.u, r.v, r.u + r.w, r.v + r.h);
            EXPECT_GT(n, 0) << "picture " << i << " \"" << p.words << "\" at (" << r.u << ", " << r.v << ")";
            // Words and digits are a few strokes, not a filled box; shapes and the noise fill more.
            if (p.shape == kDrawWords) {
                EXPECT_LT(n, r.w * r.h * 3 / 4) << "picture " << i;
            }
        }
    }
}

TEST_F(ResultSheet, EverySpriteOfTheOnePlayerPagesReadsTexels) {
    load_pack(0);
    struct Case {
        s8 kind;       // arcade, free battle, campaign
        int classes;   // classes shown (the class row is the arcade's alone)
    } cases[] = {{0, 15}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        for (int cls = 0; cls < c.classes; cls++) {
            const std::string what = "kind " + std::to_string(c.kind) + " class " + std::to_string(cls);
            reset_pools();
            Sys2->game_kind = c.kind;
            Sys->language = s8(cls % 5);
            Sys->entry_mask = 1;
            Sys2->pl_side[0] = s8(cls % 2);
            OneWork.faction = u8(cls % 2);
            stats(0, cls);
            PlWork* u = pl_work(0);
            u->cfg.pilot_rank = s8(cls);
            u->cfg.wq_grade = s8(1 + cls % 6);
            u->cfg.team = u8(cls % 2);
            Cock03_Set(0, 0);
            Cock03_Set(1, 0);
            run_states(1, what.c_str());
        }
    }
    for (int s = 0; s < result_sheet::kSlots; s++) EXPECT_GT(checked[s], 0) << "slot " << s << " never read";
    EXPECT_GE(seen.size(), 90u);
}

TEST_F(ResultSheet, EverySpriteOfTheTwoPlayerPagesReadsTexels) {
    load_pack(0);
    for (s8 kind : {s8(0), s8(1)}) {   // a full page (the class row) and a short one
        for (int cls = 0; cls < 15; cls += kind ? 7 : 1) {
            const std::string what = "kind " + std::to_string(kind) + " class " + std::to_string(cls);
            reset_pools();
            Sys2->game_kind = kind;
            Sys2->versus = 0;
            Sys->language = s8(cls % 5);
            for (int p = 0; p < 2; p++) {
                stats(p, cls + 5 * p);
                PlWork* u = pl_work(p);
                u->cfg.pilot_rank = s8(p ? 14 - cls : cls);
                u->cfg.wq_grade = s8(1 + (cls + p) % 6);
                u->cfg.team = u8((cls + p) % 2);
                u->score_gain = s16(100 * p + cls);
            }
            result_order_set(2);
            Cock04_Set(1, 1, 0);
            Cock04_Set(1, 2, 1);
            Cock04_Set(6, 0, 0);
            run_states(2, what.c_str());
        }
    }
    for (int s = 0; s < result_sheet::kSlots; s++) EXPECT_GT(checked[s], 0) << "slot " << s << " never read";
    EXPECT_GE(seen.size(), 90u);
}

// Link play reads its result pictures from the link-play cockpit pack's
// entry: every sprite of set 01 (the header of both sides, won and lost, the
// rows counted up through every class, the grade mark, the four-place
// ranking and the continue prompt's states) reads texels.
TEST_F(ResultSheet, EverySpriteOfTheLinkPlayPageReadsTexels) {
    load_pack(0, kCockpitPackLink);
    for (int cls = 0; cls < 15; cls++) {
        const std::string what = "class " + std::to_string(cls);
        reset_pools();
        Sys2->game_kind = 4;
        Sys->language = s8(cls % 5);
        Sys->result = s8(1 + cls % 2);
        Sys2->local_slot = 0;
        Sys2->pl_side[0] = s8(cls / 2 % 2);
        for (int p = 0; p < 4; p++) {
            stats(p, cls + 3 * p);
            PlWork* u = pl_work(p);
            u->cfg.pilot_rank = s8(p ? (cls + 4 * p) % 15 : cls);
            u->cfg.wq_grade = s8(1 + (cls + p) % 6);
            u->cfg.team = u8((cls + p) % 2);
            u->score_gain = s16(100 * p + cls);
        }
        result_order_set(4);
        Cock01_Set(1, 0);
        run_states(1, what.c_str());
    }
    for (int s = 0; s < 3; s++) EXPECT_GT(checked[s], 0) << "slot " << s << " never read";
    EXPECT_GE(seen.size(), 60u);
}

// The small unit pictures of the ranking page: four of them fit their load
// region, and the picture and name-strip rectangles have texels.
TEST_F(ResultSheet, TheSmallUnitPicturesFillThePicturesAndNameStripRectangles) {
    for (s32 file = 542; file <= 544; file++) {
        SCOPED_TRACE(testing::Message() << "file " << file);
        const std::vector<u8> b = disc_bytes(file);
        ASSERT_FALSE(b.empty());
        EXPECT_LE(4 * sectors(b.size()), kFaceArea - kResultPictureArea);
        std::memcpy(ee_ptr(kResultPictureArea), b.data(), b.size());
        VramW r{};
        ASSERT_EQ(cpMakeVramData3(kResultPictureArea, &r, kVramAreaBlock), 1);
        ASSERT_EQ(r.psm, kPsmT4);
        for (int uv : {92, 93}) {
            const result_layout::Rect4 q = result_layout::uv_of(uv);
            EXPECT_GT(drawn_texels(r, q.l, q.t, q.r, q.b), 0) << "rectangle " << uv;
        }
    }
}

}  // namespace
