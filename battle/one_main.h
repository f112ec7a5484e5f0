// The campaign (mode 5): faction, pilot name, the start scene, then missions
// chosen on the map and prepared in the hangar, each fought through the
// battle body and booked after the battle end, until the faction's last
// mission is won (the ending and the results) or a final event ends it.
#pragma once
#include "platform/types.h"

using OneStepFn = void (*)();

// By step1; slots 12, 13 and 15 stay empty.
extern OneStepFn const Brisval_jmp[16];
// The map's routines by step2.
extern OneStepFn const Map_jmp[5];
// The hangar's routines by step2 and the sortie preparation's by step3.
extern OneStepFn const Garage_jmp[6];
extern OneStepFn const After_jmp[5];

// Per map point: the mission window position, then three unread values.
extern const s16 (&miss_ofset_tbl)[27][5];

void MainOne();

void One_init();
void One_team();
void One_name();
void One_sdemo();
void One_load();
void One_set();
void One_map();
void One_garage();
void One_game();
void One_gclear();
void One_ending();
void One_result();
void One_tgsover();

void Map_init();
void Map_main();
void Map_menu();
void Map_mission();
void Map_event();
// The map point under the cursor into `point` (127 none).
void stage_range_ck();
// The open missions of `point` into the mission list; the first is current.
void kari_mission_set();

void Garage_init();
void Garage_after();
void Garage_exit();
void Garage_before();
void Garage_escape();
void Garage_escape1();
void After_init();
void After_kx();
void After_buki();
void After_start();
void After_ok();

// The camera and view set-up of the campaign's screens.
void one_camera_setup();
// Pad words of the local player: newly pressed (with the directions' key
// repeat) and held.
u16 one_press();
u16 one_held();
