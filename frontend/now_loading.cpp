/*
 * Covers the screen with a picture while Sys->loading_disp is non-zero and fetches the next
 * picture once it returns to zero. NowLoadingInit must come first: it loads a pack and has
 * wp_ptx_vram_info build the texture records from it. NowLoadingCk then polls the byte and calls
 * draw_loading, which draws from those records and uploads their pictures.
 */
#include "frontend/now_loading.h"

#include <cstring>

#include "engine/gs_method.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "platform/gs_core.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/boot_loaders.h"

LoadingWorkRec LoadingWork;

// Texture filtering nearest (TEX1_1 = 0).
const u64 gs_linear_off_tbl[1 * 2] = {0, GS_TEX1_1};

VramW* wp_vram_ctrl() { return ee_as<VramW>(EE_WP_VRAM_CTRL); }

namespace {

// The screen rectangle, texture record and texels of each sprite.
struct LoadingSprite {
    s32 x0, y0, x1, y1;
    s32 record;
    s32 u0, v0, u1, v1;
};
constexpr LoadingSprite kLoadingSprites[6] = {
    {0, 0, 512, 224, 0, 0, 0, 512, 224},       {512, 0, 640, 32, 0, 0, 224, 128, 256},
    {512, 32, 640, 64, 0, 128, 224, 256, 256}, {512, 64, 640, 96, 0, 256, 224, 384, 256},
    {512, 96, 640, 128, 0, 384, 224, 512, 256}, {512, 128, 640, 224, 1, 0, 0, 128, 96},
};

constexpr s32 kZ2D = 0xFFFF18;

// A zeroed record fails this test, so clearing the records is enough to stop them from being drawn
// or uploaded.
bool record_ready(const VramW& r) { return r.in_use == -1; }

}  // namespace

void NowLoadingInit() {
    LoadingWork = LoadingWorkRec{};
    Sys->loading_disp = 0;
    Loading_load(0x80);
    // Reads the pack headers at once, so the load above has to be complete when it returns.
    wp_ptx_vram_info(kLoadingPictureBuffer);
}

s32 NowLoadingCk() {
    if (Sys->loading_disp) {
        LoadingWork.state = s8(Sys->loading_disp);
        draw_loading();
        return LoadingWork.state;
    }
    // The state still holds the last frame's value, so this is true on the first idle frame alone;
    // index 3 wraps to 0.
    if (LoadingWork.state > 0) {
        LoadingWork.index = s8((LoadingWork.index + 1) & 3);
        Loading_load(LoadingWork.index);
    }
    LoadingWork.state = 0;
    return 0;
}

void NowLoadingTexLoad() {}

void wp_ptx_vram_info(u32 pack) {
    VramW* rec = wp_vram_ctrl();
    std::memset(static_cast<void*>(rec), 0, kLoadingRecords * sizeof(VramW));
    const s32 count = tim2_pack_count(pack);
    if (count <= 0) {
        if (count < 0) kx_log("loading", "loading picture pack at 0x%08x refused: damaged header", pack);
        return;
    }
    if (count > kLoadingRecords)
        kx_log("loading", "loading picture pack holds %d pictures; the first %d are used", count, kLoadingRecords);
    s32 block = kVramAreaBlock;
    for (s32 i = 0; i < count && i < kLoadingRecords; i++) {
        VramW r;
        const s32 end = vram_place_picture(tim2_pack_entry(pack, i), &r, i, block);
        // A picture that cannot be placed leaves its record zeroed and uses no VRAM, so the next
        // one takes its place.
        if (end < 0) continue;
        // The pictures must stay inside the scratch area below the managed VRAM.
        if (end > kVramLowBound) {
            kx_log("loading", "loading picture %d (%d x %d) does not fit the VRAM scratch area", i, r.width,
                   r.height);
            break;
        }
        block = end;
        rec[i] = r;
    }
}

void draw_loading() {
    VramW* rec = wp_vram_ctrl();
    static const u32 colour = 0x80808080u;
    DrawParamRec& p = DrawParam;
    p.offset = nullptr;
    p.colours = &colour;
    p.layer = Ot_Cockpit;
    p.depth = 15;
    p.alpha_mode = 1;
    for (const LoadingSprite& s : kLoadingSprites) {
        if (!record_ready(rec[s.record])) continue;
        const s32 v[2][4] = {{s.x0, s.y0, kZ2D, 1}, {s.x1, s.y1, kZ2D, 1}};
        // u sits in the low half and v in the high half: texel (128, 224) packs to 0x00E00080.
        const u32 uv[2] = {u32(s.u0) | (u32(s.v0) << 16), u32(s.u1) | (u32(s.v1) << 16)};
        p.vertices = v;
        p.uvs = uv;
        p.texture = &rec[s.record];
        DrawSprite2D2(&p);
    }
    // Uploads go by record, not by sprite, since five of the six sprites share picture 0.
    for (s32 i = 0; i < kLoadingRecords; i++)
        if (record_ready(rec[i])) cpTim2PackLoadEX(&rec[i]);
    Gs_method_set(gs_linear_off_tbl, 1, 0);
}
