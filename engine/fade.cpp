/*
 * Steps a coverage value between 0 and 128 and lays it over the picture as blended sprites.
 * FadeInitCol sets the start, then Fade or Fade2 is called once per frame until it returns 1.
 * Drawing takes two hops: FadeTrans, queued through GameTransSet, latches the alpha and raises
 * FadeRequest, and FadeSet later patches the packet and sends it.
 */
#include "engine/fade.h"

#include "engine/gs_method.h"
#include "world/work_trans.h"
#include "platform/gs_core.h"

s32 FadeAlpha = 0;
s32 FadeSpeed = 1;
s32 FadeWait = 0;
u8 FadeColor[4] = {};
s32 FadeTransFlag = 0;
s32 FadeRequest = 0;

namespace {
constexpr u64 xy(u32 x, u32 y) { return u64(x * 16) | (u64(y * 16) << 16); }
#define KX_COLUMN(i) xy(1728 + 64 * (i), 1936), GS_XYZ2, xy(1792 + 64 * (i), 2160), GS_XYZ2
}  // namespace

// Alpha test off and depth ALWAYS, ordinary blending, a blended sprite per
// 64-pixel column; the RGBAQ value is filled in by FadeSet.
u64 fade_packet[kFadePacketEntries * 2] = {
    0x30002, GS_TEST_1, 0x44, GS_ALPHA_1, 0x46, GS_PRIM, 0, GS_RGBAQ,
    KX_COLUMN(0), KX_COLUMN(1), KX_COLUMN(2), KX_COLUMN(3), KX_COLUMN(4),
    KX_COLUMN(5), KX_COLUMN(6), KX_COLUMN(7), KX_COLUMN(8), KX_COLUMN(9),
};
#undef KX_COLUMN

namespace {

// With speed 4 and a wait of 2, coverage reaches 128 on call 32, calls 32 and 33 use up the wait,
// and call 34 returns 1.
s32 fade_step(s32 direction) {
    bool end;
    if (direction) {
        FadeAlpha += FadeSpeed;
        end = FadeAlpha >= 128;
        if (end) FadeAlpha = 128;
    } else {
        FadeAlpha -= FadeSpeed;
        end = FadeAlpha <= 0;
        if (end) FadeAlpha = 0;
    }
    if (!end) return 0;
    if (FadeWait > 0) {
        FadeWait--;
        return 0;
    }
    return 1;
}

}  // namespace

void FadeInit(s32 direction, s32 frames) { FadeInitCol(direction, frames, 0); }

void FadeInitCol(s32 direction, s32 frames, u32 colour) {
    FadeAlpha = direction ? 0 : 128;
    FadeSpeed = (frames & 255) / 2;
    // A halved value of 0 would never reach the end, so the step is at least 1.
    if (FadeSpeed < 1) FadeSpeed = 1;
    FadeColor[0] = u8(colour >> 16);
    FadeColor[1] = u8(colour >> 8);
    FadeColor[2] = u8(colour);
    FadeTransFlag = 0;
    FadeWait = 2;
}

s32 Fade(s32 direction) {
    GameTransSet(FadeTrans);
    return fade_step(direction);
}

s32 Fade2(s32 direction) {
    // Queues nothing itself; FadeTransSet does that while the flag is up.
    FadeTransFlag = 1;
    return fade_step(direction);
}

void FadeTrans() {
    FadeRequest = 1;
    FadeColor[3] = u8(FadeAlpha);
}

void FadeSet() {
    if (!FadeRequest) return;
    // Entries are value and register pairs, so index 6 is the value of the fourth pair.
    fade_packet[3 * 2] = u64(FadeColor[0]) | (u64(FadeColor[1]) << 8) | (u64(FadeColor[2]) << 16) |
                         (u64(FadeColor[3]) << 24) | (1ull << 32);
    FadeRequest = 0;
    Gs_method_set(fade_packet, kFadePacketEntries, 0);
}

void FadeTransReset() { FadeTransFlag = 0; }

void FadeTransSet() {
    if (FadeTransFlag) GameTransSet(FadeTrans);
}
