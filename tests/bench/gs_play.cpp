// kx_gsplay: draws GS recordings (KX_GS_RECORD, platform/gs_record.h) again,
// as a headless scene for scripts/bench.sh: the 3D golden frames are built by
// the tests only, so the benchmark records their GS traffic once and plays it
// here, every frame read out as the display shows it.
//
//   kx_gsplay [--repeat N] [--threads N] [--hashes] FILE...
//
// Each file is played N times (default 1); every display read-out is a
// frame. --hashes prints the hash of each frame of the first pass, the hash
// the golden tests keep in tests/data. The last line gives the frame count.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_priv.h"
#include "platform/gs_record.h"

namespace {

std::vector<GsRecord> load(const char* path) {
    std::vector<GsRecord> out;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "kx_gsplay: cannot read %s\n", path);
        std::exit(2);
    }
    GsRecord r;
    while (std::fread(&r, sizeof r, 1, f) == 1) out.push_back(r);
    std::fclose(f);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 1;
    bool hashes = false;
    std::vector<std::vector<GsRecord>> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
            gs_set_threads(std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--hashes")) {
            hashes = true;
        } else {
            files.push_back(load(argv[i]));
        }
    }
    if (files.empty() || repeat < 1) {
        std::fprintf(stderr, "usage: kx_gsplay [--repeat N] [--threads N] [--hashes] FILE...\n");
        return 2;
    }
    u64 frames = 0;
    GsPicture pic;
    for (int pass = 0; pass < repeat; ++pass) {
        for (const auto& recs : files) {
            for (const GsRecord& r : recs) {
                switch (r.op) {
                case GS_REC_RESET: gs_core_reset(); break;
                case GS_REC_WRITE: gs_write(r.a, r.b); break;
                case GS_REC_PRIV: gs_priv_write(r.a, r.b); break;
                case GS_REC_PRIV_RESET: gs_priv_reset(); break;
                case GS_REC_PIXEL:
                    gs_write_pixel(r.a, (u32)(r.b & 0xffff), (u32)(r.b >> 16) & 0xffff, (u32)(r.b >> 32) & 0xffff,
                                   (u32)(r.b >> 48), (u32)r.c);
                    break;
                case GS_REC_DISPLAY:
                    gs_display_read(pic);
                    ++frames;
                    if (hashes && pass == 0) std::printf("%016llx\n", (unsigned long long)gs_picture_hash(pic));
                    break;
                default: break;
                }
            }
        }
    }
    std::printf("frames %llu\n", (unsigned long long)frames);
    return 0;
}
