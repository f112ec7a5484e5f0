#include "engine/pending.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "engine/light_matrix.h"

#define KX_PENDING __attribute__((weak))

// The queue stand-ins keep only the cancel flag of the current frame's
// descriptor (2 frames x 10 channels x 36 bytes; the flag is byte 16).
namespace {
u8* dma_cancel_byte(s32 channel) {
    return Ps2_w->dma_que + (Ps2_w->draw_index * 10 + u32(channel) % 10) * 36 + 16;
}
}  // namespace
KX_PENDING void cpDmaInit() {}
KX_PENDING void cpDmaInitQueue(s32, s32, int (*)(int)) {}
KX_PENDING void cpDmaStartQueue(s32 channel) { *dma_cancel_byte(channel) = 0; }
KX_PENDING void cpDmaCancelQueue(s32 channel) { *dma_cancel_byte(channel) = 1; }
KX_PENDING s32 cpDmaWorkingCk(s32) { return 0; }
// Until the queue exists, an entry is taken and never sent.
KX_PENDING s32 cpDmaAddQueue(u32 entry, s32) {
    if ((entry & 0x0fffffff) == 0 && (entry >> 28) != 4) return -1;
    return 0;
}
// The image-upload packet as the queue code builds it: a CNT tag over the
// transfer set-up, then a REF (chained) or REFE (last) tag over the data.
KX_PENDING void cpDmaMakeImagePacket(u32 packet, u32 next, u32 data, s32 dbp, s32 dbw, s32 psm, s32 x, s32 y,
                                     s32 w, s32 h) {
    u32 qwc;
    switch (psm) {
        case 0: case 1: qwc = u32(w * h * 4) / 16; break;
        case 2: qwc = u32(w * h * 2) / 16; break;
        case 0x13: qwc = u32(w * h) / 16; break;
        case 0x14: qwc = u32(w * h) / 32; break;
        default: qwc = 0; break;
    }
    u64 q[9 * 2] = {};
    q[0] = u64(6) | (u64(1) << 28);                       // CNT, 6 qwords
    q[1] = u64(0x51000006) << 32;                           // NOP, DIRECTHL(6)
    q[2] = 4 | (u64(1) << 60);                              // GIF tag: 4 loops, A+D
    q[3] = 0xe;
    q[4] = (u64(u32(dbp) & 0x3fff) << 32) | (u64(u32(dbw) & 0x3f) << 48) | (u64(u32(psm) & 0x3f) << 56);
    q[5] = 0x50;                                            // BITBLTBUF
    q[6] = (u64(u32(x) & 0x7ff) << 32) | (u64(u32(y) & 0x7ff) << 48);
    q[7] = 0x51;                                            // TRXPOS
    q[8] = u64(u32(w) & 0xfff) | (u64(u32(h) & 0xfff) << 32);
    q[9] = 0x52;                                            // TRXREG
    q[10] = 0;
    q[11] = 0x53;                                           // TRXDIR host to local
    q[12] = (qwc & 0x7fff) | (u64(1) << 15) | (u64(2) << 58);  // IMAGE, EOP
    q[13] = 0;
    const u64 ref = next ? 3 : 0;                           // REF or REFE
    q[14] = (qwc & 0xffff) | (ref << 28) | (next ? 0 : (u64(1) << 31)) | (u64(data & 0x0fffffff) << 32);
    q[15] = u64(0x51000000 | (qwc & 0xffff)) << 32;          // NOP, DIRECTHL(qwc)
    if (next) q[16] = (u64(2) << 28) | (u64(next & 0x0fffffff) << 32);  // NEXT, 0 qwords
    std::memcpy(ee_ptr(packet), q, sizeof(q));
}
KX_PENDING int DmaInterrupt(int) { return 1; }
KX_PENDING int Interrupt(int) {
    Ps2_w->vblank_count++;
    Sys2->vblank_counter++;
    if (Ps2_w->swap_request) {
        Ps2_w->swap_request = 0;
        Ps2_w->field = u32(DGET_GS_CSR() >> 13) & 1;
    }
    return 0;
}
KX_PENDING void P_GsSetDefDBuff(s32) {}

KX_PENDING void Set_back_color(s32, s32, s32, s32) {}
KX_PENDING void Otwork_setup() {}
KX_PENDING void Otwork_init() {}
KX_PENDING void AddPrim0(s32, s32, u32) {}
KX_PENDING void AddPrimCo(s32, u32) {}
KX_PENDING void Ot_draw(s32, s32) {}
KX_PENDING void Gs_method_clear() {}
KX_PENDING s32 Gs_method_set(const u64*, s32, s32) { return 1; }
extern const u64 gs_reset_tbl[15 * 2] KX_PENDING = {};
extern const u64 gs_reset_tbl_dc0[15 * 2] KX_PENDING = {};
extern const u64 gs_reset_tbl_dc1[15 * 2] KX_PENDING = {};
extern const u64 gs_texflush_tbl[1 * 2] KX_PENDING = {0, 0x3f};

KX_PENDING void P_ScreenAdjust() {}


KX_PENDING void cpIopModuleLoad(s32 index, s32 args_len, const char* args) {
    const char* path = hdfloc[index];
    if (!kx_log_quiet()) std::printf("%s\n", path);
    while (sceSifLoadModule(path, args_len, args) < 0) {
    }
}
KX_PENDING s32 BgLoadStop() { return 0; }

KX_PENDING u8 RankWork[384];

KX_PENDING void Init_task() {
    for (;;) Task_sleep(1);
}


// The view records are not built yet: the screen distance is kept here with
// its start-up value, and nothing else happens.
static f32 pending_screen_distance = 598.9f;
KX_PENDING ViewWork* view_record(s32) { return nullptr; }
KX_PENDING f32 view_screen_distance() { return pending_screen_distance; }
KX_PENDING void view_set_screen_distance(f32 distance) { pending_screen_distance = distance; }
KX_PENDING void P_SetViewScreenClipMatrix(ViewWork*, f32, f32, f32, f32) {}

// No put-record pool yet: every take reports a full queue.
KX_PENDING WuMdlRecord* Get_wu_m_w_op() { return nullptr; }
KX_PENDING WuMdlRecord* Get_wu_m_w_tl() { return nullptr; }
KX_PENDING WuMdlRecord* Get_wu_m_w_em(s32) { return nullptr; }
KX_PENDING void gPPartsPutUseViewMatrix(PlWork*, const MdlPartRecord*) {}

// The unit model records are not built yet: part matrices and light sets are
// kept here, 48 parts per slot.
static sceVu0FMATRIX pending_part_world[5][48];
static LightSet pending_light_set[5];
KX_PENDING f32 (*pl_mdl_part_world(s32 slot, s32 part))[4] {
    return pending_part_world[u32(slot) < 5 ? slot : 0][u32(part) < 48 ? part : 0];
}
KX_PENDING LightSet* pl_mdl_light_set(s32 slot) { return &pending_light_set[u32(slot) < 5 ? slot : 0]; }

// ---- used by the sound layer -------------------------------------------------
#include <cstdarg>
#include <cstdint>

static const PendingObjHead* pending_obj(const ObjWork* w) { return reinterpret_cast<const PendingObjHead*>(w); }
KX_PENDING const f32* obj_position(const ObjWork* w) { return pending_obj(w)->pos; }
KX_PENDING u8 obj_root_slot(const ObjWork* w) { return pending_obj(w)->slot; }
KX_PENDING u8 obj_root_cpu(const ObjWork* w) { return pending_obj(w)->cpu; }
KX_PENDING s8 obj_root_sound_bank(const ObjWork* w) { return pending_obj(w)->sound_bank; }
KX_PENDING s8 pl_speaker(const ObjWork* w) { return pending_obj(w)->speaker; }
KX_PENDING ObjWork* defeated_unit_record() { return nullptr; }

f32 pending_camera_eye[10][4];
f32 pending_world_screen[16];
KX_PENDING const f32* camera_eye_position(int camera) {
    return camera >= 0 && camera < 10 ? pending_camera_eye[camera] : nullptr;
}
KX_PENDING const f32* view_full_world_screen() { return pending_world_screen; }

KX_PENDING u32 P_RotTransPers(s32* out, const f32* m, const f32* v) {
    f32 p[4];
    for (int c = 0; c < 4; c++) p[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
    f32 q = p[3] != 0.0f ? 1.0f / p[3] : 0.0f;
    f32 x = p[0] * q, y = p[1] * q;
    u32 flags = 0;
    if (x < 0 || y < 0 || x > 4096 || y > 4096 || p[3] < 0) flags |= 1;
    else if (x == 0 || y == 0 || x == 4096 || y == 4096 || p[3] == 0) flags |= 1;
    if (p[3] > 2097125.0f) flags |= 0x10;
    if (p[3] < 1.0f) flags |= 0x20;
    auto sat = [](f32 f) { return f >= 2147483520.0f ? INT32_MAX : f <= -2147483648.0f ? INT32_MIN : s32(f); };
    out[0] = sat(x) - 1728;
    out[1] = sat(y) - 1936;
    out[2] = sat(p[2] * q);
    out[3] = s32(flags);
    return flags;
}



KX_PENDING s32 cpFileLoad(s32, u32) { return 0; }
KX_PENDING s32 BgFileLoad(s32, u32) { return 0; }

// Until the queues exist, a queued call runs at once.
static void pending_call_now(void (*func)(), int argc, va_list ap) {
    u32 a[4] = {};
    for (int i = 0; i < argc && i < 4; i++) a[i] = va_arg(ap, u32);
    switch (argc) {
        case 0: func(); break;
        case 1: reinterpret_cast<void (*)(u32)>(func)(a[0]); break;
        case 2: reinterpret_cast<void (*)(u32, u32)>(func)(a[0], a[1]); break;
        case 3: reinterpret_cast<void (*)(u32, u32, u32)>(func)(a[0], a[1], a[2]); break;
        default: reinterpret_cast<void (*)(u32, u32, u32, u32)>(func)(a[0], a[1], a[2], a[3]); break;
    }
}
KX_PENDING void BgFunc(void (*func)(), int argc, ...) {
    va_list ap;
    va_start(ap, argc);
    pending_call_now(func, argc, ap);
    va_end(ap);
}
KX_PENDING void FuncQuePush(void (*func)(), int argc, ...) {
    va_list ap;
    va_start(ap, argc);
    pending_call_now(func, argc, ap);
    va_end(ap);
}
KX_PENDING void adxf_clear_slot() {}
