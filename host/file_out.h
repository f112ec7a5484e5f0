// Small checked writes for the host's output files, and the guard that leaves
// them whole when the program has to end at once.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/types.h"

// Writes all n bytes to fd (at offset at, or at the file position when at is
// negative), going on after interrupted and partial writes. False with errno
// set on failure (a write that makes no progress counts as ENOSPC).
bool kx_write_all(int fd, const void* data, std::size_t n, off_t at = -1);

// "what path: reason" from errno.
std::string kx_errno_text(const std::string& what, const std::string& path);

// The 44-byte header of a 48 kHz 16-bit stereo WAV holding data_bytes of sound.
constexpr std::size_t kWavHeaderBytes = 44;
void kx_wav_header(u8* h, u64 data_bytes);

// Guarded output files: each open output tells how far it is whole (the
// bytes of complete lines, the sound data a header may count). When the
// program must end at once (a second signal), kx_guard_cut_all cuts every
// guarded file to its whole length and gives a WAV the header of that
// length. The table is read from a signal handler: plain atomics, no locks.
enum class KxGuardKind { plain, wav };
// A slot for fd (-1 when all are taken: the file is then not guarded).
int kx_guard_open(int fd, KxGuardKind kind);
// The file is whole up to `length` bytes (a WAV: its sound data, after the header).
void kx_guard_whole(int slot, u64 length);
// The file is being closed: no longer guarded.
void kx_guard_close(int slot);
// Async-signal-safe: only ftruncate and pwrite.
void kx_guard_cut_all();
