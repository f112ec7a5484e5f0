/*
 * Turns 16-bit PCM into an ADX stream: a 36-byte header, then 18-byte blocks of 32 samples, one
 * block per channel in turn. Each sample is predicted from the two decoded before it, and the
 * scaled error is stored in four bits. The encoder tracks the decoder's own output as history, so
 * blocks must be encoded in order and each channel keeps its history from block to block. A
 * separate generator makes sine chords to feed it.
 */
#include "tools/lib/adx_encode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kCutoff = 500;
constexpr int kHeaderSize = 36;
constexpr int kBlockSamples = 32;

void put_be16(std::vector<u8>& v, size_t at, u32 x) {
    v[at] = u8(x >> 8);
    v[at + 1] = u8(x);
}
void put_be32(std::vector<u8>& v, size_t at, u32 x) {
    for (int i = 0; i < 4; i++) v[at + i] = u8(x >> (24 - 8 * i));
}

s32 clip16(s32 x) { return std::clamp(x, -32768, 32767); }

// The last two decoded samples of one channel, s1 the newer. Both start at zero, as the first
// block has nothing before it.
struct History {
    s32 s1 = 0, s2 = 0;
};

// Encodes one block of 32 samples with the given scale; returns the largest
// error and writes the nibbles and the history it ends with.
s32 encode_block(const s32* x, int scale, int c1, int c2, History& h, u8 nib[kBlockSamples]) {
    s32 worst = 0;
    for (int i = 0; i < kBlockSamples; i++) {
        s32 pred = (c1 * h.s1 + c2 * h.s2) >> 12;
        double r = double(x[i] - pred) / scale;
        s32 d = s32(std::lround(r));
        d = std::clamp(d, -8, 7);
        // This repeats the decoder's arithmetic. Predicting from s0 instead of the source sample
        // keeps rounding errors from drifting apart between encoder and decoder.
        s32 s0 = clip16(d * scale + pred);
        worst = std::max(worst, std::abs(s0 - x[i]));
        h.s2 = h.s1;
        h.s1 = s0;
        // Keeps the low four bits in two's complement: -3 is stored as 0xD.
        nib[i] = u8(d & 0xF);
    }
    return worst;
}

}  // namespace

// coef1 is 2c and coef2 is -c squared, both times 4096, which the >> 12 in the prediction takes
// out again. At 44100 Hz with cutoff 500, c is about 0.8953, giving 7334 and -3283.
void adx_coefficients(int rate, int cutoff, int& coef1, int& coef2) {
    const double sqrt2 = std::sqrt(2.0);
    double a = sqrt2 - std::cos(2.0 * M_PI * cutoff / rate);
    double b = sqrt2 - 1.0;
    double c = (a - std::sqrt((a + b) * (a - b))) / b;
    coef1 = int(std::lrint(c * 8192.0));
    coef2 = int(std::lrint(-c * c * 4096.0));
}

std::vector<u8> adx_encode(const std::vector<s16>& pcm, int channels, int rate) {
    channels = std::clamp(channels, 1, 2);
    size_t frames = pcm.size() / size_t(channels);
    // Rounds up, so 33 frames take two blocks and the rest of the second is encoded as zeros. The
    // header stores the true frame count.
    size_t blocks = (frames + kBlockSamples - 1) / kBlockSamples;
    std::vector<u8> out(kHeaderSize + blocks * 18 * size_t(channels), 0);
    put_be16(out, 0, 0x8000);
    put_be16(out, 2, kHeaderSize - 4);
    out[4] = 3;
    out[5] = 18;
    out[6] = 4;
    out[7] = u8(channels);
    put_be32(out, 8, u32(rate));
    put_be32(out, 12, u32(frames));
    put_be16(out, 16, kCutoff);
    out[18] = 3;   // version
    out[19] = 0;   // flags
    std::memcpy(out.data() + kHeaderSize - 6, "(c)CRI", 6);

    int c1, c2;
    adx_coefficients(rate, kCutoff, c1, c2);
    History hist[2];
    size_t at = kHeaderSize;
    for (size_t b = 0; b < blocks; b++) {
        for (int ch = 0; ch < channels; ch++) {
            s32 x[kBlockSamples];
            for (int i = 0; i < kBlockSamples; i++) {
                size_t f = b * kBlockSamples + size_t(i);
                x[i] = f < frames ? pcm[f * size_t(channels) + size_t(ch)] : 0;
            }
            // First guess from the open-loop residual, then widen the scale
            // while the closed-loop error says the nibbles clipped.
            s32 maxres = 0;
            {
                History t = hist[ch];
                for (int i = 0; i < kBlockSamples; i++) {
                    s32 pred = (c1 * t.s1 + c2 * t.s2) >> 12;
                    maxres = std::max(maxres, std::abs(x[i] - pred));
                    t.s2 = t.s1;
                    t.s1 = x[i];
                }
            }
            // Rounds up so that the largest residual fits the highest nibble, 7: a residual of 100
            // gives scale 15, and 100 / 15 rounds to 7. The minimum of 1 avoids a division by zero
            // on silence.
            int scale = std::max(1, (maxres + 6) / 7);
            u8 nib[kBlockSamples];
            History best_h;
            for (int tries = 0;; tries++) {
                History t = hist[ch];
                s32 worst = encode_block(x, scale, c1, c2, t, nib);
                best_h = t;
                // Rounding alone errs by at most half the scale, so a larger error than the scale
                // means a nibble was clamped. Every try restarts from the channel's history, and
                // after nine the last result is kept.
                if (worst <= scale || tries >= 8 || scale >= 0x7FFF / 2) break;
                // Grows by about a quarter, 15 to 19 for example. The + 1 makes small scales move
                // too: 1 becomes 2.
                scale = std::min(0x7FFF, scale + scale / 4 + 1);
            }
            hist[ch] = best_h;
            put_be16(out, at, u32(scale));
            // The earlier sample of each pair goes in the high nibble; 16 such bytes follow the
            // two-byte scale.
            for (int i = 0; i < kBlockSamples / 2; i++) out[at + 2 + size_t(i)] = u8(nib[2 * i] << 4 | nib[2 * i + 1]);
            at += 18;
        }
    }
    return out;
}

std::vector<s16> adx_tone(int rate, int frames, int channels, const std::vector<double>& freqs, double amplitude) {
    std::vector<s16> pcm(size_t(frames) * size_t(channels));
    double per = freqs.empty() ? 0.0 : amplitude / double(freqs.size());
    for (int i = 0; i < frames; i++) {
        double v = 0;
        for (double f : freqs) v += per * std::sin(2.0 * M_PI * f * i / rate);
        s16 s = s16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        for (int c = 0; c < channels; c++) pcm[size_t(i) * size_t(channels) + size_t(c)] = s;
    }
    return pcm;
}
