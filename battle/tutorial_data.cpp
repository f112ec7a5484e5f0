// The tutorial's script, its instruction sizes and its unit list.
#include "battle/tutorial.h"


// Instruction spellings of the script below.
#define WAIT(n) kTuWait, u8((n) >> 8), u8((n) & 0xff)
// Each spelling expands to its opcode byte and then its operands. A new instruction needs matching
// changes in the TutoOp list, in the cases of tuto_data_read and in inst_size_tbl, or reading and
// block skipping fall out of step.
#define PAUSE kTuPause
#define RESUME kTuResume
// The close bits come first and the number second; the reader hands them to TutoWorkSet the other
// way round.
#define TEXT(bits, no) kTuText, bits, no
// The bits add up: KILL(53) is 1 + 4 + 16 + 32 and closes text, box, heading and pad picture;
// KILL(117) adds 64 for the marker or model.
#define KILL(bits) kTuKill, bits
#define FRAME(bits, p) kTuFrame, bits, p
#define HEADING(bits, no) kTuHeading, bits, no
#define PADPIC(bits) kTuPadPic, bits
#define MARK(bits, no) kTuMark, bits, no
#define VOICE(ch, sp, line) kTuVoice, ch, sp, line
#define OPEVOICE(sp, line) kTuOpeVoice, sp, line
// The slot must be below 5 to have an effect, and a stream number outside tuto_input_tbl leaves
// that unit's player idle.
#define REPLAY(slot, s) kTuReplay, slot, s
#define REPLAYCUT(slot) kTuReplayCut, slot
#define PADREPLAY(s) kTuPadReplay, s
#define WARN(bits) kTuWarn, bits
#define BLINK(bits) kTuBlink, bits
#define GAUGE0LOW kTuGauge0Low
#define GAUGE0FULL kTuGauge0Full
#define GAUGE1LOW kTuGauge1Low
#define GAUGE1FULL kTuGauge1Full
#define LIVEON kTuLiveOn
#define LIVEOFF kTuLiveOff
#define SPAWNNOW kTuSpawnNow
#define MODEL(bits, no) kTuModel, bits, no
// Starts the end of the showing but not of the reading; STOP is what ends the script.
#define END kTuEnd
// The value stays in force until the next LINES, and each text, box or heading copies it on
// opening. A lesson that sets 3 therefore has to set 2 again before the next one.
#define LINES(n) kTuLines, n
// There is no else, so a choice between stages is written as two blocks, one IFGROUND and one
// IFSPACE, each closed by its own ENDIF.
#define IFSPACE kTuIfSpace
#define IFGROUND kTuIfGround
#define IFLANG(mask) kTuIfLang, mask
#define ENDIF kTuEndif
#define STOP kTuStop


// One line a lesson, each from a PAUSE to the next. Close bits: 1 text,
// 2 warning and blinking pictures, 4 text box, 16 heading, 32 pad picture,
// 64 marker and model. Language masks: 28 German, Italian, Spanish; 16
// Spanish; 12 German, Italian (their texts take three lines).
const u8 TutoData[] = {
    LINES(2), LIVEOFF, WAIT(30), VOICE(1, 1, 85), WAIT(60), IFGROUND, REPLAY(0, 0), ENDIF, IFSPACE, REPLAY(0, 26), ENDIF, WAIT(330),
    PAUSE, REPLAYCUT(0), FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 5), HEADING(16, 4), PADREPLAY(27), WAIT(240), KILL(53), RESUME, WAIT(60), IFGROUND, REPLAY(0, 1), ENDIF, IFSPACE, REPLAY(0, 20), ENDIF, WAIT(80),
    PAUSE, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 6), HEADING(16, 5), PADREPLAY(28), MARK(64, 2), WAIT(240), KILL(117), RESUME, WAIT(120),
    PAUSE, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 7), HEADING(16, 5), PADREPLAY(29), MARK(64, 2), WAIT(240), KILL(117), REPLAYCUT(0), RESUME, WAIT(30), SPAWNNOW, IFGROUND, REPLAY(0, 17), ENDIF, IFSPACE, REPLAY(0, 25), ENDIF, WAIT(160),
    PAUSE, IFLANG(28), LINES(3), ENDIF, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 20), HEADING(16, 5), PADREPLAY(34), WAIT(240), KILL(1), TEXT(1, 21), MODEL(64, 3), IFLANG(28), LINES(2), ENDIF, WAIT(240), KILL(117), REPLAYCUT(0), RESUME, WAIT(60), SPAWNNOW, WAIT(20), REPLAY(2, 6), VOICE(1, 1, 30), WAIT(40), REPLAY(0, 2), WAIT(15),
    PAUSE, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 8), HEADING(16, 6), PADREPLAY(30), MARK(64, 0), WAIT(240), KILL(117), REPLAYCUT(0), RESUME, WAIT(30), VOICE(1, 1, 56), WAIT(120), BLINK(2),
    PAUSE, FRAME(4, 0), WAIT(15), TEXT(1, 19), HEADING(16, 6), WAIT(60), OPEVOICE(1, 107), WAIT(80), VOICE(1, 1, 116), WAIT(100), KILL(119), RESUME, SPAWNNOW, WAIT(10), REPLAY(4, 7), WAIT(45), VOICE(1, 1, 7), IFGROUND, REPLAY(0, 3), ENDIF, IFSPACE, REPLAY(0, 18), ENDIF, WAIT(40),
    PAUSE, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 9), HEADING(16, 7), PADREPLAY(31), MARK(64, 1), WAIT(240), KILL(117), RESUME, WAIT(120), VOICE(1, 1, 57), IFSPACE, SPAWNNOW, WAIT(10), REPLAY(2, 19), ENDIF, WAIT(140), WARN(2), WAIT(40), IFGROUND, REPLAY(2, 8), ENDIF, WAIT(10), VOICE(1, 1, 21), REPLAY(0, 4), WAIT(30),
    PAUSE, IFLANG(16), LINES(3), ENDIF, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 10), HEADING(16, 8), PADREPLAY(32), MARK(64, 4), WAIT(240), KILL(1), TEXT(1, 11), WAIT(240), KILL(117), RESUME, IFLANG(16), LINES(2), ENDIF, WAIT(120), KILL(2), SPAWNNOW, WAIT(30), REPLAY(0, 5), REPLAY(1, 11), REPLAY(2, 9), REPLAY(3, 10), WAIT(60),
    PAUSE, FRAME(4, 0), PADPIC(32), WAIT(15), TEXT(1, 12), HEADING(16, 9), PADREPLAY(33), MARK(64, 3), VOICE(1, 1, 91), WAIT(30), VOICE(0, 9, 57), WAIT(210), KILL(117), RESUME, WAIT(60),
    PAUSE, FRAME(4, 0), WAIT(15), TEXT(1, 13), HEADING(16, 10), MODEL(64, 0), WAIT(240), KILL(85), RESUME, WAIT(30), LIVEON, VOICE(1, 1, 11), WAIT(10), REPLAY(0, 2), REPLAY(3, 12), WAIT(70), MODEL(64, 1), WAIT(10),
    PAUSE, FRAME(4, 0), WAIT(15), TEXT(1, 14), HEADING(16, 11), WAIT(240), KILL(65), TEXT(1, 16), GAUGE1LOW, MARK(64, 5), WAIT(240), KILL(85), GAUGE1FULL, RESUME, IFGROUND, REPLAY(3, 13), ENDIF, IFSPACE, REPLAY(3, 21), ENDIF, IFGROUND, REPLAY(1, 14), ENDIF, IFSPACE, REPLAY(1, 24), ENDIF, WAIT(30), VOICE(0, 9, 5), IFGROUND, WAIT(80), ENDIF, IFSPACE, WAIT(120), ENDIF, MODEL(64, 2), WAIT(10),
    PAUSE, IFLANG(12), LINES(3), ENDIF, FRAME(4, 0), WAIT(15), TEXT(1, 15), HEADING(16, 11), WAIT(240), KILL(65), TEXT(1, 17), GAUGE0LOW, MARK(64, 6), WAIT(240), KILL(65), TEXT(1, 18), GAUGE0FULL, WAIT(240), KILL(21), RESUME, IFLANG(12), LINES(2), ENDIF, WAIT(60), IFGROUND, REPLAY(0, 15), REPLAY(3, 16), ENDIF, IFSPACE, REPLAY(0, 22), REPLAY(3, 23), ENDIF, VOICE(1, 1, 8), WAIT(20), VOICE(0, 9, 70), WAIT(20), END, WAIT(4),
    PAUSE, STOP,
};
// kTutoDataSize also fixes where script_end lies, so any change in the script's length has to be
// carried into that constant.
static_assert(sizeof TutoData == kTutoDataSize);

// Indexed by opcode, with the opcode byte counted: WAIT is 3 and VOICE is 4. Entries 28 to 31 are
// 0 because no instruction has those values, and goto_endif steps over such a byte alone. ENDIF
// and STOP lie beyond the table; goto_endif tests for ENDIF before the lookup and takes STOP as
// one byte long.
const s8 inst_size_tbl[kTutoOpcodes] = {3, 1, 1, 3, 2, 3, 3, 2, 3, 4, 3, 3, 2, 2, 1, 2, 2, 2,
                                        1, 1, 1, 1, 1, 1, 1, 3, 1, 2, 0, 0, 0, 0, 1, 1, 2};

// The second column puts records 0 and 1 on side 0 and records 2 and 3 on side 1, which is how
// TutoGameKXTypeSet arrives at two units a side.
const u8 tuto_kx_data[4][5] = {{0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {4, 1, 0, 0, 0}, {5, 1, 0, 0, 0}};
