// Stage models of the test disc with named parts and bounding spheres, for
// the stages whose drawing the stage tests look at.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/lib/disc_units.h"

namespace kxtools {

// The model of stage pack entry k (a slot) of `stage`, or null where the
// plain stage model of the unit builder stays.
const std::vector<std::uint8_t>* disc_stage_model(int stage, int k);

// Where the parts of those models lie, relative to the slot (the stage
// centre), and what they are called.
struct DiscStagePart {
    const char* name;
    float centre[3];
    float half;       // half the edge of the part's box
};
// The parts of the named model of (stage, k); empty where there is none.
std::vector<DiscStagePart> disc_stage_parts(int stage, int k);

// The texture pack of stage pack entry 5 + k where the stage's effects need
// cells on its texture words 0 and 1 (two 256 x 256 sheets: the ambient
// sprites' frames, the dust mote's star, the sun and its glare, the prop
// lights), or null where the plain pack stays.
const std::vector<std::uint8_t>* disc_stage_textures(int stage, int k);
// The ambient sprites' frames on texture word 0 of stages 9 to 11, 15 and 16
// (soft glows, drawn additively); empty for the other stages.
std::vector<DiscFxCell> disc_ambient_cells(int stage);
// The cells of texture word 0 or 1 of a space stage that its backdrop and
// lights draw from (the dust mote, the sun, the glare; stage 14's signal
// light, light and frame strips and beacon); empty for the others.
std::vector<DiscFxCell> disc_stage_word_cells(int stage, int word);


}  // namespace kxtools
