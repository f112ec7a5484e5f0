// Playing a campaign mission from the hangar exit to its result, headless:
// the map's choice of the mission (`Mission_data_set`, `ZakoFace1stLoadInit`),
// the hangar exit's resets and mission set-up (`EmKxSet1stInit`) with a
// player's unit and a partner of two different types, then the real battle
// body through the battle-update harness until `GameClearCheck` decides it.
//
// The player's unit is driven by a pad script that fires every six frames;
// its shots land by a scripted hit rule (`mission_shot_hits`, standing in for
// aiming as tests/common/shot_hits does): each shot hits, for 100 through the
// real `DamageAdd`, the first marked enemy record with vital left, else the
// first enemy unit, else the first enemy small enemy; a hit unit takes the
// damage reaction the hit check would give it (its death at vital 0), and a
// destroyed record costs its side's gauge through `ForceGageAdd`. Everything
// else is the program's own: the event lists, the units' and small enemies'
// AI and weapons, retreats and escapes, the win and lose checks.
#pragma once

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "battle/game_clear.h"
#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_space.h"
#include "opponents/em_kx_set1st.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/common/battle_harness.h"
#include "tests/common/shot_hits.h"
#include "unit/pl_damage.h"
#include "unit/pl_gauge.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "world/work.h"

namespace mission_play {

inline const MisnConvRec& record(s32 faction, s32 mission) {
    return faction ? MisnConvTblZ[mission] : MisnConvTblR[mission];
}
inline u32 mask_of(s32 faction, s32 mission) {
    const MisnConvRec& r = record(faction, mission);
    return r.clear_index < kClearMasks ? OneClearTable[r.clear_index] : 0;
}

// The sortie of a faction's mission: the player's and the partner's units
// (two types of the faction that fight on every stage, so they take two
// places of the load list), the map's choice of the mission, the hangar
// exit's resets and the mission set-up; the player on pad 0.
inline void sortie(s32 faction, s32 mission) {
    Sys->entry_mask = 1;
    Sys2->local_slot = 0;
    std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
    OneWork.faction = s8(faction);
    OneWork.mission_no = s16(mission);
    using campaign_test::unit_entry;
    OneWork.unit_list[0] = faction ? unit_entry(0x03, 1, 400, 400, true) : unit_entry(0x02, 1, 400, 400, true);
    OneWork.unit_list[1] = faction ? unit_entry(0x04, 2, 440, 440, false) : unit_entry(0x00, 2, 520, 520, false);
    OneWork.unit_list[2].type = 41;
    OneWork.unit_count = 2;
    Mission_data_set();
    ZakoFace1stLoadInit();
    OneWork.clear_outcome = 0;
    OneWork.target_defeated[0] = OneWork.target_defeated[1] = 0;
    OneWork.target_escaped[0] = OneWork.target_escaped[1] = 0;
    EmKxSet1stInit();
    Sys->side_humans[0] = Sys->side_humans[1] = 0;
    Sys->side_humans[faction & 1] = 1;
}

inline bool is_unit(const ObjWork* o) { return o->pool == -1; }

// The enemy record a shot of `u` hits: the first marked one with vital left,
// else the first unit, else the first small enemy (a small enemy whose hit
// shapes are off, a carried rider for one, is not hit).
inline ObjWork* shot_target(const PlWork* u) {
    std::vector<ObjWork*> candidates;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* w = pl_work(i);
        if (w->obj.alive == 1 && w->obj.team != u->obj.team && w->obj.vital > 0 && w->obj.phase < PHASE_DIE &&
            w->obj.kind <= OBJ_BATTLESHIP)
            candidates.push_back(&w->obj);
    }
    for (ObjWork* w = WorkMoveHead[0]; w; w = w->next)
        if (w->kind == OBJ_ENEMY && w->alive == 1 && w->team != u->obj.team && w->vital > 0 && !w->hit_off &&
            w->phase < PHASE_DIE && !(w->number >= 6 && w->number <= 9))
            candidates.push_back(w);
    for (ObjWork* c : candidates)
        if (c->target_mark) return c;
    return candidates.empty() ? nullptr : candidates.front();
}

// The damage reaction the hit check gives a hit unit (world/hit_check.cpp,
// player_hit_make): the death once its vital is gone.
inline void hit_reaction(PlWork* v, ObjWork* attacker) {
    ObjWork& o = v->obj;
    if (o.kind != OBJ_MECH && o.kind != OBJ_BRONTAR) return;
    if (o.phase >= PHASE_DIE || (v->act_flags & 0x4000)) return;
    o.hit_result |= 1;
    o.recv_row = 0;   // a scripted shot carries no attack row
    const bool space = Sys->space_stage != 0;
    if (o.kind == OBJ_MECH) space ? SpDamageSet(v, attacker) : PlDamageSet(v, attacker);
    else space ? SpMaDamageSet(v, attacker) : MaDamageSet(v, attacker);
}

inline void mission_shot_hits() {
    if (Sys->result) return;
    constexpr s32 kShotDamage = 100;
    for_each_human_shot([](PlWork* u) {
        ObjWork* v = shot_target(u);
        if (!v) return;
        v->last_attacker = &u->obj;
        v->last_attacker_root = &u->obj;
        const s32 destroyed = DamageAdd(v, kShotDamage);
        KX_TRACE("mission shot: slot %d hits %s %d vital %d", u->cfg.slot, is_unit(v) ? "slot" : "small enemy",
                 is_unit(v) ? s32(reinterpret_cast<PlWork*>(v)->cfg.slot) : s32(v->number), v->vital);
        if (is_unit(v)) hit_reaction(reinterpret_cast<PlWork*>(v), &u->obj);
        if (!destroyed) return;
        if (ForceGageAdd(v)) {
            Sys->finish_attacker = &u->obj;
            Sys->finish_unit = v;
        }
        DestroyResultSet(&u->obj, v);
    });
}

// What a run saw.
struct Outcome {
    s32 result = 0;           // Sys->result when decided, 0 not decided
    s32 outcome = 0;          // OneWork.clear_outcome: 1 won, 2 lost
    s32 cond = -1;            // the deciding condition
    u32 updates = 0;          // battle updates run
    u32 decided_at = 0;       // the update that decided it
    u32 first_opponent = 0;   // the update the first opponent stood on the field
    s32 opponents = 0;        // enemy units and small enemies met
};

// A pad script firing every six frames from `from` to `to`.
inline std::string fire_script(u32 from, u32 to) {
    std::string s;
    for (u32 f = from; f < to; f += 6) s += std::to_string(f) + " 1 square\n";
    return s;
}

// Keeps count of the enemy records that came onto the field.
class OpponentCount {
public:
    void look(u32 update, s32 enemy_side) {
        for (s32 i = 0; i < kPlayerWorkCount; i++) {
            const PlWork* w = pl_work(i);
            const bool on = w->obj.alive == 1 && w->obj.team == enemy_side && w->cfg.cpu_pilot;
            if (on && !unit_on_[i]) seen(update);
            unit_on_[i] = on;
        }
        std::set<const ObjWork*> now;
        for (ObjWork* w = WorkMoveHead[0]; w; w = w->next)
            if (w->kind == OBJ_ENEMY && w->alive == 1 && w->team == enemy_side) {
                now.insert(w);
                if (!zako_on_.count(w)) seen(update);
            }
        zako_on_ = now;
    }
    s32 count = 0;
    u32 first = 0;

private:
    void seen(u32 update) {
        count++;
        if (!first) first = update;
    }
    bool unit_on_[kPlayerWorkCount] = {};
    std::set<const ObjWork*> zako_on_;
};

// The update limit of a run: the mission's clock and a minute more when a
// condition reads it, else four minutes.
inline u32 update_limit(s32 faction, s32 mission) {
    const u32 mask = mask_of(faction, mission);
    if (mask & 0x1010) return u32(record(faction, mission).time_limit) * 60 + 3600;
    return 4 * 3600;
}

// Plays the mission: the player fires (or not), a line per update is handed
// to `each_update` (after the hits), until the battle is decided (and
// `after` more updates) or the limit.
template <typename Each>
Outcome play(s32 faction, s32 mission, bool fire, u32 limit, u32 after, Each each_update,
             std::vector<std::string>* trace = nullptr) {
    static s32 f_, m_;
    f_ = faction;
    m_ = mission;
    const MisnConvRec& r = record(faction, mission);
    HarnessConfig c;
    c.stage = r.stage;
    c.space = r.stage >= 12 && r.stage <= 16;
    c.game_kind = 2;
    c.before_loads = [] { sortie(f_, m_); };
    if (fire) c.script = fire_script(30, limit + after);
    BattleHarness h;
    h.start(c);
    Outcome o;
    OpponentCount seen;
    u32 extra = 0;
    while (h.updates() < limit && extra <= after) {
        h.run_updates(h.updates() + 1);
        mission_shot_hits();
        seen.look(h.updates(), faction ^ 1);
        each_update(h.updates());
        if (Sys->result && !o.result) {
            o.result = Sys->result;
            o.outcome = OneWork.clear_outcome;
            o.cond = OneWork.clear_cond;
            o.decided_at = h.updates();
        }
        if (o.result) extra++;
    }
    o.updates = h.updates();
    o.first_opponent = seen.first;
    o.opponents = seen.count;
    if (trace) *trace = h.trace;
    h.stop();
    return o;
}

}  // namespace mission_play
