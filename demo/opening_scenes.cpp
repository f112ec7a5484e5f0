// The data sets of demos 10 (the opening's two cutscene parts) and 11 (the
// title): the six channel scripts, the points, angle rows, numbers,
// perspective rows, stage-light records and stage-look rows they index.
// docs/demo-scenes.md gives the timelines.
#include "demo/opening_scenes.h"

#include "demo/demo_stage.h"

namespace {

// Script words. A wait of N lets the next command run N updates after the
// update of the wait's 01.
#define HI(n) u8((n) >> 8)
// Operands of 16 bits are stored high byte first, so HI must come before LO: 780 is 0x030c and
// becomes 0x03, 0x0c.
#define LO(n) u8((n) & 0xff)
// The second byte of each command counts the operand bytes after it; here that is 3, with the
// closing 0x00 included. WAIT(353) becomes 01 03 01 61 00. Waits add up along a channel, so
// changing one shifts every later command of that channel but none of the other channels.
#define WAIT(n) 0x01, 0x03, HI(n), LO(n), 0x00
// Used once, by the title, for index 2. No script here writes index 2, so the signal has to come
// from outside the scripts, and what follows it has no fixed update number.
#define SYNC_WAIT(i, v) 0x02, 0x02, i, v
// An index has no fixed meaning across scenes: index 6 is written by channel 0 in part 1 and in
// the title, but by channel 1 in part 2. In part 1 it gets 1 thirty updates before a cut and 3 at
// the cut itself.
#define SYNC(i, v) 0x03, 0x02, i, v
// The type operand picks the variant of a routine, so one routine can be set several times in a
// row with different types, as part 2 does with kFigures 1 to 5.
#define SET(list, routine, type) 0x04, 0x03, list, routine, type
// The title clears lists 16 and 18 before its first SET. The order matters, because a CLEAR of
// list 16 placed after them would also take the two kHangar entries just put there.
#define CLEAR(list) 0x05, 0x01, list
// The operand is a row of demo10_look, and the scripts use 1, 2 and 3. Nothing here checks the
// range, so a new row number needs a matching row in that table.
#define LOOK(row) 0x06, 0x01, row
// The step is a 16-bit value split into two bytes. The one use passes 0xfffc, which is -4 when
// read as a signed 16-bit number.
#define BARS(step) 0x0d, 0x02, HI(step), LO(step)
// Point numbers belong to the running demo's own table. Point 17 is part 1's first eye position in
// demo 10 but a target, (968, 8, 968), in demo 11.
#define EYE(pt) 0x10, 0x01, pt
// Each EYE in these scripts is paired with an AT on the same update. A cut that set the eye alone
// would leave the camera aimed at the previous shot's target.
#define AT(pt) 0x11, 0x01, pt
// The length n is separate from the WAIT after it, and the two must be kept in step by hand. In
// the title the move begun at 890 lasts 51 and the next starts at 941, so the path has no pause; a
// longer wait makes the eye stand still.
#define EYE_TO(pt, n) 0x12, 0x03, pt, HI(n), LO(n)
// Used once, in part 2 at 155 for 22 updates. It is over by 177, five updates before the quick
// target moves start at 182.
#define EYE_FROM_REST(pt, n) 0x13, 0x03, pt, HI(n), LO(n)
// In the title the 540-update move fills the wait before the next one exactly. In part 2 the move
// starts at 280 with length 54 and so runs to 334, although its script ends at 310.
#define EYE_TO_REST(pt, n) 0x14, 0x03, pt, HI(n), LO(n)
// Part 2 builds its camera shake from a chain of these, with moves of 3 to 6 updates between
// neighbouring points from 28 to 74. Each wait equals the move before it. The last move takes 66
// updates and ends at 140, together with the eye move begun at 0.
#define AT_TO(pt, n) 0x1b, 0x03, pt, HI(n), LO(n)
// Part 1 starts this at 800 with length 500, so the target arrives at 1300, exactly when the next
// shot cuts in. Moving that cut means changing this length too.
#define AT_FROM_REST(pt, n) 0x1c, 0x03, pt, HI(n), LO(n)
#define AT_TO_REST(pt, n) 0x1d, 0x03, pt, HI(n), LO(n)
// The sound is started on the unit's timeline: at 640 in part 1, and at 31 in part 2 on the same
// update as emitters 2 and 3.
#define OPEN_SE(s, se) 0x2f, 0x02, s, se
// Puts a unit on a point at once, without a walk. Part 1 uses it at 0 and again at the cuts at
// 1300 and 1700, where the jump is hidden by the change of camera.
#define PLACE(s, pt) 0x30, 0x02, s, pt
// The scripts give each unit one motion at the start of a part and no other later, so the walks
// and turns run on top of it. The group is 5 and the blend 0 in each use.
#define MOTION(s, group, motion, blend) 0x31, 0x04, s, group, motion, blend
#define UNIT_CMD(s, x, v) 0x32, 0x03, s, x, v
// The row is an amount added per update, not a facing. Row 4 is -8, so over the 400 updates of the
// second shot unit 0 turns by -3200, from 0x8400 to 0x7780.
#define SPIN(s, ang) 0x38, 0x02, s, ang
// Takes rows from the same table as SPIN but as absolute facings. Mixing them up compiles without
// complaint: a facing row given to SPIN would turn the unit by about 0x8000 on each update.
#define ANGLES(s, ang) 0x3a, 0x02, s, ang
// Part 1 turns it off for unit 0 at update 0 and on at 870, right after SYNC(1, 1) on the same
// update.
#define EYE_LIGHT(s, on) 0x3e, 0x02, s, on
// Speed follows from distance and length. Unit 0 goes from z 1010 to 992 in 448 updates, about
// 0.04 per update, and arrives at 801, one update before its next walk begins. The 400-update
// walks of the second shot fill it up to the cut at 1700.
#define WALK(s, pt, n) 0x3f, 0x04, s, pt, HI(n), LO(n)
// A switch that stays on until cleared: unit 0 has it from 860 to 920, around the eye light coming
// on at 870.
#define GLANCE(s, on) 0x40, 0x02, s, on
// The one command without a count byte. The value 0xff can also occur as an operand, as in
// BARS(0xfffc), so the end of a script can be found only by stepping over commands by their
// counts, not by searching for the byte.
#define END 0xff

// The list decides how long an entry lives. The title puts its emitters on list 17 so that one
// CLEAR at 1328 removes them and leaves the kHangar entries on 16. Captions 2 and 8 go on 19,
// which keeps moving through a scene change, while captions 0 and 1 go on 16.
constexpr u8 kList16 = 16, kList17 = 17, kList18 = 18, kList19 = 19;
// The routine operand of SET. The types are numbered per routine, so a type has meaning only
// together with its routine: type 1 is a caption under kCaption and a figure under kFigures.
constexpr u8 kHangar = 0x00, kEyeFlash = 0x04, kCaption = 0x0e, kFigures = 0x11, kEmitter = 0x12;

// ---- part 1 ----
// Channel 0: camera and shots.
const u8 part1_ch0[] = {
    SET(kList16, kHangar, 0x10), EYE(17), AT(23),                                     // 0
    WAIT(20), EYE_TO(17 + 1, 780),                                                      // 20
    WAIT(780), AT_FROM_REST(24, 500),                                                   // 800
    WAIT(470), SYNC(6, 1),                                                              // 1270
    WAIT(30), LOOK(1), SET(kList16, kHangar, 0x11), EYE(19), AT(25), SYNC(6, 3), EYE_TO(20, 400),   // 1300
    WAIT(370), SYNC(6, 1),                                                              // 1670
    WAIT(30), LOOK(2), SET(kList16, kHangar, 0x12), EYE(21), AT(26), SYNC(6, 3), EYE_TO(22, 400),
    AT_TO(27, 400),                                                                     // 1700
    END,
};
// Channel 1: the three mechs.
const u8 part1_ch1[] = {
    PLACE(0, 0), PLACE(1, 5), PLACE(2, 11), ANGLES(0, 0), ANGLES(1, 5), ANGLES(2, 9),
    MOTION(0, 5, 9, 0), MOTION(1, 5, 11, 0), MOTION(2, 5, 10, 0), SET(kList16, kEyeFlash, 0x00),
    EYE_LIGHT(0, 0),                                                                    // 0
    WAIT(353), WALK(0, 1, 448), SPIN(0, 1),                                             // 353
    WAIT(287), OPEN_SE(0, 3),                                                           // 640
    WAIT(162), WALK(0, 2, 353), WALK(2, 12, 379),                                       // 802
    WAIT(58), GLANCE(0, 1),                                                             // 860
    WAIT(10), SYNC(1, 1), EYE_LIGHT(0, 1),                                              // 870
    WAIT(18), WALK(1, 6, 412),                                                          // 888
    WAIT(32), GLANCE(0, 0),                                                             // 920
    WAIT(170), ANGLES(0, 2), UNIT_CMD(0, 2, 0),                                         // 1090
    WAIT(210), PLACE(0, 3), PLACE(1, 7), PLACE(2, 13), ANGLES(0, 3), ANGLES(1, 6), ANGLES(2, 10),
    WALK(0, 4, 400), WALK(1, 8, 400), WALK(2, 14, 400), SPIN(0, 4), SPIN(1, 7), SPIN(2, 11),   // 1300
    WAIT(400), PLACE(0, 0), PLACE(1, 9), PLACE(2, 15), ANGLES(1, 8), ANGLES(2, 12), WALK(1, 10, 400),
    WALK(2, 16, 400),                                                                   // 1700
    WAIT(340), SYNC(7, 1),                                                              // 2040
    END,
};
// Channel 2: the captions.
const u8 part1_ch2[] = {
    WAIT(140), SET(kList16, kCaption, 0),   // 140
    WAIT(300), SET(kList16, kCaption, 1),   // 440
    WAIT(360), SET(kList19, kCaption, 2),   // 800
    END,
};

// ---- part 2 ----
// Channel 0: camera and scenery.
const u8 part2_ch0[] = {
    SET(kList16, kHangar, 0x14), SET(kList16, kHangar, 0x0f), SET(kList16, kHangar, 0x13),
    SET(kList16, kFigures, 1), SET(kList16, kFigures, 2), SET(kList16, kFigures, 3), SET(kList16, kFigures, 4),
    SET(kList16, kFigures, 5), LOOK(3), EYE(29), AT(33), EYE_TO(30, 140), AT_TO(36, 28),   // 0
    WAIT(28), AT_TO(37, 3),                                                              // 28
    WAIT(3), AT_TO(38, 3), OPEN_SE(0, 6), SET(kList16, kEmitter, 2), SET(kList16, kEmitter, 3),   // 31
    WAIT(3), AT_TO(39, 5),                                                               // 34
    WAIT(5), AT_TO(40, 3),                                                               // 39
    WAIT(3), AT_TO(41, 4),                                                               // 42
    WAIT(4), AT_TO(42, 4),                                                               // 46
    WAIT(4), AT_TO(43, 4),                                                               // 50
    WAIT(4), AT_TO(44, 5),                                                               // 54
    WAIT(5), AT_TO(45, 5),                                                               // 59
    WAIT(5), AT_TO(46, 4),                                                               // 64
    WAIT(4), AT_TO(47, 6),                                                               // 68
    WAIT(6), AT_TO(34, 66),                                                              // 74
    WAIT(81), EYE_FROM_REST(31, 22), AT_FROM_REST(35, 22),                               // 155
    WAIT(27), AT_TO(48, 3),                                                              // 182
    WAIT(3), AT_TO(49, 6),                                                               // 185
    WAIT(6), AT_TO(50, 25),                                                              // 191
    WAIT(25), AT_TO(51, 2),                                                              // 216
    WAIT(2), AT_TO(52, 6),                                                               // 218
    WAIT(32), AT_TO(51, 2),                                                              // 250
    WAIT(2), AT_TO(52, 6),                                                               // 252
    WAIT(28), EYE_TO_REST(32, 54), SYNC(7, 1),                                           // 280
    WAIT(30),                                                                            // 310
    END,
};
// Channel 1: unit 0 firing.
const u8 part2_ch1[] = {
    PLACE(0, 28), ANGLES(0, 13), MOTION(0, 5, 12, 0),                                    // 0
    WAIT(184), SYNC(6, 1), SET(kList16, kFigures, 0), SET(kList16, kEmitter, 1),         // 184
    WAIT(1), SYNC(6, 2),                                                                 // 185
    WAIT(3), SYNC(6, 3),                                                                 // 188
    WAIT(28), SYNC(6, 1), SET(kList16, kFigures, 0),                                     // 216
    WAIT(1), SYNC(6, 2),                                                                 // 217
    WAIT(3), SYNC(6, 3),                                                                 // 220
    WAIT(28), SYNC(6, 1), SET(kList16, kFigures, 0),                                     // 248
    WAIT(1), SYNC(6, 2),                                                                 // 249
    WAIT(3), SYNC(6, 3),                                                                 // 252
    END,
};

// ---- title ----
const u8 title_ch0[] = {
    CLEAR(kList16), CLEAR(kList18), SET(kList16, kHangar, 0x14), SET(kList16, kHangar, 0x0f),
    SET(kList17, kEmitter, 0x00), SET(kList17, kEmitter, 0x10), SET(kList17, kEmitter, 0x20),
    SET(kList17, kEmitter, 0x30), SET(kList17, kEmitter, 0x40), SET(kList17, kEmitter, 0x50), EYE(0), AT(13),
    EYE_TO_REST(1, 540), AT_TO_REST(14, 540),                                            // 0
    WAIT(540), SYNC(6, 1), EYE_TO(2, 258), AT_TO(15, 258),                               // 540
    WAIT(258), SYNC(4, 1),                                                               // 798
    WAIT(92), EYE_TO(3, 51), AT_TO(16, 51),                                              // 890
    WAIT(51), EYE_TO(4, 46), AT_TO(17, 46),                                              // 941
    WAIT(46), EYE_TO(5, 31), AT_TO(18, 31),                                              // 987
    WAIT(31), EYE_TO(6, 33), AT_TO(19, 33),                                              // 1018
    WAIT(33), EYE_TO(7, 39), AT_TO(20, 39),                                              // 1051
    WAIT(39), EYE_TO(8, 45), AT_TO(21, 45),                                              // 1090
    WAIT(45), EYE_TO(9, 63), AT_TO(22, 63),                                              // 1135
    WAIT(63), EYE_TO(10, 130),                                                           // 1198
    WAIT(130), CLEAR(kList17), EYE(11), AT(23), EYE_TO_REST(12, 51),                     // 1328
    WAIT(171), SYNC(5, 1),                                                               // 1499
    WAIT(60), SET(kList19, kCaption, 8), SYNC_WAIT(2, 1), BARS(0xfffc),                  // 1559, then the logo's signal
    END,
};

#undef HI
#undef LO
#undef WAIT
#undef SYNC_WAIT
#undef SYNC
#undef SET
#undef CLEAR
#undef LOOK
#undef BARS
#undef EYE
#undef AT
#undef EYE_TO
#undef EYE_FROM_REST
#undef EYE_TO_REST
#undef AT_TO
#undef AT_FROM_REST
#undef AT_TO_REST
#undef OPEN_SE
#undef PLACE
#undef MOTION
#undef UNIT_CMD
#undef SPIN
#undef ANGLES
#undef EYE_LIGHT
#undef WALK
#undef GLANCE
#undef END

}  // namespace

// The opening's jump table holds the second part's scripts (no script jumps;
// the flow starts them itself).
const u8* const demo10_goto[1] = {part2_ch0};
// The title has no second script, so its single entry is the script it already starts with, the
// same one SrDemo0b_SetTbl points to.
const u8* const demo11_goto[1] = {title_ch0};

// ---- points ----
// Demo 10. 0 to 16 the mechs' places (unit 0: 0 to 4, unit 1: 5 to 10, unit
// 2: 11 to 16), 17 to 22 part 1's eye, 23 to 27 its target; 28 unit 0 in part
// 2, 29 to 32 part 2's eye, 33 to 52 its target.
const f32 demo10_point[kDemo10Points][4] = {
    {968.0f, 0.0f, 1010.0f, 0.0f}, {968.0f, 0.0f, 992.0f, 0.0f},  {970.0f, 0.0f, 978.0f, 0.0f},
    {960.0f, 0.0f, 1000.0f, 0.0f}, {962.0f, 0.0f, 984.0f, 0.0f},  {978.0f, 0.0f, 1016.0f, 0.0f},
    {978.0f, 0.0f, 996.0f, 0.0f},  {972.0f, 0.0f, 1006.0f, 0.0f}, {974.0f, 0.0f, 990.0f, 0.0f},
    {980.0f, 0.0f, 1012.0f, 0.0f}, {980.0f, 0.0f, 994.0f, 0.0f},  {958.0f, 0.0f, 1018.0f, 0.0f},
    {958.0f, 0.0f, 998.0f, 0.0f},  {950.0f, 0.0f, 1008.0f, 0.0f}, {952.0f, 0.0f, 992.0f, 0.0f},
    {956.0f, 0.0f, 1014.0f, 0.0f}, {956.0f, 0.0f, 996.0f, 0.0f},
    // 17 to 22: part 1's eye
    {968.0f, 3.0f, 960.0f, 0.0f},  {966.0f, 5.0f, 968.0f, 0.0f},  {990.0f, 2.0f, 985.0f, 0.0f},
    {984.0f, 6.0f, 972.0f, 0.0f},  {945.0f, 12.0f, 960.0f, 0.0f}, {955.0f, 8.0f, 970.0f, 0.0f},
    // 23 to 27: part 1's target
    {968.0f, 6.0f, 1010.0f, 0.0f}, {968.0f, 8.0f, 990.0f, 0.0f},  {966.0f, 7.0f, 1000.0f, 0.0f},
    {968.0f, 5.0f, 1006.0f, 0.0f}, {968.0f, 6.0f, 995.0f, 0.0f},
    // 28: unit 0 in part 2
    {968.0f, 0.0f, 968.0f, 0.0f},
    // 29 to 32: part 2's eye
    {975.0f, 4.0f, 955.0f, 0.0f},  {972.0f, 6.0f, 958.0f, 0.0f},  {962.0f, 9.0f, 960.0f, 0.0f},
    {958.0f, 12.0f, 950.0f, 0.0f},
    // 33 to 52: part 2's target
    {968.0f, 8.0f, 968.0f, 0.0f},  {975.0f, 8.0f, 980.0f, 0.0f},  {985.0f, 6.0f, 975.0f, 0.0f},
    {968.0f, 10.0f, 972.0f, 0.0f}, {969.0f, 10.5f, 973.0f, 0.0f}, {970.0f, 11.0f, 974.0f, 0.0f},
    {971.0f, 11.5f, 975.0f, 0.0f}, {972.0f, 11.0f, 976.0f, 0.0f}, {973.0f, 10.5f, 977.0f, 0.0f},
    {974.0f, 10.0f, 978.0f, 0.0f}, {975.0f, 9.5f, 979.0f, 0.0f},  {976.0f, 9.0f, 980.0f, 0.0f},
    {977.0f, 8.5f, 981.0f, 0.0f},  {978.0f, 8.0f, 982.0f, 0.0f},  {979.0f, 7.5f, 983.0f, 0.0f},
    {986.0f, 7.0f, 976.0f, 0.0f},  {987.0f, 7.5f, 977.0f, 0.0f},  {990.0f, 8.0f, 980.0f, 0.0f},
    {991.0f, 8.5f, 981.0f, 0.0f},  {992.0f, 8.0f, 982.0f, 0.0f},
};
// Demo 11: 0 to 12 the eye round the title mech at (968, 0, 968), 13 to 23
// the target.
const f32 demo11_point[kDemo11Points][4] = {
    {968.0f, 2.0f, 1000.0f, 0.0f}, {968.0f, 4.0f, 985.0f, 0.0f},  {975.0f, 6.0f, 982.0f, 0.0f},
    {980.0f, 8.0f, 978.0f, 0.0f},  {982.0f, 10.0f, 972.0f, 0.0f}, {980.0f, 11.0f, 962.0f, 0.0f},
    {972.0f, 12.0f, 955.0f, 0.0f}, {962.0f, 12.0f, 956.0f, 0.0f}, {956.0f, 11.0f, 964.0f, 0.0f},
    {958.0f, 10.0f, 975.0f, 0.0f}, {966.0f, 9.0f, 982.0f, 0.0f},  {968.0f, 7.0f, 990.0f, 0.0f},
    {968.0f, 8.0f, 984.0f, 0.0f},
    // 13 to 23: the target
    {968.0f, 3.0f, 968.0f, 0.0f},  {968.0f, 6.0f, 968.0f, 0.0f},  {968.0f, 7.0f, 968.0f, 0.0f},
    {968.0f, 7.5f, 968.0f, 0.0f},  {968.0f, 8.0f, 968.0f, 0.0f},  {968.0f, 8.5f, 968.0f, 0.0f},
    {968.0f, 8.5f, 968.0f, 0.0f},  {968.0f, 8.0f, 968.0f, 0.0f},  {968.0f, 7.5f, 968.0f, 0.0f},
    {968.0f, 7.0f, 968.0f, 0.0f},  {968.0f, 8.0f, 968.0f, 0.0f},
};

// ---- angle rows ----
// Demo 10: the mechs' facings (0 to 13; rows 1, 4, 7 and 11 are the slow
// turns of command 38, per update).
const s32 demo10_angle[kDemo10Angles][3] = {
    {0, 0x8000, 0}, {0, 12, 0},     {0, 0x7800, 0}, {0, 0x8400, 0}, {0, -8, 0},
    {0, 0x8000, 0}, {0, 0x7c00, 0}, {0, 10, 0},     {0, 0x8200, 0}, {0, 0x8000, 0},
    {0, 0x8800, 0}, {0, -10, 0},    {0, 0x7e00, 0}, {0, 0x2000, 0},
};
// The title script has no ANGLES or SPIN command and so picks no row from this table.
const s32 demo11_angle[1][3] = {{0, 0, 0}};

const f32 opening_numbers[4] = {12.0f, 0.25f, 40.0f, 6.0f};
const DemoPersRow opening_pers[4] = {{10923, 1.3333334f, 1.0f}, {12743, 1.3333334f, 0.5f},
                                     {8192, 1.3333334f, 1.01f}, {1820, 1.3333334f, 1.0f}};
// The vector (0.3, -1.0, -0.4) is also the first direction in kDusk. Change both together, or the
// stage light and the look rows will disagree about where the light comes from.
const StageLightRow demo10_light = {0x80102030u, 0.0f, {0.0f, 0.0f}, {0.3f, -1.0f, -0.4f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f};
// Its direction repeats the first one of kNight in the same way, so the two have to be edited as a
// pair.
const StageLightRow demo11_light = {0x80081018u, 0.0f, {0.0f, 0.0f}, {0.2f, -0.8f, -0.6f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f};

// Stage-look rows: the opening's dusk (0), the second and third shots (1, 2)
// and part 2's haze (3); the title's night (one row).
constexpr LightSet kDusk = {{{0.3f, -1.0f, -0.4f, 0.0f}, {-0.5f, -0.2f, 0.8f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
                            {{0.9f, 0.7f, 0.55f, 0.0f}, {0.25f, 0.25f, 0.35f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}},
                            {0.3f, 0.28f, 0.32f, 0.0f}};
// The colour rows lean towards blue, 0.55, 0.6, 0.8 in the first, where kDusk's first leans
// towards red with 0.9, 0.7, 0.55.
constexpr LightSet kNight = {{{0.2f, -0.8f, -0.6f, 0.0f}, {-0.6f, -0.1f, 0.7f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
                             {{0.55f, 0.6f, 0.8f, 0.0f}, {0.2f, 0.2f, 0.3f, 0.0f}, {0.05f, 0.05f, 0.1f, 0.0f}},
                             {0.2f, 0.2f, 0.28f, 0.0f}};
// The row order is fixed by the LOOK operands in the scripts, so inserting a row in the middle
// would shift the looks of later shots. No script picks row 0. The rows share kDusk and differ
// only in the colour and the last four numbers.
const DemoStageRow demo10_look[kDemo10Looks] = {
    {kDusk, {190, 150, 120}, 0, {60.0f, 12000.0f, 100.0f, 230.0f}},
    {kDusk, {170, 140, 120}, 0, {50.0f, 9000.0f, 95.0f, 228.0f}},
    {kDusk, {150, 130, 120}, 0, {40.0f, 8000.0f, 90.0f, 225.0f}},
    {kDusk, {120, 110, 110}, 0, {30.0f, 5000.0f, 80.0f, 220.0f}},
};
// The title script has no LOOK, so this row is not switched during the scene.
const DemoStageRow demo11_look[1] = {{kNight, {40, 50, 80}, 0, {40.0f, 6000.0f, 80.0f, 235.0f}}};

// The scripts sit in an unnamed namespace and are reached from outside through these pointers. A
// const pointer at namespace scope is itself local to its file unless an extern declaration comes
// first, so each one needs its declaration in the header.
const u8* const SrDemo0a_SetTbl0 = part1_ch0;
// Runs beside channel 0 with waits of its own. Both add up to 1300 and 1700 at the two cuts, and a
// change to one must keep those sums equal, or the units would jump in view of the old camera.
const u8* const SrDemo0a_SetTbl1 = part1_ch1;
// Ends after 800 while channel 0 goes on to 1700 and channel 1 to 2040; the channels of a part
// need not be equally long.
const u8* const SrDemo0a_SetTbl2 = part1_ch2;
// The same script is also the entry of demo10_goto, so replacing it means changing both places.
const u8* const SrDemo0a_SetTbl20 = part2_ch0;
// The three shots start at 184, 216 and 248, 32 updates apart, each sending 1, then 2 one update
// later and 3 after three more. The camera kicks at 182, 216 and 250 are timed in channel 0, so
// moving a shot means adjusting both channels.
const u8* const SrDemo0a_SetTbl21 = part2_ch1;
const u8* const SrDemo0b_SetTbl = title_ch0;

