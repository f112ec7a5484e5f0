// Model put records and the model draw passes. Objects that show a 3D model
// take a put record from the frame's pool during their move or draw step; the
// record waits in one of five kinds of queues until the game task's draw
// passes turn the queue into VU1 packets and empty it.
#pragma once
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
