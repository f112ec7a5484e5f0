// The tutorial's set-up, step machine, script interpreter and recorded-input
// players.
#include "battle/tutorial.h"

#include <cstring>

#include "battle/game_body.h"
#include "battle/game_setup.h"
#include "demo/backgrounds.h"
#include "demo/battle_loads.h"
#include "engine/fade.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_control.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/work.h"
#include "world/work_trans.h"

// The one record shared by the script, the input players and the windows. tutorial_init clears it,
// TutoCtrlWrap runs the script on it, TutoReplay and perif_replay step the players in it, and the
// windows read kill_mask through TutoKillCk and pad_word directly.
TutoWorkRec TutoWork;

namespace {

// Below this progress value the script is not read, and tutorial_main does not start its fade-out.
constexpr s8 kProgressOpening = 106;
constexpr u32 kClassStages = 0x20E00;   // 9, 10, 11, 17
constexpr u32 kSpaceStages = 0x1F000;   // 12 to 16
constexpr s8 kGroundStage = 0, kSpaceStage = 12;
constexpr f32 kSpaceCentre = 968.0f;
// How a stream ends: an entry of length 0 wraps the count to 0xffff on its first update, and after
// 64 updates the count is 0xffc0. The next call of tuto_replay_sub then cuts the player.
constexpr u16 kStreamEnded = 0xffc0;
// Window types opened by the script.
enum : s32 { kWinText, kWinBox, kWinHeading, kWinPad, kWinMarker, kWinWarn, kWinBlink, kWinModel };

// The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and more
// is undefined.
bool stage_in(u32 mask, s32 stage) { return stage >= 0 && stage < 32 && ((mask >> stage) & 1); }

const u8* script_end() { return TutoData + kTutoDataSize; }

// The operand byte at p, 0 past the script's end.
u8 operand(const u8* p) { return p < script_end() ? *p : 0; }

// Skips a false condition's block: pc is left on its ENDIF.
void skip_block(TutoWorkRec* t) { t->pc = goto_endif(t->pc); }

// Only gauge_now drops, and to 1 rather than 0. gauge_shown keeps its value here, whereas
// gauge_full sets both at once.
void gauge_low(s32 side) {
    Sys->gauge_hold[side] = 16;
    Sys->gauge[side].gauge_now = 1;
}

void gauge_full(s32 side) {
    SideGauge& g = Sys->gauge[side];
    g.gauge_shown = g.gauge_now = g.gauge_full;
}

using StepFn = s32 (*)();
const StepFn tutorial_jmp[2] = {tutorial_init, tutorial_main};

}  // namespace

// ---- set-up ----------------------------------------------------------------------------

void TutoDemoBgLoad() {
    // The order matters: PlWorkInit runs before TutoGameKXTypeSet fills the unit records, and the
    // load lists are written before Game_Battle_load is called. The tutorial flag is up only
    // during this set-up; Tutorial raises it again around each frame.
    system_work_clear_from(kSysBlockGame);
    Sys->tutorial = 1;
    Sys2->game_kind = 0;
    Sys2->stage_flags = 3;
    Sys2->menu_arg1 = 1;
    Sys2->menu_arg2 = 1;
    Sys2->menu_arg0 = 0;
    Sys2->local_slot = 0;
    PlayerWorkInit();
    PlWorkInit();
    TutoGameKXTypeSet();
    Init_stage_work();
    Game_Battle_load();
    SndLoad();
    Sys->tutorial = 0;
}

void TutoGameKXTypeSet() {
    SystemWork& s = *Sys;
    // Flips on each call, so showings alternate: from 0 it becomes 1 and picks the space stage,
    // and the next call goes back to the ground stage.
    s.tuto_set = s8(s.tuto_set == 0 ? 1 : 0);
    if (s.tuto_set == 0) {
        s.stage_no = kGroundStage;
    } else {
        s.stage_no = kSpaceStage;
        s.space_centre[0] = kSpaceCentre;
        s.space_centre[1] = 0.0f;
        s.space_centre[2] = kSpaceCentre;
    }
    // Stage 0 is in neither mask and stage 12 only in the space mask, so class_flag comes out 0
    // both times and space_stage follows tuto_set. The script's IFSPACE and IFGROUND test
    // space_stage.
    s.class_flag = stage_in(kClassStages, s.stage_no) ? 1 : 0;
    s.space_stage = stage_in(kSpaceStages, s.stage_no) ? 1 : 0;
    s.side_cpu_units[0] = s.side_cpu_units[1] = 0;
    s.side_humans[0] = s.side_humans[1] = 0;
    for (auto& side : s.cpu_slot)
        for (auto& entry : side)
            for (s8& b : entry) b = -1;
    for (s32 r = 0; r < 4; r++) {
        PlWork* u = pl_work(r);
        const u8* row = tuto_kx_data[r];
        u->obj.alive = 0;   // brought in by the tutorial's spawner
        // TutoReplay feeds recorded input only to units whose cpu_pilot is 0.
        u->cfg.cpu_pilot = 0;
        u->cfg.unit_type = row[0];
        u->cfg.team = row[1];
        u->cfg.variant = row[2];
        u->cfg.sub_kind = s8(row[3]);
        u->cfg.unit_level = s8(row[4]);
    }
    // side_humans is still 0 and 0 here, so row 0 is read. The loop further down counts the sides
    // to 2 and 2; counting before this lookup would select row 12 instead.
    const s8* kx = KxEnemyTbl[s.side_humans[0] * 5 + s.side_humans[1]];
    s.side_cpu_units[0] = kx[5];
    s.side_cpu_units[1] = kx[6];
    s.round_rnd = 0;
    // All six load entries are blanked, but only the first four are filled below; the last two
    // stay at type -1.
    for (s32 i = 0; i < 6; i++) {
        s.load_type[i] = -1;
        s.load_var[i] = 0;
        s.load_side[i] = 0;
    }
    for (s32 r = 0; r < 4; r++) {
        const u8* row = tuto_kx_data[r];
        s.side_humans[row[1] & 1]++;
        s.load_type[r] = s8(row[0]);
        s.load_var[r] = s8(row[2]);
        s.load_side[r] = s8(row[1]);
    }
    // The showing uses one pair of entries: 0 and 2 on the ground stage, 1 and 3 on the space
    // stage. The first of the pair is set to 0 and the second to -1.
    const s32 kind = s.tuto_set ? 1 : 0;
    s.stage_kind = s8(kind);
    Sys2->pl_unit[kind] = Sys2->pl_weapon[kind] = Sys2->pl_variant[kind] = 0;
    Sys2->pl_unit[2 + kind] = Sys2->pl_weapon[2 + kind] = Sys2->pl_variant[2 + kind] = -1;
    KX_TRACE("tutorial set-up: stage %d", s.stage_no);
}

// ---- the step machine ----------------------------------------------------------------------

s32 Tutorial() {
    // The flag is raised only for the length of this call. A step2 of 2 or more runs nothing and
    // reports the showing as not over.
    Sys->tutorial = 1;
    const s32 done = Sys->step2 < 2 ? tutorial_jmp[Sys->step2]() : 0;
    Sys->tutorial = 0;
    return done;
}

s32 tutorial_init() {
    SystemWork& s = *Sys;
    s.step2 = 1;
    s.step3 = 0;
    s.step4 = s.step5 = s.step6 = s.step7 = 0;
    Sys2->game_kind = 0;
    Sys2->menu_arg1 = 1;
    Sys2->menu_arg2 = 1;
    Sys2->menu_arg0 = 0;
    Sys2->local_slot = 0;
    WorkInitAll();
    TutoWorkInit();
    return 0;
}

s32 tutorial_main() {
    SystemWork& s = *Sys;
    switch (s.step3) {
    case 0:
        if (BgLoadStatus()) return 0;
        s.step3 = 1;
        // The script's END sets timer0 to -1, so it has to start from 0 or the fade-out could
        // begin at once.
        s.timer0 = 0;
        [[fallthrough]];
    case 1:
        GameBody();
        // Stepped once a frame without looking at the script's pause, so the pad picture keeps
        // playing while the battle is frozen.
        perif_replay();
        if (Sys2->progress >= kProgressOpening && s.timer0 < 0) {
            s.step3 = 2;
            DemoWhiteFadeStart();
            KX_TRACE("tutorial fades out");
        }
        return 0;
    // The battle keeps running under the fade. On the frame the fade ends everything is torn down
    // and 0 is still returned; the next call reaches the default case and returns 1.
    case 2:
        GameBody();
        perif_replay();
        if (!Fade(1)) return 0;
        s.step3 = 3;
        init_screen();
        WorkInitAll();
        DemoWhiteTeardown();
        return 0;
    default:
        GameTransSet(WhiteBgTrans);
        return 1;
    }
}

// ---- the script ------------------------------------------------------------------------------

void TutoWorkInit() { std::memset(&TutoWork, 0, sizeof TutoWork); }

void TutoCtrlWrap() {
    // Close bits last for a single update. KILL assigns the mask rather than adding to it, so a
    // second KILL before the next WAIT would replace the first.
    TutoWork.kill_mask = 0;
    TutoCtrl(&TutoWork);
}

void TutoCtrl(TutoWorkRec* t) {
    if (Sys2->progress < kProgressOpening) return;
    if (!t->started) {
        t->started = 1;
        t->pc = TutoData;
        tuto_data_read(t);
        // Returns here so that a WAIT met in the first reading is not counted down in the same
        // update.
        return;
    }
    if (!t->stopped) tuto_data_move(t);
}

void tuto_data_move(TutoWorkRec* t) {
    if (t->last_op == kTuStop) return;
    if (t->last_op == kTuWait) {
        // WAIT(15) returns on 15 updates and reads on at the 16th, when the count reaches -1.
        // WAIT(0) reads on at the next update.
        if (--t->wait_count >= 0) return;
    }
    tuto_data_read(t);
}

// Runs instructions until a WAIT, a STOP, an unknown opcode or the script's end, so everything
// between two WAITs happens in one update. pc is already past the opcode when a case starts, and
// each case must advance it by exactly its operand bytes, matching inst_size_tbl.
void tuto_data_read(TutoWorkRec* t) {
    for (;;) {
        // Past the last byte the script has nothing more to say.
        if (!t->pc || t->pc >= script_end()) {
            t->last_op = kTuStop;
            t->stopped = 1;
            return;
        }
        const u8 op = *t->pc++;
        t->last_op = op;
        const u8* a = t->pc;
        switch (op) {
        case kTuWait:
            // High byte first: WAIT(330) is stored as 1 and 74, and 1 * 256 + 74 = 330.
            t->wait_count = s16(operand(a) << 8 | operand(a + 1));
            t->pc += 2;
            return;
        case kTuPause:
            t->paused = 1;
            CpSnd_se_pause(1);
            break;
        case kTuResume:
            t->paused = 0;
            CpSnd_se_pause(0);
            break;
        case kTuText:
            TutoWorkSet(kWinText, operand(a + 1), t->lines, operand(a));
            t->pc += 2;
            break;
        case kTuKill:
            t->kill_mask = operand(a);
            t->pc += 1;
            break;
        case kTuFrame:
            TutoWorkSet(kWinBox, operand(a + 1), t->lines, operand(a));
            t->pc += 2;
            break;
        case kTuHeading:
            TutoWorkSet(kWinHeading, operand(a + 1), t->lines, operand(a));
            t->pc += 2;
            break;
        case kTuPadPic:
            TutoWorkSet(kWinPad, 0, 0, operand(a));
            t->pc += 1;
            break;
        case kTuMark:
            TutoWorkSet(kWinMarker, operand(a + 1), 0, operand(a));
            t->pc += 2;
            break;
        case kTuVoice:
            // The second operand counts from 1 in the script and from 0 in the call: VOICE(1, 1,
            // 85) passes 1, 0, 85.
            CpSnd_stream_mono_req(kaiwa_str_tbl, operand(a), operand(a + 1) - 1, operand(a + 2));
            t->pc += 3;
            break;
        case kTuOpeVoice:
            CpSnd_stream_mono_req(ope_str_tbl, 0, operand(a), operand(a + 1));
            t->pc += 2;
            break;
        case kTuReplay:
            // A slot of 5 or more is ignored, yet its operands are still consumed so that the
            // reading stays in step.
            if (operand(a) < 5) tuto_replay_set(&t->unit_replay[operand(a)], operand(a + 1));
            t->pc += 2;
            break;
        case kTuReplayCut:
            if (operand(a) < 5) {
                tuto_replay_cut(&t->unit_replay[operand(a)]);
                // Releases the unit's buttons at once instead of leaving them held until
                // TutoReplay next runs for it.
                pl_work(operand(a))->pad.held = 0;
            }
            t->pc += 1;
            break;
        case kTuPadReplay:
            tuto_replay_set(&t->pad_replay, operand(a));
            t->pc += 1;
            break;
        case kTuPadCut:
            tuto_replay_cut(&t->pad_replay);
            t->pad_word = 0;
            break;
        case kTuWarn:
            TutoWorkSet(kWinWarn, 0, 0, operand(a));
            t->pc += 1;
            break;
        case kTuBlink:
            TutoWorkSet(kWinBlink, 0, 0, operand(a));
            t->pc += 1;
            break;
        case kTuGauge0Low: gauge_low(0); break;
        case kTuGauge0Full: gauge_full(0); break;
        case kTuGauge1Low: gauge_low(1); break;
        case kTuGauge1Full: gauge_full(1); break;
        case kTuLiveOn: t->gauge_live = 1; break;
        case kTuLiveOff: t->gauge_live = 0; break;
        case kTuSpawnNow: EmKxSetTimer[0] = 0; break;
        case kTuModel:
            TutoWorkSet(kWinModel, operand(a + 1), 0, operand(a));
            t->pc += 2;
            break;
        case kTuEnd:
            // Only signals tutorial_main; the script reads on to its closing WAIT, PAUSE and STOP.
            Sys->timer0 = -1;
            KX_TRACE("tutorial script: END");
            break;
        case kTuLines:
            t->lines = s8(operand(a));
            t->pc += 1;
            break;
        case kTuIfSpace:
            if (!Sys->space_stage) skip_block(t);
            break;
        case kTuIfGround:
            if (Sys->space_stage) skip_block(t);
            break;
        case kTuIfLang: {
            const u8 mask = operand(a);
            // The mask byte has to be passed before skip_block, which scans from pc and would take
            // it for an opcode.
            t->pc += 1;
            const s32 lang = Sys->language;
            // Bit n stands for language n: mask 28 holds bits 2, 3 and 4. A language outside 0 to
            // 7 counts as a false condition.
            if (lang < 0 || lang > 7 || !((mask >> lang) & 1)) skip_block(t);
            break;
        }
        case kTuEndif: break;
        case kTuStop:
            t->stopped = 1;
            return;
        default:
            return;   // no instruction: the reading ends past it
        }
    }
}

// Walks whole instructions by their sizes, so an operand equal to the ENDIF byte is not mistaken
// for one. Each nested IF raises depth and its ENDIF lowers it; the ENDIF met at depth 0 is the
// match.
const u8* goto_endif(const u8* p) {
    const u8* const end = script_end();
    s32 depth = 0;
    while (p && p < end) {
        const u8 b = *p;
        if (b == kTuEndif) {
            if (depth == 0) return p;
            depth--;
            p++;
            continue;
        }
        // A byte that is no instruction, or one of no length, is stepped over
        // alone so that the skip always moves on.
        const s32 size = b < kTutoOpcodes ? inst_size_tbl[b] : 0;
        if (b >= kTuIfSpace && b < kTutoOpcodes) depth++;
        p += size > 0 ? size : 1;
    }
    return end;
}

s32 TutoGameFlagCheck(s32 which) { return which == 0 ? TutoWork.paused : TutoWork.gauge_live; }

s8 TutoKillCk(s32 bits) { return s8(TutoWork.kill_mask & bits); }

// ---- recorded input ------------------------------------------------------------------------

u16 tuto_replay_i_cnv(u16 entry) {
    // The nine button bits of an entry, 15 to 7, each move down two places to bits 13 to 5: 0x8080
    // gives 0x2020. Bits 6 to 0 hold the length and are dropped here.
    static const u16 bits[9][2] = {{0x8000, 0x2000}, {0x4000, 0x1000}, {0x2000, 0x800}, {0x1000, 0x400}, {0x800, 0x200},
                                   {0x400, 0x100},   {0x200, 0x80},    {0x100, 0x40},  {0x80, 0x20}};
    u16 word = 0;
    for (const auto& b : bits)
        if (entry & b[0]) word |= b[1];
    return word;
}

void tuto_replay_set(TutoReplayRec* r, s32 stream) {
    // A number outside the table leaves the player idle. A count of 0 makes the next
    // tuto_replay_sub load the first entry.
    r->rp_stream = stream >= 0 && stream < kTutoStreams ? tuto_input_tbl[stream] : nullptr;
    r->rp_count = 0;
    r->rp_word = 0;
}

void tuto_replay_cut(TutoReplayRec* r) {
    r->rp_stream = nullptr;
    r->rp_count = 0;
    r->rp_word = 0;
}

// Gives one update's pad word. Low six bits are the entry's length, and bit 6 adds the following
// word to it: 0x8043 followed by 100 holds 0x2000 for 3 + 100 = 103 updates, and the pointer moves
// on by two words.
u16 tuto_replay_sub(TutoReplayRec* r) {
    if (!r->rp_stream) return 0;
    if (r->rp_count == kStreamEnded) {
        tuto_replay_cut(r);
        return 0;
    }
    if (r->rp_count == 0) {
        const u16 e = r->rp_stream[0];
        r->rp_word = tuto_replay_i_cnv(e);
        r->rp_count = u16(e & 63);
        if (e & 64) {
            r->rp_count = u16(r->rp_count + r->rp_stream[1]);
            r->rp_stream += 2;
        } else {
            r->rp_stream += 1;
        }
    }
    const u16 word = r->rp_word;
    r->rp_count = u16(r->rp_count - 1);
    return word;
}

void TutoReplay(PlWork* u) {
    // Cleared first, so a unit that fails the test below, or whose player is idle, ends with no
    // buttons held.
    u->pad.held = 0;
    if (Sys->tutorial && u->cfg.cpu_pilot == 0 && u->cfg.slot < 5)
        u->pad.held = tuto_replay_sub(&TutoWork.unit_replay[u->cfg.slot]);
}

void perif_replay() { TutoWork.pad_word = tuto_replay_sub(&TutoWork.pad_replay); }
