// The opening's pieces in the scene harness: the title mech's flare
// elements and sound cues, the figures' keyframe tracks, the emitters'
// pre-roll and puff trails, the captions and the title logo's signals.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "demo/opening_scenes.h"
#include "demo/sort_opening.h"
#include "demo/title_mech.h"
#include "heavy/brontar/ma_motion.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"
#include "tests/demo/pieces/scene_harness.h"
#include "tools/lib/disc_brontar.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"

namespace {

using OpeningPieces = SceneHarness;

// The emitters of family 12 on list 3 (the chained ones) and their count.
s32 emitters_on_list3(s32 kind) {
    s32 n = 0;
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->number == 0x2e && w->move == Sort12Move && (w->type & 15) == kind) n++;
    return n;
}

TEST_F(OpeningPieces, AModeZeroFlareIsDrawnTwentyOneFramesAndTheEyeGlowStaysLit) {
    ObjWork* w = Efct2eSet(pl_work(0), 0);
    ASSERT_NE(w, nullptr);
    std::memset(&efct2e_work(w), 0, sizeof(Efct2eWork));
    Efct2eElem* e = efct2e_work(w).elem;
    for (s32 i = 0; i < kEfct2eElems; i++) e[i].use = -1;
    efct2e_local_init(w, e, 0, 0, 0);
    s32 drawn = 0;
    for (s32 f = 0; f < 40 && e[0].use != -1; f++) {
        f32 sx, sy, a;
        efct2e_values(e[0], &sx, &sy, &a);
        if (f <= 15) {
            EXPECT_FLOAT_EQ(a, 1.0f) << f;
        }
        if (f == 20) {
            EXPECT_FLOAT_EQ(a, 0.0f);
        }
        drawn++;
        efct2e_local_move(w, e);
    }
    EXPECT_EQ(drawn, 21);
    EXPECT_EQ(efct2e_work(w).live, 0);

    // Graphic index 14 is the eye glow (graphic 8): in over 5 frames, never freed.
    efct2e_local_init(w, e, 14, 5, 10);
    for (s32 f = 0; f < 100; f++) {
        f32 sx, sy, a;
        efct2e_values(e[0], &sx, &sy, &a);
        if (f == 0) {
            EXPECT_FLOAT_EQ(a, 0.0f);
        }
        if (f >= 5) {
            EXPECT_FLOAT_EQ(a, 1.0f) << f;
        }
        EXPECT_EQ(efct2e_local_move(w, e), 0);
    }
    EXPECT_EQ(e[0].use, 0);
}

TEST_F(OpeningPieces, TheTitleMechsBodyFlaresFlickerForSixtyFramesThenEnd) {
    ObjWork* w = Efct2eSet(pl_work(0), 1);
    ASSERT_NE(w, nullptr);
    s32 frames = 0;
    while (w->alive && w->phase < 3 && frames < 200) {
        WorkMove(3);
        frames++;
    }
    // 3 cycles of 20 frames adding elements (some dropped while the 24 are
    // taken), the last ones living up to 30 frames more.
    EXPECT_GE(frames, 75);
    EXPECT_LE(frames, 90);
}

TEST_F(OpeningPieces, TheTitleMechPlaysItsFourSoundCuesAtTheirMotionTimes) {
    const std::vector<u8> pack = title_mech_motion_pack();
    ASSERT_LT(pack.size(), size_t(0x20000));
    std::memcpy(ee_ptr(kTitleMechMotion), pack.data(), pack.size());
    char why[160] = {};
    EXPECT_TRUE(MaMotPackCheck(kTitleMechMotion, kTitleMechMotion + u32(pack.size()), 0x2b, why, sizeof why)) << why;
    DemoKxMotionTbl[1][0].data = kTitleMechMotion;
    std::memset(pl_work(0), 0, sizeof(PlWork));
    demo_pelmar_init();
    PlWork* u = pl_work(0);
    ASSERT_EQ(u->mot_pack, kTitleMechMotion);
    // State s moves on in the update whose motion time passes cue s's time.
    std::vector<s32> at;
    for (s32 n = 1; n <= 600; n++) {
        const u8 before = u->obj.step3;
        demo_pelmar_main();
        for (u8 s = before; s < u->obj.step3; s++) at.push_back(n);
    }
    EXPECT_EQ(at, (std::vector<s32>{3, 140, 350, 580}));
    EXPECT_EQ(u->obj.step3, 4);

    // Two cue times passed in one update play in that update, in order.
    std::memset(pl_work(0), 0, sizeof(PlWork));
    demo_pelmar_init();
    u->mot_l.rate = u->mot_u.rate = 200.0f;
    demo_pelmar_main();
    EXPECT_EQ(u->obj.step3, 2);
}

TEST_F(OpeningPieces, TheFiguresTracksHoldTheirKeysAndWrapBeyondATurn) {
    struct Case {
        s32 track, frame;
        f32 pos[3];
        f32 deg[3];
    };
    const Case cases[] = {
        {0, 0, {24.4f, 15.2f, 4.0f}, {-16.0f, 0.0f, 0.0f}},
        {0, 11, {24.5084f, 15.6835f, 4.0f}, {-16.0f, 0.0f, 0.0f}},                    // on a key
        {0, 122, {66.18f, -7.5229f, 12.7865f}, {20.7454f, -218.9075f, 13.3816f}},    // the last keys hold
        {0, 500, {66.18f, -7.5229f, 12.7865f}, {20.7454f, -218.9075f, 13.3816f}},
        {3, 16, {0, 0, 0}, {-7.4485f, 0, 0}},                                          // a turn-only track
        {4, 19, {0, 0, -0.3524f}, {0, 0, 0}},                                          // a shift-only track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track * 1000 + c.frame);
        f32 pos[3];
        s32 ang[3];
        sort_mot_get(c.track, c.frame, pos, ang);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(pos[i], c.pos[i], 1e-4f);
            f32 deg = f32(s16(ang[i])) / 182.04445f;
            if (i == 1 && c.deg[1] < -180.0f) deg -= 360.0f;   // -218.9 reads as 141.1
            EXPECT_NEAR(deg, c.deg[i], 0.01f);
        }
    }
    // 733.3816 degrees: two turns lost in the 16-bit angle, 13.38 left.
    f32 pos[3];
    s32 ang[3];
    sort_mot_get(0, 51, pos, ang);
    EXPECT_NEAR(f32(ang[2]) / 182.04445f, 13.38f, 0.01f);
}

TEST_F(OpeningPieces, AFigureWaitsItsDelayInItsFirstPose) {
    run({0x04, 0x03, 0x10, 0x11, 0x01, 0xff}, 1);
    ObjWork* w = piece(0x11);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->timer[0], 0);
    EXPECT_EQ(w->timer[1], 21);   // 22 from the init, one counted in its first main
    for (s32 k = 0; k < 21; k++) scene_update();
    EXPECT_EQ(w->timer[0], 0);
    EXPECT_EQ(w->timer[1], 0);
    scene_update();
    EXPECT_EQ(w->timer[0], 1);
    EXPECT_FLOAT_EQ(w->pos[0], 968.0f + 12.0f);
}

TEST_F(OpeningPieces, TheTumblingPieceStartsATrailOfEightPuffsAndParameterSixMakesTwo) {
    run({0x04, 0x03, 0x10, 0x11, 0x00, 0xff}, 1);
    ObjWork* piece0 = piece(0x11);
    ASSERT_NE(piece0, nullptr);
    s32 made = 0;
    for (s32 u = 0; u < 40; u++) {
        scene_update();
        const s32 before = emitters_on_list3(4);
        WorkMove(3);
        made += std::max(0, emitters_on_list3(4) - before);
        if (u < 14) {
            EXPECT_EQ(emitters_on_list3(4), 0) << u;
        }
    }
    // The first link is made in the piece's update 15, its seven successors one per update.
    EXPECT_EQ(made + 1, 8);

    PushWorkLine(3);
    Sort12Set2(nullptr, 4, 6);
    s32 links = 1;
    for (s32 u = 0; u < 60; u++) {
        const s32 before = emitters_on_list3(4);
        WorkMove(3);
        links += std::max(0, emitters_on_list3(4) - before);
    }
    EXPECT_EQ(links, 2);
}

TEST_F(OpeningPieces, AnEmitterOfPuffsStartsFullAfterItsPreRoll) {
    run({0x04, 0x03, 0x11, 0x12, 0x20, 0xff}, 1);
    ObjWork* w = nullptr;
    for (ObjWork* r = WorkMoveHead[17]; r; r = r->next)
        if (r->number == 0x12) w = r;
    ASSERT_NE(w, nullptr);
    // 240 main updates run in the init.
    EXPECT_EQ(w->timer[0], 240);
    const s32 live = sort12_live(w);
    EXPECT_GE(live, 15);
    EXPECT_LE(live, 17);
    u8 oldest = 0, youngest = 255;
    for (s32 i = 0; i < kSort12Chars; i++) {
        const Sort12Char& c = sort12_chars(w)[i];
        if (c.kind == -1) continue;
        oldest = std::max(oldest, c.age);
        youngest = std::min(youngest, c.age);
    }
    EXPECT_GE(oldest, 225);
    EXPECT_LE(youngest, 15);
    EXPECT_FLOAT_EQ(w->pos[0], 775.0f);   // position row 2
}

TEST_F(OpeningPieces, TheTitleLogoSignalsAfter185UpdatesAndCompletesTheTitle) {
    run({0x04, 0x03, 0x13, 0x0e, 0x08, 0xff}, 1);
    ObjWork* w = piece(0x0e);
    ASSERT_NE(w, nullptr);
    s32 n = 1;
    while (DemoRNO[2] == 0 && n < 400) {
        scene_update();
        n++;
    }
    EXPECT_EQ(n, 185);
    while (DemoRNO[7] != 1 && n < 2000) {
        scene_update();
        n++;
    }
    const s32 complete = n;
    while (DemoRNO[7] != 2 && n < 2000) {
        scene_update();
        n++;
    }
    EXPECT_EQ(n - complete, 232);
    for (s32 k = 0; k < 200; k++) scene_update();
    EXPECT_EQ(w->alive, 1);   // never dies by itself
}

TEST_F(OpeningPieces, ScrollingCaptionsChainAndGermanCaptionFiveStopsDrawingPastItsEnd) {
    Sys->language = 2;
    run({0x04, 0x03, 0x13, 0x0e, 0x05, 0xff}, 1);
    ObjWork* w = piece(0x0e);
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->pos[0], 645.0f - 4.8f, 1e-3f);
    // Ten pieces, 2560 pixels: drawn while x is above -2505.
    s32 pieces = 0;
    while (telop_data_tbl_tbl[2][5][pieces].piece >= 0) pieces++;
    EXPECT_EQ(pieces, 10);
    s32 u = 1;
    while (w->phase == 1 && u < 2000) {
        w->trans_req = 0;
        scene_update();
        u++;
        EXPECT_EQ(w->trans_req, w->pos[0] > -2505.0f ? 1 : 0) << u;
    }
    EXPECT_EQ(u, 780);   // it dies once its wait is over
    EXPECT_LT(w->pos[0], -2505.0f);
    // Its successor (caption 6) spawned after the wait of 780.
    s32 next = 0;
    for (ObjWork* r = WorkMoveHead[19]; r; r = r->next)
        if (r->number == 0x0e && r->type == 6) next++;
    EXPECT_EQ(next, 1);
}

TEST_F(OpeningPieces, CaptionTablesHoldEachLanguagesPieceCounts) {
    for (s32 l = 0; l < kLanguages; l++)
        for (s32 c = 2; c < kCaptions; c++) {
            s32 n = 0;
            while (n < kCaptionPieces && telop_data_tbl_tbl[l][c][n].piece >= 0) n++;
            EXPECT_EQ(n, telop_piece_count[l][c - 2]) << l << " " << c;
        }
    EXPECT_EQ(tex_data_tbl_tbl[0][0].w, 192);
    EXPECT_EQ(tex_data_tbl_tbl[0][1].h, 96);
}

}  // namespace
