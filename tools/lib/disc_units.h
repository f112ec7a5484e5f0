// The test disc's files of the unit, stage, enemy, effect and cockpit loaders:
// one synthetic file for every number of services/load_tables.h, of the kind
// and shape its loader expects.
//
// - Unit packs: a texture pack of two pictures (8-bit for team 0, 4-bit for
//   team 1), a textured model with the type's part count (Cp_parts_num), and
//   for types 0x02, 0x10 and 0x25 a second model of the same part count.
//   Mech models are packed with Meltw, Brontar models with Meltl.
// - Motion files: the mechs' motion packs (tools/lib/disc_motion.h); the
//   Brontars' key-frame motion files (tools/lib/disc_brontar.h).
// - Enemy packs: an 8-part model (entry 0) and a texture pack (entry 1).
// - Effect models 21 and 22: cube-like parts, textured and untextured in
//   turn; texture packs 58, 59, 60.
// - Hit pack 0: the 28 collision blocks and 24 attack blocks, packed
//   (tools/lib/hit_write).
// - Stage packs 338 + n: models, texture packs, the floor grid
//   (tools/lib/floor_write) and, for the
//   stages with a picture stream, the stream in entry 11; which slots a stage
//   has is in stage_has_entry().
// - Cockpit packs 711, 414, 722; weapon icons, faces, result pictures,
//   win-condition pictures, the game-over picture, the basic textures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"

// Unit types whose pack carries a second model (entry 2).
bool unit_has_second_model(s32 type);
// Whether stage pack `stage` holds entry `entry` (0 to 11).
bool stage_has_entry(s32 stage, s32 entry);
// Parts of the model of stage pack entry k (0 to 4) of a stage.
int stage_model_parts(s32 stage, s32 k);

// A named texel rectangle of a labelled sheet (inclusive corners).
struct DiscSheetCell {
    u16 u0, v0, u1, v1;
    std::string label;
};
// A TIM2 picture 256 texels wide and `height` high (8-bit, 32-bit CLUT): each
// cell in list order gets a colour of its own and its label in small digits;
// the rest is transparent black.
std::vector<std::uint8_t> disc_labelled_sheet(int height, const std::vector<DiscSheetCell>& cells);
// How an effect cell fills its rectangle: a blob is strongest in its middle
// and fades out to its rim, an oval as wide and high as the cell; a strip
// fades across the narrow side of a cell half as long again as it is wide
// (and is a blob in a squarer cell); a ring is strongest on an oval at 0.72
// of the half-size and fades both ways, clear inside 0.2.
enum class DiscFxShape : u8 { blob, strip, ring };
// A cell's look: the colour at the middle (a ring's crest) and at the rim,
// 0xAABBGGRR with alpha 0x80 as opaque, and the shape. Between the two the
// colour and alpha run in 16 steps.
struct DiscFxLook {
    u32 core, rim;
    DiscFxShape shape;
};
// An effect cell: its texel rectangle (inclusive), its look and the share of
// its half-size the shape reaches (past it the cell is clear).
struct DiscFxCell {
    u16 u0, v0, u1, v1;
    DiscFxLook look;
    float reach = 1.0f;
};
// A TIM2 picture 256 texels wide and `height` high (8-bit, 32-bit CLUT) of
// effect cells; the rest is transparent black, and a later cell overwrites an
// earlier one where they overlap. Each distinct look takes 16 CLUT entries:
// throws std::length_error for more than 15 looks, std::out_of_range for a
// cell outside the picture, an inverted one or a reach outside (0, 1].
std::vector<std::uint8_t> disc_effect_picture(int height, const std::vector<DiscFxCell>& cells);
// The cells of effect group 0's sheet `tex` (0 to 4).
std::vector<DiscFxCell> disc_effect_cells(int tex);
// Effect group 0's sheet `tex` (0 to 4), as file 59 holds it.
std::vector<std::uint8_t> disc_effect_sheet(int tex);
// The splash crowns' ring, picture 0 of effect group 2 (file 60).
std::vector<std::uint8_t> disc_crown_picture();

// A mech's or Brontar's model as its unit pack holds it (unpacked), and the
// unit packs' texture pack of a team (8-bit pictures for team 0, 4-bit for 1).
const std::vector<std::uint8_t>& disc_unit_model(s32 type);
const std::vector<std::uint8_t>& disc_unit_textures(s32 team);

// A standing mech's head top and chest node (node 2) heights above the
// ground.
float mech_head_top(s32 type);
float mech_chest_height(s32 type);

// Adds the files (replacing entries of the same numbers, keeping the picture
// stream of stage 1's pack).
void units_disc_add(DiscSpec* spec);
