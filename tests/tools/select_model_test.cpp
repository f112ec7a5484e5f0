// The unit selection's models as the screen shows them: every corner of
// every box of the model a unit type shows, at the type's resting place and
// heading, seen through the screen's camera, lies in the part of the screen
// the screen leaves for the model (left of the name plates, below the header
// band, down to the caption band), and the figure fills a good part of that
// height. A figure too large or hung too high comes out cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/select_panel.h"
#include "tools/lib/scenes_disc.h"

namespace {

struct Frame {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
};

// The screen's camera: the eye at the origin looking at (0, 0.22, -1), up
// +y, 41 degrees (angle 7464 of 65536 a turn: screen distance 224 / tan),
// the picture's 224 lines 0.47 of the frame's units, its middle (320, 112).
Frame on_screen(int model, const float pos[3], int heading) {
    const float a = float(heading) * 6.2831853f / 65536.0f, c = std::cos(a), s = std::sin(a);
    const float d = 224.0f / std::tan(7464.0f * 3.14159265f / 65536.0f);
    const float fl = std::sqrt(1.0f + 0.22f * 0.22f);
    const float f[3] = {0, 0.22f / fl, -1.0f / fl}, u[3] = {0, 1.0f / fl, 0.22f / fl};
    Frame r;
    for (const SelectModelBox& b : select_model_boxes(model))
        for (int k = 0; k < 8; k++) {
            const float p[3] = {b.centre[0] + (k & 1 ? b.half[0] : -b.half[0]),
                                b.centre[1] + (k & 2 ? b.half[1] : -b.half[1]),
                                b.centre[2] + (k & 4 ? b.half[2] : -b.half[2])};
            const float w[3] = {c * p[0] + s * p[2] + pos[0], p[1] + pos[1], -s * p[0] + c * p[2] + pos[2]};
            const float depth = w[1] * f[1] + w[2] * f[2], up = w[1] * u[1] + w[2] * u[2];
            const float x = 320.0f + d * w[0] / depth, y = 112.0f - 0.47f * d * up / depth;
            r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x), r.y0 = std::min(r.y0, y), r.y1 = std::max(r.y1, y);
        }
    return r;
}

TEST(SelectModel, EveryTypesFigureStandsWholeInTheModelsPartOfTheScreen) {
    for (int t = 0; t < 22; t++) {
        SCOPED_TRACE(t);
        const int model = pset01_model_para0a[t][0];
        for (int heading : {0x17ac, 0x10000 - 0x17ac}) {   // both turns (side 1 mirrors place and turn)
            const Frame r = on_screen(model, pset01_mobile_float0a[t], heading);
            EXPECT_GE(r.x0, 8.0f);
            EXPECT_LE(r.x1, 336.0f);
            EXPECT_GE(r.y0, 16.0f);
            EXPECT_LE(r.y1, 192.0f);   // the feet at most into the caption band's top (type 16 stands lowest)
            EXPECT_GE(r.y1 - r.y0, 96.0f);   // about half the picture's height or more
        }
    }
}

}  // namespace
