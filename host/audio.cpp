/*
 * Creates an audio backend by name and hooks it to the streamed-audio kit, which calls a plain
 * function with the backend as its user pointer; the caller keeps ownership.
 */
#include "host/audio.h"

#include "platform/adxt.h"

namespace {

class NoAudio final : public AudioBackend {
public:
    void write(const s16*, int) override {}
    const char* name() const override { return "none"; }
};

void sink(const s16* stereo, int frames, void* user) { static_cast<AudioBackend*>(user)->write(stereo, frames); }

}  // namespace

std::unique_ptr<AudioBackend> audio_create_none() { return std::make_unique<NoAudio>(); }

std::unique_ptr<AudioBackend> audio_create(const std::string& kind, const std::string& path, std::string& error) {
    // This branch leaves error untouched.
    if (kind == "none") return audio_create_none();
    if (kind == "wav") return audio_create_wav(path, error);
    if (kind == "sdl") return audio_create_sdl(error);
    error = "unknown audio output '" + kind + "' (sdl, wav or none)";
    return nullptr;
}

std::string audio_default_kind(bool windowed, const std::string& wav_path) {
    // A path wins even with a window, so that run writes a file and opens no sound device.
    if (!wav_path.empty()) return "wav";
    return windowed ? "sdl" : "none";
}

void audio_install(AudioBackend* backend) {
    // Null clears callback and pointer together, so sink has no null backend to call.
    if (backend) kx_adxt_set_sink(sink, backend);
    else kx_adxt_set_sink(nullptr, nullptr);
}
