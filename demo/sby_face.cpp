/*
 * Builds the voice scripts of the stand-by scene at compile time and plays one of them through a
 * single effect record that also draws two talking faces. SbyFaceSet makes the record, and
 * efct14_move runs it by phase: the set-up picks an array, block and row, and the main routine
 * then alternates between waiting out a gap and playing a line until the row ends. start_line
 * stores the table of the current line in voice_type, line_step keeps the talk flags and the mouth
 * shape, and efct14_trans reads them to decide whose mouth moves. The row layout, the reader and
 * the step routine depend on each other and have to change together.
 */
#include "demo/sby_face.h"

#include <array>

#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "world/work.h"

// Table number of the line last requested, for pilot and operator lines alike. The talk flags tell
// which of the two it belongs to.
s32 voice_type;

// ---- voice arrays ---------------------------------------------------------------------------
//
// Rows: hide pilot, hide operator, first delay, then line, gap, line, gap, ...
// up to the fifth line at word 11. Conversation entries are (table << 8) |
// line with table = pilot face - 1; operator entries 0x2000 + (table << 8) |
// line. The stand-by lines are pilot lines 130 to 137 (lip-sync data) and 140
// to 147 (none) by block, operator lines 0x30 to 0x3f (lip-sync data) by
// scene group and block, and 0x50 to 0x57 (none) by block.
namespace {

constexpr s32 kBlocksFull = 8;
constexpr s32 kFullBlockFaces = 7;   // team-0 pilots of faces below 7 choose their block

constexpr s32 conv(s32 face, s32 line) { return ((face - 1) << 8) | line; }
constexpr s32 ope(s32 table, s32 line) { return kSbyOpeLine + (table << 8) + line; }

// Pilot faces from 9 on are team 1's alone. Team 1's operators are voice
// sets 4 and up and read the row of their set less 4: their lines are in
// the operator table of their own set (the face draws the operator's mouth
// only for a line of the set's table). Row 3 has no team-1 set.
constexpr s32 kTeamOneFaces = 9;
constexpr s32 kTeamOneOpeSet = 4;
// For face 9 and row 1 this gives table 5; row 3 stays 3 for every face.
constexpr s32 ope_table(s32 f, s32 r) { return f >= kTeamOneFaces && r < 3 ? r + kTeamOneOpeSet : r; }

// One row of face f (its conversation table), scene group g, block b and
// operator row r.
constexpr std::array<s32, kSbyVoiceRowWords> stand_by_row(s32 f, s32 g, s32 b, s32 r) {
    const s32 t = ope_table(f, r);
    // Face 0 has no conversation table, so operator lines take the pilot's two places in the row.
    const s32 p1 = f ? conv(f, 130 + b) : ope(t, 0x58 + b);
    const s32 p2 = f ? conv(f, 140 + b) : ope(t, 0x60 + b);
    // l1 and l3 swap their groups of eight: group 0 opens with 0x30 + b and closes with 0x38 + b,
    // group 1 the other way round.
    const s32 l1 = ope(t, 0x30 + 8 * g + b), l2 = ope(t, 0x50 + b), l3 = ope(t, 0x38 - 8 * g + b);
    switch (r) {
        // Rows 0 and 3 fill all twelve words with five lines and end by word count. Rows 1 and 2
        // hold four lines and need the end mark in word 10, where the reader expects a gap.
        case 0: return {0, 0, 0x30, l1, 0x60, p1, 0x40, l2, 0x60, p2, 0x50, l3};
        case 1: return {0, 0, 0x20, p1, 0x00, l1, 0x70, p2, 0x70, l2, kSbyGapEnd, 0};
        case 2: return {1, 0, 0x28, p1, 0x50, l1, 0x80, p2, 0x80, l2, kSbyGapEnd, 0};
        default: return {0, 1, 0x10, l1, 0x60, p1, 0x60, l2, 0x60, p2, 0x60, l3};
    }
}

template <int Blocks>
constexpr std::array<s32, Blocks * kSbyVoiceBlockWords> stand_by_array(s32 f, s32 g) {
    std::array<s32, Blocks * kSbyVoiceBlockWords> a{};
    for (s32 b = 0; b < Blocks; b++)
        for (s32 r = 0; r < 4; r++) {
            // Block 1, row 2 starts at word (1 * 4 + 2) * 12 = 72, the place read_word reaches
            // with index 48 and row 2.
            const auto row = stand_by_row(f, g, b, r);
            for (s32 i = 0; i < kSbyVoiceRowWords; i++) a[std::size_t((b * 4 + r) * kSbyVoiceRowWords + i)] = row[std::size_t(i)];
        }
    return a;
}

constexpr std::array<s32, kBlocksFull * kSbyVoiceBlockWords> make_pilot000() {
    // Just row 0 of block 0 is replaced. It hides the pilot and plays the lines in words 3, 5 and
    // 7, and the 0xff in word 8 ends it; the other rows keep the common pattern.
    auto a = stand_by_array<kBlocksFull>(0, 0);
    // The telling row: the operator alone.
    const std::array<s32, kSbyVoiceRowWords> row0 = {1, 0, 0x30, 0x2067, 0x30, 0x202f, 0x40, 0x206e, 0xff, 0, 0, 0};
    for (s32 i = 0; i < kSbyVoiceRowWords; i++) a[std::size_t(i)] = row0[std::size_t(i)];
    return a;
}

// The arrays of faces 1 to 6 (eight blocks) and 7 to 18 (one block), for
// scene group 0 (the scenes of demos 0 to 9) and group 1 (the stage scenes
// 10 to 14).
struct VoiceArrays {
    // Indexed by face - 1, since face 0 has its own array. Faces from 7 on have a single block, so
    // their read index has to start at 0.
    std::array<s32, kBlocksFull * kSbyVoiceBlockWords> full[kFullBlockFaces - 1][2];
    std::array<s32, kSbyVoiceBlockWords> one[kSbyPilotFaces - kFullBlockFaces][2];
};
constexpr VoiceArrays make_arrays() {
    VoiceArrays v{};
    for (s32 g = 0; g < 2; g++) {
        for (s32 f = 1; f < kFullBlockFaces; f++) v.full[f - 1][g] = stand_by_array<kBlocksFull>(f, g);
        for (s32 f = kFullBlockFaces; f < kSbyPilotFaces; f++) v.one[f - kFullBlockFaces][g] = stand_by_array<1>(f, g);
    }
    return v;
}
constexpr VoiceArrays kArrays = make_arrays();
constexpr auto kPilot000 = make_pilot000();

struct VoiceTable {
    // Both lists are indexed by face * 15 + scene. The pointers lead into kArrays and kPilot000,
    // which therefore have to be constants with static storage, defined before the table.
    const s32* p[kSbyPilotFaces * kSbyVoiceScenes];
    s32 words[kSbyPilotFaces * kSbyVoiceScenes];
};
constexpr VoiceTable make_table() {
    VoiceTable t{};
    for (s32 f = 0; f < kSbyPilotFaces; f++)
        for (s32 s = 0; s < kSbyVoiceScenes; s++) {
            const s32 g = s >= 10 ? 1 : 0;
            const std::size_t i = std::size_t(f * kSbyVoiceScenes + s);
            // Face 0 shares one array among all scenes, so the scene group makes no difference to
            // it.
            if (f == 0) {
                t.p[i] = kPilot000.data();
                t.words[i] = s32(kPilot000.size());
            } else if (f < kFullBlockFaces) {
                t.p[i] = kArrays.full[f - 1][g].data();
                t.words[i] = s32(kArrays.full[f - 1][g].size());
            } else {
                t.p[i] = kArrays.one[f - kFullBlockFaces][g].data();
                t.words[i] = s32(kArrays.one[f - kFullBlockFaces][g].size());
            }
        }
    return t;
}
constexpr VoiceTable kTable = make_table();

}  // namespace

const s32* const SbyPilot000_Tbl = kPilot000.data();
const s32* const* const SbyPilotVoiceTbl = kTable.p;
const s32* const SbyPilotVoiceWords = kTable.words;

// ---- pictures ---------------------------------------------------------------------------------

namespace {
// u, u2, v, w, h, dx, dy, dw, dh
struct MouthRow {
    u16 u, u2, v, w, h, dx, dy, dw, dh;
};
constexpr MouthRow kMouthRows[kSbyMouthFaces] = {
    {0, 0, 0, 16, 32, 77, 35, 16, 16},        {0, 32, 193, 32, 32, 118, 61, 32, 16},
    {0, 48, 193, 48, 40, 104, 60, 48, 20},    {0, 40, 193, 40, 32, 115, 60, 40, 16},
    {0, 64, 193, 64, 48, 108, 58, 64, 24},    {0, 32, 193, 32, 32, 126, 62, 32, 16},
    {0, 48, 193, 48, 40, 111, 57, 48, 20},    {0, 0, 0, 16, 32, 77, 35, 16, 16},
    {0, 0, 0, 16, 32, 77, 35, 16, 16},        {0, 32, 193, 32, 32, 127, 61, 32, 16},
    {0, 48, 193, 48, 40, 128, 65, 48, 20},    {0, 64, 193, 64, 48, 111, 53, 64, 24},
    {0, 64, 193, 64, 40, 119, 61, 64, 20},    {0, 72, 193, 72, 56, 117, 48, 72, 28},
    {0, 48, 193, 48, 40, 113, 61, 48, 20},    {0, 32, 193, 32, 40, 123, 61, 32, 20},
    {0, 64, 193, 64, 56, 111, 51, 64, 28},    {0, 40, 193, 40, 40, 109, 60, 40, 20},
    {180, 196, 1, 16, 32, 63, 25, 16, 16},    {180, 196, 1, 16, 32, 59, 28, 16, 16},
    {180, 196, 1, 16, 32, 64, 27, 16, 16},    {180, 196, 1, 16, 32, 61, 27, 16, 16},
    {180, 196, 1, 16, 32, 63, 28, 16, 16},    {180, 196, 1, 16, 32, 63, 28, 16, 16},
    {180, 196, 1, 16, 32, 63, 28, 16, 16},    {180, 196, 1, 16, 32, 63, 28, 16, 16},
    {180, 196, 1, 16, 32, 63, 28, 16, 16},    {180, 196, 1, 16, 32, 64, 26, 16, 16},
};
struct MouthTable {
    u16 t[kSbyMouthFaces][2][8];
};
constexpr MouthTable make_mouths() {
    MouthTable m{};
    for (s32 f = 0; f < kSbyMouthFaces; f++) {
        const MouthRow& r = kMouthRows[f];
        for (s32 k = 0; k < 2; k++) {
            // The two shapes differ in their u alone; size and place on the face are shared. Shape
            // 1 is stored at index 0, shape 2 at index 1.
            const u16 row[8] = {k ? r.u2 : r.u, r.v, r.w, r.h, r.dx, r.dy, r.dw, r.dh};
            for (s32 i = 0; i < 8; i++) m.t[f][k][i] = row[i];
        }
    }
    return m;
}
constexpr MouthTable kMouths = make_mouths();
}  // namespace

const u16 (&kuchi_paku_tbl)[kSbyMouthFaces][2][8] = kMouths.t;

namespace {

// Screen rectangles (x, y, z, w; two vertices) and texel rectangles of the
// pilot and the operator.
const s32 efct14_pos[2][2][4] = {{{-17, 131, 0, 0}, {239, 227, 0, 0}}, {{484, 16, 0, 0}, {628, 70, 0, 0}}};
// The pilot's 256 x 192 texels cover 256 x 96 on screen and the operator's 144 x 108 cover 144 x
// 54, so heights are halved. The mouth rows keep that ratio: h 32 goes with dh 16.
const s16 efct14_uv[2][4] = {{0, 0, 256, 192}, {18, 14, 162, 122}};
const u32 efct14_color = 0x80808080u;

constexpr u8 kFaceEffect = 0x14;
constexpr s32 kFaceList = 3;

enum : u8 { kStepDelay = 0, kStepGap = 1, kStepLine = 2, kStepDone = 3 };

// Start of each unit type's block (48 words) for the planned unit.
s16 block_of(s32 type) {
    // Offsets are whole blocks of 4 rows * 12 words. The last, 336, is the eighth block, so the
    // result fits just the eight-block arrays; the caller checks the face for that.
    switch (type) {
        case 0: return 0;
        case 1: return 48;
        case 2: return 96;
        case 0x11: return 144;
        case 0x13: return 192;
        case 0x14: return 240;
        case 0x21: return 288;
        default: return 336;
    }
}

s32 read_word(ObjWork* w) {
    // The row offset is added on each read and is not part of read_index, which starts at the
    // block's offset. read_count starts at 0 whatever the block, so 12 marks the end of the row.
    SbyFaceRec& r = sby_face_rec(w);
    const s32 v = r.array[r.read_index + r.row * kSbyVoiceRowWords];
    r.read_index++;
    r.read_count++;
    return v;
}

void efct14_init(ObjWork* w) {
    SbyFaceRec& r = sby_face_rec(w);
    w->phase = PHASE_MAIN;
    w->step = kStepDelay;
    r.entry = 0;
    r.read_index = r.read_count = 0;
    r.cont = 0;
    r.mouth = r.mouth_clock = 0;
    r.pilot_talk = r.ope_talk = 0;
    w->pos[0] = w->pos[1] = w->pos[2] = w->pos[3] = 0.0f;
    w->trans = efct14_trans;
    const s32 p = Sys2->local_slot & 3;
    const s32 t = Sys2->pl_side[p] ? 1 : 0;
    // Voice sets 4 to 7 of team 1 become rows 0 to 3.
    r.row = s8(t == 0 ? Sys->ope_voice_no : Sys->ope_voice_no - 4);
    // Faces from 7 on have 48 words in all, so an offset would read past their array. Team 1 keeps
    // block 0 for every face.
    if (Sys->demo_face[p] < 7 && t == 0) r.read_index = block_of(Sys->load_type[0]);
    s32 scene = Sys->demo_no;
    const s32 stage = Sys->stage_no;
    // Demos 2 and 3 are split further by stage: demo 3 on stage 7 becomes scene 13. Other stages
    // keep the demo number, which has to stay below 15 for the table lookup.
    if (scene == 2) {
        if (stage == 7) scene = 10;
        else if (stage == 15) scene = 11;
    } else if (scene == 3) {
        if (stage == 3) scene = 12;
        else if (stage == 7) scene = 13;
        else if (stage == 15) scene = 14;
    }
    r.scene = s8(scene);
    if (Sys->demo_face[p] == 0 && t == 1) Sys->demo_face[p] = 18;
    r.array = SbyPilotVoiceTbl[Sys->demo_face[p] * kSbyVoiceScenes + scene];
    // The three reads must stay in this order, as each moves the index on. Afterwards the next
    // word is the first line.
    r.hide_pilot = read_word(w);
    r.hide_ope = read_word(w);
    w->timer[0] = s16(read_word(w));
    KX_TRACE("sby face pilot %d operator %d row %d scene %d block %d", w->type, r.ope_face, r.row, scene,
             r.read_index / kSbyVoiceBlockWords);
}

void start_line(ObjWork* w) {
    SbyFaceRec& r = sby_face_rec(w);
    w->step = kStepLine;
    r.entry = read_word(w);
    if (r.entry < kSbyOpeLine) {
        voice_type = r.entry >> 8;
        CpSnd_stream_mono_req(kaiwa_str_tbl, 1, voice_type, r.entry & 0xff);
    } else {
        voice_type = (r.entry - kSbyOpeLine) >> 8;
        CpSnd_stream_mono_req(ope_str_tbl, 0, voice_type, r.entry & 0xff);
    }
    KX_TRACE("sby face line 0x%x", r.entry);
}

void line_step(ObjWork* w) {
    SbyFaceRec& r = sby_face_rec(w);
    const bool pilot = r.entry < kSbyOpeLine;
    const s32 c = pilot ? 1 : 0;
    // The flag of the other face is dropped on every update, so at most one face is marked as
    // talking.
    s8& talk = pilot ? r.pilot_talk : r.ope_talk;
    (pilot ? r.ope_talk : r.pilot_talk) = 0;
    if (CpSnd_stream_mono_status(c) != 0) {
        talk = 1;
    } else {
        talk = 0;
        // After a fifth line the row has no gap word left, and another read would take the first
        // word of the next row as a gap.
        if (r.read_count == kSbyVoiceRowWords) {
            r.cont = 0;
        } else {
            const s32 gap = read_word(w);
            w->timer[0] = s16(gap);
            // With the end mark the step is left alone here; the test on cont at the bottom moves
            // the record to its last step.
            if (gap == kSbyGapEnd) r.cont = 0;
            else w->step = kStepGap;
        }
    }
    const s32 m = CpSnd_stream_mono_mouth(c);
    // A shape from the lip-sync data is used as it is. Without one, every eighth update draws a
    // shape from 0 to 2, and a repeat moves on by one, so 2 after 2 becomes 0.
    if (m >= 0) {
        r.mouth = s16(m);
    } else if ((r.mouth_clock & 7) == 0) {
        s32 n = s32(Random() & 0xffff) % 3;
        if (n == r.mouth) n = (n + 1) % 3;
        r.mouth = s16(n);
    }
    r.mouth_clock++;
    if (r.cont == 0) {
        w->step = kStepDone;
        KX_TRACE("sby face done");
    }
}

// Moves from the first delay to gap and line in turn. With a first delay of 0x30 the 48th update
// opens the gap step and the 49th starts the line.
void efct14_main(ObjWork* w) {
    SbyFaceRec& r = sby_face_rec(w);
    switch (w->step) {
        case kStepDelay:
            // The delay has to be at least 1, because 0 would be counted below zero and miss this
            // test.
            if (--w->timer[0] == 0) {
                w->step = kStepGap;
                r.cont = 1;
            }
            break;
        case kStepGap:
            // A gap of n lets n updates pass and starts the line on the one after; a gap of 0
            // starts it on the next update.
            if (w->timer[0] != 0) w->timer[0]--;
            else start_line(w);
            break;
        case kStepLine:
            line_step(w);
            break;
        default:
            break;
    }
    // Faces are shown during gaps and lines, not during the first delay or after the end.
    if ((w->step == kStepGap || w->step == kStepLine) && (w->type != 0 || r.ope_face != 0)) {
        w->trans_req = 2;
        w->trans_layer = 0;
    }
}

// Ending takes two updates: this one moves the phase on, and the next hands the record back.
void efct14_die(ObjWork* w) { w->phase++; }
void efct14_erase(ObjWork* w) { PshWork(w); }

constexpr ObjFunc efct14_jmp_tbl[4] = {efct14_init, efct14_main, efct14_die, efct14_erase};

// The rectangles are copied into statics because DrawParam keeps pointers to them after the
// return. The next call overwrites them.
void sprite(VramW* tex, const s16* uv, const s32* v0, const s32* v1, u16 depth) {
    static s16 t[4];
    static s32 v[2][4];
    for (s32 i = 0; i < 4; i++) {
        t[i] = uv[i];
        v[0][i] = v0[i];
        v[1][i] = v1[i];
    }
    DrawParam.texture = tex;
    DrawParam.depth = depth;
    DrawParam.uvs = reinterpret_cast<const u32*>(t);
    DrawParam.vertices = v;
    DrawSprite2D2(&DrawParam);
}

// One face and, while it speaks, its mouth (shape 1 or 2) over it.
void face_draw(s32 face, s32 which, s32 mouth) {
    const u32 word = DM_GetFaceTex(face);
    if (!word) return;
    VramW* tex = ee_as<VramW>(word);
    const s32(*pos)[4] = efct14_pos[which];
    sprite(tex, efct14_uv[which], pos[0], pos[1], 10);
    // Shape 0 is the closed mouth already in the face picture, so nothing is laid over it. Faces
    // outside the table show no mouth.
    if (mouth <= 0 || face < 0 || face >= kSbyMouthFaces) return;
    const u16* e = kuchi_paku_tbl[face][mouth - 1];
    // Face 1, shape 1 takes texels (0, 193) to (32, 225). Its screen place is -17 + 118 = 101 and
    // 131 + 61 = 192, to (133, 208).
    const s16 uv[4] = {s16(e[0]), s16(e[1]), s16(e[0] + e[2]), s16(e[1] + e[3])};
    const s32 a[4] = {pos[0][0] + e[4], pos[0][1] + e[5], pos[0][2], pos[0][3]};
    const s32 b[4] = {a[0] + e[6], a[1] + e[7], a[2], a[3]};
    sprite(tex, uv, a, b, 11);
}

}  // namespace

SbyFaceRec& sby_face_rec(ObjWork* w) { return *family_of<SbyFaceRec>(w); }

void efct14_move(ObjWork* w) {
    if (w->phase < 4) efct14_jmp_tbl[w->phase](w);
}

// Sets the DrawParam fields shared by both faces; sprite fills in the rest for each picture.
void efct14_trans(ObjWork* w) {
    const SbyFaceRec& r = sby_face_rec(w);
    DrawParam.offset = nullptr;
    DrawParam.layer = Ot_Cockpit;
    DrawParam.alpha_mode = 1;
    DrawParam.colours = &efct14_color;
    const s32 pilot = s8(w->type);
    if (pilot != 0 && r.hide_pilot == 0) {
        // Conversation tables are numbered face - 1, hence the + 1. A line from another face's
        // table leaves this mouth closed even while the flag is up.
        const bool speaks = r.pilot_talk == 1 && pilot == voice_type + 1;
        face_draw(pilot, 0, speaks ? r.mouth : 0);
    }
    if (r.ope_face != 0 && r.hide_ope == 0) {
        const bool speaks = r.ope_talk == 1 && s32(Sys->ope_voice_no) == voice_type;
        face_draw(r.ope_face, 1, speaks ? r.mouth : 0);
    }
}

// Fills what the set-up relies on: the pilot's face in type and the operator's in ope_face, which
// efct14_init does not write. Without a free record the scene goes on without faces.
void SbyFaceSet() {
    ObjWork* w = PulWork(0, kFaceList, 0);
    if (!w) {
        KX_TRACE("sby face: no record");
        return;
    }
    const s32 p = Sys2->local_slot & 3;
    w->alive = 1;
    w->kind = OBJ_EFFECT;
    w->number = kFaceEffect;
    w->type = u8(Sys->demo_face[p]);
    // Entries 4 and 5 of demo_face hold the operators of team 0 and team 1.
    sby_face_rec(w).ope_face = Sys->demo_face[Sys2->pl_side[p] ? 5 : 4];
    w->trans_layer = 0;
    w->move = efct14_move;
}
