#include "tools/lib/disc_stage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "tools/lib/disc_units.h"
#include "tools/lib/model_write.h"
#include "tools/lib/stage_scenery.h"
#include "tools/lib/tim2_write.h"
#include "weapons/effects/stage_strips.h"

namespace kxtools {

namespace {

// Slot 0 of stage 0: a kept part at the centre, "m04" and a plain part far
// off to the side (culled, except "m04" in slot 0), "n04", and the two
// parts that vanish above an eye height.
const std::vector<DiscStagePart> kStage0Slot0 = {
    {"a00", {0, 20, 0}, 20},        {"m04", {-7000, 20, 0}, 20}, {"a02", {7000, 20, 0}, 20},
    {"n04", {-60, 10, 60}, 10},     {"x00", {60, 40, 0}, 15},    {"x01", {-60, 40, 0}, 15},
};
// Stage 2: a layer in each of slots 0 to 3 (slot 3 is drawn additively).
const std::vector<DiscStagePart> kStage2[4] = {
    {{"a00", {-40, 10, 0}, 10}},
    {{"b00", {0, 80, 300}, 60}},
    {{"c00", {40, 10, 0}, 10}, {"c01", {9000, 10, 0}, 10}},
    {{"d00", {0, 30, -20}, 30}},
};
// Stage 6: an 'n' part in the middle of slot 0 (it and the parts after it
// take fog set 1).
const std::vector<DiscStagePart> kStage6Slot0 = {
    {"a00", {-60, 20, 200}, 20}, {"n01", {0, 20, 200}, 20}, {"a02", {60, 20, 200}, 20},
};
// Stage 11: parts just outside the range at their depth, kept only by the
// stage's larger culling radii.
const std::vector<DiscStagePart> kStage11Slot0 = {
    {"a00", {0, 20, 0}, 20},
};

// Group 3 of stages 10, 14, 15 and 16: the parts the prop lights draw
// (stage 14: parts 5 and 7 bodies, 6 and 8 spinning off their axis, 9 the
// light strip's part; stage 15: 2, 3, 6; stage 16: 7, 8; stage 10: 3), boxes
// big enough to see at the rows' distances; the others small fillers.
std::vector<DiscStagePart> prop_parts(int stage) {
    std::vector<DiscStagePart> p;
    const int count = stage == 14 ? 10 : stage == 15 ? 7 : stage == 16 ? 9 : 4;
    static const char* names[10] = {"p00", "p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09"};
    for (int i = 0; i < count; i++) p.push_back({names[i], {0, 0, 0}, 4});
    auto set = [&](int i, float x, float y, float z, float half) { p[std::size_t(i)] = {names[i], {x, y, z}, half}; };
    if (stage == 14) {
        set(5, 0, 0, 0, 60);
        set(6, 160, 0, 0, 40);
        set(7, 0, 0, 0, 250);
        set(8, 600, 0, 0, 150);
        set(9, -120, 0, 450, 30);
    } else if (stage == 15) {
        set(2, 0, 0, 0, 60);
        set(3, 0, 0, 0, 60);
        set(6, 0, 0, 1500, 120);
    } else if (stage == 16) {
        set(7, 0, 0, 1500, 120);
        set(8, 300, 100, 1500, 80);
    } else {
        set(3, 0, 60, 0, 30);
    }
    return p;
}

const float kColours[4][4] = {{200, 120, 60, 128}, {60, 200, 120, 128}, {120, 60, 200, 128}, {200, 200, 80, 128}};

// The set-object models (slot 4) of the stages whose props the tests look
// at, in the order of the game's prop rows for R rows: parts 0 to R - 1
// the props (a 20-unit cube on the ground, the size of the prop's hit box),
// R to 2R - 1 their broken models (a low slab), then two debris pieces per
// row (small blocks on top of the prop).
int prop_rows(int stage) { return stage == 0 ? 10 : stage == 20 ? 4 : 0; }

const std::vector<std::uint8_t>* prop_model(int stage) {
    static std::map<int, std::vector<std::uint8_t>> cache;
    const int rows = prop_rows(stage);
    if (rows == 0) return nullptr;
    auto it = cache.find(stage);
    if (it != cache.end()) return &it->second;
    PmfModelDesc m;
    m.texture_use = true;
    auto add = [&m](const char* name, float x, float y, float z, float hx, float hy, float hz, int colour) {
        PmfPartDesc p;
        p.program = 3;
        const float c[3] = {x, y, z}, h[3] = {hx, hy, hz};
        p.entries = {{-1, 0, 0, 1}, pmf_box_entry(c, h, 3, kColours[colour % 4])};
        p.name = name;
        p.has_sphere = true;
        p.sphere[0] = x;
        p.sphere[1] = y;
        p.sphere[2] = z;
        p.sphere[3] = std::max(hx, std::max(hy, hz)) * 1.7320508f;
        m.parts.push_back(p);
    };
    for (int r = 0; r < rows; r++) add("prop", 0, 10, 0, 10, 10, 10, r);
    for (int r = 0; r < rows; r++) add("broken", 0, 3, 0, 10, 3, 10, r + 1);
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < 2; k++) add("debris", k ? 5.0f : -5.0f, 24, 0, 4, 4, 4, r + 2 + k);
    m.materials = {0};
    m.textures = {{0, 1, 63, 63, 0, 0}};
    return &cache.emplace(stage, pmf_write(m)).first->second;
}

}  // namespace

std::vector<DiscStagePart> disc_stage_parts(int stage, int k) {
    if (stage == 0 && k == 0) return kStage0Slot0;
    if (stage == 2 && k >= 0 && k < 4) return kStage2[k];
    if (stage == 6 && k == 0) return kStage6Slot0;
    if (stage == 11 && k == 0) return kStage11Slot0;
    if (k == 3 && (stage == 10 || (stage >= 14 && stage <= 16))) return prop_parts(stage);
    return {};
}

const std::vector<std::uint8_t>* disc_stage_model(int stage, int k) {
    if (k == 3 && prop_rows(stage)) return prop_model(stage);
    static std::map<std::pair<int, int>, std::vector<std::uint8_t>> cache;
    const std::vector<DiscStagePart> parts = disc_stage_parts(stage, k);
    const bool space = stage >= 12 && stage <= 16;
    // Slot 0 of a ground stage carries its scenery beside the named parts
    // (before them on stage 6, whose parts from the 'n' one on take the
    // second fog set); slot 1 of a space stage, drawn about the followed
    // unit, the star sky.
    const bool scenery = (k == 0 && !space) || (k == 1 && space);
    if (parts.empty() && !scenery) return nullptr;
    auto it = cache.find({stage, k});
    if (it != cache.end()) return &it->second;
    PmfModelDesc m;
    m.texture_use = true;
    if (k == 1 && space) m.parts.push_back(space_sky_part(stage));
    if (k == 0 && stage == 6) m.parts.push_back(stage_scenery_part(stage));
    for (std::size_t i = 0; i < parts.size(); i++) {
        const DiscStagePart& d = parts[i];
        PmfPartDesc p;
        p.program = 3;
        const float h[3] = {d.half, d.half, d.half};
        p.entries = {{-1, 0, 0, 1}, pmf_box_entry(d.centre, h, 3, kColours[(i + std::size_t(k)) % 4])};
        p.name = d.name;
        p.has_sphere = true;
        for (int j = 0; j < 3; j++) p.sphere[j] = d.centre[j];
        p.sphere[3] = d.half * 1.7320508f;
        m.parts.push_back(p);
    }
    if (k == 0 && !space && stage != 6) m.parts.push_back(stage_scenery_part(stage));
    m.materials = {0};
    m.textures = {{0, 1, 63, 63, 0, 0}};
    return &cache.emplace(std::make_pair(stage, k), pmf_write(m)).first->second;
}

namespace {

// The texels the game's stage strips take (weapons/effects/stage_strips.h).
void add(std::vector<DiscFxCell>* cells, const StageStripTexels& r, DiscFxLook look) {
    cells->push_back({u16(r.u0), u16(r.v0), u16(r.u1), u16(r.v1), look});
}

// Word 0 or 1 of a stage with effects on its texture, each cell a soft
// picture of what it is (0xAABBGGRR). The backdrop draws its dust, sun and
// glare additively: the dust a pale mote, the sun a white-yellow disc going
// orange to its rim, the glare a wide pale veil whose colour fades to black
// while its alpha stays above the glare's alpha test (its rim adds nothing).
std::vector<DiscFxCell> stage_word_cells(int stage, int word) {
    std::vector<DiscFxCell> c;
    const int star_word = stage >= 15 ? 1 : 0;   // the word the space backdrop draws with
    if (stage >= 12 && word == star_word) {
        c.push_back({8, 108, 24, 125, {0x80d0d8e0u, 0x00000000u, DiscFxShape::blob}});   // the dust mote
        add(&c, ::kSunDiscTexels, {0x80e0f8ffu, 0x002080ffu, DiscFxShape::blob});
        add(&c, ::kGlareTexels, {0x80a0c8e0u, 0x60000000u, DiscFxShape::blob});
    }
    if (stage == 14 && word == 0) {
        c.push_back({115, 106, 127, 118, {0x804060ffu, 0x00000000u, DiscFxShape::blob}});   // the signal light
        add(&c, ::kLightStripTexels, {0x80f0f0f0u, 0x00000000u, DiscFxShape::strip});
        add(&c, ::kFrameStripTexels, {0x80a8a8a8u, 0x00000000u, DiscFxShape::strip});
    }
    if (stage == 14 && word == 1) add(&c, ::kBeaconTexels, {0x8030c0ffu, 0x00000000u, DiscFxShape::blob});
    return c;
}

// The stages whose texture word 0 holds the ambient sprites' frames and
// nothing else (stages 15 and 16 draw their backdrop with word 1).
bool ambient_word(int stage) { return (stage >= 9 && stage <= 11) || stage == 15 || stage == 16; }

// The ambient sprites' frames: distant glints, drawn additively, so each
// frame is a soft glow on clear black. A 12-frame sequence swells from a
// spark to a full glow and dies away, the 6-frame one flickers once; on the
// ground stages 42 x 42 cells 0 to 17 in rows of six from v = 2, in space
// 32 x 32 cells 18 to 29 in rows of four.
std::vector<DiscFxCell> ambient_cells(int stage) {
    const bool space = stage >= 12;
    // Pale blue-white on the ground stages' black sky, warmer among the stars.
    const float tint[3] = {space ? 1.0f : 0.82f, space ? 0.94f : 0.9f, space ? 0.8f : 1.0f};
    auto look = [&](float strength) {
        u32 core = 0x80000000u;
        for (int ch = 0; ch < 3; ch++) core |= u32(std::lround(255.0f * tint[ch] * strength)) << (8 * ch);
        return DiscFxLook{core, 0x00000000u, DiscFxShape::blob};
    };
    // Strength and reach by frame: six strengths, so six looks.
    static const float kLong[12][2] = {{0.25f, 0.3f}, {0.45f, 0.45f}, {0.65f, 0.6f}, {0.85f, 0.75f},
                                       {1.0f, 0.9f},  {1.0f, 1.0f},   {0.85f, 1.0f}, {0.65f, 0.9f},
                                       {0.45f, 0.8f}, {0.3f, 0.7f},   {0.25f, 0.55f}, {0.25f, 0.4f}};
    static const float kShort[6][2] = {{0.45f, 0.4f}, {0.85f, 0.7f}, {1.0f, 0.85f}, {0.65f, 0.7f}, {0.3f, 0.5f}, {0.25f, 0.35f}};
    std::vector<DiscFxCell> c;
    if (!space) {
        for (int k = 0; k < 18; k++) {
            const int u = 42 * (k % 6), v = 2 + 42 * (k / 6);
            const float* f = k < 12 ? kLong[k] : kShort[k - 12];
            c.push_back({u16(u), u16(v), u16(u + 41), u16(v + 41), look(f[0]), f[1]});
        }
    } else {
        for (int k = 0; k < 12; k++) {
            const int u = 32 * (k % 4), v = 32 * (k / 4);
            c.push_back({u16(u), u16(v), u16(u + 31), u16(v + 31), look(kLong[k][0]), kLong[k][1]});
        }
    }
    return c;
}

}  // namespace

std::vector<DiscFxCell> disc_ambient_cells(int stage) { return ambient_word(stage) ? ambient_cells(stage) : std::vector<DiscFxCell>{}; }

std::vector<DiscFxCell> disc_stage_word_cells(int stage, int word) { return stage_word_cells(stage, word); }

const std::vector<std::uint8_t>* disc_stage_textures(int stage, int k) {
    // Stage 15's set-object textures: a third record for the mirrors' reflection.
    if (k == 3 && stage == 15) {
        static const std::vector<std::uint8_t> mirrors = tim2_pack_write(
            {disc_labelled_sheet(64, {}), disc_labelled_sheet(64, {}),
             // the two reflection cells: a pale blue-white sheen across them
             disc_effect_picture(128, {{0, 0, 127, 63, {0x80f0e0d0u, 0x40a08070u, DiscFxShape::strip}},
                                       {128, 64, 255, 127, {0x80f0e0d0u, 0x40a08070u, DiscFxShape::strip}}})});
        return &mirrors;
    }
    if (k != 0 || !(stage >= 9 && stage <= 16)) return nullptr;
    static std::map<int, std::vector<std::uint8_t>> cache;
    auto it = cache.find(stage);
    if (it != cache.end()) return &it->second;
    std::vector<std::vector<std::uint8_t>> pics = {
        disc_effect_picture(256, ambient_word(stage) ? ambient_cells(stage) : stage_word_cells(stage, 0)),
        disc_effect_picture(256, stage_word_cells(stage, 1))};
    return &cache.emplace(stage, tim2_pack_write(pics)).first->second;
}

}  // namespace kxtools
