// The per-update team lists of the two sides and the nearest-record searches
// that read them.
#include <cmath>

#include "battle/one_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "unit/pl_work.h"
#include "world/work.h"

// Two team lists of record pointers are rebuilt from scratch by WorkTeamSet, and target queries
// then read them. Each query wrapper picks a side's list and a Test and hands both to search, so
// answers reflect the last rebuild and not the present moment. EmGetNewTarget sits on top: it
// turns a pilot's tactic into one of these queries and stores the result in em.target. WorkTeamSet
// therefore has to run before the queries of an update.
ObjWork* AurenWork[kTeamListMax];
s16 AurenWorkCnt;
ObjWork* OstrumWork[kTeamListMax];
s16 OstrumWorkCnt;
// Not the list length: a listed unit that is invulnerable or has hit_off set is left out.
s8 EmLiveCnt[2];

namespace {

// A negative pool marks a record that is really a PlWork. Ask this before as_unit, whose cast
// checks nothing.
bool is_unit(const ObjWork* w) { return w->pool < 0; }
const PlWork* as_unit(const ObjWork* w) { return reinterpret_cast<const PlWork*>(w); }
// Small enemies in the campaign lists count as CPU-piloted with tactic 0.
s32 cpu_of(const ObjWork* w) { return is_unit(w) ? as_unit(w)->cfg.cpu_pilot : 1; }
s32 tactic_of(const ObjWork* w) { return is_unit(w) ? as_unit(w)->em.tactic : 0; }

void list_add(ObjWork* w, bool count_live) {
    const u8 t = w->team;
    // Teams above 1 belong to neither list, and EmLiveCnt has only two entries.
    if (t > 1) return;
    if (t == 0 && AurenWorkCnt < kTeamListMax) AurenWork[AurenWorkCnt++] = w;
    if (t == 1 && OstrumWorkCnt < kTeamListMax) OstrumWork[OstrumWorkCnt++] = w;
    if (count_live) EmLiveCnt[t]++;
}

// Reads PlWork fields, so pass only records from the player slots.
bool unit_live(const ObjWork* w) {
    return as_unit(w)->invul_time <= 0.1f && w->hit_off == 0;
}

f32 dist3(const ObjWork* a, const ObjWork* b) {
    const f32 dx = b->pos[0] - a->pos[0], dz = b->pos[2] - a->pos[2], dy = b->pos[1] - a->pos[1];
    const f32 h = std::sqrt(dx * dx + dz * dz);
    return std::sqrt(h * h + dy * dy);
}

enum class Test { kHidden, kHiddenNot, kMarked, kHuman, kCpu };

// The shared nearest-record procedure. A lone entry is returned untested;
// with two or more, entry 0 is the fallback even when it does not qualify.
ObjWork* search(ObjWork* unit, ObjWork* const* list, s32 n, Test test, const ObjWork* excluded) {
    if (n <= 0) return nullptr;
    // The test is skipped here, so with one enemy NearEmCkNt can return the very record it was
    // asked to exclude.
    if (n == 1) return list[0];
    const bool searcher_t4 = is_unit(unit) && unit->kind == 0 && as_unit(unit)->cfg.cpu_pilot &&
                             as_unit(unit)->em.tactic == 4;
    auto passes = [&](ObjWork* e) {
        if (test == Test::kHidden || test == Test::kHiddenNot) {
            if (cpu_of(e) && tactic_of(e) == 4) {
                // A CPU candidate with tactic 4 passes one draw in four unless the searcher has
                // tactic 4 too. The draw is made in both cases, so skipping it would shift the
                // random sequence.
                const s32 r = Rnd() & 3;
                if (r != 0 && !searcher_t4) return false;
            }
            if (e->alive != 1) return false;
            return test == Test::kHidden || e != excluded;
        }
        if (e->alive != 1) return false;
        if (test == Test::kMarked) return e->target_mark != 0;
        if (test == Test::kHuman) return cpu_of(e) == 0;
        return cpu_of(e) != 0;
    };
    ObjWork* best = list[0];
    // Acts as the range limit while entry 0 is unqualified: a candidate at 5000.0 or more does not
    // replace it. The comparison is strict, so of two candidates at 300.0 the earlier one stays.
    f32 best_d = 5000.0f;
    if (passes(list[0])) best_d = dist3(unit, list[0]);
    for (s32 i = 1; i < n; i++) {
        ObjWork* e = list[i];
        if (!passes(e)) continue;
        const f32 d = dist3(unit, e);
        if (d < best_d) {
            best = e;
            best_d = d;
        }
    }
    return best;
}

}  // namespace

ObjWork* const* em_enemy_list(const ObjWork* w, s32* count) {
    if (w->team == 0) {
        *count = OstrumWorkCnt;
        return OstrumWork;
    }
    *count = AurenWorkCnt;
    return AurenWork;
}

void WorkTeamSet() {
    AurenWorkCnt = OstrumWorkCnt = 0;
    EmLiveCnt[0] = EmLiveCnt[1] = 0;
    if (Sys2->game_kind == 2) {
        for (s32 i = 0; i < kPlayerWorkCount; i++) {
            ObjWork* w = &pl_work(i)->obj;
            if (w->alive == 1 && w->phase == PHASE_MAIN && w->targetable && w->kind < 3) list_add(w, unit_live(w));
        }
        // Small enemies join after the player slots, so entry 0, the fallback of search, is a unit
        // whenever one was listed.
        for (ObjWork* w = WorkMoveHead[0]; w; w = w->next)
            if (w->alive && w->targetable && (w->search_class == 11 || w->number == 15) && w->pool != 0)
                list_add(w, true);
        return;
    }
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        ObjWork* w = &pl_work(i)->obj;
        if (w->alive == 1 && w->phase == PHASE_MAIN && w->kind < 2) list_add(w, unit_live(w));
    }
}

ObjWork* NearEmCk(ObjWork* unit) {
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    return search(unit, l, n, Test::kHidden, nullptr);
}
ObjWork* NearEmCkNt(ObjWork* unit, const ObjWork* excluded) {
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    return search(unit, l, n, Test::kHiddenNot, excluded);
}
ObjWork* NearEmTarCk0(ObjWork* unit) {
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    return search(unit, l, n, Test::kMarked, nullptr);
}
ObjWork* NearEmTarCk1(ObjWork* unit) {
    // Reads the searcher's own side, so the searcher itself, if listed and marked, is found at
    // distance 0.
    const bool t0 = unit->team == 0;
    return search(unit, t0 ? AurenWork : OstrumWork, t0 ? AurenWorkCnt : OstrumWorkCnt, Test::kMarked, nullptr);
}
ObjWork* NearEmPlCk(ObjWork* unit) {
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    return search(unit, l, n, Test::kHuman, nullptr);
}
ObjWork* NearEmCpuCk(ObjWork* unit) {
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    return search(unit, l, n, Test::kCpu, nullptr);
}

f32 EmDistGet(const ObjWork* a, const ObjWork* b) { return b ? dist3(a, b) : 500.0f; }

void EmGetNewTarget(PlWork* u) {
    ObjWork* self = &u->obj;
    ObjWork* pick = nullptr;
    switch (u->em.tactic) {
    case 6:
        if (ObjWork* t = NearEmTarCk0(self)) {
            // One draw in eight looks for a nearby enemy other than the marked one.
            if ((Rnd() & 7) == 0) {
                ObjWork* n = NearEmCkNt(self, t);
                u->em.target = n ? n : t;
            } else {
                u->em.target = t;
            }
            return;
        }
        break;
    case 11: pick = NearEmPlCk(self); break;
    case 12: pick = NearEmCpuCk(self); break;
    default: break;
    }
    if (pick) {
        u->em.target = pick;
        return;
    }
    // With an empty enemy list the old target is kept.
    if (ObjWork* r = NearEmCk(self)) u->em.target = r;
}
