// Motion sounds and the combo window.
#include "unit/pl_floor.h"
#include "unit/pl_se.h"

#include "services/sound.h"
#include "unit/pl_work.h"

namespace {

// Walks a run from `start` to its closing entry (bounded by the list).
void run(PlWork* u, const PlMotChannel& ch, u32 start) {
    // A type past the table plays type 0's list.
    const u32 type = u->cfg.unit_type < kPlSeTypes ? u->cfg.unit_type : 0;
    const PlSeEntry* list = PlSeTbl[type];
    for (u32 i = start; i < PlSeTblCount[type]; i++) {
        const PlSeEntry& e = list[i];
        if (e.clock) pl_se_move_ck_sub(u, &e, ch.key_time, ch.key_time_prev);
        else pl_se_move_ck_sub(u, &e, ch.elapsed, ch.elapsed_prev);
        // Tested after the call, so the closing entry is itself played.
        if (e.last == -1) break;
    }
}

}  // namespace

void PlSeMoveCheck(PlWork* u) {
    if (u->se_cue_u != 0xff) run(u, u->mot_u, u->se_cue_u);
    if (u->se_cue_l != 0xff) run(u, u->mot_l, u->se_cue_l);
}

void pl_se_move_ck_sub(PlWork* u, const PlSeEntry* e, f32 now, f32 prev) {
    const f32 t = e->point;
    // The span is open at prev and closed at now, so a point is met once as the clock passes: 14
    // fires between 13.5 and 14.2, not between 14.2 and 14.9. A point of 0 can't be crossed from
    // below, so it fires while the clock is at or under 0.
    if (t == 0.0f ? !(now <= 0.0f) : !(prev < t && t <= now)) return;
    ObjWork* o = &u->obj;
    switch (e->bank) {
    case 0: CpSnd_comn_se(o, e->number); break;
    case 1:
        CpSnd_pl_vo(o, e->number);
        // Foot falls (0) and the landing thud (10) add common sound 29 in water, unless act flag
        // 0x200 is set.
        if ((e->number == 0 || e->number == 10) && !(u->act_flags & 0x200) && WaterInCheck(o->pos))
            CpSnd_comn_se(o, 29);
        break;
    case 2: CpSnd_comn_se(nullptr, e->number); break;
    case 3: CpSnd_demo_se(o, e->number); break;
    case 4: CpSnd_ma_vo(o, e->number); break;
    case 5: CpSnd_zako_se(o, e->number); break;
    default: break;
    }
}

s32 PlComboSwCk(const PlWork* u, s32 selector, f32 from, f32 to, u32 mask) {
    const PlMotChannel& ch = (selector & 0x7f) ? u->mot_l : u->mot_u;
    const f32 clock = (selector & 0x80) ? ch.elapsed : ch.key_time;
    // `to` is left out, so two windows that meet at a value don't both accept it.
    return from <= clock && clock < to && (u->cmd & mask) ? 1 : 0;
}
