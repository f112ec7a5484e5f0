// Writes Pmf model containers for tests: parts with VU1 chains in the
// builder's format (docs/model.md), material and texture lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kxtools {

// One geometry vertex of kind 1 (position, flag word, normal, winding sign,
// colour, texture coordinates).
struct PmfVertex {
    float pos[3] = {0, 0, 0};
    std::uint32_t flag = 0;       // 0x8000: no triangle ends here
    float normal[3] = {0, 0, 1};
    float winding = 1.0f;         // sign of the triangle that ends here
    float colour[4] = {128, 128, 128, 128};
    float st[3] = {0, 0, 1};
};

// GS PRIM bits of the geometry tags.
constexpr std::uint32_t kPmfPrimTriStrip = 4, kPmfPrimGouraud = 0x08, kPmfPrimTextured = 0x10,
                        kPmfPrimFog = 0x20;

// One chain entry: kind -2 (textured with mip levels), -1 (textured), 0 or 1
// (geometry, n vertices of 3 or 4 qwords). code is the entry code VU1 reads.
struct PmfEntryDesc {
    int kind = 1;
    int code = 2;
    std::uint32_t material = 0;   // textured entries
    std::uint32_t n = 1;          // GIF loop count (1 for textured entries)
    // Textured entries: the material qword (highlight colour, highlight power).
    float highlight[3] = {1, 1, 1};
    std::uint32_t power = 2;
    // Kind 1: the vertices (n is then their count); empty: n corners of a
    // unit cube.
    std::vector<PmfVertex> vertices = {};
    // PRIM of a geometry tag; -1: a Gouraud, fogged triangle strip, textured
    // when a textured entry comes before it in the part.
    int prim = -1;
};

struct PmfPartDesc {
    bool hidden = false;          // a hidden part gets no chain (size 0)
    std::int16_t program = 0;     // VU1 program id
    float offset[3] = {0, 0, 0};  // row 3 of the local matrix
    std::uint32_t word = 0;       // header +108
    std::vector<PmfEntryDesc> entries;
    // Header +80: the part's name (at most 15 characters; empty keeps the
    // filler bytes 0 to 15). Header +64: its bounding sphere (centre, radius)
    // when has_sphere is set (otherwise the origin with radius 1).
    std::string name;
    bool has_sphere = false;
    float sphere[4] = {0, 0, 0, 1};
};

struct PmfTextureDesc {
    std::uint32_t picture = 0;    // index in the texture pack
    std::uint32_t repeat = 0;
    std::uint32_t u_limit = 0, v_limit = 0, u_fix = 0, v_fix = 0;
};

struct PmfModelDesc {
    bool texture_use = false;
    std::vector<PmfPartDesc> parts;
    std::vector<std::uint32_t> materials;   // texture index of each material
    std::vector<PmfTextureDesc> textures;
};

std::vector<std::uint8_t> pmf_write(const PmfModelDesc& model);

// Byte offset of part i's header in a written container.
std::uint32_t pmf_part_offset(const std::vector<std::uint8_t>& file, int i);

// A cube-like model: part 0 textured (one kind -1 entry, then a 14-vertex
// strip of kind 1), part 1 untextured (one triangle of kind 0); one material,
// one texture naming picture 0.
PmfModelDesc pmf_cube_desc();
// A two-part unit model: both parts textured with their own material and
// picture (0 and 1), each with a short strip.
PmfModelDesc pmf_unit_desc();

// A kind-1 entry drawing a box (six faces of four vertices, each face its own
// strip, with outward normals, winding signs for the back-face test and
// texture coordinates 0 to 1 across every face) centred at c with half
// extents h.
PmfEntryDesc pmf_box_entry(const float c[3], const float h[3], int code, const float colour[4]);

// A six-sided block from its eight corners (corner k at x side k & 1, y side
// k & 2, z side k & 4, each bit set for the positive side), faces laid out as
// pmf_box_entry lays them, normals from each face's own plane, and texture
// coordinates spanning the rectangle uv (s0, t0, s1, t1) on every face; only
// the faces whose bit is set in faces (bit 2 axis + 1 for the positive side:
// 0 -X, 1 +X, 2 -Y, 3 +Y, 4 -Z, 5 +Z) are drawn, so hidden ones can be left out.
PmfEntryDesc pmf_block_entry(const float corners[8][3], const float uv[4], int code, const float colour[4],
                             unsigned faces = 0x3f);
// A box as pmf_box_entry draws it whose texture coordinates span uv.
PmfEntryDesc pmf_box_uv_entry(const float c[3], const float h[3], const float uv[4], int code, const float colour[4]);
// A tapered box: its +Y face narrowed to top[0] of the half width along X and
// top[1] along Z, and shifted by shift along Z (wedges, tapered limbs,
// sloped armour).
PmfEntryDesc pmf_taper_entry(const float c[3], const float h[3], const float top[2], float shift, const float uv[4],
                             int code, const float colour[4], unsigned faces = 0x3f);

}  // namespace kxtools
