// The sound driver on the I/O processor, as a stand-in.
//
// It serves two remote-call servers: server 0 takes the big-endian command
// stream (one command after another, each of a length fixed by its command
// byte, ended by 0xff at a command boundary), server 1 answers state queries.
// It parses the stream by command length, performs the three-part pack
// uploads from console memory into its banks, answers query 0x8000000C with a
// positive value while an upload runs, and keeps a log of everything it was
// asked. The banks' inner format is not known, so it does not make the sounds
// themselves.
#pragma once
#include <vector>

#include "platform/types.h"

constexpr u32 KX_SNDDRV_SERVER_COMMAND = 0;
constexpr u32 KX_SNDDRV_SERVER_STATE = 1;
constexpr u32 KX_SNDDRV_QUERY_UPLOAD = 0x8000000Cu;

// One parsed command of the log.
struct KxSndCommand {
    u64 vblank;        // V-blank count when it arrived
    u8 cmd;            // command byte (0x4f for an upload block)
    u32 data;          // the data bytes after the command byte, most significant first
    s16 p1, p2, p3;    // request parameters, -1 when absent (commands 0x00 to 0x0f)
    u32 addr;          // 0x4f: the part's main-memory address
    u32 units;         // 0x4f: the part's length in 16-byte units
};

struct KxSndUpload {
    u32 bank;
    std::vector<u8> part[3];
};

// Server entry points (registered by the remote-call stand-in).
void kx_snddrv_command_server(int fno, const u8* data, int size, u8* reply, int rsize);
void kx_snddrv_state_server(int fno, const u8* data, int size, u8* reply, int rsize);

// Host side: forget everything; the log; the raw streams as received; the
// uploads; parse errors (a stream that did not parse).
void kx_snddrv_reset();
const std::vector<KxSndCommand>& kx_snddrv_log();
const std::vector<std::vector<u8>>& kx_snddrv_streams();
const std::vector<KxSndUpload>& kx_snddrv_uploads();
int kx_snddrv_errors();
// Number of state queries the next upload answers as still running (default 1).
void kx_snddrv_set_upload_time(int queries);
bool kx_snddrv_stereo();

// Length in bytes (with the command byte) of a command of the stream, 0 for
// bytes that start no command (0x7f and 0x80 and up). Upload blocks (0x4f)
// follow their 0x4d/0x4e head and have no command byte.
int kx_snddrv_command_length(u8 cmd);
