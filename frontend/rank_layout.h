// The ranking screens' sheet layout: the texture rectangles of cock2_uv_tbl,
// the sheet each is read from, and the names the test disc writes into its
// cells. The test disc's generator draws the ranking sheets (pack 770) from
// these same tables. docs/results.md describes the layout.
#pragma once
#include "frontend/result_layout.h"

namespace rank_layout {

using result_layout::Rect4;

constexpr int kUv2Count = 73;
// Sheets: Ranking_texture 0 (ranking), 1 (faction), 2 (comment); the unit
// pictures (Ranking_miniKX) and the name texture.
constexpr int kSheetRanking = 0, kSheetFaction = 1, kSheetComment = 2, kSheetUnit = 3, kSheetName = 4;
constexpr int kRankingW = 512, kRankingH = 256, kFactionW = 256, kFactionH = 256, kCommentW = 512, kCommentH = 256;
// The cell of the bar caps' texture on the ranking sheet.
constexpr Rect4 kCapCell = {0, 160, 64, 224};

constexpr int uv2_sheet(int i) {
    if (i == 53) return kSheetUnit;
    if (i >= 55 && i <= 57) return kSheetFaction;
    if (i >= 58 && i <= 64) return kSheetComment;
    if (i >= 65) return kSheetName;
    return kSheetRanking;
}

constexpr Rect4 uv2_of(int i) {
    if (i < 10) return {s16(24 * i), 32, s16(24 * i + 24), 56};
    if (i < 20) return {s16(20 * (i - 10)), 56, s16(20 * (i - 10) + 20), 76};
    if (i >= 21 && i <= 36) {
        const int r = (i - 21) / 2;
        if ((i - 21) % 2 == 0) return {s16(88 + 48 * r), 80, s16(136 + 48 * r), 128};
        const int l = r < 3 ? 352 + 40 * r : 472;
        return {s16(l), 128, s16(l + 40), 160};
    }
    if (i >= 41 && i <= 47) {
        const int c = i - 41;
        return {s16(384 - 24 * c), 32, s16(408 - 24 * c), 56};
    }
    if (i >= 58 && i <= 64) {
        constexpr s16 top[7] = {0, 32, 64, 128, 160, 192, 96};
        return {0, top[i - 58], 512, s16(top[i - 58] + 32)};
    }
    if (i >= 65) return {1, s16(1 + 24 * (i - 65)), 161, s16(23 + 24 * (i - 65))};
    switch (i) {
        case 20: return {0, 0, 256, 32};
        case 37: return {0, 80, 44, 128};
        case 38: return {44, 80, 88, 128};
        case 39: return {472, 96, 512, 112};
        case 40: return {432, 224, 480, 240};
        case 48: return {440, 40, 512, 80};
        case 49: return {220, 56, 264, 80};
        case 50: return {200, 56, 220, 80};
        case 51: return {368, 56, 440, 80};
        case 52: return {296, 56, 368, 80};
        case 53: return {0, 0, 128, 128};
        case 54: return {256, 0, 512, 32};
        case 55: return {0, 224, 144, 256};
        case 56: return {0, 192, 144, 224};
        case 57: return {0, 0, 194, 180};
        default: return {0, 0, 0, 0};
    }
}

// The name a test sheet writes into a cell (a word followed by `*n`, -1 none).
constexpr const char* uv2_label(int i, int* n) {
    *n = -1;
    if (i < 20) return *n = i % 10, "";
    if (i >= 21 && i <= 36) return *n = (i - 21) / 2 + 1, (i - 21) % 2 ? "END" : "RANK";
    if (i >= 41 && i <= 47) return *n = i - 41, "CLASS";
    if (i >= 58 && i <= 64) return *n = i - 58, "COMMENT";
    switch (i) {
        case 20: return "TABLE TITLE";
        case 37: return *n = 0, "SIDE";
        case 38: return *n = 1, "SIDE";
        case 39: return "SCORE";
        case 40: return "CLASS";
        case 48: return "BATTLES";
        case 49: return "ALL CLEAR";
        case 50: return "WON";
        case 51: return "TALLY";
        case 52: return "TALLY";
        case 54: return "FACTION TITLE";
        case 55: return *n = 0, "SIDE LABEL";
        case 56: return *n = 1, "SIDE LABEL";
        case 57: return "GLOBE";
        default: return "";
    }
}

}  // namespace rank_layout
