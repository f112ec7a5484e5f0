// Writes the tutorial's recorded input streams as C++ (battle/tuto_input_tbl.cpp)
// to standard output, or to the file named.
#include <cstdio>
#include <string>

#include "tools/lib/tuto_record.h"

int main(int argc, char** argv) {
    std::string error;
    const std::string src = kxtools::tuto_input_source(&error);
    if (src.empty()) {
        std::fprintf(stderr, "tuto_record: %s\n", error.c_str());
        return 2;
    }
    FILE* f = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
    if (!f) {
        std::fprintf(stderr, "tuto_record: cannot write %s\n", argv[1]);
        return 2;
    }
    const bool ok = std::fwrite(src.data(), 1, src.size(), f) == src.size();
    if (f != stdout && std::fclose(f) != 0) return 2;
    return ok ? 0 : 2;
}
