// Stage floor grid files (docs/disc.md, "Floor grid files"): a 32-byte lead,
// the grid header, the cell table, the face lists and the faces. Each face
// is listed in every 15-unit cell its X-Z projection reaches; identical lists
// are stored once.
//
// The test disc's floors: every ground stage, the demo floor and the sortie
// packs share one layout over the battle area (+-560 about (968, 968) and the
// field's 8.0 margin) with the features the floor, wall and slope code is
// tested on; stage 1 adds a basin below y = 0; space stages get an empty grid.
#pragma once
#include <vector>

#include "platform/types.h"

namespace kxtools {

// A triangle; its normal is unit((v1 - v0) x (v2 - v0)), so a floor lists its
// X-Z corners clockwise seen from above. light: the vertex light levels.
struct FloorTri {
    float v[3][3];
    float light[3] = {1.0f, 1.0f, 1.0f};
};

struct FloorDesc {
    float origin_x = 0.0f, origin_z = 0.0f;
    int nx = 0, nz = 0;                 // cells along X and Z
    std::vector<FloorTri> tris;
    const char* tag = "stage floor";   // written into the lead
};

std::vector<u8> floor_write(const FloorDesc& d);

// Where the features of the disc's ground floor lie.
struct FloorLandmarks {
    float origin = 400.0f;              // origin X and Z
    int cells = 76;                     // along X and Z
    float ground_y = 2.0f;
    // Light level of the ground at (x, z): dark at the low corner, lit (at
    // least 1.0) near the high one.
    float dark_corner[3] = {450.0f, 2.0f, 450.0f};
    float lit_corner[3] = {1490.0f, 2.0f, 1490.0f};
    // Border walls at 75 degrees, their feet on these lines (inside the field).
    float wall_lo = 420.0f, wall_hi = 1516.0f;
    // The 30-degree ramp and the 0x1C00 slope rise along +X from x0 to x1 over
    // z0..z1, starting at ground height.
    float ramp[4] = {600.0f, 660.0f, 600.0f, 640.0f};
    float slope[4] = {700.0f, 760.0f, 600.0f, 640.0f};
    // The vertical wall: x0..x1 along z, 0 to its top, facing -Z.
    float vwall_x0 = 800.0f, vwall_x1 = 860.0f, vwall_z = 620.0f, vwall_top = 40.0f;
    // The thick block: x0..x1, z0..z1, from 0 up to its top.
    float block[4] = {900.0f, 940.0f, 628.0f, 640.0f};
    float block_top = 32.0f;
    // The bridge: a flat face at height y inside one cell.
    float bridge[4] = {1001.0f, 1013.0f, 596.0f, 608.0f};
    float bridge_y = 20.0f;
    // Stage 1's basin: its rim square, the bottom inset and depth.
    float basin[4] = {1255.0f, 1397.5f, 1255.0f, 1397.5f};
    float basin_inset = 30.0f, basin_bottom = -80.0f;
    // Stage 6: a basin in the ground square across the dry corner's edges
    // x = 1040 and z = 860; two steps rising exactly 4.0 and 4.01 above the
    // ground; a plateau whose -X edge drops 12.0 onto the top of a 45-degree
    // ramp rising along +X; a 60-degree ramp; a 15-degree ramp. The ground
    // has holes under them (a floor query takes the face nearest the point's
    // height).
    float basin6[4] = {970.0f, 1112.5f, 827.5f, 970.0f};
    float basin6_inset = 20.0f, basin6_bottom = -40.0f;
    float rise4[4] = {600.0f, 640.0f, 1000.0f, 1100.0f};
    float rise401[4] = {700.0f, 740.0f, 1000.0f, 1100.0f};
    float ramp45[4] = {850.0f, 890.0f, 1130.0f, 1230.0f};
    float ledge[4] = {890.0f, 950.0f, 1130.0f, 1230.0f};
    float ramp60[4] = {1200.0f, 1230.0f, 1000.0f, 1060.0f};
    // Stage 6's gentle ramp: 15 degrees rising along +X (below the 22.5
    // degrees on which a low carrier slides), wide enough to stand on.
    float ramp15[4] = {990.0f, 1090.0f, 1130.0f, 1240.0f};
};
const FloorLandmarks& floor_landmarks();
float floor_light(float x, float z);
// The ground's triangles and feature faces (the basin on stage 1's floor).
FloorDesc ground_floor_desc(bool basin);
// Stage 6's floor: the ground with its own basin, steps, ledge and ramps.
FloorDesc stage6_floor_desc();

// The files: a ground stage (the basin on stage 1), a space stage's empty
// grid, the demo floor of the stand-by scenes and sortie packs.
const std::vector<u8>& stage_floor(int stage);
const std::vector<u8>& demo_floor();

}  // namespace kxtools
