// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

void cpVramInit();   // VRAM manager: clear the texture records and page map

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

// Random numbers.
u16 Random();

// Option record (bytes 4 to 6: music, effect and voice volume index).
extern u8 CS_Option_Work[64];

// Archive files, module loading and the background queue.
s32 cpFileLoad(s32 file_no, u32 dst);
void cpIopModuleLoad(int index, int args_len, const char* args);
s32 BgFileLoad(s32 file_no, u32 dst);
void BgFunc(void (*func)(), int argc, ...);
void FuncQuePush(void (*func)(), int argc, ...);
void adxf_clear_slot();   // archive files: clear the file readers' handle slot `adxf`
