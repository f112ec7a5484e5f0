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

// ---- matrix library, display adjust and sound options --------------------------------
void P_ScreenAdjust();             // display environments from the option record's screen position


// ---- archives, modules and the background loader -------------------------------------
void cpIopModuleLoad(s32 index, s32 args_len, const char* args);
s32 BgLoadStop();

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

// DMA packet queue: append a queue word (kind in bits 28-31, address in 0-27)
// to the current frame's queue of a channel; 0 added, -1 refused.
s32 cpDmaAddQueue(u32 entry, s32 channel);
// ---- records that the save image copies (held as bytes of the right size) --------------
extern u8 RankWork[384];        // the ranking record
extern u8 OneWork[3840];        // the campaign record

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
// Card-screen panel (type, parameter, pointer); the record or null.
ObjWork* Pset05Set(s32 type, s32 parameter, void* pointer);

// ---- 2D primitives and the font (used by the software keyboard) -------------------------
// The primitive parameter record that callers fill field by field before each
// builder call. The texture is the console address of a VRAM texture record.
struct DrawParamRec {
    f32 scale[4];
    const f32* matrix;        // 4 x 4, row vectors
    const s32* vertices;      // 2D: x, y, z, (unused) per vertex
    const s32* offset;        // one vector added to 2D vertices, or null
    const f32* pivot;
    const f32* size;
    const u32* colours;       // RGBA words, R lowest
    const u32* tile_size;     // s16 width (low), s16 height (high)
    f32 rotation;
    const u32* uvs;           // s16 u (low), s16 v (high)
    u32 texture;              // VramW
    u32 layer;
    u16 depth;
    u16 count;
    const f32* fog_point;
    u8 orientation;
    u8 alpha_mode;
    f32 alpha_factor;
    const void* model;
};
extern DrawParamRec DrawParam;
s32 DrawTile2D(DrawParamRec* p);     // 1 put, 0 buffer full
s32 DrawSprite2D2(DrawParamRec* p);  // 1 put, 0 buffer full
void nfDisp(const char* text, f32 x, f32 y);
void Nfspace(s32 pixels);
void Nffntcol(s32 mode);
void gnfSetTrnsl(f32 factor);
// Message window frame at (x, y) of the given size, drawn with a colour table.
void GMsgFlameTrans(f32 x, f32 y, f32 width, f32 height, const u32* colours);
extern u32 SoftKbd_texture[];        // texture records of the keyboard pack (console addresses)
