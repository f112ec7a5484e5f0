// The WAV file sink: 48 kHz 16-bit stereo. The samples go to the file as they
// come; the header's sizes are written when the file is finished. Every write
// and the close are checked: a failure stops the output with the file's name
// and the reason, and a file that reaches what its header can describe is
// finished there rather than wrapped.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/audio.h"
#include "host/file_out.h"
#include "platform/adxt.h"

namespace {

void put16(u8* p, u16 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}

class WavAudio final : public AudioBackend {
public:
    WavAudio(int fd, std::string path, u64 max_data) : fd_(fd), path_(std::move(path)), max_(max_data & ~3ull) {
        if (!write_header(false)) fail();
        guard_ = kx_guard_open(fd_, KxGuardKind::wav);
    }
    ~WavAudio() override { finish(); }

    void write(const s16* stereo, int frames) override {
        if (fd_ < 0 || !failure_.empty() || frames <= 0) return;
        u64 room = (max_ - bytes_) / 4;
        bool full = u64(frames) > room;
        if (full) frames = int(room);
        u8 buf[4096];
        int done = 0;
        while (done < frames) {
            int n = std::min(frames - done, int(sizeof buf / 4));
            for (int i = 0; i < n * 2; i++) put16(buf + 2 * i, u16(stereo[2 * done + i]));
            if (!kx_write_all(fd_, buf, std::size_t(n) * 4, -1)) {
                fail();
                return;
            }
            bytes_ += u64(n) * 4;
            kx_guard_whole(guard_, bytes_);
            done += n;
        }
        if (full) {
            failure_ = "the audio file " + path_ + " reached the " + std::to_string(bytes_) +
                       " bytes of sound a WAV header can describe; it is closed there and the rest is not written";
            close_file();
        }
    }

    const char* name() const override { return "wav"; }
    const std::string& failure() const override { return failure_; }

    bool finish() override {
        close_file();
        return failure_.empty();
    }

private:
    // Keeps the first reason, from errno.
    void fail() {
        if (failure_.empty()) failure_ = kx_errno_text("cannot write the audio file", path_);
    }

    // The header with the sizes of what has been written so far: at the start
    // of the file when it opens, over the first one when it closes.
    bool write_header(bool rewrite) {
        u8 h[kWavHeaderBytes];
        kx_wav_header(h, bytes_);
        return kx_write_all(fd_, h, sizeof h, rewrite ? 0 : -1);
    }

    // Writes the final sizes and closes; a failure on the way is kept.
    void close_file() {
        if (fd_ < 0) return;
        // A write cut short may have left part of a chunk: the file ends where
        // the counted data ends, so the header matches it.
        if (!failure_.empty() && ::ftruncate(fd_, off_t(kWavHeaderBytes + bytes_)) != 0) {
            // a device or pipe has no length to cut
        }
        if (!write_header(true)) fail();
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail();
        // Guarded up to here: a signal that ends the program while the header
        // is rewritten writes the same header.
        kx_guard_close(guard_);
        guard_ = -1;
        if (::close(fd_) != 0) fail();
        fd_ = -1;
    }

    int fd_;
    int guard_ = -1;   // the signal guard's slot
    std::string path_;
    u64 max_;
    u64 bytes_ = 0;
    std::string failure_;
};

}  // namespace

std::unique_ptr<AudioBackend> audio_create_wav(const std::string& path, std::string& error, u64 max_data) {
    if (path.empty()) {
        error = "--audio-out needs a file name";
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = kx_errno_text("cannot write the audio file", path);
        return nullptr;
    }
    auto wav = std::make_unique<WavAudio>(fd, path, std::min(max_data, kWavMaxData));
    if (!wav->failure().empty()) {
        error = wav->failure();
        return nullptr;
    }
    return wav;
}
