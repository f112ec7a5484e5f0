// The Brontar death: the large kinds burn with explosions at random body
// points and then break apart, the others break apart at once; the hidden
// record then waits and is erased.
#include <cstring>

#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/screen/sbuff.h"

// Plays a death from the fatal hit to the erase phase. MaDieSet clears targets and speed, sets the
// clock and stores the kind in die_type; MaDieMov then calls the routine die_type selects on each
// update. A burning death spends the clock down to 80 before ma_break_set throws the parts, while
// an instant one breaks on its first update. Both end in die_over_set, which hides the record and
// changes die_type to 11, and die_over_mov uses up the rest of the same clock.
const s8 die_ma20_mark[32] = {0, 1, 19, 21, 23, 24, 0, 23, 0, 1, 19, 21, 23, 24, 0, 23,
                              0, 1, 20, 22, 23, 24, 1, 24, 0, 1, 20, 22, 23, 24, 1, 24};
const s8 die_ma22_mark[32] = {1, 2, 3, 1, 2, 3, 1, 3, 1, 2, 3, 1, 2, 3, 1, 3,
                              1, 2, 3, 1, 2, 3, 2, 2, 1, 2, 3, 1, 2, 3, 2, 3};
// Entries are indexes into parts_mtx, drawn with Rnd() & 31, so a table needs 32 of them and a
// repeated node is drawn more often. Here eight nodes appear four times each, one chance in eight
// apiece.
const s8 die_ma23_mark[32] = {9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8,
                              9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8};
const s8 die_ma25_mark[32] = {0, 2, 3, 4, 5, 6, 7, 25, 0, 2, 3, 4, 5, 6, 7, 25,
                              0, 2, 3, 4, 5, 6, 7, 25, 0, 21, 3, 4, 21, 6, 7, 25};
const s8 die_ma26_mark[32] = {3, 4, 5, 6, 7, 8, 3, 7, 3, 4, 5, 6, 7, 8, 4, 8,
                              3, 4, 5, 6, 7, 8, 5, 3, 3, 4, 5, 6, 7, 8, 6, 4};
const s8 die_ma27_mark[32] = {3, 4, 5, 6, 7, 8, 9, 3, 3, 4, 5, 6, 7, 8, 9, 5,
                              3, 4, 5, 6, 7, 8, 9, 7, 3, 4, 5, 6, 7, 8, 9, 9};
// Indexed by kind and passed to MaBombSetPS2 for the final explosion; the explosions during
// burning pass 1 instead.
const u8 ma_die_mark_size[11] = {4, 1, 4, 4, 2, 4, 5, 5, 1, 1, 2};

namespace {
constexpr u8 E = 0xff;
constexpr u8 H = 0x80;   // hide only
const u8 break20[] = {19, 20, 21, 22, 23, 24, E};
const u8 break21[] = {2, 3, 4, 5, 6, 7, 19, E};
const u8 break22[] = {H | 2, H | 3, H | 4, E};
const u8 break23[] = {2, 3, 4, 5, 6, 7, 8, 9, H | 19, H | 20, H | 21, H | 22, H | 23, E};
const u8 break24[] = {2, 3, 4, 5, E};
const u8 break25[] = {2, 3, 4, 5, 6, 19, 20, 21, 22, 23, 24, 25, E};
const u8 break26[] = {2, 3, 4, 5, 6, 7, 8, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, E};
const u8 break27[] = {2, 3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 22, 23, 24, 25, 26, E};
const u8 break28[] = {2, 3, 4, 5, 6, 19, E};
const u8 break29[] = {2, 3, 4, 5, 8, 9, 12, 19, H | 20, H | 21, H | 1, E};
const u8 break2a[] = {2, 3, 4, 5, H | 1, E};

bool decided() { return Sys->result != 0; }
f32& die_clock(PlWork* u) { return u->act_timer; }   // the kind's death clock in updates
s16& timer0(PlWork* u) { return u->obj.timer[0]; }
s16& timer1(PlWork* u) { return u->obj.timer[1]; }
s32 kind_of(const PlWork* u) { return ma_kind(u); }

void die_vib(PlWork* u) {
    // Once the battle is decided, only the unit recorded as finish_unit still vibrates.
    if (!(decided() && Sys->finish_unit != &u->obj)) VibReq(u->cfg.slot, 9);
}

// Starting both timers at 1 makes the first update fire an explosion and its sound. After that an
// explosion comes every 8 updates and a sound with every second one, 16 updates apart.
void burning_set(PlWork* u) { timer0(u) = timer1(u) = 1; }

// One update of a burning death with the kind's marks; space_type is the break
// type on a space stage.
void burning_mov(PlWork* u, const s8* mark, s32 space_type) {
    if (--timer0(u) <= 0) {
        timer0(u) = 8;
        const s32 node = mark[Rnd() & 31];
        MaBombSetPS2(u->parts_mtx[node][3], 1);
        KX_TRACE("ma die bomb slot %d node %d", u->cfg.slot, node);
        if (--timer1(u) <= 0) {
            timer1(u) = 2;
            if (decided()) CpSnd_comn_se_const(&u->obj, 9);
            else CpSnd_comn_se(&u->obj, 9);
        }
    }
    die_clock(u) -= 1.0f;
    // From 183 the clock first drops below 80 on the 104th update (79), from 106.75 on the 27th
    // (79.75). The remainder is left for die_over_mov.
    if (die_clock(u) >= 80.0f) return;
    // Clears part 1, or part 2 for type 0x26, before the list is walked; a part whose bit is
    // already clear is not thrown.
    u->part_bits &= ~(u->cfg.unit_type == 0x26 ? 4u : 2u);
    brontar::ma_break_set(u, ma_break_list[kind_of(u)], u->in_space ? space_type : 2);
    brontar::die_over_set(u);
    die_vib(u);
}

void instant_mov(PlWork* u) {
    u->part_bits &= ~2u;
    brontar::ma_break_set(u, ma_break_list[kind_of(u)], u->in_space ? 3 : 0);
    brontar::die_over_set(u);
    die_vib(u);
}

}  // namespace

const u8* const ma_break_list[11] = {break20, break21, break22, break23, break24, break25,
                                     break26, break27, break28, break29, break2a};

void ma20_die_set(PlWork* u) { burning_set(u); }
void ma21_die_set(PlWork*) {}
void ma22_die_set(PlWork* u) { burning_set(u); }
void ma23_die_set(PlWork* u) { burning_set(u); }
void ma24_die_set(PlWork*) {}
void ma25_die_set(PlWork* u) { burning_set(u); }
void ma26_die_set(PlWork* u) { burning_set(u); }
void ma27_die_set(PlWork* u) { burning_set(u); }
// MaDieSet writes hit_off = 1 before it calls this routine, so 0xff replaces that value.
void ma28_die_set(PlWork* u) { u->obj.hit_off = 0xff; }
void ma29_die_set(PlWork*) {}
void ma2a_die_set(PlWork* u) { u->obj.hit_off = 0xff; }

void ma20_die_mov(PlWork* u) { burning_mov(u, die_ma20_mark, 3); }
void ma21_die_mov(PlWork* u) { instant_mov(u); }
void ma22_die_mov(PlWork* u) { burning_mov(u, die_ma22_mark, 3); }
void ma23_die_mov(PlWork* u) { burning_mov(u, die_ma23_mark, 2); }
void ma24_die_mov(PlWork* u) { instant_mov(u); }
void ma25_die_mov(PlWork* u) { burning_mov(u, die_ma25_mark, 3); }
void ma26_die_mov(PlWork* u) { burning_mov(u, die_ma26_mark, 2); }
void ma27_die_mov(PlWork* u) { burning_mov(u, die_ma27_mark, 2); }
void ma28_die_mov(PlWork* u) { instant_mov(u); }
void ma29_die_mov(PlWork* u) { instant_mov(u); }
void ma2a_die_mov(PlWork* u) { instant_mov(u); }

void MaDieSet(PlWork* u) {
    ObjWork& o = u->obj;
    o.phase = PHASE_DIE;
    o.hit_off = 1;
    u->lock_target = u->cand_target = u->near_target = nullptr;
    o.target = o.target2 = nullptr;
    u->near_hit = u->cand_hit = nullptr;
    o.speed = o.accel = 0.0f;
    mv_work(u, 2) = mv_work(u, 3) = 0.0f;
    if (u->in_space) thrust_mask(u) = 0;
    u->auto_pilot = 0;
    const u8 type = u->cfg.unit_type;
    // The long clock goes to a unit whose team gauge is used up and, in game kind 2, to types 0x20
    // and 0x22 to 0x27 whatever the gauge says.
    bool long_death = Sys->gauge[o.team & 1].gauge_now <= 0;
    if (Sys2->game_kind == 2 && (type == 0x20 || (type >= 0x22 && type <= 0x27))) long_death = true;
    die_clock(u) = long_death ? 183.0f : 106.75f;
    MaActSetL(u, 33);
    MaActSetU(u, 33);
    // Must be stored before the kind's set-up and the first MaDieMov. Values 0 to 10 are kinds;
    // die_over_set later writes 11.
    o.die_type = u8(kind_of(u));
    ma_die_set_jmp[kind_of(u)](u);
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000 | 0x4000);
    pi_voice_set(&o, 12);
    KX_TRACE("ma die slot %d kind %d clock %.2f", u->cfg.slot, o.die_type, double(die_clock(u)));
}

void MaDieMov(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.die_type != 12) {
        mv_work(u, 3) = mv_work(u, 2);
        mv_work(u, 2) += u->mot_l.rate;
        // From clear_step 4 on, a death is cut short: the clock drops to zero and the parts are
        // hidden without being thrown. Each further update comes through here again and puts
        // timer0 back to 30, so the final wait does not run down meanwhile.
        if (Sys->clear_step >= 4) {
            die_clock(u) = 0.0f;
            brontar::die_over_set(u);
            return;
        }
    }
    if (o.die_type < 13) ma_die_mov_jmp[o.die_type](u);
}

namespace brontar {

void die_over_set(PlWork* u) {
    ObjWork& o = u->obj;
    o.speed = o.accel = 0.0f;
    ma_work(u)->step_side = 0;
    o.die_type = 11;
    timer0(u) = 30;
    u->part_bits = 0;
    // Only the unit that ended the battle lifts the freeze; other deaths leave it in place.
    if (decided() && Sys->finish_unit == &o) Sys->freeze = 0;
    // The kill mark goes only to a human-piloted unit record; the last
    // attacker may be missing, a turret object or a small enemy.
    const ObjWork* a = o.last_attacker_root;
    if (Sys2->game_kind == 0 && u->cfg.unit_type != 0x21 && a && a->pool == -1 && a->kind < 3 &&
        !reinterpret_cast<const PlWork*>(a)->cfg.cpu_pilot) {
        u32 mask;
        // Copied out, changed and copied back because the block is not accessed as a u32 directly.
        // Kind 3, for example, sets bit 3, value 8, and repeated kills leave the mask unchanged.
        std::memcpy(&mask, Sys2->brontar_block, sizeof mask);
        mask |= 1u << kind_of(u);
        std::memcpy(Sys2->brontar_block, &mask, sizeof mask);
    }
}

void die_over_mov(PlWork* u) {
    // The clock runs out first, then timer0 counts its 30. From 79 the clock reaches 0 on the 79th
    // update, which also takes the first count, so the erase phase is set on the 108th.
    if (die_clock(u) >= 0.0f) die_clock(u) -= 1.0f;
    if (die_clock(u) > 0.0f) return;
    if (--timer0(u) <= 0) {
        u->obj.phase = PHASE_ERASE;
        u->obj.step = 0;
    }
}

void die_mov_typeXX(PlWork* u) {
    ObjWork& o = u->obj;
    // The first call only marks step2, so the record is erased on the second.
    if (o.step2 == 0) {
        o.step2 = 1;
        return;
    }
    o.speed = o.accel = 0.0f;
    ma_work(u)->step_side = 0;
    u->part_bits = 0;
    o.phase = PHASE_ERASE;
    o.step = 0;
}

void ma_break_set(PlWork* u, const u8* list, s32 break_type) {
    ma_die_bomb(u, 1);
    // The end mark is compared before masking, since 0xff & 0x7f would look like part 127.
    for (const u8* e = list; *e != E; e++) {
        const u8 part = *e & 0x7f;
        const u32 bit = part < 32 ? 1u << part : 0u;
        if (!(*e & H) && (u->part_bits & bit)) DieBreakSet(u, break_type, part);
        // Cleared for thrown and hidden entries alike, so a part listed twice could be thrown only
        // once. Parts of 32 and above get a bit of 0, which avoids an undefined shift.
        u->part_bits &= ~bit;
    }
    if (!u->in_space) PlSmokeSet(u, u->obj.pos);
}

void ma_die_bomb(PlWork* u, s32 node) {
    MaBombSetPS2(u->parts_mtx[node][3], ma_die_mark_size[kind_of(u)]);
    // The effect call is kept to the local human player's own death and left out on a split
    // screen.
    if (!Sys->split_screen && u->cfg.slot == u8(Sys2->local_slot) && !u->cfg.cpu_pilot) die_effect_call();
    CpSnd_comn_se_const(&u->obj, 10);
}

}  // namespace brontar
