// mkdisc OUTDIR: writes the synthetic test disc (HLX_DEMO/...) and prints its manifest.
#include <cstdio>
#include <string>

#include "tools/lib/disc_build.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdisc OUTDIR\n");
        return 2;
    }
    DiscImage image;
    std::string err;
    if (!disc_image(test_disc_spec(), &image, &err) || !disc_write(argv[1], image, &err)) {
        std::fprintf(stderr, "mkdisc: %s\n", err.c_str());
        return 1;
    }
    std::fputs(image.manifest.c_str(), stdout);
    std::printf("wrote %zu files under %s\n", image.files.size(), argv[1]);
    return 0;
}
