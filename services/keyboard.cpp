/*
 * Runs an on-screen keyboard for typing a name, from fading in to storing the accepted text.
 * gkb_input_init fills the shared record kb and creates the drawing objects; gkb_input_sub must
 * then be called once a frame until it returns 1. In between, the pad moves a cursor over the
 * keys, key presses edit basebuf, and a confirmed text is checked and copied into Sys2. Drawing is
 * done by pool objects that read the same record from their own move functions, so the two halves
 * communicate through kb alone. A refused name opens an error window, and typing resumes once that
 * window has closed.
 */
#include "services/keyboard.h"

#include <array>
#include <cstring>

#include "services/scene_loaders.h"
#include "engine/prim2d.h"
#include "services/font.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "frontend/face.h"
#include "services/pad.h"
#include "services/sound.h"
#include "frontend/window_frame.h"
#include "world/work.h"

KbWork kb_work;
KbWork* kb = &kb_work;
// The text being edited. Editing keeps the bytes past kb->length zero, which lets accept_name copy
// a fixed number of bytes from it.
char basebuf[KB_BUFF];
char inbuf[KB_BUFF];
char nihongo[KB_BUFF];
char zenpo[KB_BUFF];
char kouho[KB_BUFF];
char kouzoku[KB_BUFF];

// ---- tables ------------------------------------------------------------------------------

namespace {

constexpr u8 GAME_KIND_VERSUS = 1, GAME_KIND_CAMPAIGN = 2, GAME_KIND_LINK = 4;
// The low two bits of kb->plane select the character plane and bit 2 is the width flag, so a
// change of one must mask out and keep the other.
constexpr u8 PLANE_MASK = 3, FULL_WIDTH = 4;
constexpr u8 RESTRICT_WIDTH = 0x01, RESTRICT_PLANE3 = 0x5c, RESTRICT_PLANES = 0x20;
// Bit 7 of kb->error; the low seven bits hold the error number. The window sets the bit once it is
// fully open and entry clears it on acknowledgement.
constexpr u8 ERROR_SHOWN = 0x80;
constexpr int SE_MOVE = 0x2a, SE_KEY = 0x2c, SE_REFUSED = 0x36, SE_ENTER = 4, SE_ERROR = 0x3c;

// A plane of 60 keys written as 12 two-character tokens per row: " c" is the
// full-width form of the ASCII character c ("  " the full-width space), "^X"
// and "~X" are the font's two-byte escapes and are kept as they stand.
struct SkbPlane {
    // 60 keys of two bytes and a terminator. type_key measures the plane with strlen, so no key
    // may contain a zero byte.
    char s[121];
};
// Converts the rows at compile time. Any malformed row or token yields an empty plane, which
// plane_ok turns into a failed build instead of a wrong key at run time.
constexpr SkbPlane skb_plane(const char* r0, const char* r1, const char* r2, const char* r3, const char* r4) {
    SkbPlane p{};
    const char* rows[5] = {r0, r1, r2, r3, r4};
    int o = 0;
    for (const char* r : rows) {
        int n = 0;
        while (r[n]) n++;
        if (n != 24) return SkbPlane{};   // caught by the checks below
        for (int t = 0; t < 12; t++) {
            char a = r[2 * t], b = r[2 * t + 1];
            if (a == ' ') {
                // The two-byte code is stored high byte first, the order in which the text
                // routines expect a lead byte.
                u16 c = kb_zen_code(b);
                p.s[o++] = char(c >> 8);
                p.s[o++] = char(c & 0xff);
            } else if (a == '^' || a == '~') {
                p.s[o++] = a;
                p.s[o++] = b;
            } else {
                return SkbPlane{};
            }
        }
    }
    return p;
}
// A single zero among the 120 bytes would cut the string short and leave the later keys dead.
constexpr bool plane_ok(const SkbPlane& p) {
    for (int i = 0; i < 120; i++)
        if (!p.s[i]) return false;
    return true;
}

constexpr const char* EN_R0 = " 1 2 3 4 5 6 7 8 9 0 - =";
constexpr const char* EN_R1 = " ! @ # $ % ^ & * ( ) ? +";
constexpr const char* FR_R0 = " 1 2 3 4 5 6 7 8 9 0 , .";
constexpr const char* UP_AJ = " A B C D E F G H I J : \"";
constexpr const char* UP_KT = " K L M N O P Q R S T ; '";
constexpr const char* LO_AJ = " a b c d e f g h i j : \"";
constexpr const char* LO_KT = " k l m n o p q r s t ; '";
constexpr const char* DE_UP3 = " U V W X Y Z * ! ? ( ) &";
constexpr const char* DE_LO3 = " u v w x y z * ! ? ( ) &";

constexpr SkbPlane en2 = skb_plane(EN_R0, EN_R1, UP_AJ, UP_KT, " U V W X Y Z , . < > /  ");
constexpr SkbPlane en3 = skb_plane(EN_R0, EN_R1, LO_AJ, LO_KT, " u v w x y z , . < > /  ");
constexpr SkbPlane fr2 = skb_plane(FR_R0, UP_AJ, UP_KT, " U V W X Y Z ( ) & * ! ?", "                 < > /  ");
constexpr SkbPlane fr3 = skb_plane(FR_R0, LO_AJ, LO_KT, " u v w x y z^A^K~N^B ! ?", "^G^L^Q^M^R^N~O^J^O^T~M  ");
constexpr SkbPlane de2 = skb_plane(FR_R0, UP_AJ, UP_KT, DE_UP3, "~E~F~G~H         < > /  ");
constexpr SkbPlane de3 = skb_plane(FR_R0, LO_AJ, LO_KT, DE_LO3, "^P^S^T~H         < > /  ");
constexpr SkbPlane it2 = skb_plane(FR_R0, UP_AJ, UP_KT, DE_UP3, "^U~A^V^W^X^Y     < > /  ");
constexpr SkbPlane it3 = skb_plane(FR_R0, LO_AJ, LO_KT, DE_LO3, "^A^G^B^C^D^E     < > /  ");
constexpr SkbPlane es2 = skb_plane(FR_R0, UP_AJ, UP_KT, DE_UP3, "^Z~A~B~C~D~G~L~K~J < >  ");
constexpr SkbPlane es3 = skb_plane(FR_R0, LO_AJ, LO_KT, DE_LO3, "^F^G^H^I^J^T~I~K~J < >  ");

static_assert(plane_ok(en2) && plane_ok(en3) && plane_ok(fr2) && plane_ok(fr3) && plane_ok(de2) && plane_ok(de3) &&
              plane_ok(it2) && plane_ok(it3) && plane_ok(es2) && plane_ok(es3));

// The 13 x 5 arrangement: columns 0 to 11 the character keys, column 12 the
// command keys of each row.
constexpr u8 cmd_column[5] = {KEY_BS, KEY_UPPER, KEY_LOWER, KEY_OMAKASE, KEY_ENTER};
constexpr u8 key_at(int col, int row) { return col == 12 ? cmd_column[row] : u8(KEY_CHAR0 + 12 * row + col); }
// Builds the neighbours of each key in the order left, right, up, down. Adding size minus one
// before the remainder steps back with wrap-around: from column 0, (0 + 12) % 13 = 12, so left
// from a row's first character key lands on that row's command key.
constexpr std::array<std::array<u8, 4>, KB_KEYS> make_csr_next() {
    std::array<std::array<u8, 4>, KB_KEYS> t{};
    for (int row = 0; row < 5; row++)
        for (int col = 0; col < 13; col++)
            t[key_at(col, row)] = {key_at((col + 12) % 13, row), key_at((col + 1) % 13, row),
                                   key_at(col, (row + 4) % 5), key_at(col, (row + 1) % 5)};
    return t;
}
constexpr auto csr_next_tbl = make_csr_next();

// The order matters: gkb_input_init gives side 0 the first six names and the other side the
// remaining nine, by first index and count.
constexpr ZenName omakase_names[15] = {
    zen_name("TESKO"), zen_name("OXA"),    zen_name("SULVEN"), zen_name("VUX"),   zen_name("KELPA"),
    zen_name("BRANTOK"), zen_name("VELD"), zen_name("TORVI"),  zen_name("HESK"),  zen_name("POLK"),
    zen_name("MIRDAN"), zen_name("D'VARO"), zen_name("NUREK"), zen_name("PRUSK"), zen_name("TOLVE"),
};

}  // namespace

// Indexed by language, then plane. Planes 0 and 1 are empty strings, not null, so type_key can
// measure them like the others.
const char* const skb_zen_moji[KB_LANGUAGES][4] = {
    {"", "", en2.s, en3.s}, {"", "", fr2.s, fr3.s}, {"", "", de2.s, de3.s},
    {"", "", it2.s, it3.s}, {"", "", es2.s, es3.s},
};

// The second index is the direction and must keep the order of dirs in entry_buttons.
const u8 csr_next[KB_KEYS][4] = {
#define KB_ROW(k) {csr_next_tbl[k][0], csr_next_tbl[k][1], csr_next_tbl[k][2], csr_next_tbl[k][3]}
    KB_ROW(0),  KB_ROW(1),  KB_ROW(2),  KB_ROW(3),  KB_ROW(4),  KB_ROW(5),  KB_ROW(6),  KB_ROW(7),  KB_ROW(8),
    KB_ROW(9),  KB_ROW(10), KB_ROW(11), KB_ROW(12), KB_ROW(13), KB_ROW(14), KB_ROW(15), KB_ROW(16), KB_ROW(17),
    KB_ROW(18), KB_ROW(19), KB_ROW(20), KB_ROW(21), KB_ROW(22), KB_ROW(23), KB_ROW(24), KB_ROW(25), KB_ROW(26),
    KB_ROW(27), KB_ROW(28), KB_ROW(29), KB_ROW(30), KB_ROW(31), KB_ROW(32), KB_ROW(33), KB_ROW(34), KB_ROW(35),
    KB_ROW(36), KB_ROW(37), KB_ROW(38), KB_ROW(39), KB_ROW(40), KB_ROW(41), KB_ROW(42), KB_ROW(43), KB_ROW(44),
    KB_ROW(45), KB_ROW(46), KB_ROW(47), KB_ROW(48), KB_ROW(49), KB_ROW(50), KB_ROW(51), KB_ROW(52), KB_ROW(53),
    KB_ROW(54), KB_ROW(55), KB_ROW(56), KB_ROW(57), KB_ROW(58), KB_ROW(59), KB_ROW(60), KB_ROW(61), KB_ROW(62),
    KB_ROW(63), KB_ROW(64),
#undef KB_ROW
};

// Zero for each key, so name entry dims none of them.
const u8 skb_csr_limit_name_tbl[KB_KEYS] = {};

const char* const omakase_pilot_str[15] = {
    omakase_names[0].s,  omakase_names[1].s,  omakase_names[2].s,  omakase_names[3].s,  omakase_names[4].s,
    omakase_names[5].s,  omakase_names[6].s,  omakase_names[7].s,  omakase_names[8].s,  omakase_names[9].s,
    omakase_names[10].s, omakase_names[11].s, omakase_names[12].s, omakase_names[13].s, omakase_names[14].s,
};

// Two messages per language, error 1 first and error 2 second. Language 2 with error 2 gives 2 * 2
// + 2 - 1 = 5, the German request to enter a name.
const char* const name_err_str_tbl[KB_LANGUAGES * 2] = {
    "THIS PILOT NAME IS NOT AVAILABLE", "ENTER THE PILOT NAME",
    "CE NOM EST INDISPONIBLE",          "ENTRER NOM PILOTE",
    "NAME NICHT VERFUEGBAR",            "PILOTENNAMEN EINGEBEN",
    "NOME NON DISPONIBILE",             "INSERIRE NOME PILOTA",
    "NOMBRE NO DISPONIBLE",             "INTRODUCIR NOMBRE PILOTO",
};

// ---- small helpers -----------------------------------------------------------------------

namespace {

// Players 0 to 3 have fields in SystemWork2; the keyboard is opened for one.
u32 player_no() { return u32(kb->player) & 3; }

// The language index; a value beyond the five tables reads as English.
u32 language() {
    u32 l = Sys->language;
    return l < KB_LANGUAGES ? l : 0;
}

u8 plane_of() { return kb->plane & PLANE_MASK; }

void se(int sound) { CpSnd_comn_se(nullptr, sound); }

// Without a limit table, or for a key number outside it, the key counts as unrestricted.
u8 key_limited(u8 key) { return kb->key_limits && key < KB_KEYS ? kb->key_limits[key] : 0; }

// Keyboard objects (keyboard panel, text line, error window, field window):
// pool-0 records on move list 3. The record's step byte is the object's step,
// step2 its frame count, and its family bytes hold the three ramps.
using KbObj = ObjWork;
constexpr int kKbObjs = 4;
// Entries are not cleared when an object ends itself, so a pointer here may be stale; is_kb_obj
// must be asked before it is used.
ObjWork* kb_obj[kKbObjs];

struct KbRamps {
    f32 ramp[3];
};
f32* ramps(KbObj* o) { return family_of<KbRamps>(o)->ramp; }
void kb_obj_end(KbObj* o) { PshWork(o); }

void field_window_move(KbObj* o);
void skbd_move(KbObj* o);
void name_ent_line_move(KbObj* o);
void draw_name_ent_err(KbObj* o);
// Recognises a record as still belonging to the keyboard. Checking the move function as well as
// the alive mark guards against a pool record that has since been given to something else.
bool is_kb_obj(const ObjWork* o) {
    return o && o->alive && o->list == 3 &&
           (o->move == field_window_move || o->move == skbd_move || o->move == name_ent_line_move ||
            o->move == draw_name_ent_err);
}

// Takes the first slot whose object is no longer live. Returns null when the pool has no record or
// when the slots are all occupied, so callers must accept that nothing was created.
KbObj* kb_obj_set(void (*move)(KbObj*)) {
    for (ObjWork*& slot : kb_obj) {
        if (is_kb_obj(slot)) continue;
        slot = PulWork(0, 3, 1);
        if (!slot) return nullptr;
        slot->alive++;
        slot->kind = OBJ_OVERLAY;
        slot->move = move;
        return slot;
    }
    return nullptr;
}

// ---- drawing -------------------------------------------------------------------------------

constexpr u32 LAYER_2D = 3;

// Packs red in the lowest byte and alpha in the highest. Alpha is truncated and clamped first, so
// an out-of-range fade cannot spill into other bits: 255, 0, 0 with alpha 128.0 gives 0x800000ff.
u32 rgba(u32 r, u32 g, u32 b, f32 a) {
    s32 ai = s32(a);
    if (ai < 0) ai = 0;
    if (ai > 255) ai = 255;
    return r | g << 8 | b << 16 | u32(ai) << 24;
}

void kb_tile(s32 x, s32 y, s32 w, s32 h, u32 colour, s32 depth) {
    // These are static because DrawParam is global and still points at them after the return; the
    // next tile overwrites them.
    static s32 v[4];
    static u32 c, size;
    v[0] = x;
    v[1] = y;
    v[2] = 0;
    c = colour;
    // Width goes in the low half and height in the high half: 20 by 1 becomes 0x00010014.
    size = u32(u16(w)) | u32(u16(h)) << 16;
    DrawParam.vertices = v;
    DrawParam.offset = nullptr;
    DrawParam.colours = &c;
    DrawParam.tile_size = &size;
    DrawParam.layer = LAYER_2D;
    // A negative depth is raised to 0 before narrowing, since it would otherwise wrap to a very
    // large unsigned value.
    DrawParam.depth = u16(depth < 0 ? 0 : depth);
    DrawParam.alpha_mode = 1;
    DrawTile2D(&DrawParam);
}

// A rectangle of the keyboard picture, u0, v0 to u1, v1.
struct KbUv {
    s16 u0, v0, u1, v1;
};

void kb_sprite(s32 x, s32 y, s32 w, s32 h, KbUv uv, u32 colour, s32 depth) {
    // Two corners of four words each, top left at v[0] and bottom right at v[4]. Static for the
    // same reason as in kb_tile.
    static s32 v[8];
    static u32 c, uvw[2];
    v[0] = x;
    v[1] = y;
    v[2] = 0;
    v[4] = x + w;
    v[5] = y + h;
    v[6] = 0;
    c = colour;
    uvw[0] = u32(u16(uv.u0)) | u32(u16(uv.v0)) << 16;
    uvw[1] = u32(u16(uv.u1)) | u32(u16(uv.v1)) << 16;
    DrawParam.vertices = v;
    DrawParam.offset = nullptr;
    DrawParam.colours = &c;
    DrawParam.uvs = uvw;
    DrawParam.texture = SoftKbd_texture[0] ? ee_as<VramW>(SoftKbd_texture[0]) : nullptr;
    DrawParam.layer = LAYER_2D;
    DrawParam.depth = u16(depth < 0 ? 0 : depth);
    DrawParam.alpha_mode = 1;
    DrawSprite2D2(&DrawParam);
}

// The keyboard picture: key caps in the top rows (small caps 32 x 12 at u 0,
// large caps 64 x 12 at u 32; v 0 normal, 12 active, 24 cursor); below them,
// per language, five rows of 12 character labels of 16 x 24 for plane 2 (from
// u 0) and plane 3 (from u 192), and the five command labels of 64 x 24 at u 384.
enum { CAP_NORMAL, CAP_ACTIVE, CAP_CURSOR };
// The first index is 0 for character keys and 1 for command keys; the second is one of the CAP_
// values.
constexpr KbUv skb_base_uv_dat[2][3] = {
    {{0, 0, 32, 12}, {0, 12, 32, 24}, {0, 24, 32, 36}},
    {{32, 0, 96, 12}, {32, 12, 96, 24}, {32, 24, 96, 36}},
};
// Each language takes five label rows, 120 texels, below the caps. Language 2 therefore starts at
// v = 40 + 24 * 10 = 280.
constexpr s16 LABEL_TOP = 40, LABEL_H = 24;

struct KbLabel {
    KbUv uv;
    s16 dx;   // x offset within the key
};
// The row in the picture follows the key number, not the key's row on screen, which key_place
// decides.
KbLabel skb_uv_tbl00(u32 lang, u8 key) {   // command-key labels
    s16 v = s16(LABEL_TOP + LABEL_H * (5 * lang + key));
    return {{384, v, 448, s16(v + LABEL_H)}, 0};
}
// For language 1, plane 3 and the character key with index 13, u = 192 + 16 * 1 = 208 and v = 40 +
// 24 * (5 + 1) = 184. The offset of 8 centres a 16-wide label on a 32-wide cap.
KbLabel skb_char_label(u32 lang, u8 plane, u8 key) {
    u32 i = key - KEY_CHAR0;
    s16 u = s16((plane == 3 ? 192 : 0) + 16 * (i % 12));
    s16 v = s16(LABEL_TOP + LABEL_H * (5 * lang + i / 12));
    return {{u, v, s16(u + 16), s16(v + LABEL_H)}, 8};
}

// Gives a position relative to the panel's corner. Character keys fill twelve columns of 32, so
// the command column begins at x = 384.
void key_place(u8 key, s32& x, s32& y, s32& w) {
    if (key >= KEY_CHAR0) {
        x = 32 * ((key - KEY_CHAR0) % 12);
        y = 12 * ((key - KEY_CHAR0) / 12);
        w = 32;
        return;
    }
    // Must agree with cmd_column, or the cursor would move in a different order from the one
    // drawn.
    static constexpr s32 cmd_row[5] = {0, 3, 1, 2, 4};   // backspace, random, upper, lower, enter
    x = 384;
    y = 12 * cmd_row[key];
    w = 64;
}

// Draws the caps in a first pass and the labels in a second, one depth step apart: with depth 13
// the caps are at 10 and the labels at 11.
void draw_skbd_trans() {
    s32 d = kb->depth;
    f32 alpha = 128.0f * kb->fade;
    u8 plane = plane_of();
    u32 lang = language();
    for (u8 key = 0; key < KB_KEYS; key++) {
        s32 x, y, w;
        key_place(key, x, y, w);
        int cap = CAP_NORMAL;
        // The cursor takes precedence, so an active key under it shows the cursor cap.
        if (key == kb->cursor) cap = CAP_CURSOR;
        else if ((key == KEY_UPPER && plane == 2) || (key == KEY_LOWER && plane == 3) ||
                 (key == KEY_ENTER && (kb->plane & FULL_WIDTH)))
            cap = CAP_ACTIVE;
        u32 grey = key_limited(key) ? 0x40 : 0x80;
        kb_sprite(s32(kb->panel_x) + x, s32(kb->panel_y) + y, w, 12, skb_base_uv_dat[key < KEY_CHAR0 ? 1 : 0][cap],
                  rgba(grey, grey, grey, alpha), d - 3);
    }
    // Command keys have numbers below KEY_CHAR0 and so come first; leaving the loop at the first
    // character key still draws their labels.
    for (u8 key = 0; key < KB_KEYS; key++) {
        if (key >= KEY_CHAR0 && plane < 2) break;   // the kana planes have no labels here
        s32 x, y, w;
        key_place(key, x, y, w);
        KbLabel l = key < KEY_CHAR0 ? skb_uv_tbl00(lang, key) : skb_char_label(lang, plane, key);
        u32 colour;
        // The key under the cursor has its own label colour, which turns grey while press_frames
        // shows that this same key was just pressed.
        if (key == kb->cursor)
            colour = kb->press_frames && kb->pressed_key == key ? rgba(0x80, 0x80, 0x80, alpha) : rgba(0x80, 0x60, 0, alpha);
        else if (key_limited(key))
            colour = rgba(0x18, 0x18, 0x18, alpha);
        else
            colour = rgba(0x30, 0x30, 0x30, alpha);
        // Labels are 24 texels high but drawn 12 lines high to match the caps; the width is not
        // scaled.
        s32 lw = l.uv.u1 - l.uv.u0, lh = (l.uv.v1 - l.uv.v0) / 2;
        kb_sprite(s32(kb->panel_x) + x + l.dx, s32(kb->panel_y) + y + 1, lw, lh, l.uv, colour, d - 2);
    }
    // The press highlight that decide_key sets to 10 counts down here, so it lasts ten drawn
    // frames.
    if (kb->press_frames) kb->press_frames--;
}

// Number of characters in the first bytes of a text (two-byte characters count once).
s32 char_count(const char* text, s32 bytes) {
    s32 n = 0;
    // Steps by lead byte. A lead byte at the very end still counts as one character even though
    // its second byte is outside the range.
    for (s32 i = 0; i < bytes; i += kb_char_size(u8(text[i]))) n++;
    return n;
}

// Draws eight underlines at a pitch of 22, each 20 wide, which leaves a gap of 2. Those under
// characters already typed are red, the others black.
void name_ent_line_trans() {
    s32 typed = char_count(basebuf, kb->length);
    for (s32 i = 0; i < 8; i++) {
        u32 c = i < typed ? rgba(0xff, 0, 0, 128.0f * kb->fade) : rgba(0, 0, 0, 128.0f * kb->fade);
        kb_tile(kb->text_x + 22 * i, kb->text_y + 11, 20, 1, c, kb->depth);
    }
}

// ---- objects ---------------------------------------------------------------------------

bool closed() { return kb->confirm && kb->state == 3; }

// Ends itself on its first run, which frees its slot for another object.
void field_window_move(KbObj* o) { kb_obj_end(o); }

// Draws until the keyboard has closed, then gives back its record and clears the references in kb
// so that nothing keeps a pointer to it.
void skbd_move(KbObj* o) {
    if (closed()) {
        kb_obj_end(o);
        kb->panel_shown = 0;
        kb->kbd_obj = nullptr;
        return;
    }
    draw_skbd_trans();
}

void name_ent_line_move(KbObj* o) {
    if (closed()) {
        kb_obj_end(o);
        return;
    }
    name_ent_line_trans();
}

// The first value drives the darkening of the screen and the opening of the frame, the second the
// translucency of the message.
void draw_name_ent_err_trans(KbObj* o, f32 open, f32 text) {
    kb_tile(0, 0, 640, 224, rgba(0, 0, 0, 96.0f * open), 14);
    // The message frame: 320 wide (ends of 64 around a middle of 192), 32 high.
    static constexpr s16 rect[5] = {128, 96, 64, 192, 32};
    const f32 params[3] = {1.0f, open, 1.0f};
    GMsgFlameTrans(rect, params, 0x40000000u, 3, s16(kb->depth));
    if (o->step < 2) return;   // the message comes in once the first two ramps are done
    // Removes the ERROR_SHOWN bit to get the error number; anything other than 1 or 2 draws no
    // message.
    s32 e = kb->error & 0x7f;
    if (e < 1 || e > 2) return;
    Nffntcol(0);
    gnfSetTrnsl(text);
    nfDisp(name_err_str_tbl[language() * 2 + u32(e) - 1], 138.0f, 105.0f);
    // The translucency is shared font state, so it is put back to full for whatever is printed
    // next.
    gnfSetTrnsl(1.0f);
}

// The error window: opens over 10 frames, then its contents come in over 10
// and 8 frames; it stays until the player acknowledges (bit 7 of the error
// cleared by the entry) and closes over 10 frames.
void draw_name_ent_err(KbObj* o) {
    static constexpr u8 ramp_frames[3] = {10, 10, 8};
    switch (o->step) {
        case 0:
        case 1:
        case 2:
            o->step2++;
            // Each step raises its own ramp from 0 to 1; in step 0, frame 3 of 10 gives 0.3.
            ramps(o)[o->step] = f32(o->step2) / f32(ramp_frames[o->step]);
            if (o->step2 == ramp_frames[o->step]) {
                if (o->step == 0) se(SE_ERROR);
                // Only now does entry accept an acknowledgement, so the window cannot be dismissed
                // while it is still opening.
                if (o->step == 2) kb->error = s8(u8(kb->error) | ERROR_SHOWN);
                o->step++;
                o->step2 = 0;
            }
            break;
        case 3:
            if (kb->error & ERROR_SHOWN) break;
            // Falls through so that closing begins on the same frame the acknowledgement is seen.
            o->step = 4;
            [[fallthrough]];
        case 4: {
            o->step2++;
            f32 left = 1.0f - f32(o->step2) / 10.0f;
            ramps(o)[0] = ramps(o)[2] = left;
            if (o->step2 == 10) {
                // Clearing the error is what lets entry return to typing. The record has been
                // given back at this point, so the function returns without drawing from it.
                kb->error = 0;
                kb_obj_end(o);
                return;
            }
            break;
        }
    }
    draw_name_ent_err_trans(o, ramps(o)[0], ramps(o)[2]);
}

// ---- editing -------------------------------------------------------------------------------

void set_text(const char* name) {
    std::memset(basebuf, 0, sizeof basebuf);
    s32 n = s32(strnlen(name, KB_BUFF - 1));
    // Rounded down to an even count so that a two-byte character is not cut in half: a limit of 15
    // leaves room for 14 bytes.
    s32 room = kb->limit & ~1;
    if (n > room) n = room;
    std::memcpy(basebuf, name, size_t(n));
    kb->length = u8(n);
}

void back_space() {
    if (kb->length == 0) return;
    s32 len = kb->length, start = 0;
    // Walks from the beginning because a second byte can have the same value as a lead byte or a
    // plain character; looking back from the end would not show where the last character starts.
    for (s32 i = 0; i < len;) {
        start = i;
        i += kb_char_size(u8(basebuf[i]));
    }
    // A lead byte at the very end (text from outside) is removed alone.
    std::memmove(basebuf + start, basebuf + len, size_t(KB_BUFF - len));
    // Zeroes the bytes that the move left at the end of the buffer.
    std::memset(basebuf + KB_BUFF - (len - start), 0, size_t(len - start));
    kb->length = u8(start);
}

void type_key(u8 key) {
    const char* chars = skb_zen_moji[language()][plane_of()];
    // Each key takes two bytes of the plane string. In the English capitals, the second key of the
    // second row has index 13 and reads bytes 26 and 27, the full-width @.
    size_t at = size_t(key - KEY_CHAR0) * 2;
    if (std::strlen(chars) < at + 2) return;   // an empty plane types nothing
    char two[3] = {chars[at], chars[at + 1], 0};
    // Adds at the end of the text. insert returns 0 when the limit is reached, so the length then
    // stays as it is.
    kb->length = u8(kb->length + insert(basebuf, two, kb->length, kb->limit));
}

// Does nothing when the plane is already selected or is barred by the restriction bits; a change
// keeps the width flag.
void set_plane(u8 plane) {
    if (plane_of() == plane) return;
    if (kb->restrict_bits & RESTRICT_PLANES) return;
    if (plane == 3 && (kb->restrict_bits & RESTRICT_PLANE3)) return;
    kb->plane = u8((kb->plane & FULL_WIDTH) | plane);
}

void decide_key() {
    u8 key = kb->cursor;
    switch (key) {
        case KEY_BS: back_space(); break;
        case KEY_OMAKASE: cmd_omakase(); break;
        case KEY_UPPER: set_plane(2); break;
        case KEY_LOWER: set_plane(3); break;
        // Only raises the flag; entry sees it later in the same frame and calls accept_name.
        case KEY_ENTER: kb->confirm = 1; break;
        default: type_key(key); break;
    }
    if (key == KEY_ENTER) se(SE_ENTER);
    else se(key_limited(key) ? SE_REFUSED : SE_KEY);
    kb->pressed_key = key;
    kb->press_frames = 10;
}

// ---- pad -------------------------------------------------------------------------------------

// Players 0 and 1 type on pads 1 and 2; there is no pad for players 2 and 3.
u32 pad_held() {
    // The unsigned cast turns a negative player number into a large one, which then reads as no
    // buttons held.
    u32 p = u32(kb->player);
    return p < 2 ? Psw[p].held : 0;
}

void read_pad() {
    // kb_input_init sets the lock to 16, so the first 16 reads ignore the pad.
    if (kb->input_lock) {
        kb->input_lock--;
        kb->held = kb->prev = 0;
        return;
    }
    kb->prev = kb->held;
    kb->held = pad_held();
    // Any newly pressed button cancels the repeat in progress, and so does releasing the repeating
    // button below.
    if (kb->held & ~kb->prev) {
        kb->repeat_button = 0;
        kb->repeat_count = 0;
    }
    if (kb->repeat_button && !(kb->held & kb->repeat_button)) {
        kb->repeat_button = 0;
        kb->repeat_count = 0;
    }
}

// Fires on the frame the button goes down, again after 30 more checks while it
// stays held, then every 4 checks.
bool skb_on_ck(u32 button) {
    // The argument may combine several buttons, such as SW_SQUARE | SW_START; the whole mask is
    // then remembered as the repeating one.
    if (kb->held & ~kb->prev & button) {
        kb->repeat_button = button;
        kb->repeat_count = 0;
        return true;
    }
    if (kb->repeat_button != button || !(kb->held & button)) return false;
    // Bit 7 of repeat_count marks the fast phase and the low bits count checks. After a press,
    // checks 1 to 29 return false and the 30th fires and stores 0x80; then three more return false
    // and the fourth fires.
    u8 n = u8((kb->repeat_count & 0x7f) + 1);
    if (!(kb->repeat_count & 0x80)) {
        if (n < 30) {
            kb->repeat_count = n;
            return false;
        }
        kb->repeat_count = 0x80;
        return true;
    }
    if (n < 4) {
        kb->repeat_count = u8(0x80 | n);
        return false;
    }
    kb->repeat_count = 0x80;
    return true;
}

// Carries out at most one action a frame: the first match in this order wins, and directions are
// looked at last.
void entry_buttons() {
    if (skb_on_ck(SW_CROSS)) {
        decide_key();
    } else if (skb_on_ck(SW_TRIANGLE)) {
        back_space();
        se(SE_KEY);
    } else if (skb_on_ck(kb->name_entry ? SW_SQUARE | SW_START : SW_SQUARE)) {
        kb->confirm = 1;
        se(SE_ENTER);
    } else if (skb_on_ck(SW_L1)) {
        if (!(kb->restrict_bits & RESTRICT_WIDTH)) kb->plane ^= FULL_WIDTH;
        se(SE_KEY);
    } else if (skb_on_ck(SW_R1)) {
        if (plane_of() == 2) set_plane(3);
        else if (plane_of() == 3) set_plane(2);
        se(SE_KEY);
    } else if (skb_on_ck(SW_R2)) {
        se(SE_KEY);   // small letters exist only on the kana planes
    } else {
        // Same order as the second index of csr_next.
        static constexpr u32 dirs[4] = {SW_LEFT, SW_RIGHT, SW_UP, SW_DOWN};
        for (int d = 0; d < 4; d++) {
            if (!skb_on_ck(dirs[d])) continue;
            // A cursor outside the table is treated as key 0 so that the lookup stays in range.
            kb->cursor = csr_next[kb->cursor < KB_KEYS ? kb->cursor : 0][d];
            se(SE_MOVE);
            break;
        }
    }
}

// ---- acceptance ---------------------------------------------------------------------------

// The remembered name of the game kind, or null when the player and side
// have no place in the saved blocks.
u8* remembered_name(u32 player) {
    // Versus keeps one name per player, link play a single name, and other kinds one per player
    // and side.
    u8 kind = Sys2->game_kind;
    if (kind == GAME_KIND_VERSUS) return player < 2 ? Sys2->pl_name_saved[player] : nullptr;
    if (kind == GAME_KIND_LINK) return Sys2->name_link;
    u32 side = Sys2->pl_side[player];
    return player < 2 && side < 2 ? Sys2->names_other[player][side] : nullptr;
}

// Returns 1 when the name is accepted.
s32 accept_name() {
    u32 p = player_no();
    // Removes trailing full-width spaces first, so a name made only of spaces counts as empty and
    // can be replaced by a ready-made one.
    name_space_ck(basebuf);
    kb->length = u8(std::strlen(basebuf));
    if (kb->length == 0 && kb->rnd_on_empty) cmd_omakase();
    // The face has to be settled before the name is stored, because it decides below whether the
    // name is remembered.
    if (Sys2->game_kind == GAME_KIND_LINK) Sys2->pl_face[p] = 0;
    else PiFaceTypeSet(s32(p), basebuf);
    name_space_ck(basebuf);
    kb->length = u8(std::strlen(basebuf));
    u8* name = Sys2->pl_name[p];
    std::memset(name, 0, KB_NAME_BYTES);
    // Copies the whole fixed field, so a name that fills it has no terminator; readers need
    // pl_name_len.
    std::memcpy(name, basebuf, KB_NAME_BYTES);
    // Counts two-byte characters, at most 8: a text of 10 bytes gives 5.
    Sys2->pl_name_len[p] = u8(kb->length / 2 < 8 ? kb->length / 2 : 8);
    // Only names with face 0 are remembered, and none in a campaign.
    if (Sys2->pl_face[p] == 0 && Sys2->game_kind != GAME_KIND_CAMPAIGN) {
        u8* keep = remembered_name(p);
        if (keep) std::memcpy(keep, name, KB_NAME_BYTES);
    }
    // The caller's buffer must have room for the text and its terminator.
    if (kb->result) std::memcpy(kb->result, basebuf, size_t(kb->length) + 1);
    s8 error = 0;
    if (Sys2->game_kind == GAME_KIND_CAMPAIGN) {
        // Error 2 means empty and error 1 unavailable. An empty name can reach this point because
        // cmd_omakase does nothing in a campaign.
        if (kb->length == 0) error = 2;
        else if (PiFaceTypeCheck(-1, basebuf)) error = 1;
    }
    kb->confirm = 0;
    if (!error) return 1;
    kb->error = error;
    kb->entry_step = 1;
    kb_obj_set(draw_name_ent_err);
    return 0;
}

// Step 0 is typing, step 1 waits for the error to be acknowledged, and the last step waits for the
// window to close. A result of 1 can come only from accept_name.
s32 entry() {
    switch (kb->entry_step) {
        case 0:
            read_pad();
            entry_buttons();
            disp_input2();
            if (kb->confirm) return accept_name();
            return 0;
        case 1:
            read_pad();
            disp_input2();
            // Needs a fresh press after the window is fully open; a button merely held down does
            // not count.
            if ((kb->error & ERROR_SHOWN) &&
                (kb->held & ~kb->prev & (SW_R1 | SW_CIRCLE | SW_CROSS | SW_L1 | SW_TRIANGLE | SW_SQUARE))) {
                kb->error = s8(u8(kb->error) & ~ERROR_SHOWN);
                std::memset(basebuf, 0, sizeof basebuf);
                std::memset(inbuf, 0, sizeof inbuf);
                std::memset(nihongo, 0, sizeof nihongo);
                std::memset(zenpo, 0, sizeof zenpo);
                std::memset(kouho, 0, sizeof kouho);
                std::memset(kouzoku, 0, sizeof kouzoku);
                kb->length = 0;
                kb->entry_step = 2;
            }
            return 0;
        default:
            disp_input2();
            if (kb->error == 0) {
                // Setting both to the current state means that buttons still held from the
                // acknowledgement are not taken as new presses.
                kb->held = kb->prev = pad_held();
                kb->entry_step = 0;
            }
            return 0;
    }
}

}  // namespace

// ---- interface --------------------------------------------------------------------------------

s32 kb_char_size(u8 b) { return (b >= 0x80 && b <= 0x9f) || b >= 0xe0 || b == '^' || b == '~' ? 2 : 1; }

// The output is cleared first and so stays terminated. A two-byte character that would be split by
// the size limit is left out entirely.
void kb_disp_text(const char* text, char out[KB_NAME_BYTES + 1]) {
    std::memset(out, 0, KB_NAME_BYTES + 1);
    s32 len = s32(strnlen(text, KB_NAME_BYTES));
    for (s32 i = 0; i < len;) {
        s32 n = kb_char_size(u8(text[i]));
        if (i + n > len) break;
        std::memcpy(out + i, text + i, size_t(n));
        i += n;
    }
}

// Spacing and colour are shared font state, so both are set back to 0 after the text. This is also
// called while fading out, which keeps the name on screen.
void disp_input2() {
    char text[KB_NAME_BYTES + 1];
    kb_disp_text(basebuf, text);
    Nfspace(2);
    Nffntcol(0x12);
    nfDisp(text, f32(kb->text_x), f32(kb->text_y));
    Nfspace(0);
    Nffntcol(0);
}

// Cuts trailing full-width spaces, 0x81 0x40 in Shift-JIS. Returns 0 when it stops at another
// character and 1 when fewer than two bytes remain.
s32 name_space_ck(char* text) {
    s32 len = s32(std::strlen(text));
    while (len >= 2) {
        if (u8(text[len - 2]) != 0x81 || u8(text[len - 1]) != 0x40) return 0;
        text[len - 2] = text[len - 1] = 0;
        len -= 2;
    }
    return 1;
}

// Returns the number of bytes actually inserted, which may be fewer than given. The buffer must
// hold the limit and a terminator.
s32 insert(char* text, const char* addition, s32 position, s32 limit) {
    s32 len = s32(std::strlen(text));
    s32 add = s32(std::strlen(addition));
    if (len + add > limit) {
        add = limit - len;
        if (add < 0) add = 0;
        // An addition that has to be cut is cut to an even length: 14 bytes of text with a limit
        // of 16 take 2 bytes of a 4-byte addition.
        add &= ~1;
    }
    if (add == 0) return 0;
    if (position < 0) position = 0;
    if (position > len) position = len;
    // The extra byte moves the terminator along with the rest of the text.
    std::memmove(text + position + add, text + position, size_t(len - position + 1));
    std::memcpy(text + position, addition, size_t(add));
    return add;
}

void cmd_omakase() {
    if (!kb->name_entry || Sys2->game_kind == GAME_KIND_CAMPAIGN) return;
    u8 kind = Sys2->game_kind;
    u32 me = player_no();
    s32 side = kind == GAME_KIND_VERSUS || kind == GAME_KIND_LINK ? -1 : Sys2->pl_side[me];
    // A count of zero is treated as 1, since it is the divisor below.
    u8 count = kb->rnd_count ? kb->rnd_count : 1;
    // Advances before choosing, so repeated presses walk through the permitted range. With first
    // 6, count 9 and index 8, the next index is 0 and the name is number 6.
    kb->rnd_index = u8((kb->rnd_index + 1) % count);
    const char* name = omakase_pilot_str[(kb->rnd_first + kb->rnd_index) % 15];
    s32 face = PiFaceTypeCheck(side, name);
    // Names are distinct reserved names and at most three other players hold
    // one, so a free name is found within count tries.
    for (u32 p = 0; p < 4; p++) {
        if (p == me || !(Sys->entry_mask & (1u << p)) || Sys2->pl_face[p] == 0) continue;
        if (Sys2->pl_face[p] != face) continue;
        kb->rnd_index = u8((kb->rnd_index + 1) % count);
        name = omakase_pilot_str[(kb->rnd_first + kb->rnd_index) % 15];
        face = PiFaceTypeCheck(side, name);
        // The loop's increment brings this back to 0, so the new name is compared with the players
        // already passed as well.
        p = u32(-1);
    }
    set_text(name);
}

void kb_input_init(s32 x, s32 y, char* buffer, s32 limit, u32 mode) {
    kb = &kb_work;
    std::memset(kb, 0, sizeof *kb);
    for (ObjWork*& o : kb_obj) {   // one keyboard at a time
        if (is_kb_obj(o)) PshWork(o);
        o = nullptr;
    }
    kb->fade = 1.0f;
    kb->depth = 15;
    // Keeps later edits within the fixed text buffers, whatever limit the caller passes.
    kb->limit = limit < 0 ? 0 : limit > KB_LIMIT_MAX ? KB_LIMIT_MAX : limit;
    kb->text_x = x;
    kb->text_y = y;
    kb->result = buffer;
    kb->mode = mode;
    kb->input_lock = 16;
    kb->cursor = 0;
    std::memset(kouho, 0, sizeof kouho);
    std::memset(kouzoku, 0, sizeof kouzoku);
    if (!(mode & 0x80)) kb_obj_set(field_window_move);
    // This mode starts on the capitals in full width and bars the button that would switch the
    // width.
    if (mode == 3) {
        kb->restrict_bits |= RESTRICT_WIDTH;
        kb->plane = 2 | FULL_WIDTH;
    }
    kb->kbd_obj = kb_obj_set(skbd_move);
    kb->panel_shown = 1;
    std::memset(basebuf, 0, sizeof basebuf);
    std::memset(inbuf, 0, sizeof inbuf);
    // The initial text may be a name field of 16 bytes without a terminator.
    if (buffer) {
        s32 n = s32(strnlen(buffer, size_t(kb->limit)));
        std::memcpy(basebuf, buffer, size_t(n));
        kb->length = u8(n);
    }
}

void gkb_input_init(s32 x, s32 y, char* buffer, s32 limit, u32 mode, s32 player) {
    kb_input_init(x, y, buffer, limit, mode);
    // Replaces the value of 1 just set by kb_input_init, so that the keyboard fades in.
    kb->fade = 0.0f;
    kb->name_entry = 1;
    kb->depth = 13;
    // Must come before player_no() is used below, which reads it to find the side.
    kb->player = s8(player);
    kb->rnd_on_empty = 1;
    kb->key_limits = skb_csr_limit_name_tbl;
    kb->side = Sys2->pl_side[player_no()];
    // Selects the range of ready-made names and the layout by side; the versus and link kinds
    // override both further down.
    if (kb->side == 0) {
        kb->rnd_count = 6;
        kb->rnd_first = 0;
        kb->panel_x = 48.0f;
        kb->text_x = 273;
    } else {
        kb->rnd_count = 9;
        kb->rnd_first = 6;
        kb->panel_x = 144.0f;
        kb->text_x = 193;
    }
    kb->panel_y = 92.0f;
    kb->text_y = 55;
    if (Sys2->game_kind == GAME_KIND_VERSUS) {
        kb->rnd_count = 15;
        kb->rnd_first = 0;
        kb->panel_x = 96.0f;
        kb->text_x = player == 0 ? 25 : 441;
        kb->panel_y = 112.0f;
        kb->text_y = 76;
    } else if (Sys2->game_kind == GAME_KIND_LINK) {
        kb->rnd_on_empty = 0;
        // Already fully visible, so the first call of gkb_input_sub goes straight on to the entry
        // state.
        kb->fade = 1.0f;
        kb->rnd_count = 15;
        kb->rnd_first = 0;
        kb->panel_x = 96.0f;
        kb->panel_y = 130.0f;
        kb->text_x = 228;
        kb->text_y = 62;
    }
    // The unsigned arithmetic keeps the result between 0 and count - 1. The branches above each
    // set a count other than zero, as the remainder requires.
    kb->rnd_index = u8((u32(kb->rnd_count) + u32(Random())) % kb->rnd_count);
    kb_obj_set(name_ent_line_move);
}

s32 gkb_input_sub() {
    // Twenty additions of 0.05 need not reach exactly 1 in floating point; the tolerance avoids
    // depending on that for the last frame of a fade.
    constexpr f32 STEP = 0.05f, NEAR = 1e-4f;
    switch (kb->state) {
        case 0:
            kb->fade += STEP;
            if (kb->fade >= 1.0f - NEAR) {
                kb->fade = 1.0f;
                Sys2->kbd_open = 1;
                kb->state = 1;
            }
            return 0;
        case 1:
            if (entry()) {
                kb->state = 2;
                kb->entry_step = 0;
            }
            return 0;
        case 2:
            disp_input2();
            // Link play drops the fade to 0 at once and so leaves this state in a single call; the
            // others take about twenty.
            kb->fade = Sys2->game_kind == GAME_KIND_LINK ? 0.0f : kb->fade - STEP;
            if (kb->fade <= NEAR) {
                kb->fade = 0.0f;
                kb->state = 3;
            }
            return 0;
        default:
            disp_input2();
            // accept_name cleared this flag. Setting it again in state 3 makes closed() true,
            // which tells the drawing objects to end themselves.
            kb->confirm = 1;
            return 1;
    }
}

// Counts the slots that still hold a live keyboard object, ignoring stale pointers.
s32 kb_objects_live() {
    s32 n = 0;
    for (const ObjWork* o : kb_obj) n += is_kb_obj(o);
    return n;
}
