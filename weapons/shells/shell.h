// Shells: the objects a weapon puts into the world that can hit. Each shell
// is a record of pool 1 (kind 17) on move list 1, moved after the enemies and
// stage objects and before the effects; it runs init, main, die and erase
// through its family's phase table, registers hit shapes from its shooter's
// collision data and may home on the target its shooter had locked.
//
// The record fields as shells use them (docs/records.md, column F; the
// family fields of ShellWork lie over the family area):
//
// | shells call it          | field                 |
// |-------------------------|-----------------------|
// | family number, row      | `number`, `type`      |
// | shooter                 | `parent`              |
// | position, velocity      | `pos`, `vec`          |
// | start position          | `old_pos`             |
// | previous position       | `old_pos2`            |
// | angle Y (beam roll)     | `ang[1]`              |
// | timer A, timer B        | `timer[0]`, `timer[1]`|
// | target-lost flag        | `homing_lost`         |
// | off flag                | `hit_off`             |
// | hit result              | `given_hit`           |
// | attack mask, target mask| `atck_mask`, `defence_mask` |
// | draw request            | `trans_req`           |
#pragma once
#include <array>

#include "platform/types.h"
#include "world/obj_work.h"

constexpr u8 kShellList = 1;

// The edges of the stage field outside which a shell ends.
constexpr f32 kShellFieldMin = 88.0f;
constexpr f32 kShellFieldMax = 1848.0f;

// The family fields of every shell.
struct alignas(16) ShellWork {
    f32 launch[4][4];       // beam: the muzzle matrix at launch, from the first main frame its orientation
    f32 launch_rot[4][4];   // the rotation part of the launch matrix (aim offsets are turned by it)
    f32 dist;               // travelled distance
    f32 length;             // beam length
    f32 range;              // range limit (beam rows of kind 2)
    f32 fade;               // 1.0 at launch
    f32 gravity;            // bullet: the drop; cannon shell: its gravity
    f32 aim[4];             // an aim offset chosen at launch (bullet row 144)
};
inline ShellWork* shell_of(ObjWork* w) { return family_of<ShellWork>(w); }
inline const ShellWork* shell_of(const ObjWork* w) { return family_of<ShellWork>(w); }

// The axis along which every shell model points.
extern const f32 ModelVector[4];

// The spawner pattern: a pool-1 record at the tail of list 1 with live
// counter + 1, kind 17, the family, the row, the shooter and the routines;
// the shooter's root, targets, team and hit blocks copied. Null when pool 1
// is empty. Logs the spawn as "NAME type T row R at X Y Z".
ObjWork* shell_take(const char* name, ObjWork* shooter, u8 family, s32 row, ObjFunc move, ObjFunc trans);
// The shooter's matrix of a bone (its world matrix for a negative bone or a
// shooter that is no unit record).
const f32 (*shell_bone_mtx(ObjWork* shooter, s32 bone))[4];
// Registers the shell's hit shapes of `list` from the shooter's collision
// data by the root kind (mech: group 3 list & 0x7f; Brontar, battleship,
// small enemy: group 0); -1 registers none.
void shell_hit_set(ObjWork* w, s32 list);
// The eye of the camera the frame is drawn for: the camera record of the
// system's view byte, or the current view's eye outside a view.
const f32* shell_eye();
// The centre of the target shape (null when there is no target).
const f32* shell_target_centre(const ObjWork* w);
// Range to stop homing at: halved for a mech or Brontar target in the air.
f32 HomingRangeCalc(const HitEntry* target, f32 range);
// 1 when the target must be dropped: no owner, a dead owner, or a mech or
// Brontar taking a step.
s32 shell_target_gone(const HitEntry* target);
// The launch: the muzzle frame (the shooter's bone matrix, or its world
// matrix) into `frame`, the position at the muzzle offset carried through it,
// the start position, the launch rotation, and the velocity: ModelVector
// turned by the angles X, Y, Z and the launch rotation, of length `speed`.
void shell_launch(ObjWork* w, s32 bone, const f32* muzzle, const s16* ang, f32 speed, f32 (*frame)[4]);
// The target shape's centre plus an aim offset turned by the launch rotation.
void shell_aim_point(const ObjWork* w, const f32* aim, f32* out);
// The rotation turning ModelVector onto the direction from `from` to the
// position (the velocity's when they meet), placed at the position; the unit
// direction into `dir` when asked.
void shell_pose(ObjWork* w, const f32* from, f32 (*pose)[4], f32* dir);
// The drawing matrix of a flat shell model: the pose turned about its own
// axis to face the eye of the frame's camera, then scaled by the scale.
void shell_face_mtx(ObjWork* w, const f32 (*pose)[4], f32 (*out)[4]);
// Draws a tracer quad (x from x0 to x1, y from 0 down to y1, texels u0, v0
// to u1, v1) in the strip order (x0, 0), (x0, y1), (x1, 0), (x1, y1), facing
// the camera from the pose, grey 128, with DrawStripGT3D.
void shell_draw_quad(ObjWork* w, const f32 (*pose)[4], f32 x0, f32 x1, f32 y1, const u16* uv);
// The homing step every family shares: timer A - 1; at 0 it is reloaded
// with `interval`, the target is dropped (target-lost flag, timer A 0, no
// target) when shell_target_gone says so, else the velocity turns toward
// the aim point (the target shape's centre plus `aim` turned by the launch
// rotation) by at most `limit`, in three dimensions or, with `xz`, only
// horizontally. 1 when it turned (the aim point in `point`).
s32 shell_homing_step(ObjWork* w, s16 interval, const f32* aim, s16 limit, bool xz, f32* point);
// 1 when homing must stop: no target, the head within HomingRangeCalc
// (target, end range) of the target shape's centre, or `dist_limit`
// travelled (a negative limit: none).
s32 shell_homing_done(ObjWork* w, f32 end_range, f32 dist_limit);
// The start of a die: phase die, the step, the off flag.
void shell_die_as(ObjWork* w, u8 step);
// The fade-out's shrink: scale X x 0.75, erase once it is at most 0.05,
// else fade - 0.05 and erase once the fade is at most 0.
void shell_fade_step(ObjWork* w);
// Position += velocity at `speed`, travelled distance += speed.
void shell_fly(ObjWork* w);
// One trace line per live shell (the battle-update harness).
void ShellTraceLines();

// The muzzle offset and launch angles of a table row whose weapon data give
// none, on the test disc's unit figure: a hand (bones 6 and 10) shoots down
// along its hanging arm from below the hand, where the muzzle flashes sit;
// any other bone, and the world matrix (bone -1), shoots ahead (+Z) from in
// front of it.
constexpr void shell_default_muzzle(s32 bone, f32* muzzle, s16* ang) {
    muzzle[3] = 1.0f;
    if (bone == 10 || bone == 6) {
        muzzle[0] = bone == 10 ? 0.2197f : -0.2197f;
        muzzle[1] = -7.5122f;
        muzzle[2] = 1.1785f;
        ang[0] = s16(0x8000);
    } else {
        muzzle[0] = 0.0f;
        muzzle[1] = bone < 0 ? 8.0f : 2.0f;
        muzzle[2] = 4.0f;
        ang[0] = 0x4000;
    }
}

// The beam's vertex strips in console memory (team 0 and 1), 34 vertices.
constexpr int kBeamStripVertices = 34;
u32 shl01_vdata_addr(s32 team);
// The space beam's own copies of the strips.
u32 shl0d_vdata_addr(s32 team);

// ---- spawners --------------------------------------------------------------------------------
ObjWork* Shl01Set(ObjWork* shooter, s32 row);
// Space stages: the ground spawners hand over to the space shell (kind 0
// beam, 1 bullet, 2 cannon shell).
ObjWork* Shl0dSet(ObjWork* shooter, s32 row, s32 kind);

ObjWork* Shl02Set(ObjWork* shooter, s32 row);
ObjWork* Shl02Set2(ObjWork* shooter, s32 row);
ObjWork* Shl0dSet2(ObjWork* shooter, s32 row);
ObjWork* Shl03Set(ObjWork* shooter, s32 row);
ObjWork* Shl03Set61(ObjWork* shooter, s32 row, const f32* offset, const s16* angles);
ObjWork* Shl0dSet61(ObjWork* shooter, s32 row, const f32* offset, const s16* angles);
// The elevation (a fraction of a turn) at which the unit must raise the
// weapon of a cannon row to hit its target: the flat shot, or the high lob
// when a mech or Brontar target in its shooting stance is hidden behind a
// building or the floor; 0 on a space stage, 0x1000 without a target.
struct PlWork;
s32 Shl03AngleCalc(PlWork* unit, s32 row);

// ---- the beam (family 0x01) -----------------------------------------------------------------
struct Shl01Param {
    s8 bone;
    s16 hit_list;
    u16 kind;             // 0 normal, 1 may hit its own root's objects, 2 straight with a range
    u16 range;
    s16 cone;
    s16 ang[3];
    f32 muzzle[4];
    f32 aim[4];
    s8 first;             // first homing delay; 0 never homes
    s8 interval;          // 0 homes once
    s16 step;
    f32 end_range;
    f32 homing_dist;
    f32 speed, accel, max_speed;
    f32 max_length;
    f32 width;
};
constexpr int kShl01Rows = 160;
extern const std::array<Shl01Param, kShl01Rows> shl01_param_tbl;

void shl01_move(ObjWork* w);
void shl01_init(ObjWork* w);
void shl01_main(ObjWork* w);
void shl01_die(ObjWork* w);
void shl01_die00(ObjWork* w);
void shl01_die10(ObjWork* w);
void shl01_erase(ObjWork* w);
void shl01_trans(ObjWork* w);
void shl01_homing(ObjWork* w);
s32 shl01_homing_end_ck(ObjWork* w);

// ---- bullets (family 0x02) ------------------------------------------------------------------
// The bounds of the field for bullets, narrower than the other shells'.
constexpr f32 kBulletFieldMin = 438.0f;
constexpr f32 kBulletFieldMax = 1498.0f;

struct Shl02Param {
    s32 model;            // 65, 67 or 68: also the tracer and the floor mark
    s32 bone;
    s32 hit_list;
    f32 speed, gravity, scale;
    s16 cone;
    s16 ang[3];
    f32 muzzle[4];
    f32 aim[4];
    s16 interval;
    s16 step;
    f32 end_range;
    f32 drop_dist;
};
constexpr int kShl02Rows = 147;
extern const std::array<Shl02Param, kShl02Rows> shl02_param_tbl;

void shl02_move(ObjWork* w);
void shl02_init(ObjWork* w);
void shl02_main(ObjWork* w);
void shl02_die(ObjWork* w);
void shl02_die00(ObjWork* w);
void shl02_die10(ObjWork* w);
void shl02_erase(ObjWork* w);
void shl02_trans(ObjWork* w);
void shl02_homing(ObjWork* w);
s32 shl02_homing_end_ck(ObjWork* w);

// ---- cannon shells (family 0x03) ------------------------------------------------------------
struct Shl03Param {
    s32 model;
    s32 bone;
    s32 hit_list;
    f32 speed, gravity, scale;
    s16 cone;
    s16 ang[3];
    f32 muzzle[4];
    f32 aim[4];
    s16 interval;
    s16 step;
    f32 end_range;
    f32 gravity_min, gravity_max, gravity_change;
};
constexpr int kShl03Rows = 62;
extern const std::array<Shl03Param, kShl03Rows> shl03_param_tbl;

void shl03_move(ObjWork* w);
void shl03_init(ObjWork* w);
void shl03_main(ObjWork* w);
void shl03_die(ObjWork* w);
void shl03_die00(ObjWork* w);
void shl03_die10(ObjWork* w);
void shl03_erase(ObjWork* w);
void shl03_trans(ObjWork* w);
void shl03_homing(ObjWork* w);
s32 shl03_homing_end_ck(ObjWork* w);

// ---- the space shell (family 0x0d) ----------------------------------------------------------
// One row layout for the three kinds (0 beam, 1 bullet, 2 cannon shell);
// row n belongs to the weapon of row n of the kind's ground table.
struct Shl0dParam {
    u8 model;
    s8 bone;
    s16 hit_list;
    s16 cone;
    u16 kind;             // 1: may hit its own root's objects
    u16 range;            // the ground range (not read in space)
    s16 ang[3];
    f32 muzzle[4];
    f32 aim[4];
    f32 speed, accel, max_speed;
    f32 max_length;       // 0: not drawn as a growing beam
    f32 width;
    s8 first;
    s8 interval;
    s16 step;
    f32 end_range;
    f32 homing_dist;      // the life ends at this distance + 100
};
extern const std::array<Shl0dParam, kShl01Rows> shl0d_param00_tbl;
extern const std::array<Shl0dParam, kShl02Rows> shl0d_param01_tbl;
extern const std::array<Shl0dParam, kShl03Rows> shl0d_param02_tbl;
// The row of a kind's table (row 0 of the kind for a row outside it).
const Shl0dParam& shl0d_row(s32 kind, s32 row);
constexpr f32 kSpaceShellRadius = 700.0f;

void shl0d_move(ObjWork* w);
void shl0d_init(ObjWork* w);
void shl0d_main(ObjWork* w);
void shl0d_die(ObjWork* w);
void shl0d_die00(ObjWork* w);
void shl0d_die10(ObjWork* w);
void shl0d_erase(ObjWork* w);
void shl0d_trans(ObjWork* w);
void shl0d_homing(ObjWork* w);
s32 shl0d_homing_end_ck(ObjWork* w);
// The space beam's companion effect 0x0f: holds the beam's pose for at most
// 128 frames and draws nothing.
ObjWork* Efct0fSet(ObjWork* beam, s32 team);
void efct0f_move(ObjWork* w);

// ---- rockets and missiles (families 0x05, 0x1c, 0x1d) -----------------------------------------
// What a guided shell keeps past the common shell fields: its orientation is
// the launch matrix (local Y its forward axis), the travelled distance counts
// as for every shell.
struct GuidedWork : ShellWork {
    s16 interval;         // frames between homing turns
    s16 step;             // the largest yaw and pitch turn of one
    f32 fly_speed;
    f32 end_range;        // no turn this close to the target shape's centre
    s8 blast;             // the blast's hit list (rockets) or explosion kind (missiles); -1 none
    s8 smoke;             // smoke variant 0 or 1
    u16 fuse;             // space stages: frames left
};
static_assert(sizeof(GuidedWork) <= kObjFamilySize);
inline GuidedWork* guided_of(ObjWork* w) { return family_of<GuidedWork>(w); }
inline const GuidedWork* guided_of(const ObjWork* w) { return family_of<GuidedWork>(w); }

// The launch of a guided shell: the muzzle frame of `bone` (the world matrix
// for a negative bone), the position at the muzzle offset through it, the
// orientation its rotation turned by the angles Z, Y, X, the velocity along
// the orientation's Y axis; then, with a launch turn, one HomingY toward the
// target (the velocity follows a reported turn).
void guided_launch(ObjWork* w, s32 bone, const f32* muzzle, const s16* ang, s32 launch_turn);
// The life test of a flight step: 1 when the shell leaves the field (ground:
// outside `lo` to `hi` in x or z; space: 700 from the space centre) and ends
// silently (phase die); 2 when it must explode (the floor reached on ground,
// the fuse run out in space, its hit result or damage result set); 0 flies on.
// `space`: the space stage's tests (a family without them passes false).
s32 guided_life(ObjWork* w, f32 lo, f32 hi, bool space);
// The explosion: phase die, sound 0x13 at the shell, its hit entries freed,
// and the blast of `list` (none for -1) at scale 1.0.
void guided_explode(ObjWork* w, s32 list);
// One homing turn: unless the target shape's centre lies within
// HomingRangeCalc (target, end range), HomingY by at most the step, and the
// velocity along the new Y axis.
void guided_turn(ObjWork* w);
// Position += velocity; the world matrix is the orientation placed at the
// position; draw request.
void guided_fly(ObjWork* w);

// Bazooka rockets (family 0x05).
struct Shl05Param {
    s16 bone;
    s16 hit_list;
    s16 interval;
    s16 step;
    s32 launch_turn;
    f32 speed;
    f32 muzzle[4];
    s16 ang[3];
    s16 homing_frames;
    f32 end_range;
    s8 blast;
};
constexpr int kShl05Rows = 6;
extern const std::array<Shl05Param, kShl05Rows> shl05_param00_tbl;
extern const std::array<Shl05Param, kShl05Rows> shl05_param01_tbl;
// The rocket's field on ground stages.
constexpr f32 kRocketFieldMin = 8.0f;
constexpr f32 kRocketFieldMax = 1928.0f;

ObjWork* Shl05Set(ObjWork* shooter, s32 row);
void shl05_move(ObjWork* w);
void shl05_init(ObjWork* w);
void shl05_main(ObjWork* w);
void shl05_die(ObjWork* w);
void shl05_erase(ObjWork* w);

// The explosion blast (family 0x06): a swelling hit sphere for 18 frames, three
// waves of fireballs, smoke and flares, and the spark burst (pefct 0x0b).
constexpr int kBlastParticles = 12;
constexpr int kBlastChars = 10;
ObjWork* Shl06Set(ObjWork* shell, const f32* pos, s32 list, f32 scale);
void shl06_move(ObjWork* w);
void shl06_trans(ObjWork* w);
// A live blast's particle count, and the character of a live particle slot
// (-1 free).
s32 shl06_live(const ObjWork* w);
f32 shl06_scale(const ObjWork* w);
s32 shl06_char(const ObjWork* w, s32 slot);
ObjWork* Pefct0bSet(const f32* pos, f32 scale);
void pefct0b_move(ObjWork* w);
void pefct0b_trans(ObjWork* w);
s32 pefct0b_live(const ObjWork* w);

// Missiles (family 0x1d) and the fixed missile of type 0x0c (family 0x1c).
struct Shl1dParam {
    s16 bone;             // -1: the shooter's world matrix
    s16 hit_list;         // -1: none
    s16 interval;         // a turn every interval + 1 frames
    s16 step;
    s32 launch_turn;      // 0: none
    f32 speed;
    f32 muzzle[4];
    s16 ang[3];
    s16 homing_frames;    // in space the fuse is this + 30
    f32 end_range;
    s8 explosion;         // the blast's list, -1 none
    s8 spare;
    s16 registration;     // nonzero: PlHitSet (group 3), 0: ObjHitSet
};
constexpr int kShl1dRows = 82;
extern const std::array<Shl1dParam, kShl1dRows> shl1d_param00_tbl;
extern const std::array<Shl1dParam, kShl1dRows> shl1d_param01_tbl;
// Rows 0 to 23 (the battleships' tubes) end outside this field on the ground.
constexpr f32 kShipMissileFieldMin = 288.0f;
constexpr f32 kShipMissileFieldMax = 1648.0f;

ObjWork* Shl1dSet(ObjWork* shooter, s32 row);
ObjWork* Shl1cSet(ObjWork* shooter, s32 launcher, s32 variant);
void shl1d_move(ObjWork* w);
void shl1d_init(ObjWork* w);
void shl1d_main(ObjWork* w);
void shl1d_die(ObjWork* w);
void shl1d_erase(ObjWork* w);
void shl1c_move(ObjWork* w);
void shl1c_init(ObjWork* w);
void shl1c_main(ObjWork* w);
void shl1c_die(ObjWork* w);
void shl1c_erase(ObjWork* w);

// The hand blast (family 0x04) of types 0x07 and 0x08: a hit shape and a
// burst of sprites riding on the hand for 24 frames, eight particles at most.
struct Shl04Param {
    s16 bone;
    s16 life;
    s16 hit_list;
    f32 offset[4];
};
constexpr int kShl04Rows = 2;
constexpr int kHandParticles = 8;
extern const std::array<Shl04Param, kShl04Rows> shl04_param_tbl;
ObjWork* Shl04Set(ObjWork* shooter, s32 row);
void shl04_move(ObjWork* w);
void shl04_trans(ObjWork* w);
// The live particles of a hand blast, and a slot's kind (-1 free), age and
// width and height scales.
s32 shl04_live(const ObjWork* w);
s32 shl04_kind(const ObjWork* w, s32 slot);
s32 shl04_age(const ObjWork* w, s32 slot);
const f32* shl04_wh(const ObjWork* w, s32 slot);

// The cracker grenade (family 0x07): row 0 the grenade, row 1 a fragment.
struct CrackerWork : ShellWork {   // launch: the orientation at release; range: the throw range;
    f32 arc_speed;                 // dist: flown since release; gravity: the fall step
    f32 arc_gravity;
    s16 mot_group, mot_no;         // the thrower's motion when the grenade was made
    s8 thrower_type;
};
static_assert(sizeof(CrackerWork) <= kObjFamilySize);
inline CrackerWork* cracker_of(ObjWork* w) { return family_of<CrackerWork>(w); }
inline const CrackerWork* cracker_of(const ObjWork* w) { return family_of<CrackerWork>(w); }
// The thrower's release byte (byte 16 of its type area): the cracker actions
// clear it at the start of a throw and set it at the release frame (1 the
// standing throw, 2 the jumping throw); the grenade in the hand waits for it.
u8& CrackerRelease(PlWork* thrower);
extern const s32 shl07_init_ang[6][3];
ObjWork* Shl07Set(ObjWork* mech);
void shl07_move(ObjWork* w);
