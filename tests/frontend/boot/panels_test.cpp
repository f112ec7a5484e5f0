// The boot's panels and pictures on their own: the message windows of set 7
// (opening, hand-shake bytes, closing, placement, the cursor), the window
// frame's geometry, the full-screen backgrounds, the now-loading rotation and
// the boot loaders.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "demo/backgrounds.h"
#include "engine/prim2d.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "fixture.h"
#include "frontend/now_loading.h"
#include "frontend/panel.h"
#include "frontend/pset07.h"
#include "frontend/window_frame.h"
#include "services/bgload.h"
#include "services/boot_loaders.h"
#include "services/keyconf.h"
#include "services/sound_driver.h"
#include "tools/lib/afs_write.h"
#include "tools/lib/disc_boot.h"
#include "tools/lib/melt_pack.h"
#include "tools/lib/tim2_write.h"
#include "world/work.h"

namespace {

// ---- the primitives a draw routine put into the primitive buffer ------------------

struct Vtx {
    s32 x, y;
    u32 colour;
};
struct Prim {
    u32 kind;
    std::vector<Vtx> v;   // strips: the vertices; tiles: the corner and the colour
    u32 texture = 0;      // sprites: the texture record
};

std::vector<Prim> prims() {
    std::vector<Prim> out;
    for (u32 a = EE_PRIM_BUFF; a < DrawSystemWork.next;) {
        const u8* r = ee_ptr(a);
        const u32 kind = (ee_ld32(r + 4) >> 18) & 63;
        Prim p{kind, {}};
        if (kind == 9) {   // tile
            p.v.push_back({s16(ee_ld16(r + 0xc)), s16(ee_ld16(r + 0xe)), ee_ld32(r + 8)});
            a += 24;
        } else if (kind == 24) {   // sprite
            p.texture = ee_ld32(r + 8);
            for (u32 c = 0; c < 2; c++)
                p.v.push_back({s16(ee_ld16(r + 0x10 + 12 * c)), s16(ee_ld16(r + 0x12 + 12 * c)), ee_ld32(r + 0xc)});
            a += 40;
        } else {
            const bool textured = kind == 17 || kind == 19 || kind == 21;
            const u32 head = textured ? 20 : 16, size = textured ? 20 : 16;
            const u32 n = r[0xc];
            for (u32 i = 0; i < n; i++) {
                const u8* v = r + head + i * size;
                p.v.push_back({s16(ee_ld16(v)), s16(ee_ld16(v + 2)), ee_ld32(v + 12)});
            }
            a += head + n * size;
        }
        out.push_back(p);
    }
    return out;
}

u32 alpha(u32 colour) { return colour >> 24; }

class Panels : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        cpVramInit();
        WorkInitAll();
        Prim_reset();
        Sys->language = 0;
        Sys->step6 = u8(-1);
        Sys->step7 = 0;
        Sys->step5 = 0;
        Sys->step3 = 0;
        Sys->loading_disp = 0;
        for (int s = 0; s < kQsbSounds; s++) qsb2[1][s] = QsbEntry{1, 0, 255, 100};
        CS_Option_Work.se_volume = 4;
        sounds();
    }
    // Common sound effects requested since the last call.
    static std::vector<int> sounds() {
        std::vector<int> out;
        for (;;) {
            SdrQueEntry& e = sndque_tbl[sque_r_idx];
            if (e.command < 0) break;
            if (((e.command >> 16) & 0x7f) == 1) out.push_back((e.command >> 8) & 0x7f);
            e.command = -1;
            sque_r_idx = (sque_r_idx + 1) % kSdrQueSize;
        }
        return out;
    }
    // Moves list 6 until `done` holds; the frames taken (-1 past `limit`).
    template <class F>
    static int frames_until(F done, int limit = 200) {
        for (int n = 1; n <= limit; n++) {
            WorkMove(6);
            if (done()) return n;
        }
        return -1;
    }
};

TEST_F(Panels, TextOpensInTwentyFourFramesThenReportsItsKind) {
    for (u8 kind : {0, 1}) {
        SCOPED_TRACE(int(kind));
        SetUp();
        Sys->step7 = s8(kind);
        ObjWork* frame = Pset07Set(1, 0, nullptr);
        ObjWork* text = Pset07Set(0, kind, nullptr);
        ASSERT_TRUE(frame && text);
        // The first move sets the elements up; opening takes 24 more.
        EXPECT_EQ(frames_until([&] { return Sys->step6 != 0xff; }), 25);
        EXPECT_EQ(Sys->step6, kind);
        EXPECT_EQ(panel_elem(text).alpha, 1.0f);
        EXPECT_EQ(sounds(), std::vector<int>{60});   // the frame's, when its scale is full
    }
}

TEST_F(Panels, WantedKindEndsAnotherTextAtOnceAndCloseEndsEveryWindow) {
    ObjWork* frame = Pset07Set(1, 0, nullptr);
    ObjWork* text = Pset07Set(0, 0, nullptr);
    frames_until([] { return Sys->step6 == 0; });
    WorkMove(6);
    EXPECT_EQ(text->phase, PHASE_MAIN);   // the same kind again leaves it alone
    Sys->step7 = 1;            // another kind: the text ends, the frame stays
    WorkMove(6);
    EXPECT_EQ(text->phase, PHASE_DIE);
    EXPECT_EQ(frame->phase, PHASE_MAIN);
    WorkMove(6);
    WorkMove(6);
    EXPECT_EQ(text->alive, 0);
    ObjWork* next = Pset07Set(0, 1, nullptr);   // the caller's next text
    frames_until([] { return Sys->step6 == 1; });
    Sys->step7 = -1;
    // One frame to see the command, eight to close, then die and erase.
    EXPECT_EQ(frames_until([&] { return next->phase == PHASE_DIE; }), 9);
    EXPECT_EQ(frame->phase, PHASE_DIE);
    EXPECT_EQ(panel_elem(frame).factor2, 2.0f);
    frames_until([&] { return WorkMoveHead[6] == nullptr; });
    EXPECT_EQ(WorkFreeNum0, kWorkPoolRecords);
}

TEST_F(Panels, NowLoadingHidesTheTextButNotTheFrame) {
    ObjWork* frame = Pset07Set(1, 0, nullptr);
    ObjWork* text = Pset07Set(0, 0, nullptr);
    frames_until([] { return Sys->step6 == 0; });
    EXPECT_EQ(text->trans_req, 1);
    Sys->loading_disp = 1;
    WorkMove(6);
    EXPECT_EQ(text->trans_req, 0);
    EXPECT_EQ(frame->trans_req, 1);
}

TEST_F(Panels, UnknownTypeSpawnsNothing) {
    EXPECT_EQ(Pset07Set(4, 0, nullptr), nullptr);
    EXPECT_EQ(Pset07Set(-1, 0, nullptr), nullptr);
    EXPECT_EQ(WorkFreeNum0, kWorkPoolRecords);
}

TEST_F(Panels, TextLinesAreCentredOnTheWindowsMiddle) {
    struct Case {
        s32 type, kind;
        s32 lines, first_y;
    };
    const Case cases[] = {{0, 0, 11, 45}, {0, 1, 7, 71}, {3, 4, 1, 110}, {3, 2, 4, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ObjWork* w = Pset07Set(c.type, c.kind, nullptr);
        WorkMove(6);
        const Pset07Area& a = panel_area<Pset07Area>(w);
        EXPECT_EQ(a.count, c.lines);
        EXPECT_EQ(s32(a.y + 4.0f), c.first_y);
        PshWork(w);
    }
}

TEST_F(Panels, CursorReportsItsFadesAndSoundsOnlyOnAChange) {
    s8 cursor = 1;
    ObjWork* w = Pset07Set(2, 1, &cursor);
    EXPECT_EQ(frames_until([] { return Sys->step5 != 0; }), 11);   // set-up, then 10 frames
    EXPECT_EQ(sounds(), std::vector<int>{});   // none for the value it starts on
    cursor = 2;
    WorkMove(6);
    EXPECT_EQ(sounds(), std::vector<int>{43});
    EXPECT_EQ(w->trans_req, 1);
    Sys->step5 = 0;   // the choice is confirmed
    // It flashes for 32 frames, then fades out in 10 and reports again.
    EXPECT_EQ(frames_until([] { return Sys->step5 != 0; }), 1 + 32 + 10);
    EXPECT_EQ(sounds(), std::vector<int>{4});
    EXPECT_EQ(w->phase, PHASE_DIE);
}

// ---- the window frame ---------------------------------------------------------------

TEST_F(Panels, WindowFrameOpensFromItsMiddleAndClosesAway) {
    struct Case {
        const char* what;
        f32 s, o, f;
        s32 top, bottom;          // y of the two lines
        s32 left, right;          // outer columns of the lines
        u32 line_alpha;
        s32 fill_alpha;           // -1: no fill
    };
    // Window at (16, 42), ends 64 wide around a middle of 480, 146 high.
    const Case cases[] = {
        {"closed", 1.0f, 0.0f, 1.0f, 115, 115, 16, 624, 128, -1},
        {"open", 1.0f, 1.0f, 0.5f, 42, 188, 16, 624, 128, 32},
        {"closing halfway", 1.0f, 1.5f, 0.25f, 32, 198, 16, 624, 64, 32},
        {"half scale", 0.5f, 1.0f, 1.0f, 42, 188, 168, 472, 128, -1},
    };
    const s16 rect[5] = {16, 42, 64, 480, 146};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prim_reset();
        const f32 params[3] = {c.s, c.o, c.f};
        GMsgFlameTrans(rect, params, 0x40000000u, 3, 6);
        const std::vector<Prim> p = prims();
        ASSERT_EQ(p.size(), c.fill_alpha < 0 ? 2u : 3u);
        for (int i = 0; i < 2; i++) {
            ASSERT_EQ(p[i].v.size(), 8u);
            EXPECT_EQ(p[i].v[0].y, i ? c.bottom : c.top);
            EXPECT_EQ(p[i].v[1].y, p[i].v[0].y + 1);
            EXPECT_EQ(p[i].v[0].x, c.left);
            EXPECT_EQ(p[i].v[7].x, c.right);
            EXPECT_EQ(alpha(p[i].v[0].colour), 0u);   // the ends fade out
            EXPECT_EQ(alpha(p[i].v[2].colour), c.line_alpha);
        }
        if (c.fill_alpha >= 0) {
            EXPECT_EQ(p[2].v[0].y, 43);
            EXPECT_EQ(p[2].v[1].y, 189);
            EXPECT_EQ(alpha(p[2].v[3].colour), u32(c.fill_alpha));
            EXPECT_EQ(p[2].v[3].colour & 0xffffff, 0u);
        }
    }
}

// ---- backgrounds ------------------------------------------------------------------------

TEST_F(Panels, TitleBackgroundFadesInWithTheStepTimer) {
    struct Case {
        s16 timer;
        u32 a;
    };
    const Case cases[] = {{0, 0}, {128, 64}, {255, 128}, {600, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        Prim_reset();
        Sys->timer0 = c.timer;
        TitleBgTrans();
        const std::vector<Prim> p = prims();
        ASSERT_EQ(p.size(), 2u);
        ASSERT_EQ(p[0].v.size(), 4u);   // the glow first, rising from the bottom
        EXPECT_EQ(alpha(p[0].v[0].colour), 0u);
        EXPECT_EQ(alpha(p[0].v[3].colour), c.a);
        EXPECT_EQ(p[0].v[0].y, 72);
        EXPECT_EQ(p[1].kind, 9u);
        EXPECT_EQ(p[1].v[0].colour, (c.a << 24) | 0x515151u);
    }
    Prim_reset();
    WhiteBgTrans();
    EXPECT_EQ(prims()[0].v[0].colour, 0xff808080u);
}

// ---- now-loading and the boot loaders --------------------------------------------------

// The loading file each new background load asks for.
std::vector<s32> queued_files() {
    std::vector<s32> out;
    for (const BgLdQue& q : BgLdQueBuff)
        if (q.state) out.push_back(q.file_no);
    return out;
}

TEST_F(Panels, LoadingPicturesRotateOnePerLoadingPeriod) {
    BgLoadInit();
    NowLoadingInit();
    VramW* rec = wp_vram_ctrl();
    EXPECT_EQ(rec[0].width, 512);
    EXPECT_EQ(rec[0].height, 256);
    EXPECT_EQ(rec[1].width, 128);
    EXPECT_EQ(rec[1].tbp, rec[0].cbp + rec[0].clut_pages * 32);   // one after another from block 8,960
    EXPECT_EQ(rec[0].tbp, kVramAreaBlock);
    std::vector<s32> asked;
    for (int period = 0; period < 4; period++) {
        Sys->loading_disp = 1;   // a loading period of a single frame
        EXPECT_EQ(NowLoadingCk(), 1);
        Sys->loading_disp = 0;
        NowLoadingCk();
        NowLoadingCk();            // idle frames ask for nothing more
        const std::vector<s32> q = queued_files();
        ASSERT_EQ(q.size(), 1u);
        asked.push_back(q[0]);
        BgLoadInit();
    }
    EXPECT_EQ(asked, (std::vector<s32>{69, 70, 71, 68}));
    EXPECT_EQ(LoadingWork.index, 0);   // the fifth period shows picture 0 again
}

// Pictures that would reach past the VRAM scratch area into the managed
// texture pages are not placed; the ones before them are.
TEST_F(Panels, LoadingPicturesStayInTheVramScratchArea) {
    using namespace kxtools;
    const std::vector<u8> fits = tim2_write(tim2_pattern(TIM2_4BIT, 128, 96, 1, 3, 16));
    const std::vector<u8> too_big = tim2_write(tim2_pattern(TIM2_32, 256, 256));   // 32 pages
    const std::vector<u8> pack = tim2_pack_write({fits, too_big});
    std::memcpy(ee_ptr(kLoadingPictureBuffer), pack.data(), pack.size());
    wp_ptx_vram_info(kLoadingPictureBuffer);
    EXPECT_EQ(wp_vram_ctrl()[0].in_use, -1);
    EXPECT_EQ(wp_vram_ctrl()[1].in_use, 0);
    Prim_reset();
    draw_loading();
    const std::vector<Prim> p = prims();
    EXPECT_EQ(p.size(), 5u);   // the five sprites of the placed picture
    for (const Prim& q : p) EXPECT_EQ(q.texture, ee_addr(&wp_vram_ctrl()[0]));
}

// The common archive replaced by one holding only the given files.
void mount_common(const std::vector<std::pair<s32, std::vector<u8>>>& files) {
    std::vector<std::optional<std::vector<u8>>> arch(688);
    for (const auto& [n, bytes] : files) arch[size_t(n)] = bytes;
    const std::vector<u8> afs = afs_build(arch);
    ASSERT_TRUE(kx_adxf_mount_memory(1, afs.data(), afs.size(), "boot.afs"));
}

TEST_F(Panels, LoadingLoadTakesTheFileOfItsLowBitsAtOnceOrQueued) {
    const std::vector<u8> pack = boot_loading_pack(2);
    std::vector<u8> stored = melt_pack_w(pack.data(), pack.size());
    pad_sectors(stored);
    mount_common({{73, stored}});
    BgLoadInit();
    Loading_load(0x85);
    EXPECT_EQ(std::memcmp(ee_ptr(kLoadingAt), pack.data(), pack.size()), 0);
    EXPECT_EQ(BgLoadStatus(), 0);
    Loading_load(5);
    EXPECT_EQ(queued_files(), std::vector<s32>{73});
}

TEST_F(Panels, BootLoadersFillTheBootTextureWords) {
    Licensee_load();
    SyncTestTexLoad();
    struct Case {
        u32 word;
        s16 w, h;
    };
    const Case cases[] = {{Licensee_texture[0], 64, 32}, {Licensee_texture[1], 512, 480}, {TvSyncTest_texture, 512, 448}};
    for (const Case& c : cases) {
        ASSERT_NE(c.word, 0u);
        const VramW* r = ee_as<VramW>(c.word);
        EXPECT_EQ(r->width, c.w);
        EXPECT_EQ(r->height, c.h);
    }
}

// A logo pack with more pictures than the two texture words take is refused
// (nothing is written past them) and the logo step shows no picture.
TEST_F(Panels, LicenseePackWithTooManyPicturesIsRefused) {
    const std::vector<u8> pic = kxtools::tim2_write(kxtools::tim2_pattern(kxtools::TIM2_32, 16, 16));
    std::vector<u8> pack = kxtools::tim2_pack_write({pic, pic, pic});
    pad_sectors(pack);
    mount_common({{kLicenseeFile, pack}});
    Licensee_texture[0] = Licensee_texture[1] = 0x1234;
    Licensee_load();
    EXPECT_EQ(Licensee_texture[0], 0u);
    EXPECT_EQ(Licensee_texture[1], 0u);
}

}  // namespace
