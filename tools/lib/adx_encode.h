// A small ADX encoder (encoding 3, 18-byte blocks, 4-bit samples, high-pass
// cutoff 500 Hz, no loop), for tests and the test disc's streams.
#pragma once
#include <vector>

#include "platform/types.h"

// pcm: interleaved samples of `channels` channels (1 or 2).
std::vector<u8> adx_encode(const std::vector<s16>& pcm, int channels, int rate);

// A chord of sine tones (Hz) with a total peak amplitude 0 to 1, `frames`
// samples per channel, the same on every channel.
std::vector<s16> adx_tone(int rate, int frames, int channels, const std::vector<double>& freqs, double amplitude);

// The prediction coefficients for a rate (12-bit fixed point).
void adx_coefficients(int rate, int cutoff, int& coef1, int& coef2);
