/*
 * Runs the game from boot one main loop frame at a time, fed by scripted pads, and collects a text
 * trace of what each update and frame did. SetUp hooks the trace, start builds the pad backend and
 * queues Init_task, and frame then steps the game and arms scripts whose anchors hold, so start
 * has to come before frame or run_until. Call names gather in pending_calls until a text line, an
 * update's end or the frame's end writes them out. The hooks reach the fixture through file-level
 * pointers, so one run is active at a time. folded_trace shortens the result for comparison with a
 * baseline.
 */
#include "tests/common/arcade_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "battle/rank_work.h"
#include "engine/game_task.h"
#include "unit/pl_gauge.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "host/input.h"
#include "platform/log.h"
#include "services/sound_driver.h"
#include "tests/common/battle_harness.h"
#include "tests/common/shot_hits.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"

namespace {

ArcadeRun* active = nullptr;
std::string pending_calls;

class AnchoredInput : public InputBackend {
public:
    // One script per entry of anchors, at the same index. Each port has its own base because read
    // numbers are kept per port.
    struct Part {
        InputScript script;
        u32 base[2] = {0, 0};
        bool armed = false;
    };
    void poll(int port, u32 read_no, KxPadInput* in) override {
        *in = KxPadInput{};
        in->kind = KxPadKind::kPressure;
        if (port < 0 || port > 1) return;
        // Noted even while no script is armed, because frame() derives the bases from it.
        last_read[port] = read_no;
        for (const Part& p : parts) {
            // With base 42, read 42 is the script's read 0. Earlier reads are skipped, as the
            // unsigned subtraction below would wrap.
            if (!p.armed || read_no < p.base[port]) continue;
            KxPadInput one;
            input_script_state(p.script, port, read_no - p.base[port], &one);
            // Buttons of overlapping scripts add up; nothing else of a script's state is passed
            // on.
            in->buttons |= one.buttons;
        }
    }
    std::vector<Part> parts;
    u32 last_read[2] = {0, 0};
};
AnchoredInput* input = nullptr;
std::vector<AnchoredScript> anchors;

// Part of every update line, so a change in any of these values ends a folded run.
std::string state_line() {
    const SystemWork& s = *Sys;
    char b[200];
    std::snprintf(b, sizeof b, "steps %u.%u.%u.%u p%d f%d r%d t%d g%d/%d", s.step1, s.step2, s.step4, s.step5,
                  Sys2->progress, s.freeze, s.result, s.time_sec, s.gauge[0].gauge_now, s.gauge[1].gauge_now);
    return b;
}

std::string flow_line() {
    const SystemWork& s = *Sys;
    char b[200];
    std::snprintf(b, sizeof b, "mode %u steps %u.%u.%u.%u.%u.%u.%d progress %d", s.mode, s.step1, s.step2,
                  s.step3, s.step4, s.step5, s.step6, s.step7, Sys2->progress);
    return b;
}

void flush_calls(const char* head) {
    if (!active || pending_calls.empty()) return;
    active->trace.push_back(std::string(head) + pending_calls);
    pending_calls.clear();
}

void sink(TraceKind kind, const char* text) {
    if (!active) return;
    if (kind == TraceKind::kCall) {
        if (std::strcmp(text, "game_move_sub") == 0) return;
        pending_calls += " ";
        pending_calls += text;
        // Runs inside the trace call, so the scripted hits land at the point where HitCheck is
        // reported.
        if (std::strcmp(text, "HitCheck") == 0) scripted_shot_hits();
        return;
    }
    // Calls made before this text are written first to keep the trace in order.
    flush_calls("  calls");
    active->trace.push_back(std::string("  ") + text);
}

}  // namespace

// Lets the fixture count updates from the trace hook.
void arcade_update_end();
void arcade_update_end() {
    if (!active) return;
    active->updates++;
    std::string line = "update " + std::to_string(active->updates) + ": " + state_line();
    if (!pending_calls.empty()) line += " |" + pending_calls;
    pending_calls.clear();
    active->trace.push_back(line);
    // Last, so the callback finds this update's line already in the trace.
    if (active->each_update) active->each_update();
}

void ArcadeRun::SetUp() {
    StartupFixture::SetUp();
    sdr_reset_for_tests();
    init_init();
    std::memset(&RankWork, 0, sizeof RankWork);
    active = this;
    pending_calls.clear();
    kx_trace_sink = sink;
    kx_trace_update_end = arcade_update_end;
}

void ArcadeRun::TearDown() {
    kx_trace_sink = nullptr;
    kx_trace_update_end = nullptr;
    input_install(nullptr);
    input = nullptr;
    active = nullptr;
}

void ArcadeRun::start(std::vector<AnchoredScript> scripts) {
    // The boot: language at frame 60, then the TV setting's cursor down to 60 Hz.
    scripts.insert(scripts.begin(),
                   {"boot", [] { return true; }, pal50 ? "60 1 cross\n182 1 cross\n" : "60 1 cross\n170 1 down\n182 1 cross\n"});
    auto backend = std::make_unique<AnchoredInput>();
    for (const AnchoredScript& a : scripts) {
        AnchoredInput::Part p;
        std::string err;
        EXPECT_TRUE(input_script_parse(a.script, a.name, &p.script, &err)) << err;
        // Added even when parsing failed, which keeps parts and anchors index for index.
        backend->parts.push_back(std::move(p));
    }
    anchors = std::move(scripts);
    // The raw pointer is taken before the move empties backend; frame() arms the parts through it.
    input = backend.get();
    input_install(std::move(backend));
    DemoLanguage = 0;
    Task_execute(0, Init_task);
}

void ArcadeRun::frame() {
    static const bool echo = std::getenv("KX_ARCADE_ECHO") != nullptr;
    if (echo) kx_log_set_quiet(false);
    const std::size_t first_line = trace.size();
    const std::string before = flow_line();
    const s8 progress = Sys2->progress;
    main_loop_frame();
    frames++;
    // Picks up calls made after the frame's last update line, ahead of the flow line.
    flush_calls("  calls");
    const std::string after = flow_line();
    if (after != before) trace.push_back("frame " + std::to_string(frames) + ": " + after);
    // Compares the values at the frame's two ends, so a value passed through within one frame is
    // not listed.
    if (Sys2->progress != progress) progress_seen.push_back(std::to_string(Sys2->progress));
    if (echo)
        for (std::size_t i = first_line; i < trace.size(); i++) std::fprintf(stderr, "%s\n", trace[i].c_str());
    if (each_frame) each_frame();
    for (std::size_t i = 0; i < anchors.size(); i++) {
        AnchoredInput::Part& p = input->parts[i];
        if (p.armed || !anchors[i].anchor()) continue;
        p.armed = true;
        // The next read becomes the script's read 0: after read 41 the base is 42.
        p.base[0] = input->last_read[0] + 1;
        p.base[1] = input->last_read[1] + 1;
        trace.push_back("frame " + std::to_string(frames) + ": script " + anchors[i].name);
    }
}

// Tests before each frame and once more after the last, so a condition that already holds runs no
// frame.
bool ArcadeRun::run_until(const std::function<bool()>& until, int limit) {
    for (int i = 0; i < limit; i++) {
        if (until()) return true;
        frame();
    }
    return until();
}

namespace {
// "update 12: rest" -> {"update", 12, "rest"}.
bool split_counted(const std::string& l, std::string* head, long* n, std::string* rest) {
    const std::size_t sp = l.find(' '), colon = l.find(": ");
    if (l.empty() || l[0] == ' ' || sp == std::string::npos || colon == std::string::npos || colon < sp) return false;
    *head = l.substr(0, sp);
    *n = std::strtol(l.c_str() + sp + 1, nullptr, 10);
    *rest = l.substr(colon + 2);
    return true;
}
}  // namespace

// Consecutive updates with equal text become one line: 12, 13 and 14 give "update 12-14: ...". Any
// other line or a gap in the numbers ends the run.
std::vector<std::string> ArcadeRun::folded_trace() const {
    std::vector<std::string> out;
    std::string run_head, run_rest;
    long first = 0, last = 0;
    auto close = [&] {
        // An empty run_head means no run is open.
        if (run_head.empty()) return;
        out.push_back(run_head + " " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : "") +
                      ": " + run_rest);
        run_head.clear();
    };
    for (const std::string& l : trace) {
        std::string head, rest;
        long n;
        if (split_counted(l, &head, &n, &rest) && head == "update") {
            if (head == run_head && rest == run_rest && n == last + 1) {
                last = n;
                continue;
            }
            close();
            run_head = head;
            run_rest = rest;
            first = last = n;
            continue;
        }
        // The open run goes out first, so equal lines on either side of an update are not counted
        // together.
        close();
        if (!out.empty() && (out.back() == l || out.back().rfind(l + " (x", 0) == 0)) {
            // A line repeated: "line (xN)".
            const std::string& b = out.back();
            // The count starts after the line and the three characters " (x". A second copy gives
            // "(x2)"; the third reads 2 back and writes "(x3)".
            const long count = b == l ? 1 : std::strtol(b.c_str() + l.size() + 3, nullptr, 10);
            out.back() = l + " (x" + std::to_string(count + 1) + ")";
            continue;
        }
        out.push_back(l);
    }
    // A run reaching the end of the trace is still open here.
    close();
    // The record's bytes at the time of the call close the trace, so the comparison covers them
    // too.
    const u8* r = reinterpret_cast<const u8*>(&RankWork);
    for (std::size_t at = 0; at < sizeof RankWork; at += 32) {
        char b[120];
        int n = std::snprintf(b, sizeof b, "RankWork %03zx:", at);
        for (std::size_t i = 0; i < 32; i++) n += std::snprintf(b + n, sizeof b - std::size_t(n), " %02x", r[at + i]);
        out.push_back(b);
    }
    return out;
}

bool ArcadeRun::compare_trace(const char* name) const { return harness_compare_trace(folded_trace(), name); }

GsPicture ArcadeRun::shown() const {
    GsPicture pic;
    gs_display_read(pic);
    return pic;
}
