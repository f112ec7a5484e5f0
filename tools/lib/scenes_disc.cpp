#include "tools/lib/scenes_disc.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "demo/demo_models.h"
#include "demo/sby_face.h"
#include "services/load_map.h"
#include "services/load_tables.h"
#include "services/scene_loaders.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/font_write.h"
#include "tools/lib/free_sheets.h"
#include "tools/lib/ipu_encode.h"
#include "tools/lib/menu_sheets.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"

namespace {

using Bytes = std::vector<u8>;
using namespace kxtools;

// ---- content ---------------------------------------------------------------------------

// A small 4-bit picture (16 colours), or an 8-bit one (256 colours) for the
// pictures that go to the shared CLUT areas. Colour 0 carries the file's tag.
Bytes picture(int w, int h, u32 tag, bool eight_bit = false) {
    Tim2Picture p = tim2_pattern(eight_bit ? TIM2_8BIT : TIM2_4BIT, w, h, 1, 3, eight_bit ? 256 : 16);
    for (int i = 0; i < 3; i++) p.clut[std::size_t(i)] = u8(tag >> (8 * i));
    return tim2_write(p);
}

Bytes pictures(int n, int w, int h, u32 tag, bool eight_bit = false) {
    std::vector<Bytes> files;
    for (int i = 0; i < n; i++) files.push_back(picture(w, h, tag * 16 + u32(i), eight_bit));
    return tim2_pack_write(files);
}

// A face picture of the briefing and the stand-by scenes (256 x 256): the
// face cell "FACE n" over the pilot's texel rectangle, and for each face id
// the file serves the two mouth cells "M1" and "M2" where kuchi_paku_tbl
// takes them (the wider mouths first, so a narrower one stays whole).
Bytes face_sheet(s32 file) {
    std::vector<SheetCell> cells = {{0, 0, 256, 192, "FACE " + std::to_string(file - 1029)}};
    std::vector<s32> ids;
    for (s32 id = 1; id < kSbyFaceWords && id < kSbyMouthFaces; id++)
        if (sby_face_load_tbl[id] == file) ids.push_back(id);
    std::sort(ids.begin(), ids.end(), [](s32 a, s32 b) { return kuchi_paku_tbl[a][0][2] > kuchi_paku_tbl[b][0][2]; });
    for (s32 id : ids) {
        for (int k = 0; k < 2; k++) {
            const u16* e = kuchi_paku_tbl[id][k];
            if (k == 1 && e[0] == kuchi_paku_tbl[id][0][0]) break;   // one cell serves both shapes
            cells.push_back({e[0], e[1], e[0] + e[2], e[1] + e[3], k ? "M2" : "M1"});
        }
    }
    return labelled_sheet8(256, 256, cells, u32(file));
}

// The ending's 2D picture (256 x 512): the 77 glyph cells of the credits
// (ten to a row, 24 x 20 texels apart, each labelled with its character; the
// space cell is left empty), the two title decorations and the nine banner
// strips at the texel rows the banner draws from.
Bytes ending_2d_sheet(u32 tag) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,-&:'/()!?\"+#";
    std::vector<SheetCell> cells;
    for (int g = 0; g < 76; g++) {
        const int w = g == 22 ? 24 : (g == 12 || g == 38 || g == 48) ? 19 : 16;
        const int u = (g % 10) * 24, v = (g / 10) * 20;
        cells.push_back({u, v, u + w, v + 16, std::string(1, kChars[g])});
    }
    cells.push_back({0, 200, 96, 220, "TITLE A"});
    cells.push_back({128, 200, 224, 220, "TITLE B"});
    static const int kStripTop[9] = {256, 280, 304, 328, 352, 376, 448, 472, 176};
    for (int p = 0; p < 9; p++) cells.push_back({0, kStripTop[p], 256, kStripTop[p] + 24, "BANNER " + std::to_string(p)});
    return labelled_sheet8(256, 512, cells, tag);
}

// A slide of the campaign ending (256 x 256): image A in the upper half,
// image B in the lower half.
Bytes ending_slide(int i, u32 tag) {
    return labelled_sheet8(256, 256,
                           {{0, 0, 256, 128, "SLIDE " + std::to_string(i) + " A"},
                            {0, 128, 256, 256, "SLIDE " + std::to_string(i) + " B"}},
                           tag);
}

// Bytes that differ from file to file (motion files, the font pack's third entry).
Bytes filler(std::size_t n, u32 tag) {
    Bytes b(n);
    u32 x = tag * 2654435761u + 1;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = u8(x >> 16);
    }
    return b;
}

DiscContent raw(Bytes b) {
    DiscContent c;
    c.bytes = std::move(b);
    return c;
}

PackEntry entry(Bytes b, Packing p = Packing::none) { return {std::move(b), p, false}; }
PackEntry empty_entry() { return {{}, Packing::none, true}; }

DiscContent pack(std::vector<PackEntry> e) {
    DiscContent c;
    c.entries = std::move(e);
    return c;
}

// The tightest region of the scene map that holds addr, start-up regions left out.
u32 end_of(u32 addr) {
    u32 end = 0;
    for (const LoadRegion& r : kLoadRegionsScenes)
        if (r.scenes != LS_BOOT && addr >= r.start && addr < r.end && (end == 0 || r.end < end)) end = r.end;
    return end;
}

struct Adder {
    DiscSpec* spec;
    void add(s32 no, DiscKind kind, u32 at, u32 end, std::string what, std::function<DiscContent()> make) {
        spec->files.push_back({no, kind, at, end ? end : end_of(at), std::move(what), [make](int) { return make(); }});
    }
    void file(s32 no, u32 at, std::string what, std::function<Bytes()> make, u32 end = 0) {
        add(no, DiscKind::raw, at, end, std::move(what), [make] { return raw(make()); });
    }
    void melt(s32 no, u32 at, std::string what, std::function<Bytes()> make, u32 end = 0) {
        add(no, DiscKind::melt, at, end, std::move(what), [make] { return raw(make()); });
    }
};

// A set piece's kinds per sortie, as the stand-by scenes' model sets name them.
constexpr s8 kSortieKindsOf[kSorties][2] = {{0, 4}, {1, 10}, {1, 9}, {1, 7}, {1, 8}, {2, 10}, {2, 9},
                                            {2, 8}, {3, 9}, {3, 7}, {5, -1}, {6, -1}, {7, -1}};

int set_piece_parts(int kind) { return 1 + kind % 4; }

}  // namespace

std::vector<u8> scenes_disc_model(int parts, bool textured) {
    PmfModelDesc m;
    m.texture_use = textured;
    for (int i = 0; i < parts; i++) {
        PmfPartDesc p;
        p.program = 0;
        p.offset[0] = float(i);
        if (textured && i == 0) p.entries = {{-1, 0, 0, 1}, {1, 2, 0, 4}};
        else p.entries = {{0, 1, 0, 3}};
        m.parts.push_back(p);
    }
    if (textured) {
        m.materials = {0};
        m.textures = {{0, 0, 0, 0, 0, 0}};
    }
    return pmf_write(m);
}

void scenes_disc_add(DiscSpec* spec) {
    Adder a{spec};

    // ---- start-up and menus ----
    // The opening's logo screens draw each sheet whole (the notice as its two
    // halves side by side).
    a.file(685, kSceneScratch, "logo pack (publisher logo, rights notice)", [] {
        return tim2_pack_write(
            {labelled_sheet(256, 256, {{0, 0, 256, 256, "PUBLISHER LOGO"}}, 685 * 16),
             labelled_sheet(256, 256, {{0, 0, 256, 128, "RIGHTS NOTICE 1"}, {0, 128, 256, 256, "RIGHTS NOTICE 2"}},
                            685 * 16 + 1)});
    });
    a.file(709, kSceneScratch, "menu pack (menu sheet, title logo, card sheet)",
           [] {
               return tim2_pack_write({menu_sheet_picture(709 * 16), title_logo_picture(709 * 16 + 1),
                                       picture(32, 16, 709 * 16 + 2)});
           });
    a.file(553, kSceneScratch, "keyboard picture", [] { return picture(32, 32, 553); });
    spec->files.push_back({710, DiscKind::raw, kSceneScratch, end_of(kSceneScratch), "card-screen sheet of the language",
                           [](int language) { return raw(card_sheet_picture(language, 710 * 16 + u32(language))); }});
    a.melt(708, kSceneScratch, "menu picture of the language", [] { return menu_sheet_picture(708); });
    for (s32 n : {468, 469}) {
        a.add(n, DiscKind::pack, kFontPackTable[0], 0x01C40000, "font and keyboard pack", [n] {
            return pack({entry(font_write(), Packing::meltw), entry(picture(32, 32, u32(n))), entry(filler(512, u32(n)))});
        });
    }

    // ---- selection screens and the free-battle menu ----
    a.file(718, kTeamSelectPictures, "team select pictures", [] { return pictures(3, 16, 16, 718); });
    a.file(719, kSideSelectPictures, "side 0 select pictures", [] { return select_side_pack(0, 719); });
    a.file(720, kSideSelectPictures, "side 1 select pictures", [] { return select_side_pack(1, 720); });
    for (s32 i = 0; i < kSelectModelFiles; i++)
        a.file(28 + i, model_param_tbl[i].address, "unit select model", [] { return scenes_disc_model(1, false); },
               model_param_tbl[i].end);
    a.file(721, kSceneScratch2, "stage select pictures", [] { return select_stage_pack(721); }, kFreePackEntry1);
    a.file(66, kUnitSelectPicture, "unit select pictures, side 0", [] { return select_unit_pack(0, 66); });
    a.file(67, kUnitSelectPicture, "unit select pictures, side 1", [] { return select_unit_pack(1, 67); });
    a.add(769, DiscKind::pack, kSceneScratch2, kUnitSelectPicture, "free-battle pack", [] {
        return pack({entry(free_pictures_pack(769)), entry(free_backdrops_pack(770, kUnitSelectPicture - kFreePackEntry1))});
    });

    // ---- campaign ----
    for (s32 n = 712; n <= 715; n++) {
        a.add(n, DiscKind::pack, kCampaignPack[0], end_of(kCampaignPack[4]), "campaign pack", [n] {
            // Entry 0: the screen parts sheet first; entry 3: faces 73 to 83; entry 4:
            // the card-screen sheet the campaign's card screen shows.
            std::vector<Bytes> parts{campaign_parts_picture(u32(n) * 16), picture(16, 16, u32(n) * 16 + 1),
                                     picture(16, 16, u32(n) * 16 + 2)};
            std::vector<Bytes> faces;
            for (int f = 73; f <= 83; f++) faces.push_back(campaign_face_picture(f, u32(n) * 5 * 16 + u32(f - 73)));
            return pack({entry(tim2_pack_write(parts)), entry(pictures(2, 16, 16, u32(n) * 2)),
                         entry(pictures(2, 16, 16, u32(n) * 3)), entry(tim2_pack_write(faces)),
                         entry(card_sheet_picture(0, u32(n) * 7))});
        });
    }
    a.file(707, kSceneScratch2, "campaign opening captions", [] { return pictures(2, 64, 32, 707); });
    std::set<s32> maps;
    for (const s16* l : campaign_map_tex)
        for (; *l >= 0; l++) maps.insert(*l);
    for (s32 f : maps) a.file(f, kSceneScratch, "campaign map stage picture", [f] { return picture(32, 32, u32(f)); });
    std::set<s32> missions;
    for (s32 s = 0; s < kSceneStages; s++) {
        if (campaign_mission_tex_auren[s] > 0) missions.insert(campaign_mission_tex_auren[s]);
        if (campaign_mission_tex_ostrum[s] > 0) missions.insert(campaign_mission_tex_ostrum[s]);
    }
    for (s32 f : missions)
        a.file(f, kMissionPictures, "campaign mission pictures", [f] { return pictures(3, 16, 16, u32(f)); });
    // The campaign result: file 1060 holds result texture slots 4, 5 and 6
    // (labelled sheets of the result's layout), 1061 slots 0 to 3, 1062 slot 7.
    a.file(campaign_result_files[0], kSceneScratch, "campaign result pack", [] {
        const u32 f = u32(campaign_result_files[0]);
        return tim2_pack_write({campaign_result_sheet(4, f * 16), campaign_result_sheet(5, f * 16 + 1),
                                campaign_result_sheet(6, f * 16 + 2)});
    });
    a.file(campaign_result_files[1], kSceneScratch, "campaign result pack",
           [] { return pictures(4, 16, 16, u32(campaign_result_files[1])); });
    a.file(campaign_result_files[2], kSceneScratch, "campaign result picture",
           [] { return campaign_result_sheet(7, u32(campaign_result_files[2])); });

    // ---- briefing ----
    std::set<s32> briefs, faces, minis;
    for (auto& row : brief_load_tbl)
        for (s16 f : row) briefs.insert(f);
    for (s16 f : sby_face_load_tbl)
        if (f > 0) faces.insert(f);
    for (auto& t : mini_pl_load_tbl)
        for (auto& v : t)
            for (s16 f : v)
                if (f > 0) minis.insert(f);
    // Picture 0 the common sheet, picture 1 the stage map (labelled cells of
    // the briefing's layout).
    for (s32 f : briefs)
        a.melt(f, kSceneScratch, "briefing pack", [f] {
            return tim2_pack_write({brief_common_sheet(u32(f) * 16), brief_map_picture(u32(f) * 16 + 1)});
        });
    for (s32 f : faces)
        a.file(f, kSbyFaces, "face picture", [f] { return face_sheet(f); }, kSbyFacesEnd);
    // File 1040 + 2 (type mod 8) + side: the name plate and unit picture.
    for (s32 f : minis)
        a.file(f, kSceneScratch, "small unit picture",
               [f] { return brief_unit_picture((f - 1040) / 2, (f - 1040) % 2, u32(f)); });

    // ---- ranking ----
    a.add(770, DiscKind::pack, kSceneScratch, kSceneScratchEnd, "ranking pack",
          [] {
              // Entry 0: the ranking, faction and comment sheets; entry 1 a
              // small unit picture per picture number.
              std::vector<Bytes> sheets, units;
              for (int k = 0; k < 3; k++) sheets.push_back(ranking_sheet(k, 770 * 16 + u32(k)));
              for (int n = 0; n < kResultTypes; n++) units.push_back(ranking_unit_picture(n, 771 * 128 + u32(n)));
              return pack({entry(tim2_pack_write(sheets)), entry(tim2_pack_write(units))});
          });

    // ---- stand-by and sortie scenes ----
    a.file(1, kDemoFloor, "demo stage floor data", [] { return demo_floor(); });
    for (s32 n = 0; n < kSorties; n++) {
        const s32 ka = kSortieKindsOf[n][0], kb = kSortieKindsOf[n][1];
        a.add(sort_pzz_load_tbl[n], DiscKind::pack, kSortieModelArea, end_of(kSortieStream), "set-piece pack",
              [n, ka, kb] {
                  std::vector<PackEntry> e;
                  e.push_back(entry(scenes_disc_model(set_piece_parts(ka), true)));
                  e.push_back(kb < 0 ? empty_entry() : entry(scenes_disc_model(set_piece_parts(kb), true)));
                  e.push_back(entry(pictures(2, 16, 16, u32(100 + n))));
                  e.push_back(kb < 0 ? empty_entry() : entry(pictures(2, 16, 16, u32(200 + n))));
                  e.push_back(entry(demo_floor()));
                  if (n == kSortieWithStream) {
                      std::vector<Bytes> frames;
                      for (int phase = 0; phase < 3; phase++)
                          frames.push_back(ipu_test_frame(IpuPattern::Bars, 96, 64, phase));
                      e.push_back(entry(ipu_encode_stream(frames, 96, 64)));
                  }
                  return pack(std::move(e));
              });
    }

    // ---- endings ----
    a.add(ending_model_pack, DiscKind::pack, kEndModel1, end_of(kEndPicture), "ending models and picture", [] {
        return pack({entry(scenes_disc_model(kEndingModelParts, true)), entry(pictures(2, 16, 16, 1082)),
                     entry(scenes_disc_model(kEndingModelParts, true)), entry(pictures(2, 16, 16, 1083)),
                     entry(ending_2d_sheet(1084))});
    });
    a.add(campaign_end_model_pack, DiscKind::pack, kCampaignEndModel, end_of(kCampaignEndTextures),
          "campaign ending set piece", [] {
              return pack({entry(scenes_disc_model(set_piece_parts(7), true)), entry(pictures(2, 16, 16, 1080))});
          });
    a.file(campaign_end_picture_file, kCampaignEndPicture, "campaign ending picture",
           [] { return ending_2d_sheet(1081); }, 0x01250800);
    for (s32 i = 0; i < kEndPictures; i++) {
        const u32 at = kEndPictureStart + u32(i) * kEndPictureStep;
        a.melt(campaign_end_tm2_ptr[i], at, "campaign ending slide picture",
               [i] { return ending_slide(i, u32(1070 + i)); }, at + kEndPictureStep);
    }

    // ---- opening and title ----
    a.file(716, kSceneScratch2, "opening caption", [] { return picture(64, 32, 716); });
    a.file(717, kOpeningPicture1, "opening page 8", [] { return picture(64, 32, 717); });
    a.file(79, kOpeningPicture2, "opening pages 5 and 6", [] { return pictures(2, 32, 32, 79); });
    a.file(25, kOpenMechModel, "opening mech model", [] { return scenes_disc_model(kScenesDiscMechParts, true); });
    a.file(55, kOpenMechTextures, "opening mech textures", [] { return pictures(2, 16, 16, 55); });
    a.file(50, kOpenMechMotion, "opening mech motion", [] { return filler(4096, 50); });
    a.file(24, kTitleMechModel, "title mech model", [] { return scenes_disc_model(kScenesDiscMechParts, true); });
    a.file(54, kTitleMechTextures, "title mech textures",
           [] { return pictures(kScenesDiscTitleMechPictures, 16, 16, 54); });
    a.file(51, kTitleMechMotion, "title mech motion", [] { return filler(4096, 51); });
    a.file(554, kTitlePack, "title pack", [] { return pictures(kScenesDiscTitlePictures, 32, 32, 554); });
    const s32 piece_models[3] = {47, 48, 49}, piece_textures[3] = {76, 77, 78};
    for (s32 k = 0; k < 3; k++) {
        a.file(piece_models[k], kOpenSetPiece[k][0], "opening set piece model",
               [] { return scenes_disc_model(kScenesDiscSetPieceParts, true); });
        a.file(piece_textures[k], kOpenSetPiece[k][1], "opening set piece textures",
               [k] { return pictures(2, 16, 16, u32(76 + k)); });
    }
}
