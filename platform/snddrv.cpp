/*
 * Parses the sound command stream into a log and answers queries about uploads. The command server
 * walks a stream by command length, records each command, keeps the stereo flag and copies
 * uploaded parts out of main memory. A stored upload also loads a countdown, which the state
 * server's upload queries use up one by one. Both servers and the host-side getters share the one
 * Driver object, so a reset clears the records and also restores the default upload time and
 * stereo setting.
 */
#include "platform/snddrv.h"

#include <cstring>

#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"

namespace {

struct Driver {
    std::vector<KxSndCommand> log;
    std::vector<std::vector<u8>> streams;
    std::vector<KxSndUpload> uploads;
    int errors = 0;
    int upload_time = 1;
    int upload_left = 0;
    bool stereo = true;
};
Driver D;

// Reads n bytes, at most 4 to fit the result, high byte first: 01 02 gives 0x0102, and n = 0 gives
// 0.
u32 be(const u8* p, int n) {
    u32 v = 0;
    for (int i = 0; i < n; i++) v = v << 8 | p[i];
    return v;
}

}  // namespace

// The tests run in order, and a range such as c <= 0x31 relies on the single values below it
// having returned already, so moving a line can change lengths. For 0x00 to 0x0f the low three
// bits add optional parameters of 1, 1 and 2 bytes: 0x05 is 4 + 1 + 0 + 2 = 7.
int kx_snddrv_command_length(u8 c) {
    if (c <= 0x0F) return 4 + (c & 1) + ((c >> 1) & 1) + ((c & 4) ? 2 : 0);
    if (c == 0x11) return 3;
    if (c <= 0x1F) return 1;
    if (c == 0x20 || (c >= 0x22 && c <= 0x24)) return 3;
    if (c <= 0x31) return 2;
    if (c <= 0x34) return 1;
    if (c == 0x35) return 7;
    if (c == 0x36) return 4;
    if (c == 0x38) return 2;
    if (c == 0x3C || c == 0x3E) return 5;
    if (c == 0x3F) return 7;
    if (c <= 0x3D) return 3;
    if (c == 0x40 || c == 0x43 || c == 0x46) return 1;
    if (c == 0x41 || c == 0x42 || (c >= 0x47 && c <= 0x4A)) return 2;
    if (c == 0x44) return 6;
    if (c == 0x45 || c == 0x4C) return 4;
    if (c == 0x4B || c == 0x4D || c == 0x4E) return 3;
    if (c == 0x4F) return 6;
    if (c <= 0x6F) return 2;
    if (c == 0x71 || c == 0x73) return 2;
    if (c == 0x72 || c == 0x75) return 3;
    if (c == 0x74) return 4;
    if (c == 0x77) return 5;
    if (c <= 0x7E) return 1;
    return 0;
}

void kx_snddrv_reset() { D = Driver{}; }
const std::vector<KxSndCommand>& kx_snddrv_log() { return D.log; }
const std::vector<std::vector<u8>>& kx_snddrv_streams() { return D.streams; }
const std::vector<KxSndUpload>& kx_snddrv_uploads() { return D.uploads; }
int kx_snddrv_errors() { return D.errors; }
void kx_snddrv_set_upload_time(int queries) { D.upload_time = queries; }
bool kx_snddrv_stereo() { return D.stereo; }

void kx_snddrv_command_server(int, const u8* data, int size, u8*, int) {
    // The raw stream is stored before parsing, so one that fails to parse can still be inspected.
    // Commands ahead of the error stay logged and in effect.
    D.streams.emplace_back(data, data + size);
    u64 vb = kx_vclock_vblanks();
    int i = 0;
    for (;;) {
        if (i >= size) {
            // The stream must end with 0xff at a command boundary.
            D.errors++;
            kx_log("snddrv", "command stream without its end byte");
            return;
        }
        u8 c = data[i];
        if (c == 0xFF) return;
        int len = kx_snddrv_command_length(c);
        if (len == 0 || i + len > size) {
            D.errors++;
            kx_log("snddrv", "bad command 0x%02x at byte %d of %d", c, i, size);
            return;
        }
        // The log's data field takes at most the first three data bytes, even for longer commands.
        KxSndCommand k{vb, c, be(data + i + 1, len - 1 > 3 ? 3 : len - 1), -1, -1, -1, 0, 0};
        if (c <= 0x0F) {
            k.data = be(data + i + 1, 3);
            int j = i + 4;
            // Absent parameters take no space, so j moves only past those present, in step with
            // the length formula: for 0x05, p1 is at i + 4 and p3 at i + 5.
            if (c & 1) k.p1 = data[j++];
            if (c & 2) k.p2 = data[j++];
            if (c & 4) { k.p3 = s16(be(data + j, 2)); j += 2; }
        } else if (c == 0x42) {
            D.stereo = data[i + 1] != 0;
        } else if (c == 0x4D || c == 0x4E) {
            // Head, then three 6-byte blocks: the parts of a pack.
            if (i + 3 + 18 > size) {
                D.errors++;
                kx_log("snddrv", "upload head without its three blocks");
                return;
            }
            // Logged here so that the head comes before its three block entries; the continue
            // after the loop skips the usual push.
            D.log.push_back(k);
            KxSndUpload up;
            up.bank = be(data + i + 1, 2);
            int j = i + 3;
            for (int part = 0; part < 3; part++, j += 6) {
                u32 w = be(data + j, 4);
                // The low 4 bits of the address word are the top bits of the length. A word of
                // 0x00100001 followed by 0x0002 means address 0x00100000 and 0x10002 units of 16
                // bytes.
                u32 units = (w & 0xF) << 16 | be(data + j + 4, 2);
                u32 addr = w & ~0xFu;
                KxSndCommand b{vb, 0x4F, be(data + j + 4, 2), -1, -1, -1, addr, units};
                D.log.push_back(b);
                const u8* src = units ? ee_ptr_checked(addr, units * 16) : nullptr;
                // A bad part counts as an error and stays empty, but the loop still steps over its
                // block, so the other parts and the rest of the stream are read from the right
                // place.
                if (units && !src) {
                    D.errors++;
                    kx_log("snddrv", "upload part outside main memory: 0x%08x, %u bytes", addr, units * 16);
                    continue;
                }
                if (src) up.part[part].assign(src, src + units * 16);
            }
            // Blocks after 0x4E are logged and checked in the same way, but their data is dropped
            // and the countdown is left alone.
            if (c == 0x4D) {
                D.uploads.push_back(std::move(up));
                D.upload_left = D.upload_time;
            }
            i = j;
            continue;
        }
        D.log.push_back(k);
        i += len;
    }
}

void kx_snddrv_state_server(int fno, const u8*, int, u8* reply, int rsize) {
    s32 answer = 0;
    // The answer is taken before the decrement: with an upload time of 2, successive queries give
    // 2, 1, then 0.
    if (u32(fno) == KX_SNDDRV_QUERY_UPLOAD && D.upload_left > 0) {
        answer = D.upload_left;
        D.upload_left--;
    }
    if (rsize >= 4) std::memcpy(reply, &answer, 4);
}
