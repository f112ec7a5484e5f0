// Special unit draws and vertex motion: the "EX" geometry of the unit types
// that no rigid part can show (joint covers that bend with the joint, a whip,
// a beam ribbon, caterpillar tracks whose texture scrolls).
//
// When a model is bound to a unit slot, the type's EX vertex lists are copied
// into the slot's own buffer (PlEX_vrtx_init) and the rest data of the moving
// vertices is taken (P_PlVerInit). Every frame the type's vertex-motion
// routine (P_PlVerMove) bends the copies or advances the track scroll and
// registers an EX record; the unit-part pass then calls the type's EX draw
// (Player_transEX) which builds GS packets for the lists in the slot's EX
// packet area, through the VU0 pipeline or directly.
#pragma once
#include "engine/ee_map.h"
#include "engine/light.h"
#include "engine/light_matrix.h"
#include "engine/vu0_pipe.h"
#include "platform/types.h"
#include "unit/pl_work.h"

// ---- tables by unit type ------------------------------------------------------------

constexpr s32 kExTypes = 43;           // PlVtxTbl, PlVerType, PlVerTbl: unit types 0x00 to 0x2a
constexpr s32 kExJumpTypes = 44;       // Player_transEX_jmp: 0x00 to 0x2b
constexpr s32 kExListsMax = 4;         // EX lists per slot
constexpr s32 kVerRoom = 36;           // rest vertices per list and entry
constexpr s32 kExSlots = 5;
constexpr s32 kExModels = 6;

// An EX vertex is the VU0 pipeline's input vertex: position (w 32768.0 at a
// strip start, else 0), normal (w the winding sign), colour, texture
// coordinates.
using ExVertex = Vu0Vertex;

// One EX vertex list of a unit type.
struct PlVtxDesc {
    u8 part;                 // the part whose frame the list is in
    u8 texture;              // texture record of the unit's model record
    u16 count;               // vertices
    const ExVertex* table;   // null ends a type's list
};

// One motion descriptor (kinds 1, 2, 5): list i of the type bends between
// parts A and B and is drawn in the frame of part E.
struct PlVerDesc {
    const s16* half;             // qword indexes into the list copy (4 x vertex), null ends the list
    const s16* full;
    const f32 (*full_pos)[4];    // full-list positions in part B's frame
    u8 a, b, e;
    u8 half_count, full_count;
};

// The motion descriptors of kind 3 (type 0x0c), which bends in quarters.
struct Pl0cVerDesc {
    const s16* quarter;
    const s16* half;
    const s16* three_quarter;
    const s16* full;
    const f32 (*full_pos)[4];
    u8 a, b, e;
    u8 half_count, full_count, quarter_count, three_quarter_count;
};

// One track strip of the track units.
struct Ex11Desc {
    const ExVertex* table;
    u8 part;
    u8 texture;
    u16 count;
};

extern const PlVtxDesc* const PlVtxTbl[kExTypes];
extern const u8 PlVerType[kExTypes];
extern const PlVerDesc* const PlVerTbl[kExTypes];
extern const Pl0cVerDesc pl0c_ver_tbl[2];
extern const Ex11Desc ex11_tbl[4];

// ---- per-slot and per-model records -------------------------------------------------

struct VtxWorkEntry {
    u8 part;
    u8 texture;
    u16 count;
    const ExVertex* source;  // the type's table
    u32 copy;                // the slot's copy (console address)
};
struct VtxWorkSlot {
    s32 count;
    VtxWorkEntry entry[kExListsMax];
};
extern VtxWorkSlot Vtx_work[kExSlots];

// The rest data of one motion entry.
struct VerEntry {
    const s16* quarter;
    const s16* half;
    const s16* three_quarter;
    const s16* full;
    const f32 (*full_pos)[4];
    u8 a, b, e;
    u8 half_count, full_count, quarter_count, three_quarter_count;
    const ExVertex* source;
    sceVu0FVECTOR half_pos[kVerRoom], half_nrm[kVerRoom];
    sceVu0FVECTOR full_pos_b[kVerRoom], full_nrm[kVerRoom];   // part-B positions, rest normals
    sceVu0FVECTOR quarter_pos[kVerRoom], quarter_nrm[kVerRoom];
    sceVu0FVECTOR tq_pos[kVerRoom], tq_nrm[kVerRoom];
};
struct VerWorkRec {
    s32 kind;
    s32 count;
    VerEntry entry[kExListsMax];
};
extern VerWorkRec VerWork[kExModels];

// Track scroll offsets, [track][unit slot], each kept in 0 to 2; the scroll
// of the drawn tracks (0, 1 type 0x11; 2, 3 type 0x29).
extern f32 CaterWork[2][7];
extern f32 pl11_st_scr[4];

// ---- console memory: the EX packet areas and the slots' list copies ----------------

constexpr u32 kExPktSlotQwords = 2240;
constexpr u32 kExPktSlotBytes = kExPktSlotQwords * 16;
constexpr u32 kExVtxSlotBytes = 23040;    // PltransEx_Vtx per slot (360 vertices)
constexpr u32 EE_WIN_UNIT_EX = 0x00A80000;
constexpr u32 EE_WIN_UNIT_EX_END = 0x00B00000;
static_assert(EE_WIN_UNIT_EX >= EE_WIN_GAME && EE_WIN_UNIT_EX_END <= EE_WIN_END);
// Two frame parities of five slot areas.
constexpr u32 EE_PL_EX_PKT = EE_WIN_UNIT_EX;
EE_PLACE(EE_WIN_UNIT_EX, EE_WIN_UNIT_EX_END, EE_PL_EX_PKT, 2 * kExSlots * kExPktSlotBytes);
constexpr u32 EE_PLTRANSEX_VTX = EE_PL_EX_PKT + 2 * kExSlots * kExPktSlotBytes;
EE_PLACE(EE_WIN_UNIT_EX, EE_WIN_UNIT_EX_END, EE_PLTRANSEX_VTX, kExSlots * kExVtxSlotBytes);

// The EX packet area (console address).
extern u32 P_trEX_Pkt_ptr;
// The slot's EX list copies (console address).
inline u32 PltransEx_Vtx(s32 slot) { return EE_PLTRANSEX_VTX + u32(slot) * kExVtxSlotBytes; }
// The slot's packet area of the frame being built.
u32 pl_ex_packet_area(s32 slot);

// ---- interfaces --------------------------------------------------------------------

void PlEX_vrtx_init(PlWork* unit);
// Copy address of the slot's EX list n; 0 when the slot has no list n.
u32 Vtx_work_adrs(const PlWork* unit, s32 n);
void P_PlVerInit(s32 model, s32 type);
void P_PlVerMove(PlWork* unit);
void pl_ver_mv10(PlWork* unit);
void pl_ver_mv20(PlWork* unit);
void pl_ver_mv30(PlWork* unit);
void pl_ver_mv40(PlWork* unit);
void pl_ver_mv50(PlWork* unit);
void pl_ver_mv60(PlWork* unit);

using PlTransExFn = void (*)(PlWork* unit, s32 ex_no);
extern const PlTransExFn Player_transEX_jmp[kExJumpTypes];
void Player_transEX(PlWork* unit, s32 ex_no);
void Player_transEX00(PlWork* unit, s32 ex_no);
void Player_transEX06(PlWork* unit, s32 ex_no);
void Player_transEXjc(PlWork* unit, s32 ex_no);
void Player_transEX11(PlWork* unit, s32 ex_no);
void Player_transEX29(PlWork* unit, s32 ex_no);
void Player_transEX99(PlWork* unit, s32 ex_no);
void Pl_transEX11sub(PlWork* unit, const PlightInfo* light, u32 packet, s32 track);
// Texture coordinates (s, t, q) of the ribbon's vertices by position mod 4,
// and its colour.
extern const f32 shl14_st[4][3];
extern const s32 shl14_col[4];

// Model number 0 to 5 of the unit's slot model record; -1 when the slot is
// bound to none of the six records.
s32 pl_ex_model_number(const PlWork* unit);
