// The action files of the ground mech types: per type five hooks, the tables
// of the type's own modes 48 to 63 for each body half, and the attack tables
// attack selection reads. Type 0x08 has no file: its hooks and action tables
// are type 0x07's.
//
// Every attack action follows one phase protocol: the slot routine reads the
// half's action byte and runs the family; the family reads the phase byte
// and runs the phase; phase 0 is the family's init and runs one frame; a
// phase writes the phase byte and starts the next phase's motion in the same
// frame.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"
#include "unit/pl_motion.h"

struct PlWork;
using PlActFn = void (*)(PlWork* unit);

#define KX_UNIT_TYPES(X) \
    X(00) X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(09) X(0a) X(0b) X(0c) X(0d) X(0e) X(0f) X(10) X(11) X(12) X(13) X(14)
#define KX_DECLARE_TYPE(t)                                                                            \
    void Pl##t##_SetUp(PlWork* unit); void Pl##t##_Init(PlWork* unit);                                \
    void Pl##t##_EffMoveBefore(PlWork* unit); void Pl##t##_EffMoveAfter(PlWork* unit);                \
    void Pl##t##_DamageInit(PlWork* unit);                                                            \
    extern const PlActFn Pl##t##U_jmp_tbl[16]; extern const PlActFn Pl##t##L_jmp_tbl[16];
KX_UNIT_TYPES(KX_DECLARE_TYPE)
#undef KX_DECLARE_TYPE

// A motion entry of a type's own lists: file `file` motion `index` on both
// channels, hand models kept, no aim sets.
constexpr PlMotEntry pl_type_mot(u8 file, u8 index, bool loop, u8 hit, u8 se_u, u8 se_l, s8 guard, s8 weapon,
                                 u8 floor_mode, u8 camera) {
    PlMotEntry e{};
    e.file_u = e.file_l = file;
    e.motion_u = e.motion_l = index;
    e.loop_u = e.loop_l = loop ? 1 : 0;
    e.hand_l = e.hand_r = 0xfe;
    e.hit_list = hit;
    e.se_u = se_u;
    e.se_l = se_l;
    e.shield = guard;
    e.weapon_in_hand = weapon;
    e.floor_mode = floor_mode;
    e.ex_cam = camera;
    return e;
}

// The saber draw of the melee exchanges and the gun draw of the shot
// exchanges; `gun_bit` is the type's bit in partBits of the gun in the hand.
void pl_melee_draw(PlWork* unit, u32 gun_bit);
void pl_gun_draw(PlWork* unit, u32 gun_bit, s8 guard);

// The head guns' burst in the upper slot (types 0x00 and 0x02): the upper
// half follows the lower half's motion, remembered in the type's follow
// bytes, while pairs go out 10 frames apart, at most 5, the burst going on
// past a pair only with a sub-weapon request (or the chord held) since the
// last one. `voice_sound` is the unit sound of each pair; with `pair_only`
// a pair that finds fewer than two rounds clicks empty and fires nothing,
// else one round still counts as a pair fired (without the shell).
struct PlHeadGun {
    u8& follow_group;
    u8& follow_motion;
    s32 voice_sound;
    bool pair_only;
};
void pl_head_gun_init(PlWork* unit, const PlHeadGun& g);
void pl_head_gun_main(PlWork* unit, const PlHeadGun& g);

// Trace lines of the attack state of every live mech (engine/trace.h), one
// per unit: "  atk S act_u A/P/Q act_l A/P/Q motu G/N F motl G/N F speed ..."
// written only while pl_type_trace_on is set (the unit-type tests set it).
// With pl_type_trace_ext also set, a second line per mech carries the aim
// state: "  aim S elev E chest C burst B tp0 X tp16 Y".
extern bool pl_type_trace_on;
extern bool pl_type_trace_ext;
void PlTypeTraceLines();
