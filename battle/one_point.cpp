/*
 * Books each battle into the campaign record and, at the end, turns the totals into a score, rank
 * and title. clear_point_ck settles the points and the mission's counters, and result_data_set
 * adds the player's unit counts. Both accumulate, so each should run once per battle, while
 * Sys->result still holds its outcome. final_point_set reads those totals and writes only the
 * three final fields, so running it again gives the same answer. It tests titles after the score
 * is capped.
 */
#include "battle/one_point.h"

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"

const u32 final_hit_tbl[11] = {1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000, 2000000};
const u32 final_escape_tbl[11] = {500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000};
// Indexed like grade_count, best grade first: slot 0 counts wins at wq_grade 6, worth 500000 each.
const u32 final_vantrel_tbl[6] = {500000, 200000, 100000, 50000, 20000, 10000};
const u32 final_rank_tbl[15] = {2000000, 3000000, 4000000, 5000000, 6000000,  7000000,  8000000,  8500000,
                                9000000, 9500000, 10000000, 12000000, 15000000, 30000000, 99999999};
// Per title: score, grade bonus, shot-down value, sorties, wins of faction 0,
// wins of faction 1, hit rate, evasion rate; low 0 holds any value.
const u32 final_total_tbl[12][8][2] = {
    {{50000000, 999999999}, {5000000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {89, 100}, {89, 100}},
    {{25000000, 999999999}, {2000000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {79, 100}, {89, 100}},
    {{22000000, 999999999}, {1500000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {79, 100}, {87, 100}},
    {{20000000, 999999999}, {1000000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {69, 100}, {86, 100}},
    {{15000000, 999999990}, {500000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {59, 100}, {85, 100}},
    {{11000000, 999999999}, {200000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {49, 100}, {84, 100}},
    {{10000000, 999999999}, {100000, 99999999}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {44, 100}, {79, 100}},
    {{10000000, 999999990}, {0, 0}, {1000000, 9999999}, {0, 0}, {104, 999}, {104, 999}, {0, 0}, {0, 0}},
    {{10000000, 999999999}, {0, 0}, {1, 500000}, {0, 90}, {1, 90}, {1, 90}, {1, 40}, {1, 80}},
    {{1, 10000000}, {0, 0}, {1, 400000}, {110, 999}, {0, 0}, {0, 0}, {1, 30}, {1, 70}},
    {{10000000, 999999999}, {0, 0}, {800000, 9999999}, {100, 999}, {100, 999}, {100, 999}, {39, 100}, {79, 100}},
    {{1, 50000000}, {0, 0}, {0, 500000}, {0, 0}, {0, 100}, {0, 100}, {49, 100}, {84, 100}},
};
// Must stay in descending order, because the title search stops at the first entry below the
// score.
const u32 final_total1_tbl[26] = {20000000, 19000000, 18000000, 16000000, 14000000, 13000000, 12000000,
                                  11000000, 10000000, 8800000,  8600000,  8400000,  8200000,  8000000,
                                  7800000,  7600000,  7400000,  7200000,  7000000,  6000000,  5000000,
                                  4000000,  3000000,  2000000,  1000000,  500000};

namespace {

constexpr s16 kPointsMax = 9999;
constexpr u32 kScoreMax = 99999999;

struct OneWork& ow() { return OneWork; }
MisnStateRec* mission_state() {
    const s32 m = ow().mission_no;
    return m >= 0 && m < 128 ? &ow().misn_state[m] : nullptr;
}
void count_up(s8* c) {
    // Stops at 127, since one more would turn the s8 counter negative.
    if (*c < 127) ++*c;
}
// The low end is exclusive and the high end inclusive: {89, 100} accepts 90 to 100.
bool holds(const u32 (&range)[2], u32 v) { return range[0] == 0 || (range[0] < v && v <= range[1]); }

}  // namespace

bool one_battle_won() { return Sys->result == (ow().faction == 1 ? 2 : 1); }

void clear_point_ck() {
    MisnStateRec* st = mission_state();
    if (one_battle_won()) {
        // Summed in s32 so the cap applies before narrowing: 9900 + 300 gives 10200, stored as
        // 9999.
        const s32 p = ow().points + ow().win_points;
        ow().points = s16(p > kPointsMax ? kPointsMax : p);
        if (st) count_up(&st->wins);
        const s32 m = ow().mission_no;
        // One bit per mission, 32 to a word: mission 74 sets bit 10 of word 2.
        if (m >= 0 && m < 128) ow().misn_closed[m >> 5] |= 1u << (m & 31);
    } else {
        const s32 p = ow().points - ow().loss_points;
        ow().points = s16(p < 0 ? 0 : p);
        if (st) count_up(&st->losses);
    }
    KX_TRACE("campaign points %d mission %d won %d", ow().points, ow().mission_no, one_battle_won() ? 1 : 0);
}

void result_data_set() {
    const PlWork* u = pl_work(Sys2->local_slot & 3);
    ow().battles++;
    if (one_battle_won()) {
        ow().wins++;
        const s32 g = u->cfg.wq_grade;
        if (g >= 1 && g <= 6) ow().grade_count[6 - g]++;
        for (s32 k = 0; k < 6; k++) ow().shot_down[k] += u32(s32(u->res_destroyed[0][k]) + u->res_destroyed[1][k]);
        ow().kills += u32(s32(u->res_kills));
        // Leaves out the player's own res_kills, so kills and team_kills together add up to the
        // side's count.
        ow().team_kills += u32(s32(Sys->side_destroyed[u->cfg.team & 1]) - u->res_kills);
    }
    // From here on lost battles count too; the totals above grow only on a win.
    ow().hits += u32(s32(u->res_hits));
    ow().attacks += u32(s32(u->res_attacks));
    ow().aimed_at += u32(s32(u->res_aimed_at));
    ow().hits_taken += u32(s32(u->res_hits_taken));
    ow().guarded += u32(s32(u->res_guarded));
    ow().play_frames += Sys2->battle_time;
    // Carries whole blocks of 3600 frames into minutes and keeps the rest: 4000 frames become 1
    // minute and 400 frames.
    while (ow().play_frames >= 3600) {
        ow().play_frames -= 3600;
        ow().play_minutes++;
    }
}

void final_point_set() {
    u32 score = u32(ow().points) * 1000 + ow().wins * 100;
    const u32 h = ow().attacks ? ow().hits * 100 / ow().attacks : 0;
    // Each full ten percent picks the next entry: 45 hits in 60 attacks is 75 percent, so entry 7
    // adds 200000. Rates below 10 add nothing.
    if (h / 10 > 0) score += final_hit_tbl[h / 10 > 10 ? 10 : h / 10];
    u32 e = 0;
    if (ow().aimed_at >= ow().hits_taken) {
        const s32 d = s16(ow().aimed_at - ow().hits_taken);
        // Guarded attacks enlarge only the divisor, so they lower the rate: 80 aimed at, 20 taken
        // and 20 guarded give 60 * 100 / 100 = 60.
        const u32 sum = ow().aimed_at + ow().guarded;
        e = sum ? u32(s64(d) * 100 / s64(sum)) : 0;
    }
    if (e / 10 > 0) score += final_escape_tbl[e / 10 > 10 ? 10 : e / 10];
    s32 shot = 0;
    for (u32 c : ow().shot_down) shot += s16(c & 0xffff);
    const u32 s = u32(shot * 10000);
    score += s;
    // The grade part is also summed on its own because the title table tests it as a separate
    // column.
    u32 bonus = 0;
    for (s32 k = 0; k < 6; k++) {
        const u32 n = ow().grade_count[k] & 0xffff;
        score += n * final_vantrel_tbl[k];
        bonus += n * final_vantrel_tbl[k];
    }
    const u32 penalty = (ow().battles - ow().wins) * 100000 + (ow().kills + ow().team_kills) * 1000;
    if (score < penalty) score = 0;
    if (score > kScoreMax) score = kScoreMax;
    ow().final_score = score;
    u32 rank = 0;
    // Counts the thresholds reached: 7200000 passes six, giving rank 6. A score at the cap passes
    // all 15, hence the limit of 14 below.
    for (u32 t : final_rank_tbl)
        if (score >= t) rank++;
    ow().final_rank = rank > 14 ? 14 : rank;

    const u32 wins = ow().wins;
    const bool f1 = ow().faction == 1;
    const u32 values[8] = {score, bonus, s, u32(ow().sorties), wins, wins, h, e};
    // 37 means no title chosen yet and is also the lowest title, kept when neither table matches.
    // Titles 0 to 11 come from the first table, 12 to 37 from the second.
    u32 title = 37;
    for (u32 t = 0; t < 12 && title == 37; t++) {
        bool all = true;
        for (s32 c = 0; c < 8 && all; c++) {
            if ((c == 4 && f1) || (c == 5 && !f1)) continue;   // only the player's faction's wins
            all = holds(final_total_tbl[t][c], values[c]);
        }
        if (all) title = t;
    }
    // The comparison is strict: exactly 20000000 fails entry 0, passes entry 1 and gets title 13.
    for (u32 t = 0; t < 26 && title == 37; t++)
        if (final_total1_tbl[t] < score) title = t + 12;
    ow().final_title = title;
    KX_TRACE("campaign final score %u rank %u title %u", score, ow().final_rank, title);
}
