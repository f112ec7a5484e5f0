// The battle-update harness: the whole program's frame (pads, sound, DMA,
// the game task, the draw passes, the GS) around one battle on the generated
// test disc, with scripted pads, a per-update trace and the displayed frames.
//
// The battle enters the game task as a mode function of the harness's own
// that calls GameBody every task frame, the way the play demo and the
// tutorial run their battles; the harness queues the battle's loads first,
// as the briefing screen does, so GameBody's set-up finds them queued.
//
// The trace holds one line per call of the logging stand-ins and of the
// sound, voice, vibration and light requests, "update N" at the start of each
// battle update, and at its end one line per live unit slot:
//   "  unit S act A mode U/L act_u P/Q act_l R/T pos X Y Z yaw W cmd C foot F
//    flags G speed H V boost B rounds M/N"
// (command word, footState, actFlags, horizontal and vertical speed, boost
// gauge, rounds of the main and the sub weapon)
// and one per live effect (EffectTraceLines):
//   "  efct NN sub S phase P ta A tb B req R alpha ..."
// Baselines live in tests/data/<folder> (NAME.trace and NAME_UPDATE.hash with
// a PNG); the first run without a baseline writes it and skips.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/gs_priv.h"
#include "platform/types.h"

struct HarnessUnit {
    s8 type = -1;       // unit type; -1 the slot is empty
    u8 variant = 0;     // main weapon set
    u8 sub_kind = 0;    // sub-weapon kind
    u8 team = 0;
    u8 cpu = 0;         // 1 CPU pilot
};

// Where in a battle update a scripted call runs: after the units moved (where
// the weapon code of the units spawns, before the move lists), in the hit
// pass (after the move lists), at the end of the update (after the camera),
// or at its start (before anything of the update runs).
enum class HarnessPoint : u8 { kUnitMove, kHitPass, kUpdateEnd, kUpdateStart, kSetUp };
// kSetUp (update 1 only): in the battle set-up once the stage is set, before
// the units' first move, where the mission spawner writes its units.
struct HarnessCall {
    u32 update;                 // battle update (1 the first)
    HarnessPoint at;
    std::function<void()> fn;
};

struct HarnessConfig {
    u8 stage = 0;
    bool space = false;
    // The stage's props and ambient effects (StageSet). Off, the battle's
    // stage_flags carry bits 0 and 1 (no stage objects, no ambient
    // particles), so runs about other things keep a bare stage.
    bool stage_objects = false;
    bool sixty_hz = true;
    HarnessUnit units[5];
    // Calls made at chosen updates (a spawner, a camera ...).
    std::vector<HarnessCall> calls;
    // Input script text (docs/input.md) whose frame 0 is the frame of the
    // battle's first update; the pads give nothing during the set-up.
    std::string script;
    // Each side's gauge_now once the set-up is done (-1 leaves it), so a
    // scripted fight is short while the decisive hit stays a real one.
    s16 gauge_now[2] = {-1, -1};
    // SystemWork2's game kind of the battle (1: CPU units enter like humans).
    s8 game_kind = 0;
    // The round's CPU units as the battle set-up tables choose them (per side
    // up to four {unit type, variant}, -1 none; their models are loaded) and
    // each side's CPU places; used when cpu_units is set.
    bool cpu_units = false;
    s8 cpu_slot[2][4][2] = {{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    s8 side_cpu_units[2] = {0, 0};
    // Once the battle is decided, run the battle end (GameClear) as the game
    // flows do; off, the battle body keeps running with its result set.
    bool battle_end = false;
    // Runs after the slot configuration, before the battle's loads are
    // queued: a flow's own set-up (the campaign's mission set-up).
    std::function<void()> before_loads;
    // Outside the campaign: the units' sound packs loaded behind the battle's
    // loads through the sound loader (`SndLoad`), so each unit's own sounds
    // play from its bank. Off, a free battle loads none (the runs written
    // before the option keep their traces); the campaign's battle body loads
    // them itself.
    bool unit_sounds = false;
};

// Sets a side's gauge_now (the hook the harness applies after the set-up;
// flows that run their own set-up call it when their battle's set-up is done).
// The older space runs (spacecore, spacetype) written while the
// harness put the battle centre at the origin keep it there from update 1 on
// (it then follows the units).
void harness_hold_origin_centre(HarnessConfig& c);
void harness_set_gauge_now(int side, s16 value);

class BattleHarness {
public:
    // Resets the machine, builds the test disc and runs frames until the
    // battle's first update is about to run (GameBody's set-up done).
    void start(const HarnessConfig& config);
    // Runs main-thread frames until `n` battle updates have run in all.
    void run_updates(u32 n);
    // One main-thread frame.
    void frame();
    // Battle updates run so far.
    u32 updates() const { return updates_; }
    // Runs one more frame and returns the picture shown then, the frame the
    // task drew in the frame of the last update.
    GsPicture shown_after_next_frame();
    void stop();
    ~BattleHarness();
    void count_update() { updates_++; }

    std::vector<std::string> trace;

private:
    u32 updates_ = 0;
    bool started_ = false;
};

// The updates (from the "update N" lines of a run's trace) of every line that
// holds `part`, once per such line, from update `from` on.
std::vector<u32> harness_updates_with(const std::vector<std::string>& trace, const std::string& part, u32 from = 0);

// Hash of a picture: gs_picture_hash (platform/gs_priv.h).
u64 harness_picture_hash(const GsPicture& pic);
// The lines of update `n`'s block of a trace (without its "update N" line).
std::vector<std::string> harness_update_block(const std::vector<std::string>& trace, u32 n);
// Compares a trace with tests/data/AREA/NAME.trace; on a difference the
// failure names the first differing line and writes NAME.actual.trace. With
// no baseline it writes one and returns false (the caller skips).
bool harness_compare_trace(const std::vector<std::string>& trace, const char* name, const char* area = "battle/flow");
