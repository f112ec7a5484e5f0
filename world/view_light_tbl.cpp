// The stage light sets (docs/lighting.md): 31 sets of three light
// directions, three light colours and an ambient colour, named by stage
// number in two hex digits; the "b" sets light the stages' under-water
// views. Stage 0's set is the reference the others were made to match.
#include "world/view.h"

namespace {

// The second direction is the first negated and its colour is much weaker, so the pair acts as a
// main light and a dim fill from the opposite side. The third light has zero direction and zero
// colour and adds nothing; every set here keeps this pattern. Directions are not unit length: this
// one is about 1.14 long.
const LightSet light_matrix_tbl00 = {
    {{-0.2f, -1.0f, -0.5f, 0.0f}, {0.2f, 1.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.9f, 0.85f, 0.0f}, {0.1f, 0.1f, 0.15f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.2f, 0.2f, 0.0f},
};
// Entries 2 and 3 both point here, the index being stage number times two, plus one under water.
// The main light is warm, while the fill is strongest in blue.
const LightSet light_matrix_tbl01 = {
    {{-0.3f, -1.0f, -0.4f, 0.0f}, {0.3f, 1.0f, 0.4f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.95f, 0.9f, 0.8f, 0.0f}, {0.12f, 0.1f, 0.15f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.22f, 0.2f, 0.2f, 0.0f},
};
// Entries 4 and 5. The ambient colour sums to 0.78, the highest of the sets, so unlit sides stay
// brighter here.
const LightSet light_matrix_tbl02 = {
    {{0.2f, -1.0f, -0.3f, 0.0f}, {-0.2f, 1.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.8f, 0.8f, 0.85f, 0.0f}, {0.1f, 0.1f, 0.12f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.25f, 0.25f, 0.28f, 0.0f},
};
// Entries 6 and 7. The main light falls from 0.95 red to 0.6 blue, and the ambient colour leans
// the same way.
const LightSet light_matrix_tbl03 = {
    {{-0.5f, -0.8f, 0.2f, 0.0f}, {0.5f, 0.8f, -0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.95f, 0.8f, 0.6f, 0.0f}, {0.15f, 0.1f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.18f, 0.16f, 0.0f},
};
// Entries 8 and 9. Blue leads in the main light, the fill and the ambient colour alike.
const LightSet light_matrix_tbl04 = {
    {{0.4f, -0.9f, -0.5f, 0.0f}, {-0.4f, 0.9f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.7f, 0.75f, 0.9f, 0.0f}, {0.1f, 0.12f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.18f, 0.2f, 0.26f, 0.0f},
};
// Entries 10 and 11. Green leads in all three colours: 0.9 main, 0.15 fill, 0.24 ambient.
const LightSet light_matrix_tbl05 = {
    {{-0.1f, -1.0f, 0.6f, 0.0f}, {0.1f, 1.0f, -0.6f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.85f, 0.9f, 0.85f, 0.0f}, {0.1f, 0.15f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.24f, 0.2f, 0.0f},
};
// Entry 12 only; entry 13 uses light_matrix_tbl06b. The main light is neutral grey, so the blue
// tint comes from the fill and ambient colours.
const LightSet light_matrix_tbl06 = {
    {{-0.2f, -1.0f, -0.2f, 0.0f}, {0.2f, 1.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.9f, 0.9f, 0.0f}, {0.1f, 0.12f, 0.15f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.22f, 0.22f, 0.24f, 0.0f},
};
// Entry 14 only, with light_matrix_tbl07b as its under-water partner in entry 15.
const LightSet light_matrix_tbl07 = {
    {{0.3f, -1.0f, 0.3f, 0.0f}, {-0.3f, 1.0f, -0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.85f, 0.88f, 0.9f, 0.0f}, {0.1f, 0.12f, 0.16f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.22f, 0.25f, 0.0f},
};
// Entries 16 and 17. This is the most slanted main light of the sets, its sideways part (about
// 0.67) nearly matching its 0.7 vertical part, and also the warmest, with red 0.9 against blue
// 0.5.
const LightSet light_matrix_tbl08 = {
    {{-0.6f, -0.7f, -0.3f, 0.0f}, {0.6f, 0.7f, 0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.7f, 0.5f, 0.0f}, {0.2f, 0.1f, 0.08f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.18f, 0.14f, 0.12f, 0.0f},
};
// Shared by two stages: entry 18 for stage 9, and entries 20 and 21 for stage 10 above and under
// water. An edit here therefore changes both stages. The -0.0f compares equal to 0.0f.
const LightSet light_matrix_tbl09 = {
    {{0.0f, -1.0f, -0.5f, 0.0f}, {-0.0f, 1.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.8f, 0.85f, 0.95f, 0.0f}, {0.1f, 0.12f, 0.18f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.22f, 0.28f, 0.0f},
};
// Stage 10 lights with stage 9's set: its own set is kept, named by no entry.
[[maybe_unused]] const LightSet light_matrix_tbl0a = {
    {{0.1f, -1.0f, -0.4f, 0.0f}, {-0.1f, 1.0f, 0.4f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.8f, 0.85f, 0.9f, 0.0f}, {0.1f, 0.12f, 0.16f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.22f, 0.26f, 0.0f},
};
// Entry 22, stage 11. Its main light is the dimmest of the above-water sets, and the stage's
// floor-intensity rates are 0 in both entries.
const LightSet light_matrix_tbl0b = {
    {{-0.3f, -0.9f, 0.5f, 0.0f}, {0.3f, 0.9f, -0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.6f, 0.65f, 0.8f, 0.0f}, {0.08f, 0.1f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.14f, 0.16f, 0.24f, 0.0f},
};
// Entries 24 and 25, stage 12. Red reaches 1.0 here, the largest colour value in the tables.
const LightSet light_matrix_tbl0c = {
    {{0.5f, -1.0f, 0.0f, 0.0f}, {-0.5f, 1.0f, -0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{1.0f, 0.95f, 0.85f, 0.0f}, {0.12f, 0.1f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.25f, 0.24f, 0.22f, 0.0f},
};
// Entries 26 and 27, stage 13. Main, fill and ambient colours all fall from red to blue.
const LightSet light_matrix_tbl0d = {
    {{-0.4f, -1.0f, -0.6f, 0.0f}, {0.4f, 1.0f, 0.6f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.85f, 0.75f, 0.0f}, {0.15f, 0.12f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.22f, 0.2f, 0.18f, 0.0f},
};
// Entries 28 and 29, stage 14. A subdued set: no main channel exceeds 0.75.
const LightSet light_matrix_tbl0e = {
    {{0.2f, -0.8f, 0.6f, 0.0f}, {-0.2f, 0.8f, -0.6f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.75f, 0.7f, 0.65f, 0.0f}, {0.1f, 0.08f, 0.08f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.18f, 0.16f, 0.15f, 0.0f},
};
// Entry 30, stage 15; its under-water entry 31 uses light_matrix_tbl0fb.
const LightSet light_matrix_tbl0f = {
    {{-0.2f, -1.0f, 0.3f, 0.0f}, {0.2f, 1.0f, -0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.85f, 0.9f, 0.95f, 0.0f}, {0.1f, 0.14f, 0.18f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.23f, 0.27f, 0.0f},
};
// The name is hexadecimal: 10 is stage 16, entries 32 and 33, not stage 10.
const LightSet light_matrix_tbl10 = {
    {{0.3f, -0.9f, -0.3f, 0.0f}, {-0.3f, 0.9f, 0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.95f, 0.85f, 0.7f, 0.0f}, {0.14f, 0.1f, 0.08f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.22f, 0.2f, 0.16f, 0.0f},
};
// Entries 34 and 35, stage 17. Red, green and blue are equal in each colour, so this set changes
// brightness without tinting.
const LightSet light_matrix_tbl11 = {
    {{-0.5f, -1.0f, 0.1f, 0.0f}, {0.5f, 1.0f, -0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.8f, 0.8f, 0.8f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.24f, 0.24f, 0.24f, 0.0f},
};
// Entries 36 and 37, stage 18. The main light runs straight along the y axis, with no sideways
// part.
const LightSet light_matrix_tbl12 = {
    {{0.0f, -1.0f, 0.0f, 0.0f}, {-0.0f, 1.0f, -0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.9f, 0.95f, 0.0f}, {0.1f, 0.1f, 0.12f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.2f, 0.22f, 0.0f},
};
// Entry 38, stage 19; light_matrix_tbl13b takes over under water in entry 39.
const LightSet light_matrix_tbl13 = {
    {{0.4f, -1.0f, 0.4f, 0.0f}, {-0.4f, 1.0f, -0.4f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.92f, 0.88f, 0.0f}, {0.1f, 0.14f, 0.14f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.24f, 0.24f, 0.0f},
};
// Entry 40, stage 20; light_matrix_tbl14b takes over under water in entry 41.
const LightSet light_matrix_tbl14 = {
    {{-0.3f, -0.9f, -0.5f, 0.0f}, {0.3f, 0.9f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.88f, 0.9f, 0.92f, 0.0f}, {0.1f, 0.13f, 0.17f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.21f, 0.23f, 0.26f, 0.0f},
};
const LightSet light_matrix_tbl15 = {
    {{0.2f, -1.0f, -0.2f, 0.0f}, {-0.2f, 1.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.95f, 0.92f, 0.85f, 0.0f}, {0.12f, 0.1f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.2f, 0.2f, 0.0f},
};
// Entries 44 and 45, stage 22. Main and ambient colours equal those of light_matrix_tbl06; the
// directions and fill differ.
const LightSet light_matrix_tbl16 = {
    {{-0.2f, -1.0f, 0.4f, 0.0f}, {0.2f, 1.0f, -0.4f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.9f, 0.9f, 0.9f, 0.0f}, {0.12f, 0.12f, 0.14f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.22f, 0.22f, 0.24f, 0.0f},
};
// Entries 46 and 47, stage 23. It keeps stage 0's directions with plain grey colours, and both
// floor-intensity rates are 0.
const LightSet light_matrix_tblxx = {
    {{-0.2f, -1.0f, -0.5f, 0.0f}, {0.2f, 1.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.85f, 0.85f, 0.85f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.2f, 0.2f, 0.2f, 0.0f},
};
const LightSet light_matrix_tbl06b = {
    {{0.0f, -1.0f, -0.1f, 0.0f}, {-0.0f, 1.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.35f, 0.55f, 0.7f, 0.0f}, {0.05f, 0.1f, 0.15f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.1f, 0.16f, 0.24f, 0.0f},
};
// Entry 15, under water in stage 7. The sideways parts of the direction shrink from 0.3 to 0.1, so
// the light comes closer to vertical than above water.
const LightSet light_matrix_tbl07b = {
    {{0.1f, -1.0f, 0.1f, 0.0f}, {-0.1f, 1.0f, -0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.3f, 0.5f, 0.7f, 0.0f}, {0.05f, 0.1f, 0.16f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.1f, 0.15f, 0.25f, 0.0f},
};
// Entry 19, stage 9 only: stage 10 shares the above-water set but not this one. The
// floor-intensity rate of this entry is 0.
const LightSet light_matrix_tbl09b = {
    {{0.0f, -1.0f, -0.2f, 0.0f}, {-0.0f, 1.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.3f, 0.5f, 0.75f, 0.0f}, {0.04f, 0.08f, 0.16f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.08f, 0.14f, 0.26f, 0.0f},
};
// Entry 23: stage 0b with the under-water suffix, not a stage bb. This is the dimmest set of all,
// with main red at 0.2 and ambient red at 0.06.
const LightSet light_matrix_tbl0bb = {
    {{-0.1f, -1.0f, 0.2f, 0.0f}, {0.1f, 1.0f, -0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.2f, 0.35f, 0.6f, 0.0f}, {0.03f, 0.06f, 0.14f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.06f, 0.1f, 0.2f, 0.0f},
};
// Entry 31: stage 0f, that is 15, with the under-water suffix.
const LightSet light_matrix_tbl0fb = {
    {{0.1f, -1.0f, 0.0f, 0.0f}, {-0.1f, 1.0f, -0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.35f, 0.55f, 0.72f, 0.0f}, {0.05f, 0.1f, 0.15f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.1f, 0.16f, 0.25f, 0.0f},
};
// Entry 39, under water in stage 19. Its main green of 0.6 is the highest among the under-water
// sets.
const LightSet light_matrix_tbl13b = {
    {{0.2f, -1.0f, 0.1f, 0.0f}, {-0.2f, 1.0f, -0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.3f, 0.6f, 0.7f, 0.0f}, {0.05f, 0.12f, 0.14f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.1f, 0.18f, 0.24f, 0.0f},
};
// Entry 41, under water in stage 20. The direction keeps the signs of light_matrix_tbl14 but is
// steeper.
const LightSet light_matrix_tbl14b = {
    {{-0.1f, -1.0f, -0.2f, 0.0f}, {0.1f, 1.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.32f, 0.55f, 0.74f, 0.0f}, {0.05f, 0.1f, 0.16f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    {0.1f, 0.16f, 0.26f, 0.0f},
};

}  // namespace

// Two entries per stage number 0 to 23: above water, under water.
const LightSet* const light_matrix_tbl[48] = {
    &light_matrix_tbl00, &light_matrix_tbl00, &light_matrix_tbl01, &light_matrix_tbl01,   // 0, 1
    &light_matrix_tbl02, &light_matrix_tbl02, &light_matrix_tbl03, &light_matrix_tbl03,   // 2, 3
    &light_matrix_tbl04, &light_matrix_tbl04, &light_matrix_tbl05, &light_matrix_tbl05,   // 4, 5
    &light_matrix_tbl06, &light_matrix_tbl06b, &light_matrix_tbl07, &light_matrix_tbl07b, // 6, 7
    &light_matrix_tbl08, &light_matrix_tbl08, &light_matrix_tbl09, &light_matrix_tbl09b,  // 8, 9
    &light_matrix_tbl09, &light_matrix_tbl09, &light_matrix_tbl0b, &light_matrix_tbl0bb,  // 10, 11
    &light_matrix_tbl0c, &light_matrix_tbl0c, &light_matrix_tbl0d, &light_matrix_tbl0d,   // 12, 13
    &light_matrix_tbl0e, &light_matrix_tbl0e, &light_matrix_tbl0f, &light_matrix_tbl0fb,  // 14, 15
    &light_matrix_tbl10, &light_matrix_tbl10, &light_matrix_tbl11, &light_matrix_tbl11,   // 16, 17
    &light_matrix_tbl12, &light_matrix_tbl12, &light_matrix_tbl13, &light_matrix_tbl13b,  // 18, 19
    &light_matrix_tbl14, &light_matrix_tbl14b, &light_matrix_tbl15, &light_matrix_tbl15,  // 20, 21
    &light_matrix_tbl16, &light_matrix_tbl16, &light_matrix_tblxx, &light_matrix_tblxx,   // 22, 23
};

// The floor-intensity rates of the two light sets of each stage.
const f32 stage_intensity_rate_tbl[48] = {
    0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f,   // stages 0-4
    0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.0f,    // 5-9 (9 under water 0)
    0.02f, 0.02f, 0.0f, 0.0f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f,     // 10-14 (11 both 0)
    0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f,   // 15-19
    0.02f, 0.02f, 0.05f, 0.05f, 0.02f, 0.02f, 0.0f, 0.0f,                   // 20-23 (21 0.05, 23 0)
};
