/*
 * Scores the humans after a battle, keeps their ranking entries, and answers the flows' questions
 * about START and the skip buttons. ResultDataSet has to run first: it copies the battle counters,
 * adds arcade points to the pilot's total and sets rank and grade. RankingDataSet then folds the
 * battle into the player's pending entry, and RankEntrySet inserts that entry into the ranking
 * rows. The data passes between them through the unit records, Sys, Sys2 and RankWork.
 */
#include "battle/game_result.h"

#include <cstring>

#include "battle/rank_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "unit/pl_work.h"

namespace {

constexpr u16 kSkipButtons = 0x8360;   // START, decide, cancel, circle, square

bool taking_part(s32 slot) { return (Sys->entry_mask >> slot & 1) != 0; }

// The slot's side won the battle (a time over is nobody's win).
bool side_won(s32 side) {
    const u8 r = u8(Sys->result);
    return (side == 0 && r == 1) || (side == 1 && r == 2);
}

// Each pair is an upper bound in seconds, itself not included, and its points. The bounds must
// rise, because time_points takes the first one above the battle's length: 45 seconds passes 30
// and 40 and earns the 150 of the 50 entry.
const ResultTimePair result_time120[8] = {{30, 500}, {40, 300}, {50, 150}, {60, 120},
                                          {75, 80},  {90, 60},  {110, 30}, {120, 0}};
const ResultTimePair result_time150[8] = {{30, 500}, {40, 300}, {55, 150},  {70, 120},
                                          {100, 80}, {120, 60}, {140, 30}, {150, 0}};
const ResultTimePair result_time180[8] = {{30, 500}, {40, 300}, {55, 150},  {70, 120},
                                          {100, 80}, {130, 60}, {160, 30}, {180, 0}};
const ResultTimePair result_time210[8] = {{30, 500}, {40, 300}, {55, 150},  {70, 120},
                                          {100, 80}, {130, 60}, {160, 30}, {210, 0}};

s32 time_points(s32 seconds) {
    s32 n = Sys2->time_limit_no;
    n = n < 0 ? 0 : n > 3 ? 3 : n;
    const ResultTimePair* t = result_time_tbl[n];
    for (s32 i = 0; i < 8; i++)
        if (t[i].seconds > seconds) return t[i].points;
    // Reached when the battle lasted as long as the last bound or longer; that entry is worth 0 in
    // all four tables.
    return t[7].points;
}

s32 destroyed_total(const PlWork* u) {
    s32 sum = 0;
    for (const auto& group : u->kill_count)
        for (s8 n : group) sum += n;
    return sum;
}

}  // namespace

const ResultTimePair* const result_time_tbl[4] = {result_time120, result_time150, result_time180, result_time210};
// Entry n is the total at which rank n begins. With 1200 points the first larger entry is number 3
// (1600), so the rank is 2.
const s32 next_rank_tbl[16] = {0,    600,  1000,  1600,  2300,  3100,  4200,  5400,
                               6700, 8300, 10000, 11800, 13800, 15800, 18000, 90000};
// Minimum hit rate and evasion rate for each grade step. Both must be reached, and as the pairs
// rise, the number of pairs reached is the grade.
const s16 vantrel_tbl[6][2] = {{75, 75}, {80, 80}, {85, 85}, {90, 90}, {95, 95}, {100, 100}};
// Least damage a unit of each type must deal to keep its grade outside the campaign.
const s32 vantrel_damage_tbl[48] = {
    700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700,    // 0x00-0x0f
    700, 700, 700, 800, 800, 800, 800, 800, 800, 800, 800, 800, 800, 800, 800, 800,    // 0x10-0x1f
    700, 700, 700, 700, 700, 700, 700, 700, 700, 1200, 1200, 1200, 1200, 1200, 1200, 1200,   // 0x20-0x2f
};
const s32 WQ_point_tbl[7] = {0, 200, 400, 800, 1600, 3200, 6400};
// Each threshold is three times the WQ_point_tbl value of the same grade, so three battles at
// grade 3 (3 x 800 = 2400) give a final grade of 3.
const s32 WQ_calc_tbl[6] = {600, 1200, 2400, 4800, 9600, 19200};

// Returns a bit mask of joining pads. Presses are latched in entry_req, so one made while
// entry_block is set is delivered by a later call, and delivery clears the latch. During a pause
// nothing is latched.
s8 GameEntryCheck(s32 pads) {
    if (CS_Pause_Work.state) return 0;
    for (s32 p = 0; p < pads && p < 2; p++) {
        const u8 bit = u8(1u << p);
        if ((Sys->entry_mask & bit) || (Sys2->entry_req & bit)) continue;
        if (Psw[p].press & SW_START) Sys2->entry_req = s8(Sys2->entry_req | bit);
    }
    if (Sys2->entry_block || !Sys2->entry_req) return 0;
    const s8 req = Sys2->entry_req;
    Sys2->entry_req = 0;
    return req;
}

// Slots 2 and 3 give 0 here, so in GameCutCheck only the first two slots can skip.
s8 GameCutCheckSub(s8 slot) {
    if (slot < 0 || slot > 1 || !taking_part(slot)) return 0;
    return (Tsw[slot].press & kSkipButtons) ? 1 : 0;
}

s8 GameCutCheck() {
    for (s32 slot = 0; slot < 4; slot++)
        if (GameCutCheckSub(s8(slot))) return 1;
    return 0;
}

// Call this once per battle: the points are added to running values, so a second call would add
// them again.
void ResultDataSet() {
    const bool campaign = Sys2->game_kind == kGameKindCampaign;
    for (s32 slot = 0; slot < 4; slot++) {
        if (!taking_part(slot)) continue;
        PlWork* u = pl_work(slot);
        std::memcpy(u->res_destroyed, u->kill_count, sizeof u->res_destroyed);
        u->res_aimed_at = u->aimed_at;
        u->res_hits_taken = u->aimed_hits;
        u->res_guarded = u->stray_hits;
        u->res_attacks = u->shots;
        u->res_hits = u->hits;
        u->res_kills = u->loss_count;

        // The squared rate favours accuracy: 25 hits in 50 shots is 50 percent and 200 points,
        // while 100 percent is 800. No shots counts as rate 0.
        const f32 h = u->shots > 0 ? 100.0f * f32(u->hits) / f32(u->shots) : 0.0f;
        const s32 hit_points = s32(0.08f * h * h);
        const s32 divisor = u->aimed_at + u->stray_hits;
        // More hits than aimed shots gives 0, since a negative rate would turn into positive
        // points when squared. Stray hits enlarge the divisor: 8 aimed, 2 hit and 2 stray gives
        // 100 x 6 / 10 = 60, worth 180 points.
        f32 e = u->aimed_at < u->aimed_hits || divisor == 0 ? 0.0f
                                                            : 100.0f * f32(u->aimed_at - u->aimed_hits) / f32(divisor);
        const s32 evasion_points = s32(0.05f * e * e);
        const s32 seconds = s32(Sys2->battle_time / 60);
        const ObjWork* finisher = Sys->finish_attacker;
        const s32 finish_points = finisher && finisher->root_slot == slot ? 100 : 0;
        if (Sys2->game_kind == kGameKindArcade && !Sys2->versus) {
            u->score_gain += hit_points + evasion_points + time_points(seconds) + finish_points;
            // Losses can cancel the gain but never lower the pilot's total.
            const s32 gain = u->score_gain - u->score_loss;
            if (gain > 0) u->cfg.rank_points += gain;
        }
        // Kept when the total is 18000 or more, where no entry in the loop is larger.
        s32 rank = 14;
        for (s32 i = 0; i < 15; i++) {
            if (u->cfg.rank_points < next_rank_tbl[i]) {
                rank = i > 0 ? i - 1 : 0;
                break;
            }
        }
        u->cfg.pilot_rank = s8(rank);
        Sys2->pl_rank[slot] = s8(rank);

        // A campaign unit that was never engaged counts as a perfect evader. This comes after
        // evasion_points is computed, so it affects the grade alone.
        if (campaign && u->aimed_at == 0 && u->stray_hits == 0) e = 100.0f;
        s32 grade = 0;
        for (const auto& pair : vantrel_tbl)
            if (h >= f32(pair[0]) && e >= f32(pair[1])) grade++;
        const u8 type = u->cfg.unit_type;
        // A loss voids the grade, as do fewer than 10 shots in the campaign or too little damage
        // elsewhere. The type test must precede the table read, which has 48 entries.
        if (u->loss_count > 0) grade = 0;
        else if (campaign && u->shots < 10) grade = 0;
        else if (!campaign && (type >= 48 || u->obj.damage_dealt < vantrel_damage_tbl[type])) grade = 0;
        u->cfg.wq_grade = s8(grade);

        const s32 gain = u->score_gain - u->score_loss;
        Sys2->score_gain = s16(gain > 0 ? gain : 0);
        KX_TRACE("ResultDataSet slot %d hit %d evasion %d time %d finish %d rank points %d rank %d grade %d", slot,
                 hit_points, evasion_points, time_points(seconds), finish_points, u->cfg.rank_points, rank, grade);
    }
}

// Destroyed units, wins and grade points add up over the battles, while name, side, units and rank
// points are overwritten with the latest. Needs the grade and total that ResultDataSet has just
// set.
void RankingDataSet(s8 slot) {
    if (Sys2->game_kind != kGameKindArcade || Sys2->versus || slot < 0 || slot > 1) return;
    const PlWork* u = pl_work(slot);
    RankPending& p = RankWork.pending[slot];
    p.destroyed = s16(p.destroyed + destroyed_total(u));
    std::memcpy(p.name, Sys2->pl_name[slot], sizeof p.name);
    p.side = Sys2->pl_side[slot];
    p.unit_ground = Sys2->pl_unit[2 * slot];
    p.unit_space = Sys2->pl_unit[2 * slot + 1];
    p.variant_ground = Sys2->pl_variant[2 * slot];
    p.variant_space = Sys2->pl_variant[2 * slot + 1];
    p.weapon_ground = Sys2->pl_weapon[2 * slot];
    p.weapon_space = Sys2->pl_weapon[2 * slot + 1];
    if (side_won(p.side)) p.wins++;
    const s32 grade = u->cfg.wq_grade;
    p.grade_points += WQ_point_tbl[grade < 0 ? 0 : grade > 6 ? 6 : grade];
    p.rank_points = u->cfg.rank_points;
}

// Leaves state 1 when the player has no points or no row is low enough, and state 3 with the row
// number when the entry was placed. The pending entry is only read, not cleared.
void RankEntrySet(s8 slot) {
    if (slot < 0 || slot > 1) return;
    Sys->rank_entry_state[slot] = 1;
    const RankPending& p = RankWork.pending[slot];
    if (p.rank_points == 0) return;
    // Relies on the rows being sorted from high to low. A tie stops the walk, so the new entry
    // goes above an older one with equal points.
    s32 at = 0;
    while (at < kRankRows && RankWork.rows[at].points > p.rank_points) at++;
    if (at == kRankRows) return;
    Sys->rank_entry_state[slot] = 3;
    Sys->rank_entry_pos[slot] = s8(at);
    // Moves rows from the bottom up so that none is overwritten before it is copied; the last row
    // drops out.
    for (s32 i = kRankRows - 1; i > at; i--) RankWork.rows[i] = RankWork.rows[i - 1];
    RankRow& r = RankWork.rows[at];
    r.side = p.side;
    r.unit_ground = p.unit_ground;
    r.unit_space = p.unit_space;
    // Unit 4 with weapon 1 is recorded as variant 3, so the row needs no weapon field to tell it
    // apart.
    r.variant_ground = p.unit_ground == 4 && p.weapon_ground == 1 ? s8(3) : p.variant_ground;
    r.variant_space = p.unit_space == 4 && p.weapon_space == 1 ? s8(3) : p.variant_space;
    r.wins = p.wins;
    r.destroyed = p.destroyed;
    r.points = p.rank_points;
    std::memcpy(r.name, p.name, sizeof r.name);
    s16 grades = 0;
    while (p.grade_points > 0 && grades < 6 && p.grade_points >= WQ_calc_tbl[grades]) grades++;
    r.grade_count = grades;
    KX_TRACE("RankEntrySet player %d row %d points %d", slot, at, p.rank_points);
}
