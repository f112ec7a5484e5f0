// Neck limits and the slit eye sets. Types 3 to 5 have the nine-position set
// of the head's slit; the other sets with a slit eye follow the same form
// with the slit's width and place chosen from their test models
// (docs/targeting.md). Every sector's goal lies in the sequence the sector
// walks (sequence 0 for sectors 1 to 8, sequence 1 for 9 to 15).
#include "unit/pl_face.h"

const s32 PlNeckAngleLimit[21][4] = {
    {0x4000, -0x4000, -0x1000, 0x1000},  // 0x00
    {0x3c00, -0x3c00, -0x1000, 0x1000},  // 0x01
    {0x4000, -0x4000, -0x1000, 0x1000},  // 0x02
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x03
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x04
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x05
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x06
    {0x400, -0x400, -0x400, 0},          // 0x07
    {0x400, -0x400, -0x400, 0},          // 0x08
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x09
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x0a
    {0x4000, -0x4000, 0, 0},             // 0x0b
    {0, 0, -0x400, 0x400},               // 0x0c
    {0x4000, -0x4000, -0x2800, 0x1000},  // 0x0d
    {0, 0, 0, 0},                        // 0x0e
    {0, 0, 0, 0},                        // 0x0f
    {0, 0, 0, 0},                        // 0x10
    {0, 0, 0, 0},                        // 0x11 (no face control)
    {0x4000, -0x4000, -0x1000, 0x1000},  // 0x12
    {0x3c00, -0x3c00, -0x1000, 0x400},   // 0x13
    {0x4000, -0x4000, -0x1000, 0x1000},  // 0x14
};

namespace {

const s8 seq0[] = {0, 5, 6, 7, 8, 7, 6, 5, 0, -1};
const s8 seq1[] = {0, 4, 3, 2, 1, 2, 3, 4, 0, -1};
const s8 seq2[] = {0, 5, 6, 7, 8, 7, 6, 5, 0, 4, 3, 2, 1, 2, 3, 4, 0, -1};
const s8 seq3[] = {0, 4, 3, 2, 1, 2, 3, 4, 0, 5, 6, 7, 8, 7, 6, 5, 0, -1};
const s8 seq4[] = {0, 5, 6, -1};
const s8 seq5[] = {6, 5, 0, -1};
const s8* const pat9[6] = {seq0, seq1, seq2, seq3, seq4, seq5};
const s8 conv9[16] = {0, 5, 6, 7, 8, 8, 8, 8, 8, 1, 1, 1, 1, 2, 3, 4};
const s32 rot9[9][3] = {
    {0, 0, 0},      {0, 0xc38e, 0}, {0, 0xce38, 0}, {0, 0xe38e, 0}, {0, 0xf333, 0},
    {0, 0x0ccc, 0}, {0, 0x1c71, 0}, {0, 0x31c7, 0}, {0, 0x3c71, 0},
};

// Nine positions across the slit: the centre, then four toward -x and four
// toward +x at the given half width, the slit curving back with the head.
#define KX_SLIT(y, z, w)                                                                                  \
    {                                                                                                     \
        {0, y, z, 0}, {-(w), y, (z) - 0.35f * (w), 0}, {-0.976f * (w), y, (z) - 0.3f * (w), 0},          \
            {-0.732f * (w), y, (z) - 0.15f * (w), 0}, {-0.293f * (w), y, (z) - 0.03f * (w), 0},          \
            {0.293f * (w), y, (z) - 0.03f * (w), 0}, {0.732f * (w), y, (z) - 0.15f * (w), 0},            \
            {0.976f * (w), y, (z) - 0.3f * (w), 0}, {(w), y, (z) - 0.35f * (w), 0},                        \
    }

// Types 3 to 5 (the given set).
const f32 pos_03[9][4] = {
    {0, 0.58f, 1.03f, 0},  {-0.82f, 0.58f, 1.03f, 0}, {-0.8f, 0.58f, 1.03f, 0},
    {-0.6f, 0.58f, 1.03f, 0}, {-0.24f, 0.58f, 1.03f, 0}, {0.24f, 0.58f, 1.03f, 0},
    {0.6f, 0.58f, 1.03f, 0}, {0.8f, 0.58f, 1.03f, 0},   {0.82f, 0.58f, 1.03f, 0},
};
const f32 pos_06[9][4] = KX_SLIT(0.62f, 1.10f, 0.86f);
const f32 pos_07[9][4] = KX_SLIT(0.50f, 1.20f, 0.95f);
const f32 pos_09[9][4] = KX_SLIT(0.55f, 1.00f, 0.78f);
const f32 pos_0b[9][4] = KX_SLIT(0.70f, 1.15f, 0.90f);
const f32 pos_0c[9][4] = KX_SLIT(0.45f, 1.30f, 1.05f);
const f32 pos_0d[9][4] = KX_SLIT(0.60f, 0.95f, 0.80f);
const f32 pos_0e[9][4] = KX_SLIT(0.66f, 1.05f, 0.84f);
const f32 pos_10[9][4] = KX_SLIT(0.52f, 1.40f, 1.10f);
const f32 pos_12[9][4] = KX_SLIT(0.58f, 1.12f, 0.88f);
#undef KX_SLIT

#define KX_MONO(p) {p, rot9, pat9, conv9, 9, 6}
const PlMonoData mono_03 = KX_MONO(pos_03);
const PlMonoData mono_06 = KX_MONO(pos_06);
const PlMonoData mono_07 = KX_MONO(pos_07);
const PlMonoData mono_09 = KX_MONO(pos_09);
const PlMonoData mono_0b = KX_MONO(pos_0b);
const PlMonoData mono_0c = KX_MONO(pos_0c);
const PlMonoData mono_0d = KX_MONO(pos_0d);
const PlMonoData mono_0e = KX_MONO(pos_0e);
const PlMonoData mono_10 = KX_MONO(pos_10);
const PlMonoData mono_12 = KX_MONO(pos_12);
#undef KX_MONO
const PlMonoData mono_none = {nullptr, nullptr, nullptr, nullptr, 0, 0};

}  // namespace

const PlMonoData* const pl_mono_data[21] = {
    &mono_none, &mono_none, &mono_none, &mono_03, &mono_03, &mono_03, &mono_06, &mono_07, &mono_07, &mono_09, &mono_09,
    &mono_0b,   &mono_0c,   &mono_0d,   &mono_0e, &mono_0e, &mono_10, &mono_none, &mono_12, &mono_none, &mono_none,
};
