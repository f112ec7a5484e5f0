// Writes an ADX file of a tone or chord: adxtone OUT RATE CHANNELS SECONDS FREQ [FREQ...]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/lib/adx_encode.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: adxtone OUT RATE CHANNELS SECONDS FREQ [FREQ...]\n");
        return 2;
    }
    int rate = std::atoi(argv[2]);
    int channels = std::atoi(argv[3]);
    double seconds = std::atof(argv[4]);
    // atoi and atof give 0 for text that doesn't start with a number, so a mistyped rate, channel
    // count or duration is refused here. The upper limits also keep the frame count within an int:
    // 96000 * 600 is 57,600,000.
    if (rate < 1000 || rate > 96000 || channels < 1 || channels > 2 || seconds <= 0 || seconds > 600) {
        std::fprintf(stderr, "adxtone: rate 1000-96000, 1 or 2 channels, 0-600 seconds\n");
        return 2;
    }
    std::vector<double> freqs;
    for (int i = 5; i < argc; i++) freqs.push_back(std::atof(argv[i]));
    // 0.6 is the peak of the whole chord: three frequencies get 0.2 each, which leaves headroom
    // below full scale.
    auto pcm = adx_tone(rate, int(rate * seconds), channels, freqs, 0.6);
    auto bytes = adx_encode(pcm, channels, rate);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "adxtone: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(f);
    return 0;
}
