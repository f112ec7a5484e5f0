// The CPU pilot of the ground battle and what it shares with the small
// enemies and the spawners: the per-update team lists and searches, the AI
// level tables and range checks, the movement helpers, the tracking points,
// the attack and evasion decisions and the state machine that writes the
// unit's pad word (docs/opponents.md).
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// ---- virtual pad bits ---------------------------------------------------------------
constexpr u16 kEmLeverUp = 0x2000;
constexpr u16 kEmLeverDown = 0x1000;
constexpr u16 kEmLeverLeft = 0x0800;
constexpr u16 kEmLeverRight = 0x0400;
constexpr u16 kEmMelee = 0x0100;
constexpr u16 kEmShot = 0x0200;
constexpr u16 kEmJump = 0x0080;
constexpr u16 kEmTarget = 0x0040;
constexpr u16 kEmSubWeapon = 0x0300;
constexpr u16 kEmMeleeJump = 0x0180;
constexpr u16 kEmShotJump = 0x0280;

// Action status bits the AI reads (act_flags).
constexpr u16 kActAttack = 0x0003;
constexpr u16 kActRun = 0x0004;
constexpr u16 kActAir = 0x0008;
constexpr u16 kActAirDash = 0x0040;
constexpr u16 kActStep = 0x0080;
constexpr u16 kActWater = 0x0200;
constexpr u16 kActHit = 0x1000;
constexpr u16 kActDown = 0x2000;

// ---- team lists and searches ---------------------------------------------------------
constexpr int kTeamListMax = 325;   // five unit records and the 320 hittable records
extern ObjWork* AurenWork[kTeamListMax];
extern s16 AurenWorkCnt;
extern ObjWork* OstrumWork[kTeamListMax];
extern s16 OstrumWorkCnt;
extern s8 EmLiveCnt[2];

void WorkTeamSet();
ObjWork* NearEmCk(ObjWork* unit);
ObjWork* NearEmCkNt(ObjWork* unit, const ObjWork* excluded);
ObjWork* NearEmTarCk0(ObjWork* unit);
ObjWork* NearEmTarCk1(ObjWork* unit);
ObjWork* NearEmPlCk(ObjWork* unit);
ObjWork* NearEmCpuCk(ObjWork* unit);
f32 EmDistGet(const ObjWork* a, const ObjWork* b);
void EmGetNewTarget(PlWork* unit);
// The enemy list of a record (by its team) and its count.
ObjWork* const* em_enemy_list(const ObjWork* w, s32* count);

// ---- level tables, setters and range checks --------------------------------------------
constexpr int kAiTypes = 23;
constexpr int kAiLevels = 48;
extern const s16 (&EmWaitTbl)[kAiLevels][4];
extern const s8 (&EmReflexCtrTbl)[kAiLevels][4];
extern const s16 (&EmAtCk0Tbl)[kAiLevels][4];
extern const s16 (&EmAtCk1Tbl)[kAiLevels][4];
extern const s16 (&EmEvaTimerTbl)[kAiLevels][4];
extern const s8 (&EmFlwRndTbl)[kAiLevels][16];
extern const s32 EmEvaRngTbl[kAiLevels];
extern const s16 (&MaAtCkTbl)[kAiLevels][4];
extern const s16 (&MaWaitTbl)[kAiLevels][4];
extern const s16 (&MaEvaTbl)[kAiLevels][4];
extern const s8 EmWaitTypeTbl[kAiTypes];
extern const s8 EmReflexTypeTbl[kAiTypes];
extern const s8 EmAtCk0TypeTbl[kAiTypes];
extern const s8 EmAtCk1TypeTbl[kAiTypes];
extern const s8 EmFlwRndTypeTbl[kAiTypes];
extern const s8 EmEvaRngTypeTbl[kAiTypes];
extern const s8 EmEvaTimerTypeTbl[kAiTypes];
extern const s8 MaAtCkTypeTbl[11];
extern const s8 MaWaitTypeTbl[11];
extern const s8 MaEvaTypeTbl[11];

void EmWaitSet(PlWork* unit);
void EmWaitSet1(PlWork* unit);
void EmReflexCtr0Set(PlWork* unit);
void EmReflexCtr1Set(PlWork* unit);
void EmAtCk0TimerSet(PlWork* unit);
void EmAtCk1TimerSet(PlWork* unit);
void EmEvaTimerSet(PlWork* unit);
s32 EmFlwAtCk(PlWork* unit);
s32 EmEvaRngCk(PlWork* unit);
void MaAtTimerSet(PlWork* unit);
void MaWaitTimerSet(PlWork* unit);
ObjWork* EmAtRangeCheck(ObjWork* unit, s32 width, s32 outside, f32 range);
ObjWork* EmAtRangeCk2(ObjWork* unit, s32 yaw_width, s32 pitch_width, f32 range);
ObjWork* SEmAtRangeCheck(ObjWork* unit, s32 width, s32 outside, f32 range);
ObjWork* BsAtRangeCheck2(PlWork* ship, s32 lo1, s32 hi1, s32 lo2, s32 hi2, s32 limit6, s32 node, f32 range);
s32 STptDisCheck(const PlWork* unit, f32 r);
s32 TptDisCheck(const PlWork* unit, f32 r);
f32 EmNearAtDistGet(const ObjWork* unit);
// Attackable as the attack states mean it (kind limit 2 in the campaign, else 1).
bool em_attackable(const ObjWork* w);
// Bearing (16-bit) of a point from another, 0 along +z.
s32 em_bearing(const f32* from, const f32* to);

// ---- movement helpers --------------------------------------------------------------------
constexpr f32 kAreaLo = 488.0f, kAreaHi = 1448.0f, kAreaCentre = 968.0f;
void EmInit(PlWork* unit);
void EmMaInit(PlWork* unit);
s32 MaStepCk(PlWork* unit);
void SEmRateXZ2(ObjWork* w);
s32 TarEreaInCk(ObjWork* w, f32 margin);
s32 TarEreaOutCk(ObjWork* w, f32 margin);
void EmEscapePosSet(PlWork* unit);
void EmRateXZ(ObjWork* w);
void EmRateXZ2(ObjWork* w);
void EmAirTurnSub(ObjWork* w, s32 goal_yaw, s32 yaw_acc, s32 yaw_max, s32 roll_step, s32 roll_max);
void EmHeightCk(ObjWork* w, f32 low, f32 high, f32 up_acc, f32 up_max, f32 down_acc, f32 down_max, s32 pitch_up,
                s32 pitch_up_rate, s32 pitch_down, s32 pitch_down_rate);
f32 EmFloorGet(ObjWork* w, f32 dist);
f32 EmFloorGet(PlWork* unit, f32 dist);
s32 EmFieldCk(ObjWork* w, f32 margin);
extern const f32 em_escape_point_tbl[23][4][4];

// ---- tracking points and pursuit ---------------------------------------------------------
extern const f32 EmTpXzTbl[16];
extern const s32 EmTpDirYTbl[16];
extern const f32 EmTptBnCoverTbl[kAiTypes];
void em_t_point_set(PlWork* unit, ObjWork* centre);
void t_pt_range_check(PlWork* unit);
void em_t_point_ck(PlWork* unit);
void em_tuijuu_sub(PlWork* unit);
void em_tar_lev_sub(PlWork* unit);
void em_tar_sub(PlWork* unit);
void em_escape_sub(PlWork* unit);
// Lever bits toward a world bearing, relative to the unit's camera.
u16 em_lever_to(const PlWork* unit, s32 angle);

// ---- attack and evasion decisions -----------------------------------------------------------
extern const s8 (&EmMainSubRndTbl)[22][16];
extern const s8 (&EmMainSubJRndTbl)[22][16];
extern const f32 EmStmAtDisTbl[kAiTypes];
extern const s8 (&EmStmAtRndTbl)[kAiTypes][16];
extern const s8 EmRevAtRndTypeTbl[kAiTypes];
extern const s8 (&EmRevAtRndTbl)[kAiLevels][16];
void em_attack_ck(PlWork* unit);
void em_at_ck_sub(PlWork* unit);
void em_fight_at_set(PlWork* unit);
s32 em_at_friend_ck(PlWork* unit);
s32 em_at_wall_ck(PlWork* unit, ObjWork* other);
s32 em_step_ck(PlWork* unit);
s32 em_step_ck_j(PlWork* unit);
s32 em_jump_check(PlWork* unit, f32 d, f32 c);
s32 em_jump_check_a(PlWork* unit, f32 d, f32 c);
void em_push_hit(PlWork* unit);
void em_damage(PlWork* unit);

// ---- the state machine ---------------------------------------------------------------------
extern const f32 EmAirDshTTbl[kAiTypes];
extern const f32 EmAirDashRndY[8];
extern const s8 EmMainWpTimeTbl[kAiTypes][3];
extern const s8 EmSubWpTimeTbl[kAiTypes][2];
extern const s8 EmStepShTypeTbl[kAiTypes];
void EmMove(PlWork* unit);
void em_follow_set(PlWork* unit);
void em_flw_m_at_set(PlWork* unit);
void em_flw_s_at_set(PlWork* unit);
void em_rev_at_set(PlWork* unit);
void em_main_wp_at_set(PlWork* unit);
void em_sub_wp_at_set(PlWork* unit);
void em_step_set(PlWork* unit);
void em_step_s_set(PlWork* unit);
void em_step_j_set(PlWork* unit);
void em_step_at_set(PlWork* unit);
void em_s_time_at_set(PlWork* unit);
