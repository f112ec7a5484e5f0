// The whole program from the boot, driven by input scripts that start when
// the game reaches a given state (each script's frame 0 is the first frame
// after its anchor held), with a trace of every battle update and of every
// change of the flow's step bytes, compared with a stored baseline.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gs_priv.h"
#include "platform/types.h"
#include "tests/common/startup_fixture.h"

struct AnchoredScript {
    std::string name;
    std::function<bool()> anchor;   // armed on the first frame it holds
    std::string script;             // docs/input.md
};


class ArcadeRun : public StartupFixture {
public:
    void SetUp() override;
    void TearDown() override;
    // Boots with the language and 60 Hz (50 Hz when pal50 is set) chosen by
    // pad 1, then arms the scripts.
    void start(std::vector<AnchoredScript> scripts);
    // One main-thread frame; arms scripts whose anchor holds.
    void frame();
    // Frames until `until` holds (at most `limit`); false when it never did.
    bool run_until(const std::function<bool()>& until, int limit);
    // Called after every frame (before the anchors are looked at).
    std::function<void()> each_frame;
    // Called at the end of every battle update.
    std::function<void()> each_update;
    bool pal50 = false;

    // The trace, its repeated lines folded, and the RankWork bytes at the end.
    std::vector<std::string> folded_trace() const;
    // Compares folded_trace with tests/data/battle/flow/NAME.trace.zst; false when the
    // baseline was written.
    bool compare_trace(const char* name) const;
    GsPicture shown() const;

public:
    std::vector<std::string> trace;   // raw lines
    std::vector<std::string> progress_seen;   // progress codes as entered
    int frames = 0;
    int updates = 0;
};
