#include "tests/unit/core/floor_hooks.h"

#include <cstring>
#include <vector>

#include "services/battle_loaders.h"
#include "tools/lib/floor_write.h"
#include "world/floor.h"

f32 test_floor_normal[3] = {0.0f, 1.0f, 0.0f};

// Two triangles over 600 x 600 units about the origin, on the plane through
// the origin with the chosen normal.
void test_floor_publish() {
    const f32* n = test_floor_normal;
    auto y = [n](float x, float z) { return -(n[0] * x + n[2] * z) / n[1]; };
    kxtools::FloorDesc d;
    d.origin_x = d.origin_z = -300.0f;
    d.nx = d.nz = 40;
    const float a = -300.0f, b = 300.0f;
    d.tris.push_back({{{a, y(a, a), a}, {a, y(a, b), b}, {b, y(b, a), a}}});
    d.tris.push_back({{{b, y(b, a), a}, {a, y(a, b), b}, {b, y(b, b), b}}});
    const std::vector<u8> file = kxtools::floor_write(d);
    std::memset(ee_ptr(kStageFloorArea), 0, file.size() + 64);
    std::memcpy(ee_ptr(kStageFloorArea), file.data(), file.size());
    StageHitInit(kStageFloorArea);
}
