// Input scripts that take pads through the selection screens of an arcade
// game: each is anchored on the screen being ready for input.
#pragma once
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "frontend/select_work.h"
#include "services/keyboard.h"
#include "tests/common/arcade_fixture.h"

namespace select_script {

inline std::string pad_no(int pad) { return std::to_string(pad + 1); }

// Presses `what` n times, 6 frames apart from frame `at`; returns the next free frame.
inline int presses(std::string* s, int at, int pad, const char* what, int n) {
    for (int i = 0; i < n; i++, at += 6) *s += std::to_string(at) + " " + pad_no(pad) + " " + what + "\n";
    return at;
}

inline bool screen_ready(s8 progress) {
    return Sys2->progress == progress && Sys->step4 == 1 && Sys->step5 == 1;
}

// The team select: the pad moves to `side` and decides.
inline AnchoredScript team(int pad, int side) {
    std::string s;
    int at = 2;   // the pad's machine starts on the screen's first interactive frame
    if (side != (pad & 1)) at = presses(&s, at, pad, side ? "right" : "left", 1);
    presses(&s, at, pad, "cross", 1);
    return {"team pad " + pad_no(pad), [] { return screen_ready(97); }, s};
}

// The stage select: `rights` presses of right (negative: left), then decide.
inline AnchoredScript stage(int pad, int rights) {
    std::string s;
    int at = presses(&s, 2, pad, rights < 0 ? "left" : "right", rights < 0 ? -rights : rights);
    presses(&s, at, pad, "cross", 1);
    return {"stage pad " + pad_no(pad), [] { return screen_ready(98); }, s};
}

// The name select: the keyboard's cursor walks to each letter of the
// full-width text and types it with cross, then start confirms.
inline AnchoredScript name(int pad, const char* text) {
    static const char* const dir_name[4] = {"left", "right", "up", "down"};
    const char* plane = skb_zen_moji[0][2];
    std::string s;
    int at = 0;
    u8 cursor = 0;
    for (const char* c = text; *c; c += 2) {
        int key = -1;
        for (int i = 0; i < 60 && plane[2 * i]; i++)
            if (plane[2 * i] == c[0] && plane[2 * i + 1] == c[1]) key = KEY_CHAR0 + i;
        if (key < 0) return {"name: no key", [] { return false; }, ""};
        // Shortest walk over csr_next.
        std::vector<int> from(KB_KEYS, -1), how(KB_KEYS, -1);
        std::deque<int> q{cursor};
        from[cursor] = cursor;
        while (!q.empty()) {
            const int k = q.front();
            q.pop_front();
            for (int d = 0; d < 4; d++) {
                const int n = csr_next[k][d];
                if (from[n] >= 0) continue;
                from[n] = k;
                how[n] = d;
                q.push_back(n);
            }
        }
        std::vector<int> path;
        for (int k = key; k != cursor; k = from[k]) path.insert(path.begin(), how[k]);
        for (int d : path) at = presses(&s, at, pad, dir_name[d], 1);
        at = presses(&s, at, pad, "cross", 1);
        cursor = u8(key);
    }
    presses(&s, at, pad, "start", 1);
    return {"name pad " + pad_no(pad),
            [] { return Sys2->progress == 99 && kb && kb->state == 1 && kb->input_lock == 0; }, s};
}

// The unit select, unit k: `rights` moves of the cursor, decide, and for a
// type with weapon sets `downs` moves of the weapon cursor and decide.
inline AnchoredScript unit(int pad, int k, int rights, int downs) {
    std::string s;
    int at = presses(&s, 0, pad, rights < 0 ? "left" : "right", rights < 0 ? -rights : rights);
    at = presses(&s, at, pad, "cross", 1);
    at += 40;   // the 32 frames after the type decision
    at = presses(&s, at, pad, "down", downs);
    presses(&s, at, pad, "cross", 1);
    return {"unit " + std::to_string(k) + " pad " + pad_no(pad),
            [pad, k] {
                const SelectWorkRec* w = SelectWork();
                return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1 && w->step[pad][0] == 1 + k &&
                       w->step[pad][1] == 0;
            },
            s};
}

}  // namespace select_script

namespace select_script {

// One pad through all four screens: side, stage moves, name (full width, ""
// for the keyboard's own choice), and both units on their first entry with
// the first weapon set.
inline std::vector<AnchoredScript> one_pad(int pad, int side, int stage_rights, const char* name_text) {
    return {team(pad, side), stage(pad, stage_rights), name(pad, name_text), unit(pad, 0, 0, 0),
            unit(pad, 1, 0, 0)};
}

}  // namespace select_script
