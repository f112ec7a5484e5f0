// SDL2 audio output. The mixed samples of each V-blank are queued to the
// device; the queue is kept short so that sound follows the picture.
#include "host/audio.h"
#include "platform/adxt.h"

#ifdef KX_HAVE_SDL2
#include <SDL.h>

namespace {

class SdlAudio final : public AudioBackend {
public:
    explicit SdlAudio(SDL_AudioDeviceID dev) : dev_(dev) { SDL_PauseAudioDevice(dev_, 0); }
    ~SdlAudio() override {
        SDL_CloseAudioDevice(dev_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void write(const s16* stereo, int frames) override {
        // More than a quarter second queued means the program runs ahead of
        // real time (headless speed): drop rather than grow without end.
        if (SDL_GetQueuedAudioSize(dev_) > u32(KX_ADX_OUT_RATE) * 4 / 4) return;
        SDL_QueueAudio(dev_, stereo, u32(frames) * 4);
    }
    const char* name() const override { return "sdl"; }

private:
    SDL_AudioDeviceID dev_;
};

}  // namespace

std::unique_ptr<AudioBackend> audio_create_sdl(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = KX_ADX_OUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!dev) {
        error = std::string("SDL audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudio>(dev);
}
#else
std::unique_ptr<AudioBackend> audio_create_sdl(std::string& error) {
    error = "this build has no SDL2 audio";
    return nullptr;
}
#endif
