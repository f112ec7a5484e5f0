// The WAV file sink: 48 kHz 16-bit stereo, sizes written when it closes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/audio.h"
#include "platform/adxt.h"

namespace {

void put32(u8* p, u32 v) {
    for (int i = 0; i < 4; i++) p[i] = u8(v >> (8 * i));
}
void put16(u8* p, u16 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}

class WavAudio final : public AudioBackend {
public:
    explicit WavAudio(std::FILE* f) : f_(f) { write_header(); }
    ~WavAudio() override {
        write_header();
        std::fclose(f_);
    }
    void write(const s16* stereo, int frames) override {
        u8 buf[4096];
        int done = 0;
        while (done < frames) {
            int n = std::min(frames - done, int(sizeof buf / 4));
            for (int i = 0; i < n * 2; i++) put16(buf + 2 * i, u16(stereo[2 * done + i]));
            std::fwrite(buf, 4, size_t(n), f_);
            done += n;
        }
        bytes_ += u32(frames) * 4;
    }
    const char* name() const override { return "wav"; }

private:
    void write_header() {
        u8 h[44];
        std::memcpy(h, "RIFF", 4);
        put32(h + 4, 36 + bytes_);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(h + 16, 16);
        put16(h + 20, 1);
        put16(h + 22, 2);
        put32(h + 24, KX_ADX_OUT_RATE);
        put32(h + 28, KX_ADX_OUT_RATE * 4);
        put16(h + 32, 4);
        put16(h + 34, 16);
        std::memcpy(h + 36, "data", 4);
        put32(h + 40, bytes_);
        long pos = std::ftell(f_);
        std::fseek(f_, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, f_);
        if (pos > 44) std::fseek(f_, pos, SEEK_SET);
        std::fflush(f_);
    }
    std::FILE* f_;
    u32 bytes_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> audio_create_wav(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "--audio-out needs a file name";
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write the audio file " + path;
        return nullptr;
    }
    return std::make_unique<WavAudio>(f);
}
