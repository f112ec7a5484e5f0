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
// stand-in unit set-up asks for a fresh camera (camera mode -1). A unit in the
// damage or death mode runs its reaction or death instead of walking.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// Battle update.
void SearchTarget();
void EmControl();
void PdEmControl();
void TuEmControl();
void PlayerMoveMain();
void Stage_move();
void TutoCtrlWrap();
s32 TutoGameFlagCheck(s32 flag);
void Backboard_trans();
void StageTransSet();
// The stand-in driver's per-frame counters of a unit (protection, the hit-off
// byte it clears, the recent-damage timers, the get-up window), and its
// frame start: the previous position and motion times, then, for a unit in
// the damage or death mode, PlDamageL or PlDieMov (true then).
void pending_unit_counters(PlWork* unit);
bool pending_damage_frame(PlWork* unit);
// The dummy mover's shell spawner (a beam shot from the unit): the shell
// record, null here.
ObjWork* Shl01Set(PlWork* unit, s32 n);

// Battle set-up.
void CS_PauseInit();
void CS_PauseMove();
void CS_PauseCheck();
void Stage_init();
void StageSet();
void EmControlInit();
void PdEmControlInit();
void TuEmControlInit();
void FaceSet1();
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

// Battle end and its overlays and cues.
void Cock03_Set(s32 kind, s32 slot);
void Cock04_Set(s32 kind, s32 list, s32 slot);
void result_check(s32 mode);
void Cock07_Set(s32 kind);
ObjWork* Set0aSet(ObjWork* record, s32 kind);

// A destroyed unit's score comes off its side's gauge (1 or 2 when side 0's
// or side 1's gauge ran out, else 0).
s32 ForceGageAdd(ObjWork* unit);
// What a hit and a destruction ask of the unit core, the HUD, the Brontars
// and battleships and the effects. DestroyResultSet counts the destruction
// for the attacker and the victim; the others log.
void DestroyResultSet(ObjWork* attacker, ObjWork* victim);
void info_param0_set(ObjWork* victim);
void SpDamageSet(PlWork* unit, ObjWork* attacker);
void MaDamageSet(PlWork* unit, ObjWork* attacker);
void SpMaDamageSet(PlWork* unit, ObjWork* attacker);
void BsDamageSet(PlWork* unit);
void MaMakeMatNow(PlWork* unit);
// Keeps a mech under the stage ceiling (StageCeilCheck: stages 8, 10 and 11
// clamp the height to 140, 500 and 298; 1 when clamped).
void PlStageCeilCheck(PlWork* unit);
s32 StageCeilCheck(f32* out, f32 height);
void SarnelHitSet(const f32* point, s32 side);
void ElectricMarkSet(ObjWork* unit, const f32* point);
void ElectricMarkSet2(ObjWork* unit, const f32* point, s32 variant);
void BuildingBlackSmokeSet(const f32* point);
void PlBombSetPS2(const f32* point, s32 large);
void PlSmokeSet(PlWork* unit, const f32* point);
void DieBreakSet(PlWork* unit, s32 kind, s32 part);
// The unit core's act setters and common-action hand-overs the reactions
// call: the act and mode of a body half, footwork, the fall, the footing
// check (1 when it started a fall), the lever direction (nonzero when held),
// the move along a heading, dropping the lock-on; and the camera mode.
s32 PlActSetL(PlWork* unit, s32 act);
s32 PlActSetU(PlWork* unit, s32 act);
void PlSetFWorkL(PlWork* unit, s32 blend);
void PlSetFWorkU(PlWork* unit);
void PlSetFWorkU2(PlWork* unit, s32 blend);
void PlSetFallL2(PlWork* unit, s32 blend);
void PlSetFallU2(PlWork* unit, s32 blend);
void PlSetStNormal(PlWork* unit);
s32 Ckpl_Ashimoto(PlWork* unit);
s32 PlCalcLeverDir(PlWork* unit, u16 held);
void Pl_RateXZ(PlWork* unit, s32 direction);
void PlTargetOff(PlWork* unit, s32 mode);

// Round set-up: the appearance order of the units and their entries in the
// appearance register; the CPU units present from the start.
void PlAppRndPosSet();
void PlKxAppSet(s32 index, s32 order);
void EmKxAppSet();

// The arcade game's screens. Each runs one frame per call and answers
// nonzero on the frame it finishes. The stand-ins finish after
// pending_flow.frames frames with the choices of pending_flow.
s32 TeamSelect();
s32 StageSelect();
s32 NameSelect(s8 first_player);
s32 MobileSelect();
s32 BriefingDemo();
s32 Standby();
void DemoCinescoTrans();
// The local player: the first pad of entry_mask.
void MachinePlIdSet();

// What the screen stand-ins choose (tests set it; the defaults give a
// one-human game on side 0, course 1, unit type 0 on both kinds).
struct PendingFlowChoices {
    s8 side[2];           // TeamSelect: the side of the player of pad p
    s8 course[2];         // StageSelect: the course (StageNoTbl row 1 to 4) of side s
    s8 vs_column;         // StageSelect: the column of the versus row
    s8 unit[2][2];        // MobileSelect: per player, ground and space choice
    s8 variant[2][2];
    s8 weapon[2][2];
    s8 face[2];
    u8 name[2][16];       // NameSelect: the pilot names
    s16 frames;           // frames each screen runs (at least 1)
};
extern PendingFlowChoices pending_flow;
void pending_flow_defaults();

// Unit set-up, motion and pose: the type files' set-up hooks, the unit
// driver's first move, hit registration, the lock-on marker, the campaign's
// vital and CPU level, the floor check and queries (a flat floor at y 0), the
// slit eye, sand smoke and the Brontar motion setter.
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
void MaMotSet(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start);

// Unit core helpers: the XZ distance of a record to a point, the position row
// of a unit's space base matrix, and the turn of a vector toward a goal in
// the horizontal plane of the unit's camera by a rate.
f32 CalcDistanceXZ(const ObjWork* record, const f32* point);
void SpMakePlBaseMat(PlWork* unit);
void SpPlVectorTurnToVectorCamXZRate(PlWork* unit, f32* vector, const f32* goal, f32 rate);
