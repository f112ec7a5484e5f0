/*
 * Holds the record carried between entries, loads matrix and light rows from data memory, and
 * forwards textured entries while keeping their material.
 */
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

void vu1_load_light_rows(const f32* normal_rows, Vu1LightRows& l) {
    for (u32 i = 0; i < 3; i++) {
        l.normal[i] = _mm_loadu_ps(normal_rows + 4 * i);
        l.hi_normal[i] = vu1_ldq(VU1_IN_HILIGHT_NORMAL + i);
    }
    for (u32 i = 0; i < 4; i++) {
        l.colour[i] = vu1_ldq(VU1_IN_LIGHT_COLOUR + i);
        l.hi_colour[i] = vu1_ldq(VU1_IN_HILIGHT_COLOUR + i);
    }
    // The words a textured entry kept earlier, reread as floats, so that entry must run first.
    l.material = _mm_loadu_ps(reinterpret_cast<const f32*>(vu1_work.material));
}

static void material(u32 top, u32 regs) {
    u32 out = top + VU1_OUT_OFFSET;
    vu1_copy_qw(out, top + 1);
    // This qword is kept, not sent: registers from top + 3 land at out + 1, right behind the tag.
    for (u32 i = 0; i < 4; i++) vu1_work.material[i] = vu1_ldw(top + 2, i);
    for (u32 i = 0; i < regs; i++) vu1_copy_qw(out + 1 + i, top + 3 + i);
    vu1_xgkick(out);
}

void MATERIAL00(u32 top) { material(top, 4); }
void MATERIAL01(u32 top) { material(top, 6); }
