// The screens of the campaign's map, events, hangar and start scene, until
// their own pieces land: each call is logged on one line, and the windows
// keep the hand-shakes the campaign's steps wait on (the map menu's and the
// mission window's ready bytes, the mission cursor, the hangar panels closing
// on a decide press, the start scene's end) so that a pad script can take
// the campaign from the start to its end.
#pragma once
#include "platform/types.h"

// The map and hangar screen objects.
void OneCockSet();
void OneCock1Set();
// The map menu and its cursor (the menu sets mapwin_ready), the quit question.
void MapWindowSet();
void MapWinCursorSet();
void MapWindow1Set();
void MapWin1CursorSet();
// The mission window: once mwin_input is set it opens with mission_sel 1 and
// mwin_ready 1; L1 or left and R1 or right step the mission.
void MapMissionSet();
// Orders unit_list by the units' sort keys.
void one_garage_sort();
// Hangar panels (msg_open while shown, closed by a decide press), the sortie
// question and the loadout window.
void GarageMsgSet(s32 panel);
void GarageMsg1Set();
void WeaponMsgSet();
// The campaign start scene, every frame of its step; START or 180 frames end it.
void BrisvalWarStartDemo();
