// The generated disc's collision pack as the disc builder writes it (the hit
// and attack lists of every unit kind), built once per test program.
#pragma once
#include <vector>

#include "tools/lib/disc_build.h"

inline const std::vector<u8>& disc_collision_blocks() {
    static const std::vector<u8> blocks = [] {
        const DiscSpec spec = test_disc_spec();
        for (const auto& f : spec.files)
            if (f.file_no == kHitPackFile && f.kind == DiscKind::pack) {
                DiscContent c = f.make(0);
                return c.entries.empty() ? std::vector<u8>{} : c.entries[0].data;
            }
        return std::vector<u8>{};
    }();
    return blocks;
}
