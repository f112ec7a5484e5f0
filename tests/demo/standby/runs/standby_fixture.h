// The stand-by scene from the boot, shared by the stand-by runs: in the
// arcade pad 1 takes the selection screens (side, course, name, both units)
// to the briefing, which chooses the scene (the campaign's run reaches it by
// its own scripts); per frame of the scene's sub-step 2 the
// step timer and the faces are kept, frames are taken at given scene updates,
// and a skip with Start leads on to the battle set-up.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/sby_face.h"
#include "demo/standby.h"
#include "engine/system_work.h"
#include "frontend/select_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace standby {

// The scene's step in the arcade flow (mode 3) or the campaign's (mode 5, step 8).
inline bool in_standby() {
    return Sys2->progress == 103 && (Sys->mode == 3 || (Sys->mode == 5 && Sys->step1 == 8));
}
inline bool scene_step(u8 step4, u8 step5) { return in_standby() && Sys->step4 == step4 && Sys->step5 == step5; }

inline ObjWork* face_record() {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->kind == OBJ_EFFECT && w->number == 0x14) return w;
    return nullptr;
}

// A live set piece of a family (routine) on the scene's lists 16 to 19, of
// the given type (any type for -1).
inline ObjWork* set_piece(u8 routine, s32 type = -1) {
    for (int list = 16; list < 20; list++)
        for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
            if (w->alive && w->kind == OBJ_SET && w->number == routine && (type < 0 || w->type == type)) return w;
    return nullptr;
}

// Unit k of pad 1 on the side's `moves` entries away from its first
// (negative: left), for a type without weapon sets: the type decision is the
// unit's.
inline AnchoredScript unit_moves(int k, int moves) {
    std::string s;
    const int at = select_script::presses(&s, 0, 0, moves < 0 ? "left" : "right", moves < 0 ? -moves : moves);
    select_script::presses(&s, at, 0, "cross", 1);
    return {"unit " + std::to_string(k) + " pad 1",
            [k] {
                const SelectWorkRec* w = SelectWork();
                return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1 && w->step[0][0] == 1 + k &&
                       w->step[0][1] == 0;
            },
            s};
}

}  // namespace standby

class StandbyRun : public ArcadeRun {
public:
    // Per frame of the scene's sub-step 2: the step timer, the face's step,
    // the talking flags, the mouth and whether the operator's mouth is drawn.
    struct Look {
        s16 timer;
        s8 face_step, pilot_talk, ope_talk;
        s16 mouth;
        bool ope_mouth_drawn;
    };
    std::vector<Look> scene;
    int tail_frames = 0;
    // Called on every frame of sub-step 2, after its Look was kept.
    std::function<void()> each_scene_frame;

    // Pad 1 alone: menu, side, course (`course_rights` presses of right),
    // name, unit 0 and unit 1.
    static std::vector<AnchoredScript> to_standby(int side, int course_rights, const char* name, AnchoredScript unit_0,
                                                  AnchoredScript unit_1) {
        std::vector<AnchoredScript> s = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
                                         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; },
                                          "0 1 cross\n"}};
        s.push_back(select_script::team(0, side));
        s.push_back(select_script::stage(0, course_rights));
        s.push_back(select_script::name(0, name));
        s.push_back(unit_0);
        s.push_back(unit_1);
        return s;
    }
    // Start skips the scene once its timer is at `skip_at` or below.
    static AnchoredScript skip_at(int timer) {
        return {"skip", [timer] { return standby::scene_step(1, 2) && Sys->timer0 <= timer; }, "0 1 start\n"};
    }

    void watch() {
        each_frame = [this] {
            if (!standby::in_standby() || Sys->step4 != 1) return;
            if (Sys->step5 == 2) {
                Look l{Sys->timer0, -1, 0, 0, 0, false};
                if (ObjWork* w = standby::face_record()) {
                    const SbyFaceRec& f = sby_face_rec(w);
                    l.face_step = s8(w->step);
                    l.pilot_talk = f.pilot_talk;
                    l.ope_talk = f.ope_talk;
                    l.mouth = f.mouth;
                    l.ope_mouth_drawn = f.ope_face != 0 && f.hide_ope == 0 && f.ope_talk == 1 &&
                                        s32(Sys->ope_voice_no) == voice_type && f.mouth != 0;
                }
                scene.push_back(l);
                if (each_scene_frame) each_scene_frame();
            } else if (Sys->step5 == 3) {
                tail_frames++;
            }
        };
    }
    // Starts the run and plays it through the briefing into the scene.
    void begin(std::vector<AnchoredScript> scripts) {
        watch();
        start(std::move(scripts));
        ASSERT_TRUE(run_until([] { return Sys2->progress == 102; }, 6000)) << "progress " << int(Sys2->progress);
        ASSERT_TRUE(run_until(standby::in_standby, 3000));   // through the whole briefing
    }
    // The frame drawn by scene update n (0 to 599): the update of the frame
    // whose count-down leaves the step timer at 599 - n (the last one starts
    // the tail with the timer at 60). The frame shown is the one drawn a
    // frame before.
    void shot_at_update(int n, const char* folder, const char* name) {
        const bool last = n == 599;
        ASSERT_TRUE(run_until(
            [n, last] {
                return last ? standby::scene_step(1, 3) && Sys->timer0 == 60
                            : standby::scene_step(1, 2) && Sys->timer0 == 599 - n;
            },
            2000))
            << name;
        frame();
        kx_golden_compare(shown(), folder, name);
    }
    // Start skipped the scene at `skip_at`: the tail, the fade and the battle set-up.
    void skipped_to_the_battle(int skip_at) {
        ASSERT_TRUE(run_until([] { return standby::scene_step(1, 3); }, 2000));
        ASSERT_FALSE(scene.empty());
        EXPECT_EQ(scene.back().timer, skip_at);   // read on the frame after the press
        ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 400));
        EXPECT_GE(tail_frames, 60);
        EXPECT_LT(tail_frames, 100);
        ASSERT_TRUE(run_until([] { return Sys2->progress == 106; }, 1500)) << "progress " << int(Sys2->progress);
    }
    // The trace lines of the flow, the faces and the set pieces.
    std::vector<std::string> scene_lines() const {
        std::vector<std::string> out;
        for (const std::string& l : folded_trace())
            if (l.find("Standby") != std::string::npos || l.find("sby face") != std::string::npos ||
                l.find("BriefingDemo") != std::string::npos || l.find("sort0") != std::string::npos || l.rfind("frame", 0) == 0)
                out.push_back(l);
        return out;
    }
};
