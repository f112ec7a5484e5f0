// Animated stage pictures: intra-coded picture streams decoded by the IPU into
// main memory and copied into a stage texture every few frames.
//
// Stream file (little-endian): +8 u16 width, +10 u16 height, +12 u16 picture
// count (bytes 0-7 and 14-15 are not read), then the pictures, each an options
// byte, intra macroblocks for the IPU's IDEC command, and 32 bits skipped after
// the decode. The stream's size comes from the stage table, not from the file.
#pragma once
#include <cstddef>

#include "engine/ee_map.h"
#include "platform/memory.h"
#include "platform/types.h"

struct VramW;   // texture record of the VRAM manager (64 bytes)

constexpr u32 kMovieMaxStream = 589824;          // 0x90000 bytes, header included
constexpr u32 kMoviePacketSize = 8192;           // image-transfer packet area per parity
constexpr u32 kMovieTagCount = 64;               // DMA tags feeding the stream
constexpr u32 kMoviePictureSize = 262144;        // decoded-picture area per parity
constexpr u32 kMovieMaxMacroblocks = 84;         // what the packet area holds: 4 + 6 x 84 + 3 qwords

// The work record of a playing stream. The stage loader writes the stream size
// into the second word and the stream file at its end.
struct MovieWork {
    u8 active;                 // +0x00 1 while the picture plays
    u8 _01[3];
    u32 size;                  // +0x04 stream size in bytes, header included
    u16 width;                 // +0x08 from the stream header
    u16 height;                // +0x0a
    u16 count;                 // +0x0c number of pictures
    u16 current;               // +0x0e picture last decoded
    u16 columns;               // +0x10 macroblock columns (width / 16)
    u16 rows;                  // +0x12 macroblock rows (height / 16)
    s16 tick;                  // +0x14 frames since the last picture
    s16 ticks_per_picture;     // +0x16 the stage code sets 4
    u8 _18[0x40 - 0x18];
    qword packet[2][kMoviePacketSize / 16];      // +0x40 image-transfer packets, by frame parity
    qword tags[kMovieTagCount];                  // +0x4040 DMA chain feeding the IPU
    qword picture[2][kMoviePictureSize / 16];    // +0x4440 decoded pictures, by frame parity
    u8 stream[kMovieMaxStream];                  // +0x84440 the stream file
};
static_assert(offsetof(MovieWork, size) == 0x04);
static_assert(offsetof(MovieWork, width) == 0x08);
static_assert(offsetof(MovieWork, ticks_per_picture) == 0x16);
static_assert(offsetof(MovieWork, packet) == 0x40);
static_assert(offsetof(MovieWork, tags) == 0x4040);
static_assert(offsetof(MovieWork, picture) == 0x4440);
static_assert(offsetof(MovieWork, stream) == 0x84440);
static_assert(sizeof(MovieWork) == 0x114440);

// The two records, in the fixed load regions: the battle stages' (the stage
// loader puts the stream at 0x1946C40) and the demo stage's.
constexpr u32 EE_MOVIE_WORK_STAGE = 0x018C2800;
constexpr u32 EE_MOVIE_WORK_DEMO = 0x01D90800;
static_assert(EE_MOVIE_WORK_STAGE + offsetof(MovieWork, stream) == 0x01946C40);
static_assert(EE_MOVIE_WORK_DEMO + sizeof(MovieWork) <= EE_RAM_SIZE);
static_assert(EE_MOVIE_WORK_STAGE + sizeof(MovieWork) <= EE_MOVIE_WORK_DEMO);
inline MovieWork* movie_work_stage() { return ee_as<MovieWork>(EE_MOVIE_WORK_STAGE); }
inline MovieWork* movie_work_demo() { return ee_as<MovieWork>(EE_MOVIE_WORK_DEMO); }

// Header fields into the record; the stream restarts at the first decode.
void cpIPUGetInfo(MovieWork* work);
// DMA chain feeding `size` bytes at `data` to the IPU: REF tags of at most
// 0xFFFF0 bytes, the last a REFE; at most kMovieTagCount tags.
void setToIPUtags(qword* tags, const void* data, s32 size);
// The image-transfer packet of one parity for the texture receiving the picture.
void setLoadImageTags(MovieWork* work, const VramW* texture, s32 parity);
// Decode the next picture into the picture area of the current frame parity.
void DecodeMovieToMem(MovieWork* work);
// Queue the current parity's transfer packet (queue kind 3).
void LoadMovieToVram(MovieWork* work);
// Start DMA channel 4 at a tag chain / channel 3 into a picture area.
void setDMAtoIPU(const qword* tags);
void setDMAfromIPU(void* destination, s32 macroblocks);
// Wait until the IPU is idle.
void cpIpuSync();
// The next 8 stream bits, stepped over.
u8 getFlags();

// Stage side: set-up after the loader has put the stream and its size into
// the record (texture: the record of the stage's picture texture), and the
// per-frame step.
void stage_ipu_init(MovieWork* work, const VramW* texture);
void Stage_ipu_move(MovieWork* work);
