// Writes picture streams in the program's format: a 16-byte header (u32 size,
// u32 0, u16 width, u16 height, u16 picture count, u16 0), then each picture
// as an options byte, intra-coded macroblocks for the IPU's IDEC command and
// a 32-bit trailer, then an end code and zero padding to a whole qword.
#pragma once
#include <vector>

#include "platform/types.h"

struct IpuEncodeOptions {
    int dc_precision = 0;          // intra DC precision: 0, 1, 2 (8, 9, 10 bits)
    bool alternate_scan = false;
    bool vlc_table_one = false;    // run/level codes of table one
    bool nonlinear_q = false;      // non-linear quantiser scale
    bool mpeg1 = false;            // MPEG-1 escapes (8/16-bit levels)
    bool dct_type = false;         // a dct_type bit in every macroblock
    bool field_dct = false;        // with dct_type: luma coded as two fields
    int qscale_code = 1;           // quantiser_scale_code 1 to 31
    bool quant_every_macroblock = false;  // else only the first carries its scale
};

// The options byte of a picture.
u8 ipu_options_byte(const IpuEncodeOptions& options);

// One picture (options byte, macroblocks, trailer). rgba: width x height
// pixels of 4 bytes (alpha ignored). Empty when the size is not a positive
// multiple of 16.
std::vector<u8> ipu_encode_picture(const u8* rgba, int width, int height, const IpuEncodeOptions& options = {});

// A whole stream file. Every frame holds width x height x 4 bytes. Empty when
// a frame has the wrong size or the size is not a positive multiple of 16.
std::vector<u8> ipu_encode_stream(const std::vector<std::vector<u8>>& frames, int width, int height,
                                  const IpuEncodeOptions& options = {});

// Test pictures: flat colour, smooth gradient, checkerboard, colour bars;
// `phase` varies the colours so successive frames differ.
enum class IpuPattern { Flat, Gradient, Checker, Bars };
std::vector<u8> ipu_test_frame(IpuPattern pattern, int width, int height, int phase);
