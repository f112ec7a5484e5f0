// The campaign's event data: per faction and language the event records, the
// text lines they name and the voice records of the pages. The texts are
// written by scripts/campaign-plan.py from each event's contents
// (frontend/one_text_plan.h); the five languages share one line table per
// faction.
#include <vector>

#include "frontend/ocock.h"
#include "frontend/one_text_plan.h"

namespace {

// Voice records: face, speaker (1-based row of one_str_tbl, 0 none), then
// up to three lines ended by 255. The speakers' lines 250 and 252 carry
// lip-sync data (services/voice.cpp); the others are plain tones.
const s16 voice_records[][kVoiceWords] = {
    {0, 0, 255, 255, 255, 255},    // 0: no face, no voice
    {77, 3, 250, 251, 255, 255},   // 1: a lip-sync line, then a plain one
    {77, 3, 253, 255, 255, 255},   // 2: the same face, one plain line
    {80, 5, 252, 254, 251, 255},   // 3: three lines
    {73, 0, 255, 255, 255, 255},   // 4: a face without a voice
    {83, 7, 251, 255, 255, 255},   // 5
};

// The voice record of page k of an event (0 none).
s16 page_voice(s32 event, s32 k) {
    switch (event) {
        case 96: return s16(k == 0 ? 1 : k == 1 ? 2 : 0);
        case 94: return s16(k == 0 ? 3 : 4);
        case 95: return 5;
        default: return 0;
    }
}

struct FactionEvents {
    std::vector<s16> records;
    std::vector<const char*> lines;
    FactionEvents(s32 faction, const text_plan::EventPage* pages, const s16 (*events)[2]) {
        const s32 n = kEventRecords[faction];
        records.assign(size_t(n) * kEventWords, 0);
        for (s32 e = 0; e < n; e++) {
            s16* r = &records[size_t(e) * kEventWords];
            r[0] = events[e][1];
            r[1] = s16(lines.size());
            for (s32 k = 0; k < events[e][1]; k++) {
                const text_plan::EventPage& p = pages[events[e][0] + k];
                r[2 + 2 * k] = p.lines;
                r[3 + 2 * k] = page_voice(e, k);
                for (s32 l = 0; l < p.lines; l++) lines.push_back(p.text[l]);
            }
        }
    }
};

const FactionEvents& faction_events(s32 f) {
    static const FactionEvents side[2] = {FactionEvents(0, text_plan::kEventPagesR, text_plan::kEventR),
                                          FactionEvents(1, text_plan::kEventPagesZ, text_plan::kEventZ)};
    return side[f];
}

static_assert(sizeof text_plan::kEventR / sizeof text_plan::kEventR[0] == size_t(kEventRecords[0]) &&
              sizeof text_plan::kEventZ / sizeof text_plan::kEventZ[0] == size_t(kEventRecords[1]));

}  // namespace

// Index faction + 2 x language: R_ENG, Z_ENG, R_FRA, Z_FRA, R_DOI, Z_DOI,
// R_ITA, Z_ITA, R_SUP, Z_SUP.
const s16* Event_data_tbl[10] = {
    faction_events(0).records.data(), faction_events(1).records.data(), faction_events(0).records.data(),
    faction_events(1).records.data(), faction_events(0).records.data(), faction_events(1).records.data(),
    faction_events(0).records.data(), faction_events(1).records.data(), faction_events(0).records.data(),
    faction_events(1).records.data(),
};
const char* const* Event_tbl[10] = {
    faction_events(0).lines.data(), faction_events(1).lines.data(), faction_events(0).lines.data(),
    faction_events(1).lines.data(), faction_events(0).lines.data(), faction_events(1).lines.data(),
    faction_events(0).lines.data(), faction_events(1).lines.data(), faction_events(0).lines.data(),
    faction_events(1).lines.data(),
};
const s16* Voice_data_tbl[10] = {
    voice_records[0], voice_records[0], voice_records[0], voice_records[0], voice_records[0],
    voice_records[0], voice_records[0], voice_records[0], voice_records[0], voice_records[0],
};

s32 face_group(s32 face) {
    switch (face) {
        case 73: return 0;
        case 77: case 78: case 79: return 1;
        case 83: return 2;
        case 74: case 75: return 3;
        case 76: return 4;
        case 80: case 81: case 82: return 5;
        default: return -1;
    }
}

// Per group: x and y offset of the mouth from the face's top-left corner,
// width and height.
const s16 mouth_pos_tbl[6][4] = {{81, 35, 16, 16}, {73, 27, 36, 16}, {82, 33, 16, 16},
                                 {81, 31, 24, 16}, {76, 28, 24, 16}, {126, 24, 32, 16}};
