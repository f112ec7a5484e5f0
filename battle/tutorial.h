// The tutorial of the attract loop: a battle of four units on stage 0 or 12
// (by turns) whose pad words come from recorded input streams, steered frame
// by frame by a byte-code script that pauses the battle, opens and closes the
// lesson windows (battle/tutorial_window.*), plays voice lines and keeps or
// lets go the side gauges. docs/tutorial.md describes the script.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

// One recorded-input player: the next entry, the updates left of the current
// entry and the pad word it gives.
struct TutoReplayRec {
    const u16* rp_stream;   // null: idle
    u16 rp_count;
    u16 rp_word;
};

// The interpreter record, cleared at the start of each showing.
struct TutoWorkRec {
    u8 started;        // 0 until the script's first instruction is read
    s8 stopped;        // set by STOP: the script is never read again
    const u8* pc;      // next byte of the script
    s16 wait_count;    // count-down of the running WAIT
    s8 paused;         // 1 while the battle is frozen for an explanation
    u8 last_op;        // the opcode that ended the last reading (0 WAIT, 255 STOP)
    u8 kill_mask;      // window close bits of this update (KILL)
    s8 gauge_live;     // 1 lets the side gauges run down, 0 refills them
    u16 pad_word;      // the pad-picture stream's word of this frame
    s8 lines;          // text-box height in lines (2 or 3)
    TutoReplayRec unit_replay[5];
    TutoReplayRec pad_replay;
};
extern TutoWorkRec TutoWork;

// ---- data ----------------------------------------------------------------------
constexpr int kTutoDataSize = 697;
extern const u8 TutoData[kTutoDataSize];
// Bytes of each instruction 0 to 34, the opcode included (used to skip blocks).
constexpr int kTutoOpcodes = 35;
extern const s8 inst_size_tbl[kTutoOpcodes];
// The recorded input streams: 0 to 26 drive units, 27 to 34 the pad picture.
constexpr int kTutoStreams = 35;
extern const u16* const tuto_input_tbl[kTutoStreams];
// Unit records 0 to 3: unit type, side, variant, weapon set, difficulty value.
extern const u8 tuto_kx_data[4][5];

// Opcodes.
enum TutoOp : u8 {
    kTuWait = 0x00, kTuPause, kTuResume, kTuText, kTuKill, kTuFrame, kTuHeading, kTuPadPic, kTuMark,
    kTuVoice, kTuOpeVoice, kTuReplay, kTuReplayCut, kTuPadReplay, kTuPadCut,
    kTuWarn = 0x10, kTuBlink, kTuGauge0Low, kTuGauge0Full, kTuGauge1Low, kTuGauge1Full, kTuLiveOn, kTuLiveOff,
    kTuSpawnNow, kTuModel, kTuEnd, kTuLines,
    kTuIfSpace = 0x20, kTuIfGround, kTuIfLang,
    kTuEndif = 0x80, kTuStop = 0xff,
};

// ---- the attract loop's scene ------------------------------------------------------
// Sets up the next showing and queues its loads.
void TutoDemoBgLoad();
// Unit records and battle fields of the showing.
void TutoGameKXTypeSet();
// One frame of the showing; 1 on the frame it is over.
s32 Tutorial();
s32 tutorial_init();
s32 tutorial_main();

// ---- the script ----------------------------------------------------------------------
void TutoWorkInit();
// Before every tutorial battle update: clears the close bits, runs the script.
void TutoCtrlWrap();
void TutoCtrl(TutoWorkRec* t);
void tuto_data_move(TutoWorkRec* t);
void tuto_data_read(TutoWorkRec* t);
// From the byte after a false condition: the matching ENDIF, or the script's
// end when there is none.
const u8* goto_endif(const u8* p);
// 0: the battle is frozen (PAUSE); else: the gauges run down (LIVEON).
s32 TutoGameFlagCheck(s32 which);
// The close bits of this update that the window's bits share.
s8 TutoKillCk(s32 bits);

// ---- recorded input ---------------------------------------------------------------------
// The unit's pad word of this update (the unit driver's pad step).
void TutoReplay(PlWork* unit);
// The pad picture's word of this frame.
void perif_replay();
u16 tuto_replay_sub(TutoReplayRec* r);
u16 tuto_replay_i_cnv(u16 entry);
void tuto_replay_set(TutoReplayRec* r, s32 stream);
void tuto_replay_cut(TutoReplayRec* r);

// ---- the windows (battle/tutorial_window.cpp) ----------------------------------------
ObjWork* TutoWorkSet(s32 type, s32 param, s32 lines, s32 close_bits);
