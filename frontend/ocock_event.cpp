// The campaign's event window (map element type 9): it opens over the lower
// part of the map and shows an event's pages, each with its text lines, an
// optional pilot face that stays up while the next page keeps it, and the
// page's voice lines on mono channel 0, the mouth following the lines'
// lip-sync data (or changing every 8 frames for a line without it). Cross
// turns the page, START ends the event after the current page.
#include <algorithm>

#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/ocock.h"
#include "frontend/ocock_layout.h"
#include "services/font.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"

namespace {

// Steps one event window through its life and draws it. MapEventSet spawns the element;
// ocock09_main then advances w->step: 0 to 2 open the edges and fade the band in, 3 fades a page
// in, 4 waits for the pad while the voice runs, 5 fades the page out and goes back to 3 or on to
// 6, which closes. ocock09_trans draws from the OcockRec fields the main routine leaves behind.
// The window also ends when the map mode leaves the event, and both endings clear the flags in
// OneWork through end_window.
struct OneWork& ow() { return OneWork; }

constexpr s16 kLineDelay = 40;
constexpr u8 kMapModeEvent = 11;
constexpr s32 kFaceSlot = 8;

void se(s32 n) { CpSnd_comn_se(nullptr, n); }
// The tables alternate the factions within each language, so faction 1 with language 2 gives 5.
// The mask and the clamp keep the index within 0 to 9.
s32 table_index() { return (ow().faction & 1) + 2 * std::clamp<s32>(Sys->language, 0, 4); }
// An event number past the faction's last record is read as the last one.
const s16* event_record(const ObjWork* w) {
    const s32 f = ow().faction & 1;
    const s32 e = std::min<s32>(w->param[0], kEventRecords[f] - 1);
    return Event_data_tbl[table_index()] + e * kEventWords;
}
// A negative number falls back to record 0, which has neither face nor voice; the upper end rests
// on the event data.
const s16* voice_record(s32 n) { return Voice_data_tbl[table_index()] + std::max(n, 0) * kVoiceWords; }

// The cap makes a finished fade exactly 1.0, which mouth_step relies on when it compares with ==.
void rise(f32& f, f32 by) { f = std::min(f + by, 1.0f); }
void fall(f32& f, f32 by) { f = std::max(f - by, 0.0f); }

// Face, speaker and first line of the page's voice record; the line delay,
// the next-line index and the next page's face (from the voice record two
// words on when two or more pages are left).
void page_voice(ObjWork* w, const s16* rec) {
    OcockRec* r = ocock_rec(w);
    const s16* v = voice_record(r->voice_rec);
    r->face = v[0];
    r->speaker = v[1];
    r->voice_line = v[2];
    r->delay = kLineDelay;
    // Words 0 to 2 (face, speaker, first line) are used up here, so the follow-up lines start at
    // word 3.
    r->next_line = 3;
    // The cursor stands on this page's line count, so cursor + 1 is its voice record and cursor +
    // 3 the next page's: on page 1 the cursor is 2 and the next record number is word 5. On the
    // last page 0 is stored, which makes step 5 fade the face out.
    r->next_face = r->pages_left >= 2 ? voice_record(rec[r->cursor + 3])[0] : 0;
}

// Word 0 is the page count, word 1 the first text line; a pair of line count and voice record
// follows for each page. An event with no pages still passes once through the page steps, because
// the count is tested when a page ends.
void first_page(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    const s16* rec = event_record(w);
    r->pages_left = rec[0];
    r->first_line = rec[1];
    r->lines = rec[2];
    r->voice_rec = rec[3];
    r->cursor = 2;   // the page's two words
    page_voice(w, rec);
    r->text_fade = 0.0f;
    ocock_face_fade(w) = 0.0f;
    KX_TRACE("event window %d: page 1 of %d, face %d speaker %d", w->param[0], r->pages_left, r->face, r->speaker);
}

void next_page(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    const s16* rec = event_record(w);
    r->first_line = s16(r->first_line + r->lines);
    r->cursor = u8(r->cursor + 2);
    r->lines = rec[r->cursor];
    r->voice_rec = rec[r->cursor + 1];
    page_voice(w, rec);
    KX_TRACE("event window %d: next page, %d left, face %d speaker %d", w->param[0], r->pages_left, r->face,
             r->speaker);
}

// The speaker is 1-based and the stream row 0-based, so callers must rule out speaker 0 first.
// Setting voice_flag is what lets page_voice_step and mouth_step run.
void start_line(ObjWork* w, s16 line) {
    OcockRec* r = ocock_rec(w);
    r->voice_flag = 1;
    r->voice_line = line;
    CpSnd_stream_mono_req(one_str_tbl, 0, r->speaker - 1, line);
    KX_TRACE("event window %d: speaker %d line %d", w->param[0], r->speaker, line);
}

// The page's voice while it is shown: the next line follows after the line
// delay once the channel is idle. The list ends at word 5 of the record;
// once the channel is idle with no line left the voice is over and the mouth
// closes.
void page_voice_step(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (r->speaker == 0 || !r->voice_flag) return;
    r->voice_ctr++;
    if (CpSnd_stream_mono_status(0) != 0) return;
    // Running off the end of the record counts as the end mark, so a record without one still
    // stops.
    const s16 next = r->next_line < kVoiceWords ? voice_record(r->voice_rec)[r->next_line] : kVoiceEnd;
    if (next == kVoiceEnd) {
        r->voice_flag = 0;
        r->mouth = 0;
        KX_TRACE("event window %d: voice over", w->param[0]);
        return;
    }
    // The delay counts down while the channel is idle, so the pause of 40 frames begins when a
    // line ends, not when it starts.
    if (r->delay != 0) {
        r->delay--;
        return;
    }
    r->delay = kLineDelay;
    r->next_line++;
    start_line(w, next);
}

// Frame 0 leaves the face picture as it is; frames 1 and 2 are drawn over it. A negative value
// from the channel means there is no lip-sync data, and the random change below takes over.
void mouth_step(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (ocock_face_fade(w) != 1.0f || !r->voice_flag) return;
    const s32 m = CpSnd_stream_mono_mouth(0);
    if (m >= 0) {
        r->mouth = s16(m);
        return;
    }
    if (r->voice_ctr & 7) return;
    // The draw 3 is folded to 0, and a repeat of the current frame moves on by one, so the mouth
    // changes each time: frame 2 drawn again becomes 3 and wraps to 0.
    s32 n = Rnd() & 3;
    if (n == 3) n = 0;
    if (n == r->mouth) n++;
    if (n == 3) n = 0;
    r->mouth = s16(n);
}

void end_window(ObjWork* w) {
    w->phase = PHASE_DIE;
    ow().event_open = 0;
    ow().panel_active = 0;
}

}  // namespace

// When no element can be spawned, no window will ever clear event_open, so it is cleared here.
void MapEventSet(s32 event) {
    KX_TRACE("MapEventSet event %d", event);
    if (!ocock_spawn(kOcockEventType, u8(event))) ow().event_open = 0;
}

void ocock09_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    s16& open = ocock_open(w);
    f32& face_fade = ocock_face_fade(w);
    switch (w->step) {
        case 0:
            open = 0;
            r->shown = 0;
            r->alpha = 0.0f;
            r->band_alpha = 1.0f;
            r->cursor = 0;
            r->prompt = 0;
            r->face = r->voice_line = r->delay = r->mouth = r->voice_ctr = 0;
            r->voice_flag = 0;
            ow().panel_active = 1;
            se(60);
            w->step = 1;
            [[fallthrough]];
        case 1:
            // The edges move 2 pixels a frame from the middle; 16 is the first value past 15,
            // after eight frames.
            open = s16(open + 2);
            if (open > 15) w->step = 2;
            break;
        case 2:
            // 21 is half the band's 42 rows, so the edges stop at 168 and 210. The alpha takes
            // longer than the edges, and the first page waits for both.
            open = s16(std::min(open + 2, 21));
            rise(r->alpha, 0.1f);
            if (open == 21 && r->alpha >= 1.0f) {
                w->step = 3;
                r->shown = 1;
                first_page(w);
            }
            break;
        case 3:
            if (r->face) rise(face_fade, 0.1f);
            rise(r->text_fade, 0.05f);
            // The text needs about 20 frames and the face about 10, so the face is fully open when
            // the voice starts.
            if (r->text_fade >= 1.0f) {
                w->step = 4;
                if (r->speaker && r->voice_line != kVoiceEnd) start_line(w, r->voice_line);
            }
            break;
        case 4: {
            r->prompt = 1;
            page_voice_step(w);
            const u16 press = one_press();
            // START is tested first and wins over cross. With pages_left at 0, step 5 finds no
            // further page, and with next_face at 0 the face fades along with the text.
            if (press & SW_START) {
                w->step = 5;
                r->prompt = 0;
                r->voice_flag = 0;
                r->next_face = 0;
                r->pages_left = 0;
                r->mouth = 0;
                CpSnd_stream_mono_stop(0);
                KX_TRACE("event window %d: skipped", w->param[0]);
            } else if (press & SW_CROSS) {
                w->step = 5;
                r->prompt = 0;
                r->voice_flag = 0;
                r->mouth = 0;
                CpSnd_stream_mono_stop(0);
                KX_TRACE("event window %d: page turned", w->param[0]);
            }
            break;
        }
        case 5:
            // A face the next page keeps stays at full fade, so step 3 has nothing to raise for
            // it.
            if (r->face && r->next_face != r->face) fall(face_fade, 0.1f);
            fall(r->text_fade, 0.05f);
            if (r->text_fade <= 0.0f) {
                // pages_left includes the page just shown. It must drop before next_page, whose
                // page_voice looks for 2 or more to find another page ahead.
                r->pages_left--;
                if (r->pages_left < 1) {
                    w->step = 6;
                    se(60);
                } else {
                    next_page(w);
                    w->step = 3;
                }
            }
            break;
        // Step 6: once the band is gone the edges run back from 21 in steps of 2, and the window
        // dies when they meet.
        default:
            fall(r->alpha, 0.2f);
            if (r->alpha <= 0.0f) {
                open = s16(open - 2);
                if (open < 1) {
                    open = 0;
                    KX_TRACE("event window %d: closed", w->param[0]);
                    end_window(w);
                    return;
                }
            }
            break;
    }
    // Tested after the step, so leaving the event ends the window in any step, and the return
    // skips the draw request.
    if (ow().guide != kMapModeEvent) {
        KX_TRACE("event window %d: the map left the event", w->param[0]);
        end_window(w);
        return;
    }
    mouth_step(w);
    w->trans_req = 2;
}

// ---- drawing ---------------------------------------------------------------------------------

namespace {

constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
constexpr u32 kZ = 0xffff14;

// The texel rectangles of the campaign screen parts (texture entry 0) and the
// sprite corners; the entries of the other map elements are added with them.
struct Uv {
    u16 u0, v0, u1, v1;
};
struct Corners {
    s32 x0, y0, x1, y1;
};
// An index outside the table gives an empty rectangle instead of reading past it.
Uv o_cock_uv_at(s32 n) {
    if (n < 0 || n >= ocock_layout::kUvs) return {0, 0, 0, 0};
    const ocock_layout::Uv& t = ocock_layout::kUv.v[n];
    return {u16(t.u0), u16(t.v0), u16(t.u1), u16(t.v1)};
}
Corners o_cock_pos_at(s32 n) {
    if (n < 0 || n >= ocock_layout::kPositions) return {0, 0, 0, 0};
    const ocock_layout::Pos& p = ocock_layout::kPos.v[n];
    return {p.x0, p.y0, p.x1, p.y1};
}

// Band vertex rows (x, y): entry 32 the black window band, entry 68 the
// white edge line; 8 vertices each, top and bottom of four columns.
const s32 strip_pos_32[8][2] = {{0, 168}, {0, 210}, {120, 168}, {120, 210},
                                {520, 168}, {520, 210}, {640, 168}, {640, 210}};
const s32 strip_pos_68[8][2] = {{0, 189}, {0, 190}, {120, 189}, {120, 190},
                                {520, 189}, {520, 190}, {640, 189}, {640, 190}};
// One alpha per strip vertex, in pairs of top and bottom: the outer columns are fainter than the
// middle ones.
const s32 type09_alpha[8] = {64, 64, 96, 96, 96, 96, 64, 64};

// Sets the DrawParam fields shared by both kinds of primitive; vertices, colours and texels are
// left to the caller.
void begin(VramW* tex, s32 depth) {
    DrawParam.texture = tex;
    DrawParam.layer = Ot_Cockpit;
    DrawParam.depth = u16(depth);
    DrawParam.alpha_mode = 1;
    DrawParam.offset = nullptr;
}

void band(const s32 (*pos)[2], s32 dy, u32 rgb, f32 alpha, s32 depth) {
    static s32 v[8][4];
    static u32 c[8];
    for (s32 i = 0; i < 8; i++) {
        v[i][0] = pos[i][0], v[i][1] = pos[i][1] + dy, v[i][2] = s32(kZ), v[i][3] = 0;
        // rgb must come with alpha 0, since the scaled value is ORed in: alpha 0.5 turns 64 into
        // 32 and 96 into 48.
        c[i] = rgb | u32(s32(alpha * f32(type09_alpha[i])) & 0xff) << 24;
    }
    begin(nullptr, depth);
    DrawParam.vertices = v;
    DrawParam.count = 8;
    DrawParam.colours = c;
    DrawStripG2D(&DrawParam);
}

void sprite(VramW* tex, Uv uv, Corners p, u32 colour, s32 depth) {
    if (!tex) return;
    static s16 t[4];
    static s32 v[2][4];
    static u32 c;
    begin(tex, depth);
    t[0] = s16(uv.u0), t[1] = s16(uv.v0), t[2] = s16(uv.u1), t[3] = s16(uv.v1);
    v[0][0] = p.x0, v[0][1] = p.y0, v[1][0] = p.x1, v[1][1] = p.y1;
    v[0][2] = v[1][2] = s32(kZ);
    c = colour;
    DrawParam.uvs = reinterpret_cast<const u32*>(t);
    DrawParam.vertices = v;
    DrawParam.colours = &c;
    DrawSprite2D2(&DrawParam);
}

// Returns null for a number outside the table or an empty entry, which sprite takes as nothing to
// draw.
VramW* brisval(s32 n) {
    if (n < 0 || n >= kBrisvalWords || !Brisval_texture[n]) return nullptr;
    return ee_as<VramW>(Brisval_texture[n]);
}

// The face number is both the texture number and the key to its group. The fade scales the
// half-heights, so the picture opens from a horizontal line: an ordinary face grows round y 90 to
// 56 to 123.
void face_disp(ObjWork* w, s32 face) {
    const OcockRec* r = ocock_rec(w);
    const s32 g = face_group(face);
    VramW* tex = brisval(face);
    if (g < 0 || !tex) return;
    Set_rt_load_tex(tex, kFaceSlot);
    const f32 f = ocock_face_fade(w);
    Corners at;
    Uv uv;
    if (g == 5) {
        at = {192, 108 - s32(48 * f), 448, 108 + s32(48 * f)};
        uv = {0, 0, 256, 192};
    } else {
        at = {40, 90 - s32(34 * f), 220, 90 + s32(33 * f)};
        uv = {0, 0, 180, 134};
    }
    sprite(tex, uv, at, rgba(128, 128, 128, 128), 8);
    // The mouth is placed from the corner of the fully open face, so it waits for f to reach 1.
    if (r->mouth == 0 || f < 1.0f) return;
    const s16* m = mouth_pos_tbl[g];
    // Group 1 with frame 2 takes rectangle 115, and its corner lies at 40 + 73 = 113 across and 56
    // + 27 = 83 down.
    sprite(brisval(0), o_cock_uv_at(111 + 2 * g + r->mouth),
           {at.x0 + m[0], at.y0 + m[1], at.x0 + m[0] + m[2], at.y0 + m[1] + m[3]}, rgba(128, 128, 128, 128), 9);
}

}  // namespace

// The white edges sit at 189 minus and plus the opening. Text, face and prompt wait for shown,
// which is set together with the first page, so the record is filled before it is read.
void ocock09_trans(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    const s32 open = ocock_open(w);
    band(strip_pos_68, -open, rgba(128, 128, 128, 0), r->band_alpha, 9);
    band(strip_pos_68, open, rgba(128, 128, 128, 0), r->band_alpha, 9);
    band(strip_pos_32, 0, rgba(0, 0, 0, 0), r->alpha, 9);
    if (!r->shown) return;
    const char* const* text = Event_tbl[table_index()];
    Nfabgr(rgba(128, 128, 128, u32(r->text_fade * 128.0f)));
    for (s32 i = 0; i < r->lines; i++) NfPrint(26, 170 + 13 * i, 0, "%s", text[r->first_line + i]);
    if (r->face) face_disp(w, r->face);
    // Counted on every drawn frame with the window shown; bit 4 hides the prompt for 16 frames and
    // shows it for the next 16.
    r->prompt_ctr++;
    if (r->prompt && !(r->prompt_ctr & 0x10))
        sprite(brisval(0), o_cock_uv_at(108), o_cock_pos_at(41), rgba(128, 128, 128, 128), 10);
}
