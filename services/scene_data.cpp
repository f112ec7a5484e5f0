// The scene loaders' own data: the file numbers and places that the program
// chooses for the screens. Every file named here is a picture, pack or model
// of the test disc (tools/lib/scenes_disc.cpp builds them from these tables).
//
// Chosen file numbers lie in the language archives from 1000 on:
//   1006-1007  campaign map overlays of the even stages
//   1010-1013  campaign mission picture packs (two per faction)
//   1020-1023  briefing packs, one per briefing side
//   1030-1037  faces of the briefing and the stand-by scenes
//   1040-1055  the briefing's small unit pictures
//   1060-1062  campaign result packs and picture
//   1070-1079  campaign ending slide pictures
//   1080-1082  ending set piece, campaign ending picture, ending models
//   1200-1222  campaign stage pictures, one per stage
#include "services/scene_loaders.h"

// Stage s shows its own stage picture 1200 + s; even stages add overlay 1006 or 1007.
namespace {
const s16 map0[] = {1200, 1006, -1};
const s16 map1[] = {1201, -1};
const s16 map2[] = {1202, 1007, -1};
const s16 map3[] = {1203, -1};
const s16 map4[] = {1204, 1006, -1};
const s16 map5[] = {1205, -1};
const s16 map6[] = {1206, 1007, -1};
const s16 map7[] = {1207, -1};
const s16 map8[] = {1208, 1006, -1};
const s16 map9[] = {1209, -1};
const s16 map10[] = {1210, 1007, -1};
const s16 map11[] = {1211, -1};
const s16 map12[] = {1212, 1006, -1};
const s16 map13[] = {1213, -1};
const s16 map14[] = {1214, 1007, -1};
const s16 map15[] = {1215, -1};
const s16 map16[] = {1216, 1006, -1};
const s16 map17[] = {1217, -1};
const s16 map18[] = {1218, 1007, -1};
const s16 map19[] = {1219, -1};
const s16 map20[] = {1220, 1006, -1};
const s16 map21[] = {1221, -1};
const s16 map22[] = {1222, 1007, -1};
}  // namespace

const s16* const campaign_map_tex[kSceneStages] = {
    map0, map1, map2, map3, map4, map5, map6, map7, map8, map9, map10, map11,
    map12, map13, map14, map15, map16, map17, map18, map19, map20, map21, map22,
};

// Stages 0 to 17 have mission pictures; stages 18 to 22 none.
const s16 campaign_mission_tex_auren[kSceneStages] = {
    1010, 1011, 1010, 1011, 1010, 1011, 1010, 1011, 1010, 1011, 1010, 1011, 1010, 1011, 1010, 1011, 1010, 1011,
    0,    0,    0,    0,    0,
};
const s16 campaign_mission_tex_ostrum[kSceneStages] = {
    1012, 1013, 1012, 1013, 1012, 1013, 1012, 1013, 1012, 1013, 1012, 1013, 1012, 1013, 1012, 1013, 1012, 1013,
    0,    0,    0,    0,    0,
};

// The briefing pack of a stage: its map with the common sheet; the four
// sides share it (the screen turns the map for the second side).
#define KX_BRIEF_ROW(s) {1100 + (s), 1100 + (s), 1100 + (s), 1100 + (s)}
const s16 brief_load_tbl[kSceneStages][kBriefSides] = {
    KX_BRIEF_ROW(0),  KX_BRIEF_ROW(1),  KX_BRIEF_ROW(2),  KX_BRIEF_ROW(3),  KX_BRIEF_ROW(4),  KX_BRIEF_ROW(5),
    KX_BRIEF_ROW(6),  KX_BRIEF_ROW(7),  KX_BRIEF_ROW(8),  KX_BRIEF_ROW(9),  KX_BRIEF_ROW(10), KX_BRIEF_ROW(11),
    KX_BRIEF_ROW(12), KX_BRIEF_ROW(13), KX_BRIEF_ROW(14), KX_BRIEF_ROW(15), KX_BRIEF_ROW(16), KX_BRIEF_ROW(17),
    KX_BRIEF_ROW(18), KX_BRIEF_ROW(19), KX_BRIEF_ROW(20), KX_BRIEF_ROW(21), KX_BRIEF_ROW(22),
};
#undef KX_BRIEF_ROW

// The pilots' face ids 1 to 17 show face picture (f - 1) mod 5, the
// operators' 18 to 31 pictures 5 to 7 (f mod 3): an operator's mouth cells
// lie inside the pilot window's texels, a pilot's outside the operator
// window's, so no picture serves both.
const s16 sby_face_load_tbl[kSbyFaceWords] = {
    0,    1030, 1031, 1032, 1033, 1034, 1030, 1031, 1032, 1033, 1034, 1030, 1031, 1032, 1033, 1034,
    1030, 1031, 1035, 1036, 1037, 1035, 1036, 1037, 1035, 1036, 1037, 1035, 1036, 1037, 1035, 1036,
};

namespace {
// Unit type t on side s: picture 1040 + 2 (t mod 8) + s, every variant alike.
struct MiniTable {
    s16 v[kMiniUnitTypes][kMiniVariants][2];
};
constexpr MiniTable make_mini() {
    MiniTable m{};
    for (int t = 0; t < kMiniUnitTypes; t++)
        for (int v = 0; v < kMiniVariants; v++)
            for (int s = 0; s < 2; s++) m.v[t][v][s] = s16(1040 + 2 * (t % 8) + s);
    return m;
}
constexpr MiniTable kMini = make_mini();
}  // namespace

const s16 (&mini_pl_load_tbl)[kMiniUnitTypes][kMiniVariants][2] = kMini.v;

const s16 sort_pzz_load_tbl[kSorties] = {86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};

// Nineteen rooms of 0x2D000 bytes from 0x124D800; the last runs to 0x15AD000.
#define KX_MP(i) {0x0124D800u + (i) * 0x2D000u, 0x0124D800u + ((i) + 1) * 0x2D000u}
const ModelParam model_param_tbl[kSelectModelFiles] = {
    KX_MP(0),  KX_MP(1),  KX_MP(2),  KX_MP(3),  KX_MP(4),  KX_MP(5),  KX_MP(6),  KX_MP(7),  KX_MP(8), KX_MP(9),
    KX_MP(10), KX_MP(11), KX_MP(12), KX_MP(13), KX_MP(14), KX_MP(15), KX_MP(16), KX_MP(17),
    {0x0124D800u + 18 * 0x2D000u, 0x015AD000u},
};
#undef KX_MP

// Every set piece part: model info kind byte 0x14, draw byte 2, VU1 program
// 0x8000; the cloud and sky pieces (kind 3) draw byte 4.
#define KX_ROW16(v) {v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v}
const s16 sortie_kind_tbl[14][16] = {
    KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14),
    KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14), KX_ROW16(0x14),
};
const u16 sortie_code_tbl[14][16] = {
    KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8004), KX_ROW16(0x8002),
    KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8002),
    KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8002), KX_ROW16(0x8002),
};
#undef KX_ROW16

const s8 open_demo_buff[4] = {11, 12, 13, -1};

const s16 campaign_result_files[3] = {1060, 1061, 1062};
const s16 campaign_end_tm2_ptr[kEndPictures] = {1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079};
const s16 campaign_end_model_pack = 1080;
const s16 campaign_end_picture_file = 1081;
const s16 ending_model_pack = 1082;
