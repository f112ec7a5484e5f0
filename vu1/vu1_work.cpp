#include "vu1/vu1_work.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/vu1.h"

Vu1Work vu1_work;

void vu1_work_reset() { vu1_work = Vu1Work{}; }

void vu_load_rows(u32 qaddr, u32 rows, f32 (*m)[4]) {
    for (u32 i = 0; i < rows; i++) vu1_ldv(qaddr + i, m[i]);
}

bool vu1_outside(const f32 c[4]) {
    f32 w = std::fabs(c[3]);
    return std::fabs(c[0]) > w || std::fabs(c[1]) > w || std::fabs(c[2]) > w;
}

u32 BACK_CLIP(f32 winding) {
    const f32* a = vu1_hist(0).scr;
    const f32* b = vu1_hist(1).scr;
    const f32* c = vu1_hist(2).scr;
    f32 d = (c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0]);
    return d * winding < 0.0f ? VU1_NO_KICK : 0;
}

// t = (n.x row 0 + n.y row 1 + n.z row 2 + (0, 0, 0, 1)), each at least 0.
static inline void light_terms(const f32 n[3], const f32 rows[3][4], f32 t[4]) {
    for (int j = 0; j < 4; j++) {
        f32 v = n[0] * rows[0][j] + n[1] * rows[1][j] + n[2] * rows[2][j] + (j == 3 ? 1.0f : 0.0f);
        t[j] = v > 0.0f ? v : 0.0f;
    }
}

// t times the four colour rows at qaddr.
static inline void colour_sum(const f32 t[4], u32 qaddr, f32 out[4]) {
    f32 c[4][4];
    vu_load_rows(qaddr, 4, c);
    for (int j = 0; j < 4; j++) out[j] = vu_clamp(t[0] * c[0][j] + t[1] * c[1][j] + t[2] * c[2][j] + t[3] * c[3][j]);
}

void vu1_diffuse(const f32 n[3], const f32 normal_rows[3][4], u32 colour_qaddr, f32 out[4]) {
    f32 t[4];
    light_terms(n, normal_rows, t);
    colour_sum(t, colour_qaddr, out);
}

void vu1_highlight(const f32 n[3], f32 out[4]) {
    f32 rows[3][4];
    vu_load_rows(VU1_IN_HILIGHT_NORMAL, 3, rows);
    f32 t[4];
    light_terms(n, rows, t);
    // Squared k times. Past 64 squarings no float changes any more, so a
    // larger k from the data costs no more time.
    s32 k = s32(vu1_work.material[3]);
    s32 times = k < 0 ? 0 : (k > 64 ? 64 : k);
    for (s32 i = 0; i < times; i++)
        for (int j = 0; j < 4; j++) t[j] = vu_clamp(t[j] * t[j]);
    colour_sum(t, VU1_IN_HILIGHT_COLOUR, out);
    for (int j = 0; j < 3; j++) {
        f32 m;
        std::memcpy(&m, &vu1_work.material[j], 4);
        out[j] = vu_clamp(out[j] * m);
    }
}

void RGBA_POINTL(const f32 pos[3], const f32 n[3], f32 out[3]) {
    const f32(*pl)[4] = vu1_work.point_light;
    f32 v[3] = {pl[0][0] - pos[0], pl[0][1] - pos[1], pl[0][2] - pos[2]};
    f32 vn = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    f32 vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    f32 p = vu_clamp(pl[2][0] * vu_div(vn, vv));
    if (!(p > 0.0f)) p = 0.0f;
    for (int j = 0; j < 3; j++) out[j] = vu_clamp(p * pl[1][j]);
}

u32 vu1_fog_curve(f32 q) {
    f32 c[4];
    vu1_ldv(VU1_IN_FOG_CURVE, c);
    f32 f = vu_clamp(c[0] + vu_clamp(c[1] * q));
    f = vu_fmin(f, c[3]);
    f = vu_fmax(f, c[2]);
    return u32(vu_ftoi4(f));
}

static void material(u32 top, u32 regs) {
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    for (u32 i = 0; i < 4; i++) vu1_work.material[i] = vu1_ldw(top + 2, i);
    for (u32 i = 0; i < regs; i++) vu1_copy_qw(out + 1 + i, top + 3 + i);
    vu1_xgkick(out);
}

void MATERIAL00(u32 top) { material(top, 4); }
void MATERIAL01(u32 top) { material(top, 6); }

void vu1_put_vertex(u32 qaddr, const f32 st[3], const u32 rgba[4], const f32 scr[4], u32 fourth) {
    const f32 q0[4] = {vu_clamp(st[0]), vu_clamp(st[1]), vu_clamp(st[2]), 0.0f};
    const u32 q2[4] = {u32(vu_ftoi4(scr[0])), u32(vu_ftoi4(scr[1])), u32(vu_ftoi4(scr[2])), fourth};
    vu1_move16(vu1_qw(qaddr), q0);
    vu1_move16(vu1_qw(qaddr + 1), rgba);
    vu1_move16(vu1_qw(qaddr + 2), q2);
    vu1_move16(vu1_work.last_rgba, rgba);
}
