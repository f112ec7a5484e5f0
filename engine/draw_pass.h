// Model put records and the model draw passes. Objects that show a 3D model
// take a put record from the frame's pool during their move or draw step; the
// record waits in one of five kinds of queues until the game task's draw
// passes turn the queue into VU1 packets and empty it.
#pragma once
#include <cstddef>

#include "engine/ee_map.h"
#include "engine/light_matrix.h"
#include "platform/types.h"

constexpr s32 kWuMdlRecords = 376;          // put records per frame
constexpr u32 kDmaMatrixBytes = 544;        // one matrix packet (34 qwords)
constexpr s32 kPpGroups = 6;                // unit model records
constexpr s32 kPpPerGroup = 216;
constexpr s32 kEmGroups = 4;                // enemy model records
constexpr s32 kEmPerGroup = 64;
constexpr s32 kOpRecords = 128;             // opaque objects
constexpr s32 kTlRecords = 48;              // translucent objects

// The pool and the two halves of the matrix packet buffers, in console memory.
constexpr u32 EE_WU_MDL_WORK = EE_WIN_MODEL;
EE_PLACE(EE_WIN_MODEL, EE_WIN_IPU, EE_WU_MDL_WORK, kWuMdlRecords * sizeof(WuMdlRecord));
constexpr u32 EE_DMA_MATRIX = EE_WIN_MODEL + 0x40000;
EE_PLACE(EE_WIN_MODEL, EE_WIN_IPU, EE_DMA_MATRIX, 2 * kWuMdlRecords * kDmaMatrixBytes);
static_assert(EE_WU_MDL_WORK + kWuMdlRecords * sizeof(WuMdlRecord) <= EE_DMA_MATRIX);

// A queue: a stack of put records with its count.
template <s32 N>
struct WuMdlStack {
    WuMdlRecord* rec[N];
    s32 count;
};

struct WuMdlState {
    WuMdlRecord* next;      // wu_mdl_w_ptr
    s32 remain;             // wu_mdl_w_remain
    u32 dma_mat_p;          // next matrix packet buffer
    WuMdlStack<kPpPerGroup> pp[kPpGroups];
    WuMdlStack<kPpPerGroup> ptl[kPpGroups];
    WuMdlStack<kEmPerGroup> em[kEmGroups];
    WuMdlStack<kOpRecords> op;
    WuMdlStack<kTlRecords> tl;
};
extern WuMdlState wu_mdl;

WuMdlRecord* wu_mdl_work();    // the first record of the pool

void Wu_mdl_reset();
WuMdlRecord* Get_wu_m_w_op();
WuMdlRecord* Get_wu_m_w_tl();
WuMdlRecord* Get_wu_m_w_pp(s32 group);
WuMdlRecord* Get_wu_m_w_ptl(s32 group);
WuMdlRecord* Get_wu_m_w_em(s32 group);

struct PlWork;
struct PlMdlWork;
// Unit-part puts: part n of a unit from its slot record, its translucent twin,
// an EX record, and a unit-model part with the current matrix as its world
// matrix (unit may be null).
void pPPartsPut(PlWork* unit, PlMdlWork* slot, u32 part, s32 n);
void pPPartsPutTrnsl(PlWork* unit, PlMdlWork* slot, u32 part, s32 n, f32 factor);
void pPPartsPutEx(PlWork* unit, s32 ex_no);
void gPPartsPutUseViewMatrix(PlWork* unit, const MdlPartRecord* r);

// Fog word of a parts matrix block under fog set z: 16 x the set's fog value
// at the block's screen-space w, truncated.
s32 draw_pass_fog_word(s32 z, const PartsMatrixBlock* block);

void PP_ObjDraw(s32 group);
void PP_ObjDrawTl(s32 group);
void Em_ObjDraw(s32 group);
void ObjDraw();
void ObjDrawTl();

// ---- models drawn through the ordering tables ---------------------------------------

// A strip model record (112 bytes from the primitive buffer, link kind 2):
// what the ordering-table renderer draws for a cockpit model (kind 0) or a 3D
// strip model (kind 1).
struct StripMdlRecord {
    u32 link;              // written by the ordering-table insert
    u32 control;           // prim_flags: kind, textured, blended, fogged, extra registers
    u32 texture;           // VramW (console address)
    u16 count;             // vertices
    u8 fog_set;
    u8 fog_value;
    f32 matrix[4][4];
    f32 colour[4];
    u32 model;             // strip model data (console address)
    u8 view;               // cockpit models: 0
    u8 fan;                // cockpit models: the record's fourth byte (a fan when nonzero)
    u8 _66[10];
};
static_assert(sizeof(StripMdlRecord) == 112);
static_assert(offsetof(StripMdlRecord, matrix) == 0x10 && offsetof(StripMdlRecord, model) == 0x60);

// The caller's descriptor of a cockpit model.
struct CockMdlRecord {
    u8 count;              // strip vertex count
    u8 _1[2];
    u8 fan;                // copied to the strip record's last byte
    u32 model;             // strip model data (console address)
    s32 texture;           // negative: untextured; else texture set in bits 16-19, index in bits 0-7
    u32 alpha;             // alpha mode, 0 opaque
    u32 depth;             // depth in the cockpit layer
};
static_assert(sizeof(CockMdlRecord) == 20);

// The texture record of a cockpit texture set's entry (console address, 0 none).
u32 cock_mdl_texture(u32 set, u32 index);

// Put a cockpit model into the cockpit layer (at the record's depth, or the
// given one); nothing when the primitive buffer is full.
void CockMdlPut(const CockMdlRecord* record, const f32 (*matrix)[4], const f32* colour);
void CockMdlPut_P(const CockMdlRecord* record, const f32 (*matrix)[4], const f32* colour, u32 depth);

struct DrawParamRec;
// Put the strip model of a parameter record into an ordering-table layer:
// 1, or 0 when the primitive buffer is full. In layer 1 DrawOtMdlStrip takes
// the depth from the model's position and the layer from its side of the
// water; DrawOtMdlStrip_P keeps the record's layer and depth; _BM blends with
// alpha mode 2, without fog, at the depth of the first vertex.
s32 DrawOtMdlStrip(DrawParamRec* p);
s32 DrawOtMdlStrip_P(DrawParamRec* p);
s32 DrawOtMdlStrip_BM(DrawParamRec* p);
// Layer-1 depth of a world point: z / w under the current view, >> 11, held
// to 0 to 8,191.
u32 ot_mdl_depth(const f32* point);
