// Writes the seed corpus of the TIM2 fuzz target: tim2seeds DIR
#include <cstdio>
#include <string>

#include "tools/lib/tim2_write.h"

using namespace kxtools;

// The folder must already exist, since fopen creates the file but not its folders; an older file
// of the same name is replaced.
static void save(const std::string& dir, const char* name, const std::vector<std::uint8_t>& b) {
    const std::string path = dir + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tim2seeds DIR\n");
        return 1;
    }
    const std::string d = argv[1];
    save(d, "ct32.tm2", tim2_write(tim2_pattern(TIM2_32, 32, 16)));
    save(d, "ct24_mips.tm2", tim2_write(tim2_pattern(TIM2_24, 64, 32, 3)));
    save(d, "ct16.tm2", tim2_write(tim2_pattern(TIM2_16, 16, 16)));
    // The picture is held in a variable here so that its alignment flag can be set between
    // building the pattern and serialising it.
    Tim2Picture t8 = tim2_pattern(TIM2_8BIT, 32, 32);
    t8.align128 = true;
    save(d, "t8_align128.tm2", tim2_write(t8));
    save(d, "t4_clut16.tm2", tim2_write(tim2_pattern(TIM2_4BIT, 32, 32, 1, 1)));
    Tim2Picture clt = tim2_pattern(TIM2_8BIT, 16, 16);
    clt.clt2 = true;
    save(d, "clt2.tm2", tim2_write(clt));
    // Two complete TIM2 files of different pixel formats go into one pack, so this seed exercises
    // the container as well as the pictures inside it.
    save(d, "pack.pak", tim2_pack_write({tim2_write(tim2_pattern(TIM2_32, 16, 16, 2)),
                                         tim2_write(tim2_pattern(TIM2_4BIT, 16, 16))}));
    return 0;
}
