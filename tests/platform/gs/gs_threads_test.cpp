// The rasteriser gives the same memory whatever the number of its threads:
// a long mix of drawing states, uploads, copies and CLUT loads is drawn with
// 1, 2 and 8 threads and every result matches the hash stored in
// tests/data/platform/gs (written on the first run).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_raster.h"
#include "platform/gs_threads.h"
#include "platform/vclock.h"
#include "tests/common/golden_store.h"
#include "tests/platform/gs/gs_mix.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

std::string hex(u64 h) {
    char s[32];
    std::snprintf(s, sizeof s, "%016llx", (unsigned long long)h);
    return s;
}

// The hash stored for `name`: the one a first run writes, or the stored one
// when it differs from `h` (the caller's comparison then fails).
std::string stored_hash(const char* name, u64 h) {
    std::string path = KX_TEST_DATA;
    path.append("/platform/gs/").append(name).append(".hash");
    std::string want;
    return golden_hash_check(path, hex(h), &want) == GoldenHash::kDiffers ? want : hex(h);
}

class GsThreads : public ::testing::Test {
protected:
    void TearDown() override { gs_set_threads(keep); }
    int keep = gs_threads();
};

TEST_F(GsThreads, StateMixIsTheSameWithAnyThreadCount) {
    for (int threads : {1, 2, 8}) {
        gs_set_threads(threads);
        EXPECT_EQ(gs_threads(), threads);
        for (u64 seed : {1u, 2u, 3u}) {
            kx_vclock_reset();
            gs_core_reset();
            StateMix(seed).run(2000);
            const u64 h = mem_hash();
            const std::string name = "state_mix_" + std::to_string(seed);
            EXPECT_EQ(stored_hash(name.c_str(), h), hex(h)) << name << " with " << threads << " threads";
        }
    }
}

// The drawing threads' bands: every line has exactly one owner, first() and
// next() walk a thread's lines without skipping or repeating one, and the
// page rows of 32-bit buffers (64 x 32 pixels) are never split between
// threads, for the counts the threads run with.
TEST(GsBands, EveryLineHasOneOwnerAndPageRowsStayWhole) {
    for (int count : {1, 2, 3, 4, 7, 8}) {
        for (int id = 0; id < count; ++id) {
            gsi::Band b;
            b.count = count;
            b.id = id;
            for (s64 y = 0; y < 1024; ++y) {
                int owners = 0;
                for (int k = 0; k < count; ++k) {
                    gsi::Band o = b;
                    o.id = k;
                    owners += o.owns(y);
                }
                ASSERT_EQ(owners, 1) << "line " << y << " of " << count << " threads";
                ASSERT_EQ(b.owns(y), b.owns(y & ~31)) << "line " << y << " leaves its page row, " << count << " threads";
                s64 want = y;
                while (!b.owns(want)) ++want;
                ASSERT_EQ(b.first(y), want) << "first from " << y << ", thread " << id << " of " << count;
                if (b.owns(y)) {
                    s64 after = y + 1;
                    while (!b.owns(after)) ++after;
                    ASSERT_EQ(b.next(y), after) << "next after " << y << ", thread " << id << " of " << count;
                }
            }
        }
    }
}

// A CLUT uploaded in two parts with a read-back between them (which waits
// for the queue), then loaded by TEX0 and sampled: the CLUT load must see the
// second part too, which the threads still hold in the queue.
u64 clut_after_split_upload() {
    kx_vclock_reset();
    gs_core_reset();
    std_context();
    constexpr u32 TBP = 200 * 32, CBP = 210 * 32;
    u8 texels[16 * 16];
    for (u32 i = 0; i < sizeof texels; ++i) texels[i] = (u8)(0xf0 + (i & 15));  // entries from the second half
    upload(TBP, 1, PSMT8, 0, 0, 16, 16, texels, sizeof texels);
    u8 clut[16 * 16 * 4];
    for (u32 i = 0; i < sizeof clut; ++i) clut[i] = (u8)(i * 7 + 3);
    gs_write(GS_BITBLTBUF, (u64)CBP << 32 | (u64)1 << 48 | (u64)PSMCT32 << 56);
    gs_write(GS_TRXPOS, 0);
    gs_write(GS_TRXREG, 16 | (u64)16 << 32);
    gs_write(GS_TRXDIR, 0);
    for (u32 i = 0; i < sizeof clut; i += 8) {
        if (i == sizeof clut / 2) (void)px(0, 0);
        u64 word;
        std::memcpy(&word, clut + i, 8);
        gs_write(GS_HWREG, word);
    }
    gs_write(GS_TEX0_1, tex0(TBP, 1, PSMT8, 4, 4, 1, 1, CBP, PSMCT32, 0, 0, 1));
    prim(6, 0x10 | 0x100);  // sprite, TME, FST
    uv(0, 0);
    xyz(10, 10);
    uv(16 * 16, 16 * 16);
    xyz(26, 26);
    u64 h = 1469598103934665603ull;
    for (u32 y = 10; y < 26; ++y)
        for (u32 x = 10; x < 26; ++x) h = (h ^ px(x, y)) * 1099511628211ull;
    return h;
}

TEST_F(GsThreads, ClutLoadSeesTheRestOfAnUploadSplitByAReadBack) {
    gs_set_threads(1);
    const u64 one = clut_after_split_upload();
    EXPECT_NE(px(25, 25), 0u);  // the sprite shows the uploaded palette
    for (int threads : {2, 8}) {
        gs_set_threads(threads);
        EXPECT_EQ(clut_after_split_upload(), one) << threads << " threads";
    }
}

// A flat sprite of w x h drawn into the pages at base bp, a round's own
// colour, the frame set back after it.
void flat_sprite_into(u32 bp, u32 round, u32 w, u32 h) {
    gs_write(GS_FRAME_1, frame_reg(bp / 32, 1, PSMCT32));
    prim(6);
    rgba(40 * round, 200, 17 * round + 5, 0x80);
    xyz(0, 0);
    xyz(w, h);
    gs_write(GS_FRAME_1, frame_reg(0, 10, PSMCT32));
}

// Four tall sprites over every band in a round's own columns, textured
// with the current TEX0 (each may set its own first).
template <typename Each = void (*)(u32)>
void tall_sprites(u32 round, Each each = [](u32) {}) {
    for (u32 k = 0; k < 4; ++k) {
        each(k);
        prim(6, 0x10 | 0x100);  // sprite, TME, FST
        uv(0, 0);
        xyz(round * 100 + k * 25, 0);
        uv(16 * 16, 16 * 16);
        xyz(round * 100 + k * 25 + 25 + round, 224);
    }
}

// A texture and its palette uploaded again and again into the pages the
// sprites queued before them sample, the palette loaded at once, with no
// sync between: each upload has to wait for the sprites before it (through
// the queue, or written by the caller once the workers are past; the CLUT
// load waits for its palette either way), and every sprite sees its own
// round's texels and palette.
u64 uploads_into_sampled_pages() {
    kx_vclock_reset();
    gs_core_reset();
    std_context();
    constexpr u32 TBP = 200 * 32, CBP = TBP + 16;  // the palette in the texture's page
    for (u32 round = 0; round < 6; ++round) {
        u8 texels[16 * 16];
        for (u32 i = 0; i < sizeof texels; ++i) texels[i] = (u8)(i * 13 + round * 29);
        upload(TBP, 1, PSMT8, 0, 0, 16, 16, texels, sizeof texels);
        u8 clut[16 * 16 * 4];
        for (u32 i = 0; i < sizeof clut; ++i) clut[i] = (u8)(i * 7 + round * 61);
        upload(CBP, 1, PSMCT32, 0, 0, 16, 16, clut, sizeof clut);
        gs_write(GS_TEX0_1, tex0(TBP, 1, PSMT8, 4, 4, 1, 1, CBP, PSMCT32, 0, 0, 1));
        tall_sprites(round);
    }
    return mem_hash();
}

TEST_F(GsThreads, UploadsIntoPagesStillSampledAreSeenInOrder) {
    gs_set_threads(1);
    const u64 one = uploads_into_sampled_pages();
    EXPECT_NE(px(10, 100), px(110, 100));  // two rounds' palettes differ
    for (int threads : {2, 3, 8}) {
        gs_set_threads(threads);
        EXPECT_EQ(hex(uploads_into_sampled_pages()), hex(one)) << threads << " threads";
    }
}

// Textures uploaded in turn into two sets of pages while the workers still
// draw with the other set (sampled before the last barrier, so the uploads
// need no barrier of their own), then something meets the new pages before
// the sprites sample them: each case must draw as one thread draws it.
enum class Meet { nothing, sprite_into, upload_over, clut_from };
u64 uploads_beside_drawing(Meet m) {
    kx_vclock_reset();
    gs_core_reset();
    std_context();
    for (u32 round = 0; round < 6; ++round) {
        const u32 tbp = (200 + round % 2 * 20) * 32, cbp = tbp + 10 * 32;  // two textures, pages apart
        u8 tex[16 * 16 * 4], pal[16 * 16 * 4];
        for (u32 i = 0; i < sizeof tex; ++i) tex[i] = (u8)(i * 13 + round * 29), pal[i] = (u8)(i * 7 + round * 61);
        upload(tbp, 1, PSMCT32, 0, 0, 16, 16, tex, sizeof tex);
        upload(cbp, 1, PSMCT32, 0, 0, 16, 16, pal, sizeof pal);
        switch (m) {
        case Meet::nothing: break;
        case Meet::sprite_into:  // a flat sprite over part of the texture
            flat_sprite_into(tbp, round, 8, 8);
            break;
        case Meet::upload_over: {  // part of the texture again, from the other one's words
            upload(tbp, 1, PSMCT32, 4, 4, 8, 8, pal, 8 * 8 * 4);
            break;
        }
        case Meet::clut_from: break;
        }
        // An 8-bit texture with the second one as its palette, or the 32-bit
        // ones themselves.
        if (m == Meet::clut_from) gs_write(GS_TEX0_1, tex0(tbp, 1, PSMT8, 4, 4, 1, 1, cbp, PSMCT32, 0, 0, 1));
        tall_sprites(round, [&](u32 k) {
            if (m != Meet::clut_from) gs_write(GS_TEX0_1, tex0(k % 2 ? cbp : tbp, 1, PSMCT32, 4, 4, 1, 1));
        });
    }
    return mem_hash();
}

TEST_F(GsThreads, UploadsBesideTheDrawingAreSeenByWhatMeetsThem) {
    for (Meet m : {Meet::nothing, Meet::sprite_into, Meet::upload_over, Meet::clut_from}) {
        gs_set_threads(1);
        const u64 one = uploads_beside_drawing(m);
        for (int threads : {2, 3, 8}) {
            gs_set_threads(threads);
            EXPECT_EQ(hex(uploads_beside_drawing(m)), hex(one)) << "case " << (int)m << ", " << threads << " threads";
        }
    }
}

// A palette uploaded while the workers still draw with its page, then
// loaded by TEX0. With threads the load reads it from the upload still
// queued, unless something queued after the upload writes its page, or the
// load reads units the upload did not write: each case must draw as one
// thread draws it.
enum class Then { nothing, sprite_into_palette, copy_into_palette, upload_elsewhere, overlapping_upload, reload_after_sprite };
struct PaletteCase {
    const char* name;
    u32 up_psm, w, h;  // the palette's upload
    u32 tex_psm, cpsm, csm;
    Then then;
};

u64 palette_while_drawing(const PaletteCase& c) {
    kx_vclock_reset();
    gs_core_reset();
    std_context();
    constexpr u32 TBP = 200 * 32, CBP = TBP + 16, OTHER = 220 * 32;  // the palette in the texture's page
    const bool t4 = c.tex_psm == PSMT4;
    auto load_and_draw = [&](u32 round) {
        if (c.csm) gs_write(GS_TEXCLUT, 4 | (u64)1 << 6 | (u64)3 << 12);  // 256 wide, from (16, 3)
        gs_write(GS_TEX0_1, tex0(TBP, 1, c.tex_psm, 4, 4, 1, 1, CBP, c.cpsm, c.csm, 0, 1));
        for (u32 k = 0; k < 3; ++k) {  // tall sprites over every band
            prim(6, 0x10 | 0x100);      // sprite, TME, FST
            uv(0, 0);
            xyz(round * 90 + k * 25, 0);
            uv(16 * 16, 16 * 16);
            xyz(round * 90 + k * 25 + 24, 224);
        }
    };
    auto sprite_into_palette = [&](u32 round) { flat_sprite_into(CBP, round, 64, 32); };
    for (u32 round = 0; round < 5; ++round) {
        std::vector<u8> texels(t4 ? 16 * 16 / 2 : 16 * 16);
        for (u32 i = 0; i < texels.size(); ++i) texels[i] = (u8)(i * 13 + round * 29);
        upload(TBP, 1, c.tex_psm, 0, 0, 16, 16, texels.data(), texels.size());
        std::vector<u8> pal(c.w * c.h * (c.up_psm == PSMCT32 ? 4 : 2));
        for (u32 i = 0; i < pal.size(); ++i) pal[i] = (u8)(i * 7 + round * 61);
        if (c.csm) upload(CBP, 4, c.up_psm, 0, 3, c.w, c.h, pal.data(), pal.size());
        else upload(CBP, 1, c.up_psm, 0, 0, c.w, c.h, pal.data(), pal.size());
        switch (c.then) {
        case Then::nothing: case Then::reload_after_sprite: break;
        case Then::sprite_into_palette: sprite_into_palette(round); break;
        case Then::copy_into_palette: {  // another page's pixels over the palette
            std::vector<u8> other(16 * 16 * 4);
            for (u32 i = 0; i < other.size(); ++i) other[i] = (u8)(i * 5 + round * 83);
            upload(OTHER, 1, PSMCT32, 0, 0, 16, 16, other.data(), other.size());
            gs_write(GS_BITBLTBUF, OTHER | (u64)1 << 16 | (u64)CBP << 32 | (u64)1 << 48);
            gs_write(GS_TRXPOS, 0);
            gs_write(GS_TRXREG, 16 | (u64)16 << 32);
            gs_write(GS_TRXDIR, 2);
            break;
        }
        case Then::upload_elsewhere: upload(OTHER, 1, PSMCT32, 0, 0, 16, 16, pal.data(), std::min<size_t>(pal.size(), 1024)); break;
        case Then::overlapping_upload: {
            const u8 part[8 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, (u8)round};
            upload(CBP, 1, PSMCT32, 0, 0, 8, 2, part, sizeof part);
            break;
        }
        }
        load_and_draw(round);
        if (c.then == Then::reload_after_sprite) {
            sprite_into_palette(round);
            load_and_draw(round);
        }
    }
    return mem_hash();
}

TEST_F(GsThreads, PalettesLoadedWhileTheWorkersDrawAreTheUploadedOnes) {
    const PaletteCase cases[] = {
        {"T8 palette CT32", PSMCT32, 16, 16, PSMT8, PSMCT32, 0, Then::nothing},
        {"T8 palette CT32 read as CT24", PSMCT32, 16, 16, PSMT8, PSMCT24, 0, Then::nothing},
        {"T8 palette CT16", PSMCT16, 16, 16, PSMT8, PSMCT16, 0, Then::nothing},
        {"T8 palette CT16S", PSMCT16S, 16, 16, PSMT8, PSMCT16S, 0, Then::nothing},
        {"CT16 upload read as CT32", PSMCT16, 16, 16, PSMT8, PSMCT32, 0, Then::nothing},
        {"T4 palette 8 x 2", PSMCT32, 8, 2, PSMT4, PSMCT32, 0, Then::nothing},
        {"T8 from an 8 x 2 upload", PSMCT32, 8, 2, PSMT8, PSMCT32, 0, Then::nothing},
        {"CSM2 line", PSMCT16, 256, 1, PSMT8, PSMCT16, 1, Then::nothing},
        {"sprite into the palette", PSMCT32, 16, 16, PSMT8, PSMCT32, 0, Then::sprite_into_palette},
        {"copy into the palette", PSMCT32, 16, 16, PSMT8, PSMCT32, 0, Then::copy_into_palette},
        {"upload elsewhere after it", PSMCT32, 16, 16, PSMT8, PSMCT32, 0, Then::upload_elsewhere},
        {"T4 palette, upload elsewhere", PSMCT32, 8, 2, PSMT4, PSMCT32, 0, Then::upload_elsewhere},
        {"overlapping upload", PSMCT32, 16, 16, PSMT8, PSMCT32, 0, Then::overlapping_upload},
        {"the same load after a sprite into it", PSMCT32, 16, 16, PSMT8, PSMCT32, 0, Then::reload_after_sprite},
    };
    for (const PaletteCase& c : cases) {
        gs_set_threads(1);
        const u64 one = palette_while_drawing(c);
        bool differ = false;  // two rounds' sprites show their own texels and palettes
        for (u32 x = 0; x < 24; ++x) differ |= px(x, 100) != px(x + 90, 100);
        EXPECT_TRUE(differ) << c.name;
        for (int threads : {2, 3, 8}) {
            gs_set_threads(threads);
            EXPECT_EQ(hex(palette_while_drawing(c)), hex(one)) << c.name << ", " << threads << " threads";
        }
    }
}

// Stretches of drawing between syncs with the default count: small ones (a
// few primitives of the mix, each followed by a read-out's sync) and large
// ones (blended full-screen sprites). Counts which the caller drew and which
// the workers drew.
struct Stretches {
    u64 hash = 0;
    int here = 0, workers = 0;
};
Stretches stretches() {
    kx_vclock_reset();
    gs_core_reset();
    Stretches s;
    for (u64 round = 0; round < 8; ++round) {
        ++(gs_drawing_here() ? s.here : s.workers);
        if (round % 4 == 3) {
            std_context();
            gs_write(GS_ALPHA_1, 0x44);
            for (u32 i = 0; i < 10; ++i) {
                prim(6, 0x40);  // sprite, ABE
                rgba(20 * i, 255 - 20 * i, 7 * i, 0x40 + 8 * i);
                xyz(0, 0);
                xyz(640, 224);
            }
        } else {
            StateMix(round + 10).run(60);
        }
        gs_sync();
    }
    s.hash = mem_hash();
    return s;
}

TEST_F(GsThreads, DefaultCountDrawsSmallStretchesOnTheCallerWithTheSameResult) {
    gs_set_threads(1);
    const Stretches one = stretches();
    EXPECT_EQ(one.here, 0);
    gs_set_threads(0);
    const Stretches dflt = stretches();
    EXPECT_EQ(hex(dflt.hash), hex(one.hash));
    if (gs_threads() > 1) {
        EXPECT_GT(dflt.here, 0);     // small stretches went to the caller
        EXPECT_GT(dflt.workers, 0);  // and the large ones to the workers
    }
}

// The measured choice with a clock that makes one side cost more per
// hand-over: the caller three times cheaper than the workers for a first
// stretch, then the other way round. Blended sprites and triangles with a
// hand-over after each and no sync between (a sync after a small stretch
// would leave the next on the caller); counts the hand-overs drawn on the
// caller in each half.
u64 g_fake_ns = 0;
u64 fake_clock() { return g_fake_ns; }

struct Measured {
    u64 hash = 0;
    int here[2] = {}, last_quarter_here = 0;
};
constexpr int MEASURED_HALF = 16 * 256;  // sixteen windows of hand-overs
Measured measured_stretches() {
    kx_vclock_reset();
    gs_core_reset();
    Measured m;
    g_fake_ns = 1000000000ull;
    std_context();
    gs_write(GS_ALPHA_1, 0x44);
    for (int i = 0; i < 2 * MEASURED_HALF; ++i) {
        const int half = i / MEASURED_HALF;
        const u32 x = (u32)(i * 37) % 600, y = (u32)(i * 11) % 200;
        prim(i % 3 ? 6 : 3, 0x40);  // sprites and triangles, ABE
        rgba((u32)i * 7 & 255, (u32)i * 13 & 255, (u32)i & 255, 0x20 + (i & 63));
        xyz(x, y);
        if (i % 3 == 0) xyz(x + 40, y + 5);
        xyz(x + 30, y + 24);
        const bool here = gs_drawing_here();
        m.here[half] += here;
        if (i >= 2 * MEASURED_HALF - MEASURED_HALF / 4) m.last_quarter_here += here;
        g_fake_ns += (here == (half == 0) ? 1 : 3) * 1000000ull;  // 1 ms a hand-over on the cheaper side
        gs_flush();
    }
    gs_sync();
    m.hash = mem_hash();
    return m;
}

TEST_F(GsThreads, DefaultCountKeepsTheSideMeasuredFasterWithTheSameResult) {
    gs_set_cost_clock(fake_clock);
    gs_set_threads(1);
    const Measured one = measured_stretches();
    EXPECT_EQ(one.here[0] + one.here[1], 0);
    gs_set_threads(0);
    const Measured dflt = measured_stretches();
    const bool threads = gs_threads() > 1;
    gs_set_cost_clock(nullptr);
    EXPECT_EQ(hex(dflt.hash), hex(one.hash));
    if (threads) {
        // Mostly on the caller while it is cheaper (probes sample the workers now and then) ...
        EXPECT_GT(dflt.here[0], MEASURED_HALF / 2);
        // ... and on the workers once they are, after the cost has been seen to move.
        EXPECT_LT(dflt.here[1], MEASURED_HALF / 2);
        EXPECT_EQ(dflt.last_quarter_here, 0);
    }
}

}  // namespace
