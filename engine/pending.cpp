#include "engine/pending.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}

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

KX_PENDING u16 Random() { return 0; }

KX_PENDING u8 CS_Option_Work[64] = {2, 3, 2, 0, 4, 4, 4};

KX_PENDING s32 cpFileLoad(s32, u32) { return 0; }
KX_PENDING void cpIopModuleLoad(int, int, const char*) {}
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
