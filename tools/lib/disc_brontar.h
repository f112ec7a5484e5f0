// The test disc's Brontar key-frame motion packs (files 654 to 659): for the
// kind whose file it is, every (file, index) its ground and space motion
// tables name, with a track set for every track of its angle-track row.
//
// Every motion lasts 60 frames. Translation keys (track 0) at frames 0, 20,
// 40, 60; angle keys at 0, 30, 31, 32, 33, 60, the first segment turning
// from 0xf000 forward to 0x1000 (plus a per-track offset) and the next three
// keys one frame apart (closer than one update at speed 2).
#pragma once
#include <vector>

#include "platform/types.h"

// The pack of motion file `file_no`; empty when no Brontar kind uses it.
std::vector<u8> brontar_motion_pack(s32 file_no);
// The title mech's motion (file 51): kind 0x2b's one motion in the same
// layout, its key frames twelve times as far apart (720 frames).
std::vector<u8> title_mech_motion_pack();
inline constexpr s32 kTitleMechKind = 0x2b - 0x20, kTitleMechFrameScale = 12;
// Whether `file_no` is one of the Brontar motion files.
bool is_brontar_motion_file(s32 file_no);

// The key values the packs hold: translation component c of motion (file,
// index) at key j (0 to 3), and angle component c (0 to 2, the fourth to
// sixth list) of angle track t at key j (0 to 5).
f32 brontar_trn_key(s32 file, s32 index, s32 c, s32 j);
u16 brontar_ang_key(s32 file, s32 index, s32 t, s32 c, s32 j);
// Kind 0x26's angle keys instead: legs crouched by kHorlakCrouch at the hip
// (twice that back at the knee), swung by a walk step.
u16 horlak_ang_key(s32 file, s32 index, s32 t, s32 c, s32 j);
inline constexpr s32 kHorlakCrouch = 0x18b0;
inline constexpr s32 kBrontarTrnFrames[4] = {0, 20, 40, 60};
inline constexpr s32 kBrontarAngFrames[6] = {0, 30, 31, 32, 33, 60};

// The Brontar block's (0x15) lists of kinds 0x21 to 0x25, 0x27, 0x28 and 0x2a:
// their body lists 1 to 5, 7, 8 and 10 (the body damage and push spheres of
// list 0, kind 0x20's), the attack shapes of the ram (list 45), the charge (48) and the
// two strikes (51, 52), and the hit lists of the shell rows they fire (group
// 0 lists 46, 49, 50, 54, 56, 57, 69, 70).
std::vector<u8> brontar_kind_hit_lists(std::vector<u8> blocks);
inline constexpr u8 kHitIdBrontarRam = 40, kHitIdBrontarCharge = 41, kHitIdBrontarStrike1 = 42,
                    kHitIdBrontarStrike2 = 43;
// Kind 0x26's stomp spheres (lists 62 to 67): a step, the jump, the landing.
inline constexpr u8 kHitIdHorlakStep = 44, kHitIdHorlakJump = 45, kHitIdHorlakLand = 46;
// Kind 0x21's strike (list 36, which its charges register at the strike):
// an attack sphere on the body node over the strike's lower frames 0 to 10.
inline constexpr u8 kHitIdBrontar21Strike = 47;
inline constexpr int kHitBrontar21StrikeList = 36;

// Kind 0x29's lists in the Brontar block (0x15): its body list 9 (the body
// damage and push spheres of list 0) and its beam rows' list 68 (an attack
// sphere). The block's group tables are laid out so that group 0's lists 0 to
// 71 have their own rows (tools/lib/hit_write.cpp).
std::vector<u8> brontar29_hit_lists(std::vector<u8> blocks);
// Kind 0x29's root node stands on the floor (the figure's other roots stand
// 14 above it): the four points its body tilt reads lie at the root's height
// and must reach the floor under them.
inline constexpr float kBrontar29RootY = 0.0f;
