/*
 * Keeps the view records that drawing works from, and turns a camera into the matrices, light set
 * and water state of the view being drawn. P_CameraInit prepares the records; after that each
 * P_CameraMove picks one, makes it crr_view, copies the camera in and runs View_move. The
 * projection matrices are built separately from the distance and depth limits in view_block, and
 * must exist before View_move combines them with the camera. P_CameraPostMove then notes which
 * camera was drawn.
 */
#include "world/view.h"
#include "unit/pl_floor.h"

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/system_work.h"
#include "platform/vu0.h"
#include "world/camera_work.h"

namespace {

constexpr f32 kDepthScale = 16776968.0f;       // 2^24 - 248
constexpr f32 kDepthHalf = kDepthScale / 2.0f;
constexpr f32 kLineRatio = 0.47f;              // the frame's lines are half height

// Screen areas of the three views: width, height, centre x, centre y.
constexpr f32 kViewArea[kViewRecords][4] = {
    {4095.0f, 4095.0f, 2048.0f, 2048.0f},
    {2047.0f, 4095.0f, 1888.0f, 2048.0f},
    {2047.0f, 4095.0f, 2208.0f, 2048.0f},
};

constexpr u32 kScissorReg = 0x40;   // SCISSOR_1
// Packs four inclusive pixel limits 16 bits apart, so a full width of 640 is written as 0 to 639.
constexpr u64 scissor(u64 x0, u64 x1, u64 y0, u64 y1) { return x0 | x1 << 16 | y0 << 32 | y1 << 48; }

// The view a frame draws: the full-screen view, or in split-screen play the
// half of the frame parity. Writes the camera and the screen drawn.
ViewWork* choose_view() {
    ViewBlock& b = view_block;
    if (!Sys->split_screen) {
        Sys->view_slot = Sys->shown_camera[0];
        Sys->view_screen = 0;
        return &b.view[0];
    }
    // Even parity takes view 1 and sets view_screen to 1, odd parity takes view 2 and sets it to
    // 2. The camera comes from the record's screen field, which P_CameraInit must have set.
    const u32 parity = Ps2_w->draw_index & 1;
    ViewWork* v = &b.view[1 + parity];
    Sys->view_slot = Sys->shown_camera[v->screen & 1];
    Sys->view_screen = s8(parity + 1);
    return v;
}

// Null when the camera number is out of range; P_CameraMove then keeps the view's previous eye and
// target.
const struct CameraWork* camera_drawn() {
    const s8 c = Sys->view_slot;
    return c >= 0 && c < kCameraWorkCount ? &CameraWork[c] : nullptr;
}

}  // namespace

const u64 giftag_dualclip_tbl[3][2] = {
    {scissor(0, 639, 0, 223), kScissorReg},
    {scissor(0, 319, 0, 223), kScissorReg},
    {scissor(320, 639, 0, 223), kScissorReg},
};

void Make_ViewScreenClipMatrix(f32 screen_distance, f32 near_limit, f32 far_limit) {
    ViewBlock& b = view_block;
    // The limits are stored first because P_SetViewScreenClipMatrix reads them from the block.
    b.screen_distance = screen_distance;
    b.near_limit = near_limit;
    b.far_limit = far_limit;
    for (int i = 0; i < kViewRecords; i++)
        P_SetViewScreenClipMatrix(&b.view[i], kViewArea[i][0], kViewArea[i][1], kViewArea[i][2], kViewArea[i][3]);
}

// Changes the stored limits only; the view matrices keep their old range until they are built
// again.
void SetClipPlane(f32 near_limit, f32 far_limit) {
    view_block.near_limit = near_limit;
    view_block.far_limit = far_limit;
}

// Screen depth is reversed: a point at the near limit comes out at 16776968 and one at the far
// limit at 0. The first matrix equals the second times the third, so going through clip space
// gives the same screen position. The two limits must differ.
void P_SetViewScreenClipMatrix(ViewWork* view, f32 w, f32 h, f32 cx, f32 cy) {
    const ViewBlock& b = view_block;
    const f32 s = b.screen_distance, n = b.near_limit, f = b.far_limit;
    const f32 span = f - n;
    const f32 vs[4][4] = {
        {s, 0, 0, 0},
        {0, kLineRatio * s, 0, 0},
        {cx, cy, -kDepthScale * n / span, 1},
        {0, 0, kDepthScale * f * n / span, 0},
    };
    const f32 vc[4][4] = {
        {2 * s / w, 0, 0, 0},
        {0, 2 * s / h, 0, 0},
        {0, 0, (f + n) / span, 1},
        {0, 0, -2 * f * n / span, 0},
    };
    const f32 cs[4][4] = {
        {w / 2, 0, 0, 0},
        {0, kLineRatio * h / 2, 0, 0},
        {0, 0, -kDepthHalf, 0},
        {cx, cy, kDepthHalf, 1},
    };
    std::memcpy(view->view_screen, vs, sizeof vs);
    std::memcpy(view->view_clip, vc, sizeof vc);
    std::memcpy(view->clip_screen, cs, sizeof cs);
}

void View_init(ViewWork* view) {
    const f32 eye[4] = {0, 0, 25, 1}, at[4] = {0, 0, 0, 1}, up[4] = {0, 1, 0, 1};
    std::memcpy(view->eye, eye, sizeof eye);
    std::memcpy(view->at, at, sizeof at);
    std::memcpy(view->up, up, sizeof up);
}

void ViewLightInit() {
    // The cast and the remainder keep the row within 0 to 23 even for a negative stage: -1 becomes
    // 255 and then 15. Stage 3 uses light rows 6 and 7.
    const u32 stage = u32(u8(Sys->stage_no)) % 24;
    for (int zone = 0; zone < 2; zone++) {
        cpVu0InitLight(&view_block.light[zone], light_matrix_tbl[2 * stage + zone]);
        view_block.intensity_rate[zone] = stage_intensity_rate_tbl[2 * stage + zone];
    }
}

void DmViewLightInit(const LightSet* above, const LightSet* under) {
    cpVu0InitLight(&view_block.light[0], above);
    cpVu0InitLight(&view_block.light[1], under);
    view_block.intensity_rate[0] = view_block.intensity_rate[1] = 0.0f;
}

// Works on crr_view, which must already be chosen. The water test on the eye comes before the
// lights because it picks the light set: 1 under water, otherwise 0.
void View_move(ViewBlock* block) {
    ViewWork* v = crr_view;
    cpVu0ViewMatrixUpVector(v->world_view, v->world_screen, v->world_clip, block->view_dir, v->view_screen,
                            v->view_clip, v->eye, v->at, v->up);
    v->under_water = s8(WaterInCheck(v->eye));
    const LightSet* set = &block->light[v->under_water == 1 ? 1 : 0];
    cpVu0SetLightMatrix(block->light_normal, block->light_color, block->light_half, block->light_color2,
                        block->view_dir, set);
}

void P_CameraInit() {
    ViewBlock& b = view_block;
    const u8* slot3 = Ps2_stage_work() + 3 * kStageSlotSize;
    // Slot 3 counts as used when either of its first two bytes is non-zero.
    const bool slot3_used = (slot3[0] | slot3[1]) != 0;
    const s8 stage = Sys->stage_no;
    const s8 water = slot3_used && stage != 12 && stage != 13 ? 1 : 0;
    for (ViewWork& v : b.view) {
        v.water = water;
        v.under_water = -1;
    }
    b.view[0].screen = 0;
    b.view[1].screen = 0;
    b.view[2].screen = 1;
    const f32 up[4] = {0, 1, 0, 1};
    std::memcpy(b.view[0].up, up, sizeof up);
    std::memcpy(b.view[1].up, b.view[0].up, sizeof up);
    std::memcpy(b.view[2].up, b.view[0].up, sizeof up);
    crr_view = choose_view();
}

void P_CameraMove() {
    crr_view = choose_view();
    if (const struct CameraWork* c = camera_drawn()) {
        std::memcpy(crr_view->eye, c->eye, 12);
        std::memcpy(crr_view->at, c->at, 12);
        // Outside space stages the up vector stays as P_CameraInit set it. Copying 12 bytes leaves
        // the fourth component alone.
        if (Sys->space_stage) std::memcpy(crr_view->up, c->up, 12);
    }
    View_move(&view_block);
}

// When both screens show the same camera, only the first entry is updated.
void P_CameraPostMove() {
    const s8 drawn = Sys->view_slot;
    if (drawn == Sys->shown_camera[0]) Sys->last_camera[0] = drawn;
    else if (drawn == Sys->shown_camera[1]) Sys->last_camera[1] = drawn;
}

// Does not choose a view, so crr_view must be set beforehand. The roll is a fraction of a
// 65536-step turn: 16384 is a quarter turn and gives an up vector of about (-1, 0, 0).
void P_DemoCameraMove() {
    const struct CameraWork& c = CameraWork[0];
    std::memcpy(crr_view->eye, c.eye, 12);
    std::memcpy(crr_view->at, c.at, 12);
    const f32 roll = f32(c.roll) * 6.2831853f / 65536.0f;
    const f32 up[4] = {-std::sin(roll), std::cos(roll), 0.0f, 0.0f};
    std::memcpy(crr_view->up, up, sizeof up);
    View_move(&view_block);
}

void DualClip_Scissoring_set0(s32 index) {
    // An index out of range queues nothing, so the scissor area in force stays.
    if (index < 0 || index > 2) return;
    Gs_method_set(giftag_dualclip_tbl[index], 1, 0);
}
