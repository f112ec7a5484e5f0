// The motion entry tables of the mechs, the damage group, the demo motions,
// the damage motions' default shield sets and the base motion speeds. The
// test-disc builder reads these tables to give every motion they name a
// motion in the packs (tools/lib/disc_motion.cpp).
//
// The lists hold what the set-up, the pose code and the common actions start:
// group 0 (and group 1, the same with a gun in hand) entries 0 to 28; the
// damage group's 74 entries, the second of each pair of a left and a right
// reaction the first one mirrored; the demo list's stand and a file 7 motion
// (type 0x04's also the opening's motions).
#include "unit/pl_motion.h"

#include "unit/ground/pl00.h"
#include "unit/ground/pl01.h"
#include "unit/ground/pl05.h"
#include "unit/ground/pl02.h"
#include "unit/ground/pl03.h"
#include "unit/ground/pl04.h"
#include "unit/ground/pl06.h"
#include "unit/ground/pl07.h"
#include "unit/ground/pl0c.h"
#include "unit/ground/pl0d.h"
#include "unit/ground/pl0e.h"
#include "unit/ground/pl0f.h"
#include "unit/ground/pl12.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl10.h"
#include "unit/ground/pl09.h"
#include "unit/ground/pl0b.h"
#include "unit/ground/pl11.h"
#include "unit/ground/pl14.h"
#include "unit/space/sp_type.h"

namespace {

// Both halves of one motion; the lower mirror switch follows byte 3 unless
// `keep_mirror` (then both keep the channels' flags).
constexpr PlMotEntry motion(u8 file, u8 index, bool loop, s8 mirror, u8 floor_mode, bool keep_mirror = false) {
    PlMotEntry e{};
    e.file_u = e.file_l = file;
    e.motion_u = e.motion_l = index;
    e.loop_u = e.loop_l = loop ? 1 : 0;
    e.mirror_u = keep_mirror ? -1 : mirror;
    e.mirror_l = keep_mirror ? -1 : 0;
    e.hand_l = e.hand_r = 0xfe;
    e.hit_list = 0x80;
    e.se_u = e.se_l = 0xff;
    e.shield = -1;
    e.weapon_in_hand = 2;
    e.floor_mode = floor_mode;
    return e;
}

// Entries 0 to 28 of the basic motions: what footwork, run, hover, run2, the
// jump, the air dash, the fall, the step, the stance and swimming start. Air
// motions leave the feet free (floor mode 0); the unnamed slots stand.
const PlMotEntry plmot_cmn[] = {
    motion(0, 0, true, 0, 0x01),         // 0 stand
    motion(0, 1, true, 0, 0x01, true),   // 1 run
    motion(0, 2, false, 0, 0x01),        // 2 jump crouch
    motion(0, 3, true, 0, 0x00),         // 3 boost
    motion(0, 4, true, 0, 0x00),         // 4 boost leaning to one side
    motion(0, 5, true, 0, 0x00),         // 5 boost leaning to the other
    motion(0, 6, true, 0, 0x00),         // 6 jump fall
    motion(0, 7, true, 0, 0x00),         // 7 air dash
    motion(0, 8, true, 0, 0x01),         // 8
    motion(0, 9, true, 0, 0x01),         // 9
    motion(0, 10, false, 0, 0x00),       // 10 reboost kick
    motion(0, 11, false, 0, 0x01),       // 11 landing
    motion(0, 12, false, 0, 0x01),       // 12 step ahead
    motion(0, 13, false, 0, 0x01),       // 13 step to the left
    motion(0, 14, false, 0, 0x01),       // 14 step back
    motion(0, 15, false, 0, 0x01),       // 15 step to the right
    motion(0, 16, false, 0, 0x01),       // 16 stance turn
    motion(0, 17, true, 0, 0x01),        // 17
    motion(0, 18, true, 0, 0x01),        // 18
    motion(0, 19, true, 0, 0x01),        // 19
    motion(0, 20, true, 0, 0x01),        // 20
    motion(0, 21, true, 0, 0x01),        // 21
    motion(0, 22, true, 0, 0x01),        // 22
    motion(0, 23, true, 0, 0x00),        // 23 fall, sinking
    motion(0, 24, true, 0, 0x00),        // 24 swimming; run2 driving back
    motion(0, 25, false, 0, 0x01),       // 25 under-water landing; run2 driving ahead
    motion(0, 26, true, 0, 0x01),        // 26 hover leaning to one side
    motion(0, 27, true, 0, 0x01),        // 27 hover leaning to the other
    motion(0, 28, true, 0, 0x01),        // 28 hover upright
};
constexpr s32 kCmnEntries = s32(sizeof(plmot_cmn) / sizeof(plmot_cmn[0]));
static_assert(kCmnEntries == 29);

// The damage group: motion m of file 0, or the partner of a left and right
// pair mirrored. Airborne reactions (18 to 29, 46 to 53) leave the feet free.
constexpr int kMirrorOf[][2] = {{3, 1}, {12, 10}, {17, 15}, {21, 19}, {27, 25}, {45, 43}, {53, 51}, {62, 60}, {63, 61},
                                {70, 69}};
struct DamageList {
    PlMotEntry e[kPlMotDamageEntries];
};
constexpr DamageList make_damage() {
    DamageList d{};
    for (int m = 0; m < kPlMotDamageEntries; m++) {
        const bool air = (m >= 18 && m <= 29) || (m >= 46 && m <= 53);
        int index = m;
        s8 mirror = 0;
        for (const auto& p : kMirrorOf)
            if (p[0] == m) {
                index = p[1];
                mirror = 1;
            }
        d.e[m] = motion(0, u8(index), false, mirror, air ? 0 : 0x01);
    }
    return d;
}
constexpr DamageList kDamage = make_damage();

const PlMotEntry pldm_cmn[] = {
    motion(0, 0, true, 0, 0x01),   // 0 stand
    motion(7, 0, false, 0, 0x01),  // 1 the demo motion of file 7
};
// Type 0x04 also plays the opening's motions (file 8 of its stand-by pack):
// 9 to 11 the three mechs' walks, 12 the firing stance; 2 to 8 stand.
const PlMotEntry pldm_04[] = {
    motion(0, 0, true, 0, 0x01), motion(7, 0, false, 0, 0x01), motion(0, 0, true, 0, 0x01),
    motion(0, 0, true, 0, 0x01), motion(0, 0, true, 0, 0x01),  motion(0, 0, true, 0, 0x01),
    motion(0, 0, true, 0, 0x01), motion(0, 0, true, 0, 0x01),  motion(0, 0, true, 0, 0x01),
    motion(8, 0, true, 0, 0x01), motion(8, 1, true, 0, 0x01),  motion(8, 2, true, 0, 0x01),
    motion(8, 3, true, 0, 0x01),
};

}  // namespace

const PlMotList Plmot_common = {plmot_cmn, kCmnEntries};

const PlMotGroupTbl* const PlMotionTable[kMechTypes * kVariants] = {
#define ROW01 &Pl01_Mot_Tbl, &Pl01_Mot_Tbl, &Pl01_Mot_Tbl, &Pl01_Mot_Tbl, &Pl01_Mot_Tbl
#define ROW02 &Pl02_Mot_Tbl, &Pl02_Mot_Tbl, &Pl02_Mot_Tbl, &Pl02_Mot_Tbl, &Pl02_Mot_Tbl
#define ROW03 &Pl03_Mot_Tbl, &Pl03B_Mot_Tbl, &Pl03_Mot_Tbl, &Pl03_Mot_Tbl, &Pl03_Mot_Tbl
#define ROW04 &Pl04_Mot_Tbl, &Pl04_Mot_Tbl, &Pl04_Mot_Tbl, &Pl04_Mot_Tbl, &Pl04_Mot_Tbl
#define ROW05 &Pl05_Mot_Tbl, &Pl05B_Mot_Tbl, &Pl05_Mot_Tbl, &Pl05_Mot_Tbl, &Pl05_Mot_Tbl
#define ROW06 &Pl06_Mot_Tbl, &Pl06_Mot_Tbl, &Pl06_Mot_Tbl, &Pl06_Mot_Tbl, &Pl06_Mot_Tbl
#define ROW0C &Pl0c_Mot_Tbl, &Pl0c_Mot_Tbl, &Pl0c_Mot_Tbl, &Pl0c_Mot_Tbl, &Pl0c_Mot_Tbl
#define ROW0D &Pl0d_Mot_Tbl, &Pl0d_Mot_Tbl, &Pl0d_Mot_Tbl, &Pl0d_Mot_Tbl, &Pl0d_Mot_Tbl
#define ROW0E &Pl0e_Mot_Tbl, &Pl0e_Mot_Tbl, &Pl0e_Mot_Tbl, &Pl0e_Mot_Tbl, &Pl0e_Mot_Tbl
#define ROW0F &Pl0f_Mot_Tbl, &Pl0f_Mot_Tbl, &Pl0f_Mot_Tbl, &Pl0f_Mot_Tbl, &Pl0f_Mot_Tbl
#define ROW12 &Pl12_Mot_Tbl, &Pl12_Mot_Tbl, &Pl12_Mot_Tbl, &Pl12_Mot_Tbl, &Pl12_Mot_Tbl
#define ROW07 &Pl07_Mot_Tbl, &Pl07_Mot_Tbl, &Pl07_Mot_Tbl, &Pl07_Mot_Tbl, &Pl07_Mot_Tbl
#define ROW09 &Pl09_Mot_Tbl, &Pl09_Mot_Tbl, &Pl09_Mot_Tbl, &Pl09_Mot_Tbl, &Pl09_Mot_Tbl
#define ROW0a &Pl0a_Mot_Tbl, &Pl0a_Mot_Tbl, &Pl0a_Mot_Tbl, &Pl0a_Mot_Tbl, &Pl0a_Mot_Tbl
#define ROW10 &Pl10_Mot_Tbl, &Pl10_Mot_Tbl, &Pl10_Mot_Tbl, &Pl10_Mot_Tbl, &Pl10_Mot_Tbl
#define ROW11 &Pl11_Mot_Tbl, &Pl11_Mot_Tbl, &Pl11_Mot_Tbl, &Pl11_Mot_Tbl, &Pl11_Mot_Tbl
#define ROW14 &Pl14R_Mot_Tbl, &Pl14_Mot_Tbl, &Pl14_Mot_Tbl, &Pl14_Mot_Tbl, &Pl14_Mot_Tbl
#define ROW13 &Pl13R_Mot_Tbl, &Pl13_Mot_Tbl, &Pl13B_Mot_Tbl, &Pl13C_Mot_Tbl, &Pl13L_Mot_Tbl
#define ROW0B &Pl0b_Mot_Tbl, &Pl0b_Mot_Tbl, &Pl0b_Mot_Tbl, &Pl0b_Mot_Tbl, &Pl0b_Mot_Tbl
    &Pl00_Mot_Tbl, &Pl00B_Mot_Tbl, &Pl00H_Mot_Tbl, &Pl00H_Mot_Tbl, &Pl00_Mot_Tbl, ROW01, ROW02, ROW03, ROW04, ROW05, ROW06, ROW07, ROW07, ROW09, ROW0a, ROW0B, ROW0C, ROW0D, ROW0E, ROW0F, ROW10, ROW11, ROW12, ROW13, ROW14,
#undef ROW07
#undef ROW14
#undef ROW13
#undef ROW12
#undef ROW11
#undef ROW0C
#undef ROW0D
#undef ROW0E
#undef ROW0F
#undef ROW10
#undef ROW09
#undef ROW0a
#undef ROW0B
#undef ROW03
#undef ROW04
#undef ROW05
#undef ROW06
#undef ROW02
#undef ROW01
};
#define SP07 &Sp07_Mot_Tbl, &Sp07_Mot_Tbl, &Sp07_Mot_Tbl, &Sp07_Mot_Tbl, &Sp07_Mot_Tbl
#define SP5(t) &t, &t, &t, &t, &t
const PlMotGroupTbl* const SpMotionTable[kMechTypes * kVariants] = {
    &Sp00_Mot_Tbl, &Sp00B_Mot_Tbl, &Sp00H_Mot_Tbl, &Sp00H_Mot_Tbl, &Sp00_Mot_Tbl,
    &Sp01_Mot_Tbl, &Sp01_Mot_Tbl, &Sp01_Mot_Tbl, &Sp01_Mot_Tbl, &Sp01_Mot_Tbl,
    &Sp02_Mot_Tbl, &Sp02_Mot_Tbl, &Sp02_Mot_Tbl, &Sp02_Mot_Tbl, &Sp02_Mot_Tbl,
    &Sp03_Mot_Tbl, &Sp03B_Mot_Tbl, &Sp03_Mot_Tbl, &Sp03_Mot_Tbl, &Sp03_Mot_Tbl,
    &Sp04_Mot_Tbl, &Sp04B_Mot_Tbl, &Sp04S_Mot_Tbl, &Sp04_Mot_Tbl, &Sp04_Mot_Tbl,
    &Sp05_Mot_Tbl, &Sp05B_Mot_Tbl, &Sp05_Mot_Tbl, &Sp05_Mot_Tbl, &Sp05_Mot_Tbl, SP5(Pl06_Mot_Tbl), SP07, SP07, SP5(Sp09_Mot_Tbl), SP5(Sp0a_Mot_Tbl), SP5(Sp0b_Mot_Tbl),
    // Types 0x06, 0x0c to 0x10, 0x13 and 0x14 fight in space with their
    // ground families and so with their ground motion tables.
    SP5(Pl0c_Mot_Tbl), SP5(Pl0d_Mot_Tbl), SP5(Pl0e_Mot_Tbl), SP5(Pl0f_Mot_Tbl), SP5(Pl10_Mot_Tbl), SP5(Sp11_Mot_Tbl), SP5(Sp12_Mot_Tbl),
    &Pl13R_Mot_Tbl, &Pl13_Mot_Tbl, &Pl13B_Mot_Tbl, &Pl13C_Mot_Tbl, &Pl13L_Mot_Tbl,
    &Pl14R_Mot_Tbl, &Pl14_Mot_Tbl, &Pl14_Mot_Tbl, &Pl14_Mot_Tbl, &Pl14_Mot_Tbl,
#undef SP07
#undef SP5
};

const PlMotList Plmot_damage = {kDamage.e, kPlMotDamageEntries};
const PlMotList Spmot_damage = {kDamage.e, kPlMotDamageEntries};

const PlMotList Pldm_Mot_Tbl[kMechTypes] = {
#define DM {pldm_cmn, 2}
    DM, DM, DM, DM, {pldm_04, 13}, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM, DM,
#undef DM
};

// By type x 2 + weapon in hand: five weapon kinds on the ground, five in the air.
const s8 PlDefShieldTbl[kMechTypes * 2][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x00, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x00, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x01, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x01, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x02, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x02, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x03, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x03, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x04, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x04, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x05, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x05, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x06, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x06, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x07, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x07, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x08, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x08, gun in hand
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 0x09, no gun
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 0x09, gun in hand
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 0x0a, no gun
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 0x0a, gun in hand
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4},  // 0x0b, no gun
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4},  // 0x0b, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0c, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0c, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0d, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0d, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0e, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0e, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0f, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x0f, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x10, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x10, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x11, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x11, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x12, no gun
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x12, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x13, no gun
    {0, 1, 2, 0, 0, 0, 0, 2, 0, 0},  // 0x13, gun in hand
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0x14, no gun
    {0, 1, 2, 0, 0, 0, 0, 2, 0, 0},  // 0x14, gun in hand
};

const f32 PlEnvSpeed[kMechTypes][2] = {
    {1.0f, 0.8f}, {1.0f, 0.8f},  {1.0f, 0.8f},  {1.0f, 0.8f},  {1.0f, 0.8f},  {1.1f, 0.8f},  {1.0f, 0.8f},
    {1.0f, 0.8f}, {1.0f, 0.8f},  {1.0f, 0.8f},  {1.1f, 0.8f},  {1.0f, 0.8f},  {1.0f, 0.85f}, {1.0f, 0.85f},
    {1.0f, 0.85f}, {1.1f, 0.85f}, {1.0f, 0.85f}, {1.0f, 0.8f},  {1.0f, 0.8f},  {1.0f, 0.8f},  {1.0f, 0.8f},
};
