// The shared part of the type files: the attack-table index by type, the draws of the
// melee weapon and the gun the exchanges share, and the attack-state trace.
#include "unit/ground/pl_type.h"

#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl00.h"
#include "unit/ground/pl01.h"
#include "unit/ground/pl02.h"
#include "unit/ground/pl03.h"
#include "unit/ground/pl04.h"
#include "unit/ground/pl05.h"
#include "unit/ground/pl06.h"
#include "unit/ground/pl07.h"
#include "unit/ground/pl0c.h"
#include "unit/ground/pl0d.h"
#include "unit/ground/pl10.h"
#include "unit/ground/pl09.h"
#include "unit/ground/pl0b.h"
#include "unit/ground/pl0e.h"
#include "unit/ground/pl0f.h"
#include "unit/ground/pl12.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl11.h"
#include "unit/ground/pl14.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_reload.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

// ---- attack tables by type --------------------------------------------------------------------

const PlAtckTable* const PlAtDat_Normal[kMechTypes] = {
    &Pl00_Atck_Norm_Dat, &Pl01_Atck_Norm_Dat, &Pl02_Atck_Norm_Dat, &Pl03_Atck_Norm_Dat, &Pl04_Atck_Norm_Dat, &Pl05_Atck_Norm_Dat, &Pl06_Atck_Norm_Dat, &Pl07_Atck_Norm_Dat, &Pl07_Atck_Norm_Dat,
    &Pl09_Atck_Norm_Dat, &Pl0a_Atck_Norm_Dat, &Pl0b_Atck_Norm_Dat, &Pl0c_Atck_Norm_Dat, &Pl0d_Atck_Norm_Dat, &Pl0e_Atck_Norm_Dat, &Pl0f_Atck_Norm_Dat, &Pl10_Atck_Norm_Dat, &Pl11_Atck_Norm_Dat, &Pl12_Atck_Norm_Dat, &Pl13_Atck_Norm_Dat, &Pl14_Atck_Norm_Dat,
};
// Indexed by type number, 0x00 to 0x14, so the order of the entries is the key. Type 0x08 has no
// table of its own: the Pl07 table stands twice, and dropping the second one would shift every
// later type by one.
const PlAtckTable* const PlAtDat_Sshl[kMechTypes] = {
    &Pl00_Atck_Sshl_Dat, &Pl01_Atck_Sshl_Dat, &Pl02_Atck_Sshl_Dat, &Pl03_Atck_Sshl_Dat, &Pl04_Atck_Sshl_Dat, &Pl05_Atck_Sshl_Dat, &Pl06_Atck_Sshl_Dat, &Pl07_Atck_Sshl_Dat, &Pl07_Atck_Sshl_Dat,
    &Pl09_Atck_Sshl_Dat, &Pl0a_Atck_Sshl_Dat, &Pl0b_Atck_Sshl_Dat, &Pl0c_Atck_Sshl_Dat, &Pl0d_Atck_Sshl_Dat, &Pl0e_Atck_Sshl_Dat, &Pl0f_Atck_Sshl_Dat, &Pl10_Atck_Sshl_Dat, &Pl11_Atck_Sshl_Dat, &Pl12_Atck_Sshl_Dat, &Pl13_Atck_Sshl_Dat, &Pl14_Atck_Sshl_Dat,
};
// Each M macro spells out one type's row, five pointers in variant order. A type whose variants
// all attack alike repeats one table five times, so a lookup needs no special case for it.
#define M06 &Pl06_Atck_Mshl_Dat, &Pl06_Atck_Mshl_Dat, &Pl06_Atck_Mshl_Dat, &Pl06_Atck_Mshl_Dat, &Pl06_Atck_Mshl_Dat
#define M07 &Pl07_Atck_Mshl_Dat, &Pl07_Atck_Mshl_Dat, &Pl07_Atck_Mshl_Dat, &Pl07_Atck_Mshl_Dat, &Pl07_Atck_Mshl_Dat
#define M01 &Pl01_Atck_Mshl_Dat, &Pl01_Atck_Mshl_Dat, &Pl01_Atck_Mshl_Dat, &Pl01_Atck_Mshl_Dat, &Pl01_Atck_Mshl_Dat
#define M02 &Pl02_Atck_Mshl_Dat, &Pl02_Atck_Mshl_Dat, &Pl02_Atck_Mshl_Dat, &Pl02_Atck_Mshl_Dat, &Pl02_Atck_Mshl_Dat
// Variant 1 has its own table here, as in M05; the other variants share the plain one.
#define M03 &Pl03_Atck_Mshl_Dat, &Pl03B_Atck_Mshl_Dat, &Pl03_Atck_Mshl_Dat, &Pl03_Atck_Mshl_Dat, &Pl03_Atck_Mshl_Dat
#define M04 &Pl04_Atck_Mshl_Dat, &Pl04B_Atck_Mshl_Dat, &Pl04M_Atck_Mshl_Dat, &Pl04_Atck_Mshl_Dat, &Pl04_Atck_Mshl_Dat
#define M05 &Pl05_Atck_Mshl_Dat, &Pl05B_Atck_Mshl_Dat, &Pl05_Atck_Mshl_Dat, &Pl05_Atck_Mshl_Dat, &Pl05_Atck_Mshl_Dat
#define M0C &Pl0c_Atck_Mshl_Dat, &Pl0c_Atck_Mshl_Dat, &Pl0c_Atck_Mshl_Dat, &Pl0c_Atck_Mshl_Dat, &Pl0c_Atck_Mshl_Dat
#define M0D &Pl0d_Atck_Mshl_Dat, &Pl0d_Atck_Mshl_Dat, &Pl0d_Atck_Mshl_Dat, &Pl0d_Atck_Mshl_Dat, &Pl0d_Atck_Mshl_Dat
#define M09 &Pl09_Atck_Mshl_Dat, &Pl09_Atck_Mshl_Dat, &Pl09_Atck_Mshl_Dat, &Pl09_Atck_Mshl_Dat, &Pl09_Atck_Mshl_Dat
#define M0a &Pl0a_Atck_Mshl_Dat, &Pl0a_Atck_Mshl_Dat, &Pl0a_Atck_Mshl_Dat, &Pl0a_Atck_Mshl_Dat, &Pl0a_Atck_Mshl_Dat
#define M0B &Pl0b_Atck_Mshl_Dat, &Pl0b_Atck_Mshl_Dat, &Pl0b_Atck_Mshl_Dat, &Pl0b_Atck_Mshl_Dat, &Pl0b_Atck_Mshl_Dat
#define M0E &Pl0e_Atck_Mshl_Dat, &Pl0e_Atck_Mshl_Dat, &Pl0e_Atck_Mshl_Dat, &Pl0e_Atck_Mshl_Dat, &Pl0e_Atck_Mshl_Dat
#define M0F &Pl0f_Atck_Mshl_Dat, &Pl0f_Atck_Mshl_Dat, &Pl0f_Atck_Mshl_Dat, &Pl0f_Atck_Mshl_Dat, &Pl0f_Atck_Mshl_Dat
#define M12 &Pl12_Atck_Mshl_Dat, &Pl12_Atck_Mshl_Dat, &Pl12_Atck_Mshl_Dat, &Pl12_Atck_Mshl_Dat, &Pl12_Atck_Mshl_Dat
#define M10 &Pl10_Atck_Mshl_Dat, &Pl10_Atck_Mshl_Dat, &Pl10_Atck_Mshl_Dat, &Pl10_Atck_Mshl_Dat, &Pl10_Atck_Mshl_Dat
#define M11 &Pl11_Atck_Mshl_Dat, &Pl11_Atck_Mshl_Dat, &Pl11_Atck_Mshl_Dat, &Pl11_Atck_Mshl_Dat, &Pl11_Atck_Mshl_Dat
#define M14 &Pl14R_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat, &Pl14_Atck_Mshl_Dat
// The one type with a different table for each of its five variants; the plain table sits at
// variant 1, not 0.
#define M13 &Pl13R_Atck_Mshl_Dat, &Pl13_Atck_Mshl_Dat, &Pl13B_Atck_Mshl_Dat, &Pl13C_Atck_Mshl_Dat, &Pl13L_Atck_Mshl_Dat
#define M00 &Pl00_Atck_Mshl_Dat, &Pl00B_Atck_Mshl_Dat, &Pl00H_Atck_Mshl_Dat, &Pl00H_Atck_Mshl_Dat, &Pl00_Atck_Mshl_Dat
// A flat array of rows, five entries to a type, with M07 twice for types 0x07 and 0x08. Type 0x13,
// variant 2 is entry 19 * 5 + 2 = 97, the Pl13B table. A row of another length would shift all
// types behind it.
const PlAtckTable* const PlAtDat_Mshl[kMechTypes * kVariants] = {
    M00, M01, M02, M03, M04, M05, M06, M07, M07, M09, M0a, M0B, M0C, M0D, M0E, M0F, M10, M11, M12, M13, M14,
};
#undef M07
#undef M14
#undef M13
#undef M12
#undef M11
#undef M0C
#undef M0D
#undef M0E
#undef M0F
#undef M10
#undef M09
#undef M0a
#undef M0B
#undef M03
#undef M05
#undef M06
#undef M02
#undef M00
#undef M01
#undef M04

// ---- weapon draws -----------------------------------------------------------------------------

void pl_melee_draw(PlWork* u, u32 gun_bit) {
    // The state fields and the part bit change together, so the unit never holds both weapons.
    // `gun_bit` is a mask for `part_bits`, not a bit number.
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->shield_pos = 1;
    u->glow_state = 1;
    u->part_bits &= ~gun_bit;
}

// Reverses the melee draw for the weapon fields and the gun's bit, but the caller chooses the
// shield position through `guard`, and `glow_state` stays as it was.
void pl_gun_draw(PlWork* u, u32 gun_bit, s8 guard) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->shield_pos = guard;
    u->part_bits |= gun_bit;
}

// ---- head guns ------------------------------------------------------------------------------

namespace {
// Masks for `cmd`. The head gun tests the first in every update and the second only when an
// interval ends.
constexpr u32 kCmdSubNew = 0x4, kCmdChord = 0x400;
}

// Prepares the burst without firing: the first round comes when the 10-frame clock runs out in
// `pl_head_gun_main`. Timer 0 allows five rounds. Timer 1 counts requests from -1, so one request
// before the first round only brings it to 0 and does not extend the burst. The legs' present
// motion is noted but not set on the upper half.
void pl_head_gun_init(PlWork* u, const PlHeadGun& g) {
    u->act_u.phase = 1;
    u->act_clock = 10.0f;
    u->obj.timer[0] = 5;
    u->obj.timer[1] = -1;
    g.follow_group = u8(u->mot_l.group);
    g.follow_motion = u8(u->mot_l.motion);
}

// Runs once per update while the burst lasts: keeps the upper half on the legs' motion, counts
// requests, and at each interval end fires or hands the upper half back through `PlSetUsyncL`.
void pl_head_gun_main(PlWork* u, const PlHeadGun& g) {
    PlMotMoveUpper(u);
    const PlMotChannel& l = u->mot_l;
    // The memo holds bytes, so the channel's values are narrowed the same way before comparing;
    // otherwise a value outside the byte range would never match and the motion would restart in
    // every update.
    if (u8(l.group) != g.follow_group || u8(l.motion) != g.follow_motion) {
        g.follow_group = u8(l.group);
        g.follow_motion = u8(l.motion);
        // Taking over the legs' key time as well as their blend lets the upper half join the
        // motion at the point the legs have reached, not at its start.
        PlMotSetUpper(u, l.group, l.motion, l.blend, l.key_time);
    }
    // References into the unit's timers, so both counts last from one update to the next.
    s16& left = u->obj.timer[0];
    s16& more = u->obj.timer[1];
    if (u->cmd & kCmdSubNew) more++;
    // The interval runs at the upper motion's rate: 10 updates at rate 1, 20 at rate 0.5.
    u->act_clock -= u->mot_u.rate;
    if (u->act_clock > 0.0f) return;
    if (u->cmd & kCmdChord) more++;
    // Weapon 1 is asked twice, once for each gun of the pair, so n is the number of rounds
    // granted.
    const s32 n = PlWeaponCheck(u, 1) + PlWeaponCheck(u, 1);
    ObjWork* o = &u->obj;
    // With `pair_only` a single granted round counts as empty too. The burst ends here whatever
    // the counters say.
    if (n == 0 || (g.pair_only && n < 2)) {
        CpSnd_tamagire(o);
        PlSetUsyncL(u, 10);
        return;
    }
    if (n == 2) {
        MuzzleFlashSet(o, 2);
        MuzzleFlashSet(o, 3);
        Shl02Set2(o, 0);
        cpEntryPlight3(0, u->cfg.slot);
    }
    VibReq(u->cfg.slot, 12);
    pi_voice_set(o, 1);
    CpSnd_pl_vo(o, g.voice_sound);
    // `left` drops first, so the fifth round ends the burst even with requests waiting. After a
    // round the count restarts at 0, not -1, so from the second round on a single request, or the
    // chord bit at the interval end, is enough to go on.
    if (--left != 0 && more > 0) {
        u->act_clock = 10.0f;
        more = 0;
    } else {
        PlSetUsyncL(u, 10);
    }
}

// ---- trace ------------------------------------------------------------------------------------

bool pl_type_trace_on = false;
// Has no effect alone: the extra line is written only while `pl_type_trace_on` is set as well.
bool pl_type_trace_ext = false;

// Writes one line for each living mech, and nothing without a trace sink.
void PlTypeTraceLines() {
    if (!kx_trace_sink || !pl_type_trace_on) return;
    for (s32 slot = 0; slot < kPlayerWorkCount; slot++) {
        PlWork* u = pl_work(slot);
        if (u->obj.alive != 1 || !unit_is_mech(u->cfg.unit_type)) continue;
        // Some labels differ from the fields: `count` is the two object timers, `timer` is
        // `act_timer`, `melee` is `weapon_set`, `lit` is `glow_state` and `refuse` is
        // `attack_lock`. The arguments must keep the order of the format.
        KX_TRACE("atk %d act_u %u/%u/%u act_l %u/%u/%u motu %d/%d %.2f motl %d/%d %.2f speed %.4f count %d/%d "
                 "timer %.3f hand %d melee %u lit %02x parts %08x refuse %02x rounds %d/%d vital %d dmg %u",
                 slot, u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action, u->act_l.phase, u->act_l.sub,
                 u->mot_u.group, u->mot_u.motion, double(u->mot_u.key_time), u->mot_l.group, u->mot_l.motion,
                 double(u->mot_l.key_time), double(u->obj.speed), u->obj.timer[0], u->obj.timer[1],
                 double(u->act_timer), u->weapon_in_hand, u->weapon_set, u->glow_state, u->part_bits,
                 u->attack_lock, u->weapon[0].rounds, u->weapon[1].rounds, u->obj.vital,
                 u->obj.dmg_kind);
        // Bytes 0 and 16 of the type area are printed raw, and their meaning depends on the type.
        // For type 0x13, byte 16 is the first one after the pose code's sliding block.
        if (pl_type_trace_ext) {
            const u8* tp = pl_head(u)->type_area;
            KX_TRACE("aim %d elev %d chest %d burst %u tp0 %u tp16 %u", slot, u->cannon_elev, u->chest_pitch,
                     u->obj.type, tp[0], tp[16]);
        }
    }
}
