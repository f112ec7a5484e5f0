// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

// ---- DMA packet queue and interrupt handlers ----------------------------------------
void cpDmaInit();
void cpDmaInitQueue(s32 channel, s32 capacity, int (*handler)(int));
void cpDmaStartQueue(s32 channel);
void cpDmaCancelQueue(s32 channel);
s32 cpDmaWorkingCk(s32 channel);   // 1 while the queue being sent is still sending
// entry: kind in bits 28-31, console address in 0-27. 0 added, -1 refused.
s32 cpDmaAddQueue(u32 entry, s32 channel);
// A 256-byte GS image-upload packet at the console address packet; next: the
// packet to chain to (0: none, the last one raises the interrupt).
void cpDmaMakeImagePacket(u32 packet, u32 next, u32 data, s32 dbp, s32 dbw, s32 psm, s32 x, s32 y, s32 w, s32 h);
int DmaInterrupt(int channel);     // DMA-end handler of channel 1
int Interrupt(int);                // V-blank callback (sceGsSyncVCallback)
void P_GsSetDefDBuff(s32 clear);

// ---- ordering tables and GS register lists ---------------------------------------
void Set_back_color(s32 r, s32 g, s32 b, s32 a);
void Otwork_setup();
void Otwork_init();
// Link the primitive record at console address record into bucket depth of
// layer (AddPrimCo: the cockpit layer, no clamp).
void AddPrim0(s32 layer, s32 depth, u32 record);
void AddPrimCo(s32 depth, u32 record);
void Ot_draw(s32 layer, s32 first);
void Gs_method_clear();
s32 Gs_method_set(const u64* list, s32 n, s32 flags);   // list: n A+D pairs (value, register)
extern const u64 gs_reset_tbl[15 * 2];
extern const u64 gs_reset_tbl_dc0[15 * 2];
extern const u64 gs_reset_tbl_dc1[15 * 2];
extern const u64 gs_texflush_tbl[1 * 2];   // TEXFLUSH

// ---- matrix library, display adjust and sound options --------------------------------
void P_ScreenAdjust();             // display environments from the option record's screen position


// ---- archives, modules and the background loader -------------------------------------
void cpIopModuleLoad(s32 index, s32 args_len, const char* args);
s32 BgLoadStop();

// ---- demos and cutscenes -----------------------------------------------------------
// The ranking record (384 bytes); entries 0 to 7 of 32 bytes hold a 16-byte
// name 16 bytes in.
extern u8 RankWork[384];

// ---- game task ------------------------------------------------------------------------
void Init_task();


// View set-up (world layer): the three view records (0 full screen, 1 and 2
// the split-screen halves), the shared screen distance kept with the near and
// far limits, and the rebuild of a record's screen and clip matrices.
struct ViewWork;
ViewWork* view_record(s32 index);
f32 view_screen_distance();
void view_set_screen_distance(f32 distance);
void P_SetViewScreenClipMatrix(ViewWork* view, f32 clip_w, f32 clip_h, f32 centre_x, f32 centre_y);

// Model draw passes: takes of a model put record from the opaque, translucent
// and enemy-group queues (null when the pool or the queue is full), and the
// put of a unit-model part with the current matrix.
struct WuMdlRecord;
struct MdlPartRecord;
struct PlWork;
WuMdlRecord* Get_wu_m_w_op();
WuMdlRecord* Get_wu_m_w_tl();
WuMdlRecord* Get_wu_m_w_em(s32 group);
void gPPartsPutUseViewMatrix(PlWork* unit, const MdlPartRecord* r);

// Unit model records: the world matrix of a unit part (kept up to date by the
// model environment) and the slot's light set.
struct LightSet;
f32 (*pl_mdl_part_world(s32 slot, s32 part))[4];
LightSet* pl_mdl_light_set(s32 slot);

// ---- used by the sound layer -------------------------------------------------
// Object and unit records (world objects, unit core). Until the record lands,
// the stand-ins read the fields the sound layer needs from PendingObjHead.
struct ObjWork;
struct PendingObjHead {
    f32 pos[4];
    u8 slot;        // root slot 0 to 4
    u8 cpu;         // root CPU-pilot byte
    u8 kind;
    s8 sound_bank;  // driver bank 3 to 8 of the owner's pack, -1 none
    s8 speaker;     // campaign speaker index, -1 none
};
const f32* obj_position(const ObjWork* w);
u8 obj_root_slot(const ObjWork* w);
u8 obj_root_cpu(const ObjWork* w);
s8 obj_root_sound_bank(const ObjWork* w);
s8 pl_speaker(const ObjWork* w);
ObjWork* defeated_unit_record();           // the record SystemWork +0x248 names, or null

// Cameras and the full-screen view (world objects, collision and cameras).
const f32* camera_eye_position(int camera);   // eye of CameraWork[camera], null when none
const f32* view_full_world_screen();          // world-to-screen matrix of the full-screen view
extern f32 pending_camera_eye[10][4];
extern f32 pending_world_screen[16];

// 3D primitives: projects a point, returns the projection flags (0 inside).
u32 P_RotTransPers(s32* out, const f32* matrix, const f32* point);

// Archive files, module loading and the background queue.
s32 cpFileLoad(s32 file_no, u32 dst);
s32 BgFileLoad(s32 file_no, u32 dst);
void BgFunc(void (*func)(), int argc, ...);
void FuncQuePush(void (*func)(), int argc, ...);
void adxf_clear_slot();   // archive files: clear the file readers' handle slot `adxf`
