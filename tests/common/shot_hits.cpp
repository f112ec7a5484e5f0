/*
 * Deals fixed damage straight to unit records and does the bookkeeping that follows a hit.
 * DamageAdd's result decides whether ForceGageAdd runs, and that call's result whether the
 * finisher and the finished are recorded.
 */
#include "tests/common/shot_hits.h"

#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_damage.h"
#include "unit/pl_gauge.h"
#include "unit/pl_work.h"

void scripted_shot_hits() {
    if (Sys->result) return;
    constexpr s32 kShotDamage = 100;
    for_each_human_shot([](PlWork* u) {
        const s32 a = u->cfg.slot;
        PlWork* v = nullptr;
        // Searched anew for each shot, so the lowest-numbered opponent still standing takes it.
        for (s32 i = 0; i < kPlayerWorkCount && !v; i++) {
            PlWork* w = pl_work(i);
            if (w->obj.alive == 1 && w->cfg.team != u->cfg.team && w->obj.vital > 0) v = w;
        }
        // Counted before the target check: a shot with nobody left to hit still counts as fired.
        u->shots++;
        if (!v) return;
        KX_TRACE("hit stand-in: slot %d shot hits slot %d", a, v->cfg.slot);
        u->hits++;
        v->aimed_at++;
        v->aimed_hits++;
        u->obj.damage_dealt += kShotDamage;
        v->obj.last_attacker = &u->obj;
        v->obj.last_attacker_root = &u->obj;
        const s32 destroyed = DamageAdd(&v->obj, kShotDamage);
        KX_TRACE("DamageAdd slot %d damage %d vital %d", v->cfg.slot, kShotDamage, v->obj.vital);
        if (!destroyed) return;
        const s32 r = ForceGageAdd(&v->obj);
        // Kills are split by who flew the victim: row 1 for a CPU pilot, 0 for a human.
        s8& kills = u->kill_count[v->cfg.cpu_pilot ? 1 : 0][0];
        if (kills < 99) kills++;
        if (v->loss_count < 99) v->loss_count++;
        u->score_gain += 100;
        v->score_loss += 100;
        if (r) {
            Sys->finish_attacker = &u->obj;
            Sys->finish_unit = &v->obj;
        }
    });
}


void finishing_blow(ObjWork* victim, ObjWork* by) {
    victim->last_attacker = victim->last_attacker_root = by;
    if (DamageAdd(victim, 10000) && ForceGageAdd(victim)) {
        Sys->finish_attacker = by;
        Sys->finish_unit = victim;
    }
}
