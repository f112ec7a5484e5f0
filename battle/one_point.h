// The campaign's booking after each battle (points, the mission's won and
// lost counts, the statistics of the player's unit) and the final score,
// rank and title of a finished campaign.
#pragma once
#include "platform/types.h"

extern const u32 final_hit_tbl[11];
extern const u32 final_escape_tbl[11];
extern const u32 final_vantrel_tbl[6];
extern const u32 final_rank_tbl[15];
extern const u32 final_total_tbl[12][8][2];
extern const u32 final_total1_tbl[26];

// The battle counts as won when only the player's faction's bit is in result.
bool one_battle_won();
void clear_point_ck();
void result_data_set();
void final_point_set();
