#include "tools/lib/disc_units.h"
#include "tools/lib/disc_brontar.h"
#include "tools/lib/cockpit_picture.h"
#include "tools/lib/disc_shells.h"
#include "tools/lib/disc_ships.h"
#include "tools/lib/disc_stage.h"
#include "tools/lib/language_picture.h"
#include "tools/lib/menu_sheets.h"
#include "tools/lib/result_sheets.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include "services/load_tables.h"
#include "world/stage.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/hit_write.h"
#include "tools/lib/disc_spacetypes.h"
#include "tools/lib/disc_unittypes.h"
#include "tools/lib/disc_unittypes3.h"
#include "tools/lib/disc_unittypes6.h"
#include "tools/lib/disc_unittypes7.h"
#include "tools/lib/disc_unittypes10.h"
#include "tools/lib/disc_unittypes11.h"
#include "tools/lib/disc_unittypes12.h"
#include "tools/lib/disc_unittypes13.h"
#include "tools/lib/disc_unittypes18.h"
#include "tools/lib/disc_unittypes16.h"
#include "tools/lib/disc_unittypes17.h"
#include "tools/lib/disc_unittypes8.h"
#include "tools/lib/disc_unittypes9.h"
#include "tools/lib/disc_unittypes2.h"
#include "tools/lib/disc_unittypes4.h"
#include "tools/lib/disc_unittypes5.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "world/camera.h"
#include "world/pose.h"
#include "tools/lib/disc_motion.h"
#include "tools/lib/ipu_encode.h"
#include "tools/lib/model_write.h"
#include "tools/lib/tim2_write.h"

namespace {

using Bytes = std::vector<u8>;
using namespace kxtools;

// Where the loaders put the files (the regions of services/load_map.h).
constexpr u32 kUnitTextures = 0x013F9800, kUnitTexturesEnd = 0x014B3800;
constexpr u32 kBattleMotions = 0x014B3800, kBattleMotionsEnd = 0x016CF800;
constexpr u32 kStandbyMotions = 0x01369800, kStandbyMotionsEnd = 0x013F9800;
constexpr u32 kEnemyModels = 0x016CF800, kEnemyTexturesEnd = 0x0176D800;
constexpr u32 kEffectModels = 0x00BA8000, kEffectModelsEnd = 0x00BBE800;
constexpr u32 kEffectTextures = 0x00BBE800, kEffectTexturesEnd = 0x00C13800;
constexpr u32 kHitData = 0x00E73800, kHitDataEnd = 0x00F35800;
constexpr u32 kStageModels = 0x01772800, kStageModelsEnd = 0x01842800;
constexpr u32 kCockpit = 0x019DA800, kCockpitEnd = 0x01A54800;
constexpr u32 kIcons = 0x0176D800, kIconsEnd = 0x01772800;
constexpr u32 kResults = 0x01A54800, kResultsEnd = 0x01A65C00;
constexpr u32 kFaces_ = 0x01A65C00, kFacesEnd = 0x01AC8C00;
constexpr u32 kScratch = 0x00C13800, kBasicEnd = 0x00CD3800, kScratchEnd = 0x00D93800;
constexpr u32 kBasicPicture = 0x00CD3800;
constexpr u32 kGameOver = 0x00F55800, kGameOverEnd = 0x013F9800;
constexpr u32 kEnemyMotion = 0x01D5EC00, kEnemyMotionEnd = 0x01D90800;

void put32(Bytes& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
void put16(Bytes& b, std::size_t at, u16 v) { std::memcpy(b.data() + at, &v, 2); }
void putf(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

Bytes picture(int type, int w, int h, u32 tone = 0x9c9c9cu) {
    const int colours = type == TIM2_4BIT ? 16 : type == TIM2_8BIT ? 256 : 0;
    return tim2_write(tim2_calm(type, w, h, 1, 3, colours, tone));
}

// A cached generator: each distinct file content is made once.
template <class Key, class Make>
const Bytes& cached(std::map<Key, Bytes>& cache, const Key& key, Make make) {
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

// ---- unit packs -----------------------------------------------------------------------------

// The units' colour areas: the team packs' pictures are a 4 x 4 grid of flat
// cells with a panel line round each, the first eight cells one area each
// (repeated in the lower half); a face takes its area's whole cell, so its
// edges carry the cell's panel line.
enum Area : int { kMain, kLight, kDark, kAccent, kVisor, kGun, kTrim, kGlow };
constexpr int kAreas = 8;
void area_uv(int area, float uv[4]) {
    const int col = area % 4, row = area / 4;
    uv[0] = float(col) / 4.0f;
    uv[1] = float(row) / 4.0f;
    uv[2] = float(col + 1) / 4.0f;
    uv[3] = float(row + 1) / 4.0f;
}

// Side colours: team 0 blue-grey armour with white plates and red trim,
// team 1 red-grey with yellow plates and dark grey trim.
constexpr u8 kTeamColours[2][kAreas][3] = {
    {{96, 116, 150}, {222, 226, 232}, {46, 52, 64}, {196, 42, 36}, {110, 220, 255}, {74, 78, 86}, {138, 156, 186}, {236, 150, 48}},
    {{152, 98, 90}, {230, 198, 64}, {62, 50, 46}, {70, 72, 80}, {130, 255, 150}, {80, 76, 72}, {184, 130, 118}, {236, 150, 48}},
};

// Index of texel (x, y) of a w x h team picture: the cell's area, or its
// panel-line shade (area + 8) on the cell's border and across the middle of
// the armour cells.
int unit_texel(int x, int y, int w, int h) {
    const int cw = w / 4, ch = h / 4;
    const int cell = (y / ch) * 4 + x / cw, area = cell % kAreas;
    const int cx = x % cw, cy = y % ch;
    const bool line = cx == 0 || cy == 0 || ((area == kMain || area == kTrim) && cy == ch / 2);
    return line ? area + kAreas : area;
}

Bytes unit_picture(s32 team, int w, int h) {
    Tim2Picture p;
    p.type = team ? TIM2_4BIT : TIM2_8BIT;
    p.width = w;
    p.height = h;
    p.levels = 1;
    p.clut_type = 3;
    p.colours = team ? 16 : 256;
    const std::uint32_t bytes = tim2_level_bytes(p.type, w, h);
    p.pixels.assign(bytes, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int v = unit_texel(x, y, w, h);
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            if (team) p.pixels[i / 2] |= u8((v & 15) << ((i & 1) * 4));
            else p.pixels[i] = u8(v);
        }
    p.level_bytes = {bytes};
    p.clut.assign(std::size_t(p.colours) * 4, 0);
    for (int i = 0; i < p.colours; i++) {
        const u8* c = kTeamColours[team ? 1 : 0][i % kAreas];
        const int shade = (i % 16) >= kAreas ? 60 : 100;   // panel lines 60% as bright
        const u32 rgba = u32(c[0] * shade / 100) | u32(c[1] * shade / 100) << 8 | u32(c[2] * shade / 100) << 16 |
                         0x80000000u;
        const unsigned pos = team ? unsigned(i) : csm1_position(unsigned(i));
        put32(p.clut, 4 * std::size_t(pos), rgba);
    }
    return tim2_write(p);
}

// A unit model's part: its offset from the parent node and the blocks drawn
// round its node, each a (tapered) box in one colour area.
struct Block {
    float c[3], h[3];
    float top[2] = {1.0f, 1.0f};   // the +Y face's share of the half widths (X, Z)
    float shift = 0.0f;            // of the +Y face along Z
    int area = kMain;
    const float (*corners)[3] = nullptr;   // eight corners instead of the box (pmf_block_entry)
    unsigned faces = 0x3f;                 // the faces drawn (pmf_block_entry's bits)
    Block hide(unsigned mask) const {
        Block b = *this;
        b.faces &= ~mask;
        return b;
    }
};
// Face bits: hidden faces (inside another block) are left out.
constexpr unsigned kNegX = 1, kPosX = 2, kDown = 4, kUp = 8, kBack = 16, kFront = 32;
struct FigurePart {
    float offset[3];
    std::vector<Block> blocks;
};
Block blk(float cx, float cy, float cz, float hx, float hy, float hz, int area, float tx = 1.0f, float tz = 1.0f,
          float shift = 0.0f) {
    Block b;
    b.c[0] = cx, b.c[1] = cy, b.c[2] = cz;
    b.h[0] = hx, b.h[1] = hy, b.h[2] = hz;
    b.top[0] = tx, b.top[1] = tz;
    b.shift = shift;
    b.area = area;
    return b;
}
FigurePart one_box(const float (&offset)[3], const float (&c)[3], const float (&h)[3], int area) {
    return {{offset[0], offset[1], offset[2]}, {blk(c[0], c[1], c[2], h[0], h[1], h[2], area)}};
}

// ---- mechs ---------------------------------------------------------------------------------

// A mech's proportions. The packed motions (tools/lib/disc_motion.*) hold the
// root mech_motion_root() above the ground and put the feet at the sole
// height (PlHeightData); the IK bends the legs and arms to them. Every type
// stands on the one skeleton the motions, reaches and hit shapes are tuned
// to, made at legs (thigh 7, shin 6) and arms (upper arm 7, forearm 6) 13
// long and lowered by the motions' scale; the hip joints stand a leg above
// the sole (so a straight leg puts the foot on the stand's foot point).
// Scaling a type's limbs by PlFootLength and PlHandLength moves its strikes,
// shots and feet away from what its moves are tuned to, so the figures keep
// one size. The head's top is 0.85 times type 0x01's ground camera look-at
// height: the look-at point stays above the head, so the camera looks over
// the unit at its target. The body above the hip joints fills the rest (16
// at scale 1); the limbs' thickness follows the motions' scale.
constexpr float kLimb = 13.0f, kBodyAboveHip = 16.0f, kHeadOfLookAt = 0.85f;
struct MechScale {
    float root;            // the motions' root height
    float limb;            // the motions' scale
    float leg, arm;        // leg and arm lengths
    float hip;             // height of the hip joints above the ground
    float body;            // scale of everything above the hips
    float height;          // of the head's top
};
MechScale mech_scale(s32 type) {
    MechScale s;
    const float sole = PlHeightData[type][1];
    s.root = mech_motion_root();
    s.limb = mech_motion_scale();
    s.leg = kLimb * s.limb;
    s.arm = kLimb * s.limb;
    s.hip = sole + s.leg;
    s.height = kHeadOfLookAt * CameraParamTbl[0x01][2];
    s.body = (s.height - s.hip) / kBodyAboveHip;
    return s;
}

// Part n of the mech figure of type `type` (19 skeleton nodes: 0 root, 1
// waist, 2 chest, 3 to 6 and 7 to 10 the shoulders, upper arms, forearms and
// hands, 11 head, 12 hips, 13 to 15 and 16 to 18 the thighs, shins and feet;
// +Z is forward). The right hand (10) holds the rifle pointing forward.
FigurePart mech_part(s32 type, int n) {
    const MechScale m = mech_scale(type);
    const float b = m.body, leg = m.leg / kLimb, arm = m.arm / kLimb;
    const float thigh = 7.0f * leg, shin = 6.0f * leg, upper = 7.0f * arm, fore = 6.0f * arm;
    const float lw = std::clamp(b, 0.8f * m.limb, 1.1f * m.limb);   // limb thickness
    const float waist_y = m.hip + 2.0f * b - m.root;
    const float side = (n >= 3 && n <= 6) || (n >= 13 && n <= 15) ? 1.0f : -1.0f;
    FigurePart f{};
    auto add = [&](Block k, float sx, float sy, float sz) {
        k.c[0] *= sx, k.c[1] *= sy, k.c[2] *= sz;
        k.h[0] *= sx, k.h[1] *= sy, k.h[2] *= sz;
        k.shift *= sz;
        f.blocks.push_back(k);
    };
    auto set = [&](float x, float y, float z) { f.offset[0] = x, f.offset[1] = y, f.offset[2] = z; };
    switch (n) {
    case 0:   // the root: a small core inside the body
        set(0, m.root, 0);
        add(blk(0, 0, 0, 0.3f, 0.3f, 0.3f, kDark), 1, 1, 1);
        break;
    case 1:   // waist: the abdomen's frame and its front plate
        set(0, waist_y, 0);
        add(blk(0, 1.8f, 0, 2.6f, 1.8f, 2.0f, kDark).hide(kUp | kDown), b, b, b);
        add(blk(0, 1.6f, 2.0f, 1.8f, 1.2f, 0.4f, kTrim, 0.8f, 1.0f).hide(kBack), b, b, b);
        break;
    case 2:   // chest, chest plate and its stripe, the backpack and its thrusters
        set(0, 4.0f * b, 0);
        add(blk(0, 3.0f, 0.2f, 4.4f, 3.0f, 3.2f, kMain, 1.2f, 1.0f).hide(kDown), b, b, b);
        add(blk(0, 3.8f, 3.3f, 3.0f, 1.9f, 0.5f, kLight, 1.1f, 1.0f, -0.3f).hide(kBack), b, b, b);
        add(blk(0, 1.0f, 3.2f, 1.4f, 0.4f, 0.3f, kAccent).hide(kBack | kUp | kDown), b, b, b);
        add(blk(0, 3.4f, -4.3f, 3.4f, 2.8f, 1.3f, kTrim, 0.9f, 0.8f).hide(kFront), b, b, b);
        add(blk(1.7f, 0.2f, -4.6f, 0.9f, 0.9f, 0.9f, kGlow, 1.2f, 1.2f).hide(kUp | kFront | kBack), b, b, b);
        add(blk(-1.7f, 0.2f, -4.6f, 0.9f, 0.9f, 0.9f, kGlow, 1.2f, 1.2f).hide(kUp | kFront | kBack), b, b, b);
        break;
    case 3:
    case 7:   // shoulder armour with a plate on its outer side
        set(side * 7.0f * b, 6.0f * b, 0);
        add(blk(0, 0.3f, 0, 2.3f, 2.0f, 2.5f, kMain, 0.75f, 0.8f).hide(kDown), b, b, b);
        add(blk(side * 2.4f, 0, 0, 0.3f, 1.4f, 1.9f, kLight).hide(side > 0 ? kNegX : kPosX), b, b, b);
        break;
    case 4:
    case 8:   // upper arm
        set(side * 0.5f * b, -1.0f * b, 0);
        add(blk(0, -3.5f, 0, 1.2f, 3.5f, 1.2f, kDark, 1.15f, 1.15f).hide(kUp | kDown), lw, arm, lw);
        break;
    case 5:
    case 9:   // forearm, thick at the wrist, an armour plate outside
        set(0, -upper, 0);
        add(blk(0, -3.0f, 0.2f, 1.7f, 3.0f, 1.8f, kMain, 0.8f, 0.8f).hide(kUp), lw, arm, lw);
        add(blk(side * 1.8f, -3.2f, 0.2f, 0.3f, 2.2f, 1.3f, kLight).hide(side > 0 ? kNegX : kPosX), lw, arm, lw);
        break;
    case 6:
    case 10: {   // hand; the right one grips the rifle (sized with the arm)
        set(0, -fore, 0);
        const float g = m.limb;
        add(blk(0, -1.0f, 0.2f, 1.0f, 1.1f, 1.1f, kDark).hide(kUp), g, g, g);
        if (n == 10) {
            add(blk(0, -1.3f, 2.6f, 0.7f, 0.9f, 3.4f, kGun), g, g, g);
            add(blk(0, -0.9f, 7.4f, 0.35f, 0.35f, 1.6f, kGun).hide(kBack), g, g, g);
            add(blk(0, -2.7f, 2.0f, 0.4f, 0.8f, 0.6f, kDark).hide(kUp), g, g, g);
        }
        break;
    }
    case 11:   // head: a helmet with a visor and a crest
        set(0, 6.4f * b, 0);
        add(blk(0, 1.6f, 0.3f, 1.5f, 1.5f, 1.7f, kMain, 0.8f, 0.8f).hide(kDown), b, b, b);
        add(blk(0, 1.9f, 1.9f, 1.1f, 0.45f, 0.25f, kVisor).hide(kBack), b, b, b);
        add(blk(0, 3.3f, -0.4f, 0.15f, 0.3f, 0.8f, kAccent, 1.0f, 0.6f).hide(kDown), b, b, b);
        break;
    case 12:   // hips: the pelvis and its skirt plates
        set(0, 0, 0);
        add(blk(0, -1.0f, 0, 3.4f, 1.3f, 2.2f, kDark, 1.1f, 1.0f).hide(kUp), b, b, b);
        add(blk(0, -1.6f, 2.4f, 1.6f, 1.4f, 0.3f, kMain, 1.2f, 1.0f, -0.2f).hide(kBack), b, b, b);
        add(blk(3.8f, -1.3f, 0, 0.4f, 1.5f, 1.7f, kTrim).hide(kNegX), b, b, b);
        add(blk(-3.8f, -1.3f, 0, 0.4f, 1.5f, 1.7f, kTrim).hide(kPosX), b, b, b);
        break;
    case 13:
    case 16:   // thigh
        set(side * 3.0f * m.limb, -2.0f * b, 0);
        add(blk(0, -3.5f, 0, 1.5f, 3.5f, 1.7f, kMain, 1.15f, 1.1f).hide(kUp), lw, leg, lw);
        break;
    case 14:
    case 17:   // shin with its knee pad, wide at the ankle
        set(0, -thigh, 0);
        add(blk(0, -3.0f, 0, 1.8f, 3.0f, 2.0f, kMain, 0.8f, 0.8f).hide(kUp), lw, leg, lw);
        add(blk(0, -0.2f, 1.5f, 1.2f, 1.0f, 0.6f, kLight).hide(kBack), lw, std::max(leg, 0.5f), lw);
        break;
    case 15:
    case 18:   // foot: the node at sole height, the sole on the ground
        set(0, -shin, 0);
        add(blk(0, -0.4f, 1.0f, 1.6f, 0.6f, 2.8f, kDark), lw, 1, lw);
        add(blk(0, 0.5f, 1.4f, 1.3f, 0.3f, 1.8f, kMain, 0.8f, 0.7f).hide(kDown), lw, 1, lw);
        break;
    }
    return f;
}

// ---- Brontars --------------------------------------------------------------------------------

// A Brontar kind's size against a mech's, from its camera row: the look-at
// height over a mech's 18.
float brontar_scale(s32 type) { return CameraParamTbl[type % kCamTypes][2] / 18.0f; }

// Part n of a Brontar creature on the 19-node skeleton: a hunched body long
// along Z with a ridge, a head low in front with a jaw and glowing eyes,
// clawed forelegs, thick hind legs and a tail off the hips, everything scaled
// by the kind's size (the root 14 times it, so its feet keep to the ground).
FigurePart brontar_part(s32 type, int n) {
    const float k = brontar_scale(type);
    static const FigurePart kCreature[19] = {
        {{0, 14, 0}, {blk(0, 0, 0, 1.5f, 1.5f, 1.5f, kDark)}},
        {{0, 2, 0}, {blk(0, 1.5f, -1.0f, 4.5f, 2.4f, 4.0f, kMain, 0.9f, 0.9f)}},
        {{0, 4, 0},
         {blk(0, 3.0f, 1.5f, 6.0f, 4.0f, 6.5f, kMain, 0.75f, 0.9f, 1.0f), blk(0, 7.3f, 1.0f, 1.2f, 0.8f, 5.0f, kAccent, 0.4f, 0.8f),
          blk(0, 1.0f, 6.5f, 4.0f, 2.2f, 1.2f, kTrim)}},
        {{7, 6, 0}, {blk(0, 0, 0, 2.8f, 2.8f, 3.0f, kTrim, 0.8f, 0.8f)}},
        {{0.5f, -1, 0}, {blk(0, -3.5f, 0.5f, 2.0f, 3.5f, 2.0f, kMain, 1.2f, 1.2f)}},
        {{0, -7, 0}, {blk(0, -3.0f, 0.5f, 1.6f, 3.0f, 1.6f, kDark, 1.1f, 1.1f)}},
        {{0, -6, 0}, {blk(0, -1.0f, 1.5f, 1.8f, 0.8f, 2.4f, kDark), blk(0, -1.4f, 4.2f, 1.2f, 0.5f, 0.9f, kLight, 0.3f, 0.5f)}},
        {{-7, 6, 0}, {blk(0, 0, 0, 2.8f, 2.8f, 3.0f, kTrim, 0.8f, 0.8f)}},
        {{-0.5f, -1, 0}, {blk(0, -3.5f, 0.5f, 2.0f, 3.5f, 2.0f, kMain, 1.2f, 1.2f)}},
        {{0, -7, 0}, {blk(0, -3.0f, 0.5f, 1.6f, 3.0f, 1.6f, kDark, 1.1f, 1.1f)}},
        {{0, -6, 0}, {blk(0, -1.0f, 1.5f, 1.8f, 0.8f, 2.4f, kDark), blk(0, -1.4f, 4.2f, 1.2f, 0.5f, 0.9f, kLight, 0.3f, 0.5f)}},
        {{0, 5, 7},
         {blk(0, 0.5f, 3.0f, 3.0f, 2.0f, 3.5f, kMain, 0.8f, 0.8f), blk(0, -1.8f, 3.0f, 2.6f, 0.6f, 3.2f, kLight),
          blk(1.6f, 1.2f, 6.2f, 0.6f, 0.4f, 0.3f, kGlow), blk(-1.6f, 1.2f, 6.2f, 0.6f, 0.4f, 0.3f, kGlow)}},
        {{0, 0, 0}, {blk(0, -1.0f, -1.0f, 5.0f, 2.0f, 3.5f, kDark), blk(0, 0, -9.0f, 1.8f, 1.4f, 5.0f, kMain, 0.6f, 1.0f)}},
        {{3.5f, -2, 0}, {blk(0, -3.5f, 0.5f, 2.8f, 3.5f, 3.0f, kMain, 1.2f, 1.2f)}},
        {{0, -7, 0}, {blk(0, -3.0f, -0.5f, 2.0f, 3.0f, 2.2f, kDark, 1.2f, 1.2f)}},
        {{0, -6, 0}, {blk(0, -0.5f, 1.2f, 2.4f, 0.8f, 3.2f, kDark), blk(0, -0.6f, 4.8f, 1.8f, 0.5f, 0.8f, kLight, 0.4f, 0.5f)}},
        {{-3.5f, -2, 0}, {blk(0, -3.5f, 0.5f, 2.8f, 3.5f, 3.0f, kMain, 1.2f, 1.2f)}},
        {{0, -7, 0}, {blk(0, -3.0f, -0.5f, 2.0f, 3.0f, 2.2f, kDark, 1.2f, 1.2f)}},
        {{0, -6, 0}, {blk(0, -0.5f, 1.2f, 2.4f, 0.8f, 3.2f, kDark), blk(0, -0.6f, 4.8f, 1.8f, 0.5f, 0.8f, kLight, 0.4f, 0.5f)}},
    };
    FigurePart f = kCreature[n];
    // The carrier (0x20) keeps its nodes where its hatches and beam mounts
    // are tuned to its fight; only its blocks grow.
    if (type != 0x20)
        for (float& x : f.offset) x *= k;
    for (Block& b : f.blocks) {
        for (float& x : b.c) x *= k;
        for (float& x : b.h) x *= k;
        b.shift *= k;
    }
    return f;
}

// Brontar kind 0x27's net (second list part 0: a flat square 6 across) and
// net piece (part 1: a strand reaching out along z and down, 10 long; the
// piece grows by scaling y and z).
const FigurePart kNetFigure = one_box({0, 0, 0}, {0, 0, 0}, {3.0f, 0.4f, 3.0f}, kLight);
const FigurePart kNetPieceFigure = one_box({0, 0, 0}, {0, -3.0f, 5.0f}, {0.3f, 3.0f, 5.0f}, kLight);
// Brontar type 0x26 walks on two legs that its IK pass bends: node 0 the
// root 34 above the ground, 1 the hip (its height comes from the motion), 2
// the body carrying the mouth, 3 and 6 the hip joints, 4 and 7 the knees 18
// below them, 5 and 8 the feet another 18 down, each about 8 above its sole
// (the kind's foot offset). Standing crouched as its motions pose it (the
// test disc's kHorlakCrouch), the feet rest on flat ground with about 6 of
// reach to spare, so the lower foot across the 30-degree ramp reaches its
// floor while the hip settles. Part 23 is the mouth, drawn at the mouth's
// own matrix.
FigurePart horlak_part(int n) {
    static const FigurePart kHorlak[9] = {
        {{0, 34, 0}, {blk(0, 0, 0, 2.0f, 2.0f, 2.0f, kDark)}},
        {{0, 2, 0}, {blk(0, 2, 0, 8.0f, 3.0f, 6.0f, kDark), blk(0, 1.5f, -9.0f, 3.0f, 2.0f, 4.0f, kMain, 0.6f, 1.0f)}},
        {{0, 4, 0},
         {blk(0, 4, 2, 10.0f, 6.0f, 12.0f, kMain, 0.8f, 0.9f), blk(0, 10.8f, 0, 2.0f, 0.8f, 9.0f, kAccent, 0.4f, 0.8f),
          blk(0, 1.0f, 2.0f, 8.0f, 2.0f, 10.5f, kTrim), blk(5.0f, 6.0f, 13.6f, 1.0f, 0.6f, 0.4f, kGlow),
          blk(-5.0f, 6.0f, 13.6f, 1.0f, 0.6f, 0.4f, kGlow)}},
        {{9, -2, 0}, {blk(0, 0, 0, 3.0f, 3.0f, 3.0f, kTrim)}},
        {{0, -18, 0}, {blk(0, 9, 0, 2.5f, 9.0f, 2.5f, kMain, 1.3f, 1.3f)}},
        {{0, -18, 0}, {blk(0, 5, 1, 3.5f, 13.0f, 4.0f, kDark, 0.7f, 0.7f), blk(0, -7.4f, 4.5f, 3.0f, 0.6f, 1.5f, kLight, 0.5f, 0.5f)}},
        {{-9, -2, 0}, {blk(0, 0, 0, 3.0f, 3.0f, 3.0f, kTrim)}},
        {{0, -18, 0}, {blk(0, 9, 0, 2.5f, 9.0f, 2.5f, kMain, 1.3f, 1.3f)}},
        {{0, -18, 0}, {blk(0, 5, 1, 3.5f, 13.0f, 4.0f, kDark, 0.7f, 0.7f), blk(0, -7.4f, 4.5f, 3.0f, 0.6f, 1.5f, kLight, 0.5f, 0.5f)}},
    };
    return kHorlak[n];
}
const FigurePart kHorlakMouth = {{0, 0, 0}, {blk(0, 0, 2, 3.0f, 2.0f, 4.0f, kDark), blk(0, -1.6f, 3.0f, 2.6f, 0.5f, 3.4f, kLight)}};

// The option-part record of node `node` of a mech or Brontar type.
const OptPartRec* option_part(s32 type, s32 node) {
    const OptPartRec* r = PlOptList(PlOptDataOf(type));
    for (; r && r->node != -1; r++)
        if (r->node == node) return r;
    return nullptr;
}

// The scale of a unit's body: a mech's above the hips, a Brontar's kind size.
float body_scale(s32 type) {
    if (unit_is_mech(type)) return mech_scale(type).body;
    if (unit_is_brontar(type) && type != 0x26) return brontar_scale(type);
    return 1.0f;
}

// An option part's box: plates following a limb (kinds 3, 6, 7, 8) sit at
// the limb's joint and take no offset of their own; the others hang a little
// in front of their node, or behind the backpack on the chest.
FigurePart option_figure(s32 type, const OptPartRec& o) {
    const float s = body_scale(type);
    const bool plate = o.kind == 3 || o.kind == 6 || o.kind == 7 || o.kind == 8;
    if (plate) return one_box({0, 0, 0}, {0, -1.0f * s, 0}, {2.2f * s, 1.2f * s, 2.2f * s}, kTrim);
    float side = o.node % 2 ? 2.5f : -2.5f;
    // Shoulder cannons (kind 5) pair up across the back, the first on one
    // side and the second on the other, so the midpoint of the pair lies on
    // the axis the cannons pitch about.
    if (o.kind == 5) {
        int before = 0;
        for (const OptPartRec* r = PlOptList(PlOptDataOf(type)); r && r->node != -1 && r->node != o.node; r++)
            if (r->kind == 5) before++;
        side = before % 2 ? 2.5f : -2.5f;
    }
    if (o.ref == 2) {
        FigurePart f{{side * s, 2.0f * s, -6.0f * s}, {}};
        f.blocks.push_back(blk(0, 0, -0.5f * s, 1.5f * s, 2.0f * s, 1.0f * s, kGun, 0.8f, 0.8f));
        f.blocks.push_back(blk(0, 1.2f * s, 1.5f * s, 0.4f * s, 0.4f * s, 2.0f * s, kGun));
        return f;
    }
    return one_box({0, 0, 1.5f * s}, {0, 0, 0.5f * s}, {1.0f * s, 1.0f * s, 1.0f * s}, kGun);
}

// A battleship: a hull 60 long (node 0) with its bow, deck, bridge tower and
// engines; turret mounts in two rows on its deck (the nodes on the hull) and
// gun barrels on them (the nodes on other nodes); parts past the type's tree
// are small boxes on the hull.
// The bow: a wedge from the hull's front (z 24) to a stem at z 32.
constexpr float kBow[8][3] = {{-6.5f, -3.0f, 24}, {6.5f, -3.0f, 24}, {-8.0f, 2.2f, 24}, {8.0f, 2.2f, 24},
                              {-0.6f, 0.4f, 32}, {0.6f, 0.4f, 32}, {-0.6f, 2.2f, 32}, {0.6f, 2.2f, 32}};
FigurePart ship_part(s32 type, s32 n) {
    if (n == 0) {
        FigurePart f{{0, 0, 0}, {}};
        f.blocks.push_back(blk(0, -0.4f, -2.0f, 6.5f, 2.6f, 26.0f, kMain, 1.23f, 1.0f));
        Block bow = blk(0, 0, 0, 0, 0, 0, kMain);
        bow.corners = kBow;
        f.blocks.push_back(bow);
        f.blocks.push_back(blk(0, 2.5f, -2.0f, 7.8f, 0.3f, 25.5f, kLight));
        f.blocks.push_back(blk(0, 5.6f, -14.0f, 3.2f, 2.8f, 4.5f, kTrim, 0.8f, 0.8f));
        f.blocks.push_back(blk(0, 10.0f, -15.0f, 2.0f, 1.6f, 2.8f, kMain, 0.9f, 0.8f));
        f.blocks.push_back(blk(0, 10.4f, -12.2f, 1.8f, 0.6f, 0.2f, kVisor));
        f.blocks.push_back(blk(0, 14.0f, -16.0f, 0.2f, 2.4f, 0.2f, kDark));
        f.blocks.push_back(blk(3.5f, -0.2f, -28.8f, 2.0f, 2.0f, 1.0f, kDark));
        f.blocks.push_back(blk(-3.5f, -0.2f, -28.8f, 2.0f, 2.0f, 1.0f, kDark));
        f.blocks.push_back(blk(3.5f, -0.2f, -29.9f, 1.4f, 1.4f, 0.2f, kGlow));
        f.blocks.push_back(blk(-3.5f, -0.2f, -29.9f, 1.4f, 1.4f, 0.2f, kGlow));
        f.blocks.push_back(blk(0, -2.8f, -2.0f, 6.2f, 0.3f, 25.0f, kAccent));
        return f;
    }
    if (n >= BsNodeCount(type)) return one_box({0, 3.5f, 0}, {0, 0, 0}, {1.0f, 1.0f, 1.0f}, kGun);
    if (BsNodeParent(type, n) != 0) {
        FigurePart f{{0, 1.2f, 1.0f}, {}};
        f.blocks.push_back(blk(0, 0, 3.0f, 0.4f, 0.4f, 3.0f, kGun));
        f.blocks.push_back(blk(0, 0, 6.2f, 0.5f, 0.5f, 0.3f, kDark));
        return f;
    }
    int mounts = 0, k = 0;
    for (s32 m = 1; m < BsNodeCount(type); m++)
        if (BsNodeParent(type, m) == 0) {
            if (m < n) k++;
            mounts++;
        }
    const float z = 24.0f - 48.0f * float(k / 2) / float(mounts / 2 + 1);
    FigurePart f{{k % 2 ? 4.5f : -4.5f, 3.5f, z}, {}};
    f.blocks.push_back(blk(0, 0.4f, 0, 2.2f, 0.4f, 2.2f, kDark));
    f.blocks.push_back(blk(0, 1.3f, -0.3f, 1.8f, 0.6f, 2.0f, kMain, 0.7f, 0.7f));
    return f;
}

// Entry of part i in a mech's second list when it is the model of an
// attached part (docs/parts.md), -1 otherwise.
int second_list_part(s32 type, int i) {
    const PlPartsRule& r = kPlPartsRule[type];
    const int k = i - kPlFixedBodyParts - r.extra;
    if (k < 0 || k >= r.second) return -1;
    const bool shield = type == 0x00 || type == 0x02 || type == 0x06 || type == 0x09 || type == 0x0a ||
                        type == 0x0b || type == 0x13 || type == 0x14;
    if (k <= 1) return shield ? k : -1;
    if (k <= 3) return type == 0x13 || type == 0x14 ? k : -1;
    return k == 4 && (type == 0x09 || type == 0x0a) ? k : -1;
}
// Type 0x12's option-part model (its weapon list, parts 26 to 33): parts 6
// and 7 of it are the remote pods, drawn on the pods' own matrices: a body
// with its nose along +Z, centred on the pod; the other six small cubes.
bool option_model_part(s32 type, int i, FigurePart* f) {
    if (type != 0x12) return false;
    const PlPartsRule& r = kPlPartsRule[type];
    const int k = i - kPlFixedBodyParts - r.extra - r.second;
    if (k < 0 || k >= r.weapons) return false;
    *f = k >= 6 ? one_box({0, 0, 0}, {0, 0, 0.5f}, {1.4f, 1.0f, 2.4f}, kTrim)
                : one_box({0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, kGun);
    return true;
}

// The attached parts drawn from the second list, on their own matrix:
// shield whole (a plate), damaged (a smaller plate), the further part, the
// raised part, the hand part (a long bar along Z).
FigurePart attached_figure(int entry) {
    switch (entry) {
    case 0: return one_box({0, 0, 0}, {0, 0, 0}, {0.3f, 2.0f, 1.5f}, kLight);
    case 1: return one_box({0, 0, 0}, {0, 0.4f, 0}, {0.3f, 1.4f, 1.0f}, kLight);
    case 2: return one_box({0, 0, 0}, {0, 0, 0}, {0.4f, 0.8f, 0.4f}, kGun);
    case 3: return one_box({0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 2.0f}, kGun);
    default: return one_box({0, 0, 0}, {0, 0, 0}, {0.25f, 0.25f, 2.2f}, kGun);
    }
}

void add_blocks(PmfPartDesc& p, const FigurePart& f) {
    const float grey[4] = {128, 128, 128, 128};
    for (const Block& b : f.blocks) {
        float uv[4];
        area_uv(b.area, uv);
        if (b.corners) p.entries.push_back(pmf_block_entry(b.corners, uv, 2, grey, b.faces));
        else p.entries.push_back(pmf_taper_entry(b.c, b.h, b.top, b.shift, uv, 2, grey, b.faces));
    }
}

const Bytes& unit_model(s32 type, bool second) {
    static std::map<std::pair<s32, bool>, Bytes> cache;
    return cached(cache, std::make_pair(type, second), [&] {
        PmfModelDesc m;
        m.texture_use = true;
        const float s = body_scale(type);
        for (int i = 0; i < Cp_parts_num[type]; i++) {
            PmfPartDesc p;
            p.program = 1;
            FigurePart f;
            if (unit_is_ship(type)) {
                f = ship_part(type, i);
            } else if (type == 0x27 && i >= 21) {
                f = i == 21 ? kNetFigure : kNetPieceFigure;
            } else if (type == 0x26 && i < 9) {
                f = horlak_part(i);
            } else if (type == 0x26 && i == 23) {
                f = kHorlakMouth;
            } else if (i < 19) {
                f = unit_is_mech(type) ? mech_part(type, i) : brontar_part(type, i);
                if (type == 0x29 && i == 0) f.offset[1] = kBrontar29RootY;
            } else if (const OptPartRec* o = option_part(type, i)) {
                f = option_figure(type, *o);
            } else if (unit_is_mech(type) && option_model_part(type, i, &f)) {
                // f is the option-part model's part
            } else if (unit_is_mech(type) && second_list_part(type, i) >= 0) {
                f = attached_figure(second_list_part(type, i));
            } else {
                const int k = i - 19;
                f = one_box({float(k % 3 - 1) * 3.0f * s, (16.0f + float(k / 3) * 2.0f) * s, -5.0f * s}, {0, 0, -s},
                            {s, s, s}, kGun);
            }
            for (int a = 0; a < 3; a++) p.offset[a] = f.offset[a];
            if (second) p.offset[2] += 0.5f;
            p.entries = {{-1, 0, u32(i % 2), 1}};
            add_blocks(p, f);
            m.parts.push_back(p);
        }
        m.materials = {0, 1};
        m.textures = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}};
        return pmf_write(m);
    });
}

const Bytes& unit_textures(s32 team) {
    static std::map<s32, Bytes> cache;
    return cached(cache, team, [&] { return tim2_pack_write({unit_picture(team, 64, 64), unit_picture(team, 32, 32)}); });
}

DiscContent unit_pack(s32 type, s32 team) {
    DiscContent c;
    const Packing packing = unit_is_mech(type) ? Packing::meltw : unit_is_brontar(type) ? Packing::meltl : Packing::none;
    c.entries.push_back({unit_textures(team), Packing::none, false});
    c.entries.push_back({unit_model(type, false), packing, false});
    if (unit_has_second_model(type)) c.entries.push_back({unit_model(type, true), packing, false});
    return c;
}

// ---- enemies and effects -------------------------------------------------------------------------

// The enemy kinds that only the stand-by scenes load, as coloured boxes
// (eight parts, those past the shape hidden). Kind 7, the walking figure of
// the scenes' walkers (about 3.6 high): part 0 the hips, part 1 the torso
// with the head, parts 2 and 3 one leg's two segments and parts 4 and 5 the
// other's, each segment hanging from the one before (the walkers' draw
// chains them so). Kind 13, the aircraft that lift off: part 0 a fuselage
// along +z with wings and a tail fin.
Bytes standby_enemy_model(s32 kind) {
    PmfModelDesc m;
    m.texture_use = true;
    m.materials = {0};
    m.textures = {{0, 0, 0, 0, 0, 0}};
    const float body[4] = {90, 100, 70, 128}, light[4] = {120, 120, 100, 128}, dark[4] = {60, 70, 50, 128};
    auto part = [&](float ox, float oy, float oz) -> PmfPartDesc& {
        PmfPartDesc p;
        p.program = 0;
        p.offset[0] = ox, p.offset[1] = oy, p.offset[2] = oz;
        m.parts.push_back(p);
        return m.parts.back();
    };
    auto box = [](PmfPartDesc& p, float x, float y, float z, float hx, float hy, float hz, const float* col) {
        const float c[3] = {x, y, z}, h[3] = {hx, hy, hz};
        p.entries.push_back(pmf_box_entry(c, h, 2, col));
    };
    if (kind == 7) {
        box(part(0, 1.7f, 0), 0, 0, 0, 0.45f, 0.2f, 0.3f, dark);              // hips
        PmfPartDesc& torso = part(0, 0.2f, 0);
        box(torso, 0, 0.6f, 0, 0.5f, 0.6f, 0.32f, body);
        box(torso, 0, 1.5f, 0.05f, 0.28f, 0.28f, 0.28f, light);                  // head
        for (float side : {0.25f, -0.25f}) {
            box(part(side, -0.2f, 0), 0, -0.4f, 0, 0.17f, 0.4f, 0.17f, body);   // thigh
            box(part(0, -0.8f, 0), 0, -0.4f, 0, 0.15f, 0.4f, 0.15f, dark);      // shin
        }
    } else {
        PmfPartDesc& hull = part(0, 0, 0);
        box(hull, 0, 0, 0, 1.1f, 0.9f, 5.0f, body);                              // fuselage
        box(hull, 0, 0, -0.5f, 6.0f, 0.2f, 1.6f, light);                          // wings
        box(hull, 0, 1.4f, -4.2f, 0.2f, 1.1f, 0.8f, dark);                        // fin
    }
    while (m.parts.size() < 8) part(0, 0, 0).hidden = true;
    return pmf_write(m);
}

const Bytes& enemy_model(s32 kind) {
    static std::map<s32, Bytes> cache;
    if (kind == 7 || kind == 13) return cached(cache, kind, [&] { return standby_enemy_model(kind); });
    return cached(cache, kind, [&] {
        PmfModelDesc m;
        m.texture_use = true;
        for (int i = 0; i < 8; i++) {
            PmfPartDesc p;
            p.program = 0;
            p.offset[1] = float(i);
            p.offset[0] = float(kind);
            p.entries = {{-1, 0, 0, 1}, {1, 3, 0, 4 + u32(i % 3)}};
            m.parts.push_back(p);
        }
        m.materials = {0};
        m.textures = {{0, 0, 0, 0, 0, 0}};
        return pmf_write(m);
    });
}

// Cube-like parts, a textured one and an untextured one in turn, textured
// with picture `picture` of their group's pack.
Bytes effect_model(int parts, std::uint32_t picture = 0) {
    const PmfModelDesc cube = pmf_cube_desc();
    PmfModelDesc m;
    m.texture_use = true;
    for (int i = 0; i < parts; i++) {
        PmfPartDesc p = cube.parts[std::size_t(i % 2)];
        p.offset[0] = float(i);
        m.parts.push_back(p);
    }
    m.materials = cube.materials;
    m.textures = cube.textures;
    for (PmfTextureDesc& t : m.textures) t.picture = picture;
    return pmf_write(m);
}

// 3 x 5 digits, and the F of the floor mark.
const char* effect_glyph(char c) {
    switch (c) {
        case '0': return "111101101101111";
        case '1': return "010110010010111";
        case '2': return "111001111100111";
        case '3': return "111001111001111";
        case '4': return "101101111001001";
        case '5': return "111100111001111";
        case '6': return "111100111101111";
        case '7': return "111001010010010";
        case '8': return "111101111101111";
        case '9': return "111101111001111";
        case 'F': return "111100110100100";
        default: return "000000000000000";
    }
}

}  // namespace

float mech_head_top(s32 type) { return mech_scale(type).height; }
float mech_chest_height(s32 type) {
    const MechScale m = mech_scale(type);
    return m.hip + 6.0f * m.body;   // the waist 2 above the hips, the chest 4 above the waist
}

const Bytes& disc_unit_model(s32 type) { return unit_model(type, false); }
const Bytes& disc_unit_textures(s32 team) { return unit_textures(team); }

namespace {

// A 256-texel-wide 8-bit picture of `height` rows (px, row by row) with a
// 32-bit CLUT of `colours` (entry order; at most 256 are kept), CSM1 order.
std::vector<std::uint8_t> clut8_picture(int height, std::vector<u8> px, const std::vector<u32>& colours) {
    Tim2Picture p;
    p.type = TIM2_8BIT;
    p.width = 256;
    p.height = height;
    p.clut_type = 3;
    p.colours = 256;
    p.pixels = std::move(px);
    p.level_bytes.push_back(u32(p.pixels.size()));
    p.clut.assign(256 * 4, 0);
    for (std::size_t i = 0; i < colours.size() && i < 256; i++) {
        const unsigned at = csm1_position(unsigned(i));
        for (int k = 0; k < 4; k++) p.clut[at * 4 + k] = u8(colours[i] >> (8 * k));
    }
    return tim2_write(p);
}

std::vector<std::uint8_t> sheet_of(int height, const std::vector<DiscSheetCell>& cells) {
    constexpr int kSize = 256;
    std::vector<u8> px(std::size_t(kSize) * kSize, 0);
    std::vector<u32> colours = {0x00000000u};   // index 0: transparent black
    for (const DiscSheetCell& c : cells) {
        const int u0 = c.u0, v0 = c.v0, u1 = c.u1, v1 = c.v1;
        const std::string& label = c.label;
        // A colour of its own: hues around the wheel, alpha 1.0 (0x80).
        const int n = int(colours.size());
        const int h = (n * 67) % 360;
        auto ch = [&](int off) {
            const int d = std::abs(((h + off) % 360) - 180);
            return u32(std::min(255, std::max(40, (d - 60) * 255 / 60)));
        };
        const u32 r = ch(0), g = ch(120), b = ch(240);
        const u32 rgb = r | g << 8 | b << 16;
        colours.push_back(rgb | 0x80u << 24);
        const u8 body = u8(n);
        for (int v = v0; v <= v1; v++)
            for (int u = u0; u <= u1; u++) px[std::size_t(v) * kSize + u] = body;
        // The label: words on lines, dark on light colours and light on dark.
        const bool light = r * 3 + g * 6 + b > 1200;
        const u8 ink = u8(colours.size());
        colours.push_back(light ? 0x80101010u : 0x80f0f0f0u);
        const int w = u1 - u0 + 1, hgt = v1 - v0 + 1;
        std::vector<std::string> words;
        for (std::size_t a = 0; a < label.size();) {
            std::size_t e = label.find(' ', a);
            if (e == std::string::npos) e = label.size();
            words.push_back(label.substr(a, e - a));
            a = e + 1;
        }
        std::size_t longest = 0;
        for (const std::string& s : words) longest = std::max(longest, s.size());
        int scale = 1;
        while (int(longest) * 4 * (scale + 1) + 2 <= w && int(words.size()) * 6 * (scale + 1) + 2 <= hgt) scale++;
        int y = v0 + 2;
        for (const std::string& s : words) {
            int x = u0 + 2;
            for (char c : s) {
                const char* gl = effect_glyph(c);
                for (int gy = 0; gy < 5; gy++)
                    for (int gx = 0; gx < 3; gx++)
                        if (gl[gy * 3 + gx] == '1')
                            for (int sy = 0; sy < scale; sy++)
                                for (int sx = 0; sx < scale; sx++) {
                                    const int X = x + gx * scale + sx, Y = y + gy * scale + sy;
                                    if (X <= u1 && Y <= v1)
                                        px[std::size_t(Y) * kSize + X] = ink;
                                }
                x += 4 * scale;
            }
            y += 6 * scale;
        }
    }
    px.resize(std::size_t(kSize) * std::size_t(height));
    return clut8_picture(height, std::move(px), colours);
}

}  // namespace

std::vector<std::uint8_t> disc_labelled_sheet(int height, const std::vector<DiscSheetCell>& cells) {
    return sheet_of(height, cells);
}

std::vector<std::uint8_t> disc_effect_picture(int height, const std::vector<DiscFxCell>& cells) {
    constexpr int kSize = 256, kSteps = 16;
    if (height < 1 || height > kSize)
        throw std::out_of_range("effect picture: height " + std::to_string(height) + " is not 1 to 256");
    std::vector<DiscFxLook> looks;
    for (const DiscFxCell& c : cells) {
        if (c.u0 > c.u1 || c.v0 > c.v1 || c.u1 >= kSize || c.v1 >= height || !(c.reach > 0.0f && c.reach <= 1.0f))
            throw std::out_of_range("effect picture: cell (" + std::to_string(c.u0) + ", " + std::to_string(c.v0) +
                                    ")-(" + std::to_string(c.u1) + ", " + std::to_string(c.v1) +
                                    ") does not lie in a 256 x " + std::to_string(height) + " picture");
        bool known = false;
        for (const DiscFxLook& l : looks)
            known = known || (l.core == c.look.core && l.rim == c.look.rim && l.shape == c.look.shape);
        if (!known) looks.push_back(c.look);
    }
    if (1 + looks.size() * kSteps > 256)
        throw std::length_error("effect picture: " + std::to_string(looks.size()) +
                                " looks do not fit a 256-colour CLUT (15 at most)");
    // Index 0 is transparent black; look k takes the 16 entries from
    // 1 + 16 k, its core first and its rim last.
    std::vector<u32> colours(1 + looks.size() * kSteps, 0);
    for (std::size_t k = 0; k < looks.size(); k++)
        for (int s = 0; s < kSteps; s++) {
            const float f = float(s) / float(kSteps - 1);
            // The alpha holds near the core, then eases out to the rim's.
            const float x = std::clamp((f - 0.25f) / 0.75f, 0.0f, 1.0f), g = x * x * (3.0f - 2.0f * x);
            u32 c = 0;
            for (int ch = 0; ch < 4; ch++) {
                const float a = float(looks[k].core >> (8 * ch) & 0xff), b = float(looks[k].rim >> (8 * ch) & 0xff);
                c |= u32(std::lround(a + (b - a) * (ch == 3 ? g : f))) << (8 * ch);
            }
            colours[1 + k * kSteps + std::size_t(s)] = c;
        }
    std::vector<u8> px(std::size_t(kSize) * std::size_t(height), 0);
    for (const DiscFxCell& c : cells) {
        std::size_t look = 0;
        while (!(looks[look].core == c.look.core && looks[look].rim == c.look.rim && looks[look].shape == c.look.shape))
            look++;
        const float w = float(c.u1 - c.u0 + 1), h = float(c.v1 - c.v0 + 1);
        for (int v = c.v0; v <= c.v1; v++)
            for (int u = c.u0; u <= c.u1; u++) {
                const float x = (float(u - c.u0) + 0.5f) / w * 2.0f - 1.0f, y = (float(v - c.v0) + 0.5f) / h * 2.0f - 1.0f;
                float r = std::sqrt(x * x + y * y);
                if (c.look.shape == DiscFxShape::strip && w >= 1.5f * h) r = std::fabs(y);        // across its height
                else if (c.look.shape == DiscFxShape::strip && h >= 1.5f * w) r = std::fabs(x);   // across its width
                r /= c.reach;
                // d: 0 at the middle (a ring's crest), 1 where the cell goes clear
                constexpr float kCrest = 0.72f, kHole = 0.2f;
                const float d = c.look.shape != DiscFxShape::ring ? r
                                : r < kCrest ? (kCrest - r) / (kCrest - kHole)
                                             : (r - kCrest) / (1.0f - kCrest);
                u8& t = px[std::size_t(v) * kSize + std::size_t(u)];
                t = d > 1.0f ? 0 : u8(1 + look * kSteps + std::size_t(std::min(kSteps - 1, int(d * float(kSteps)))));
            }
    }
    return clut8_picture(height, std::move(px), colours);
}

namespace {

// ---- effect textures of group 0 ------------------------------------------------------------------

// Five sheets 256 texels wide (8-bit, 32-bit CLUT: the effect group's
// pictures take the shared CLUT areas, which hold 8-bit CLUTs only), each
// texel rectangle the effect families name a picture of what it is; the rest
// of a sheet is transparent black. Sheets 0 to 3 are 256 high; five such
// pictures would not leave room in the effect texture region (0xBBE800 to
// 0xC13800) for the packs of groups 1 and 2, so sheet 4, whose named
// rectangles all lie in its top 64 rows, is 128 high.
constexpr int kEffectSheetHeight[5] = {256, 256, 256, 256, 128};

constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

// The looks. Smoke, dust and the mist are drawn tinted (grey smoke, the
// stage's ground colour), so they are light and neutral; the rest are drawn
// as they stand and carry their own colours. Every look fades to alpha 0 (or
// nearly) at its rim: nothing at the rim of an added cell, a clear rim on a
// blended one.
constexpr DiscFxLook kFxSmoke = {rgba(236, 236, 236, 0x80), rgba(200, 200, 200, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxDust = {rgba(244, 236, 218, 0x80), rgba(222, 210, 186, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxDustRing = {rgba(244, 236, 218, 0x78), rgba(222, 210, 186, 0), DiscFxShape::ring};
constexpr DiscFxLook kFxMist = {rgba(246, 248, 252, 0x80), rgba(214, 224, 238, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxShadow = {rgba(12, 12, 14, 0x60), rgba(12, 12, 14, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxWater = {rgba(246, 250, 255, 0x80), rgba(150, 196, 240, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxWaterRing = {rgba(236, 246, 255, 0x78), rgba(160, 204, 244, 0), DiscFxShape::ring};
constexpr DiscFxLook kFxFlame = {rgba(255, 226, 150, 0x80), rgba(170, 48, 4, 0x08), DiscFxShape::blob};
constexpr DiscFxLook kFxFlameDeep = {rgba(236, 140, 52, 0x80), rgba(110, 30, 4, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxFireSmoke = {rgba(150, 82, 40, 0x80), rgba(60, 30, 16, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxEmber = {rgba(90, 60, 42, 0x80), rgba(60, 28, 14, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxGlow = {rgba(255, 236, 176, 0x70), rgba(255, 120, 24, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxFlash = {rgba(255, 250, 228, 0x80), rgba(255, 150, 48, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxSpark = {rgba(255, 255, 236, 0x80), rgba(255, 200, 96, 0), DiscFxShape::blob};
constexpr DiscFxLook kFxStreak = {rgba(255, 255, 236, 0x80), rgba(255, 200, 96, 0), DiscFxShape::strip};
constexpr DiscFxLook kFxFlameStreak = {rgba(255, 240, 196, 0x80), rgba(200, 64, 8, 0x08), DiscFxShape::strip};
constexpr DiscFxLook kFxBeamA = {rgba(250, 252, 255, 0x80), rgba(64, 140, 255, 0), DiscFxShape::strip};
constexpr DiscFxLook kFxBeamB = {rgba(255, 250, 250, 0x80), rgba(255, 72, 96, 0), DiscFxShape::strip};
constexpr DiscFxLook kFxMouth = {rgba(255, 250, 255, 0x80), rgba(196, 96, 255, 0), DiscFxShape::strip};
constexpr DiscFxLook kFxSaber = {rgba(255, 255, 255, 0x80), rgba(96, 224, 255, 0), DiscFxShape::strip};
constexpr DiscFxLook kFxSaberRing = {rgba(255, 255, 255, 0x78), rgba(96, 224, 255, 0), DiscFxShape::ring};
constexpr DiscFxLook kFxBarrier = {rgba(240, 255, 250, 0x80), rgba(64, 255, 200, 0), DiscFxShape::strip};
constexpr DiscFxLook kFxElectric = {rgba(250, 250, 255, 0x80), rgba(110, 120, 255, 0), DiscFxShape::blob};

std::vector<DiscFxCell> effect_cells(int tex) {
    std::vector<DiscFxCell> cells;
    auto fill = [&](int u0, int v0, int u1, int v1, const DiscFxLook& look, float reach = 1.0f) {
        cells.push_back({u16(u0), u16(v0), u16(u1), u16(v1), look, reach});
    };
    switch (tex) {
        case 0:   // smoke, dust, the shadow and the water
            // the smoke trail's 16 puffs (32 x 32, band v 64 to 127), a little
            // smaller and larger by turns
            for (int n = 0; n < 16; n++) {
                const int u = 32 * (n % 8), v = 64 + 32 * (n / 8);
                fill(u + 1, v + 1, u + 30, v + 30, kFxSmoke, n % 3 == 0 ? 0.85f : n % 3 == 1 ? 1.0f : 0.92f);
            }
            fill(97, 129, 157, 189, kFxSmoke);      // the explosions' and black smoke's cloud
            fill(33, 129, 62, 190, kFxSmoke);       // the smoke column
            fill(81, 1, 110, 30, kFxSmoke);         // the small puffs of the shots and landings
            fill(113, 1, 142, 30, kFxSmoke);
            fill(41, 33, 78, 62, kFxSmoke);         // the tank smoke
            fill(225, 225, 254, 254, kFxSmoke);     // the catapult smoke
            fill(1, 129, 30, 190, kFxMist);         // the bomb trace's and splash-up's column
            fill(193, 193, 222, 254, kFxDust);      // the sand spray
            fill(145, 1, 206, 62, kFxDustRing);     // the dust ring B
            fill(65, 129, 94, 190, kFxDust);        // the dash cloud
            fill(1, 33, 38, 62, kFxDust);           // the sand storm
            fill(209, 1, 254, 62, kFxDustRing);     // the dust ring A
            fill(1, 1, 62, 30, kFxShadow);          // the drop shadow
            // the water: bubbles, splashes and ripple rings
            fill(193, 129, 254, 190, kFxWater);
            fill(1, 193, 62, 222, kFxWater);
            fill(65, 193, 94, 222, kFxWater);
            fill(97, 193, 126, 254, kFxWater);
            fill(129, 193, 158, 254, kFxWater);
            fill(161, 193, 190, 222, kFxWater);
            fill(161, 129, 190, 190, kFxWater);
            fill(113, 33, 142, 62, kFxWater);
            fill(161, 225, 190, 254, kFxWater);
            fill(65, 225, 94, 254, kFxWaterRing);
            fill(225, 193, 254, 222, kFxWaterRing);
            break;
        case 1:   // the explosion flipbook, 4 x 4 squares of 64: a fireball that
                  // swells, burns down and goes to smoke
            for (int n = 0; n < 16; n++) {
                const int u = 64 * (n % 4), v = 64 * (n / 4);
                const DiscFxLook& l = n < 4 ? kFxFlame : n < 8 ? kFxFlameDeep : n < 12 ? kFxFireSmoke : kFxEmber;
                fill(u + 1, v + 1, u + 62, v + 62, l, std::min(1.0f, 0.55f + 0.075f * float(n)));
            }
            break;
        case 2:   // the explosion flash, beams, the saber glow, the blast and sparks
            fill(1, 1, 62, 62, kFxFlame);           // the explosion flash
            fill(65, 65, 126, 126, kFxFlash);       // the explosion mark's flash
            fill(65, 0, 79, 32, kFxBeamA);          // the beam columns of the two sides
            fill(81, 0, 95, 32, kFxBeamB);
            fill(1, 64, 31, 96, kFxMouth);          // the mouth beam's two bands
            fill(1, 128, 31, 160, kFxMouth);
            fill(33, 129, 62, 158, kFxFlash);       // the layered shot's core and flare, either side
            fill(1, 161, 30, 190, kFxFlash);
            fill(33, 97, 62, 126, kFxFlash);
            fill(1, 97, 30, 126, kFxFlash);
            fill(129, 1, 158, 62, kFxSaber);        // the saber glow's four blade strips
            fill(193, 33, 206, 62, kFxSaber);
            fill(161, 1, 190, 62, kFxSaber);
            fill(241, 33, 254, 63, kFxSaber);
            fill(225, 1, 254, 30, kFxSaberRing);    // and its base rings
            fill(193, 1, 222, 30, kFxSaberRing);
            fill(209, 49, 222, 62, kFxSaberRing);
            fill(65, 129, 126, 190, kFxFlash);      // the explosion blast's flash and flare
            fill(129, 65, 190, 126, kFxFlame);
            fill(33, 161, 46, 190, kFxStreak);      // the spark burst's two streaks
            fill(49, 161, 62, 190, kFxStreak);
            break;
        case 3:   // muzzle flashes, hit marks, sparks, the thruster and barrier
            // the beam muzzle flashes
            for (const auto& b : {std::array<int, 4>{97, 97, 126, 126}, {193, 129, 254, 190}, {161, 129, 190, 158},
                                  {129, 65, 190, 126}, {97, 65, 126, 94}, {193, 65, 254, 126}, {65, 97, 94, 126},
                                  {65, 65, 94, 94}})
                fill(b[0], b[1], b[2], b[3], kFxFlash);
            fill(1, 129, 30, 191, kFxFlameStreak);  // the gun muzzle's tongue
            fill(1, 65, 62, 126, kFxFlash);         // the hit and muzzle flash
            fill(33, 129, 94, 190, kFxFlash);       // the blast mark
            fill(193, 1, 254, 62, kFxFlash);        // the blast mark's and beam clash's flare
            fill(193, 193, 254, 254, kFxFlash);
            fill(97, 129, 126, 158, kFxElectric);   // the beam marks and electric flashes
            fill(97, 161, 126, 190, kFxElectric);
            // the sparks and streaks
            for (const auto& b : {std::array<int, 4>{129, 161, 142, 190}, {161, 161, 174, 190}, {145, 161, 158, 190},
                                  {177, 161, 190, 190}, {177, 49, 190, 62}, {33, 193, 62, 222}, {33, 225, 62, 254},
                                  {65, 193, 94, 254}, {97, 193, 126, 254}, {1, 193, 30, 222}, {1, 225, 30, 254}})
                fill(b[0], b[1], b[2], b[3], kFxSpark);
            fill(97, 1, 126, 62, kFxFlameStreak);   // the thruster flame's streak and tongue
            fill(129, 1, 174, 62, kFxFlame);
            fill(177, 1, 190, 30, kFxFlameStreak);  // the big flame's streak
            fill(65, 33, 94, 62, kFxGlow);          // the thruster's glows
            fill(33, 33, 62, 62, kFxGlow);
            fill(1, 33, 30, 62, kFxGlow);
            fill(177, 33, 182, 46, kFxBarrier);     // the barrier rays of the two sides
            fill(185, 33, 190, 46, kFxBarrier);
            break;
        case 4:   // further flames and the electric balls
            for (int n = 0; n < 8; n += 2) {
                const int u = 64 * (n % 4), v = 64 * (n / 4);
                fill(u + 1, v + 1, u + 62, v + 62, kFxFlame);
            }
            fill(193, 1, 222, 30, kFxElectric);
            break;
        default:
            throw std::out_of_range("effect sheet " + std::to_string(tex) + ": group 0 has sheets 0 to 4");
    }
    return cells;
}

Bytes effect_sheet(int tex) { return disc_effect_picture(kEffectSheetHeight[tex], effect_cells(tex)); }

// ---- effect textures of group 2 --------------------------------------------------------------------

// Texture 0 is the splash crowns' ring: s runs once round the ring, t from
// the outer edge (0) to the inner edge (1). A 16 x 16 32-bit picture (the
// size the group's earlier picture had, so the texture memory layout of the
// other groups stays): the same all the way round, white foam at the outer
// edge going light blue and clear towards the inner edge.
Bytes crown_sheet() {
    constexpr int kW = 16, kH = 16;
    Tim2Picture p;
    p.type = TIM2_32;
    p.width = kW;
    p.height = kH;
    p.pixels.assign(std::size_t(kW) * kH * 4, 0);
    for (int y = 0; y < kH; y++) {
        const float f = float(y) / float(kH - 1), g = f * f * (3.0f - 2.0f * f);
        const u8 c[4] = {u8(std::lround(250 - 100 * f)), u8(std::lround(252 - 56 * f)), u8(std::lround(255 - 15 * f)),
                         u8(std::lround(0x80 * (1.0f - g)))};
        for (int x = 0; x < kW; x++) std::memcpy(&p.pixels[(std::size_t(y) * kW + std::size_t(x)) * 4], c, 4);
    }
    p.level_bytes.push_back(u32(p.pixels.size()));
    return tim2_write(p);
}

// ---- stages -------------------------------------------------------------------------------------------

const Bytes& stage_model(s32 stage, s32 k) {
    static std::map<std::pair<s32, s32>, Bytes> cache;
    const int parts = stage_model_parts(stage, k);
    return cached(cache, std::make_pair(parts, k), [&] {
        PmfModelDesc m;
        m.texture_use = true;
        for (int i = 0; i < parts; i++) {
            PmfPartDesc p;
            p.program = 3;
            p.offset[0] = float(10 * i);
            p.offset[2] = float(k);
            p.entries = {{-1, 0, 0, 1}, {1, 3, 0, 4}};
            m.parts.push_back(p);
        }
        m.materials = {0};
        m.textures = {{0, 1, 63, 63, 0, 0}};
        return pmf_write(m);
    });
}

const Bytes& stage_textures(s32 k) {
    static std::map<s32, Bytes> cache;
    return cached(cache, k, [&] {
        std::vector<Bytes> pics = {picture(k % 2 ? TIM2_16 : TIM2_8BIT, 64, 64)};
        if (k == 0) pics.push_back(picture(TIM2_4BIT, 32, 32));
        return tim2_pack_write(pics);
    });
}

// The twelfth entry of a stage pack without a picture stream: bytes of a
// small grid-like block.
Bytes twelfth_entry(s32 stage) {
    Bytes b(256, 0);
    const char tag[] = "stage floor";
    std::memcpy(b.data(), tag, sizeof tag);
    b[15] = u8(stage);
    put32(b, 32, 2);
    put32(b, 36, 2);
    put32(b, 40, 64);    // cell table
    put32(b, 44, 160);   // face data
    const u32 lists[4] = {80, 96, 112, 128};
    for (int c = 0; c < 4; c++) put32(b, 64 + 4 * std::size_t(c), lists[c]);
    const s32 faces[4][3] = {{0, 48, -1}, {48, -1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (int c = 0; c < 4; c++)
        for (int j = 0; j < 3; j++) put32(b, lists[c] + 4 * std::size_t(j), u32(faces[c][j]));
    for (int f = 0; f < 2; f++) putf(b, 160 + 48 * std::size_t(f), float(stage + f));
    return b;
}

Bytes stage_stream() {
    std::vector<Bytes> frames;
    for (int phase = 0; phase < 3; phase++) frames.push_back(ipu_test_frame(IpuPattern::Bars, 96, 64, phase));
    return ipu_encode_stream(frames, 96, 64);
}

DiscContent stage_pack(s32 stage, const Bytes& stream) {
    DiscContent c;
    c.entries.resize(stage_has_entry(stage, 11) ? 12 : 11);
    for (s32 e = 0; e < s32(c.entries.size()); e++) {
        PackEntry& p = c.entries[std::size_t(e)];
        if (!stage_has_entry(stage, e)) {
            p.empty = true;
            continue;
        }
        if (e < 5) {
            p.data = disc_stage_model(stage, e) ? *disc_stage_model(stage, e) : stage_model(stage, e);
            p.packing = e % 2 ? Packing::none : Packing::meltw;
        } else if (e < 10) {
            p.data = disc_stage_textures(stage, e - 5) ? *disc_stage_textures(stage, e - 5) : stage_textures(e - 5);
        } else if (e == 10) {
            p.data = stage_floor(stage);
        } else {
            p.data = ipu_data_size_tbl[stage] ? stream : twelfth_entry(stage + 100);
        }
    }
    return c;
}

// ---- the rest --------------------------------------------------------------------------------------

// The figures' key-frame motions: a table of offsets ended by a 0 word, then
// four key lists of 48-byte keys (frame, five parts' angles, a position
// offset); motions 0 and 2 hold their last key (-1), 1 and 3 loop (-2).
Bytes enemy_motion() {
    constexpr u32 kMotions = 4, kKeys = 4, kKey = 48;
    constexpr u32 kTable = 32, kList = (kKeys + 1) * kKey;
    Bytes b(kTable + kMotions * kList, 0);
    for (u32 m = 0; m < kMotions; m++) {
        const std::size_t list = kTable + m * kList;
        put32(b, 4 * m, u32(list));
        for (u32 k = 0; k <= kKeys; k++) {
            const std::size_t at = list + k * kKey;
            if (k == kKeys) {
                put16(b, at, u16(m % 2 ? -2 : -1));
                continue;
            }
            put16(b, at, u16(k * (10 + 5 * m)));
            for (u32 part = 0; part < 5; part++)
                for (u32 axis = 0; axis < 3; axis++)
                    put16(b, at + 2 + 2 * (3 * part + axis), u16((k * 0x800 * (part + 1) + axis * 0x100) & 0xffff));
            putf(b, at + 32, 0.0f);
            putf(b, at + 36, float(k % 2) * 0.5f);
            putf(b, at + 40, 0.0f);
            putf(b, at + 44, 1.0f);
        }
    }
    return b;
}

DiscEntry file(s32 no, DiscKind kind, u32 at, u32 end, std::string what, std::function<DiscContent(int)> make) {
    return {no, kind, at, end, std::move(what), std::move(make)};
}
DiscContent bytes(Bytes b) {
    DiscContent c;
    c.bytes = std::move(b);
    return c;
}

void put(DiscSpec* spec, DiscEntry e) {
    for (auto& f : spec->files)
        if (f.file_no == e.file_no) {
            f = std::move(e);
            return;
        }
    spec->files.push_back(std::move(e));
}

std::string hex_type(const char* what, s32 type, s32 team = -1) {
    char m[96];
    if (team >= 0)
        std::snprintf(m, sizeof m, "%s 0x%02x, team %d", what, type, team);
    else
        std::snprintf(m, sizeof m, "%s 0x%02x", what, type);
    return m;
}

}  // namespace

bool unit_has_second_model(s32 type) { return type == 0x02 || type == 0x10 || type == 0x25; }

bool stage_has_entry(s32 stage, s32 entry) {
    if (entry >= 5 && entry < 10) return stage_has_entry(stage, entry - 5);
    // The drawn slots hold a model only where the stage activates them (slot
    // 0 on the ground stages, slots 1 to 3 by the stage's hook), so that no
    // loaded slot goes undrawn. Space stages keep slot 0 all the same: its
    // texture pack holds the stage effects' texture words, and a slot without
    // a model sets up no textures.
    const auto hooked = [stage](s32 slot) {
        return stage >= 0 && stage < kStages && (stage_hook_slots[stage] >> slot & 1) != 0;
    };
    switch (entry) {
        case 0: return true;
        case 1: return ((stage != 0 && stage % 3 != 0) || (stage >= 12 && stage <= 16)) && hooked(1);   // space: the sky
        case 2: return stage != 0 && stage % 2 == 0 && hooked(2);
        case 3: return stage % 4 != 3 || stage == 15;   // slot 4, the set objects; 15: its prop parts
        case 4: return (stage == 1 || stage == 2 || (stage >= 5 && stage <= 8)) && hooked(3);
        case 10: return true;
        case 11: return ipu_data_size_tbl[stage] != 0 || stage == 2;
        default: return false;
    }
}

int stage_model_parts(s32 stage, s32 k) {
    // Slot 0 of a ground stage and slot 1 of a space stage: the named parts
    // and the scenery (tools/lib/disc_stage.cpp).
    const bool space = stage >= 12 && stage <= 16;
    if ((k == 0 && !space) || (k == 1 && space)) return int(disc_stage_parts(stage, k).size()) + 1;
    return k == 3 ? 3 + stage % 5 : 2 + (stage + k) % 4;
}

void units_disc_add(DiscSpec* spec) {
    // Start-up data.
    spec->files.push_back(file(kHitPackFile, DiscKind::pack, kHitData, kHitDataEnd, "hit data: collision and attack blocks",
                               [](int) {
                                   DiscContent c;
                                   // Each builder adds its own lists to the blocks; one per line.
                                   std::vector<u8> blocks = hit_collision_blocks();
                                   for (auto add : {shell_hit_lists,
                                                    boss_shell_hit_lists,
                                                    ship_shell_hit_lists,
                                                    brontar_kind_hit_lists,
                                                    brontar29_hit_lists,
                                                    unittype_hit_lists,
                                                    unittype2_hit_lists,
                                                    unittype3_hit_lists,
                                                    unittype4_hit_lists,
                                                    unittype5_hit_lists,
                                                    unittype6_hit_lists,
                                                    unittype7_hit_lists,
                                                    unittype10_hit_lists,
                                                    unittype11_hit_lists,
                                                    unittype8_hit_lists,
                                                    unittype9_hit_lists,
                                                    unittype12_hit_lists,
                                                    unittype13_hit_lists,
                                                    unittype18_hit_lists,
                                                    unittype16_hit_lists,
                                                    unittype17_hit_lists,
                                                    spacetype_hit_lists,
                                                    saber_hit_lists,
                                                    unit_shell_hit_lists})
                                       blocks = add(std::move(blocks));
                                   c.entries.push_back({std::move(blocks), Packing::meltw, false});
                                   c.entries.push_back({hit_attack_blocks(), Packing::meltw, false});
                                   return c;
                               }));
    spec->files.push_back(file(21, DiscKind::raw, kEffectModels, kEffectModelsEnd, "effect model of group 1",
                               [](int) { return bytes(effect_model(13)); }));
    spec->files.push_back(file(22, DiscKind::raw, kEffectModels, kEffectModelsEnd, "effect model of group 2",
                               [](int) { return bytes(effect_model(10, 1)); }));
    spec->files.push_back(file(58, DiscKind::raw, kEffectTextures, kEffectTexturesEnd, "effect textures of group 1",
                               [](int) { return bytes(tim2_pack_write({picture(TIM2_8BIT, 32, 32)})); }));
    spec->files.push_back(file(59, DiscKind::raw, kEffectTextures, kEffectTexturesEnd, "effect textures of group 0",
                               [](int) {
                                   return bytes(tim2_pack_write({effect_sheet(0), effect_sheet(1), effect_sheet(2),
                                                                 effect_sheet(3), effect_sheet(4)}));
                               }));
    spec->files.push_back(file(60, DiscKind::raw, kEffectTextures, kEffectTexturesEnd, "effect textures of group 2",
                               [](int) {
                                   // the crowns' picture, then the pattern picture the
                                   // group's model parts are textured with
                                   return bytes(tim2_pack_write({crown_sheet(), picture(TIM2_32, 16, 16)}));
                               }));
    put(spec, file(kBasicTextureFile, DiscKind::melt, kScratch, kBasicEnd, "basic textures (packed texture pack)",
                   [](int lang) {
                       return bytes(tim2_pack_write({picture(TIM2_8BIT, 64, 64), basic_second_picture(lang)}));
                   }));
    put(spec, file(kBasicPictureFile, DiscKind::melt, kBasicPicture, kScratchEnd,
                   "language basic picture (packed): the challenger text in its top 56 rows",
                   [](int lang) { return bytes(language_basic_picture(lang)); }));

    // Unit packs.
    for (s32 t = 0; t < kUnitTypeEnd; t++) {
        if (!unit_exists(t)) continue;
        const char* family = unit_is_mech(t) ? "unit pack of mech type" : unit_is_brontar(t) ? "unit pack of Brontar type"
                                                                                             : "unit pack of battleship type";
        for (s32 team = 0; team < kTeams; team++) {
            const s32 no = pl_pzz_data_tbl[t][team];
            if (unit_is_ship(t) && team == 1) break;   // both teams share the file
            spec->files.push_back(file(no, DiscKind::pack, kUnitTextures, kUnitTexturesEnd,
                                       hex_type(family, t, unit_is_ship(t) ? -1 : team),
                                       [t, team](int) { return unit_pack(t, team); }));
        }
    }

    // Motions: the common files, the mechs' (types 7 and 8 share one list),
    // the Brontars', and the stand-by scenes' mech motions.
    auto melt = [&](s32 no, u32 at, u32 end, std::string what) {
        spec->files.push_back(file(no, DiscKind::melt, at, end, std::move(what), [no](int) { return bytes(brontar_motion_pack(no)); }));
    };
    auto pack = [&](s32 no, u32 at, u32 end, std::string what, std::function<Bytes()> make) {
        spec->files.push_back(file(no, DiscKind::melt, at, end, std::move(what), [make](int) { return bytes(make()); }));
    };
    pack(kMotionCommonGround, kBattleMotions, kBattleMotionsEnd, "common motions (damage), ground stages",
         [] { return damage_motion_pack(false); });
    pack(kMotionCommonSpace, kBattleMotions, kBattleMotionsEnd, "common motions (damage), space stages",
         [] { return damage_motion_pack(true); });
    for (s32 t = 0; t < kMechTypes; t++) {
        if (t == 8) continue;   // list 7
        const s32 list = t < 8 ? t : t - 1;
        pack(motion_load_tbl[t][0][0], kBattleMotions, kBattleMotionsEnd, hex_type("ground motions of mech type", t),
             [list] { return mech_motion_pack(list, MechPack::ground); });
        pack(motion_load_tbl[t][0][1], kBattleMotions, kBattleMotionsEnd, hex_type("space motions of mech type", t),
             [list] { return mech_motion_pack(list, MechPack::space); });
        pack(demo_motion_load_tbl[t][0], kStandbyMotions, kStandbyMotionsEnd,
             hex_type("stand-by motions of mech type", t), [list] { return mech_motion_pack(list, MechPack::standby); });
    }
    for (s32 k = 0; k < kBrontarTypes; k++)
        if (kBrontarMotionFile[k])
            melt(kBrontarMotionFile[k], kBattleMotions, kBattleMotionsEnd,
                 hex_type("motions of Brontar type", kBrontarFirst + k));

    // Enemies.
    for (s32 k = 0; k < kEnemyKinds; k++)
        spec->files.push_back(file(em_pzz_data_tbl(k), DiscKind::pack, kEnemyModels, kEnemyTexturesEnd,
                                   "enemy pack of kind " + std::to_string(k), [k](int) {
                                       DiscContent c;
                                       c.entries.push_back({enemy_model(k), k % 2 ? Packing::none : Packing::meltw, false});
                                       std::vector<Bytes> pics = {picture(TIM2_8BIT, 32, 32)};
                                       if (k % 3 == 0) pics.push_back(picture(TIM2_16, 16, 16));
                                       c.entries.push_back({tim2_pack_write(pics), Packing::none, false});
                                       return c;
                                   }));
    spec->files.push_back(file(kEnemyMotionFile, DiscKind::raw, kEnemyMotion, kEnemyMotionEnd,
                               "enemy motion of the stand-by scenes", [](int) { return bytes(enemy_motion()); }));

    // Stages; stage 1's pack keeps the picture stream it has.
    std::function<DiscContent(int)> old_339;
    for (auto& f : spec->files)
        if (f.file_no == stage_load_data2(1)) old_339 = f.make;
    for (s32 s = 0; s < kStages; s++) {
        put(spec, file(stage_load_data2(s), DiscKind::pack, kStageModels, kStageModelsEnd,
                       "stage " + std::to_string(s) + " pack: models, textures, floor" +
                           (stage_has_entry(s, 11) ? (ipu_data_size_tbl[s] ? ", picture stream" : ", a 12th entry") : ""),
                       [s, old_339](int) {
                           Bytes stream;
                           if (ipu_data_size_tbl[s]) {
                               if (s == 1 && old_339) {
                                   DiscContent old = old_339(0);
                                   if (old.entries.size() > 11) stream = old.entries[11].data;
                               }
                               if (stream.empty()) stream = stage_stream();
                           }
                           return stage_pack(s, stream);
                       }));
    }

    // Cockpit packs: a texture pack of the HUD, radar and word pictures, and the
    // result picture pack the battle end loads into the cockpit texture words.
    auto cockpit = [&](s32 no, const char* what) {
        put(spec, file(no, DiscKind::pack, kCockpit, kCockpitEnd, what, [no](int lang) {
            DiscContent c;
            c.entries.push_back({no == kCockpitPackTutorial ? tutorial_texture_pack(lang) : cockpit_texture_pack(lang),
                                 Packing::none, false});
            c.entries.push_back({no == kCockpitPackLink ? result_link_picture_pack() : result_picture_pack(), Packing::meltw, false});
            return c;
        }));
    };
    cockpit(kCockpitPack, "cockpit pack");
    cockpit(kCockpitPackLink, "cockpit pack of link play");
    cockpit(kCockpitPackTutorial, "cockpit pack of the tutorial");

    // Weapon icons, faces, result pictures.
    for (s32 no = 532; no <= 535; no++)
        spec->files.push_back(file(no, DiscKind::raw, kIcons, kIconsEnd, "weapon icon",
                                   [no](int) { return bytes(weapon_icon_picture(no)); }));
    for (s32 no = 536; no <= 541; no++)
        spec->files.push_back(file(no, DiscKind::raw, kFaces_, kFacesEnd, "pilot face",
                                   [no](int) { return bytes(face_picture(no)); }));
    for (s32 no = 542; no <= 544; no++)
        spec->files.push_back(file(no, DiscKind::raw, kResults, kResultsEnd, "small unit picture of the results",
                                   [no](int) { return bytes(result_unit_picture(no)); }));

    // Campaign win-condition pictures, the game-over picture.
    // Each is a 256 x 256 sheet: the heading in the language over the goal
    // lines of the mission it serves.
    for (s32 no = 697; no <= 706; no++)
        put(spec, file(no, DiscKind::raw, kScratch, kScratchEnd, "win-condition picture", [no](int lang) {
                return bytes(labelled_sheet(256, 256, win_condition_cells(no, lang % 5), u32(no) * 8 + u32(lang)));
            }));
    put(spec, file(kGameOverFile, DiscKind::melt, kGameOver, kGameOverEnd, "game-over picture (packed)",
                   [](int) { return bytes(kxtools::campaign_result_sheet(0, 686)); }));
}

std::vector<std::uint8_t> disc_effect_sheet(int tex) {
    if (tex < 0 || tex > 4) throw std::out_of_range("effect sheet " + std::to_string(tex) + ": group 0 has sheets 0 to 4");
    return effect_sheet(tex);
}

std::vector<DiscFxCell> disc_effect_cells(int tex) { return effect_cells(tex); }

std::vector<std::uint8_t> disc_crown_picture() { return crown_sheet(); }
