// The mech motion packs of the test disc: the common damage packs (287
// ground, 337 space), the mechs' ground (472 + list), space (492 + list) and
// stand-by (512 + list) packs, in the layout the motion playback reads
// (unit/pl_motion.h). Every motion the motion entry tables name
// (unit/pl_motion_tbl.cpp) is in its pack; docs/disc.md lists the motions.
#pragma once
#include <vector>

#include "platform/types.h"

// One key-frame motion: per track its three key lists (translations X, Y, Z;
// angles X, Y, Z), each rising from frame 0.
struct MotTrnKey {
    s32 frame;
    f32 value;
};
struct MotAngKey {
    s16 frame;
    u16 angle;
};
struct MotionDesc {
    std::vector<MotTrnKey> trn[9][3];
    std::vector<MotAngKey> ang[9][3];
};
// A pack's files, each a list of motions (an empty slot: no motion there,
// its table entry names the file's first motion).
struct MotionPackDesc {
    std::vector<std::vector<const MotionDesc*>> files;
};
// The pack's bytes: file table, motion tables, records, headers, key lists.
std::vector<u8> motion_pack_write(const MotionPackDesc& pack);

enum class MechPack { ground, space, standby };
// The pack of mech motion list `list` (types 7 and 8 share list 7).
const std::vector<u8>& mech_motion_pack(s32 list, MechPack kind);
// The common damage pack of ground or space stages.
const std::vector<u8>& damage_motion_pack(bool space);

// The mechs' motions are made on a figure with the root 14 above the ground
// (the damage and stand-by kneel motions: 14 over type 0x00's height factor)
// and packed lowered: the root and foot heights about the sole height, every
// other translation about the body, by mech_motion_scale(). The factor puts
// the stand's root 0.55 times type 0x01's ground camera look-at height above
// the ground, so the look-at point stays above the head (0.85 times that
// height, tools/lib/disc_units.cpp) and the camera looks over the unit at its
// target.
float mech_motion_scale();
// The root's height above the ground in the packed stand (9.625).
float mech_motion_root();
// A made motion as the packs hold it; `normalised` for the motions whose root
// the unit's height factor scales (the damage motions, the stand-by kneel).
MotionDesc mech_motion_packed(MotionDesc m, bool normalised);

// The motions as made, before packing (for tests and the type modules): the
// stand and the 30-frame walk of the mechs' file 0, damage motion m of the
// damage packs, the stand-by packs' file 7 motion.
const MotionDesc& disc_motion_stand();
const MotionDesc& disc_motion_walk();
const MotionDesc& disc_motion_damage(s32 m);
const MotionDesc& disc_motion_demo7();
