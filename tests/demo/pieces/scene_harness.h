// The set pieces' scene harness: one scene update as the stand-by scene runs
// it (the script, the actors, the set-piece lists 16 to 19, the camera) and
// a trace line per set piece per update: family, type, phase, step bytes,
// timers and the eight sync bytes.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/demo/pieces/demo_fixture.h"

class SceneHarness : public DemoTest {
protected:
    void scene_update() {
        ++updates_;
        DemoSetMove();
        SbyPlayerMoveMain();
        for (const s32 list : {16, 17, 18, 19}) WorkMove(list);
        SbyCameraMoveMain();
        for (const s32 list : {16, 17, 18, 19})
            for (ObjWork* w = WorkMoveHead[list]; w; w = w->next) trace_line(w);
    }
    void run(const std::vector<u8>& script, s32 updates) {
        script_ = script;
        demo_channels_start(script_.data(), nullptr, nullptr, nullptr);
        for (s32 i = 0; i < updates; i++) scene_update();
    }
    // The first set piece of a family on the lists.
    static ObjWork* piece(u8 family) {
        for (const s32 list : {16, 17, 18, 19})
            for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
                if (w->kind == OBJ_SET && w->number == family) return w;
        return nullptr;
    }
    // The trace lines of update u.
    std::vector<std::string> at(s32 u) const {
        std::vector<std::string> out;
        const std::string key = "u" + std::to_string(u) + " ";
        for (const std::string& l : trace_)
            if (l.compare(0, key.size(), key) == 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> trace_;
    s32 updates_ = 0;

private:
    void trace_line(const ObjWork* w) {
        char b[160];
        std::snprintf(b, sizeof b, "u%d fam %02x type %d phase %d step %d/%d timers %d/%d sync %d %d %d %d %d %d %d %d",
                      updates_, w->number, w->type, w->phase, w->step, w->step2, w->timer[0], w->timer[1], DemoRNO[0],
                      DemoRNO[1], DemoRNO[2], DemoRNO[3], DemoRNO[4], DemoRNO[5], DemoRNO[6], DemoRNO[7]);
        trace_.push_back(b);
    }
    std::vector<u8> script_;
};
