// Pilot and operator voice lines: who speaks, variants, priorities, cool-down
// and the sharing of the two voice channels in the campaign.
#include "tests/services/sound/sound_fixture.h"

namespace {

// Speaker s, line l plays stream file 1000 + 100 s + l.
VoiceLine g_lines[29][8];
SpeakerTable g_speakers[29];
PilotVoiceEntry g_pilot[18];
OpeVoiceEntry g_ope[20];

class Voice : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        for (int s = 0; s < 29; s++) {
            for (int l = 0; l < 8; l++) g_lines[s][l] = VoiceLine{s16(1000 + 100 * s + l), 0, nullptr};
            g_speakers[s] = g_lines[s];
        }
        for (int e = 0; e < 18; e++) {
            for (int v = 0; v < 8; v++) g_pilot[e].lines[v] = v;
            g_pilot[e].priority = 3;
            g_pilot[e].mask = 0;
        }
        g_pilot[1].priority = 4;
        g_pilot[6].priority = 5;
        g_pilot[9].lines[2] = 255;   // no line in variant 2
        for (int e = 0; e < 20; e++) {
            for (int o = 0; o < 7; o++) g_ope[e].lines[o] = 1 + o;
            g_ope[e].priority = 3;
        }
        g_ope[4].lines[2] = 0;
        g_ope[5].priority = 2;
        for (auto& p : PilotVoiceTbl) p = nullptr;
        PilotVoiceTbl[3] = g_pilot;
        PilotVoiceTbl[4] = g_pilot;
        PilotVoiceTbl[6] = g_pilot;
        kaiwa_str_tbl = one_str_tbl = ope_str_tbl = g_speakers;
        op_voice_tbl = g_ope;
        Sys->face_no[0] = 3;
        Sys->ope_voice_no = 2;
        Sys2->local_slot = 0;
    }
    // The channel and file of the last voice request, {-1, -1} when none since the last look.
    std::pair<int, int> last() {
        if (qs_w.stream_w == seen_) return {-1, -1};
        const StreamOp& op = qs_w.ops[(qs_w.stream_w + 30) % 32];   // the prepare of the pair
        seen_ = qs_w.stream_w;
        return {int(op.channel), op.file};
    }
    static void finish(int ch) { qs_w.ch[ch].status = 0; }
    u32 seen_ = 0;
};

using Req = std::pair<int, int>;
const Req kNone{-1, -1};

TEST_F(Voice, OnlyTheLocalHumanPilotSpeaksOutsideTheCampaign) {
    ObjWork cpu = make_obj(0, 0, 0, 0, 1);
    ObjWork other = make_obj(0, 0, 0, 1, 0);
    ObjWork me = make_obj(0, 0, 0, 0, 0);
    pi_voice_set(obj(cpu), 0);
    ope_voice_set(obj(cpu), 0);
    pi_voice_set(obj(other), 0);
    EXPECT_EQ(last(), kNone);
    Sys->game_frames = 13;   // variant 5
    pi_voice_set(obj(me), 0);
    EXPECT_EQ(last(), (Req{1, 1205}));   // pilot 3 speaks from speaker table 2
    EXPECT_EQ(Sys->pilot_line_priority, 3);
    ope_voice_set(obj(me), 0);
    EXPECT_EQ(last(), (Req{0, 1203}));   // operator 2, line 3
}

TEST_F(Voice, SilencedBattles) {
    ObjWork me = make_obj(0, 0, 0);
    s8* flags[] = {&Sys->split_screen, &Sys->tutorial, &Sys->play_demo};
    for (s8* f : flags) {
        *f = 1;
        pi_voice_set(obj(me), 0);
        ope_voice_set1(0);
        EXPECT_EQ(last(), kNone);
        *f = 0;
    }
    Sys->result = 1;
    pi_voice_set(obj(me), 0);
    EXPECT_EQ(last(), kNone);
    ope_voice_set1(0);   // the operator still speaks when the battle is decided
    EXPECT_EQ(last().first, 0);
    Sys2->watch_mode = 1;
    ope_voice_set1(0);
    EXPECT_EQ(last(), kNone);
}

TEST_F(Voice, PilotPriorityAndOperatorPriority) {
    ObjWork me = make_obj(0, 0, 0);
    pi_voice_set(obj(me), 0);             // priority 3 on the pilot channel
    EXPECT_NE(last(), kNone);
    pi_voice_set(obj(me), 2);             // 3 again: dropped while busy
    EXPECT_EQ(last(), kNone);
    pi_voice_set(obj(me), 1);             // 4 replaces it
    EXPECT_NE(last(), kNone);
    finish(1);
    pi_voice_set(obj(me), 2);             // idle: a lower priority speaks
    EXPECT_NE(last(), kNone);

    ope_voice_set1(0);                    // operator at 3
    EXPECT_NE(last(), kNone);
    ope_voice_set1(1);                    // equal priority replaces
    EXPECT_NE(last(), kNone);
    ope_voice_set1(5);                    // 2 is dropped
    EXPECT_EQ(last(), kNone);
    ope_voice_set1(4);                    // operator 2 has no line for event 4
    EXPECT_EQ(last(), kNone);
}

TEST_F(Voice, CoolDownOfEvents6To8AndVariants) {
    ObjWork me = make_obj(0, 0, 0);
    pi_voice_set(obj(me), 6);
    EXPECT_NE(last(), kNone);
    EXPECT_EQ(Sys->voice_timer, 300);
    finish(1);
    Sys->voice_timer = 1;
    pi_voice_set(obj(me), 7);
    EXPECT_EQ(last(), kNone);
    Sys->voice_timer = 0;
    Sys->game_frames = 2;
    pi_voice_set(obj(me), 9);             // variant 2 of event 9 has no line
    EXPECT_EQ(last(), kNone);
    Sys->game_frames = 3;
    pi_voice_set(obj(me), 8);
    EXPECT_EQ(last(), (Req{1, 1203}));
    finish(1);
    Sys->voice_timer = 0;
    Sys->game_frames = 11;            // 8 frames later: the same variant
    pi_voice_set(obj(me), 8);
    EXPECT_EQ(last(), (Req{1, 1203}));
}

TEST_F(Voice, CampaignSharesTheTwoChannelsBySpeakerAndPriority) {
    Sys2->game_kind = 2;
    Sys->face_no[0] = 3;
    Sys->face_no[1] = 4;
    Sys->face_no[2] = 6;
    ObjWork& a = speaker_unit(0, 1, 0);   // CPU units speak in the campaign
    ObjWork& b = speaker_unit(1, 1, 1);
    ObjWork& c = speaker_unit(2, 1, 2);
    pi_voice_set(obj(a), 0);
    EXPECT_EQ(last().first, 1);           // equal priorities go to channel 1
    pi_voice_set(obj(b), 0);
    EXPECT_EQ(last().first, 0);
    EXPECT_EQ(last(), kNone);
    pi_voice_set(obj(c), 0);              // 3 is not above 3
    EXPECT_EQ(last(), kNone);
    pi_voice_set(obj(c), 1);              // 4 replaces channel 1 (the tie goes to 1)
    EXPECT_EQ(last(), (Req{1, 1500}));
    pi_voice_set(obj(a), 1);              // pilot 3 lost its channel: 0 has priority 3 < 4
    EXPECT_EQ(last(), (Req{0, 1200}));
    Sys2->voice_mute[2] = 1;
    finish(0);
    finish(1);
    pi_voice_set(obj(c), 1);
    EXPECT_EQ(last(), kNone);
}

TEST_F(Voice, ScriptedCampaignLineAlwaysPlays) {
    Sys2->game_kind = 2;
    Sys2->voice_stream[0] = 9;  // channel 0: speaker 9 at priority 20
    Sys2->voice_stream[2] = 20;
    Sys2->voice_stream[1] = 5;
    Sys2->voice_stream[3] = 30;
    qs_w.ch[0].status = qs_w.ch[1].status = 1;
    EXPECT_EQ(CpSnd_stream_mono_req2(g_speakers, 8, 1), 0);   // key 9 speaks on channel 0
    EXPECT_EQ(last(), (Req{0, 1801}));
    EXPECT_EQ(Sys2->voice_stream[2], 7);
    EXPECT_EQ(CpSnd_stream_mono_req2(g_speakers, 3, 0), 0);   // lower priority: 7 < 30
    finish(1);
    EXPECT_EQ(CpSnd_stream_mono_req2(g_speakers, 3, 0), 0);   // the channel already speaking for key 4
    EXPECT_EQ(CpSnd_stream_mono_req2(g_speakers, 5, 0), 1);   // idle channel 1 was forgotten: 0 < 7
}

}  // namespace
