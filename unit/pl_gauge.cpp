// Destruction results and the free area.
#include "unit/pl_gauge.h"

#include <cmath>

#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"

namespace {

bool campaign() { return Sys2->game_kind == 2; }

// A pool of -1 marks an object that is the head of a PlWork. The cast relies on obj being the
// first member of that struct.
const PlWork* as_unit(const ObjWork* o) { return o && o->pool == -1 ? reinterpret_cast<const PlWork*>(o) : nullptr; }
u8 type_of(const ObjWork* o) {
    const PlWork* u = as_unit(o);
    return u ? u->cfg.unit_type : o->type;
}

// The score of a destroyed mech or Brontar (classes 15 and 14), 0 for a
// type outside the tables.
s32 unit_score(const ObjWork* o, bool brontar) {
    const PlWork* u = as_unit(o);
    const u8 type = type_of(o);
    const bool cpu = u && u->cfg.cpu_pilot;
    if (campaign()) {
        // In the campaign, column 1 is only for CPU pilots whose mission_entry is 0; other CPU
        // pilots score from column 0 like players.
        const s32 col = cpu && u->cfg.mission_entry == 0 ? 1 : 0;
        const s32 lv = u ? u->cfg.weapon_level : 0;
        // A level outside 0 to 4 falls back to row 0, which keeps the table index in range.
        const s32 l = lv >= 0 && lv < 5 ? lv : 0;
        if (brontar) return type >= 0x20 && type <= 0x2a ? MaDeadScore1[type - 0x20][l][col] : 0;
        return type < 21 ? PlDeadScore1[type][l][col] : 0;
    }
    if (brontar) return type >= 0x20 && type <= 0x2a ? MaDeadScore[type - 0x20][cpu ? 1 : 0] : 0;
    return type < 21 ? PlDeadScore[type][cpu ? 1 : 0] : 0;
}

void cap99(s8& v) {
    if (v > 99) v = 99;
}

}  // namespace

// Every early return leaves the gauges untouched. Once either gauge is at 0 nothing more is taken,
// so later destructions can't change the result.
s32 ForceGageAdd(ObjWork* o) {
    if (!o) return 0;
    if (Sys->force_gauge_lock) return 0;
    if (Sys->gauge[0].gauge_now == 0 || Sys->gauge[1].gauge_now == 0) return 0;
    if (Sys->play_demo) return 0;
    // The team test comes first because gauge_lock is indexed by team and a neutral object has
    // 0xff.
    if (campaign() && o->team < 2 && OneWork.gauge_lock[o->team]) return 0;
    if (Sys2->game_kind == 1 && Sys2->watch_mode && Sys2->timer_hold) return 0;
    s32 score = 0;
    bool hold_one = false;
    const u8 type = type_of(o);
    switch (o->search_class) {
    case 15: score = unit_score(o, false); break;
    case 14: score = unit_score(o, true); break;
    case 13:
        score = type < 59 ? BsCannonDeadScore[type] : 0;
        hold_one = true;
        break;
    case 12:
        if (type >= 0x30 && type < 0x30 + 14) score = campaign() ? BsDeadScore1[type - 0x30] : BsDeadScore[type - 0x30];
        break;
    case 10:
    case 11:
        score = o->number < 16 ? (campaign() ? EmDeadScore1[o->number] : EmDeadScore[o->number]) : 0;
        // Outside the campaign, classes 10 and 11 can't bring a gauge below 1; class 13 can't in
        // any mode.
        hold_one = !campaign();
        break;
    default: break;
    }
    // An object without a score leaves before the flash is started.
    if (score == 0) return 0;
    const s32 side = o->team == 0 ? 0 : 1;
    Sys->gauge_flash[side] = 15;
    s16& g = Sys->gauge[side].gauge_now;
    g = s16(g - score);
    // With 30 left and a score of 50, g becomes -20 and is set to 0, or to 1 under hold_one. The
    // return value depends only on the side.
    if (g > 0) return 0;
    g = hold_one ? 1 : 0;
    return side + 1;
}

void DestroyResultSet(ObjWork* attacker, ObjWork* victim) {
    if (!attacker || !victim) return;
    // A part or shot passes its kill on to the object at its root.
    ObjWork* a_obj = attacker->root ? attacker->root : attacker;
    // A root of kind 3 or above ends the whole call, so the victim's loss and the team tally
    // aren't counted either.
    if (a_obj->kind >= 3) return;
    PlWork* a = a_obj->pool == -1 ? reinterpret_cast<PlWork*>(a_obj) : nullptr;
    PlWork* v = victim->pool == -1 ? reinterpret_cast<PlWork*>(victim) : nullptr;
    // Destroying a teammate earns no kill or score, but the victim's loss and the team tally
    // further down still count.
    if (a && a_obj->team != victim->team) {
        // Row 1 of kill_count holds CPU-piloted victims and all victims of classes 10 to 13; row 0
        // holds the other mechs and Brontars.
        const s32 cpu_row = v && v->cfg.cpu_pilot ? 1 : 0;
        s32 row = -1, col = 0, gain = 0;
        switch (victim->search_class) {
        case 15:
        case 14: {
            const bool brontar = victim->search_class == 14;
            gain = unit_score(victim, brontar);
            row = cpu_row;
            col = brontar ? 1 : 0;
            if (v) v->score_loss += gain;
            break;
        }
        case 13: row = 1, col = 4, gain = 20; break;
        case 12: {
            const u8 t = type_of(victim);
            row = 1, col = t == 0x31 || t == 0x33 || t == 0x36 ? 2 : 5, gain = 100;
            break;
        }
        case 11: row = 1, col = 3, gain = 5; break;
        case 10: row = 1, col = victim->number == 13 ? 1 : victim->number == 15 ? 0 : 2, gain = 10; break;
        default: break;
        }
        if (row >= 0) {
            // The count stops at 99, but the score keeps growing with each further kill.
            s8& k = a->kill_count[row][col];
            if (k < 99) k++;
            a->score_gain += gain;
        }
    }
    if (victim->kind <= OBJ_BATTLESHIP && v && v->loss_count < 99) v->loss_count++;
    // A neutral victim (team 0xff) belongs to neither tally.
    if (victim->search_class != 0 && victim->search_class != 13 && victim->team < 2) {
        s8& t = Sys->side_destroyed[victim->team];
        if (t < 99) t++;
    }
    if (a)
        for (auto& r : a->kill_count)
            for (s8& k : r) cap99(k);
}

s32 AreaOverCheck(PlWork* u, f32* distance) {
    const f32* pos = u->obj.pos;
    if (Sys->space_stage) {
        const f32 x = pos[0] - Sys->space_centre[0], y = pos[1] - Sys->space_centre[1], z = pos[2] - Sys->space_centre[2];
        const f32 r = std::sqrt(x * x + y * y + z * z);
        // In space the free area is a sphere of radius 450. A unit 500 from the centre is 50
        // outside; one at exactly 450 is outside with distance 0.
        if (r < 450.0f) return 0;
        if (distance) *distance = r - 450.0f;
        return 1;
    }
    // The position is taken relative to the stage centre with height dropped, so stage_area_tbl
    // must hold its points in that same frame.
    const f32 p[3] = {pos[0] - StageWork.stage_centre[0], 0.0f, pos[2] - StageWork.stage_centre[2]};
    if (p[0] > -480.0f && p[0] < 480.0f && p[2] > -480.0f && p[2] < 480.0f) return 0;
    f32 best = 0.0f;
    // Four edges join the five table points, and the smallest distance to an edge is kept.
    // Neighbouring points must differ, or the division for t is by zero.
    for (int i = 0; i < 4; i++) {
        const f32* a = stage_area_tbl[i];
        const f32* b = stage_area_tbl[i + 1];
        const f32 ex = b[0] - a[0], ez = b[2] - a[2];
        // t is how far along the edge the nearest point lies, 0 at a and 1 at b, and is held to
        // the ends below. For an edge from (0, 0) to (10, 0) and p at (4, 3), t is 0.4, q is (4,
        // 0) and d is 3.
        f32 t = ((p[0] - a[0]) * ex + (p[2] - a[2]) * ez) / (ex * ex + ez * ez);
        if (std::fabs(t) < 0.001f) t = 0.0f;
        f32 q[2];
        if (t <= 0.0f) q[0] = a[0], q[1] = a[2];
        else if (t >= 1.0f) q[0] = b[0], q[1] = b[2];
        else q[0] = a[0] + ex * t, q[1] = a[2] + ez * t;
        const f32 d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[2] - q[1]) * (p[2] - q[1]));
        if (i == 0 || d < best) best = d;
    }
    // The caller may pass null when only the yes or no matters.
    if (distance) *distance = best;
    return 1;
}
