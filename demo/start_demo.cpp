/*
 * Plays an opening demo in which ten pictures drift past while four blocks of caption lines appear
 * with narration. Nested step bytes drive it: step2 picks start, run or end, step3 the stage of
 * the run, and step4 the state of the running demo. Pictures and captions are work records on one
 * move list, and each chain makes its own successor, a picture partway through its fade-out and a
 * caption block once it has faded. The end of the caption chain or the Start button leads to the
 * closing, where timer0 brightens the background before a fade to white.
 */
#include "demo/start_demo.h"

#include <cstring>

#include "demo/backgrounds.h"
#include "demo/standby.h"
#include "engine/fade.h"
#include "engine/gmath.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "platform/memory.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "weapons/screen/sbuff.h"
#include "world/pose.h"
#include "world/work.h"
#include "world/work_trans.h"

// ---- tables ----------------------------------------------------------------------------------

const f32 sdemo_start_pos[3] = {15.188f, -1.0f, -2.6634f};
const f32 sdemo_end_pos[3] = {-4.9739f, 2.5f, -29.7532f};
const f32 sdemo_cam_pos[4] = {0.0f, 2.0f, 0.0f, 0.0f};
const f32 sdemo_ref_pos[4] = {0.0f, 0.0f, -1.0f, 0.0f};

namespace {

// Red sits in the low byte and alpha in the high one. The arguments are not masked, so each must
// be within 0 to 255 or it spills into its neighbour; rgba(0, 0, 40, 128) gives 0x80280000.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | (g << 8) | (b << 16) | (a << 24); }

// Each picture: a main plate, the strip under it, a side panel left of it and
// a tag above it, all left of the picture's position so that the picture
// enters from the right edge while it fades in and leaves by the left edge
// while it fades out. Pictures 0 to 4 are rows of sheet 2, 5 to 9 rows of
// sheet 3; a row is 48 texels high: the plate 128 x 48 at u 0, the side panel
// 64 x 48 at u 128, the strip 64 x 24 at (192, 0) and the tag 64 x 24 at
// (192, 24).
constexpr s16 kRow = 48;
// Picture 7, for example, is on sheet 3 at row 2, so v is 96: its plate covers rows 96 to 144, its
// strip 96 to 120 and its tag 120 to 144.
constexpr OneOpenMdl layer(s32 picture, s32 i) {
    const u8 tex = u8(2 + picture / 5);
    const s16 v = s16(kRow * (picture % 5));
    const s16 s = kSdemoPictureSheet;
    switch (i) {
        case 0: return {4.0f, 1.5f, -8.0f, 0.0f, 0.0f, tex, 0, v, 128, s16(v + 48), s, s};
        case 1: return {2.0f, 0.5f, -8.0f, -1.1f, 0.0f, tex, 192, v, 256, s16(v + 24), s, s};
        case 2: return {1.0f, 1.5f, -10.6f, 0.0f, 0.0f, tex, 128, v, 192, s16(v + 48), s, s};
        default: return {1.0f, 0.375f, -6.5f, 1.0f, 0.0f, tex, 192, s16(v + 24), 256, s16(v + 48), s, s};
    }
}
#define SDEMO_ROW(p) {layer(p, 0), layer(p, 1), layer(p, 2), layer(p, 3)}

// The waits of a block: 40 before the first line, 2 between lines, the long
// pause before line `pause` (none when negative), the hold in the last place.
struct Waits {
    s16 v[kSdemoMaxLines + 1];
};
constexpr Waits waits(s32 lines, s32 pause, s16 pause_wait, s16 hold) {
    Waits w{};
    for (s32 i = 0; i < lines && i < kSdemoMaxLines; i++) w.v[i] = i == 0 ? 40 : i == pause ? pause_wait : 2;
    w.v[kSdemoMaxLines] = hold;
    return w;
}
constexpr s16 kHold[kSdemoBlocks] = {310, 390, 540, 280};
constexpr s16 kPauseWait[kSdemoBlocks] = {270, 500, 0, 550};
// The line before which blocks 0, 1 and 3 pause, by language.
constexpr s8 kPauseLine[kSdemoLanguages][kSdemoBlocks] = {
    {3, 4, -1, 4}, {4, 4, -1, 5}, {2, 5, -1, 6}, {3, 4, -1, 5}, {3, 4, -1, 5}};

}  // namespace

const OneOpenMdl OneOpenMdlData[kSdemoPictures][kSdemoLayers] = {
    SDEMO_ROW(0), SDEMO_ROW(1), SDEMO_ROW(2), SDEMO_ROW(3), SDEMO_ROW(4),
    SDEMO_ROW(5), SDEMO_ROW(6), SDEMO_ROW(7), SDEMO_ROW(8), SDEMO_ROW(9),
};
#undef SDEMO_ROW

const u8 one_op_tex_tbl[kSdemoBlocks] = {0, 0, 0, 1};
constexpr s8 one_op_lines_tbl[kSdemoLanguages][kSdemoBlocks] = {
    {5, 8, 5, 6}, {6, 8, 6, 7}, {4, 10, 5, 9}, {5, 8, 5, 7}, {5, 9, 6, 7}};
const s16 one_op_telop_tex_h_tbl[kSdemoLanguages] = {24, 24, 26, 26, 24};
// Each offset is the height of the blocks before it on the same texture. For language 0, block 1
// starts at 5 lines x 24 = 120 and block 2 at 120 + 8 x 24 = 312; block 3 is on the other texture
// and starts at 0 again. A change to the line counts or line heights must be carried over here.
const s16 one_op_tex_offset_y[kSdemoLanguages][kSdemoBlocks] = {
    {0, 120, 312, 0}, {0, 144, 336, 0}, {0, 104, 364, 0}, {0, 130, 338, 0}, {0, 120, 336, 0}};

namespace {
constexpr Waits block_waits(s32 l, s32 b) {
    return waits(one_op_lines_tbl[l][b], kPauseLine[l][b], kPauseWait[b], kHold[b]);
}
struct TimerTable {
    s16 v[kSdemoLanguages][kSdemoBlocks][kSdemoMaxLines + 1];
    constexpr TimerTable() : v{} {
        for (s32 l = 0; l < kSdemoLanguages; l++)
            for (s32 b = 0; b < kSdemoBlocks; b++) {
                const Waits w = block_waits(l, b);
                for (s32 i = 0; i <= kSdemoMaxLines; i++) v[l][b][i] = w.v[i];
            }
    }
};
constexpr TimerTable kTimers;
}  // namespace

// An array cannot be initialised from another array, so the macro names each element of kTimers.
// It writes out eleven places and has to grow with kSdemoMaxLines.
const s16 one_op_telop_timer[kSdemoLanguages][kSdemoBlocks][kSdemoMaxLines + 1] = {
#define SDEMO_W(l, b)                                                                                          \
    {kTimers.v[l][b][0], kTimers.v[l][b][1], kTimers.v[l][b][2], kTimers.v[l][b][3], kTimers.v[l][b][4],       \
     kTimers.v[l][b][5], kTimers.v[l][b][6], kTimers.v[l][b][7], kTimers.v[l][b][8], kTimers.v[l][b][9],       \
     kTimers.v[l][b][10]}
#define SDEMO_L(l) {SDEMO_W(l, 0), SDEMO_W(l, 1), SDEMO_W(l, 2), SDEMO_W(l, 3)}
    SDEMO_L(0), SDEMO_L(1), SDEMO_L(2), SDEMO_L(3), SDEMO_L(4),
#undef SDEMO_L
#undef SDEMO_W
};

// Line 0 of each block starts its narration; block 0's second narration is
// entered one past its last line (two in German): it starts when that
// block's last line is complete.
const s8 one_op_telop_na_tbl[kSdemoLanguages][kSdemoBlocks][kSdemoMaxLines] = {
#define SDEMO_NA(at)                                                                \
    {{25, -1, -1, -1, -1, at == 5 ? 26 : -1, at == 6 ? 26 : -1, -1, -1, -1},        \
     {27, -1, -1, -1, -1, -1, -1, -1, -1, -1},                                      \
     {28, -1, -1, -1, -1, -1, -1, -1, -1, -1},                                      \
     {31, -1, -1, -1, -1, -1, -1, -1, -1, -1}}
    SDEMO_NA(5), SDEMO_NA(6), SDEMO_NA(5), SDEMO_NA(5), SDEMO_NA(5),
#undef SDEMO_NA
};

// ---- the demo's steps --------------------------------------------------------------------------

namespace sdemo {
namespace {

constexpr u32 kWhite = 0xffffff;
// The two fades add up to the travel, 240 + 420 = 660, so the picture's alpha reaches zero on the
// pass its movement ends. Change one and the others must follow.
constexpr s32 kPictureWait = 110, kPictureFadeIn = 240, kPictureFadeOut = 420, kPictureTravel = 660;
// Compared with the travel count still left: at 330 the picture is 90 passes into its fade-out.
// The next one then waits 110 passes of its own, so it begins to appear when this one is at about
// 67 of 128.
constexpr s16 kNextPictureAt = 330;
constexpr f32 kBrightFull = 128.0f, kBrightLow = 48.0f;
constexpr s32 kTelopX = 64, kTelopX1 = 576, kTelopStep = 16;
// The reveal is two halves of 30 passes, a figure telop_move has written into its divisions.
constexpr s32 kRevealFrames = 60, kFadeFrames = 60;
constexpr s32 kTelopZ = 0xFFFF17;
constexpr u16 kTelopDepth = 11;
constexpr u32 kPictureDepth = 4;
// timer0 starts at 255 and drops by 2 a pass, so the closing lasts 32 passes and ends at 191.
constexpr s16 kClosingTimer = 193;
// Values of step4. chain_end relies on their order, both in its comparison and in its increment.
constexpr u8 kStateFadeIn = 0, kStateRun = 1, kStateClosing = 2, kStateFadeOut = 3;

SdemoPicture& pic(ObjWork* w) { return *family_of<SdemoPicture>(w); }
SdemoTelop& tel(ObjWork* w) { return *family_of<SdemoTelop>(w); }
// A type beyond the last block is read as the last block, which keeps the table lookups in range.
s32 block_of(const ObjWork* w) { return w->type < kSdemoBlocks ? w->type : kSdemoBlocks - 1; }

// The mask keeps the index within four entries. An address that is zero or refused by the check
// gives null, and telop_trans then draws nothing.
VramW* open_texture(s32 word) {
    const u32 a = One_open_texture[word & 3];
    return a && ee_ptr_checked(a, sizeof(VramW)) ? ee_as<VramW>(a) : nullptr;
}

// Fills the same SysViewMatrix as the stand-by scene's loading view, so whichever ran last decides
// what both views show.
void view_setup() {
    gMatrixMode(2);
    gUnitMatrix();
    gLookAt(sdemo_cam_pos, sdemo_ref_pos);
    gGetMatrix(SysViewMatrix);
    Sys->view_mtx[0] = Sys->view_mtx[1] = SysViewMatrix;
    Sys->last_camera[0] = Sys->last_camera[1] = -1;
    gMatrixMode(1);
}

// Stays in force for the whole demo; open_exit replaces it through SetPerspective.
void projection() {
    gMatrixMode(3);
    gUnitMatrix();
    nlPerspective(0x1555, 4.0f / 3.0f, 0.5f, 12000.0f);
    gMatrixMode(1);
}

// The caption chain has ended (block 3 done, or the next block could not be
// had): a running demo moves on to its closing.
void chain_end() {
    // After a skip step4 is already at the closing or beyond, and captions still running must not
    // push it further when their chain ends.
    if (Sys->step4 < kStateClosing) {
        Sys->step4++;
        KX_TRACE("start demo closing after the captions");
    }
}

// One pass of the running demo's state logic.
void state_pass() {
    SystemWork& s = *Sys;
    switch (s.step4) {
    case kStateFadeIn:
        // Pictures, captions and music start together, and only once the fade-in is complete.
        if (Fade(0)) {
            s.step4 = kStateRun;
            CpSnd_stream_bgm_req(0);
            SetPictureModel(0);
            SetTelop(0);
            Game_Campaign_load2();
            KX_TRACE("start demo runs");
        }
        break;
    case kStateRun:
        if (Tsw[Sys2->local_slot & 1].press & SW_START) {
            s.step4 = kStateClosing;
            for (s32 ch = 0; ch < 3; ch++) CpSnd_stream_fade_out(ch, 120, 1);
            KX_TRACE("start demo skipped");
        }
        break;
    case kStateClosing:
        s.timer0 = s16(s.timer0 - 2);
        if (s.timer0 < kClosingTimer) {
            s.step4 = kStateFadeOut;
            FadeInitCol(1, 8, kWhite);
        }
        break;
    default:
        s.timer0 = s16(s.timer0 - 2);
        // OneOpenBgTrans turns timer0 into an alpha byte, and a value well below zero would wrap
        // round to a high alpha.
        if (s.timer0 < 0) s.timer0 = 0;
        if (Fade(1)) {
            // step4 goes back to 0, which is also the fade-in state, so no further state pass may
            // follow in this frame; open_move_move checks step3 for that.
            s.step3 = 2;
            s.step4 = 0;
        }
        break;
    }
}

}  // namespace

StepFn const opening_demo_jmp[3] = {open_init, open_move, open_exit};
StepFn const open_move_jmp[3] = {open_move_init, open_move_move, open_move_exit};

// Any number outside the table range counts as language 0, so the result can index the language
// tables directly.
s32 language() {
    const s32 l = Sys->language;
    return l >= 0 && l < kSdemoLanguages ? l : 0;
}

void open_init() {
    SystemWork& s = *Sys;
    s.step2 = 1;
    for (f32& f : s.game_fade) f = 1.0f;
    Sys2->start_demo_done = 1;
    WorkInitAll();
    CpSnd_all_off();
    view_setup();
    // 255 is the value at which the background's middle row is at full strength; it stays there
    // until the closing.
    s.timer0 = 255;
    projection();
    cpVramClearEX();
    init_screen();
    PalTurboInit();
    KX_TRACE("start demo starts");
}

void open_move() {
    const u8 step = Sys->step3;
    if (step < 3) open_move_jmp[step]();
}

void open_move_init() {
    SystemWork& s = *Sys;
    // Nothing has changed at this point, so the next call simply tests the loader again.
    if (BgLoadStatus() != 0) return;
    s.step3 = 1;
    FadeInit(0, 8);
    s.step4 = kStateFadeIn;
    Campaign_Opening_set();
}

// A nonzero result from PalTurboSub asks for a second pass in the same frame. It is dropped when
// the first pass has ended the run, since step4 is then 0 and the pass would act as a new fade-in.
// Draw requests are gathered once, after the last pass.
void open_move_move() {
    const s32 s = PalTurboSub(0);
    state_pass();
    move_demo();
    if (s && Sys->step3 == 1) {
        state_pass();
        move_demo();
    }
    trans_demo();
    GameTransSet(OneOpenBgTrans);
}

// The white background is requested here and again in open_exit, so the screen stays white over
// both calls that follow the fade.
void open_move_exit() {
    SystemWork& s = *Sys;
    GameTransSet(WhiteBgTrans);
    s.step2 = 2;
    s.step4 = 0;
    s.step3 = 0;
}

void open_exit() {
    SystemWork& s = *Sys;
    s.step1 = 4;
    // step2 is cleared as well, so another call of BrisvalWarStartDemo would begin the demo anew;
    // the caller has to go by step1, which is now 4.
    s.step2 = s.step3 = s.step4 = s.step5 = s.step6 = s.step7 = 0;
    s.timer0 = s.timer1 = s.timer2 = s.timer3 = 0;
    WorkInitAll();
    SetPerspective(0);
    cpVramClearEX();
    init_screen();
    CpSnd_all_off();
    GameTransSet(WhiteBgTrans);
    KX_TRACE("start demo ends");
}

// The reset comes before each pass, so a second pass in one frame starts its draw lists afresh.
void move_demo() {
    WorkTransReset();
    WorkMove(kSdemoList);
}

void trans_demo() {
    WorkTransSetMove(kSdemoList);
    GameTransSet(WorkTrans);
}

// ---- pictures ----

namespace {
void pic_matrix(ObjWork* w) { WkMakeMatZYX(w, nullptr); }
// timer[0] counts the travel left and timer[1] the current fade. pic_move holds a reference to
// timer[1], so its count changes through this call.
void pic_advance(ObjWork* w) {
    w->trans_req = 1;
    w->timer[0]--;
    w->timer[1]--;
    for (s32 i = 0; i < 3; i++) w->pos[i] += w->vec[i];
}
}  // namespace

void pic_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->trans = pic_trans;
    w->timer[0] = kPictureTravel;
    w->timer[1] = kPictureWait;
    for (s32 i = 0; i < 3; i++) {
        w->pos[i] = sdemo_start_pos[i];
        // The path is cut into 660 equal steps, about -0.031 in x and -0.041 in z per pass.
        w->vec[i] = (sdemo_end_pos[i] - sdemo_start_pos[i]) / f32(kPictureTravel);
    }
    w->pos[3] = 1.0f;
    w->vec[3] = 0.0f;
    pic(w).alpha = 0.0f;
    pic(w).brightness = kBrightFull;
    KX_TRACE("start demo picture %d in", w->type);
    // Runs the first move at once, so the pass that sets up the record already counts towards its
    // wait.
    pic_move(w);
}

// The wait of 110 passes draws and moves nothing. Fade-in and fade-out then advance the picture on
// each pass, and one more call after the travel ends sends the record to its die phase.
void pic_move(ObjWork* w) {
    SdemoPicture& p = pic(w);
    s16& b = w->timer[1];
    switch (w->step) {
    case 0:
        if (--b > 0) break;
        w->step = 1;
        b = kPictureFadeIn;
        // The last waiting pass is also the first pass of the fade-in: the count goes to 239 and
        // the alpha to about 0.5.
        [[fallthrough]];
    case 1:
        pic_advance(w);
        p.alpha = 128.0f * (1.0f - f32(b) / f32(kPictureFadeIn));
        if (b <= 0) {
            w->step = 2;
            b = kPictureFadeOut;
            p.alpha = 128.0f;
        }
        break;
    case 2:
        pic_advance(w);
        p.alpha = 128.0f * f32(b) / f32(kPictureFadeOut);
        p.brightness = kBrightLow + (kBrightFull - kBrightLow) * f32(b) / f32(kPictureFadeOut);
        // The count drops by exactly one a pass, so this equality holds once per picture. The last
        // picture starts no other. If no record can be had the pictures stop here, while the
        // captions still carry the demo to its end.
        if (w->timer[0] == kNextPictureAt && w->type != kSdemoPictures - 1) SetPictureModel(w->type + 1);
        if (w->timer[0] <= 0) {
            w->step = 3;
            p.alpha = 0.0f;
            p.brightness = kBrightLow;
        }
        break;
    default:
        w->phase = PHASE_DIE;
        w->step = 0;
        break;
    }
    pic_matrix(w);
}

void pic_die(ObjWork* w) { w->phase = PHASE_ERASE; }

void pic_erase(ObjWork* w) {
    KX_TRACE("start demo picture %d out", w->type);
    PshWork(w);
}

// Builds the layer as a four-vertex strip in primitive buffer memory, 48 bytes a vertex. The value
// 32768 marks the first two vertices as the start of the strip. The texture's top row goes with
// the upper edge y1. When the buffer is full it returns false and leaves out untouched.
bool layer_record(const OneOpenMdl& m, CockMdlRecord* out) {
    const u32 at = Get_primbuff_a16(4 * 48);
    if (!at) return false;
    const f32 s0 = f32(m.u0) / f32(m.tex_w), s1 = f32(m.u1) / f32(m.tex_w);
    const f32 t0 = f32(m.v0) / f32(m.tex_h), t1 = f32(m.v1) / f32(m.tex_h);
    const f32 x0 = m.ox - m.w / 2, x1 = m.ox + m.w / 2, y0 = m.oy - m.h / 2, y1 = m.oy + m.h / 2;
    const f32 v[4][12] = {{x0, y1, m.oz, 32768, 128, 128, 128, 128, s0, t0, 1, 0},
                          {x1, y1, m.oz, 32768, 128, 128, 128, 128, s1, t0, 1, 0},
                          {x0, y0, m.oz, 0, 128, 128, 128, 128, s0, t1, 1, 0},
                          {x1, y0, m.oz, 0, 128, 128, 128, 128, s1, t1, 1, 0}};
    std::memcpy(ee_ptr(at), v, sizeof v);
    *out = CockMdlRecord{};
    out->count = 4;
    out->model = at;
    out->texture = s32(8 << 16 | m.tex);
    out->alpha = 1;
    out->depth = kPictureDepth;
    return true;
}

void pic_trans(ObjWork* w) {
    const SdemoPicture& p = pic(w);
    if (p.alpha <= 0.0f) return;
    const f32 z = w->pos[2];
    // Layers join as the picture recedes. From the start at z -2.66 the plate shows after 2 steps,
    // the strip after 106, the side panel after 301 and the tag after 423.
    const s32 n = z > -2.74f ? 0 : z > -7.0f ? 1 : z > -15.0f ? 2 : z > -20.0f ? 3 : 4;
    const s32 picture = w->type < kSdemoPictures ? w->type : 0;
    const f32 colour[4] = {p.brightness, p.brightness, p.brightness, p.alpha};
    for (s32 i = 0; i < n; i++) {
        CockMdlRecord r;
        // With no buffer left the picture's remaining layers are skipped for this frame.
        if (!layer_record(OneOpenMdlData[picture][i], &r)) return;
        CockMdlPut(&r, w->mtx, colour);
    }
}

// ---- caption blocks ----

void telop_init(ObjWork* w) {
    SdemoTelop& t = tel(w);
    const s32 b = block_of(w);
    w->phase = PHASE_MAIN;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->trans = telop_trans;
    t.lines = one_op_lines_tbl[language()][b];
    w->pos[0] = f32(kTelopX);
    w->pos[1] = f32(112 - 8 * t.lines);
    w->pos[2] = 0.0f;
    t.line = 0;
    t.tex = one_op_tex_tbl[b];
    KX_TRACE("start demo caption block %d in", b);
    telop_move(w);
}

// Goes through wait, reveal and next line until the block is complete, then hold and fade. Several
// steps may run in one call by falling through, so a line takes its wait plus 59 calls: 99 for a
// first line with a wait of 40, 61 for one with a wait of 2.
void telop_move(ObjWork* w) {
    SdemoTelop& t = tel(w);
    const s32 l = language(), b = block_of(w);
    s16& a = w->timer[0];
    w->trans_req = 1;
    switch (w->step) {
    case 0:
        w->step = 1;
        t.top_alpha = t.bottom_alpha = 0.0f;
        a = one_op_telop_timer[l][b][t.line < kSdemoMaxLines ? t.line : kSdemoMaxLines - 1];
        [[fallthrough]];
    case 1:
        if (--a > 0) break;   // a wait of 0 or less in the data is taken as 1
        w->step = 2;
        a = 0;
        if (t.line < kSdemoMaxLines) {
            const s8 na = one_op_telop_na_tbl[l][b][t.line];
            if (na >= 0) CpSnd_stream_mono_req(nr_str_tbl, 0, 0, na);
            KX_TRACE("start demo block %d line %d shown%s", b, t.line, na >= 0 ? ", narration" : "");
        }
        [[fallthrough]];
    case 2: {
        a++;
        auto clamp01 = [](f32 v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; };
        // The upper edge brightens first and the lower edge follows 30 passes later: at 15 they
        // stand at 0.5 and 0, at 45 at 1 and 0.5, and at 60 both are full.
        t.top_alpha = clamp01(f32(a) / 30.0f);
        t.bottom_alpha = clamp01(f32(a) / 30.0f - 1.0f);
        if (a < kRevealFrames) break;
        w->step = 3;
    }
        [[fallthrough]];
    case 3:
        t.line++;
        if (t.line < t.lines) {
            w->step = 0;
            t.top_alpha = t.bottom_alpha = 0.0f;
            break;
        }
        w->step = 4;
        // From here line equals lines, which telop_trans takes as the sign to apply these alphas
        // to the whole block.
        a = one_op_telop_timer[l][b][kSdemoMaxLines];
        t.top_alpha = t.bottom_alpha = 1.0f;
        // A narration entered past the block's last line starts with its hold.
        for (s32 i = t.lines; i < kSdemoMaxLines; i++) {
            const s8 na = one_op_telop_na_tbl[l][b][i];
            // Empty places are passed over: for language 2, block 0 has 4 lines, place 4 is empty
            // and place 5 holds narration 26.
            if (na < 0) continue;
            CpSnd_stream_mono_req(nr_str_tbl, 0, 0, na);
            KX_TRACE("start demo block %d held, narration", b);
            break;
        }
        break;
    case 4:
        if (--a > 0) break;
        w->step = 5;
        a = kFadeFrames;
        [[fallthrough]];
    case 5: {
        --a;
        const f32 f = a > 0 ? f32(a) / f32(kFadeFrames) : 0.0f;
        t.top_alpha = t.bottom_alpha = f;
        if (a > 0) break;
        w->phase = PHASE_DIE;
        w->step = 0;
        break;
    }
    default: break;
    }
}

// The next block is taken while this record is still held, as it only goes back to the pool in the
// erase phase. If none can be had the demo moves to its closing, because no later caption would be
// there to end it.
void telop_die(ObjWork* w) {
    w->phase = PHASE_ERASE;
    const s32 b = block_of(w);
    KX_TRACE("start demo caption block %d out", b);
    if (b < kSdemoBlocks - 1) {
        if (!SetTelop(b + 1)) {
            KX_TRACE("start demo caption block %d not had: pool 0 empty", b + 1);
            chain_end();
        }
    } else {
        chain_end();
    }
}

void telop_erase(ObjWork* w) { PshWork(w); }

// Lines already revealed are drawn at full strength, the current one with its own edge alphas, and
// later ones not at all. A line's texture rows are squeezed to half their height on screen.
void telop_trans(ObjWork* w) {
    const SdemoTelop& t = tel(w);
    VramW* tex = open_texture(t.tex);
    if (!tex) return;
    const s32 l = language(), b = block_of(w);
    const s32 h = one_op_telop_tex_h_tbl[l];
    const s32 off = one_op_tex_offset_y[l][b];
    const bool done = t.line >= t.lines;
    for (s32 i = 0; i < t.lines && i <= t.line; i++) {
        f32 top = 1.0f, bottom = 1.0f;
        if (done || i == t.line) {
            top = t.top_alpha;
            bottom = t.bottom_alpha;
        }
        const s32 y0 = s32(w->pos[1] + f32(kTelopStep * i));
        const s32 y1 = s32(w->pos[1] + f32(kTelopStep * i) + f32(h) / 2.0f);
        const s32 v[4][4] = {{kTelopX, y0, kTelopZ, 1}, {kTelopX1, y0, kTelopZ, 1}, {kTelopX, y1, kTelopZ, 1},
                             {kTelopX1, y1, kTelopZ, 1}};
        const u32 v0 = u32(off + h * i), v1 = v0 + u32(h);
        const u32 uv[4] = {v0 << 16, u32(kSdemoCaptionW) | (v0 << 16), v1 << 16, u32(kSdemoCaptionW) | (v1 << 16)};
        const u32 at = u32(128.0f * top), ab = u32(128.0f * bottom);
        const u32 c[4] = {rgba(128, 128, 128, at), rgba(128, 128, 128, at), rgba(128, 128, 128, ab),
                          rgba(128, 128, 128, ab)};
        DrawParamRec& p = DrawParam;
        p.vertices = v;
        p.offset = nullptr;
        p.colours = c;
        p.uvs = uv;
        p.texture = tex;
        p.count = 4;
        p.layer = Ot_Cockpit;
        p.depth = kTelopDepth;
        p.alpha_mode = 1;
        DrawStripGT2D(&p);
    }
}

}  // namespace sdemo

// ---- entry points ------------------------------------------------------------------------------

void BrisvalWarStartDemo() {
    const u8 step = Sys->step2;
    if (step < 3) sdemo::opening_demo_jmp[step]();
}

namespace {

// A record of the demo on move list 2 (at its head or its tail); null when
// pool 0 is empty.
ObjWork* sdemo_record(s32 tail, u8 number, s32 type, void (*move)(ObjWork*)) {
    // Phase and step are not set here, so the init routine only runs first if the pool hands out
    // records with both at 0.
    ObjWork* w = PulWork(0, kSdemoList, tail);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = number;
    w->type = u8(type);
    w->move = move;
    return w;
}

// Runs the record's phase routine: init, move, die, erase.
void run_phase(const sdemo::PhaseFn (&jmp)[4], ObjWork* w) {
    // The order of the four routines must match the phase values: 0 init, then PHASE_MAIN,
    // PHASE_DIE and PHASE_ERASE.
    if (w->phase < 4) jmp[w->phase](w);
}

}  // namespace

ObjWork* SetPictureModel(s32 picture) {
    ObjWork* w = sdemo_record(0, kSdemoPictureNumber, picture, OneOpPictureMove);
    if (!w) KX_TRACE("start demo picture %d not had: pool 0 empty", picture);
    return w;
}

// Captions join at the tail of the list, pictures at its head. Null means no record was free, and
// telop_die acts on that.
ObjWork* SetTelop(s32 block) { return sdemo_record(1, kSdemoTelopNumber, block, OneOpTelopMove); }

void OneOpPictureMove(ObjWork* w) {
    static constexpr sdemo::PhaseFn jmp[4] = {sdemo::pic_init, sdemo::pic_move, sdemo::pic_die, sdemo::pic_erase};
    run_phase(jmp, w);
}

void OneOpTelopMove(ObjWork* w) {
    static constexpr sdemo::PhaseFn jmp[4] = {sdemo::telop_init, sdemo::telop_move, sdemo::telop_die,
                                              sdemo::telop_erase};
    run_phase(jmp, w);
}

// Three rows of colour lie over a white tile: black above, black in the middle and dark blue
// below. Only the middle row's alpha follows timer0, from 128 at 255 through 95 at 191 to 0, so
// the white comes through there during the closing.
void OneOpenBgTrans() {
    const s32 t = Sys->timer0;
    const f32 f = t < 255 ? f32(t) / 255.0f : 1.0f;
    const u32 mid = u8(s32(128.0f * f));
    static const s32 v[6][4] = {{0, 0, 0xFFFF17, 1},   {640, 0, 0xFFFF17, 1},   {0, 112, 0xFFFF17, 1},
                                {640, 112, 0xFFFF17, 1}, {0, 224, 0xFFFF17, 1}, {640, 224, 0xFFFF17, 1}};
    const u32 c[6] = {rgba(0, 0, 0, 128),  rgba(0, 0, 0, 128),  rgba(0, 0, 0, mid),
                      rgba(0, 0, 0, mid),  rgba(0, 0, 40, 128), rgba(0, 0, 40, 128)};
    BgStrip(v, c, 6);
    BgTile(rgba(255, 255, 255, 128), 0xFFFF18);
}
