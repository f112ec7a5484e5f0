// The title-bar frame GFlameTrans: its thirteen strips in stroke order for each
// frame type, their places and alphas, and a fully transparent frame at alpha 0.
#include "results_fixture.h"

#include "frontend/window_frame.h"
#include "platform/memory.h"

namespace {

using Frames = ResultsFixture;

// Draws the frame for types 0 to 3 and reads the result back from the primitive buffer instead of
// a picture. Each pass empties the buffer with Prim_reset, calls GFlameTrans, then has strips()
// decode what lies between EE_PRIM_BUFF and DrawSystemWork.next. The strips are compared by index,
// so a change in stroke order fails the test even if every stroke is still present.
struct Strip {
    s32 x0, y0, x1, y1;
    u32 left, right;   // colours of the left and right vertices
};

// The untextured Gouraud strips in the primitive buffer, in order.
std::vector<Strip> strips() {
    std::vector<Strip> out;
    for (u32 a = EE_PRIM_BUFF; a < DrawSystemWork.next;) {
        const u8* r = ee_ptr(a);
        // The vertex count is byte 12 of a 16-byte header and each vertex takes 16 bytes, so a
        // four-vertex strip is 80 bytes. Textured records are larger and would put this walk out
        // of step.
        const u32 n = r[0xc];
        auto vx = [&](u32 i) { return r + 16 + i * 16; };
        if (n == 4)
            out.push_back({s16(ee_ld16(vx(0))), s16(ee_ld16(vx(0) + 2)), s16(ee_ld16(vx(3))), s16(ee_ld16(vx(3) + 2)),
                           ee_ld32(vx(0) + 12), ee_ld32(vx(1) + 12)});
        a += 16 + n * 16;
    }
    return out;
}

TEST_F(Frames, TitleBarStrokesInOrderForEachType) {
    for (int type = 0; type < 4; type++) {
        SCOPED_TRACE(type);
        const s32 X = type_w_tbl[type][0], Y = type_w_tbl[type][1], W = type_w_tbl[type][2], B = type_w_tbl[type][3];
        Prim_reset();
        DrawParam.layer = 3;
        DrawParam.depth = 14;
        DrawParam.alpha_mode = 1;
        GFlameTrans(type, 1.0f);
        const std::vector<Strip> s = strips();
        ASSERT_EQ(s.size(), 13u);
        // The top byte of a colour is its alpha. The side strokes run from 0 at their outer ends
        // to 0x80 at the box, which spans Y - 8 to Y + 14.
        const Strip want[13] = {
            {X, Y, X + W, Y + 1, 0x00808080, 0x80808080},
            {X, Y + 5, X + W, Y + 6, 0x00808080, 0x80808080},
            {X + W + B, Y, X + 2 * W + B, Y + 1, 0x80808080, 0x00808080},
            {X + W + B, Y + 5, X + 2 * W + B, Y + 6, 0x80808080, 0x00808080},
            {X + W, Y - 8, X + W + B, Y - 7, 0x80808080, 0x80808080},
            {X + W, Y + 13, X + W + B, Y + 14, 0x80808080, 0x80808080},
            {X + W, Y - 7, X + W + 2, Y + 1, 0x80808080, 0x80808080},
            {X + W, Y + 5, X + W + 2, Y + 13, 0x80808080, 0x80808080},
            {X + W + B - 2, Y - 7, X + W + B, Y + 1, 0x80808080, 0x80808080},
            {X + W + B - 2, Y + 5, X + W + B, Y + 13, 0x80808080, 0x80808080},
            {X, Y + 1, X + W + 2, Y + 5, 0x00191919, 0x40191919},
            {X + W + 2, Y - 7, X + W + B - 2, Y + 13, 0x40191919, 0x40191919},
            {X + W + B - 2, Y + 1, X + 2 * W + B, Y + 5, 0x40191919, 0x00191919},
        };
        for (int i = 0; i < 13; i++) {
            EXPECT_EQ(s[i].x0, want[i].x0) << i;
            EXPECT_EQ(s[i].y0, want[i].y0) << i;
            EXPECT_EQ(s[i].x1, want[i].x1) << i;
            EXPECT_EQ(s[i].y1, want[i].y1) << i;
            EXPECT_EQ(s[i].left, want[i].left) << i;
            EXPECT_EQ(s[i].right, want[i].right) << i;
        }
    }
}

TEST_F(Frames, AlphaScalesEveryStrokeAndZeroDrawsThemTransparent) {
    for (f32 a : {0.0f, 0.5f}) {
        Prim_reset();
        GFlameTrans(1, a);
        const std::vector<Strip> s = strips();
        ASSERT_EQ(s.size(), 13u);
        EXPECT_EQ(s[0].right >> 24, u32(0x80 * a));
        EXPECT_EQ(s[11].left >> 24, u32(0x40 * a));
        if (a == 0.0f) {
            // Thirteen strips are still required at alpha 0: they are drawn transparent, not left
            // out.
            for (const Strip& k : s) EXPECT_EQ((k.left | k.right) >> 24, 0u);
        }
    }
    // Without this reset the strips of the 0.5 pass would still be found.
    Prim_reset();
    GFlameTrans(4, 1.0f);   // no such type
    EXPECT_TRUE(strips().empty());
}

}  // namespace
