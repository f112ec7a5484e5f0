// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

// ---- VRAM manager and image packets ----------------------------------------------
void cpVramInit();        // clear the texture records and page map
void cpVramZeroAll();     // fill all of VRAM with zeros
void cpAllFreeImagePkt(); // free this frame's image packets

// ---- DMA packet queue and interrupt handlers ----------------------------------------
void cpDmaInit();
void cpDmaInitQueue(s32 channel, s32 capacity, int (*handler)(int));
void cpDmaStartQueue(s32 channel);
void cpDmaCancelQueue(s32 channel);
s32 cpDmaWorkingCk(s32 channel);   // 1 while the queue being sent is still sending
int DmaInterrupt(int channel);     // DMA-end handler of channel 1
int Interrupt(int);                // V-blank callback (sceGsSyncVCallback)
void P_GsSetDefDBuff(s32 clear);

// ---- ordering tables and GS register lists ---------------------------------------
void Set_back_color(s32 r, s32 g, s32 b, s32 a);
void Otwork_setup();
void Otwork_init();
void Gs_method_clear();
s32 Gs_method_set(const u64* list, s32 n, s32 flags);   // list: n A+D pairs (value, register)
extern const u64 gs_reset_tbl[15 * 2];
extern const u64 gs_reset_tbl_dc0[15 * 2];
extern const u64 gs_reset_tbl_dc1[15 * 2];

// ---- pads, key repeat and soft reset -----------------------------------------------
struct PadSwWork {          // the pad-word record, 20 bytes
    u16 held;
    u16 old;
    u16 trigger;            // newly pressed
    u16 release;            // newly released
    u8 _08[8];
    u16 repeat;             // repeat output
    u16 repeat_count;
};
static_assert(sizeof(PadSwWork) == 20);
extern PadSwWork Psw[2];    // read by Pad_read
extern PadSwWork Tsw[2];    // the frame's snapshot the game reads
void cpPadInit();
void Pad_read();
void CS_key_repeat(PadSwWork* record);
s32 CS_SoftResetCheck();
void SoftResetDisable();

// ---- sound and the streamed-audio kit ------------------------------------------------
void ps2QuorsndModuleInit();
void ps2CriadxModuleInit();
void ps2QuorsndInit();
void ps2CriadxInit();
void adxCreate();
void CpSnd_stream_intr();

// ---- archives, modules and the background loader -------------------------------------
void cpIopModuleLoad(s32 index, s32 args_len, const char* args);
s32 BgLoadStop();

// ---- game task ------------------------------------------------------------------------
void Init_task();
