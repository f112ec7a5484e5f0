// The result picture pack of the one- and two-player results (sets 03 and 04):
// four pictures, loaded into cockpit texture words 0 to 3 at the battle end.
// Both sets read the same pictures through their own rectangle tables, so
// every picture has one place, and the few rectangle numbers that set 03
// reads from two pictures (55 to 57, 85 to 87) name places that line up in
// both of them. result_layout.h builds the two sets' rectangle tables from
// this list; the disc builder draws the pack from it. docs/results.md shows
// the layout.
#pragma once
#include "platform/types.h"

namespace result_sheet {

// Texture words (result texture slots) and the pictures' sizes.
enum Slot : int { kText = 0, kMarks = 1, kWindow = 2, kNoise = 3, kSlots = 4 };
constexpr int kSlotW[kSlots] = {512, 256, 256, 256};
constexpr int kSlotH[kSlots] = {384, 196, 160, 256};

// What a picture shows: words, a digit, or a shape.
enum Shape : s8 {
    kDrawWords = 0,    // the words, centred
    kDrawRule,         // a thin rule across the middle (a caption place with nothing to say)
    kDrawArrow,        // a triangle pointing down
    kDrawSideMark,     // a diamond in the side's colour
    kDrawInsignia,     // chevrons: `n` of them, in the side's colour
    kDrawPip,          // a filled square
    kDrawBar,          // a filled bar
    kDrawGiftMark,     // a star with the level digit
    kDrawEmblem,       // the left half of a side's shield
    kDrawNoiseBands,   // grey bands of the static noise
    kDrawDot,          // a point, low in the middle
};

struct Rect {
    s16 u, v, w, h;
};

struct Pic {
    s8 slot;
    s8 shape;
    s8 side;           // 0 or 1: the colour of the side's marks
    s8 n;              // insignia chevrons, gift level
    s16 w, h;          // texels
    s16 dw, dh;        // drawn on a canvas of this size, then scaled into w x h
    const char* words;
    s16 u, v;          // fixed place, or -1: placed in order (kText only)
};

// ---- the pictures ----------------------------------------------------------------------------
// Captions of set 04 (language 0, screens 13 to 29), then set 03 (screens 6
// to 27, left column then right); the six target categories are the columns
// of the kill counts.
constexpr const char* kCategory[6] = {"UNITS", "BRONTARS", "CRAFT", "OBJECTS", "SHIP PARTS", "SHIPS"};
constexpr const char* kClassName[15] = {"CADET", "PVT",   "PFC",    "CPL",   "SGT",     "SSGT",    "2ND LT", "1ST LT",
                                        "CAPT",  "MAJOR", "LT COL", "COL",   "BRIG",    "GENERAL", "MARSHAL"};

enum : int {
    kPrompt, kRetryNo, kRetryTitle, kMark5, kRetryYes, kMark6, kPip0, kPip1, kBar,
    kClass0,                       // 15 class names
    kEnded = kClass0 + 15, kGameOver, kTaken, kTitleP1, kTitleP2, kTitleResult4, kTitleBattle, kTitleResult3,
    kArrowDown, kPlace1, kPlace2, kSuffix1, kSuffix2, kDot, kTimeDot, kPercent, kSecond, kGifted,
    kCaption4,                     // 17 captions of set 04
    kCaption3 = kCaption4 + 17,   // 22 captions of set 03 (those with nothing to say share kRule3)
    kLarge = kCaption3 + 22,       // large digits 0 to 9 (24 x 24 at v 112)
    kSmall = kLarge + 10,          // small digits 0 to 9 (20 x 20 at v 136)
    kCount = kSmall + 10,          // count digits 0 to 9 (24 x 32 at u 256, v 160)
    kSideMark0 = kCount + 10, kSideMark1, kMark1,   // marks of levels 1 to 4
    kInsignia0 = kMark1 + 4,       // 10: class / 3 + 5 x side
    kEmblem0 = kInsignia0 + 10, kEmblem1, kNoisePic, kRule3,
    kPics
};

// Set 04's captions 0, 12 and 13 lie under the header band's lower edge:
// rules that run along it.
constexpr const char* caption4_words(int k) {
    if (k == 0) return "";
    if (k <= 6) return kCategory[k - 1];
    constexpr const char* rest[10] = {"HIT RATE", "EVASION", "LOST",  "ALLY LOST", "TIME",
                                      "",         "",        "PAGE 2", "RANKING",  "CLASS"};
    return rest[k - 7];
}
constexpr const char* caption3_words(int k) {
    constexpr const char* left[11] = {"DESTROYED", "HIT RATE", "EVASION", "SIDE LOST", "TIME", "CLASS",
                                      "",          "",         "",        "",          ""};
    if (k < 11) return left[k];
    if (k == 11) return "TARGETS";
    if (k < 18) return kCategory[k - 12];
    constexpr const char* right[4] = {"", "LOSSES", "OWN LOST", "ALLY LOST"};
    return right[k - 18];
}

constexpr Pic pic(int i) {
    auto words = [](s8 slot, int w, int h, const char* t, int u = -1, int v = -1, int dw = 0, int dh = 0) {
        return Pic{slot, kDrawWords, 0, 0, s16(w), s16(h), s16(dw ? dw : w), s16(dh ? dh : h), t, s16(u), s16(v)};
    };
    auto shape = [](s8 slot, s8 sh, int side, int n, int u, int v, int w, int h, int dw, int dh, const char* t = "") {
        return Pic{slot, sh, s8(side), s8(n), s16(w), s16(h), s16(dw), s16(dh), t, s16(u), s16(v)};
    };
    switch (i) {
        // Places that two pictures share (set 03 reads one rectangle number from both).
        case kPrompt: return words(kText, 256, 32, "CONTINUE?", 0, 0);
        case kRetryNo: return words(kWindow, 256, 32, "NO", 0, 0, 64, 20);
        case kRetryTitle: return words(kWindow, 144, 48, "RETRY?", 0, 32);
        case kMark5: return shape(kMarks, kDrawGiftMark, 0, 5, 0, 32, 144, 48, 32, 32);
        case kRetryYes: return words(kWindow, 64, 20, "YES", 144, 32);
        case kMark6: return shape(kMarks, kDrawGiftMark, 0, 6, 144, 32, 64, 20, 32, 32);
        case kPip0: return shape(kMarks, kDrawPip, 0, 0, 0, 80, 64, 20, 16, 16);
        case kPip1: return shape(kMarks, kDrawPip, 1, 0, 64, 80, 64, 20, 16, 16);
        case kBar: return shape(kMarks, kDrawBar, 0, 0, 128, 80, 64, 20, 24, 8);
        case kEnded: return words(kText, 256, 32, "CONTINUE ENDED");
        case kGameOver: return words(kText, 256, 32, "GAME OVER");
        case kTaken: return words(kText, 64, 32, "OK");
        case kTitleP1: return words(kText, 80, 20, "PLAYER 1");
        case kTitleP2: return words(kText, 80, 20, "PLAYER 2");
        case kTitleResult4: return words(kText, 80, 20, "RESULT");
        case kTitleBattle: return words(kText, 100, 28, "BATTLE");
        case kTitleResult3: return words(kText, 100, 28, "RESULT");
        case kArrowDown: return shape(kText, kDrawArrow, 0, 0, -1, -1, 24, 20, 24, 20);
        case kPlace1: return words(kText, 48, 48, "1");
        case kPlace2: return words(kText, 48, 48, "2");
        case kSuffix1: return words(kText, 32, 24, "ST");
        case kSuffix2: return words(kText, 32, 24, "ND");
        case kDot: return shape(kText, kDrawDot, 0, 0, -1, -1, 8, 20, 8, 20);
        case kTimeDot: return shape(kText, kDrawDot, 0, 0, -1, -1, 20, 20, 20, 20);
        case kPercent: return words(kText, 20, 20, "%");
        case kSecond: return words(kText, 20, 20, "S");
        case kGifted: return words(kText, 120, 20, "GIFTED PILOT");
        case kSideMark0: return shape(kMarks, kDrawSideMark, 0, 0, 128, 0, 32, 32, 32, 32);
        case kSideMark1: return shape(kMarks, kDrawSideMark, 1, 0, 160, 0, 32, 32, 32, 32);
        case kEmblem0: return shape(kWindow, kDrawEmblem, 0, 0, 0, 80, 40, 80, 40, 80);
        case kEmblem1: return shape(kWindow, kDrawEmblem, 1, 0, 40, 80, 40, 80, 40, 80);
        case kNoisePic: return shape(kNoise, kDrawNoiseBands, 0, 0, 0, 0, 256, 256, 256, 256);
        case kRule3: return shape(kText, kDrawRule, 0, 0, -1, -1, 110, 20, 110, 20);
        default: break;
    }
    if (i >= kClass0 && i < kClass0 + 15) {
        const int c = i - kClass0;
        if (c >= 3 && c <= 5) return words(kText, 64, 20, kClassName[c], 64 * (c - 3), 80);
        return words(kText, 64, 20, kClassName[c]);
    }
    if (i >= kCaption4 && i < kCaption4 + 17) {
        Pic p = words(kText, i == kCaption4 + 16 ? 56 : 96, 20, caption4_words(i - kCaption4));
        if (!*p.words) p.shape = kDrawRule;
        return p;
    }
    if (i >= kCaption3 && i < kCaption3 + 22) {
        const int k = i - kCaption3;
        return words(kText, k < 11 ? 110 : 100, 20, caption3_words(k));
    }
    if (i >= kLarge && i < kLarge + 10) return words(kText, 24, 24, "0", 24 * (i - kLarge), 112);
    if (i >= kSmall && i < kSmall + 10) return words(kText, 20, 20, "0", 20 * (i - kSmall), 136);
    if (i >= kCount && i < kCount + 10) return words(kText, 24, 32, "0", 256 + 24 * (i - kCount), 160);
    if (i >= kMark1 && i < kMark1 + 4) return shape(kMarks, kDrawGiftMark, 0, s8(1 + i - kMark1), 32 * (i - kMark1), 0, 32, 32, 32, 32);
    if (i >= kInsignia0 && i < kInsignia0 + 10) {
        const int k = i - kInsignia0;   // class / 3 + 5 x side
        return shape(kMarks, kDrawInsignia, k / 5, k % 5 + 1, 64 * (k % 4), 100 + 32 * (k / 4), 64, 32, 64, 32);
    }
    return {};
}

// The digit a digit picture shows (-1 for the others).
constexpr int digit_of(int i) {
    if (i >= kLarge && i < kCount + 10) return (i - kLarge) % 10;
    return -1;
}

// ---- places ----------------------------------------------------------------------------------
// Pictures of the text sheet without a fixed place are put into rows of one
// height (the lowest pictures first, each height in list order), left to
// right, in the free bands around the fixed places. A caption of set 03 with
// nothing to say is not placed: it reads kRule3.
struct Band {
    s16 u0, v0, u1, v1;
};
constexpr Band kBands[] = {
    {256, 0, 512, 80},   // beside the prompt; (0, 32)-(256, 80) below it holds nothing that sets 03 and 04 read
    {0, 32, 256, 80},
    {192, 80, 512, 112},
    {256, 112, 512, 160},
    {0, 160, 256, 192},
    {0, 192, 512, 384},
};

struct Plan {
    Rect r[kPics];
    bool ok;
};

constexpr bool placed_apart(int i) {
    return !(i >= kCaption3 && i < kCaption3 + 22 && !*caption3_words(i - kCaption3));
}

constexpr Plan make_plan() {
    Plan p{};
    p.ok = true;
    constexpr int kBandCount = int(sizeof kBands / sizeof kBands[0]);
    constexpr int kHeights[] = {48, 32, 28, 24, 20};
    int x[kBandCount] = {}, y[kBandCount] = {}, row_h[kBandCount] = {};
    for (int b = 0; b < kBandCount; b++) x[b] = kBands[b].u0, y[b] = kBands[b].v0;
    for (int i = 0; i < kPics; i++) {
        const Pic q = pic(i);
        if (q.u >= 0) p.r[i] = {q.u, q.v, q.w, q.h};
    }
    for (int h : kHeights) {
        for (int b = 0; b < kBandCount; b++)   // each height starts rows of its own
            if (row_h[b]) x[b] = kBands[b].u0, y[b] += row_h[b], row_h[b] = 0;
        for (int i = 0; i < kPics && p.ok; i++) {
            const Pic q = pic(i);
            if (q.u >= 0 || q.h != h || !placed_apart(i)) continue;
            bool put = false;
            for (int b = 0; b < kBandCount && !put; b++) {
                const Band& band = kBands[b];
                if (row_h[b] && x[b] + q.w > band.u1) x[b] = band.u0, y[b] += row_h[b], row_h[b] = 0;
                if (y[b] + h <= band.v1 && x[b] + q.w <= band.u1) {
                    p.r[i] = {s16(x[b]), s16(y[b]), q.w, q.h};
                    x[b] += q.w;
                    row_h[b] = h;
                    put = true;
                }
            }
            if (!put) p.ok = false;
        }
    }
    for (int i = 0; i < kPics; i++)
        if (!placed_apart(i)) p.r[i] = p.r[kRule3];
    return p;
}
constexpr Plan kPlan = make_plan();
static_assert(kPlan.ok, "the result text sheet is full");

constexpr Rect place(int i) { return i >= 0 && i < kPics ? kPlan.r[i] : Rect{0, 0, 0, 0}; }

// Two places of one picture overlap?
constexpr bool overlap(const Rect& a, const Rect& b) {
    return a.u < b.u + b.w && b.u < a.u + a.w && a.v < b.v + b.h && b.v < a.v + a.h;
}
constexpr bool plan_sound() {
    for (int i = 0; i < kPics; i++) {
        if (!placed_apart(i)) continue;
        const Pic a = pic(i);
        const Rect ra = place(i);
        if (ra.u < 0 || ra.v < 0 || ra.u + ra.w > kSlotW[a.slot] || ra.v + ra.h > kSlotH[a.slot]) return false;
        for (int j = i + 1; j < kPics; j++)
            if (placed_apart(j) && pic(j).slot == a.slot && overlap(ra, place(j))) return false;
    }
    return true;
}
static_assert(plan_sound(), "result sheet pictures overlap or leave their picture");

}  // namespace result_sheet
