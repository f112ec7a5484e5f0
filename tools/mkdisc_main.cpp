// mkdisc OUTDIR: writes the synthetic test disc (HLX_DEMO/...) and prints its manifest.
// mkdisc --shared OUTDIR: the disc a test run shares; left alone when OUTDIR
// already holds this very disc.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/lib/disc_build.h"

namespace {

const char kUsage[] = "usage: mkdisc OUTDIR | mkdisc --shared OUTDIR\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool shared = argc == 3 && std::strcmp(argv[1], "--shared") == 0;
    // An option it does not know is not a folder to write a whole disc into.
    if ((argc != 2 && !shared) || argv[argc - 1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* outdir = argv[argc - 1];
    DiscImage image;
    std::string err;
    if (!disc_image(test_disc_spec(), &image, &err)) {
        std::fprintf(stderr, "mkdisc: %s\n", err.c_str());
        return 1;
    }
    if (shared) {
        bool written = false;
        if (!disc_write_shared(outdir, image, &written, &err)) {
            std::fprintf(stderr, "mkdisc: %s\n", err.c_str());
            return 1;
        }
        std::printf("%s %zu files under %s\n", written ? "wrote" : "kept", image.files.size(), outdir);
        return 0;
    }
    if (!disc_write(outdir, image, &err)) {
        std::fprintf(stderr, "mkdisc: %s\n", err.c_str());
        return 1;
    }
    std::fputs(image.manifest.c_str(), stdout);
    std::printf("wrote %zu files under %s\n", image.files.size(), outdir);
    return 0;
}
