// The scenery of the test disc's stages: on a ground stage the visible
// ground (the collision floor's faces, its flat squares in a checker of
// 47.5-unit tiles), cliffs behind the border walls and a ring of far
// mountains or buildings; on a space stage a star field with large, dim,
// flat-shaded plates and rocks round the followed unit.
#pragma once
#include <cstdint>

#include "tools/lib/model_write.h"

namespace kxtools {

// The scenery part of ground stage `stage` (slot 0, about the stage centre):
// one part named "g00" whose sphere holds the whole scenery, so it is never
// culled.
PmfPartDesc stage_scenery_part(int stage);

// The sky part of space stage `stage` (slot 1, about the followed unit).
PmfPartDesc space_sky_part(int stage);

// The colours (0xBBGGRR) of a stage as seen from above, for its map: the two
// ground tones, the border walls' cliffs and the ground outside them; a
// space stage (12 to 16) has none of them and `space` set.
struct StageMapColours {
    std::uint32_t ground_a, ground_b, cliff, outside;
    bool space;
};
StageMapColours stage_map_colours(int stage);

}  // namespace kxtools
