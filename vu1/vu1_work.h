// The VU1 micro-programs' shared state and arithmetic.
//
// VU1's registers outlive a program run: the constants the set-up step loads,
// the kept material qword and the three-vertex history carry from entry to
// entry and from part to part (and across a change of program), so they are
// one global record here.
//
// VU1 data memory, in qwords:
//   0-31      the per-part input block
//   32-475    input buffer A   } the VIF fills them in turn (BASE 32, OFFSET 444);
//   476-919   input buffer B   } an entry's output goes from qword 254 of its buffer
//   920       GIF-tag template of the scissor programs
//   921-944   the clipped polygon being sent (at most 8 vertices of 3 qwords)
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

// Input block qwords.
constexpr u32 VU1_IN_LOCAL_SCREEN = 0;
constexpr u32 VU1_IN_LOCAL_CLIP = 4;
constexpr u32 VU1_IN_CLIP_SCREEN = 8;
constexpr u32 VU1_IN_LIGHT_NORMAL = 12;
constexpr u32 VU1_IN_LIGHT_COLOUR = 15;
constexpr u32 VU1_IN_HILIGHT_NORMAL = 19;
constexpr u32 VU1_IN_HILIGHT_COLOUR = 22;
constexpr u32 VU1_IN_POINT_LIGHT = 26;
constexpr u32 VU1_IN_FOG_CURVE = 29;
constexpr u32 VU1_IN_FOG_WORD = 31;          // x: fog word, w: colour scale
constexpr u32 VU1_OUT_OFFSET = 254;          // output of an entry, from its buffer
constexpr u32 VU1_MAX_VERTICES = 63;         // vertices a geometry entry may hold
constexpr u32 VU1_SCISSOR_TAG = 920;
constexpr u32 VU1_SCISSOR_POLY = 921;
constexpr u32 VU1_SCISSOR_MAX_POLY = 8;

constexpr u32 VU1_NO_KICK = 0x8000;          // the GS no-kick bit of the XYZF2 fourth word
constexpr u32 VU1_FOG_NONE = 0xff0;          // F = 255: no fog

// One remembered vertex.
struct Vu1Vertex {
    f32 scr[4];     // screen position after the divide by w
    f32 clip[4];    // clip-space position
    f32 col[4];     // colour as computed (scissor programs: clamped)
    f32 tex[4];     // s, t, q as read
    u32 out;        // outside the view volume
};

struct Vu1Work {
    // Loaded by the set-up step.
    f32 local_screen[4][4];
    f32 light_normal[3][4];
    f32 point_light[3][4];
    f32 colour_scale;
    u32 save_ptr;           // scissor programs: register save pointer
    // Carried from entry to entry.
    u32 material[4];        // last material qword (x, y, z colour; w the power k)
    Vu1Vertex hist[3];      // a ring: hist[newest] the newest (vu1_hist)
    u32 newest;
    u32 last_rgba[4];       // the colour qword last written
    s32 entry_code;
    u32 refused_entries;    // geometry entries refused for their vertex count
};
extern Vu1Work vu1_work;

// Clear the record (tests; VU1 itself never does).
void vu1_work_reset();

// ---- arithmetic as the vector units do it ----------------------------------
// Float to integer with saturation (a float beyond the integer range, or a
// value the unit would take as the largest float, gives the limit).
inline s32 vu_ftoi(f32 f) {
    if (std::isnan(f)) return std::signbit(f) ? INT32_MIN : INT32_MAX;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return s32(f);
}
inline s32 vu_ftoi4(f32 f) { return vu_ftoi(f * 16.0f); }
// The largest float in place of an infinity (its sign kept): the bits of an
// infinity less one are those of the largest float. A NaN passes as it is.
inline f32 vu_clamp(f32 f) {
    u32 b;
    std::memcpy(&b, &f, 4);
    b -= u32((b & 0x7fffffffu) == 0x7f800000u);
    std::memcpy(&f, &b, 4);
    return f;
}
// fmin and fmax as the C library gives them: two ordered, different values
// inline, the rest (a NaN, equal values such as the two zeros) by the library.
inline f32 vu_fmin(f32 a, f32 b) { return a < b ? a : b < a ? b : std::fmin(a, b); }
inline f32 vu_fmax(f32 a, f32 b) { return a > b ? a : b > a ? b : std::fmax(a, b); }
// Division; a divide by zero gives the largest float with the quotient's sign.
inline f32 vu_div(f32 a, f32 b) {
    if (b == 0.0f) return (std::signbit(a) != std::signbit(b)) ? -FLT_MAX : FLT_MAX;
    return vu_clamp(a / b);
}
// out = (v.x, v.y, v.z, w) times the 4 x 4 matrix m (row vectors).
inline void vu_mul_point(const f32 v[3], f32 w, const f32 m[4][4], f32 out[4]) {
    for (int j = 0; j < 4; j++) out[j] = vu_clamp(v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + w * m[3][j]);
}
// Load a matrix of rows rows from data memory.
void vu_load_rows(u32 qaddr, u32 rows, f32 (*m)[4]);

// ---- pieces shared by the programs ------------------------------------------
// Outside the view volume: |x|, |y| or |z| above |w|.
bool vu1_outside(const f32 c[4]);
// The history's vertex k, 0 the oldest and 2 the newest.
inline Vu1Vertex& vu1_hist(u32 k) { return vu1_work.hist[(vu1_work.newest + 1 + k) % 3]; }
// Drop the oldest vertex of the history and hand back its slot as the newest,
// for the caller to fill in whole (the vertex is built in place: no copies).
inline Vu1Vertex& vu1_push() {
    vu1_work.newest = (vu1_work.newest + 1) % 3;
    return vu1_work.hist[vu1_work.newest];
}
// The back-face test over the history: VU1_NO_KICK when the triangle ending
// at the newest vertex faces away (d times the winding sign below zero).
u32 BACK_CLIP(f32 winding);
// Light terms.
void vu1_diffuse(const f32 n[3], const f32 normal_rows[3][4], u32 colour_qaddr, f32 out[4]);
void vu1_highlight(const f32 n[3], f32 out[4]);
void RGBA_POINTL(const f32 pos[3], const f32 n[3], f32 out[3]);
// The fog curve of qword 29 at q, as a fog word.
u32 vu1_fog_curve(f32 q);
// Copy the tag and the 4 (MATERIAL00) or 6 (MATERIAL01) register qwords of a
// textured entry to the output, keep its material qword, kick.
void MATERIAL00(u32 top);
void MATERIAL01(u32 top);
// Write one output vertex (ST, RGBAQ, XYZF2) at qaddr.
void vu1_put_vertex(u32 qaddr, const f32 st[3], const u32 rgba[4], const f32 scr[4], u32 fourth);
