// The twelve programs against their plain scalar forms (reference_programs.cpp):
// the same entries through both must leave the same VU1 data memory, the
// same GIF writes and the same carried state, bit for bit.
#include <cmath>
#include <limits>

#include "program_fixture.h"
#include "reference_programs.h"

namespace {

using Reference = Vu1Test;

constexpr s32 kIds[12] = {0, 1, 2, 3, 4, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006};
constexpr Vu1ProgramFn kFast[12] = {vu1_mc0000, vu1_mc0001, vu1_mc0002, vu1_mc0003, vu1_mc0004, vu1_mc1000,
                                    vu1_mc1001, vu1_mc1002, vu1_mc1003, vu1_mc1004, vu1_mc1005, vu1_mc1006};
template <u32 P>
void ref_strip(u32 start) {
    ref::strip_program(P, start);
}
template <u32 P>
void ref_scissor(u32 start) {
    ref::scissor_program(P, start);
}
constexpr Vu1ProgramFn kRef[12] = {ref_strip<0>,   ref_strip<1>,   ref_strip<2>,   ref_strip<3>,
                                   ref_strip<4>,   ref_scissor<0>, ref_scissor<1>, ref_scissor<2>,
                                   ref_scissor<3>, ref_scissor<4>, ref_scissor<5>, ref_scissor<6>};

const f32 kInf = std::numeric_limits<f32>::infinity();
const f32 kNegNaN = bitsf(0xffc00000u);   // the NaN the unit's own invalid operations give
const f32 kPosNaN = bitsf(0x7fc00000u);
const f32 kDenorm = 1e-40f;

// Two input blocks: the fixture's (w fixed at 2, the view volume |x|, |y|,
// |z| <= 128) and a perspective one where w is z, so z near 0 is w near 0.
Block flat_block() {
    Block b;
    b.set(26, 0, 0, 100, 0);   // a point light
    b.set(27, 10, 20, 30, 0);
    b.set(28, 200, 0, 0, 0);
    return b;
}
Block perspective_block() {
    Block b = flat_block();
    for (int i = 0; i < 16; i++) b.m[i / 4][i % 4] = b.m[4 + i / 4][i % 4] = 0.0f;
    b.set(0, 300, 0, 0, 0);
    b.set(1, 0, 200, 0, 0);
    b.set(2, 0, 0, 1000, 1);
    b.set(3, 320, 240, 10, 0);
    b.set(4, 1, 0, 0, 0);
    b.set(5, 0, 1, 0, 0);
    b.set(6, 0, 0, 1, 1);
    b.set(7, 0, 0, -0.5f, 0);
    b.set(12, 0.25f, -0.5f, 0.75f, 0.125f);   // light normals with every sign
    b.set(13, -0.5f, 0.5f, 0.25f, 0.5f);
    b.set(19, 0.75f, 0.25f, -0.25f, 1.0f);
    b.set(22, 3000, 200, 10, 40);
    b.set(23, 100, 5000, 20, 60);
    b.set(29, 20, 4000, 0, 250);
    return b;
}

// The vertex table: inside, beyond each plane, on the edge, w at or near 0,
// huge, denormal, infinite and NaN inputs.
std::vector<InV> vertex_table() {
    std::vector<InV> t;
    auto add = [&](f32 x, f32 y, f32 z, u32 flag = 0, f32 wind = 1.0f) {
        InV v{x, y, z, flag, wind};
        t.push_back(v);
        return &t.back();
    };
    // Inside, both windings, and the flags that skip the tests.
    add(10, 20, 30, 0x8000);
    add(50, 20, 30, 0x8000);
    add(10, 60, 30, 0, -1.0f);
    add(50, 60, 30, 0, 1.0f);
    add(90, 60, 30, 0, 0.0f);
    add(90, 95, 40, 0x4000);
    // Beyond each plane, and back in.
    for (f32 s : {1.0f, -1.0f}) {
        add(200 * s, 10, 10);
        add(10, 10, 10);
        add(10, 200 * s, 10);
        add(20, 30, 40);
        add(10, 20, 200 * s);
        add(30, 30, 30);
        add(30, 40, 50);
    }
    // On the edge, just past it, and a strip across two planes at once.
    add(128, 0, 0);
    add(128, 128, 128);
    add(-128, -128, -128);
    add(128.0001f, 0, 0);
    add(-300, -300, 20);
    add(300, -300, 20);
    add(0, 300, 20);
    add(0, 0, 0);
    add(1, 1, 1);
    // w at and near zero (the perspective block), both signs of zero.
    add(10, 10, 0);
    add(10, 10, -0.0f);
    add(10, 10, 1e-30f);
    add(10, 10, kDenorm);
    add(10, 10, -kDenorm);
    add(5, 5, 0.5f);
    // Huge, denormal and infinite positions.
    add(3e38f, 10, 10);
    add(10, -3e38f, 10);
    add(kDenorm, kDenorm, kDenorm);
    add(kInf, 10, 10);
    add(10, -kInf, 10);
    add(10, 10, kInf);
    add(20, 20, 20);
    add(kNegNaN, 10, 10);
    add(10, 10, kNegNaN);
    add(20, 30, 20);
    // Colours, texture values and normals out of the ordinary.
    add(15, 15, 15)->r = 300;
    add(25, 15, 15)->g = -40;
    add(15, 25, 15)->b = kInf;
    add(25, 25, 15)->r = kPosNaN;
    add(35, 25, 15)->a = kPosNaN;
    add(35, 35, 15)->g = kNegNaN;
    add(45, 35, 15)->b = 3e38f;
    add(45, 45, 15)->s = kInf;
    add(55, 45, 15)->t = kDenorm;
    add(55, 55, 15)->q = kNegNaN;
    add(65, 55, 15)->s = -3e38f;
    InV* v = add(65, 65, 15);
    v->nx = 0.6f, v->ny = -0.8f, v->nz = 0.0f;
    v = add(75, 65, 15);
    v->nx = -1, v->ny = -1, v->nz = -1;
    v = add(75, 75, 15);
    v->nx = 1e20f, v->ny = 1e20f, v->nz = 1e20f;
    v = add(85, 75, 15);
    v->nx = kDenorm, v->ny = 0, v->nz = 0;
    // A long inside run, so one entry holds many vertices.
    for (int i = 0; i < 30; i++)
        add(f32(i * 4 - 60), f32((i & 1) * 30 - 15), f32(i * 2 - 30), 0, (i & 2) ? 1.0f : -1.0f);
    return t;
}

struct Outcome {
    std::vector<u8> data;
    std::vector<RegWrite> writes;
    std::vector<u8> work;
    u32 vertices = 0;
};

// base: 0 for the buffers the program block sets (BASE 32, OFFSET 444), else
// one buffer at base (OFFSET 0), where an entry may run across the end of
// data memory.
Outcome run_program(u32 index, bool reference, const Block& b, s32 material_k, u32 base = 0) {
    kx_test_vu1_reset();
    kx_test_vu1_channel();
    g_writes.clear();
    s32 id = kIds[index];
    u32 block = cpMdlAddVU1MicroCode(id);   // registers the programs when it writes the blocks
    vu1_register_program(u32(id), reference ? kRef[index] : kFast[index]);
    sceDmaSend(sceDmaGetChan(1), block);
    b.write();
    std::vector<u32> w = {vif_code(VIF_MSCAL, 0, 0)};
    if (base) w = {vif_code(VIF_BASE, 0, base), vif_code(VIF_OFFSET, 0, 0), vif_code(VIF_MSCAL, 0, 0)};
    vif1_write(w.data(), u32(w.size()));

    const f32 material[3] = {1.5f, 0.25f, 3.0f};
    textured_entry(-1, material, u32(material_k), {{0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH},
                                                   {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}, {0, GS_TEXFLUSH}});
    std::vector<InV> table = vertex_table();
    const u64 untextured = gif_tag_lo(0, true, true, 0x0c, GIF_PACKED, 3);
    const u64 textured = gif_tag_lo(0, true, true, 0x1c, GIF_PACKED, 3);
    for (s32 code : {1, 2, 3, 4, 5}) {
        // The table in strips of 1, 7, 63 and the rest, textured and not.
        size_t at = 0;
        for (size_t len : {size_t(1), size_t(7), size_t(63), table.size()}) {
            if (at >= table.size()) break;
            size_t n = std::min(len, table.size() - at);
            std::vector<InV> part(table.begin() + ptrdiff_t(at), table.begin() + ptrdiff_t(at + n));
            u64 tag = (code & 1) ? textured : untextured;
            geometry_entry(code, part, tag | u64(n));
            at += n;
        }
    }
    Outcome o;
    o.data.assign(vu1_data_mem(), vu1_data_mem() + VU1_DATA_QWORDS * 16);
    o.writes = g_writes;
    const u8* wp = reinterpret_cast<const u8*>(&vu1_work);
    o.work.assign(wp, wp + sizeof vu1_work);
    o.vertices = u32(gs_vertices().size());
    vu1_programs_init();   // the programs themselves again
    return o;
}

TEST_F(Reference, EveryProgramMatchesItsPlainFormBitForBit) {
    const Block blocks[2] = {flat_block(), perspective_block()};
    struct Run {
        u32 block;
        s32 k;
        u32 base;
    };
    std::vector<Run> runs;
    for (u32 bi = 0; bi < 2; bi++)
        for (s32 k : {0, 2, 70}) runs.push_back({bi, k, 0});
    // A buffer whose vertices run across the end of data memory (1000), and
    // one whose output does (582: the last vertex of the entry of 63).
    runs.push_back({0, 2, 1000});
    runs.push_back({0, 2, 582});
    for (u32 index = 0; index < 12; index++) {
        for (const Run& r : runs) {
            {
                Outcome fast = run_program(index, false, blocks[r.block], r.k, r.base);
                Outcome plain = run_program(index, true, blocks[r.block], r.k, r.base);
                SCOPED_TRACE(::testing::Message() << "program 0x" << std::hex << kIds[index] << std::dec << " block "
                                                  << r.block << " k " << r.k << " base " << r.base);
                EXPECT_GT(plain.vertices, r.base ? 0u : 100u);
                EXPECT_EQ(fast.writes.size(), plain.writes.size());
                size_t first = 0;
                while (first < fast.writes.size() && first < plain.writes.size() &&
                       fast.writes[first] == plain.writes[first])
                    first++;
                if (first < fast.writes.size() && first < plain.writes.size())
                    ADD_FAILURE() << "GIF write " << first << " differs: reg 0x" << std::hex
                                  << fast.writes[first].first << " 0x" << fast.writes[first].second << " against reg 0x"
                                  << plain.writes[first].first << " 0x" << plain.writes[first].second;
                for (u32 i = 0; i < VU1_DATA_QWORDS * 16; i += 4) {
                    if (std::memcmp(&fast.data[i], &plain.data[i], 4) != 0) {
                        u32 a, b;
                        std::memcpy(&a, &fast.data[i], 4);
                        std::memcpy(&b, &plain.data[i], 4);
                        ADD_FAILURE() << "data qword " << i / 16 << " word " << (i / 4) % 4 << ": 0x" << std::hex << a
                                      << " against 0x" << b;
                        break;
                    }
                }
                EXPECT_TRUE(fast.work == plain.work) << "the carried state differs";
            }
        }
    }
}

}  // namespace
