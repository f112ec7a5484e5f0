// ipu_seeds DIR: writes the seed corpus of the picture-stream fuzz target,
// small streams from the encoder with every option, into DIR.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/ipu_encode.h"

// The fclose result counts as well, because buffered bytes may reach the disk only then. It stands
// first in the && so that the file is closed even after a short write.
static bool write_file(const std::string& path, const std::vector<u8>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ipu_seeds DIR\n");
        return 2;
    }
    struct Seed {
        const char* name;
        IpuPattern pattern;
        int w, h, frames;
        IpuEncodeOptions o;
    };
    // Each set keeps the encoder's defaults apart from the fields changed below, and plain keeps
    // all of them.
    IpuEncodeOptions plain, one_alt, nl_dc, mp1, field;
    one_alt.vlc_table_one = true;
    one_alt.alternate_scan = true;
    one_alt.dc_precision = 1;
    nl_dc.nonlinear_q = true;
    nl_dc.dc_precision = 2;
    nl_dc.quant_every_macroblock = true;
    nl_dc.qscale_code = 5;
    mp1.mpeg1 = true;
    mp1.qscale_code = 2;
    field.dct_type = true;
    field.field_dct = true;
    // Names become file names, so they must stay distinct. The three entries of two frames also
    // yield a "_cut" file, which makes nine files from six entries.
    const Seed seeds[] = {
        {"flat_16x16", IpuPattern::Flat, 16, 16, 2, plain},
        {"gradient_32x16", IpuPattern::Gradient, 32, 16, 2, plain},
        {"checker_32x32_table_one", IpuPattern::Checker, 32, 32, 1, one_alt},
        {"bars_48x16_nonlinear", IpuPattern::Bars, 48, 16, 2, nl_dc},
        {"checker_16x32_mpeg1", IpuPattern::Checker, 16, 32, 1, mp1},
        {"gradient_32x16_field", IpuPattern::Gradient, 32, 16, 1, field},
    };
    std::string dir = argv[1];
    for (const Seed& s : seeds) {
        std::vector<std::vector<u8>> frames;
        for (int i = 0; i < s.frames; i++) frames.push_back(ipu_test_frame(s.pattern, s.w, s.h, i));
        std::vector<u8> stream = ipu_encode_stream(frames, s.w, s.h, s.o);
        if (!write_file(dir + "/" + s.name, stream)) {
            std::fprintf(stderr, "ipu_seeds: cannot write %s/%s\n", dir.c_str(), s.name);
            return 1;
        }
        if (s.frames == 2) {   // the same cut in the middle of its second picture
            // Dropping a quarter of the whole removes about half of the second picture when both
            // take similar space: 1,000 bytes become 750. The full stream is already written, so
            // it can be cut in place.
            stream.resize(stream.size() - stream.size() / 4);
            if (!write_file(dir + "/" + s.name + "_cut", stream)) return 1;
        }
    }
    return 0;
}
