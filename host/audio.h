// Audio backends: where the streamed-audio kit's mixed output goes. The kit
// mixes a fixed number of 48 kHz stereo samples at every V-blank and hands
// them to the backend installed here, so what is heard (or written) does not
// depend on a host audio thread's timing.
#pragma once
#include <memory>
#include <string>

#include "platform/types.h"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Interleaved stereo s16 at 48 kHz.
    virtual void write(const s16* stereo, int frames) = 0;
    virtual const char* name() const = 0;
    // Why output stopped early (a write error, a full file): "" while all is
    // well. A backend that failed drops what it is given from then on.
    virtual const std::string& failure() const {
        static const std::string none;
        return none;
    }
    // Completes the output (a file's header and close). False, with the reason
    // in failure(), when anything written was lost. Later calls do nothing.
    virtual bool finish() { return true; }
};

// kind: "sdl" (SDL2 output), "wav" (a WAV file at path), "none".
// Returns null (with a message in error) when the backend cannot be opened.
std::unique_ptr<AudioBackend> audio_create(const std::string& kind, const std::string& path, std::string& error);

// The default kind: "wav" when a path is given, else "sdl" with a window,
// "none" headless.
std::string audio_default_kind(bool windowed, const std::string& wav_path);

// Routes the kit's output to backend (null: nowhere). The backend must stay
// alive while installed.
void audio_install(AudioBackend* backend);

std::unique_ptr<AudioBackend> audio_create_none();
// The most sound data a WAV header can describe: its 32-bit RIFF size counts
// 36 header bytes besides the data, in whole stereo frames.
constexpr u64 kWavMaxData = (0xFFFFFFFFull - 36) & ~3ull;
// max_data below kWavMaxData is for tests: the file is closed at that size as
// it would be at the header's limit.
std::unique_ptr<AudioBackend> audio_create_wav(const std::string& path, std::string& error,
                                               u64 max_data = kWavMaxData);
std::unique_ptr<AudioBackend> audio_create_sdl(std::string& error);
