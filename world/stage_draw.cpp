// Drawing of the stage model slots: matrices per view, part culling against
// the clip volume, the two fog sets and the back board.
#include <cstring>

#include "engine/dma_queue.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "platform/gs_core.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vu0.h"
#include "vu1/vu1_programs.h"
#include "world/camera_work.h"
#include "world/stage.h"
#include "world/view_work.h"

const u8 culling_hosei_index[kStages] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const f32 culling_hosei_data[4] = {1.0f, 1.2f, 1.3f, 1.4f};

namespace {

constexpr s32 kChannel = 1;
// ALPHA_1 for additive blending: source colour times source alpha plus the
// frame buffer.
const u64 gs_alpha_add_tbl[1 * 2] = {0x48, GS_ALPHA_1};

// Sprite corners of the back board: ten 64 x 224 sprites side by side over
// x 1728 to 2368, y 1936 to 2160, depth 1 (12.4 fixed point).
constexpr u64 corner(u32 x, u32 y) { return u64(x << 4) | u64(y << 4) << 16 | 1ull << 32; }
// Not constant, because Backboard_trans writes the colour into word 2. The 22 register pairs are
// PRIM, RGBAQ and two corners for each of the ten sprites.
u64 pkt[22 * 2] = {
    6, GS_PRIM, 0, GS_RGBAQ,
#define KX_BOARD(i) corner(1728 + 64 * (i), 1936), GS_XYZ2, corner(1728 + 64 * ((i) + 1), 2160), GS_XYZ2,
    KX_BOARD(0) KX_BOARD(1) KX_BOARD(2) KX_BOARD(3) KX_BOARD(4)
    KX_BOARD(5) KX_BOARD(6) KX_BOARD(7) KX_BOARD(8) KX_BOARD(9)
#undef KX_BOARD
};

// Slots already reported as loaded but never activated (since Stage_init).
u32 inactive_reported = 0;

// Only the value 1 selects set 1, so the -1 that P_CameraInit leaves before the first View_move
// counts as above water.
s32 view_fog() { return crr_view && crr_view->under_water == 1 ? 1 : 0; }

// The compare is bounded by the size of the name field, so a name that fills it needs no
// terminator.
bool name_is(const PmfPart& p, const char* name) {
    return std::strncmp(reinterpret_cast<const char*>(p.bytes), name, sizeof p.bytes) == 0;
}

void fog_qword(f32* q, s32 set) {
    const FogSet& f = Fog_ctrl[set & 1];
    q[0] = f.fog_a;
    q[1] = f.fog_b;
    q[2] = f.fog_far_value;
    q[3] = f.fog_near_value;
}

// A stage number out of range takes entry 0, a factor of 1.0; stage 11 takes entry 1, a factor of
// 1.2.
f32 stage_culling_factor() {
    const s32 s = Sys->stage_no;
    return culling_hosei_data[culling_hosei_index[s >= 0 && s < kStages ? s : 0] & 3];
}

// Matrix packet, program when it changed, then the part's own chain.
void queue_part(StageSlot* slot, s32 i, s32 program, const f32* fog) {
    const PmfPart& p = slot->parts[i];
    const s32 id = s16(program);
    // The program is looked up before anything is queued. If a needed one has no address the part
    // is dropped whole, and Now_micro_code still names the program that was last queued.
    const u32 code = Now_micro_code != id ? cpMdlAddVU1MicroCode(id) : 0;
    if (Now_micro_code != id && !code) return;
    // The packet is picked by the parity of the draw index, so filling one parity's packet leaves
    // the other's untouched.
    qword* packet = slot->part_pkt[Ps2_system_work().draw_index & 1][i];
    // The point-light rows: none for a stage part.
    static const f32 no_light[12] = {};
    cpMdlPacketAddMatrix(ee_addr(packet), &slot->screen_mtx[0][0], &slot->clip_mtx[0][0], &crr_view->clip_screen[0][0],
                         &slot->local_light[0][0][0], &slot->local_light[1][0][0], &slot->local_light[2][0][0],
                         &slot->local_light[3][0][0], no_light, fog, slot->draw_param);
    cpDmaAddQueue(dma_que_word(kDmaQueChain, ee_addr(packet)), kChannel);
    if (Now_micro_code != id) {
        Now_micro_code = id;
        cpDmaAddQueue(dma_que_word(kDmaQueChain, code), kChannel);
    }
    if (p.chain) cpDmaAddQueue(dma_que_word(kDmaQueChain, p.chain), kChannel);
}

}  // namespace

// View depth goes to w. A point at depth n gets z = -n and one at depth f gets z = f, so the
// volume is -w to w on each axis. The limits n and f must differ, as their difference is a
// divisor.
void SetClippingMatrix(f32 (*dst)[4], f32 w, f32 h, f32 d, f32 n, f32 f) {
    sceVu0UnitMatrix(dst);
    dst[0][0] = 2.0f * d / w;
    dst[1][1] = 2.0f * d / h;
    dst[2][2] = (f + n) / (f - n);
    dst[2][3] = 1.0f;
    dst[3][2] = -2.0f * f * n / (f - n);
    dst[3][3] = 0.0f;
}

// Each axis has two bits, one for beyond +w and one for beyond -w, and the masks of the points are
// ANDed. If all six have x > w, bit 0 survives and the result is 1. Points outside different
// planes leave no common bit and give 0, so a large part that spans the view is kept.
s32 culling_ck(const f32 (*clip)[4], const f32 (*points)[4]) {
    u32 common = 0x3f;
    for (s32 k = 0; k < 6; k++) {
        const f32* p = points[k];
        f32 v[4];
        for (s32 j = 0; j < 4; j++) v[j] = p[0] * clip[0][j] + p[1] * clip[1][j] + p[2] * clip[2][j] + p[3] * clip[3][j];
        // The magnitude of w keeps both comparisons meaningful for a point behind the eye, where w
        // is negative.
        const f32 w = v[3] < 0.0f ? -v[3] : v[3];
        u32 bits = 0;
        for (s32 a = 0; a < 3; a++) {
            if (v[a] > w) bits |= 1u << (2 * a);
            if (v[a] < -w) bits |= 2u << (2 * a);
        }
        common &= bits;
        if (!common) return 0;
    }
    return 1;
}

// The last set is remembered so that repeated calls for the same set queue nothing. The low bit of
// n picks the set.
s32 stage_fogcol_set(s32 n) {
    if (u8(n) == Ps2_w->fog_last) return 0;
    Ps2_w->fog_last = u8(n);
    Gs_method_set(Fog_ctrl[u32(n) & 1].fogcol_ad, 1, 0);
    return 1;
}

void Backboard_trans() {
    pkt[2] = Fog_ctrl[view_fog()].back_rgbaq;
    Gs_method_set(pkt, 22, 0);
}

// A space stage uses the second matrix routine, and for slots 1 and 3 only. Stage_trans calls this
// before it draws, since the part packets and the culling read these matrices.
void Stage_matrix() {
    if (!Sys->space_stage) {
        for (s32 i = 0; i < 4; i++)
            if (stage_slot(i)->slot_active) Stage_calc_world_matrix(stage_slot(i));
        return;
    }
    for (s32 i = 1; i <= 3; i += 2)
        if (stage_slot(i)->slot_active) Stage_calc_world_matrix2(stage_slot(i));
}

// Walks the slot's parts in order, and each is either skipped, put on the cull list or queued. The
// program number and fog row go on to queue_part, which sends the matrices ahead of the part's
// chain.
void Stage_trans_sub(u8* at, s32 program, s32 mode, s32 fog, f32 scale) {
    StageSlot* slot = reinterpret_cast<StageSlot*>(at);
    if (!slot->slot_loaded) return;
    // Only an activated slot has matrices of this stage and view.
    if (!slot->slot_active) {
        // A space stage never activates slot 0: there the slot only carries
        // the stage's texture words (texture set 3 of the effects).
        const s32 n = s32((at - Ps2_stage_work()) / kStageSlotSize);
        if (n == 0 && Sys->space_stage) return;
        const u32 bit = 1u << (n & 7);
        if (!(inactive_reported & bit)) {
            inactive_reported |= bit;
            kx_log("stage", "stage %d: slot %d is loaded but no hook activated it; not drawn", Sys->stage_no, n);
        }
        return;
    }
    slot->draw_param[0] = 0xff0;
    // Copies the float's four bytes as they are, with no numeric conversion.
    std::memcpy(&slot->draw_param[3], &scale, 4);

    sceVu0FMATRIX clip;
    // Joins slot, view and clip transforms into one matrix, so the part bounds can be tested in
    // the slot's own space. Mode 0 leaves it unset, and the part loop reads it only when a mode is
    // given.
    if (mode) {
        sceVu0FMATRIX c, t;
        SetClippingMatrix(c, 4095.0f, 4095.0f, view_block.screen_distance, view_block.near_limit,
                          view_block.far_limit);
        sceVu0MulMatrix(t, crr_view->world_view, slot->slot_world);
        sceVu0MulMatrix(clip, c, t);
    }
    alignas(16) f32 fogq[4];
    fog_qword(fogq, fog);
    bool switched = false;
    const f32 factor = stage_culling_factor();
    const f32 eye_y = CameraWork[u32(Sys->view_slot) < u32(kCameraWorkCount) ? Sys->view_slot : 0].eye[1];
    s32 n = slot->head.part_count;
    if (n > kStageParts) n = kStageParts;
    for (s32 i = 0; i < n; i++) {
        const PmfPart& p = slot->parts[i];
        const char* name = reinterpret_cast<const char*>(p.bytes);
        // The first part whose name starts with n switches to fog set 1, and all later parts of
        // the slot keep it, so the part order matters. The test comes before the hidden check, so
        // a hidden part switches the fog too.
        if (name[0] == 'n' && fog == 0 && !switched) {
            fog_qword(fogq, 1);
            stage_fogcol_set(1);
            switched = true;
        }
        if (p.hidden) continue;
        bool culled = false;
        // Part n04 is exempt from the volume test in both culling modes, m04 in mode 2 only.
        if (mode && !((mode == 2 && name_is(p, "m04")) || name_is(p, "n04"))) {
            // The bound is a centre and a radius, tested as the six points at plus and minus r
            // along the axes. With centre x 10, radius 5 and factor 1.2, r is 6 and the first two
            // points lie at x 16 and 4.
            const f32 r = p.vec[3] * factor;
            alignas(16) f32 pts[6][4];
            for (s32 k = 0; k < 6; k++) {
                std::memcpy(pts[k], p.vec, 12);
                pts[k][3] = 1.0f;
                pts[k][k / 2] += k % 2 ? -r : r;
            }
            culled = culling_ck(clip, pts) != 0;
        }
        // Parts whose name starts with x are dropped by eye height in any mode, 0 included. The
        // third character picks the limit: 297.3 for '0', otherwise 299.3.
        if (name[0] == 'x' && eye_y > (name[2] == '0' ? 297.3f : 299.3f)) culled = true;
        if (culled) {
            // The list holds part indices and stops at kStageParts entries. Hidden parts never
            // reach it.
            if (slot->cull_count < u32(kStageParts)) slot->cull_list[slot->cull_count++] = u8(i);
            continue;
        }
        queue_part(slot, i, program, fogq);
    }
    // A switch happens only when the slot began with fog set 0, so that set is put back for
    // whatever is drawn next.
    if (switched) stage_fogcol_set(0);
}

// Draws slots 1, 0, 3 and 2 in that order. The cull lists of slots 0 and 2 are emptied just before
// each is drawn, so they describe the current view only.
void Stage_trans() {
    const s32 u = view_fog();
    Stage_matrix();
    stage_fogcol_set(u);
    u8* base = Ps2_stage_work();
    auto at = [base](s32 i) { return base + std::size_t(i) * kStageSlotSize; };
    if (u) Stage_trans_sub(at(1), 0x8003, 0, 1, 128.0f);
    else Stage_trans_sub(at(1), 0x8004, 0, 0, 128.0f);
    StageSlot* s0 = stage_slot(0);
    s0->cull_count = 0;
    std::memset(s0->cull_list, 0, sizeof s0->cull_list);
    Stage_trans_sub(at(0), 0x8003, 2, u, 128.0f);
    // Slot 3 adds its colour to what is already in the frame, so it follows slots 1 and 0. The
    // blend register is set back afterwards, or slot 2 would be drawn additively as well.
    if (Sys->space_stage || Sys->stage_no == 2) {
        Gs_method_set(gs_alpha_add_tbl, 1, 0);
        Stage_trans_sub(at(3), 0x8004, 0, 0, 128.0f);
        Gs_method_set(gs_alpha_on_tbl, 1, 0);
    }
    StageSlot* s2 = stage_slot(2);
    s2->cull_count = 0;
    std::memset(s2->cull_list, 0, sizeof s2->cull_list);
    Stage_trans_sub(at(2), 0x8005, 1, u, 128.0f);
}

// A new stage reports its inactive slots anew.
void stage_draw_reset() { inactive_reported = 0; }
