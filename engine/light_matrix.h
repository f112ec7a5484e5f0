// Light sets and the light matrices of lit models, and the object put helpers
// that queue an object's model with the current matrix.
//
// A normal N (row vector, w 0) times the normal-light matrix gives the cosine
// of each of the three lights; a term vector (t0, t1, t2, 1) times the colour
// matrix gives t0*colour0 + t1*colour1 + t2*colour2 + ambient.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "platform/vu0.h"
#include "world/obj_work.h"

struct LightSet {
    sceVu0FVECTOR dir[3];   // the way each light travels (w 0)
    sceVu0FVECTOR col[3];   // red, green, blue of each light
    sceVu0FVECTOR amb;      // ambient colour
};
static_assert(sizeof(LightSet) == 112);

// The 16-byte model part record that objects hand to the put helpers.
struct MdlPartRecord {
    u8 kind;        // 0-2 a unit part, 0x10 an enemy group model, else an object model
    u8 group;       // unit model record or enemy group
    u8 unit_type;
    u8 variant;
    u8 part_no;
    u8 program;     // VU1 program number of object models
    u8 _6[2];
    u32 part1;      // first part record (console address)
    u32 part2;      // second part record
};
static_assert(sizeof(MdlPartRecord) == 16);

// The parts matrix block (576 bytes) and the model put record (592 bytes).
struct PartsMatrixBlock {
    sceVu0FMATRIX local_screen;
    sceVu0FMATRIX local_clip;
    sceVu0FMATRIX extra;
    sceVu0FMATRIX world;
    sceVu0FMATRIX light_normal;
    sceVu0FMATRIX light_colour;
    sceVu0FMATRIX light_normal2;
    sceVu0FMATRIX light_colour2;
    s32 fog;
    u8 _204[8];
    f32 colour_scale;      // 128.0 = full colour
    u8 _210[48];
};
static_assert(sizeof(PartsMatrixBlock) == 576);
static_assert(offsetof(PartsMatrixBlock, colour_scale) == 512 + 12);

struct WuMdlRecord {
    s8 kind;               // bit 7: drawn by the VU0 pipeline
    s8 number;
    s8 fog_set;
    u8 ex_mark;
    u32 part;              // part record (console address)
    u32 unit_or_clip;      // unit record, or the clip words of a VU0 record
    u32 packet;            // matrix packet buffer
    PartsMatrixBlock block;
};
static_assert(sizeof(WuMdlRecord) == 592);
static_assert(offsetof(WuMdlRecord, block) == 16);

void cpVu0InitLight(LightSet* dst, const LightSet* src);
void cpVu0NormalLightMatrix(sceVu0FMATRIX out, const f32* d0, const f32* d1, const f32* d2);
void cpVu0SetLightMatrix(sceVu0FMATRIX normal, sceVu0FMATRIX colour, sceVu0FMATRIX normal2, sceVu0FMATRIX colour2,
                         const f32* view_dir, const LightSet* set);
void cpVu0SetLocalLightMatrix(sceVu0FMATRIX local_normal, sceVu0FMATRIX colour_out, sceVu0FMATRIX local_normal2,
                              sceVu0FMATRIX colour2_out, const sceVu0FMATRIX world, const sceVu0FMATRIX normal,
                              const sceVu0FMATRIX colour, const sceVu0FMATRIX normal2, const sceVu0FMATRIX colour2);

void gObjPutUseViewMatrix(const MdlPartRecord* r);
void gObjPutMLUseViewMatrix(const MdlPartRecord* r);
void gObjPutUseViewMatrixTrnsl(const MdlPartRecord* r, f32 a);
void gObjPutUseViewMatrixScissor(const MdlPartRecord* r, u32 clip);
void gObjPutUseViewMatrixScissorTrnsl(const MdlPartRecord* r, u32 clip, f32 a);
void pWkTransPP(ObjWork* wk);

// Configuration hooks the model code calls; they do nothing.
void gObjPutSetScaleFactor(...);
void gObjPutSetFadeColor(...);
void gObjPutSetGlobalAmbience(...);
void gObjPutSetLightDirectionV(...);
void nlFogDensityF(...);
void FogCalc(...);
