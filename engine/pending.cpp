#include "engine/pending.h"

#include <cmath>
#include <cstdio>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "engine/light_matrix.h"
#include "services/keyboard.h"
#include "services/mc_server.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}
KX_PENDING void cpVramZeroAll() {}
KX_PENDING void cpAllFreeImagePkt() {}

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
KX_PENDING void Gs_method_clear() {}
KX_PENDING s32 Gs_method_set(const u64*, s32, s32) { return 1; }
extern const u64 gs_reset_tbl[15 * 2] KX_PENDING = {};
extern const u64 gs_reset_tbl_dc0[15 * 2] KX_PENDING = {};
extern const u64 gs_reset_tbl_dc1[15 * 2] KX_PENDING = {};

KX_PENDING void P_ScreenAdjust() {}


KX_PENDING void cpIopModuleLoad(s32 index, s32 args_len, const char* args) {
    const char* path = hdfloc[index];
    if (!kx_log_quiet()) std::printf("%s\n", path);
    while (sceSifLoadModule(path, args_len, args) < 0) {
    }
}
KX_PENDING s32 BgLoadStop() { return 0; }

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

KX_PENDING s32 cpDmaAddQueue(u32, s32) { return 0; }
KX_PENDING u8 RankWork[384];
KX_PENDING u8 OneWork[3840];


KX_PENDING void NfStartUpNLoad() {}
KX_PENDING void NfInit(s32) {}
KX_PENDING void NfNameTexMake() {}
KX_PENDING void NfNameRelease() {}
KX_PENDING void NfNameInit() {}

KX_PENDING s32 BgLoadStatus() { return 0; }
KX_PENDING void Data_save_load() {}
KX_PENDING u32 Menu_texture[7];
KX_PENDING u32 cpTim2Load(u32, s32, s32) { return 0; }
KX_PENDING void cpPushVramW(u32) {}
KX_PENDING void cpVramClearEX() {}
KX_PENDING void FadeInitCol(s32, s32, u32) {}
KX_PENDING s32 Fade(s32) { return 1; }

KX_PENDING void WorkInitAll() {}
KX_PENDING void WorkTransReset() {}
KX_PENDING void WorkTransSetMove(s32) {}
KX_PENDING void WorkTrans() {}
KX_PENDING void GameTransSet(void (*)()) {}
KX_PENDING void TitleBgTrans() {}

// The card-screen panels, reduced to what the card screens wait for: a panel
// acknowledges when it appears and when it finishes after a panel command, a
// message window reports its id once open and closes when the message byte
// changes, and every panel closes when the close-panels byte is set. They are
// moved with move list 6.
namespace {
struct CardPanel {
    bool live;
    s32 type;
    s32 param;
    s8 command_seen;
    u8 age;
};
CardPanel card_panels[64];
void card_panel_close(CardPanel& p) {
    if (p.type == 5 && Mc->scr.slot_panels) Mc->scr.slot_panels--;
    p.live = false;
}
void card_panels_move() {
    McScreenWork& s = Mc->scr;
    for (auto& p : card_panels) {
        if (!p.live) continue;
        if (s.close_panels) {
            card_panel_close(p);
            continue;
        }
        if (p.age == 0) {
            p.age = 1;
            if (p.type != 4 && p.type != 8) s.ack++;
            if (p.type == 4) s.message_shown = s8(p.param);
            continue;
        }
        if (p.type == 4) {
            if (s.message != p.param) card_panel_close(p);
            continue;
        }
        s8 c = s.panel_command;
        if (c == 0 || c == p.command_seen) continue;
        p.command_seen = c;
        bool chooser = p.type == 2 || p.type == 7;
        if ((c == -1 || c == -2) && chooser) {
            s.ack++;
            card_panel_close(p);
        } else if ((c == -3 || c == -4) && (chooser || p.type == 3 || p.type == 5 || p.type == 8)) {
            if (p.type != 8) s.ack++;
            card_panel_close(p);
        }
    }
}
}  // namespace
KX_PENDING ObjWork* Pset05Set(s32 type, s32 parameter, void*) {
    for (auto& p : card_panels) {
        if (p.live) continue;
        p = CardPanel{true, type, parameter, Mc->scr.panel_command, 0};
        return reinterpret_cast<ObjWork*>(&p);
    }
    return nullptr;
}
KX_PENDING void WorkMove(s32 list) {
    if (list == 6) card_panels_move();
    if (list == 3) kb_objects_move();
}

KX_PENDING DrawParamRec DrawParam;
KX_PENDING s32 DrawTile2D(DrawParamRec*) { return 1; }
KX_PENDING s32 DrawSprite2D2(DrawParamRec*) { return 1; }
KX_PENDING void nfDisp(const char*, f32, f32) {}
KX_PENDING void Nfspace(s32) {}
KX_PENDING void Nffntcol(s32) {}
KX_PENDING void gnfSetTrnsl(f32) {}
KX_PENDING void GMsgFlameTrans(f32, f32, f32, f32, const u32*) {}
KX_PENDING u32 SoftKbd_texture[8];
