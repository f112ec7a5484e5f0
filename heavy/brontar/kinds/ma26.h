// Brontar kind 0x26, the Horlak: a walking Brontar whose feet are placed on
// the floor by inverse kinematics. It fires body volleys of fourteen beams
// from two alternating port sets and a mouth cannon that is an object of its
// own; two invisible foot objects carry the stomp shapes of its feet.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// The kind's bytes of the unit's type area (`ma_scratch`). The mouth and the
// foot objects read and write bytes 0 and 3, so the order is fixed.
struct Ma26Scratch {
    s8 mouth_state;   // 0 idle, 1 shot requested, 2 charging, 3 firing, 4 recovering
    s8 mshl_air;      // the mouth shot began 0 on the ground, 1 in the air
    s8 beam_side;     // port set of the next body volley (0 or 1)
    s8 foot_phase;    // stomp kind 0 to 4 the foot objects arm for
};
Ma26Scratch* ma26_scratch(PlWork* unit);

// Beam rows of the volleys: first + beam_side + 2k, k = 0 to 13.
constexpr s32 kMa26VolleyA = 0x6c, kMa26VolleyB = 0x29, kMa26VolleyBeams = 14;

// ---- hooks and upper-body states ----
void Ma26_SetUp(PlWork* unit);
void Ma26_Init(PlWork* unit);
void Ma26_EffMoveBefore(PlWork* unit);
void Ma26_EffMoveAfter(PlWork* unit);
void Ma26_DamageInit(PlWork* unit);
void ma26_atck_norm(PlWork* unit);
void ma26_atck_mshl(PlWork* unit);
void ma26_atck_sshl(PlWork* unit);
extern const MaAtckDat Ma26_Atck_Norm_Dat, Ma26_Atck_Mshl_Dat, Ma26_Atck_Sshl_Dat;

// ---- lower-body states (slots 4 to 12 of Macm_jmp_tbl) ----
extern const f32 qz_jmp_parm_tbl[8];
void manm_qz_run_bgn(PlWork* unit);
void manm_qz_run(PlWork* unit);
void manm_qz_run_end(PlWork* unit);
void manm_qz_jump_bgn(PlWork* unit);
void manm_qz_jump_boost(PlWork* unit);
void manm_qz_jump_fall(PlWork* unit);
void manm_qz_jump_end(PlWork* unit);
void manm_qz_jump_reboost(PlWork* unit);
void manm_qz_fall(PlWork* unit);

// ---- the feet on the floor ----
// After the node matrices: the foot targets of the IK pass, the hip height
// and the feet's contact marks, by the movement state's rule.
void MaFloorCheck(PlWork* unit);
namespace brontar {
using MaFloorFn = void (*)(PlWork* unit);
extern const MaFloorFn plfloor_jmp_tbl[20];
void plfloor_ck_00(PlWork* unit);   // standing
void plfloor_ck_01(PlWork* unit);   // moving
void plfloor_ck_xx(PlWork* unit);   // airborne
}  // namespace brontar

// ---- the part objects (ma26_parts.cpp) ----
// The mouth cannon's point in the frame of the owner's node 2.
extern const f32 HorlakMouth_offset[4];
// Hit list of collision group 0 a foot arms, by 2 x stomp kind + foot type.
extern const s8 shl1e_hit_tbl[10];
extern const f32 horlak_die_vec[4][4];
constexpr u8 kHorlakMouthNumber = 9, kHorlakFootNumber = 30;

// The foot objects' own bytes (family area).
struct HorlakFootWork {
    s8 foot_stomp;      // stomp kind armed
    s8 _1;
    s16 foot_mot[2];    // the owner's lower motion group and entry when armed
};

ObjWork* HorlakMouthSet(PlWork* unit);
// The unit's live mouth object (move list 2), null when it has none.
ObjWork* horlak_mouth_of(PlWork* unit);
void HorlakFootDummySet(PlWork* unit);
void HorlakMouth_move(ObjWork* mouth);
void HorlakMouth_trans(ObjWork* mouth);
void HorlakFoot_move(ObjWork* foot);
void target_homing_sub(ObjWork* mouth, PlWork* owner);
HorlakFootWork* horlak_foot_of(ObjWork* foot);
