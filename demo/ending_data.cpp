// The ending's data: the glyph table of the 2D texture, the line styles and
// page places of the credits, the picture-card places, the banner's texel
// rows, the voice timelines, the flare key frames and the data sets of
// demos 12 and 13 (scripts, points, angles, numbers, perspective, stage
// look). docs/ending.md describes them.
#include "demo/ending.h"
#include "demo/end_roll.h"
#include "demo/sort06.h"

namespace {

// Glyph g lies in cell (g % 10, g / 10) of the 2D texture: 24 x 20 texels.
constexpr EndGlyph glyph(int g, u8 tmpl, f32 y = 0.0f) {
    // The space test comes first, so a space keeps its narrow advance whatever template it is
    // given. Otherwise the template decides: 1 is the widest, 2 in between, 0 the normal width.
    const f32 adv = g == kEndSpace ? 0.005f : tmpl == 1 ? 0.0105f : tmpl == 2 ? 0.008f : 0.0068f;
    // Texel places become texture coordinates for a sheet 256 wide and 512 high. Glyph 22 lies in
    // cell (2, 2), so u = 48 / 256 = 0.1875 and v = 40 / 512 = 0.078125.
    return {{f32(g % 10) * 24.0f / 256.0f, f32(g / 10) * 20.0f / 512.0f, 0.0f, 0.0f}, adv, 0.00375f, y, tmpl, {}};
}
// Lower-case letters start at 26 (g is 32, p is 41), so 38 and 48 are m and w. 12 and 22 hold the
// same places among the first 26, and 22 alone gets the widest advance.
constexpr u8 tmpl_of(int g) { return g == 22 ? 1 : (g == 12 || g == 38 || g == 48) ? 2 : 0; }
constexpr f32 y_of(int g) {
    // g, j, p, q, y hang below the line.
    return (g == 32 || g == 35 || g == 41 || g == 42 || g == 50) ? -0.0015f : 0.0f;
}
template <int... G>
constexpr std::array<EndGlyph, sizeof...(G)> glyphs(std::integer_sequence<int, G...>) {
    return {glyph(G, tmpl_of(G), y_of(G))...};
}
// Worked out at compile time, one entry per glyph number from 0 up.
constexpr auto kGlyphs = glyphs(std::make_integer_sequence<int, kEndGlyphs>{});

}  // namespace

// A plain array can't be initialised from a std::array, so the entries are named one by one. The
// list ends at 76: if kEndGlyphs grows, it has to be extended by hand, or the new entries are left
// zero.
const EndGlyph end_roll_moji_data[kEndGlyphs] = {
#define G(n) kGlyphs[n]
    G(0),  G(1),  G(2),  G(3),  G(4),  G(5),  G(6),  G(7),  G(8),  G(9),  G(10), G(11), G(12), G(13), G(14), G(15),
    G(16), G(17), G(18), G(19), G(20), G(21), G(22), G(23), G(24), G(25), G(26), G(27), G(28), G(29), G(30), G(31),
    G(32), G(33), G(34), G(35), G(36), G(37), G(38), G(39), G(40), G(41), G(42), G(43), G(44), G(45), G(46), G(47),
    G(48), G(49), G(50), G(51), G(52), G(53), G(54), G(55), G(56), G(57), G(58), G(59), G(60), G(61), G(62), G(63),
    G(64), G(65), G(66), G(67), G(68), G(69), G(70), G(71), G(72), G(73), G(74), G(75), G(76),
#undef G
};

// Rows are known by position, so 11 and 14 stay separate although they are equal. Several rows
// differ only in the first value, such as 6 and 15 (4.5) or 8 and 17 (6.5). Row 2 alone has a
// third value other than zero.
const FontRow type05_font_tbl[21] = {
    {0, 1.0f, 0},  {0, 0.83f, 0}, {1, 0.83f, -0.05f}, {0, 0.7f, 0}, {0, 1.2f, 0},  {0, 0.3f, 0}, {0, 4.5f, 0},
    {0, 2.5f, 0},  {0, 6.5f, 0},  {1, 0.9f, 0},       {1, 0.68f, 0}, {1, 0.6f, 0}, {1, 0.7f, 0}, {1, 1.2f, 0},
    {1, 0.6f, 0},  {1, 4.5f, 0},  {1, 2.5f, 0},       {1, 6.5f, 0},  {0, 0.9f, 0}, {0, 0.6f, 0}, {0, 0.2f, 0},
};

// One place per row. The row number is the only key, so inserting a row shifts the place of every
// later one.
const f32 type15_pos[41][2] = {
    {0, 0.011f},      {0, 0.008f},      {0, 0},           {-0.1f, 0.053f},  {-0.1f, 0.053f},  {-0.1f, 0.053f},
    {0, 0},           {0.013f, 0.053f}, {0.013f, 0.053f}, {0.015f, -0.017f}, {0, 0},          {0.045f, 0.053f},
    {0.045f, 0.053f}, {0.045f, 0.053f}, {0, 0},           {-0.1f, 0.053f},  {-0.1f, 0.053f},  {-0.1f, 0.053f},
    {0, 0},           {0.017f, -0.038f}, {0.017f, -0.038f}, {0.017f, -0.038f}, {0, 0},        {0.02f, 0.053f},
    {0.006f, 0.053f}, {0.006f, 0.053f}, {0, 0},           {-0.1f, 0.053f},  {-0.1f, 0.053f},  {0, 0},
    {-0.1f, 0.053f},  {-0.1f, 0.053f},  {-0.1f, 0.053f},  {0, 0},           {0, 0.009f},      {0.012f, 0.053f},
    {0, 0},           {0, 0.028f},      {0, 0.009f},      {0, 0.009f},      {0, 0},
};
// Shares its first two rows with the table above, then goes its own way.
const f32 type13_pos[31][2] = {
    {0, 0.011f},        {0, 0.008f},        {-0.098f, 0.054f},  {-0.098f, 0.054f},  {-0.098f, 0.054f},
    {-0.098f, 0.054f},  {0.006f, -0.017f},  {0.015f, 0.054f},   {-0.098f, 0.054f},  {-0.098f, -0.011f},
    {-0.098f, 0.054f},  {-0.098f, -0.026f}, {0.027f, 0.054f},   {-0.098f, -0.026f}, {-0.098f, 0.054f},
    {0.026f, -0.026f},  {0.015f, 0.054f},   {-0.098f, -0.005f}, {-0.098f, 0.054f},  {-0.098f, 0.054f},
    {-0.098f, 0.054f},  {-0.098f, 0.054f},  {-0.098f, 0.054f},  {-0.098f, 0.054f},  {-0.098f, 0.054f},
    {0, 0.022f},        {0.006f, 0.054f},   {0, 0.028f},        {0, 0.007f},        {0, 0.007f},
    {0, 0},
};
// The first nine rows jump between the four corners at 0.0624 and 0.0187 from the centre, never
// the same corner twice running; the last two sit in the centre.
const f32 type15_pos_tbl[11][4] = {
    {0.0624f, 0.0187f, 0, 0},  {-0.0624f, 0.0187f, 0, 0}, {-0.0624f, -0.0187f, 0, 0}, {0.0624f, -0.0187f, 0, 0},
    {-0.0624f, 0.0187f, 0, 0}, {-0.0624f, -0.0187f, 0, 0}, {0.0624f, 0.0187f, 0, 0},  {0.0624f, -0.0187f, 0, 0},
    {-0.0624f, -0.0187f, 0, 0}, {0, 0, 0, 0},             {0, 0, 0, 0},
};
// Each row is a strip 256 texels wide and 24 high, given as left, top, right, bottom. There are
// nine, as many as the parameters 0 to 8 that CLOSING passes to spawn type 0x0b.
const s16 t0b_uv_tbl[9][4] = {
    {0, 256, 256, 280}, {0, 280, 256, 304}, {0, 304, 256, 328}, {0, 328, 256, 352}, {0, 352, 256, 376},
    {0, 376, 256, 400}, {0, 448, 256, 472}, {0, 472, 256, 496}, {0, 176, 256, 200},
};

// The first column falls as well as rises (3000, 320, 360, 250), so it holds waits between rows
// and not times on one clock. The row starting with -1 ends the table.
const VoiceRow type17_voice[32] = {
    {3000, 0x41, 171}, {320, 0x05, 233}, {360, 0x41, 172}, {250, 0x05, 234}, {80, 0x41, 173}, {480, 0x05, 235},
    {390, 0x80, 2},    {160, 0x80, 6},   {90, 0x05, 236},  {420, 0x05, 237}, {480, 0x80, 7},  {270, 0x80, 8},
    {190, 0x40, 172},  {120, 0x80, 3},   {170, 0x80, 0},   {180, 0x40, 173}, {120, 0x80, 12}, {233, 0x80, 9},
    {180, 0x05, 238},  {90, 0x46, 137},  {160, 0x80, 10},  {220, 0x80, 4},   {80, 0x80, 1},   {80, 0x80, 5},
    {80, 0x80, 11},    {80, 0x80, 13},   {180, 0x05, 239}, {80, 0x46, 138},  {60, 0x80, 14},  {150, 0x40, 174},
    {220, 0x01, 126},  {-1, 0, 0},
};
// Here the first column climbs steadily from 4650 to 8750, so these are times on one clock. They
// have to stay in rising order, with the -1 row last.
const BackdropVoice type0c_voice[6] = {{4650, 1, 122}, {4900, 15, 41}, {5380, 1, 125},
                                       {5600, 15, 46}, {8750, 1, 126}, {-1, 0, 0}};

// Width classes of the scrolling line: every glyph class 0 but '.', ',' and ':'.
const u8 type05_fhosei_no[80] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Indexed by the width class: class 0 gives 0.0021495 on both sides, class 5 the narrower 0.00135.
const f32 type05_fhosei_tbl[6][2] = {{0.0021495f, 0.0021495f}, {0.00085f, 0.00085f}, {0.00135f, 0.0021495f},
                                     {0.00085f, 0.00085f},     {0.00135f, 0.00085f}, {0.00135f, 0.00135f}};

// Flare key frames: scale segment (start, end, start x/y, end x/y), second
// ramp (start, end, start value, end value).
#define ANG(a, b) {.i = (a)}, {.i = (b)}
// ANG fills the integer member of each value, FAD the float member. A row does not record which
// one was written, so a table has to keep to the kind its reader expects.
#define FAD(a, b) {.f = (a)}, {.f = (b)}
// Five flares start 5 counts apart, at 0, 5, 10, 15 and 20. Each scales for 30 counts, while the
// angle ramps all end together at 59.
const FlareBlock type06_tbl[5] = {
    {0, 29, {30, 30}, {42, 30}, 0, 59, ANG(6371, 4733)},
    {5, 34, {24, 9}, {27, 27}, 5, 59, ANG(-17112, -20024)},
    {10, 39, {24, 9}, {36, 15}, 10, 59, ANG(-6007, -9284)},
    {15, 44, {24, 9}, {57, 12}, 15, 59, ANG(15473, 14563)},
    {20, 49, {24, 9}, {45, 21}, 20, 59, ANG(23665, 28580)},
};
// Rows work in pairs: 30 to 54 over counts 0 to 9, then back to 30 by count 29. Both rows of a
// pair carry the same angle ramp, so the turn does not jump between them. The last two pairs each
// cover 65536 units, 6735 up to 72271 and 65536 down to 0, and so turn opposite ways. The first
// pair has -1 in place of a ramp.
const FlareBlock type07_tbl[6] = {
    {0, 9, {30, 30}, {54, 54}, -1, -1, ANG(0, 0)},
    {10, 29, {54, 54}, {30, 30}, -1, -1, ANG(0, 0)},
    {0, 9, {30, 30}, {54, 54}, 0, 359, ANG(6735, 72271)},
    {10, 29, {54, 54}, {30, 30}, 0, 359, ANG(6735, 72271)},
    {0, 9, {30, 30}, {54, 54}, 0, 359, ANG(65536, 0)},
    {10, 29, {54, 54}, {30, 30}, 0, 359, ANG(65536, 0)},
};
// Row 2 takes over at count 5 with the 90 that row 1 reached at count 4. Row 1's own ramp sits at
// 40, past its scaling, and holds 1.0 at both ends.
const FlareBlock type08_tbl[3] = {
    {0, 39, {30, 30}, {45, 45}, 14, 39, FAD(1.0f, 0.0f)},
    {0, 4, {1.5f, 15}, {90, 90}, 40, 40, FAD(1.0f, 1.0f)},
    {5, 19, {90, 90}, {150, 150}, 5, 19, FAD(1.0f, 0.0f)},
};
// Three flares of three rows each, every row starting at the scale where the row before it ended.
// A ramp at 99 lies beyond the last count, 61, and stays at 1.0; only the third row fades out,
// over counts 25 to 49.
const FlareBlock type0a_tbl[9] = {
    {0, 9, {0.4f, 0.4f}, {2, 2}, 99, 99, FAD(1.0f, 1.0f)},
    {10, 19, {2, 2}, {2.2f, 2.2f}, 99, 99, FAD(1.0f, 1.0f)},
    {20, 49, {2.2f, 2.2f}, {2.2f, 2.2f}, 25, 49, FAD(1.0f, 0.0f)},
    {5, 14, {0.8f, 0.8f}, {4, 4}, 99, 99, FAD(1.0f, 1.0f)},
    {15, 24, {4, 4}, {4.4f, 4.4f}, 99, 99, FAD(1.0f, 1.0f)},
    {25, 54, {4.4f, 4.4f}, {0.8f, 0.8f}, 99, 99, FAD(1.0f, 1.0f)},
    {0, 24, {1.2f, 1.2f}, {4, 4}, 99, 99, FAD(1.0f, 1.0f)},
    {25, 59, {4, 4}, {1.2f, 1.2f}, 99, 99, FAD(1.0f, 1.0f)},
    {60, 61, {1.2f, 1.2f}, {1.2f, 1.2f}, 99, 99, FAD(1.0f, 1.0f)},
};
#undef ANG
#undef FAD

// ---- scripts ----------------------------------------------------------------------------------------
// Op bytes: 00/01 wait, 02 wait for a sync byte, 03 set one, 04/0c spawn,
// 06 stage look, 10/11 eye and target, 15 eye orbit, 18 distance, 24 roll,
// 27 music fade, 28/29/2a narration, 30/31/34/3a units, ff end.
#define WAIT(n) 0x01, 0x02, u8((n) >> 8), u8(n), 0x00
// An op is followed by its operand count and then the operands: a spawn has three, or four with a
// parameter. WAIT stores its count high byte first, so WAIT(9738) is 01 02 26 0a, and the 00 after
// it stands outside the counted operands.
#define SPAWN(t) 0x04, 0x03, 0x10, 0x05, (t)
#define SPAWNP(t, p) 0x0c, 0x04, 0x10, 0x05, (t), (p)
#define EYE(p) 0x10, 0x01, (p)
#define TARGET(p) 0x11, 0x01, (p)
// The shared tail of all four scripts. The nine 0x0b spawns have no wait between them, so they
// start together. Its waits add up to 1093 plus the gap: 1433 for a gap of 340, 1337 for 244.
#define CLOSING(gap)                                                                                            \
    0x27, 0x02, 0x03, 0xe8, WAIT(180), 0x28, 0x01, 0x00, SPAWNP(0x0b, 0), SPAWNP(0x0b, 1), SPAWNP(0x0b, 2),      \
        SPAWNP(0x0b, 3), SPAWNP(0x0b, 4), SPAWNP(0x0b, 5), SPAWNP(0x0b, 6), SPAWNP(0x0b, 7), SPAWNP(0x0b, 8),      \
        WAIT(240), 0x2a, 0x00, WAIT(1), 0x29, 0x00, WAIT(180), SPAWN(0x0d), WAIT(gap), SPAWN(0x16), WAIT(492), 0xff

// The waits total 613 + 9738 + 1433 = 11784 updates, 225 below kEndFrames. Lengthening the script
// uses up that margin, because the timer ends the scene whether or not the script has finished.
const u8 SrDemo0c_SetTbl2[] = {EYE(0), TARGET(1), SPAWN(0x0c), SPAWN(0x13), SPAWN(0x17),
                               WAIT(613), SPAWN(0x15), WAIT(9738), CLOSING(340)};
// With the shorter gap the waits come to 11688 updates.
const u8 SrDemo0d_SetTbl2[] = {EYE(0), TARGET(1), SPAWN(0x0c), SPAWN(0x13),
                               WAIT(613), SPAWN(0x15), WAIT(9738), CLOSING(244)};
// Each of the two orbiting shots gives its moves 0x00c8 = 200 updates and then waits 200, so a
// move ends just as the next cut comes. The script sets sync byte 0 to 1 and later waits for it to
// be 2, a value it never writes itself, so something else has to answer or the closing never
// starts.
const u8 SrDemo0c_SetTbl[] = {
    EYE(0), TARGET(1), SPAWN(0x0c), SPAWN(0x00), SPAWN(0x13), WAIT(4265), SPAWN(0x04), WAIT(3150),
    0x03, 0x02, 0x00, 0x01, WAIT(600), 0x03, 0x02, 0x01, 0x01, WAIT(800), SPAWN(0x10),
    EYE(2), TARGET(3), 0x18, 0x03, 0x01, 0x00, 0xc8, 0x24, 0x01, 0x01, 0x15, 0x03, 0x02, 0x00, 0xc8, 0x06, 0x01, 0x01,
    WAIT(200), SPAWN(0x12),
    EYE(4), TARGET(5), 0x18, 0x03, 0x02, 0x00, 0xc8, 0x24, 0x01, 0x03, 0x15, 0x03, 0x04, 0x00, 0xc8, 0x06, 0x01, 0x02,
    WAIT(200), 0x03, 0x02, 0x03, 0x01, EYE(6), TARGET(7), 0x24, 0x01, 0x00, 0x06, 0x01, 0x03,
    WAIT(340), 0x03, 0x02, 0x02, 0x01, EYE(0), TARGET(1), 0x06, 0x01, 0x00,
    0x02, 0x02, 0x00, 0x02, SPAWN(0x07), CLOSING(340)};
// Unit u takes point 2 + u, so units 0 to 2 use demo 13's points 2 to 4.
#define WALKER(u) 0x3a, 0x02, (u), 0x00, 0x30, 0x02, (u), u8(2 + (u)), 0x31, 0x04, (u), 0x05, 0x08, 0x00, SPAWNP(0x03, u)
// The 34 ops come for unit 0 at once, for unit 1 after 2400 updates and for unit 2 after 5600.
// Another 1200 later unit 2 gets point 5 and number 3.
const u8 SrDemo0d_SetTbl[] = {
    EYE(0), TARGET(1), SPAWN(0x0c), SPAWN(0x13), WALKER(0), WALKER(1), WALKER(2),
    0x34, 0x02, 0x00, 0x00, WAIT(2400), 0x34, 0x02, 0x01, 0x01, WAIT(3200), 0x34, 0x02, 0x02, 0x02, WAIT(1200),
    0x30, 0x02, 0x02, 0x05, 0x34, 0x02, 0x02, 0x03,
    0x02, 0x02, 0x00, 0x02, SPAWN(0x07), CLOSING(244)};
#undef WALKER
#undef CLOSING
#undef EYE
#undef TARGET
#undef SPAWNP
#undef SPAWN
#undef WAIT

const u8* const demo_set_ptr[4] = {SrDemo0c_SetTbl, SrDemo0d_SetTbl, SrDemo0c_SetTbl2, SrDemo0d_SetTbl2};
// The header declares the scripts without a length, so their sizes can only be taken here. Keep
// the order of demo_set_ptr.
const u32 demo_set_size[4] = {sizeof SrDemo0c_SetTbl, sizeof SrDemo0d_SetTbl, sizeof SrDemo0c_SetTbl2,
                              sizeof SrDemo0d_SetTbl2};

// ---- the demo set-up's cast -----------------------------------------------------------------------
namespace {
const s8 pl_demo_buff_tbl00[6] = {-1, -1, -1, -1, -1, -1};
// The three filled slots are the units 0 to 2 that the demo 13 script drives; -1 leaves a slot
// empty.
const s8 pl_demo_buff_tbl01[6] = {4, 4, 4, -1, -1, -1};
const s8 wp_demo_buff_tbl00[6] = {0, 0, 0, 0, 0, 0};
const s8 wp_demo_buff_tbl01[6] = {0, 0, 0, 0, 0, 0};
const s8 em_demo_buff_tbl00[4] = {0x0e, -1, -1, -1};
const s8 em_demo_buff_tbl01[4] = {-1, -1, -1, -1};
const s8 sr_demo_buff_tbl00[4] = {7, -1, 0x0c, -1};
const s8 sr_demo_buff_tbl01[4] = {7, -1, 0x0c, -1};
const s8 dm_team_buff_tbl00[4] = {0, 0, 0, 0};
const s8 dm_team_buff_tbl01[4] = {1, 1, 1, 1};
// The order is fixed by end_init00, which copies 6, 6, 4, 4 and 4 bytes from these entries.
const s8* const auren_buff_ptr[5] = {pl_demo_buff_tbl00, wp_demo_buff_tbl00, em_demo_buff_tbl00, sr_demo_buff_tbl00,
                                     dm_team_buff_tbl00};
const s8* const ostrum_buff_ptr[5] = {pl_demo_buff_tbl01, wp_demo_buff_tbl01, em_demo_buff_tbl01, sr_demo_buff_tbl01,
                                      dm_team_buff_tbl01};
}  // namespace
const s8* const* const ending_buff_ptr[2] = {auren_buff_ptr, ostrum_buff_ptr};

// ---- scene data of demos 12 and 13 ----------------------------------------------------------------
const f32 demo12_point[8][4] = {{0, 0, 0, 0},
                                {0, 0, -10, 0},
                                {-23.8339f, 8.2f, -1.2685f, 0},
                                {-15.4504f, 5.2971f, 3.3457f, 0},
                                {2.5638f, 2.0442f, 13.0095f, 0},
                                {-4.0203f, 1.4643f, 13.3952f, 0},
                                {0, 0, 0, 0},
                                {0, 0, 10, 0}};
// Points 0 and 1 are the eye and target of the fixed view and are used by all four scripts, so
// they have to stay first in both point tables.
const f32 demo13_point[6][4] = {{0, 0, 0, 0},           {0, 0, -10, 0},    {110, -11.2f, -194, 0},
                                {52.5f, -25.3f, -85, 0}, {23.5f, -10.2f, -31, 0}, {57.25f, 7.5f, -95, 0}};
const s32 demo12_angle[5][3] = {{0, 0, 0}, {0, 0x800, 0}, {0, 0, -0x800}, {0, 0, -0x1000}, {0, 0, 0xc00}};
const s32 demo13_angle[1][3] = {{0, -0x2c00, 0}};
// The distance ops of the demo 12 script use numbers 1 and 2, so its orbiting shots get 5 and 6.
const f32 demo12_numbers[3] = {0.0f, 5.0f, 6.0f};
const f32 demo13_numbers[4] = {0.02f, 0.033f, 0.08f, 0.031f};
const DemoPersRow ending_pers[1] = {{0x2000, 1.3333f, 1.01f}};
// A dark space: weak light from the sun's side, black fog far away.
const StageLightRow ending_light = {0x80000000u, 0.0f, {0.0f, 0.0f}, {0.3f, -0.2f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f},
                                   1.0f};
namespace {
// The first direction repeats the one in ending_light; change both together to keep the light on
// one side.
constexpr LightSet kSpace = {{{0.3f, -0.2f, -1.0f, 0.0f}, {-0.6f, 0.4f, 0.7f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}},
                             {{0.9f, 0.85f, 0.8f, 0.0f}, {0.2f, 0.25f, 0.35f, 0.0f}, {0.05f, 0.05f, 0.08f, 0.0f}},
                             {0.2f, 0.2f, 0.25f, 0.0f}};
// Only the first light and the last colour differ from kSpace, which gives a warmer light from
// another side.
constexpr LightSet kSunrise = {{{0.6f, 0.0f, -0.8f, 0.0f}, {-0.6f, 0.4f, 0.7f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}},
                               {{1.0f, 0.8f, 0.6f, 0.0f}, {0.2f, 0.25f, 0.35f, 0.0f}, {0.05f, 0.05f, 0.08f, 0.0f}},
                               {0.25f, 0.22f, 0.2f, 0.0f}};
}  // namespace
// The row is the operand of op 06: the script goes through looks 1, 2 and 3 and back to 0. Only
// look 3 uses the sunrise lights.
const DemoStageRow demo12_look[4] = {{kSpace, {0, 0, 8}, 0, {100.0f, 60000.0f, 0.0f, 255.0f}},
                                     {kSpace, {0, 0, 12}, 0, {20.0f, 20000.0f, 0.0f, 255.0f}},
                                     {kSpace, {0, 0, 12}, 0, {10.0f, 15000.0f, 0.0f, 255.0f}},
                                     {kSunrise, {8, 4, 0}, 0, {50.0f, 40000.0f, 0.0f, 255.0f}}};
// One row is enough, since the demo 13 scripts never change the look.
const DemoStageRow demo13_look[1] = {{kSpace, {0, 0, 8}, 0, {100.0f, 60000.0f, 0.0f, 255.0f}}};
