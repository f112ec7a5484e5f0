// The frame the action files of types 0x06 to 0x14 share:
// - the layout each of these types gives its type area (the bytes of the
//   unit record the type's code and its attached objects read), each checked
//   to fit the area;
// - the bounded dispatch of the slot, family, phase and sub-phase levels: a
//   byte outside its table runs the half's footwork handler and logs, so a
//   byte out of range never jumps through memory;
// - the keyframed movement of a melee hit (rows {frame, value} ending with a
//   row of frame 999) in its two forms: values that count the distance from
//   the start of the hit (type 0x07) or the distance of each segment (types
//   0x09, 0x0a, 0x0e, 0x0f).
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "unit/pl_work.h"

// One keyframe row of a melee hit's forward movement.
struct PlKfRow {
    f32 frame;
    f32 value;
};
constexpr f32 kKfLastFrame = 999.0f;

// ---- type areas -------------------------------------------------------------------------------

// Type 0x06: the whip block, read by the whip object in its own update.
struct Pl06Area {
    s8 whip_state;    // 0 none, 1 lash ahead, 2 to the left, 3 to the right; cleared each update
    u8 _01[3];
    f32 whip_tilt;    // height step of the current lash: -2 to 2
};
// Types 0x07 and 0x08.
struct Pl07Area {
    const PlKfRow* kf_table;   // keyframes of the current hit
    f32 jump_base_y;           // the landing strike's take-off height
    s8 combo_presses;          // presses counted in the current combo window
    s8 shot_aim;               // aim code of the shots (-1 none yet)
};
// Types 0x09 and 0x0a. In the guard `combo_presses` is the guard-held byte.
struct Pl09Area {
    const PlKfRow* kf_table;
    f32 guard_recoil;
    f32 guard_recoil_decay;
    s8 combo_presses;
    s8 grip_req;               // read by the held-weapon part: hand, grip position, spin
    u8 _0a[2];
    f32 guard_time;
    f32 spin_time;             // space: frames the spinning part has run
};
using Pl0aArea = Pl09Area;
// Type 0x0b: the requests to the weapon pod and its state.
struct Pl0bArea {
    s8 pod_fire_main;
    s8 pod_fire_sub;
    s8 pod_broken;
};
// Type 0x0d: the extending arms and the head-gun burst.
struct Pl0dArea {
    f32 arm_len_a;
    f32 arm_len_b;
    s8 gun_barrel;             // 4, 3, 2, 1, then 4 again
    s8 gun_wait;               // updates to the next shot
    s8 gun_shots;              // shots left; the burst ends below 0
    u8 _0b;
    s16 gun_leg_group;         // the legs' motion when the upper body last followed them
    s16 gun_leg_no;
};
// Types 0x0e and 0x0f.
struct Pl0eArea {
    const PlKfRow* kf_table;
    s8 combo_presses;
    s8 shot_aim;               // the hand of the current shot
};
using Pl0fArea = Pl0eArea;
// Type 0x11.
struct Pl11Area {
    s8 on_ground;              // 1, written in every update on the ground
    s8 stance_barrel;          // the barrel the stance cannon fires next (space: `cannon_next`)
    // Space only: the recoil push after a cannon pair (speed, its change per
    // update, the direction along the cannon's axis).
    f32 bound_speed;
    f32 bound_accel;
    f32 bound_dir[4];
};
// Type 0x12: the two remote hands.
struct Pl12Area {
    u8 hand_mask;              // bit h: hand h is at home (space: `arm_mask`)
    u8 shot_hand;
    u8 hand_present[2];
    u8 hand_launch[2];         // bit 0x10 fly, bits 0 to 3 the route (space: `arm_cmd`)
    // Space only: the lower motion the mouth shot last copied.
    u8 follow_group;
    u8 follow_motion;
};
// Types 0x13 and 0x14: the stowed-gun and magazine parts read `stow_state`
// and `mag_in_hand` at the same offsets for both types. The first 16 bytes
// belong to the pose code's sliding part of both types (world/pose.h,
// OptSlideWork: its offset vector in the first words, rebuilt every frame),
// so the types' own bytes follow it.
constexpr std::size_t kPoseSlideBytes = 16;
struct Pl13Area {
    u8 pose_slide[kPoseSlideBytes];
    s8 sub_mot_memo[4];        // upper group and entry, lower group and entry the follower last set
    s8 stow_state;             // 0, 1 putting the gun away, 0x81 drawing it again
    s8 mag_in_hand;
    s8 rocket_tube;
};
struct Pl14Area {
    u8 pose_slide[kPoseSlideBytes];
    u8 _10[4];
    s8 stow_state;
    s8 mag_in_hand;
};
// Types 0x0c and 0x10 keep nothing in the area.

#define KX_FITS_TYPE_AREA(T) static_assert(sizeof(T) <= kTypeAreaSize && alignof(T) <= 16, #T " does not fit")
KX_FITS_TYPE_AREA(Pl06Area);
KX_FITS_TYPE_AREA(Pl07Area);
KX_FITS_TYPE_AREA(Pl09Area);
KX_FITS_TYPE_AREA(Pl0bArea);
KX_FITS_TYPE_AREA(Pl0dArea);
KX_FITS_TYPE_AREA(Pl0eArea);
KX_FITS_TYPE_AREA(Pl11Area);
KX_FITS_TYPE_AREA(Pl12Area);
KX_FITS_TYPE_AREA(Pl13Area);
KX_FITS_TYPE_AREA(Pl14Area);
#undef KX_FITS_TYPE_AREA
static_assert(offsetof(Pl13Area, stow_state) == offsetof(Pl14Area, stow_state) &&
              offsetof(Pl13Area, mag_in_hand) == offsetof(Pl14Area, mag_in_hand));

// ---- bounded dispatch -------------------------------------------------------------------------

enum class PlHalf : u8 { kUpper, kLower };

// True when `index` (a signed byte of the action word, or the weapon kind)
// lies inside a table of `count` routines; otherwise logs which level of which
// routine was out of range, runs the half's footwork handler and returns false.
bool pl_level_in_range(PlWork* unit, PlHalf half, const char* level, s32 index, s32 count);

// A table of routines with its length (family and phase tables of unequal
// lengths side by side).
template <class Fn>
struct PlLevel {
    const Fn* routines;
    s32 count;
};
template <class Fn, std::size_t N>
constexpr PlLevel<Fn> pl_level(const Fn (&table)[N]) {
    return {table, s32(N)};
}

// Runs level[index](unit, args...) within bounds.
template <class Fn, class... A>
void pl_dispatch(PlWork* unit, PlHalf half, const char* level, s32 index, PlLevel<Fn> table, A... args) {
    if (pl_level_in_range(unit, half, level, index, table.count)) table.routines[index](unit, args...);
}

// The families of the types that run on a constants record (0x09, 0x0a,
// 0x0e): `name` runs the phase byte of action word `word` on `half` from
// `table`, passing the area and the record on. The file includes <functional>.
#define KX_PL_CONSTS_FAMILY(name, table, Area, Consts, half, word)                                         \
    void name(PlWork* u, Area* a, const Consts& c) {                                                      \
        pl_dispatch(u, PlHalf::half, #name " phase", s8(u->word.phase), pl_level(table), a, std::cref(c)); \
    }
// A type's slot routine `prefix_fam`: family `ns::fam` on the type's record `ns::consts`.
#define KX_PL_ON_CONSTS(prefix, ns, fam, Area, consts) \
    void prefix##_##fam(PlWork* u, Area* a) { ns::fam(u, a, ns::consts); }

// ---- keyframed movement -----------------------------------------------------------------------

enum class PlKfForm : u8 {
    kCumulative,   // each value is the distance from the start of the hit
    kPerSegment,   // each value is the distance of its own segment
};
// Starts the table: `kf_table` = table, sub-phase 0, `act_timer` = row 0's
// frame, `speed` = row 0's value / row 0's frame.
void pl_kf_set(PlWork* unit, const PlKfRow** kf_table, const PlKfRow* table);
// Steps one segment: the next row's frame into `act_timer` and the segment's
// speed. The row of frame 999 ends the stepping (it is never passed).
void pl_kf_inc(PlWork* unit, const PlKfRow* table, PlKfForm form);
