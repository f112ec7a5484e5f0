// Results, ranks and the ranking entry: every human is scored after a battle
// (hit rate, evasion rate, time, the finishing blow), the points raise the
// pilot's running total and rank 0 to 14, a grade 0 to 6 rewards high rates,
// and in the arcade game each player's results are collected in his pending
// entry of RankWork until his game ends and the entry joins the ranking.
// Also the small input checks of the flows: a challenger's START and the
// skip buttons of the battle end.
#pragma once
#include "platform/types.h"

struct ResultTimePair {
    s16 seconds;
    s16 points;
};
// By time-limit setting (4 uses the last): points by the battle's length.
extern const ResultTimePair* const result_time_tbl[4];
extern const s32 next_rank_tbl[16];
extern const s16 vantrel_tbl[6][2];
extern const s32 vantrel_damage_tbl[48];
extern const s32 WQ_point_tbl[7];
extern const s32 WQ_calc_tbl[6];

// Pads 0 to pads-1 that pressed START and are not in the game; held back
// while entry_block is set.
s8 GameEntryCheck(s32 pads);
s8 GameCutCheckSub(s8 slot);
s8 GameCutCheck();
void ResultDataSet();
void RankingDataSet(s8 slot);
void RankEntrySet(s8 slot);
