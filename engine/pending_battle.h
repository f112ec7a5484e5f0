// Routines of the battle body and the battle update whose own parts are not
// built yet. Each has a weak stand-in in pending_battle.cpp that reports its
// call to the battle trace (engine/trace.h) and does the least the battle
// needs; the real definition replaces it at link time and its line here is
// then removed.
//
// The stand-in unit driver is a dummy mover: it sets each live unit up with
// its model, walks it forward while up is held, turns it with left and right,
// poses its model parts rigidly, and on presses of the shot, melee, target
// and jump actions calls a shell spawner and a point light, a sound, a pilot
// voice line and a vibration. CPU-piloted units turn on the spot. The
// stand-in camera looks at the local player's unit from behind.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// Battle update.
void SearchTarget();
void EmControl();
void PdEmControl();
void TuEmControl();
void ZakoSearchReset();
void PlayerMoveMain();
void Stage_move();
void HitCheck();
void game_nando_ck();
void GameClearCheck();
void CameraMoveMain(s32 local_slot);
void TutoCtrlWrap();
s32 TutoGameFlagCheck(s32 flag);
void Backboard_trans();
void StageTransSet();
// The dummy mover's shell spawner (a beam shot from the unit): the shell
// record, null here.
ObjWork* Shl01Set(PlWork* unit, s32 n);

// Battle set-up.
void CS_PauseInit();
void CS_PauseMove();
void CS_PauseCheck();
void team_nando_ck();
void Stage_init();
void StageSet();
void EmControlInit();
void PdEmControlInit();
void TuEmControlInit();
void CameraWorkInit();
void PlayDemoCamInit();
void FaceSet1();
void GameBgmSet();
void CockpitSet();
void CockpitOneSet();
void DualCockSet();
void CockMojiSet(s32 word, s32 list);

// What the battle set-up reads of the campaign's mission record: the time
// limit in seconds, the gauge of a side, and the load of the mission's
// win-condition picture.
s16 campaign_time_limit();
s16 campaign_gauge(s32 side);
void campaign_win_condition_load();

// Unit set-up, motion and pose: the type files' set-up hooks, the unit
// driver's first move, hit registration, the lock-on marker, the campaign's
// vital and CPU level, the floor check and queries (a flat floor at y 0), the
// slit eye, sand smoke, event cameras and the Brontar motion setter.
void Pl00_SetUp(PlWork* unit);
void Pl01_SetUp(PlWork* unit);
void Pl02_SetUp(PlWork* unit);
void Pl03_SetUp(PlWork* unit);
void Pl04_SetUp(PlWork* unit);
void Pl05_SetUp(PlWork* unit);
void Pl06_SetUp(PlWork* unit);
void Pl07_SetUp(PlWork* unit);
void Pl09_SetUp(PlWork* unit);
void Pl0a_SetUp(PlWork* unit);
void Pl0b_SetUp(PlWork* unit);
void Pl0c_SetUp(PlWork* unit);
void Pl0d_SetUp(PlWork* unit);
void Pl0e_SetUp(PlWork* unit);
void Pl0f_SetUp(PlWork* unit);
void Pl10_SetUp(PlWork* unit);
void Pl11_SetUp(PlWork* unit);
void Pl12_SetUp(PlWork* unit);
void Pl13_SetUp(PlWork* unit);
void Pl14_SetUp(PlWork* unit);
void pl_move(PlWork* unit);
void RockOnSet(PlWork* unit);
void PlVitalSet1(PlWork* unit);
s32 campaign_cpu_level();
extern s8 net_reload_flag;
void PlFloorCheck(PlWork* unit);
void Pl_mono_move(PlWork* unit);
void SandSmokeSet(PlWork* unit, const f32* point);
s32 ExCamSet(PlWork* unit, s32 number);
void MaMotSet(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);
