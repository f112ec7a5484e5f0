// What the set-piece families share: the phase tables, the end of a member,
// the sortie-model rows they bind and the drawing of one object of a row.
#pragma once
#include "demo/demo_models.h"
#include "platform/types.h"
#include "world/obj_work.h"

using SortFn = void (*)(ObjWork*);

// Runs table[phase] (init, main, die, erase).
void sort_phase(ObjWork* w, const SortFn (&table)[4]);
void sort_die(ObjWork* w);     // phase 3
void sort_erase(ObjWork* w);   // back to the pool

// Binds SortieModelTbl row `model` with object index `object`.
void sort_bind(ObjWork* w, s32 model, s32 object);
// The bound row's object list, null when the scene did not load the model.
const u32* sort_object_list(const ObjWork* w);
// The offset of part i of the bound row's loaded slot.
const f32* sort_part_offset(const ObjWork* w, s32 part);
// Loads the world matrix and translates by part i's offset.
void sort_part_matrix(const ObjWork* w, s32 part);
// Draws object i of the bound row with the current matrix (nothing for an
// empty entry).
void sort_put_object(const ObjWork* w, s32 i);

// The families of the hangar and carrier scenery.
void Sort00Move(ObjWork* w);
void Sort01Move(ObjWork* w);
void Sort02Move(ObjWork* w);
// Eye flash, light bloom, vulcan-fire and dash-smoke emitters.
void Sort04Move(ObjWork* w);
void Sort0CMove(ObjWork* w);
void Sort0DMove(ObjWork* w);
void Sort10Move(ObjWork* w);
// The splash at unit 0 and the footstep dust.
void Sort0AMove(ObjWork* w);
void Sort0BMove(ObjWork* w);
// Clouds, floats and distant flashes.
void Sort03Move(ObjWork* w);
