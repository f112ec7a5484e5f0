// Draw lists, overlay callbacks and culling.
//
// After the move passes the records that asked to be drawn are threaded,
// through their draw links, on the world draw list or on one of the three
// cockpit draw lists. Drawing happens later in the frame through the
// overlay callback lists: the mode code registers callbacks every frame
// (the passes over the draw lists among them) and the main loop calls them
// after the mode function. World-list records are culled against the
// current camera with their bounding sphere.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kTransFuncs = 512;
constexpr int kCockLayers = 3;

using GameTransFn = void (*)();
using CockTransFn = void (*)(u8 layer);

extern ObjWork* WorkTransHead;
extern ObjWork* WorkTransLast;
extern ObjWork* WorkTransHead0;
extern ObjWork* WorkTransLast0;
extern ObjWork* WorkTransHead1;
extern ObjWork* WorkTransLast1;
extern ObjWork* WorkTransHead2;
extern ObjWork* WorkTransLast2;

extern GameTransFn game_trans_func[kTransFuncs];
extern s32 game_trans_num;
extern CockTransFn cock_trans_func0[kTransFuncs];
extern CockTransFn cock_trans_func1[kTransFuncs];
extern CockTransFn cock_trans_func2[kTransFuncs];
extern s32 cock_trans_num0;
extern s32 cock_trans_num1;
extern s32 cock_trans_num2;

// ---- draw lists ----------------------------------------------------------------------
void WorkTransReset();
// Files the records of a move list by their draw request byte.
void WorkTransSetMove(s32 list);
// Appends every unit record with a draw request to the world list, slots 0 to 4.
void PlayerTransSet();
// Draws the world list: live records with a draw routine that are not culled.
void WorkTrans();
// Draws the cockpit list of a layer (0 to 2), without culling.
void CockTrans(u8 layer);
// 1 when the record's bounding sphere lies outside the current camera's view.
s32 BoundarySphereClip(const ObjWork* w);
// The default draw routine: the record's model at its world matrix.
void WkTrans(ObjWork* w);

// ---- overlay callbacks --------------------------------------------------------------------
void GameTransReset();
void GameTransSet(GameTransFn callback);
void CockpitTransSet(CockTransFn callback, s32 layer);
void GameTrans();
void CockpitTrans(s32 layer);

void DBPrint(const char* format, ...);
