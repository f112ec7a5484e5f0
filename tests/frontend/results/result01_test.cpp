// The link-play result overlay (set 01): one page for the local player, the
// four-place ranking, and the continue prompt's count digit, which has
// pictures for 0 to 9 only.
#include "results_fixture.h"

#include "battle/stage_model_tbl.h"
#include "platform/memory.h"

namespace {

using Set01 = ResultsFixture;

// Sprites in the primitive buffer (the records of kind 24).
int sprites() {
    int n = 0;
    for (u32 a = EE_PRIM_BUFF; a < DrawSystemWork.next;) {
        const u8* r = ee_ptr(a);
        const u32 kind = (ee_ld32(r + 4) >> 18) & 63;
        if (kind == 24) {
            n++;
            a += 40;
        } else if (kind == 9) {
            a += 24;
        } else {
            const bool textured = kind == 17 || kind == 19 || kind == 21;
            a += (textured ? 20 : 16) * (1 + r[0xc]);
        }
    }
    return n;
}

TEST_F(Set01, FourEqualKeysRankInSlotOrderAndThePageCountsLikeSetFour) {
    for (int i = 0; i < 4; i++) pl_work(i)->score_gain = 100;
    result_order_set(4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(Sys->result_order[i], i);
    stats(0, {2, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0);
    Cock01_Set(1, 0);
    ObjWork* c = nullptr;
    for (int i = 0; i < 100 && !c; i++) {
        frame();
        c = element(3, 1);
    }
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(element(5, 1) != nullptr, true);
    frame();
    frame();
    int frames = 0;
    while (result_work(c)->row < 12 && frames < 100) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, 2 + 12);   // row 0 counts 2 and every row passes once
    EXPECT_EQ(Sys->skip_ok, 1);
    EXPECT_EQ(cock01_scroll_pos[0], 0);   // the page is never turned
    Tsw[0].press = SW_DOWN;
    frame();
    EXPECT_EQ(cock01_scroll_pos[0], 0);
}

TEST_F(Set01, TheCountDigitIsDrawnOnlyForCountsBelowTen) {
    // A texture record for slot 0, so that the sprites are drawn.
    constexpr u32 kFakeTexture = 0x01800000;
    std::memset(ee_ptr(kFakeTexture), 0, 64);
    cockpit_texture_set(0, kFakeTexture);
    Cock01_Set(1, 0);
    Sys->skip_req = 1;
    for (int i = 0; i < 6; i++) frame();
    ObjWork* prompt = element(5, 1);
    ASSERT_NE(prompt, nullptr);
    Sys2->cont_disp[0] = 1;
    Sys2->cont_timer[0] = 950;
    frame();
    struct Case {
        s8 count;
        int sprites;
    } cases[] = {{10, 1}, {11, 1}, {-1, 1}, {9, 2}, {0, 2}};
    for (auto k : cases) {
        Sys2->cont_count[0] = k.count;
        Prim_reset();
        prompt->trans(prompt);
        EXPECT_EQ(sprites(), k.sprites) << int(k.count);
    }
    cockpit_texture_set(0, 0);
}

}  // namespace
