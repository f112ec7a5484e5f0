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

// ---- records that the save image copies (held as bytes of the right size) --------------
extern u8 CS_Option_Work[64];   // the option record
extern u8 RankWork[384];        // the ranking record
extern u8 OneWork[3840];        // the campaign record

// ---- key configuration and menu input helpers ------------------------------------------
u32 GetSwData(u32 mask);
s32 JoyOkCkId(u32 mask);
s32 JoyCancelCkId(u32 mask);
s32 MoveCursorUD(u32 word, s32 cursor, s32 max);
s32 MoveCursorLR2(u32 word, s32 cursor, s32 max);
void CsSysConfSet();

// ---- fonts -------------------------------------------------------------------------------
void NfStartUpNLoad();
void NfInit(s32 mode);
void NfNameTexMake();
void NfNameRelease();
void NfNameInit();

// ---- background loading, loaders, textures, fades ----------------------------------------
s32 BgLoadStatus();                 // 1 while anything queued is unfinished
void Data_save_load();
extern u32 Menu_texture[7];         // texture records (console addresses)
u32 cpTim2Load(u32 file, s32 own_clut, s32 clut_slot);
void cpPushVramW(u32 record);
void cpVramClearEX();
void FadeInitCol(s32 direction, s32 frames, u32 colour);
s32 Fade(s32 direction);            // 1 when complete

// ---- objects, overlays, panels, sound ----------------------------------------------------
struct ObjWork;
void WorkInitAll();
void WorkTransReset();
void WorkMove(s32 list);
void WorkTransSetMove(s32 list);
void WorkTrans();
void GameTransSet(void (*callback)());
void TitleBgTrans();
void CpSnd_comn_se(ObjWork* record, s32 sound);
// Card-screen panel (type, parameter, pointer); the record or null.
ObjWork* Pset05Set(s32 type, s32 parameter, void* pointer);
