// The stage props (set 0) with their debris (set 7) and the mirrors of
// stage 15. StageSet places the props of the stage's placement list on move
// list 2; a prop takes damage through the hit shapes of its row, and on
// breaking throws its debris pieces (each a set-7 object linked before it),
// shows its broken model, or, as a stage-20 wreck, explodes and sinks.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct CameraWork;

// Places the stage's props and starts its ambient effects (battle set-up,
// right after Stage_init).
void StageSet();

void set00_move(ObjWork* w);
void set00_trans(ObjWork* w);

// Debris piece k (0 to 3) of `prop`, of debris kind `kind` (0 to 5), from its
// triple {slot-4 model part, hit list, effect parameter}; null when pool 1 is
// full or the kind has no routines.
ObjWork* Set07Set(ObjWork* prop, s32 kind, s32 k, const s8* triple);
void set07_move(ObjWork* w);
void set07_trans(ObjWork* w);

// The mirror surface of placement i (0 to 11) on stage 15.
void mirror_init(s32 i);
void mirror_reflect(ObjWork* prop, const struct CameraWork* camera);
void mirror_trans(s32 i, f32 alpha);

// What the tests and the trace read.
struct PropView {
    f32 home[4];
    f32 explode_timer, sink_timer;   // the wreck
};
PropView prop_view(const ObjWork* prop);
struct DebrisView {
    s8 triple[3];
    s16 delay;
    s16 shake;
    f32 home[4];
};
DebrisView debris_view(const ObjWork* piece);
// The texture s, t of vertex j of mirror i's buffer.
void mirror_st(s32 i, s32 j, f32* st);
s32 mirror_count(s32 i);
// The polygon area mirror i's last draw handed the clipper (0 none).
u32 mirror_polygon_area(s32 i);
// One line per prop or debris piece for the battle trace.
void set_prop_trace(const ObjWork* w, char* out, unsigned n);
