// Input blocks, entries and program runs for the program tests.
#pragma once
#include "vu1_fixture.h"

// One input vertex.
struct InV {
    f32 x, y, z;
    u32 flag = 0;
    f32 wind = 0.0f;
    f32 r = 100, g = 80, b = 60, a = 40;
    f32 s = 0.5f, t = 0.25f, q = 1.0f;
    f32 nx = 0, ny = 0, nz = 1;
};

// The input block. Local-to-screen doubles every component, so after the
// divide by w = 2 a vertex lands at its own x, y, z and ST is halved;
// local-to-clip divides by 128, so the view volume is |x|, |y|, |z| <= 128;
// clip-to-screen maps clip space back onto the same screen positions.
struct Block {
    f32 m[32][4] = {};
    Block() {
        for (int i = 0; i < 4; i++) {
            m[0 + i][i] = 2.0f;
            m[4 + i][i] = i == 3 ? 1.0f : 1.0f / 128;
            m[8 + i][i] = i == 3 ? 2.0f : 256.0f;
        }
        // First light pair: the normal (0, 0, 1) gives the terms (0.5, 0, 0, 1).
        m[14][0] = 0.5f;
        set(15, 1, 1, 1, 100);        // light colour 0 (w: the Phong alpha term)
        set(18, 0.25f, 0.25f, 0.25f, 50);  // ambient
        // Highlight pair: terms (0.5, 0, 0, 1); colour 0 = 1600.
        m[21][0] = 0.5f;
        set(22, 1600, 1600, 1600, 0);
        set(29, 300, -20000, 0, 255);  // fog curve: base, slope, min, max
        m[31][0] = bitsf(0x640);       // fixed fog word: F = 100
        m[31][3] = 128.0f;             // colour scale
    }
    void set(int q, f32 x, f32 y, f32 z, f32 w) {
        m[q][0] = x;
        m[q][1] = y;
        m[q][2] = z;
        m[q][3] = w;
    }
    void write() const {
        for (u32 q = 0; q < 32; q++) vu1_stv(q, m[q]);
    }
};

inline u64 strip_tag(u32 n) { return gif_tag_lo(n, true, false, 0, GIF_PACKED, 3); }

// Upload the program, put the block, run the set-up step.
inline void start_program(s32 id, const Block& b = Block()) {
    sceDmaSend(sceDmaGetChan(1), cpMdlAddVU1MicroCode(id));
    b.write();
    std::vector<u32> w = {vif_code(VIF_MSCAL, 0, 0)};
    vif1_write(w.data(), 1);
}

// One entry: unpacked into the next input buffer, then MSCNT.
inline void send_entry(const std::vector<u32>& qwords_words) {
    std::vector<u32> w = {vif_code(VIF_STCYCL, 0, 0x0404), vif_code(0x6c, u32(qwords_words.size() / 4), 0x8000)};
    w.insert(w.end(), qwords_words.begin(), qwords_words.end());
    w.push_back(vif_code(VIF_MSCNT));
    vif1_write(w.data(), u32(w.size()));
}

inline void geometry_entry(s32 code, const std::vector<InV>& vs, u64 tag_lo = 0) {
    std::vector<u32> q = {1, u32(code) & 0xffff, 0, 0};
    u64 tag = tag_lo ? tag_lo : strip_tag(u32(vs.size()));
    for (u32 x : {u32(tag), u32(tag >> 32), 0x412u, 0u}) q.push_back(x);
    for (const InV& v : vs) {
        for (u32 x : {fbits(v.x), fbits(v.y), fbits(v.z), v.flag, fbits(v.nx), fbits(v.ny), fbits(v.nz), fbits(v.wind),
                      fbits(v.r), fbits(v.g), fbits(v.b), fbits(v.a), fbits(v.s), fbits(v.t), fbits(v.q), 0u})
            q.push_back(x);
    }
    send_entry(q);
}

// A textured entry: material qword, then regs A+D pairs (value, register).
inline void textured_entry(s32 code, const f32 material_xyz[3], u32 k, const std::vector<std::pair<u64, u32>>& regs) {
    std::vector<u32> q = {u32(-1), u32(code) & 0xffff, 0, 0};
    u64 tag = gif_tag_lo(1, true, false, 0, GIF_PACKED, u32(regs.size()));
    for (u32 x : {u32(tag), u32(tag >> 32), 0xeeeeeeu, 0u}) q.push_back(x);
    for (u32 x : {fbits(material_xyz[0]), fbits(material_xyz[1]), fbits(material_xyz[2]), k}) q.push_back(x);
    for (auto& [val, reg] : regs)
        for (u32 x : {u32(val), u32(val >> 32), reg, 0u}) q.push_back(x);
    send_entry(q);
}
