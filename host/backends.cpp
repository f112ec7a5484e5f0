#include "host/backends.h"

#include <cstdio>
#include <memory>
#include <cstdlib>

#include "engine/system_work.h"
#include "host/audio.h"
#include "host/disc_paths.h"
#include "platform/mc.h"
#include "host/input.h"
#include "host/video.h"
#include "platform/log.h"
#include "platform/vclock.h"

namespace {

HostBackends g_backends;
std::unique_ptr<AudioBackend> g_audio;

// Once per V-blank. The frame counter moves at the top of each main-loop
// frame; the first V-blank that sees it at the limit comes after that frame's
// game task turn.
void host_vblank() {
    video_present_vblank();
    if (g_backends.frame_limit > 0 && Ps2_w && Ps2_w->frame_counter >= u32(g_backends.frame_limit)) {
        std::printf("kestrax: stopped after %u frames\n", Ps2_w->frame_counter);
        std::fflush(stdout);
        video_shutdown();
        std::exit(0);
    }
}

}  // namespace

bool host_backends_start(const HostOptions& options, std::string& error) {
    g_backends = HostBackends{};
    g_backends.frame_limit = options.frames;
    if (!video_init(options.video)) {
        error = "cannot start the video output";
        return false;
    }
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
    g_audio = audio_create(audio_default_kind(g_backends.window, options.audio_out), options.audio_out, error);
    if (!g_audio) return false;
    audio_install(g_audio.get());

    auto input = input_create(input_kind, options.input_script, &error);
    if (!input) return false;
    input_install(std::move(input));
    return true;
}
