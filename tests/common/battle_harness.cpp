/*
 * Runs one battle inside the emulated console and records what happens as lines of text. Starting
 * resets the machine, copies the configuration into variables local to this source, installs the
 * pad backend and the trace hooks, and gives task 0 a body that loads and then runs the battle.
 * From there the caller steps main-thread frames while the engine calls back through the hooks,
 * which append to the running harness's trace. The hooks are plain functions that find the harness
 * through a shared pointer, so one harness runs at a time and must be stopped to unhook it. The
 * helpers at the end work on a finished trace.
 */
#include "tests/common/battle_harness.h"
#include "tests/common/golden_store.h"

#include "demo/battle_loads.h"

#include "unit/ground/pl_type.h"

#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "battle/game_body.h"
#include "battle/game_clear.h"
#include "battle/stage_work.h"
#include "engine/game_task.h"
#include "engine/gmath.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "host/input.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/cd.h"
#include "platform/demohost.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "services/unit_loaders.h"
#include "tests/common/test_disc.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/view_work.h"
#include "tests/common/test_paths.h"

namespace {

// The harness the hooks write to. It is null outside a run, and the trace hooks then return
// without recording.
BattleHarness* active = nullptr;

// The input script, counted from the first frame of the battle: nothing is
// pressed until the harness arms it once the set-up is done.
class HarnessInput : public InputBackend {
public:
    explicit HarnessInput(InputScript s) : script_(std::move(s)) {}
    void poll(int port, u32 read_no, KxPadInput* in) override {
        if (!armed || port < 0 || port > 1) return;
        // Each port takes the read number of its first armed poll as its own frame 0. If that
        // number is 412, read 415 plays script frame 3.
        if (base_[port] == kUnset) base_[port] = read_no;
        input_script_state(script_, port, read_no - base_[port], in);
    }
    bool armed = false;

private:
    static constexpr u32 kUnset = ~0u;
    InputScript script_;
    u32 base_[2] = {kUnset, kUnset};
};
// Not owned: the installed input backend owns the object. The pointer is kept so the pads can be
// armed after the set-up, and stop() clears it.
HarnessInput* harness_input = nullptr;
// A copy, because the task and the hooks read it on later frames, when the caller's object may be
// gone.
HarnessConfig config;
std::string pending_calls;

// Writes the gathered call names as one line. Whoever adds another kind of line calls this first,
// so the calls stay ahead of what followed them.
void flush_calls() {
    if (!active || pending_calls.empty()) return;
    active->trace.push_back("  calls" + pending_calls);
    pending_calls.clear();
}

void run_calls(HarnessPoint at) {
    // The counter goes up at the very end of an update, so the one in progress is the count plus
    // one. During the first update, and the set-up before it, the count is 0 and calls marked
    // update 1 match.
    const u32 update = active->updates() + 1;
    for (const HarnessCall& c : config.calls)
        if (c.update == update && c.at == at) c.fn();
}

void sink(TraceKind kind, const char* text) {
    if (!active) return;
    if (kind == TraceKind::kCall) {
        const std::string name = text;
        if (name == "game_move_sub" || name == "game_move_sub_tuto") {
            // Calls made since the last update ended are written before the new heading, so they
            // stay in the previous block.
            flush_calls();
            active->trace.push_back("update " + std::to_string(active->updates() + 1) +
                                    (name == "game_move_sub_tuto" ? " tutorial" : ""));
            // Runs after the heading is pushed, so anything these calls trace falls inside the new
            // update's block.
            run_calls(HarnessPoint::kUpdateStart);
            return;
        }
        pending_calls += " " + name;
        // The units have moved when the stage moves; the hit pass follows the
        // move lists.
        if (name == "Stage_move") run_calls(HarnessPoint::kUnitMove);
        if (name == "HitCheck") run_calls(HarnessPoint::kHitPass);
        if (name == "StageSet") run_calls(HarnessPoint::kSetUp);
        return;
    }
    flush_calls();
    active->trace.push_back(std::string("  ") + text);
}

void unit_lines();

// The battle's mode function: the battle body every task frame; with
// `battle_end`, once the body has decided the battle, the battle end from its
// first step, as the game flows go on.
bool clearing = false;
void harness_battle() {
    if (clearing) {
        GameClear();
        return;
    }
    // GameBody comes first in the condition, so it runs every frame even when battle_end is off.
    // Once it reports the end, the steps are cleared here and GameClear takes over from the next
    // task frame.
    if (GameBody() && config.battle_end) {
        Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
        clearing = true;
    }
}
// While the start-up loads run: nothing.
void harness_idle() {}

// The slot configuration: what the selection screens and the round start
// write before a battle.
void configure() {
    Sys->stage_no = s8(config.stage);
    Sys2->stage_flags = config.stage_objects ? 0 : 3;
    Sys->space_stage = config.space ? 1 : 0;
    Sys->stage_kind = config.space ? 1 : 0;
    // -1 marks a free entry. The loops below fill the list from the front, and `loads` counts the
    // entries taken.
    for (int i = 0; i < 6; i++) Sys->load_type[i] = Sys->load_var[i] = Sys->load_side[i] = -1;
    for (int i = 0; i < 4; i++) {
        Sys->face_no[i] = 0;
        Sys2->pl_side[i] = -1;
    }
    for (int i = 0; i < 8; i++) Sys2->pl_unit[i] = Sys2->pl_variant[i] = Sys2->pl_weapon[i] = -1;
    Sys->side_humans[0] = Sys->side_humans[1] = 0;
    int loads = 0;
    u8 entry = 0;
    for (int slot = 0; slot < 5; slot++) {
        const HarnessUnit& h = config.units[slot];
        PlWork* u = pl_work(slot);
        if (h.type < 0) continue;
        u->cfg.unit_type = u8(h.type);
        u->cfg.variant = h.variant;
        u->cfg.sub_kind = s8(h.sub_kind);
        u->cfg.team = h.team;
        u->cfg.cpu_pilot = h.cpu;
        u->obj.alive = 1;
        // What the CPU spawner leaves: the unit placed about the stage centre,
        // entered at once (free battles enter CPU units from the stage tables).
        if (h.cpu) {
            // Slots stand 40 apart in x and the teams 600 apart in z, with yaws half a turn apart.
            // A CPU unit in slot 1 of team 0 gets x 928 and z 668; one in slot 3 of team 1 gets x
            // 1008 and z 1268.
            u->obj.pos[0] = 968.0f + 40.0f * f32(slot - 2);
            u->obj.pos[2] = 968.0f + (h.team ? 300.0f : -300.0f);
            u->obj.pos[3] = 1.0f;
            u->obj.ang[1] = h.team ? 0x8000 : 0;
            u->app_kind = 15;
        }
        // Units with the same type, variant and team share one load entry. The casts match those
        // used when storing, so the comparison sees equal values.
        bool seen = false;
        for (int i = 0; i < loads; i++)
            seen |= Sys->load_type[i] == h.type && Sys->load_var[i] == s8(h.variant) && Sys->load_side[i] == s8(h.team);
        // The list holds six entries. The five slots can take at most five, so the limit matters
        // once the CPU lists below add theirs.
        if (!seen && loads < 6) {
            Sys->load_type[loads] = h.type;
            Sys->load_var[loads] = s8(h.variant);
            Sys->load_side[loads] = s8(h.team);
            loads++;
        }
        // Only human units in slots 0 to 3 are entered here, as pl_side has four places.
        if (!h.cpu && slot < 4) {
            const int kind = config.space ? 1 : 0;
            Sys2->pl_side[slot] = s8(h.team);
            // Each slot has a pair of entries, ground first and space second: slot 2 in a space
            // battle uses index 5.
            Sys2->pl_unit[2 * slot + kind] = h.type;
            Sys2->pl_variant[2 * slot + kind] = s8(h.variant);
            Sys2->pl_weapon[2 * slot + kind] = s8(h.sub_kind);
            Sys->side_humans[h.team & 1]++;
            // One bit per human slot: humans in slots 0 and 2 give an entry mask of 5.
            entry |= u8(1 << slot);
        }
    }
    if (config.cpu_units) {
        for (int side = 0; side < 2; side++) {
            Sys->side_cpu_units[side] = config.side_cpu_units[side];
            for (int e = 0; e < 4; e++) {
                const s8 type = config.cpu_slot[side][e][0], var = config.cpu_slot[side][e][1];
                Sys->cpu_slot[side][e][0] = type;
                Sys->cpu_slot[side][e][1] = var;
                // A negative type counts as already seen, so an empty place adds no load.
                bool seen = type < 0;
                for (int i = 0; i < loads; i++)
                    seen |= Sys->load_type[i] == type && Sys->load_var[i] == var && Sys->load_side[i] == side;
                if (!seen && loads < 6) {
                    Sys->load_type[loads] = type;
                    Sys->load_var[loads] = var;
                    Sys->load_side[loads] = s8(side);
                    loads++;
                }
            }
        }
    }
    Sys->entry_mask = entry;
    Sys->dual_play = 0;
    Sys2->game_kind = config.game_kind;
    Sys2->local_slot = 0;
    Sys2->player_side = s8(config.units[0].team);
    Sys2->time_limit_no = 2;
    Sys2->standby_on = 0;
}

// The body of task 0. Each pass of its loops ends in Task_sleep, which hands control back to the
// main loop; without it the frame that resumed the task would not finish.
[[noreturn]] void harness_task() {
    init_task_setup();
    N_InitMatrix();   // as the boot's hand-over does
    n_main_loop_start();
    if (config.sixty_hz) {
        Sys->ntsc = 1;
        PalSyncChgFlag = 1;
    }
    while (BgLoadStatus()) {
        n_main_loop_frame(harness_idle);
        Task_sleep(1);
    }
    // The order matters: the slots are filled first, before_loads may then change them, and the
    // battle's loads are queued last from the result.
    configure();
    if (config.before_loads) config.before_loads();
    // What the briefing screen queues before the battle body takes over.
    Game_Battle_load();
    if (config.unit_sounds && config.game_kind != 2) SndLoad();
    // GameBody begins its set-up from step 0; start() watches step4 for the value 1 that tells it
    // the set-up is over.
    Sys->step4 = 0;
    Sys->step5 = 0;
    for (;;) {
        n_main_loop_frame(harness_battle);
        Task_sleep(1);
    }
}

void unit_lines() {
    if (!active) return;
    flush_calls();
    for (int slot = 0; slot < 5; slot++) {
        const PlWork* u = pl_work(slot);
        if (u->obj.alive != 1) continue;
        char line[320];
        // The yaw is cut to 16 bits, so an angle of -0x4000 prints as 0xc000 and not as a longer
        // number.
        std::snprintf(line, sizeof line,
                      "  unit %d act %d mode %d/%d act_u %u/%u act_l %u/%u pos %.3f %.3f %.3f yaw 0x%04x cmd %08x "
                      "foot %u flags %04x speed %.3f %.3f boost %d rounds %d/%d",
                      slot, u->act, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_l.action,
                      u->act_l.phase, double(u->obj.pos[0]), double(u->obj.pos[1]), double(u->obj.pos[2]),
                      unsigned(u->obj.ang[1] & 0xffff), unsigned(u->cmd), unsigned(u->move_kind),
                      unsigned(u->act_flags), double(u->obj.speed), double(u->obj.vec[1]), u->boost,
                      u->weapon[0].rounds, u->weapon[1].rounds);
        active->trace.push_back(line);
    }
}

// Scripted calls run first so that their effects show in this update's lines. Counting comes last,
// since run_calls derives the current update from the counter.
void update_end() {
    if (!active) return;
    run_calls(HarnessPoint::kUpdateEnd);
    unit_lines();
    PlTypeTraceLines();
    EffectTraceLines();
    ShellTraceLines();
    active->count_update();
}

}  // namespace

void BattleHarness::start(const HarnessConfig& c) {
    config = c;
    clearing = false;
    active = this;
    trace.clear();
    pending_calls.clear();
    updates_ = 0;

    kx_log_set_quiet(true);
    kx_kernel_reset();
    sceGsSyncVCallback(nullptr);
    kx_vclock_set_host_hook(nullptr);
    kx_vclock_reset();
    ee_memory_reset();
    kx_sif_reset();
    kx_cd_reset();
    kx_adxf_reset();
    kx_adxt_reset();
    kx_test_disc();
    kx_demohost_set_end_action(nullptr);
    Work_init();
    SystemWorkInit();
    ps2_work_init();
    PalSyncChgFlag = 0;
    soft_reset_init();
    Init_scheduler();
    sdr_reset_for_tests();
    init_init();
    RndInit();   // as the boot does: a run does not depend on what ran before it
    // Nor on the entry points an earlier run's units took.
    std::memset(AppRndPos, 0, sizeof AppRndPos);
    AppRndPosPtr[0] = AppRndPosPtr[1] = 0;
    // Nor on the eye an earlier run's last view left: the battle set-up's
    // first view move reads it for the under-water light choice.
    view_block = start_view_block();
    crr_view = &view_block.view[0];

    InputScript script;
    std::string err;
    // A script that fails to parse marks the test as failed but does not stop the start.
    EXPECT_TRUE(input_script_parse(c.script, "harness", &script, &err)) << err;
    auto backend = std::make_unique<HarnessInput>(std::move(script));
    // The raw pointer has to be taken before the move below empties the unique_ptr.
    harness_input = backend.get();
    input_install(std::move(backend));

    // Hooked up after the resets and initialisation above, so the trace begins with the task's own
    // work.
    kx_trace_sink = sink;
    kx_trace_update_end = update_end;
    started_ = true;
    Task_execute(0, harness_task);
    // The set-up: the start-up loads, the battle's loads and GameBody's set-up steps.
    for (int f = 0; f < 3000 && !(Sys->step4 == 1); f++) frame();
    EXPECT_EQ(Sys->step4, 1) << "the battle set-up did not end";
    // Applied after the set-up so that it cannot overwrite the values. Zero is a real value here;
    // a negative one leaves the gauge alone.
    for (int side = 0; side < 2; side++)
        if (c.gauge_now[side] >= 0) harness_set_gauge_now(side, c.gauge_now[side]);
    // What the stage keeps until its own set-up lands: the stage centre of
    // the test disc's field. The space battle's centre is the one the stage
    // set-up gave (the space shells measure their range from it).
    StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
    StageWork.stage_centre[3] = 1.0f;
    // Done last, so the script's frame 0 is the first pad read after the set-up.
    harness_input->armed = true;
}

void BattleHarness::frame() { main_loop_frame(); }

// `n` is a total since start(), not an addition: after 4 updates, run_updates(10) runs 6 more. The
// frame limit turns a battle that stops updating into a test failure instead of an endless loop.
void BattleHarness::run_updates(u32 n) {
    for (int f = 0; f < 100000 && updates_ < n; f++) frame();
    EXPECT_GE(updates_, n);
}

GsPicture BattleHarness::shown_after_next_frame() {
    frame();
    GsPicture pic;
    gs_display_read(pic);
    return pic;
}

// Detaches the hooks and the pads but leaves the trace and the update count, so a test can still
// examine them afterwards.
void BattleHarness::stop() {
    kx_trace_sink = nullptr;
    kx_trace_update_end = nullptr;
    input_install(nullptr);
    harness_input = nullptr;
    active = nullptr;
    started_ = false;
}

BattleHarness::~BattleHarness() {
    // The hooks are shared, so a harness that was never started, or is already stopped, must not
    // detach those of another.
    if (started_) stop();
}

// Adds a scripted call to the configuration, so it has to be used before start() copies it. The
// call replaces the centre that the set-up left.
void harness_hold_origin_centre(HarnessConfig& c) {
    c.calls.push_back({1, HarnessPoint::kUpdateStart, [] {
                           for (int i = 0; i < 3; i++) Sys->space_centre[i] = 0.0f;
                           Sys->space_centre[3] = 1.0f;
                       }});
}

void harness_set_gauge_now(int side, s16 value) {
    if (side == 0 || side == 1) Sys->gauge[side].gauge_now = value;
}

u64 harness_picture_hash(const GsPicture& pic) { return gs_picture_hash(pic); }

std::vector<std::string> harness_update_block(const std::vector<std::string>& trace, u32 n) {
    const std::string head = "update " + std::to_string(n);
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : trace) {
        // The whole line is compared, so asking for update 1 does not also pick up update 12. Each
        // heading switches collecting on or off for the lines after it.
        if (l.rfind("update ", 0) == 0) in = l == head;
        else if (in) out.push_back(l);
    }
    return out;
}

// The result is not a pass or fail: false means a baseline was missing and writing it was
// attempted. A mismatch is reported through ADD_FAILURE and still returns true.
bool harness_compare_trace(const std::vector<std::string>& trace, const char* name, const char* area) {
    const std::string base = std::string(KX_TEST_DATA) + "/" + area + "/" + name;
    std::vector<std::string> want;
    if (!golden_read_trace(base, want)) {
        if (!golden_first_write_allowed(base + ".trace.zst")) return true;
        golden_write_trace(base, trace);
        return false;
    }
    const size_t n = std::min(want.size(), trace.size());
    size_t i = 0;
    while (i < n && want[i] == trace[i]) i++;
    if (i == n && want.size() == trace.size()) return true;
    if (golden_renewing()) {
        if (golden_write_trace(base, trace)) golden_note_renewed(base + ".trace.zst", i + 1);
        return true;
    }
    std::ofstream out(base + ".actual.trace");
    for (const auto& l : trace) out << l << "\n";
    ADD_FAILURE() << name << ".trace differs first at line " << (i + 1) << "\n  want: "
                  << (i < want.size() ? want[i] : "<end>") << "\n  got:  " << (i < trace.size() ? trace[i] : "<end>");
    return true;
}

std::vector<u32> harness_updates_with(const std::vector<std::string>& trace, const std::string& part, u32 from) {
    std::vector<u32> out;
    u32 update = 0;
    for (const std::string& l : trace) {
        // Reads the number after "update " and ignores any text behind it. Lines before the first
        // heading count as update 0, so the default `from` includes the set-up.
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        else if (update >= from && l.find(part) != std::string::npos) out.push_back(update);
    }
    return out;
}
