#include "engine/pending.h"

#include <cstdio>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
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

KX_PENDING PadSwWork Psw[2];
KX_PENDING PadSwWork Tsw[2];
KX_PENDING void cpPadInit() {}
KX_PENDING void Pad_read() {}
KX_PENDING void CS_key_repeat(PadSwWork*) {}
KX_PENDING s32 CS_SoftResetCheck() { return 0; }
KX_PENDING void SoftResetDisable() { Reset_di_flag = 1; }

KX_PENDING void ps2QuorsndModuleInit() {
    for (s32 i = 5; i <= 9; i++) cpIopModuleLoad(i, 0, nullptr);
}
KX_PENDING void ps2CriadxModuleInit() { cpIopModuleLoad(10, 0, nullptr); }
KX_PENDING void ps2QuorsndInit() {}
KX_PENDING void ps2CriadxInit() {}
KX_PENDING void adxCreate() {}
KX_PENDING void CpSnd_stream_intr() {}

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

KX_PENDING u8 CS_Option_Work[64];
KX_PENDING u8 RankWork[384];
KX_PENDING u8 OneWork[3840];

namespace {
u32 pad_bits(u32 mask, u16 PadSwWork::*field) {
    u32 w = 0;
    for (int i = 0; i < 2; i++)
        if (mask >> i & 1) w |= Tsw[i].*field;
    return w;
}
s32 move_cursor(u32 word, s32 cursor, s32 max, u32 dec, u32 inc, bool wrap) {
    u32 dir = word & 0x3c00;
    if (dir == dec) cursor = cursor - 1 < 0 ? (wrap ? max : 0) : cursor - 1;
    else if (dir == inc) cursor = cursor + 1 > max ? (wrap ? 0 : max) : cursor + 1;
    return cursor;
}
}  // namespace
KX_PENDING u32 GetSwData(u32 mask) {
    return pad_bits(mask, &PadSwWork::trigger) | (pad_bits(mask, &PadSwWork::repeat) & 0x3c00);
}
KX_PENDING s32 JoyOkCkId(u32 mask) { return (pad_bits(mask, &PadSwWork::trigger) & 0x40) ? 1 : 0; }
KX_PENDING s32 JoyCancelCkId(u32 mask) { return (pad_bits(mask, &PadSwWork::trigger) & 0x100) ? 1 : 0; }
KX_PENDING s32 MoveCursorUD(u32 word, s32 cursor, s32 max) { return move_cursor(word, cursor, max, 0x2000, 0x1000, true); }
KX_PENDING s32 MoveCursorLR2(u32 word, s32 cursor, s32 max) { return move_cursor(word, cursor, max, 0x800, 0x400, false); }
KX_PENDING void CsSysConfSet() {}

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
KX_PENDING void CpSnd_comn_se(ObjWork*, s32) {}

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
}
