#include "host/backends.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/system_work.h"
#include "host/audio.h"
#include "host/disc_paths.h"
#include "host/file_out.h"
#include "host/input.h"
#include "host/video.h"
#include "platform/log.h"
#include "platform/mc.h"
#include "platform/vclock.h"

namespace {

HostBackends g_backends;
std::unique_ptr<AudioBackend> g_audio;
bool g_closed = false;
std::vector<std::string> g_reported;
// The first stopping signal; set by the handler, which may run on any thread.
std::atomic<int> g_signal{0};
std::atomic<int> g_stop_told{0};   // the "stopped by" line is out
static_assert(std::atomic<int>::is_always_lock_free, "read and written by the signal handler");

// Prints a reason for lost output once, however often it is seen.
void report(const std::string& why) {
    if (why.empty()) return;
    for (auto& r : g_reported)
        if (r == why) return;
    g_reported.push_back(why);
    std::fprintf(stderr, "kestrax: %s\n", why.c_str());
    std::fflush(stderr);
}

// Finishes every output once. False when any of them lost data.
bool outputs_close() {
    if (g_closed) return true;
    g_closed = true;
    bool ok = true;
    if (g_audio) {
        audio_install(nullptr);
        if (!g_audio->finish()) {
            report(g_audio->failure());
            ok = false;
        }
        g_audio.reset();
    }
    if (!video_shutdown()) {
        report(video_failure());
        ok = false;
    }
    return ok;
}

// The safety net for ways out that do not pass host_exit (the soft reset's
// return to the demo-disc host, a fatal error).
void close_at_exit() {
    if (g_closed) return;
    if (!outputs_close()) {
        std::fflush(nullptr);
        std::_Exit(2);
    }
}

u32 frames_done() { return Ps2_w ? Ps2_w->frame_counter : 0; }

const char* signal_name(int sig) { return sig == SIGINT ? "SIGINT" : "SIGTERM"; }

// The first SIGINT or SIGTERM asks for a stop at the next V-blank, where no
// file write is under way. A second one ends the program at once: the
// guarded outputs are cut to what is whole (the WAV gets the header of the
// sound it holds, the hash file ends at its last full line), the line is
// printed and the status is that of the first signal. Only async-signal-safe
// calls from here on.
void on_signal(int sig) {
    const int first = g_signal.exchange(sig);
    if (!first) return;
    kx_guard_cut_all();
    if (!g_stop_told) {
        char line[96];
        std::size_t n = 0;
        auto put = [&](const char* t) {
            while (*t && n < sizeof line) line[n++] = *t++;
        };
        put("kestrax: stopped by ");
        put(signal_name(first));
        put(" after ");
        char digits[12];
        int d = 0;
        u32 f = frames_done();
        do {
            digits[d++] = char('0' + f % 10);
            f /= 10;
        } while (f);
        while (d && n < sizeof line) line[n++] = digits[--d];
        put(" frames (ended at once by a second signal)\n");
        if (::write(STDERR_FILENO, line, n) < 0) {
            // nowhere left to say it
        }
    }
    ::_exit(128 + first);
}

// Once per V-blank. The frame counter moves at the top of each main-loop
// frame; the first V-blank that sees it at the limit comes after that frame's
// game task turn.
void host_vblank() {
    video_present_vblank();
    if (!video_failure().empty() || (g_audio && !g_audio->failure().empty())) {
        report(video_failure());
        if (g_audio) report(g_audio->failure());
        host_exit(2);
    }
    if (int sig = g_signal) {
        std::fprintf(stderr, "kestrax: stopped by %s after %u frames\n", signal_name(sig), frames_done());
        std::fflush(stderr);
        g_stop_told = 1;
        host_exit(128 + sig);
    }
    if (g_backends.frame_limit > 0 && frames_done() >= u32(g_backends.frame_limit)) {
        std::printf("kestrax: stopped after %u frames\n", frames_done());
        host_exit(0);
    }
}

void window_closed() { host_exit(0); }

}  // namespace

void host_exit(int status) {
    if (!outputs_close() && status == 0) status = 2;
    std::fflush(nullptr);
    std::exit(status);
}

bool host_backends_start(const HostOptions& options, std::string& error) {
    g_backends = HostBackends{};
    g_backends.frame_limit = options.frames;
    static bool once = [] {
        std::atexit(close_at_exit);
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        // Neither signal interrupts the handler of the other.
        sigemptyset(&sa.sa_mask);
        sigaddset(&sa.sa_mask, SIGINT);
        sigaddset(&sa.sa_mask, SIGTERM);
        sa.sa_flags = SA_RESTART;
        // Before any SDL start-up, which leaves handlers that are already set.
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
        return true;
    }();
    (void)once;
    g_closed = false;
    if (!video_init(options.video, &error)) return false;
    video_set_quit_handler(window_closed);
    // With a window the clock follows real time; headless it runs flat out.
    g_backends.window = video_window_open();
    kx_vclock_set_realtime(g_backends.window);
    kx_vclock_set_host_hook(host_vblank);

    InputKind input_kind = InputKind::kNone;
    std::string input_name = options.input;
    if (input_name.empty()) input_name = (g_backends.window && input_have_sdl()) ? "sdl" : "none";
    if (!input_kind_from_name(input_name, &input_kind)) {
        error = "--input must be none, sdl or script, not \"" + input_name + "\"";
        return false;
    }
    if (input_kind == InputKind::kScript && options.input_script.empty()) {
        error = "--input script needs --input-script FILE";
        return false;
    }
    if (!options.save_dir.empty()) kx_mc_set_save_dir(options.save_dir);
    kx_host_disc_setup(options.disc_dir.empty() ? nullptr : options.disc_dir.c_str());
    std::string audio_kind = audio_default_kind(g_backends.window, options.audio_out);
    g_audio = audio_create(audio_kind, options.audio_out, error);
    if (!g_audio && audio_kind == "sdl") {
        // No sound device is no reason to stop: the run goes on silent.
        std::fprintf(stderr, "kestrax: no sound (%s); running without it\n", error.c_str());
        error.clear();
        g_audio = audio_create_none();
    }
    if (!g_audio) return false;
    audio_install(g_audio.get());

    auto input = input_create(input_kind, options.input_script, &error);
    if (!input) return false;
    input_install(std::move(input));
    return true;
}
