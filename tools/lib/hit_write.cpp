#include "tools/lib/hit_write.h"
#include "tools/lib/disc_motion.h"
#include "tools/lib/disc_units.h"

#include <cstring>
#include <initializer_list>

namespace kxtools {

namespace {

using Bytes = std::vector<u8>;

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kAtckBlock = 0x1000;
constexpr u32 kTables = 0x10, kTableSize = 0x100;   // group g's table at 0x10 + 0x100 g

void put16(Bytes& b, std::size_t at, u16 v) { std::memcpy(b.data() + at, &v, 2); }
void put32(Bytes& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
void putf(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }
void putv(Bytes& b, std::size_t at, std::initializer_list<float> v) {
    for (float x : v) {
        putf(b, at, x);
        at += 4;
    }
}

struct Row {
    u8 kind, flags, node, param;
    s16 start, length;
};

std::size_t row_at(std::size_t block, u8 id) { return block + kRows + kRowSize * id; }

void row(Bytes& b, std::size_t block, u8 id, Row r) {
    const std::size_t at = row_at(block, id);
    b[at] = r.kind;
    b[at + 1] = r.flags;
    b[at + 2] = r.node;
    b[at + 3] = r.param;
    put16(b, at + 4, u16(r.start));
    put16(b, at + 6, u16(r.length));
}

// A list of a group at the group table its block's header names.
void list(Bytes& b, std::size_t block, int group, int n, std::initializer_list<u8> ids) {
    u32 table = 0;
    std::memcpy(&table, b.data() + block + 4 * std::size_t(group), 4);
    std::size_t at = block + table + 16 * std::size_t(n);
    for (u8 id : ids) b[at++] = id;
}

// Group g's table: 0x10 + 0x100 g, except in the Brontar block, whose group 0
// uses lists 0 to 71: there group 3's table starts at group 0's unused list
// 11 (its lists 0 to 30 fill group 0's gap of lists 11 to 41), and groups 1
// and 2 follow group 0's list 71.
u32 group_table(std::size_t block_no, u32 g) {
    if (block_no == 0x15) {
        static constexpr u32 kBrontar[4] = {kTables, kTables + 16 * 72, kTables + 16 * 77, kTables + 16 * 11};
        return kBrontar[g];
    }
    return kTables + kTableSize * g;
}

void sphere(Bytes& b, std::size_t block, u8 id, Row r, std::initializer_list<float> centre, float radius) {
    row(b, block, id, r);
    putv(b, row_at(block, id) + 0x10, centre);
    putf(b, row_at(block, id) + 0x20, radius);
}

void box(Bytes& b, std::size_t block, u8 id, Row r, std::initializer_list<float> centre,
         std::initializer_list<float> half) {
    row(b, block, id, r);
    putv(b, row_at(block, id) + 0x10, centre);
    putv(b, row_at(block, id) + 0x20, half);
}

// A square face of side 10 in the node's Z = 2 plane, q0 to q3 round its
// outline as q0, q2, q3, q1.
void face(Bytes& b, std::size_t block, u8 id, Row r, float thickness) {
    row(b, block, id, r);
    const std::size_t at = row_at(block, id);
    putf(b, at + 0x0c, thickness);
    putv(b, at + 0x10, {-5, -5, 2, 1});
    putv(b, at + 0x20, {5, -5, 2, 1});
    putv(b, at + 0x30, {-5, 5, 2, 1});
    putv(b, at + 0x40, {5, 5, 2, 1});
}

void capsule(Bytes& b, std::size_t block, u8 id, Row r, std::initializer_list<float> centre,
             std::initializer_list<float> half_axis, float radius) {
    row(b, block, id, r);
    putv(b, row_at(block, id) + 0x10, centre);
    putv(b, row_at(block, id) + 0x20, half_axis);
    putf(b, row_at(block, id) + 0x30, radius);
}

// The shapes of a mech (and of the Brontar and small-enemy blocks).
// A mech's body push sphere is sized for a root 14 up and scales with the
// packed motions' root (tools/lib/disc_motion.h): a falling unit's push sphere
// meets a steep slope (a wall for the push) close enough above it to land
// there.
// A mech's body damage sphere, on the chest node: radius 6.5, from the shins
// to 0.6 above the standing figure's head.
void unit_block(Bytes& b, std::size_t k, bool mech) {
    const float s = mech ? mech_motion_root() / 14.0f : 1.0f;
    if (mech) {
        const float r = 6.5f, centre = mech_head_top(0) + 0.6f - r;
        sphere(b, k, kHitIdBodyDamage, {0, 0x82, 2, 0, -1, -1}, {0, centre - mech_chest_height(0), 0}, r);
    } else {
        sphere(b, k, kHitIdBodyDamage, {0, 0x82, 2, 0, -1, -1}, {0, 2.0f, 0}, 8.0f);
    }
    sphere(b, k, kHitIdBodyPush, {0, 0x84, 0, 0, -1, -1}, {0, 0, 0}, 7.0f * s);
    // The body push sphere ends well above the sole: a unit standing on a box or
    // a face would sink into it and only touch its top while landing. A small
    // push sphere at the sole keeps a rider on the top face. It comes first
    // in the body lists, so it is registered last and the unit's first entry
    // (the one the wall and height tests read) stays the body push sphere.
    // Its radius stays small: stage walls test push spheres at 1.5 times
    // their radius, and a larger sole sphere holds a falling unit off steep
    // slopes.
    sphere(b, k, kHitIdSolePush, {0, 0x84, 0, 0, -1, -1}, {0, -hit_sole_depth(mech), 0}, kHitSoleRadius);
    row(b, k, kHitIdShaft, {1, 0x02, 11, 0, -1, -1});
    putv(b, row_at(k, kHitIdShaft) + 0x10, {0, 2, 0});
    putv(b, row_at(k, kHitIdShaft) + 0x20, {2.0f, 4.0f});
    sphere(b, k, kHitIdAttackSphere, {0, 0x01, 10, 1, 10, 5}, {0, -2, 0}, 3.0f);
    capsule(b, k, kHitIdAttackCapsule, {4, 0x01, 10, 2, 4, 8}, {0, -6, 0}, {0, -5, 0}, 2.0f);
    sphere(b, k, kHitIdLasting, {0, 0x01, 10, 3, -1, -1}, {0, -2, 0}, 2.5f);
    sphere(b, k, kHitIdPairSphere, {0, 0x01, 6, 4, 0, 0}, {0, -2, 0}, 3.0f);
    capsule(b, k, kHitIdPairCapsule, {4, 0x01, 6, 5, 0, 0}, {0, -6, 0}, {0, -5, 0}, 2.0f);
    sphere(b, k, kHitIdShield, {0, 0x08, 6, 0, -1, -1}, {0, 0, 0}, 2.5f);
    sphere(b, k, kHitIdBarrier, {0, 0x88, 2, 0, -1, -1}, {0, 0, 0}, 14.0f);
    face(b, k, kHitIdShieldFace, {3, 0x08, 6, 0, -1, -1}, 0.8f);
    face(b, k, kHitIdBarrierFace, {3, 0x88, 6, 0, -1, -1}, 1.5f);
    list(b, k, 0, kHitBodyList, {kHitIdSolePush, kHitIdBodyDamage, kHitIdBodyPush});
    list(b, k, 0, kHitShaftList, {kHitIdShaft});
    list(b, k, 1, kHitAttackSphere, {kHitIdAttackSphere});
    list(b, k, 1, kHitAttackCapsule, {kHitIdAttackCapsule});
    list(b, k, 1, kHitAttackLasting, {kHitIdLasting});
    list(b, k, 1, kHitAttackPair, {kHitIdPairSphere, kHitIdPairCapsule});
    // The shield part's hit lists by state: whole, damaged (list 2, broken, empty).
    sphere(b, k, kHitIdShieldDamaged, {0, 0x08, 6, 0, -1, -1}, {0, 0.4f, 0}, 1.8f);
    list(b, k, 2, kHitShieldSphere, {kHitIdShield});
    list(b, k, 2, kHitShieldDamagedList, {kHitIdShieldDamaged});
    list(b, k, 3, kHitShieldFace, {kHitIdShieldFace});
    list(b, k, 3, kHitShieldFace + 1, {kHitIdBarrierFace});
}

}  // namespace

float hit_sole_depth(bool mech) { return mech ? mech_motion_root() - (14.0f - kHitSoleDepth) : kHitSoleDepth; }

std::vector<u8> hit_collision_blocks() {
    Bytes b(28 * kBlock, 0);
    for (std::size_t n = 0; n < 28; n++) {
        const std::size_t k = n * kBlock;
        for (u32 g = 0; g < 4; g++) put32(b, k + 4 * g, group_table(n, g));
        if (n <= 0x16) {
            unit_block(b, k, n <= 0x14);
            if (n == 0) {
                // Target shapes on the torso, the hip, the head and a shoulder.
                const u8 bones[4] = {1, 2, 11, 12};
                for (u8 i = 0; i < 4; i++)
                    sphere(b, k, u8(kHitIdTarget + i), {0, 0x82, bones[i], 0, -1, -1}, {0, 1, 0}, 3.0f);
                list(b, k, 0, kHitTargetList, {u8(kHitIdTarget), u8(kHitIdTarget + 1), u8(kHitIdTarget + 2), u8(kHitIdTarget + 3)});
            }
            // The Brontar block: every kind poses nodes 0 and 1 (kind 0x20 no
            // more), so its body damage sphere follows node 1; the shields of
            // kind 0x29 (list 71 of group 0).
            if (n == 0x15) {
                sphere(b, k, kHitIdBodyDamage, {0, 0x82, 1, 0, -1, -1}, {0, 2, 0}, 8.0f);
                list(b, k, 0, kHitBrontarShieldList, {kHitIdShieldDamaged});
            }
            // The small enemies' block: the hit sets their types register,
            // each the body damage and push spheres.
            if (n == 0x16)
                for (int set : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 17})
                    list(b, k, 0, set, {kHitIdBodyDamage, kHitIdBodyPush});
        } else if (n <= 0x18) {
            // Battleships: a hull box that pushes and takes damage, list by type.
            box(b, k, kHitIdBox, {2, 0x06, 0, 0, -1, -1}, {0, 10, 0}, {30, 10, 60});
            sphere(b, k, kHitIdBodyDamage, {0, 0x82, 0, 0, -1, -1}, {0, 25, 0}, 20.0f);
            // Hull lists 0 to 12 in both blocks; list 13 is block 0x18's hull
            // (type 0x3d) and block 0x17's turret list.
            for (int t = 0; t < 13; t++) list(b, k, 0, t, {kHitIdBox, kHitIdBodyDamage});
            if (n == 0x18) list(b, k, 0, 13, {kHitIdBox, kHitIdBodyDamage});
            // The turret objects' lists 13 (block 0x17), 14 to 39: a damage
            // sphere on the object's matrix (past group 0's table, over the
            // unused tables of groups 1 and 2).
            sphere(b, k, kHitIdTurret, {0, 0x82, 0, 0, -1, -1}, {0, 0, 0}, 6.0f);
            if (n == 0x17) list(b, k, 0, 13, {kHitIdTurret});
            for (int l = 14; l <= 39; l++) list(b, k, 0, l, {kHitIdTurret});
        } else {
            // Set objects: a box (a building when its object says so), a push
            // sphere, both; block 0x19 also the stage-2 dome.
            box(b, k, kHitIdBox, {2, 0x06, 0, 0, -1, -1}, {0, 10, 0}, {10, 10, 10});
            sphere(b, k, kHitIdSetSphere, {0, 0x04, 0, 0, -1, -1}, {0, 0, 0}, kHitSetSphereRadius);
            sphere(b, k, kHitIdSetTimed, {0, 0x01, 0, 6, 2, 3}, {0, 0, 0}, 2.0f);
            list(b, k, 0, 0, {kHitIdBox});
            list(b, k, 0, kHitSetPushSphere, {kHitIdSetSphere});
            list(b, k, 0, kHitSetBox, {kHitIdBox, kHitIdSetSphere});
            list(b, k, 0, kHitSetTimed, {kHitIdSetTimed});
            if (n == 0x19) {
                sphere(b, k, kHitIdDomeOuter, {0, 0x06, 0, 0, -1, -1}, {0, 0, 0}, 120.0f);
                sphere(b, k, kHitIdDomeInner, {0, 0x06, 0, 0, -1, -1}, {0, 0, 0}, 100.0f);
                list(b, k, 0, kHitDomeList, {kHitIdDomeOuter, kHitIdDomeInner});
            }
        }
    }
    return b;
}

std::vector<u8> hit_attack_blocks() {
    Bytes b(kHitAttackBlocks * kAtckBlock, 0);
    for (std::size_t n = 0; n < std::size_t(kHitAttackBlocks); n++)
        for (u32 r = 0; r < 256; r++) {
            u8* p = b.data() + n * kAtckBlock + 16 * r;
            p[0] = u8(n);
            p[1] = u8(r);                 // base damage
            p[2] = u8(r & 3);             // attack class
            p[3] = u8((r >> 2) & 3);      // vital and gauge class
            p[4] = u8(r * 7);             // impact
            p[5] = u8(r ^ 0xa5);          // reaction bits
            p[6] = u8(r & 0x3f);          // hit stop
            p[7] = u8(r % 7);             // hit kind
            p[8] = u8(r & 15);            // hit sound kind
            p[9] = u8((r >> 4) & 7);      // push power
            p[10] = u8(r - 128);          // pitch offset -128 to 127
            p[11] = u8(127 - r);          // yaw offset
            p[12] = u8(r);                // death selector
            p[13] = u8(r * 3);            // reaction flags
            p[14] = u8(1u << (r & 3));    // direction mode 1, 2, 4, 8
            p[15] = u8(r * 11);           // explosion mode and break bits
        }
    return b;
}

}  // namespace kxtools
