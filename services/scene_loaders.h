// Loaders of the screens outside the battle body: menus, selection screens,
// the free-battle menu, campaign map, mission, briefing and result screens,
// ranking, the stand-by and sortie scenes, the endings, the opening and the
// title.
//
// Each screen loads through a pair: a load routine that queues its files on
// the background queue (services/bgload.h), and a set routine that turns them
// into texture records or models once they are in. The set routines are
// queued behind the loads, put on the function queue, or called by the
// screen once the queue is idle. The fixed places are the scene section of
// services/load_map.h.
//
// Texture words hold the console address of a texture record (VramW), 0 for
// none. A texture pack that holds more pictures than the words it goes to, a
// model with more parts or pictures than its record holds, and a file that
// would run past its place are refused with a log line; nothing is written
// for them.
#pragma once
#include "engine/vram.h"
#include "platform/memory.h"
#include "platform/types.h"
#include "services/scene_places.h"

// ---- texture words -------------------------------------------------------------------
constexpr int kMenuTextureWords = 7;
constexpr int kOpeningTextureWords = 14;
constexpr int kBrisvalWords = 84;
constexpr int kSbyFaceWords = 32;

// 0 the menu sheet, 1 the title logo, 2 + language the card sheet of the language.
extern u32 Menu_texture[kMenuTextureWords];
// 0 to 2 the title pack, 3 the publisher logo, 4 the rights notice, 5 to 8 the
// opening pages (7 and 8 the captions), 9 to 13 the title mech's pictures.
// In console memory: the title mech's model row names words 9 to 13.
extern u32* const Opening_texture;
extern u32 One_open_texture[4];
// Campaign set: 0 to 4 the campaign pack's entry 0, 5 and 6 the stage pictures,
// 7 to 28, 29 to 64 and 73 to 83 records of BrisvalTex_data made from pack
// entries 1, 2 and 3, 65 to 72 the mission pictures. In the campaign ending
// words 0 to 9 are the slide pictures.
extern u32 Brisval_texture[kBrisvalWords];
// 0 the common sheet, 1 the stage map, 2 + entry the small unit pictures, 8 the face.
extern u32 Briefing_texture[9];
extern u32 Ranking_texture[3];
extern u32 SoftKbd_texture[1];
// Per face id: the load address of a stand-by face until Demo_Face_Set, then its record.
extern u32 sby_face_data_ptr[kSbyFaceWords];

// Texture records made in place (cpMakeVramData*), in console memory.
inline VramW* BrisvalTex_data() { return ee_as<VramW>(EE_BRISVAL_TEX_DATA); }
inline VramW* OpeningTexData() { return ee_as<VramW>(EE_OPENING_TEX_DATA); }

// ---- data tables ------------------------------------------------------------------------
constexpr int kSceneStages = 23;
constexpr int kSorties = 13;
constexpr int kBriefSides = 4;
constexpr int kMiniUnitTypes = 64;
constexpr int kMiniVariants = 5;

// Per stage, the campaign map's stage pictures (at most two; the list ends
// with a negative number).
extern const s16* const campaign_map_tex[kSceneStages];
// Per stage, the mission picture pack of each faction (0: the stage has none).
extern const s16 campaign_mission_tex_auren[kSceneStages];
extern const s16 campaign_mission_tex_ostrum[kSceneStages];
// Per stage and briefing side, the briefing's packed picture pack.
extern const s16 brief_load_tbl[kSceneStages][kBriefSides];
// Per face id, the face picture of the briefing and the stand-by scenes (0: none).
extern const s16 sby_face_load_tbl[kSbyFaceWords];
// Per unit type, variant and side, the briefing's small unit picture (0: none).
extern const s16 (&mini_pl_load_tbl)[kMiniUnitTypes][kMiniVariants][2];
// Per sortie (the stand-by scene's model set), its set-piece pack.
extern const s16 sort_pzz_load_tbl[kSorties];
// The load place of each unit select model and the end of its room.
struct ModelParam {
    u32 address;
    u32 end;
};
constexpr int kSelectModelFiles = 19;
extern const ModelParam model_param_tbl[kSelectModelFiles];
// Per set-piece kind and part: low byte the model info kind byte; and low
// byte the model info byte 5, high byte (kept in place) the part's VU1 program.
extern const s16 sortie_kind_tbl[14][16];
extern const u16 sortie_code_tbl[14][16];
extern const s8 open_demo_buff[4];
// Files of the campaign result screen: a texture pack for cockpit words 4 to
// 6, one for words 0 to 3 and a picture for word 7.
extern const s16 campaign_result_files[3];
// The ten packed slide pictures of the campaign ending, one per picture card.
constexpr int kEndPictures = 10;
extern const s16 campaign_end_tm2_ptr[kEndPictures];
constexpr u32 kEndPictureStart = 0x01780000;   // picture 0; each next one 0x41000 further
constexpr u32 kEndPictureStep = 0x41000;
extern const s16 campaign_end_model_pack;      // set piece model and textures (two entries)
extern const s16 campaign_end_picture_file;    // the ending's 2D picture
extern const s16 ending_model_pack;            // models 1 and 2, their textures, the picture

// Destination tables and places filled at load time.
extern u32 campaign_load_adrs_tbl[kEndPictures];
extern u32 campaign_result_load_tbl[3];
extern u32 sort_load_adrs_tbl[6];

// ---- fixed places --------------------------------------------------------------------------
constexpr u32 kMenuLangPicture = 0x00C93800;
constexpr u32 kFontPackTable[3] = {0x00F35800, 0x00C13800, 0x01C00000};
constexpr u32 kTeamSelectPictures = 0x015AE800;
constexpr u32 kSideSelectPictures = 0x015F0800;
constexpr u32 kUnitSelectPicture = 0x010E2000;
constexpr u32 kFreePackEntry1 = 0x01068000;
constexpr u32 kCampaignPack[5] = {0x00C13800, 0x00F55800, 0x010C1800, 0x011E9800, 0x0145D800};
constexpr u32 kMissionPictures = 0x01161800;
constexpr u32 kOpeningPicture1 = 0x00F95800;
constexpr u32 kOpeningPicture2 = 0x00FD5800;
constexpr u32 kTitlePack = 0x00FE5800;
constexpr u32 kTitleMechModel = 0x01085800, kTitleMechTextures = 0x01195800, kTitleMechMotion = 0x01215800;
constexpr u32 kOpenMechModel = 0x01235800, kOpenMechTextures = 0x012B5800, kOpenMechMotion = 0x01329800;
constexpr u32 kOpenSetPiece[3][2] = {{0x01369800, 0x013A9800}, {0x01469800, 0x014A9800}, {0x01569800, 0x015A9800}};
constexpr u32 kSortieModelArea = 0x01BBCC00, kSortieTextureArea = 0x01C42C00;
constexpr u32 kDemoFloor = 0x01D2AC00;
constexpr u32 kSortieMovieBlock = 0x01D90800;   // second word: the stream's size
constexpr u32 kSortieStream = 0x01E14C40;
constexpr s32 kSortieWithStream = 11;
constexpr u32 kSbyFaces = 0x01D62C00, kSbyFacesEnd = 0x01D90800;
constexpr u32 kEndModel1 = 0x01D5EC00, kEndModel1Tex = 0x01E40C00;
constexpr u32 kEndModel2 = 0x01E3CC00, kEndModel2Tex = 0x01E70C00;
constexpr u32 kEndPicture = 0x01E7CC00;
constexpr u32 kCampaignEndModel = 0x00F55800, kCampaignEndTextures = 0x00F5E800;
constexpr u32 kCampaignEndPicture = 0x01210800;

// ---- start-up and menus -----------------------------------------------------------------
void LogoLoad();
void Game_Menu_load();
void Game_Open_Menu_load();
void Memory_tex_load();
void Memory_tex_set();
void Data_save_load();
void Game_Menu_Reload_load();
void Game_Menu_Reload_set();
void Font_Skbd_Ask_load(s32 n);
void Font_Skbd_Ask_set();
void System_Font_load();
void Ask_load();

// ---- selection screens and the free-battle menu ----------------------------------------------
void Game_Select_load(s32 mode, s32 index);
void Stage_Select_load();
void Mobile_Select_load(s32 team);
void Free_Select_load();

// ---- campaign --------------------------------------------------------------------------------
void Game_Campaign_load();
void Game_Campaign_load2();
void campaign_load_adrs_set();
void Game_Campaign_Set();
void Campaign_Opening_load();
void Campaign_Opening_set();
void Campaign_Stage_load();
void Campaign_Stage_free();
void Campaign_Mission_load();
void Campaign_Result_load();
void Campaign_Result_set();
u32 Campaign_end_tex_set(s32 i);   // texture record
void Campaign_end_tex_free(s32 i);

// ---- briefing and ranking ---------------------------------------------------------------------
void Briefing_load();
void Briefing_set();
void Briefing_load2();
void Briefing_set2();
void Ranking_load();
void Ranking_set();

// ---- stand-by, sortie and ending scenes ---------------------------------------------------------
void Demo_Sortie_load();
void sort_load_adrs_clr(s32 sortie);
void sort_load_adrs_set();
void Demo_Sortie_Set();
void OpeningMdlSet(s32 mask);
void Demo_Stage_hit_load();
void Demo_Face_load();
void Demo_Face_Set();
u32 DM_GetFaceTex(s32 id);          // texture record, 0 none
void Ending_model_load();
void Ending_model_Set();
void Campaign_Ending_load();
void Campaign_Ending_Set();

// ---- opening and title ---------------------------------------------------------------------------
void OpeningDemoLoad();
void OpeningTexSet();
void OpeningTelopSet();
void OpeningTorbSet();
void TitleDemoLoad();
void TiTleTexSet();
void KV52DemoSet();
