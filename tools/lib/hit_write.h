// The hit pack (file 0 of the common archive): entry 0 the 28 collision
// blocks, entry 1 the attack blocks (docs/disc.md, "The hit pack").
//
// The test disc's blocks: every mech block (0x00 to 0x14) has its body
// damage and push spheres in list 0 of group 0 (alive through every motion),
// timed attack spheres and capsules in group 1 (the lists the motion entries
// name), shields in groups 2 and 3 (the shield part's spheres by state,
// faces with thickness) and a shaft; the Brontar, small-enemy, battleship and set
// object blocks carry boxes; block 0x16 (the small enemies) has the body
// spheres in the group-0 lists 0 to 5, 10 to 14 and 17; block 0x19 holds the
// stage-2 dome's two spheres and the push sphere of a wall-tested object.
// Block 0x00 adds a list of target shapes (damage and target flags) on bones
// 1, 2, 11 and 12 for the target search's bone priority. The attack rows
// spread every byte over its range.
#pragma once
#include <vector>

#include "platform/types.h"

namespace kxtools {

// The lists of the disc's blocks, by group.
enum : int {
    kHitBodyList = 0,        // group 0 of every unit block: sole push sphere, body damage sphere, body push sphere
    kHitShaftList = 1,       // group 0 of the mech blocks: a shaft
    kHitAttackSphere = 1,    // group 1: a sphere, start 10, length 5
    kHitAttackCapsule = 2,   // group 1: a capsule, start 4, length 8
    kHitAttackLasting = 3,   // group 1: a sphere with start and length -1
    kHitAttackPair = 4,      // group 1: a sphere and a capsule, start 0, length 0
    kHitShieldSphere = 0,    // group 2: a shield sphere (0x08), the shield part's whole state
    kHitShieldDamagedList = 1,   // group 2: the damaged shield part's smaller sphere
    kHitBrontarShieldList = 71,  // group 0 of block 0x15: the shields of Brontar kind 0x29
    kHitShieldFace = 14,     // group 3: a shield face (0x08); list 15 a special one (0x88) (lists 0 to 12: the shells)
    kHitSetPushSphere = 1,   // group 0 of blocks 0x19 to 0x1b: a push sphere of radius 5
    kHitSetBox = 2,          // group 0 of blocks 0x19 to 0x1b: a building box
    kHitDomeList = 3,        // group 0 of block 0x19: the dome's outer, then inner sphere
    kHitSetTimed = 4,        // group 0 of blocks 0x19 to 0x1b: an attack sphere, start 2, length 3
    kHitTargetList = 5,      // group 0 of block 0x00: target shapes on bones 1, 2, 11 and 12
};

// Shape ids of the mech blocks.
enum : u8 {
    kHitIdBodyDamage = 1,
    kHitIdBodyPush = 2,
    kHitIdShaft = 3,
    kHitIdAttackSphere = 4,
    kHitIdAttackCapsule = 5,
    kHitIdLasting = 6,
    kHitIdPairSphere = 7,
    kHitIdPairCapsule = 8,
    kHitIdShield = 9,
    kHitIdBarrier = 10,
    kHitIdShieldFace = 11,
    kHitIdBarrierFace = 12,
    kHitIdBox = 13,          // blocks 0x15 to 0x1b
    kHitIdSetSphere = 14,    // blocks 0x19 to 0x1b: the push sphere
    kHitIdSetTimed = 15,     // blocks 0x19 to 0x1b: the timed attack sphere
    kHitIdTurret = 16,       // blocks 0x17, 0x18: a battleship turret object's damage sphere
    kHitIdShieldDamaged = 17,   // unit blocks: the shield part's sphere once damaged (radius 4)
    kHitIdSolePush = 18,     // unit blocks: a small push sphere at the sole (standing on boxes and faces)
    kHitIdDomeOuter = 20,    // block 0x19
    kHitIdDomeInner = 21,
    kHitIdTarget = 22,       // block 0x00: ids 22 to 25, the target shapes of kHitTargetList
};

constexpr int kHitAttackBlocks = 24;
constexpr float kHitSetSphereRadius = 5.0f;
// The sole push sphere: its centre below node 0 and its radius (its bottom
// about 0.2 below a standing mech's sole); the Brontar and small-enemy
// blocks keep the depth of a root 14 up, the mechs' follows their packed
// motions' root (tools/lib/disc_motion.h).
constexpr float kHitSoleDepth = 13.7f, kHitSoleRadius = 0.5f;
float hit_sole_depth(bool mech);

std::vector<u8> hit_collision_blocks();
std::vector<u8> hit_attack_blocks();

}  // namespace kxtools
