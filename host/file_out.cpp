/*
 * Writes output bytes with checks and keeps a small table of open files that may have to be cut
 * short. A file enters the table through kx_guard_open, reports its good length through
 * kx_guard_whole as it grows, and leaves through kx_guard_close. kx_guard_cut_all walks the same
 * table and shares the header builder, so a cut WAV has the same layout as any other built here.
 */
#include "host/file_out.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/adxt.h"

bool kx_write_all(int fd, const void* data, std::size_t n, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (n) {
        ssize_t w = at < 0 ? ::write(fd, p, n) : ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller's message.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= std::size_t(w);
        if (at >= 0) at += w;
    }
    return true;
}

std::string kx_errno_text(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

namespace {

void put32(u8* p, u32 v) {
    for (int i = 0; i < 4; i++) p[i] = u8(v >> (8 * i));
}
void put16(u8* p, u16 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}

// fd doubles as the slot's state: -1 is free, -2 is being filled in, and 0 or more is a live file.
struct Guard {
    std::atomic<int> fd{-1};
    std::atomic<int> kind{0};
    std::atomic<u64> whole{0};
};
Guard g_guards[4];
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<u64>::is_always_lock_free,
              "the guard table is read from a signal handler");

}  // namespace

void kx_wav_header(u8* h, u64 data_bytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the sound data.
    put32(h + 4, u32(36 + data_bytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 2);
    put32(h + 24, KX_ADX_OUT_RATE);
    // Bytes per second: two channels of two bytes make 4 bytes per sample frame.
    put32(h + 28, KX_ADX_OUT_RATE * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, u32(data_bytes));
}

int kx_guard_open(int fd, KxGuardKind kind) {
    for (int i = 0; i < int(std::size(g_guards)); i++) {
        Guard& g = g_guards[i];
        int free_fd = -1;
        // Claimed (-2) while its fields are set: the handler passes it by.
        if (!g.fd.compare_exchange_strong(free_fd, -2)) continue;
        g.whole = 0;
        g.kind = int(kind);
        // Stored last, because a non-negative fd is what makes the slot visible to
        // kx_guard_cut_all.
        g.fd = fd;
        return i;
    }
    return -1;
}

void kx_guard_whole(int slot, u64 length) {
    if (slot >= 0) g_guards[slot].whole = length;
}

void kx_guard_close(int slot) {
    if (slot >= 0) g_guards[slot].fd = -1;
}

void kx_guard_cut_all() {
    for (Guard& g : g_guards) {
        // Taking the fd out with an exchange means a repeated call does not cut the same file
        // again.
        const int fd = g.fd.exchange(-1);
        if (fd < 0) continue;
        const u64 whole = g.whole;
        if (g.kind == int(KxGuardKind::wav)) {
            u8 h[kWavHeaderBytes];
            kx_wav_header(h, whole);
            if (::ftruncate(fd, off_t(kWavHeaderBytes + whole)) != 0) {
                // a device or pipe has no length to cut
            }
            kx_write_all(fd, h, sizeof h, 0);
        } else if (::ftruncate(fd, off_t(whole)) != 0) {
            // likewise
        }
    }
}
