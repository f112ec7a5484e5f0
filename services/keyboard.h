// The software keyboard and pilot-name entry.
//
// A grid of 60 character keys and five command keys is worked with the pad; the
// name being typed is shown on a text line. The name screens open it for one
// player with gkb_input_init and step it with gkb_input_sub every frame until it
// returns 1; by then the name is in the player's fields of SystemWork2 and in
// the caller's buffer. The keyboard panel, the text line and the error window
// are pool-0 objects on move list 3 (moved with WorkMove(3)).
//
// Texts are Shift-JIS: every character typed is two bytes (a full-width
// character, or an accent escape '^'/'~' and a letter).
#pragma once
#include "platform/types.h"

constexpr int KB_KEYS = 65;         // keys 0 to 4 commands, 5 to 64 characters
constexpr int KB_BUFF = 128;        // text buffers
constexpr int KB_LIMIT_MAX = 127;   // longest text in bytes
constexpr int KB_NAME_BYTES = 16;   // a pilot name field: 8 full-width characters
constexpr int KB_LANGUAGES = 5;

// Command keys.
constexpr u8 KEY_BS = 0, KEY_OMAKASE = 1, KEY_UPPER = 2, KEY_LOWER = 3, KEY_ENTER = 4, KEY_CHAR0 = 5;

struct KbWork {
    u8 state;           // 0 fade in, 1 entry, 2 fade out, 3 done
    u8 entry_step;      // 0 typing, 1 error window shown, 2 error window closing
    u32 confirm;        // 1: the player asked to finish
    u32 mode;
    s32 text_x, text_y;
    char* result;       // the caller's buffer: initial text in, name out
    s32 limit;          // longest text in bytes, at most 127
    void* kbd_obj;      // the keyboard panel object
    u32 held, prev;     // pad buttons this frame and last frame
    u32 repeat_button;
    u8 repeat_count;    // bit 7 set while repeating
    u8 panel_shown;     // 1 while the keyboard panel object exists
    u8 restrict_bits;   // bit 0 no width toggle; mask 0x5c no plane 3; bit 5 no planes 2 and 3
    u8 plane;           // bits 0-1 the plane, bit 2 full width
    u8 cursor;          // key under the cursor
    u8 length;          // insertion point and length of the text in bytes
    f32 panel_x, panel_y;
    f32 fade;           // 0 to 1
    s8 player;
    u8 pressed_key, press_frames;
    u8 side;
    u8 name_entry;      // 1 for pilot names
    const u8* key_limits;   // one byte per key; nonzero: dimmed, refusal sound
    u8 rnd_index, rnd_count, rnd_first;
    s8 error;           // 0 none, 1 reserved name, 2 empty name; bit 7 while fully shown
    u8 rnd_on_empty;    // 1: an empty name becomes a random one
    u8 input_lock;      // frames the pad is ignored
    s32 depth;          // ordering-table depth of the drawing
};

extern KbWork kb_work;
extern KbWork* kb;
extern char basebuf[KB_BUFF];
extern char inbuf[KB_BUFF];
extern char nihongo[KB_BUFF];
extern char zenpo[KB_BUFF];
extern char kouho[KB_BUFF];
extern char kouzoku[KB_BUFF];

// Tables.
extern const char* const skb_zen_moji[KB_LANGUAGES][4];   // 60 two-byte characters per plane ("" when empty)
extern const u8 csr_next[KB_KEYS][4];                      // left, right, up, down
extern const u8 skb_csr_limit_name_tbl[KB_KEYS];
extern const char* const omakase_pilot_str[15];
extern const char* const name_err_str_tbl[KB_LANGUAGES * 2];

void kb_input_init(s32 x, s32 y, char* buffer, s32 limit, u32 mode);
void gkb_input_init(s32 x, s32 y, char* buffer, s32 limit, u32 mode, s32 player);
s32 gkb_input_sub();
s32 name_space_ck(char* text);
s32 insert(char* text, const char* addition, s32 position, s32 limit);
void cmd_omakase();
void disp_input2();

// The text disp_input2 prints: the first 16 bytes of the text, without a
// two-byte character that the sixteenth byte (or the text's end) cuts.
void kb_disp_text(const char* text, char out[KB_NAME_BYTES + 1]);
// Byte size of the character starting at text[i]: 2 for a Shift-JIS lead byte
// and for the '^' and '~' escapes, else 1.
s32 kb_char_size(u8 b);

// Live keyboard objects (tests).
s32 kb_objects_live();

// Full-width form of an ASCII name (letters, digits, punctuation and the
// apostrophe), as the name tables hold them; at most 8 characters.
struct ZenName {
    char s[KB_NAME_BYTES + 1];
};
constexpr u16 kb_zen_code(char c) {
    constexpr u16 sym[] = {0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816a,
                           0x8196, 0x817b, 0x8143, 0x817c, 0x8144, 0x815e};   // ' ' to '/'
    constexpr u16 mid[] = {0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197};   // ':' to '@'
    constexpr u16 hi[] = {0x816d, 0x818f, 0x816e, 0x814f, 0x8151, 0x8165};            // '[' to '`'
    constexpr u16 top[] = {0x816f, 0x8162, 0x8170, 0x8160};                          // '{' to '~'
    if (c >= ' ' && c <= '/') return sym[c - ' '];
    if (c >= '0' && c <= '9') return u16(0x824f + (c - '0'));
    if (c >= ':' && c <= '@') return mid[c - ':'];
    if (c >= 'A' && c <= 'Z') return u16(0x8260 + (c - 'A'));
    if (c >= '[' && c <= '`') return hi[c - '['];
    if (c >= 'a' && c <= 'z') return u16(0x8281 + (c - 'a'));
    if (c >= '{' && c <= '~') return top[c - '{'];
    return 0x8145;
}
constexpr ZenName zen_name(const char* ascii) {
    ZenName n{};
    for (int i = 0; ascii[i] && i < KB_NAME_BYTES / 2; i++) {
        u16 c = kb_zen_code(ascii[i]);
        n.s[2 * i] = char(c >> 8);
        n.s[2 * i + 1] = char(c & 0xff);
    }
    return n;
}
