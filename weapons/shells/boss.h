// The shells of the Brontars' and battleships' own weapons, and the launcher
// shells of the ground types 0x0b and 0x0c: the layered shot (0x0b), the
// mouth beam's probe (0x0a), the tube rockets (0x0c), the bay bombs (0x19),
// the spread beams (0x08), the sub missiles (0x09), the launcher missiles
// (0x1a) and the drifting mines (0x1b). docs/shells.md describes their
// record use.
#pragma once
#include "platform/types.h"
#include "weapons/shells/shell.h"
#include "world/obj_work.h"

struct PlWork;

// ---- the layered shot (family 0x0b) --------------------------------------------------------
struct Shl0bParam {
    s32 bone;
    s32 hit_list;
    s16 cone;
    s16 ang[3];
    f32 muzzle[4];
    s8 first;
    s8 interval;
    s16 step;
    f32 end_range;
    f32 homing_dist;
    f32 speed, accel, max_speed;
    f32 max_length;
};
extern const Shl0bParam shl0b_param_tbl[1];

constexpr int kShl0bLayers = 6;
struct Shl0bLayer {
    s8 kind;     // -1 free, 0 core, 1 and 2 flares
    s8 key;      // core: frame counter; flares: the current key row
    f32 time;
    f32 fade;
    f32 scale_a, scale_b;
};
struct Shl0bWork : ShellWork {
    Shl0bLayer layer[kShl0bLayers];
};
static_assert(sizeof(Shl0bWork) <= kObjFamilySize);
inline Shl0bWork* shl0b_of(ObjWork* w) { return family_of<Shl0bWork>(w); }

// A key row: time (-1 ends the list), scale A, scale B.
extern const f32 scale_tbl00[2][3];
extern const f32 scale_tbl10[4][3];
extern const f32 (*const scale_table[3])[3];

ObjWork* Shl0bSet(ObjWork* shooter, s32 row);
void shl0b_move(ObjWork* w);
void shl0b_init(ObjWork* w);
void shl0b_main(ObjWork* w);
void shl0b_die(ObjWork* w);
void shl0b_die00(ObjWork* w);
void shl0b_die10(ObjWork* w);
void shl0b_erase(ObjWork* w);
void shl0b_trans(ObjWork* w);
void shl0b_homing(ObjWork* w);
s32 shl0b_homing_end_ck(ObjWork* w);
void shl0b_free_init(ObjWork* w);
Shl0bLayer* shl0b_free_pull(ObjWork* w);
void shl0b_free_push(Shl0bLayer* slot);
s32 shl0b_free_move(ObjWork* w);
s32 shl0b_free_sub00(ObjWork* w, Shl0bLayer* slot);
s32 shl0b_free_sub10(ObjWork* w, Shl0bLayer* slot);

// ---- the mouth beam's probe (family 0x0a) ---------------------------------------------------
// The probe row; its three angles are read by the mouth beam for its origin.
struct Shl0aParam {
    f32 offset[4];
    s8 bone;
    s8 hit_list;
    s16 ang[3];
};
extern const Shl0aParam Shl0aParamTbl[1];

// What the mouth object of the Brontar with the mouth cannon offers the probe
// and the mouth beam, over its family area: the beam scale it interpolates
// from Efct34ParamTbl while it fires, the key row of that table and the
// probes launched. Its timer A counts the frames since firing began.
struct MouthWork {
    f32 beam_scale[4];
    s16 key;
    s16 state_timer;
    s32 probe_count;
    ObjWork* brontar;
};
static_assert(sizeof(MouthWork) <= kObjFamilySize);
inline MouthWork* mouth_of(ObjWork* w) { return family_of<MouthWork>(w); }
inline const MouthWork* mouth_of(const ObjWork* w) { return family_of<MouthWork>(w); }

// The probe's own fields: the mouth record's hand-out count at the spawn,
// which tells a freed (or reused) mouth record.
struct Shl0aWork {
    u32 mouth_take;
};
static_assert(sizeof(Shl0aWork) <= kObjFamilySize);

ObjWork* Shl0aSet(ObjWork* mouth);
void shl0a_move(ObjWork* w);
void shl0a_init(ObjWork* w);
void shl0a_main(ObjWork* w);
void shl0a_die(ObjWork* w);
void shl0a_erase(ObjWork* w);
// 1 while the mouth record the probe was spawned by still fires: alive, the
// same hand-out of its record, its phase below 2.
s32 shl0a_mouth_live(const ObjWork* probe);

// ---- the tube rockets (family 0x0c) and the bay bombs (family 0x19) -------------------------
extern const f32 shl0c_offset_tbl[6][4];
extern const f32 shl19_offset_tbl[2][4];
void Shl0cSet(PlWork* ship);
void shl0c_move(ObjWork* w);
void shl0c_init(ObjWork* w);
void shl0c_main(ObjWork* w);
void shl0c_die(ObjWork* w);
void shl0c_erase(ObjWork* w);
ObjWork* Shl19Set(ObjWork* ship, s32 side);
void shl19_move(ObjWork* w);
void shl19_init(ObjWork* w);
void shl19_main(ObjWork* w);
void shl19_die(ObjWork* w);
void shl19_erase(ObjWork* w);

// The families without a space branch (0x09, 0x0c, 0x19) flown on a space
// stage: at 700 from the space centre the shell ends silently (die, its hit
// entries freed) and 1 is returned.
s32 boss_space_out(ObjWork* w);

// One trace line for a live shell of these families (false for others).
bool boss_trace_line(const ObjWork* w);

// ---- strips in console memory -----------------------------------------------------------------
// The strip drawing reads its vertices by address: the layered shot's four
// strips, the spread beam's two, the mouth beam's four and the mouth beam's
// per-frame copies of its split second half lie here.
#include <cstring>

#include "engine/ee_map.h"
#include "platform/memory.h"

constexpr u32 EE_BOSS_STRIPS = EE_WIN_GAME + 0x120000;
constexpr u32 kBossStripShl0b = EE_BOSS_STRIPS;            // 4 x 10 vertices
constexpr u32 kBossStripShl08 = EE_BOSS_STRIPS + 0x1000;   // 2 x 10 vertices
constexpr u32 kBossStripMouth = EE_BOSS_STRIPS + 0x2000;   // 4 x 50 vertices
constexpr u32 kBossStripSplit = EE_BOSS_STRIPS + 0x6000;   // 2 frames x 8 copies x 50 vertices
constexpr u32 kBossStripBytes = 0x6000 + 2 * 8 * 50 * 64;
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_BOSS_STRIPS, kBossStripBytes);

// Writes a strip to its address when the memory does not hold it; the address.
inline u32 boss_strip_place(u32 addr, const void* src, u32 bytes) {
    void* at = ee_ptr(addr);
    if (std::memcmp(at, src, bytes) != 0) std::memcpy(at, src, bytes);
    return addr;
}

// ---- the spread beams (family 0x08) -------------------------------------------------------------
struct Shl08Shot {
    f32 speed, max_length, width, range;
};
struct Shl08Param {
    s32 bone;
    s16 hit_list;
    s16 ang[3];
    f32 muzzle[4];
    Shl08Shot shot[6];
};
extern const Shl08Param shl08_param_tbl[2];
// By row and side, per shot (yaw, tilt).
extern const s16 shl08_angle_tbl[2][2][6][2];
ObjWork* Shl08Set(ObjWork* shooter, s32 row);
void shl08_move(ObjWork* w);
void shl08_init(ObjWork* w);
void shl08_main(ObjWork* w);
void shl08_die(ObjWork* w);
void shl08_erase(ObjWork* w);
void shl08_trans(ObjWork* w);

// ---- the sub missiles (family 0x09) ---------------------------------------------------------
// Over the guided shell's fields (launch: the orientation) the launch delay.
struct Shl09Work : GuidedWork {
    s16 delay;
};
static_assert(sizeof(Shl09Work) <= kObjFamilySize);
extern const f32 shl09_offset_tbl[11][4];
ObjWork* Shl09Set(ObjWork* shooter, s32 variant);
void shl09_move(ObjWork* w);
void shl09_init(ObjWork* w);
void shl09_main(ObjWork* w);
void shl09_die(ObjWork* w);
void shl09_erase(ObjWork* w);

// ---- the launcher missiles (family 0x1a) and drifting mines (family 0x1b) -----------------------
extern const f32 shl1a_offset_tbl[10][4];
extern const f32 shl1b_offset_tbl[5][4];
// The mine's own fields over the shell's: the orientation (its Y axis the
// direction of travel), the speed's change a frame and the bob's.
struct Shl1bWork {
    f32 orient[4][4];
    f32 decel;
    f32 bob_change;
};
static_assert(sizeof(Shl1bWork) <= kObjFamilySize);
void Shl1aSet(PlWork* unit, ObjWork* part, s32 tube);
void Shl1bSet(PlWork* unit, ObjWork* part, s32 tube);
void shl1a_move(ObjWork* w);
void shl1a_init(ObjWork* w);
void shl1a_main(ObjWork* w);
void shl1a_die(ObjWork* w);
void shl1a_erase(ObjWork* w);
void shl1b_move(ObjWork* w);
void shl1b_init(ObjWork* w);
void shl1b_main(ObjWork* w);
void shl1b_die(ObjWork* w);
void shl1b_erase(ObjWork* w);
