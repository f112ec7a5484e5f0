// Pilot and operator voice lines: event tables, variants, priorities between
// lines, the cool-down of events 6 to 8 and the sharing of the two voice
// channels in the campaign.
#include "engine/random.h"

#include "engine/trace.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "world/obj_work.h"
#include "unit/pl_work.h"

namespace {

// The line lists are content of the game's data. Until they are supplied the
// battle flow's lines name the voice tones of the streamed-audio archive
// (files 0 to 2), so their timing is heard: every pilot group holds the two
// appearance lines (0, 1) and the won and lost lines (2, 3); every operator
// set lines 1 to 4 for the thirty-seconds call, won, lost and the win call.
// The unit select's closing lines (33 to 128, by the pilot's face) follow
// them, on the tone of file 0.
// The tutorial's pilot lines (5, 7, 11, 21, 30, 56, 57, 70, 85, 91, 116 of
// speakers 0 and 8) and its operator line 107 are on those tones as well.
// The stand-by scene's lines follow: pilot lines 130 to 137 carry lip-sync
// data, 140 to 147 none; its operator lines 0x30 to 0x3f and 0x67 carry
// their own (below). The ending's conversation lines 233 to 239 are on the
// tone of file 1.
constexpr LipSyncRec sby_lip_a[] = {{1, 1}, {4, 2}, {7, 1}, {10, 2}, {13, 0}, {kLipSyncEnd, 0}};
constexpr LipSyncRec sby_lip_b[] = {{2, 2}, {6, 1}, {9, 2}, {12, 0}, {kLipSyncEnd, 0}};
constexpr int kPilotLines = kKaiwaStrLines;
struct PilotLines {
    VoiceLine v[kPilotLines];
    constexpr PilotLines() : v{} {
        v[1] = {1, 0, nullptr};
        v[2] = {2, 0, nullptr};
        for (int i = 130; i < 138; i++) v[i] = {0, 0, i & 1 ? sby_lip_b : sby_lip_a};
        for (int i = 140; i < 148; i++) v[i] = {1, 0, nullptr};
        for (int i = 233; i < 240; i++) v[i] = {1, 0, nullptr};
    }
};
constexpr PilotLines pilot_line_set;
constexpr const VoiceLine* pilot_lines = pilot_line_set.v;
const SpeakerTable pilot_groups[21] = {
    pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines,
    pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines,
    pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines, pilot_lines,
};
// Lines 5 and up (to 0xa8, the briefing's last, and the ending's 171 to
// 174) are on the tone of file 2;
// the briefing's carry lip-sync data alternating two mouth patterns, the
// stand-by scene's operator lines 0x30 to 0x3f and 0x67 their own.
constexpr LipSyncRec brief_lip_a[] = {{2, 1}, {10, 2}, {18, 1}, {26, 0}, {34, 2}, {42, 0}, {kLipSyncEnd, 0}};
constexpr LipSyncRec brief_lip_b[] = {{4, 2}, {14, 1}, {24, 2}, {36, 0}, {kLipSyncEnd, 0}};
constexpr int kOperatorLines = kOpeStrLines;
struct OperatorLines {
    VoiceLine v[kOperatorLines];
    constexpr OperatorLines() : v{} {
        const VoiceLine flow[5] = {{0, 0, nullptr}, {2, 0, nullptr}, {1, 0, nullptr}, {0, 0, nullptr}, {1, 0, nullptr}};
        for (int i = 0; i < 5; i++) v[i] = flow[i];
        for (int i = 5; i < kOperatorLines; i++) v[i] = {2, 0, i % 2 ? brief_lip_a : brief_lip_b};
        for (int i = 0x30; i < 0x40; i++) v[i].lip = i & 1 ? sby_lip_b : sby_lip_a;
        v[0x67].lip = sby_lip_a;
    }
};
constexpr OperatorLines operator_line_set;
constexpr const VoiceLine* operator_lines = operator_line_set.v;
const SpeakerTable operator_sets[7] = {operator_lines, operator_lines, operator_lines, operator_lines,
                                       operator_lines, operator_lines, operator_lines};
// The campaign's radio lines, by face (one table per face 1 to 29), line
// numbers 0 to 254: every line is the tone of file 1 until the lines are
// supplied. Lines 250 and 252 (the event window's) carry lip-sync data.
constexpr LipSyncRec radio_lip_a[] = {{4, 1}, {12, 2}, {20, 1}, {28, 2}, {36, 0}, {kLipSyncEnd, 0}};
constexpr LipSyncRec radio_lip_b[] = {{6, 2}, {18, 1}, {30, 0}, {kLipSyncEnd, 0}};
constexpr int kRadioLines = 255;
struct RadioLines {
    VoiceLine v[kRadioLines];
    constexpr RadioLines() : v{} {
        for (VoiceLine& l : v) l = {1, 0, nullptr};
        v[250].lip = radio_lip_a;
        v[252].lip = radio_lip_b;
    }
};
constexpr RadioLines radio_lines;
const SpeakerTable radio_speakers[29] = {
    radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v,
    radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v,
    radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v,
    radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v, radio_lines.v,
    radio_lines.v,
};
// The narration (speaker 0 of voice channel 0): the opening's captions speak
// 2, 5, 7, 8 and 9 and the ending's timeline 0 to 14, all on the tone of file
// 0 (a quarter second, so the ending's closing narration never holds up its
// last title); lines 25 to 31, the campaign start demo's, are the voice tones
// of files 0 to 2 in turn; the other lines are not supplied and are dropped.
struct NarrationLines {
    VoiceLine v[kNarrationLines];
    constexpr NarrationLines() : v{} {
        for (VoiceLine& l : v) l = {kNoVoiceFile, 0, nullptr};
        for (int i = 0; i < 15; i++) v[i] = {0, 0, nullptr};
        for (int i = 25; i <= 31; i++) v[i] = {s16((i - 25) % 3), 0, nullptr};
    }
};
constexpr NarrationLines narration_lines;
const SpeakerTable narration_speakers[1] = {narration_lines.v};
constexpr OpeVoiceEntry ope_line(s32 line) { return {{line, line, line, line, line, line, line}, 5}; }
const OpeVoiceEntry op_voice_flow[20] = {
    {}, {}, ope_line(1), ope_line(2), ope_line(3), {}, {}, {}, {}, {},
    {}, {}, {}, {}, ope_line(4), {}, {}, {}, {}, {},
};

constexpr int kPilotChannel = 1;
constexpr int kOpeChannel = 0;
constexpr s16 kCoolDownFrames = 300;

bool pilot_silenced() {
    return Sys->split_screen || Sys->tutorial || Sys->play_demo || Sys->result;
}

bool operator_silenced() {
    return Sys2->watch_mode || Sys2->game_kind == 2 || Sys->split_screen || Sys->tutorial ||
           Sys->play_demo;
}

// Variant and chance: the line to speak, or -1.
int pick_line(const PilotVoiceEntry& e) {
    if (e.mask && (u32(Random()) & 0xFFFF & e.mask)) return -1;
    s32 line = e.lines[Sys->game_frames & 7];
    return line == 255 ? -1 : line;
}

// Events 6 to 8 speak at most once per cool-down.
bool cool_down_allows(int event) {
    if (event < 6 || event > 8) return true;
    if (Sys->voice_timer != 0) return false;
    Sys->voice_timer = kCoolDownFrames;
    return true;
}

u8* speakers() { return Sys2->voice_stream; }       // +0x214, +0x215
u8* priorities() { return Sys2->voice_stream + 2; } // +0x216, +0x217

void forget_idle_channels() {
    for (int ch = 0; ch < 2; ch++) {
        if (CpSnd_stream_mono_status(ch) != 1) {
            speakers()[ch] = 0;
            priorities()[ch] = 0;
        }
    }
}

// The channel already speaking for key (channel 0 first), else the one with
// the lower priority, channel 1 on equal priorities.
int shared_channel(u8 key) {
    if (speakers()[0] == key) return 0;
    if (speakers()[1] == key) return 1;
    return priorities()[0] < priorities()[1] ? 0 : 1;
}

// The face (pilot) number of slot or speaker i, 0 none: the four slots'
// faces, then the two sides' commander faces.
int speaker_face(int i) {
    if (i < 0) return 0;
    if (i < 4) return u8(Sys->face_no[i]);
    return i < 6 ? u8(Sys->side_face[i - 4]) : 0;
}

// The campaign speaker index of a unit record, -1 none.
s8 unit_speaker(const ObjWork* w) {
    return w->pool == -1 ? reinterpret_cast<const PlWork*>(w)->cfg.speaker : s8(-1);
}

const PilotVoiceEntry* pilot_entry(int pilot, int event) {
    if (pilot <= 0 || pilot >= 18 || event < 0 || event >= 18 || !PilotVoiceTbl[pilot]) return nullptr;
    return &PilotVoiceTbl[pilot][event];
}

}  // namespace

const PilotVoiceEntry* PilotVoiceTbl[18];
const OpeVoiceEntry* op_voice_tbl = op_voice_flow;
const SpeakerTable* kaiwa_str_tbl = pilot_groups;
const SpeakerTable* one_str_tbl = radio_speakers;
const SpeakerTable* ope_str_tbl = operator_sets;
const SpeakerTable* nr_str_tbl = narration_speakers;

void pi_voice_set(ObjWork* unit, int event) {
    KX_TRACE("pi_voice_set slot %d event %d", unit ? unit->root_slot : -1, event);
    if (!unit || pilot_silenced()) return;
    if (Sys2->game_kind != 2) {
        u8 slot = unit->root_slot;
        if (unit->root_cpu != 0 || slot != Sys2->local_slot) return;
        int p = speaker_face(slot);
        const PilotVoiceEntry* e = pilot_entry(p, event);
        if (!e) return;
        int line = pick_line(*e);
        if (line < 0) return;
        if (CpSnd_stream_mono_status(kPilotChannel) == 1 && !(s32(Sys->pilot_line_priority) < e->priority)) return;
        if (!cool_down_allows(event)) return;
        Sys->pilot_line_priority = u8(e->priority);
        CpSnd_stream_mono_req(kaiwa_str_tbl, kPilotChannel, p - 1, line);
        return;
    }
    s8 s = unit_speaker(unit);
    if (s < 0 || s >= 6 || Sys2->voice_mute[s]) return;
    int p = speaker_face(s);
    if (p == 0) return;
    forget_idle_channels();
    int ch = shared_channel(u8(p));
    s32 cur = priorities()[ch];
    const PilotVoiceEntry* e = pilot_entry(p, event);
    if (!e) return;
    int line = pick_line(*e);
    if (line < 0 || !(cur < e->priority)) return;
    if (!cool_down_allows(event)) return;
    speakers()[ch] = u8(p);
    priorities()[ch] = u8(e->priority);
    CpSnd_stream_mono_req(one_str_tbl, ch, p - 1, line);
}

void ope_voice_set(ObjWork* unit, int event) {
    if (!unit || operator_silenced()) return;
    if (unit->root_cpu != 0 || unit->root_slot != Sys2->local_slot) return;
    ope_voice_set1(event);
}

void ope_voice_set1(int event) {
    KX_TRACE("ope_voice_set1 event %d", event);
    if (operator_silenced() || event < 0 || event >= 20 || !op_voice_tbl) return;
    u8 op = Sys->ope_voice_no;
    if (op >= 7) return;
    const OpeVoiceEntry& e = op_voice_tbl[event];
    s32 line = e.lines[op];
    if (line == 0) return;
    if (CpSnd_stream_mono_status(kOpeChannel) == 1 && e.priority < s32(Sys->ope_line_priority)) return;
    Sys->ope_line_priority = u8(e.priority);
    CpSnd_stream_mono_req(ope_str_tbl, kOpeChannel, op, line);
}

int CpSnd_stream_mono_req2(const SpeakerTable* tables, int speaker, int line) {
    forget_idle_channels();
    u8 key = u8(speaker + 1);
    int ch = shared_channel(key);
    speakers()[ch] = key;
    priorities()[ch] = 7;
    CpSnd_stream_mono_req(tables, ch, speaker, line);
    return ch;
}
