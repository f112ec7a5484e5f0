// The battle's other loaders: the start-up data (basic textures, effect
// models, hit data), the stage, the small enemies, the cockpit pictures
// (textures, weapon icons, faces), the result overlays' small unit pictures,
// the campaign's win-condition picture and the game-over picture.
//
// The start-up loaders read blocking; the others queue their files on the
// background queue, and their set routines run once `BgLoadStatus` is 0.
// Files land at the fixed regions of services/load_map.h. A model that is
// damaged, has fewer parts than its records need, or a texture pack with
// more pictures than its texture words hold is refused with a log line; what
// it would have filled stays empty.
#pragma once
#include "engine/model.h"
#include "engine/vram.h"
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"

// ---- fixed places -----------------------------------------------------------------------------
constexpr u32 kEffectModelArea = 0x00BA8000;
constexpr u32 kEffectTextureArea = 0x00BBE800;
constexpr u32 kBasicTextureArea = 0x00C13800;
constexpr u32 kBasicPictureArea = 0x00CD3800;
constexpr u32 kHitCollisionArea = 0x00E73800;
constexpr u32 kHitAttackArea = 0x00F1B800;
constexpr u32 kEnemyModelArea = 0x016CF800;
constexpr u32 kEnemyTextureArea = 0x01735800;
constexpr u32 kWeaponIconArea = 0x0176D800;
constexpr u32 kStageModelArea = 0x01772800;
constexpr u32 kStageTextureArea = 0x00C13800;
constexpr u32 kStageFloorArea = 0x01842800;
constexpr u32 kStageMovieControl = 0x018C2800;   // its second word: the picture stream's size
constexpr u32 kStageStreamArea = 0x01946C40;
constexpr u32 kCockpitTextureArea = 0x019DA800;
constexpr u32 kCockpitDataArea = 0x01A22800;
constexpr u32 kResultPictureArea = 0x01A54800;
constexpr u32 kFaceArea = 0x01A65C00;
constexpr u32 kStandbyEnemyMotion = 0x01D5EC00;
constexpr u32 kWinConditionArea = 0x00C13800;
constexpr u32 kGameOverArea = 0x00F55800;

// ---- destination tables -----------------------------------------------------------------------
extern u32 stage_load_adrs_tbl[kStagePackEntries];
extern u32 em_load_adrs_tbl[2];
extern u32 hit_load_adrs_tbl[2];
extern u32 ckpt_load_adrs_tbl[2];
extern u32 cock_load_adrs_tbl[8];   // 4, 5 the weapon icons of two players; 6, 7 the two faces

// ---- enemy model records ----------------------------------------------------------------------
constexpr int kEmParts = kPmfEnemyParts;
struct EmMdlRecord {
    s16 flag;               // +0x00 1 loaded
    u16 slot;               // +0x02 the record's position 0 to 3
    u16 kind;               // +0x04 enemy kind
    u16 _06;
    u32 model;              // +0x08
    u32 texture;            // +0x0c
    PmfEnemyModel pmf;      // +0x10 part records (8), VRAM records (4), PmfInfo
    u32 list_ptr;           // the part list (console address); enemy model tables bind here
    u32 list[kEmParts];     // model info record addresses
    ModelInfo info[kEmParts];
    u8 _end[2400 - 16 - sizeof(PmfEnemyModel) - 4 - 4 * kEmParts - 16 * kEmParts];
};
static_assert(sizeof(EmMdlRecord) == 2400);
EE_PLACE(EE_LDR_EM_MDL_TBL, EE_LDR_EFCT_MDL_TBL, EE_LDR_EM_MDL_TBL, kEnemyRecords * sizeof(EmMdlRecord));
inline EmMdlRecord* EmMdlTbl() { return ee_as<EmMdlRecord>(EE_LDR_EM_MDL_TBL); }
// The model record of enemy record g (console address; 0 when g is not loaded).
u32 em_mdl_record(s32 g);

// ---- effect model groups ----------------------------------------------------------------------
constexpr int kEffectParts = 20;        // part records of a group
constexpr int kEffectTexWords = 5;      // texture records of a group
constexpr int kEffectModelInfo = 32;    // the effect model info pool
enum : u32 { EFCT_LOADED = 1, EFCT_MODEL = 2 };
struct EfctMdlRecord {
    u32 flags;              // EFCT_*
    u32 model;
    u32 texture;
    u32 row;                // index of its row in effect_model_data
    PmfPart parts[kEffectParts];
    u32 tex[kEffectTexWords];   // texture records (VramW console addresses)
    u8 _end[4848 - 16 - kEffectParts * 240 - 4 * kEffectTexWords];
};
static_assert(sizeof(EfctMdlRecord) == 4848);
EE_PLACE(EE_LDR_EFCT_MDL_TBL, EE_LDR_EFCT_LISTS, EE_LDR_EFCT_MDL_TBL, kEffectGroups * sizeof(EfctMdlRecord));
inline EfctMdlRecord* EfctMdlTbl() { return ee_as<EfctMdlRecord>(EE_LDR_EFCT_MDL_TBL); }

struct EfctLists {
    u32 top[kEffectLists];   // efct_model_top
    u32 base1[97];           // efct_model_base1 (list 0)
    u32 base2[172];          // efct_model_base2 (list 1)
    u32 base3[6];            // efct_model_base3 (list 2)
    ModelInfo info[kEffectModelInfo];   // Ef_model_info
};
static_assert(sizeof(EfctLists::base1) / 4 == 97 && sizeof(EfctLists::base2) / 4 == 172 &&
              sizeof(EfctLists::base3) / 4 == 6);
EE_PLACE(EE_LDR_EFCT_LISTS, EE_LDR_STAGE_LISTS, EE_LDR_EFCT_LISTS, sizeof(EfctLists));
inline EfctLists* efct_lists() { return ee_as<EfctLists>(EE_LDR_EFCT_LISTS); }
inline u32* efct_model_top() { return efct_lists()->top; }
u32* efct_model_list(s32 list);   // list 0, 1 or 2 (null otherwise)
extern u32 ef_model_info_p;

// ---- stage object lists -----------------------------------------------------------------------
constexpr int kStageObjects = 64;
struct StageLists {
    u32 top[4];                        // St_model_top; the fourth the object list
    u32 base3[kStageObjects];          // St_model_base3
    ModelInfo info[kStageObjects];     // St_model_info
};
EE_PLACE(EE_LDR_STAGE_LISTS, EE_LDR_TEX_RECORDS, EE_LDR_STAGE_LISTS, sizeof(StageLists));
inline StageLists* stage_lists() { return ee_as<StageLists>(EE_LDR_STAGE_LISTS); }
inline u32* St_model_top() { return stage_lists()->top; }
inline u32* St_model_base3() { return stage_lists()->base3; }
extern u32 st_model_info_p;

// ---- faces and result pictures ----------------------------------------------------------------
struct LoaderTexRecords {
    VramW face_tex_data[kFaces];
    VramW Rslt_Kx_VData[4];
};
EE_PLACE(EE_LDR_TEX_RECORDS, EE_LDR_UNIT_MOTION_TBL, EE_LDR_TEX_RECORDS, sizeof(LoaderTexRecords));
inline LoaderTexRecords* loader_tex_records() { return ee_as<LoaderTexRecords>(EE_LDR_TEX_RECORDS); }
inline VramW* face_tex_data() { return loader_tex_records()->face_tex_data; }
inline VramW* Rslt_Kx_VData() { return loader_tex_records()->Rslt_Kx_VData; }

// Per face id: 0 none, 1 loaded and not set up, else its texture record.
extern u32 face_data_ptr[kFaces];
extern u32 face_load_adrs[6];                 // where each face position's picture was queued
extern u32 Rslt_Kx_load_adrs[kResultTypes];   // per unit type
extern u32 Ranking_miniKX[kResultTypes];      // texture records per picture number (shared with the ranking)
extern u32 WinCondition_texture;              // texture record of the win-condition picture

// ---- routines ---------------------------------------------------------------------------------
// Start-up (blocking).
void Basic_load();
void Effect_Block_load();
void Game_HitData_load();
// Language change.
void Basic_Reload_load();
void Basic_Reload_set();
// Stage.
void Game_Stage_load();
void Game_Stage_Set();
void st_model_tbl_clr();
void stg_load_adrs_clr();
void stg_load_adrs_set();
void st_model_tbl_set();
// Enemies.
void Game_EmModel_load();
void Game_EmModel_Set();
void Demo_EmModel_load();
void em_load_adrs_set();
void em_load_adrs_clr(s32 record);
// Effects.
void Game_Effect_Set();
u32 GetEfctTex(s32 id);   // texture record id & 0xff of group id >> 16 (0 none)
// Cockpit, icons, faces.
void Game_Cockpit_load();
void Game_Cockpit_Set();
void Cock_vdp_clr();
void Game_WpnIcon_load();
void Game_WpnIcon_Set();
void Game_Face_load();
void Game_Face_Set();
void Campaign_Face_load(const s8* ids);   // six face ids
void Campaign_Face_Set(const s8* ids);
u32 Bv_GetFaceTex(s32 id);
// Result overlays, campaign, game over.
void Result_Kx_load(const s8* pics);      // four picture numbers, -1 none
void Result_Kx_Set();
void Win_condition_load(s16 mission, s8 faction);
void TGS_GameOverLoad(s32 n);
