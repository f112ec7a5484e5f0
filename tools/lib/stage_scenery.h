// The scenery of the test disc's stages: on a ground stage the visible
// ground (the collision floor's faces, its flat squares in a checker of
// 47.5-unit tiles), cliffs behind the border walls and a ring of far
// mountains or buildings; on a space stage a star field with large, dim,
// flat-shaded plates and rocks round the followed unit.
#pragma once
#include "tools/lib/model_write.h"

namespace kxtools {

// The scenery part of ground stage `stage` (slot 0, about the stage centre):
// one part named "g00" whose sphere holds the whole scenery, so it is never
// culled.
PmfPartDesc stage_scenery_part(int stage);

// The sky part of space stage `stage` (slot 1, about the followed unit).
PmfPartDesc space_sky_part(int stage);

}  // namespace kxtools
