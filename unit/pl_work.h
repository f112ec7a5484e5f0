// The unit records: PlayerWork holds the five PlWork records of a battle, one
// per slot 0 to 4. A record serves a mech, a Brontar (types 0x20 to 0x2f) or a
// battleship (0x30 and up). It begins with the pool-1 object record (header,
// hit tail, family tail; pool byte -1), continues with the unit's input, action
// state, parameters, pose buffers and motion channels, and ends with the
// 64-byte slot configuration that survives a round start.
//
// Record references are host pointers; data the loaders place in console
// memory (motion packs, model entries) is named by 32-bit console addresses.
// docs/records.md gives every field with the names the parts of the game use
// for it.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "world/obj_work.h"
#include "opponents/em_ctrl.h"
#include "services/pad.h"

struct HitEntry;

constexpr int kPlayerWorkCount = 5;
constexpr int kPlNodes = 48;        // nodes (part numbers) 0 to 47: 0 to 18 the body, option parts from 19
constexpr int kPlPartsMax = kPlNodes;
constexpr int kPlTracks = 9;        // translation and angle tracks of the motion data
// 0x2280 bytes: the layout does not fit the console's 0x2100 (nothing saves or
// DMAs the record, so only the configuration's place at its end matters).
constexpr std::size_t kPlayerWorkSize = 0x2280;
constexpr std::size_t kTypeAreaSize = 128;

// An action word of one body half: the state of the current action of the
// unit type's code.
struct PlActWord {
    u8 action;            // slot in the type's table (the attack family)
    u8 phase;
    u8 sub;
    s8 flag;              // common handlers: the lean state
};
static_assert(sizeof(PlActWord) == 4);

// One weapon block (main or sub).
struct PlWeaponWork {
    s16 kind;             // reload mode: 0 magazine, 1 recharge, 2 none, 3 free in link play
    s16 capacity;
    s16 rounds;
    s16 rounds_shown;     // the HUD moves it one unit per frame toward rounds
    s16 reload_step;
    s16 reload_count;
};
static_assert(sizeof(PlWeaponWork) == 12);

// Interpolation state of one axis of a motion track: the segment between the
// key before and the key that ends it.
struct PlTrnKey {
    u32 key;              // the key that ends the segment (console address)
    s16 blending;         // 1 while the track blends from the previous pose
    s16 _06;
    f32 base;
    f32 slope;            // per frame
    f32 duration;         // of the segment, frames
    f32 elapsed;          // in the segment
    f32 key_frame;        // frame of the key that ends the segment
};
struct PlAngKey {
    u32 key;
    s16 blending;
    s16 _06;
    s32 base;             // whole angle units
    s32 slope;
    f32 duration;
    f32 elapsed;
    f32 key_frame;
};
static_assert(sizeof(PlTrnKey) == 28 && sizeof(PlAngKey) == 28);

// One motion channel (upper or lower body).
struct PlMotChannel {
    u32 pack;             // the motion pack (console address)
    f32 rate;             // frames advanced per step
    s16 group;
    s16 motion;           // entry number within the group
    u32 record;           // the motion record (console address)
    f32 elapsed;          // frames since the motion was set, blend included (PlTimeCk*)
    f32 key_time;         // position on the key time line (PlTime2Ck*)
    f32 elapsed_prev;
    f32 key_time_prev;
    s16 file;
    s16 index;
    s8 loop;
    s8 status;            // 0 running, 1 reached its end and wrapped, 2 ended
    s8 blend;             // the blend length while a blend runs, 0 otherwise
    s8 mirror;
};
static_assert(sizeof(PlMotChannel) == 40);

// The slot configuration: the last 64 bytes of the record, written by the
// selection and battle set-up code and kept by a round start.
struct PlConfig {
    u8 slot;              // +0x00 0 to 4
    u8 slot_bit;          // +0x01 1 << slot
    u8 unit_type;         // +0x02 < 0x20 mech, 0x20-0x2f Brontar, 0x30.. battleship
    u8 variant;           // +0x03 main weapon set 0 to 4
    s8 sub_kind;          // +0x04 sub-weapon kind, -1 none
    u8 team;              // +0x05 side, also the colour row of the model tables
    u8 cpu_pilot;         // +0x06 0 human, 1 CPU
    s8 unit_level;        // +0x07 difficulty value 0 to 31 in force during the battle
    u32 weapon_model;     // +0x08 WeaponModelTbl entry (console address), 0 none
    u32 opt_data;         // +0x0c option-part list of the type (console address)
    f32 sight_scale;      // +0x10 size factor of the search window
    // The PlTypeTable bytes of the type.
    s8 can_stance;        // +0x14 the type can take the shooting stance
    s8 melee_sel;         // +0x15 0 the lever chooser, 1 the aim chooser with request buffering
    s8 main_sel;          // +0x16
    s8 sub_sel;           // +0x17
    s8 aqua_type;         // +0x18 movement class: 2 amphibious, 3 types 8 and 0x12
    s8 drive_kind;        // +0x19 run style: 1 hover, 2 second run; nonzero: no sand smoke
    s8 pilot_rank;        // +0x1a rank of the pilot, 0 to 14
    s8 weapon_level;      // +0x1b campaign weapon level 0 to 4
    s8 link_cpu;          // +0x1c link play: a human slot driven by the CPU pilot
    s8 mission_role;      // +0x1d mission entry kind of the slot
    s8 mission_entry;     // +0x1e index of the slot's mission entry
    s8 pilot_grade;       // +0x1f 0 to 4
    s8 partner;           // +0x20 1 for the campaign partner unit
    s8 wingman;           // +0x21 the CPU unit takes the orders of its team's human
    s8 speaker;           // +0x22 campaign speaker slot 0 to 5, -1 none
    s8 app_mode;          // +0x23 2 enters across the border, 3 drops in from above
    s8 emblem;            // +0x24 row of the emblem picture
    s8 icon_alt;          // +0x25 campaign: alternate weapon icons
    s8 pos1st_done;       // +0x26
    s8 wq_grade;          // +0x27 battle grade 1 to 6, 0 none
    s8 changed;           // +0x28 set by the campaign's unit change
    u8 _29[3];
    s32 rank_points;      // +0x2c
    u8 _30[16];
};
static_assert(sizeof(PlConfig) == 64);
static_assert(offsetof(PlConfig, variant) == 3 && offsetof(PlConfig, sub_kind) == 4 && offsetof(PlConfig, cpu_pilot) == 6);

// The unit's fields in the header's family area.
struct PlHead {
    s16 loop_se_count;    // looped-sound frame count: the loop sound runs while nonzero
    s16 loop_se_prev;
    u8 _04;               // (the out-of-shot flag is the header's clear_hold)
    s8 hidden_result;     // hidden at the result
    s8 weapon_disp[2];    // the two weapon-display flags, set by a hit
    s8 scripted_lie;      // the campaign's scripted lie: the unit lies until lie_timer runs out
    u8 _09[3];
    f32 lie_timer;        // frames the scripted lie lasts
    f32 die_delay;        // frames until the final explosion of a death
    f32 die_clock;        // death clock (advanced by the lower channel's speed) and its previous value
    f32 die_clock_prev;
    u32 destroyed_slots;  // 1 << the slot this unit destroyed last
    s8 reboost_ok;        // air-dash re-boost byte: cleared whenever the lower mode changes
    s8 splash_down;       // water: the splash-down is armed (feet out of the water)
    s8 splash_up;         // water: the rising splash is armed (body point went under)
    s8 ripple_air;        // water: the air state at the last ripple or splash
    // The scene actors' orders (the cutscene script writes them).
    s8 demo_cmd[4];       // +0x24 action byte, motion command, turn command, move command
    s16 demo_group;       // +0x28 demo motion group and number last started by the script
    s16 demo_motion;      // +0x2a
    s8 demo_blend;        // +0x2c
    s8 demo_queue[4];     // +0x2d queued motion: flag, group, number, blend frames
    s8 thrust_state;      // +0x31 scene thrusters: 0 idle, 2 burning
    s8 thrust_kind;       // +0x32 flame kind
    s8 thrust_prev;       // +0x33 thrust_state of the last update
    f32 turn_frames;      // +0x34 updates left for turn command 2
    s8 type_state;        // +0x38 per-type state byte of the scene actors
    u8 _39[0x80 - 0x39];
    alignas(16) u8 type_area[kTypeAreaSize];   // the unit type's own bytes (type_area_of)
};
static_assert(offsetof(PlHead, type_area) % 16 == 0 && offsetof(PlHead, lie_timer) == 0x0c);
static_assert(offsetof(PlHead, demo_cmd) == 0x24 && offsetof(PlHead, turn_frames) == 0x34);

struct alignas(16) PlWork {
    // 1. object header, hit tail and family tail
    ObjWork obj;
    // 2. pad record, 3. command word, 4. action words
    PadSwWork pad;
    u32 cmd;              // PlCmdWord of the frame
    PlActWord act_u;      // upper-body action word
    PlActWord act_l;      // lower-body action word
    // 5. unit state bytes
    s8 air_state;         // 0 ground, 1 boosting or rising, 2 falling, 3 swimming
    s8 face_mode;         // -1 the type steers the head, 0 automatic, >0 pitch only
    s8 hover_hold;        // set to 2 each frame by the hover and tracked moves
    s8 cam_mode;          // main camera mode 0 to 15, -1 none
    s8 cam_step;          // camera's auto sub-mode (0 choose anew)
    u8 move_kind;         // locomotion state: 0 standing, 1-3 run, 6 jump begin, 7 air, 8 landing, 9 step ...
    u8 final_death;       // 1: attached weapons end with the unit's death (CPU level at set-up)
    u8 floor_mode;        // motion entry byte 15
    s8 edge_fall_timer;   // 30 when the unit walks off an edge
    u8 atk_kind;          // 0 melee, 1 main weapon, 2 sub weapon
    u8 atk_row;           // situation 0 to 13 of the chosen attack
    s8 atk_col;           // direction 0 to 4 of the chosen attack
    u8 weapon_set;        // hand weapons out: 0 the gun, 1 the melee weapon
    u8 gun_aim;           // 1 while a shot aims the gun arm (both hands on the gun)
    u8 danger_dir;        // shells homing on the unit: bit 0 ahead, 1 left, 2 behind, 3 right, 4 below, 5 above
    u8 danger_near;       // shells about to hit: bit 1 left, 2 behind or below, 3 right
    s8 shield_pos;        // shield set 0 to 6 (the guard class of the pose), 7 none
    s8 lock_state;        // 0 free aim, 1 locked, 2 released by the camera, 3 attack lock, 4 tracking
    s8 step_guard;        // step-dash byte: 1 from step begin to the row's guard time
    s8 push_hold;         // space: bounce timer of a body push
    s8 weapon_in_hand;    // 0 melee weapon out, 1 gun (1 at start)
    s8 stance_aux;
    s8 hidden;            // 1: not drawn, not moved
    u8 shot_rerun;
    s8 in_space;          // space-table byte
    s8 boost_recover_block;  // frames without gauge recovery
    u8 pending_req;       // held-back attack request bits
    s8 pilot_voice;       // voice-set index, -1 none
    u8 attack_lock;       // refused attack kinds: 0x01 melee, 0x02 main, 0x04 sub
    s8 opt_part_count;    // PlOpPartsSuu of the type
    s8 foot_se_ok;
    s8 lock_state_prev;
    s8 search_pos_hold;
    s8 shot_pose;         // shot side or aim sector code
    s8 far_out;           // space: the candidate lies beyond the lock range
    s8 disp_button;       // message byte: the 0x20 action was newly pressed
    s8 dash_spent;
    s8 match_roll;        // attack-turn flag of the space attacks
    s8 jump_block;        // frames during which a jump is refused
    u8 atk_hold;          // frames the attack flags stay after an attack
    u8 air_dash;          // air-dash byte: 10 during an air dash, counted down after it
    u8 entry_flags_a;
    s8 auto_pilot;        // 0 off, 1 return, 2 return while damaged
    s8 pad_off;           // input lock: the slot's pad is not read
    s8 cam_mode_arg;
    s8 lock_on_sw;        // lock-on switch: the camera swings toward a new subject
    s8 face_looking;
    u8 jump_buf;          // window after a press of the jump action
    u8 entry_flags_b;
    u8 lever_state;
    s8 lever_press_time;
    s8 lever_rel_time;
    s8 dbl_tap_time;
    s8 first_app_done;    // the unit had its first entry in the battle
    u8 area_over;         // AreaOverCheck result of the frame
    u8 glow_state;        // lit melee blades: bit 0 the main blade, bit 4 the second
    u8 lower_again;       // run the lower action again this frame
    u8 slow_kind;
    s8 entry_state;       // -1 before the entry, 2 during it, 1 from the wait step on
    u8 spare_3eb;         // unused: the gauge-lock count is boost_recover_block
    u8 event_req;         // second camera requests: event shot 1-8, 0x40 appearance, 0x80 clear or result
    u8 event_shown;       // the same bits: the second camera is shown
    s8 turn_shot;         // bit 0 while a turn-and-shoot runs
    u8 lights_end;        // nonzero: the unit's lights end when it dies
    u8 variant_flags;     // bit 0 picks the sabre part of types 9 and 10
    u8 track_move;        // set by a track unit's after-move hook, cleared by the track scroll
    s8 water_latch;       // 2 each frame the feet are in water
    s8 form;
    s8 up_count1;         // up-event counters 0 to 8
    s8 up_count2;
    // 6. act and modes
    s16 act;              // PlAct
    s16 upper_act;        // act last given to the upper body
    s8 mode_u;            // upper-body mode: 0-47 common, 48-63 the type's own, -2 none
    s8 mode_l;            // lower-body mode
    u16 act_flags;        // 0x3 attack, 0x4 run, 0x8 air, 0x20 stance, 0x40 air dash, 0x80 step, 0x200 water, 0x400 riding ...
    // 7. boost
    s16 boost;            // gauge 0 to 4000
    s16 boost_max;
    s16 boost_cost[5];    // jump, air dash, step, dash attack, under-water run
    s16 boost_regen;      // per frame on the ground
    s16 boost_regen_air;  // per frame in the air
    s16 boost_wait;
    s16 boost_delay;
    s16 boost_shown;
    // 8. shorts
    s16 armor_max;        // PlParamData value A (the other copy is the stagger counter)
    s16 guard_limit;      // PlParamData value B: impact that breaks a guard
    u16 lockers;          // slot bits of the units targeting this one
    s16 act_sel;          // index kept by the lower action
    s16 act_param;        // parameter of the next lower action
    s16 fall_blend;       // blend frames of the fall motion
    s16 land_ang;         // steepest floor a falling unit lands on
    s16 land_ang2;        // the same while edge_fall_timer runs
    s16 jump_ang[9];
    s16 roll_z;
    s16 bgn_turn_step;
    s16 roll_max;
    s16 app_timer;        // entry count-down
    s8 app_step;          // entry step
    s8 app_kind;          // entry kind
    s16 auto_timer;       // auto-pilot count-down
    s8 auto_step;
    s8 entry_done;        // the entry sequence has ended
    s16 step_ang_y;       // world yaw of the step
    u16 pad_press_prev;   // newly pressed bits of the previous frame
    // The slit eye.
    const s8* const* mono_pat;   // the type's sequence table
    const s8* mono_conv;         // 16-sector to position-index table
    const s8* mono_cur;          // cursor in the running sequence
    const s32 (*mono_rot)[3];    // angles per position
    const f32 (*mono_pos)[4];    // positions
    s32 mono_ang[3];
    f32 mono_eye_pos[3];
    s16 mono_t;
    s16 mono_n;
    s16 mono_idle;
    s16 mono_look;
    s8 mono_state;
    s8 mono_sub;
    s8 mono_hold;
    s8 mono_stop;
    s8 mono_from;
    s8 mono_to;
    s8 mono_speed;
    s8 mono_goal;
    // 9. movement parameters and work values
    f32 shoot_lever[2];
    f32 slow_factor;      // time factor of the slow-motion check
    f32 env_rate;         // time factor of the type and the water
    f32 threat_dist;
    f32 near_enemy_dist;
    f32 jump_power;
    f32 jump_thrust;
    f32 gravity;
    f32 time_rate;        // the unit's time step of this update
    f32 sight_x;          // screen position of the cockpit sight
    f32 sight_y;
    f32 circle_x;         // written by the lock-on marker
    f32 circle_y;
    f32 aim_height;
    f32 roll_speed[3];
    f32 air_slide;        // sideways slide while falling
    f32 air_dash_accel;
    f32 air_dash_time;
    f32 air_dash_speed;
    f32 wake_time;        // frames after getting up
    f32 rise_param;
    f32 max_air_speed;
    f32 max_rise_speed;
    f32 invul_time;       // entry protection and invulnerability frames
    f32 start_run_speed[8];
    f32 start_aqua_speed[8];
    f32 run_speed;
    f32 aqua_move_speed;
    f32 aqua_float_speed;
    f32 slow_rate[2];
    f32 dash_speed;       // of the chosen attack
    f32 dash_rise;
    f32 dash_time;
    f32 act_clock;        // running clock of the current action
    f32 act_clock_end;
    f32 act_timer;        // work values of the current phase
    f32 act_timer2;
    f32 act_timer3;
    f32 act_work3;
    f32 entry_dist;       // entry: distance to go and distance travelled
    f32 entry_travel;
    // 10. stage limits, step data, part bits
    f32 ceil_y;           // stage ceiling
    f32 ceil_y2;          // the ceiling table's second value
    f32 hit_window;       // frames of the hit-count window
    f32 hit_window2;
    f32 step_near;
    f32 step_mid;
    s16 step_ang_mid;
    s16 step_ang_far;
    u32 part_bits;        // bit n: model part n is drawn
    u32 contrast_bits;
    s32 score_gain;
    s32 score_loss;
    s32 target_ang_y;     // world yaw toward the target (camera subject facing goal)
    s32 cannon_rest;
    s32 cannon_elev;
    s32 cam_yaw;          // yaw of the unit's main camera
    s32 lever_ang;
    s32 target_dir;       // direction to the target relative to the facing
    s32 target_octant;    // target_dir rounded to an eighth of a turn
    s32 move_dir;         // heading the floor movers move the unit along
    // 11. previous angles
    s32 prev_ang[3];
    // Targeting points and records.
    alignas(16) f32 lock_point[4];  // aim point of the lock
    f32 cand_pos[4];      // centre of the candidate's target shape
    f32 stance_cand_pos[4];
    f32 near_pos[4];
    f32 search_pos[4];    // the point the weapons aim at
    f32 lever_vec[4];     // space: lever direction
    f32 move_vec[4];      // space: direction of travel
    f32 move_vec2[4];
    f32 rise_ref[4];
    f32 hand_aim_pos[4];
    f32 body_point[4];    // the unit's own aim origin
    f32 front_vec[4];     // space: the unit's front
    ObjWork* lock_target;       // target of the current attack
    ObjWork* cand_target;       // the far-range search's choice
    ObjWork* stance_cand_target;
    ObjWork* near_target;
    HitEntry* cand_hit;
    HitEntry* stance_cand_hit;
    HitEntry* near_hit;
    ObjWork* cam_subject;       // chosen by the camera's target selection
    // Battle statistics.
    s8 kill_count[2][6];  // [victim CPU flag][victim kind]
    s16 loss_count;       // times destroyed, at most 99
    s16 shots;
    s16 hits;
    s16 aimed_at;
    s16 aimed_hits;
    s16 stray_hits;
    s8 res_destroyed[2][6];
    s16 res_aimed_at;
    s16 res_hits_taken;
    s16 res_guarded;
    s16 res_attacks;
    s16 res_hits;
    s16 res_kills;
    // 12. weapons
    PlWeaponWork weapon[2];
    // 13. parts and search range
    s8 part_count;        // PlPartsSuu of the type
    s8 floor_clamp_off;   // frames the hit pass does not lift the unit onto the floor
    u8 _pc[2];
    f32 lock_range;
    f32 lock_range_stance;
    // 14. the AI block
    EmCtrlWork em;
    // 15. pose buffers
    alignas(16) f32 parts_mtx[kPlNodes][4][4];  // world matrix per node (part number)
    f32 root_pos[4];      // hip translation of the pose
    s32 neck_ang[3];
    s32 _neck;
    f32 ik_hand_pos[2][4];
    f32 ik_foot[2][4];
    f32 ik_hand[2][4];
    f32 rest_trn[kPlNodes][4];    // node rest translations
    s32 node_ang[kPlNodes][3];    // Z, Y and X per node
    alignas(16) f32 trn_out[kPlTracks][4];   // current values of the translation tracks
    PlTrnKey trn_key[kPlTracks][3];
    PlAngKey ang_key[kPlTracks][3];
    // 16. motion channels, aim pose, motion-entry bytes
    PlMotChannel mot_u;
    PlMotChannel mot_l;
    s32 tilt_x;           // body tilt fitted to the floor
    s32 tilt_z;
    alignas(16) f32 hand_base[2][4];
    f32 ik_aux[2][4];
    f32 hand_ofs[2][4];
    f32 hand_ofs2[2][4];
    f32 hand_end[2][4];   // last keys of translation tracks 3 and 2
    s32 hand_end_frames;  // frames left to that end
    s32 grip_ang[2][2];
    s32 head_x;
    s32 head_y;
    s32 chest_pitch;
    s32 chest_yaw;
    s32 chest_ramp;
    f32 ik_stretch2;
    f32 ik_stretch3;
    u32 mot_pack;         // the type's motion pack (console address)
    u32 dmg_mot_pack;     // the damage-motion pack
    f32 unit_height;
    f32 roll_center_y;
    f32 hip_prev;
    f32 foot_reach;       // floor-mode height
    f32 sole_height;
    f32 step_height;
    s8 foot_down[2];
    u8 hand_model[2];     // left, right; 0xff the type's default
    u8 aim_set_u;         // motion entry byte 16
    u8 aim_set_l;         // motion entry byte 17
    u8 se_cue_u;          // sound-cue sets, 0xff none
    u8 se_cue_l;
    u8 ang_norm;          // bit 0 upper, bit 1 lower: skip AngleAdjust
    s8 upper_sync;        // upper-motion lock
    // 17. base matrix (space)
    alignas(16) f32 base_mat[4][4];
    // The limbs' bend vectors (0, 1 the legs, 2 the right arm, 3 the left
    // arm), in each limb's parent frame, and the feet's floor matching.
    alignas(16) f32 ik_bend[4][4];
    s32 foot_pitch[2];
    s32 foot_roll[2];
    u8 foot_landed[2];    // 1 after the foot's first frame on the ground
    u8 _end[kPlayerWorkSize - 64 - 0x2202];
    // 18. configuration
    PlConfig cfg;
};
static_assert(offsetof(PlWork, pad) == kObjWorkSize);
static_assert(offsetof(PlWork, base_mat) + sizeof(PlWork::base_mat) == 0x21b0);
static_assert(offsetof(PlWork, parts_mtx) % 16 == 0);
static_assert(offsetof(PlWork, foot_landed) == 0x2200);
static_assert(offsetof(PlWork, ik_hand) == offsetof(PlWork, ik_foot) + sizeof(PlWork::ik_foot));
static_assert(sizeof(PlWork) == kPlayerWorkSize);
static_assert(offsetof(PlWork, cfg) == kPlayerWorkSize - 64);

extern PlWork PlayerWork[kPlayerWorkCount];
inline PlWork* pl_work(int slot) { return &PlayerWork[slot]; }

// The unit's fields in its header family area.
inline PlHead* pl_head(PlWork* unit) { return family_of<PlHead>(&unit->obj); }
// A unit type's own bytes, shared with its objects.
template <class T>
inline T* type_area_of(PlWork* unit) {
    static_assert(sizeof(T) <= kTypeAreaSize && alignof(T) <= 16, "does not fit the type area");
    return reinterpret_cast<T*>(pl_head(unit)->type_area);
}

// Clears the whole record of a slot (configuration included): kind 0, pool
// -1, the slot number and bit, the base matrix the unit matrix.
void PlWorkInit1(s32 slot);
// PlWorkInit1 for slots 0 to 4.
void PlayerWorkInit();
// Round start: every record cleared but its configuration, kind 0, pool -1,
// the base matrix the unit matrix.
void PlWorkInit();
