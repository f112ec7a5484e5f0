// Which campaign missions the map lists and which events have come due: the
// start, end and event condition rows of each faction, checked at fixed
// moments of the campaign (after a battle, on the return to the map, after
// the map showed the due events).
#pragma once
#include "platform/types.h"

constexpr int kMisnRows = 120;          // rows of the start and end tables
constexpr int kStartCols = 14, kEndCols = 10, kEventCols = 13;
constexpr int kEventsR = 119, kEventsZ = 128;
constexpr int kMapPoints = 25, kMapRows = 27, kPointMissions = 8;
constexpr u16 kNoCond = 0xffff;

extern const u16 (&misR_start_tbl)[kMisnRows][kStartCols];
extern const u16 (&misZ_start_tbl)[kMisnRows][kStartCols];
extern const u16 (&misR_end_tbl)[kMisnRows][kEndCols];
extern const u16 (&misZ_end_tbl)[kMisnRows][kEndCols];
extern const u16 (&eveR_start_tbl)[kEventsR][kEventCols];
extern const u16 (&eveZ_start_tbl)[kEventsZ][kEventCols];
// Per map point the missions it lists (255 none).
extern const s16 auren_mission_tbl[kMapRows][kPointMissions];
extern const s16 ostrum_mission_tbl[kMapRows][kPointMissions];
// Per map point: page, x, y, three unread values, 1 for the points fought on
// terrain 1.
extern const s16 stage_pos_tbl[kMapPoints][7];

void mission_start_ck();
void mission_end_ck();
void mission_end_ck2();
void event_start_ck();
void stage_mission_ck();
void ex_gameover_ck();

// Bit n of a campaign bit set (word n / 32); false for n outside it.
bool one_bit(const u32* set, s32 n);
void one_bit_set(u32* set, s32 n);
void one_bit_clear(u32* set, s32 n);
// A mission is open when opened and not closed.
bool misn_is_open(s32 m);
