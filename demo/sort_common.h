// What the set-piece families share: the phase tables, the end of a member,
// the sortie-model rows they bind and the drawing of one object of a row.
#pragma once
#include "demo/demo_models.h"
#include "demo/sort_strips.h"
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
// Texture word `i` of SortieModelTbl row `model`, 0 when the scene did not
// load that model (its row has no texture list).
u32 sort_texture_word(s32 model, s32 i);
// One strip model through DrawParam: `count` vertices of `strip` with the
// matrix, the white colour, the texture word (0: untextured), layer 1, the
// alpha mode and the fog position (null: no fog).
void sort_put_strip(const f32 (*m)[4], DemoStrip strip, u16 count, u32 texture, u8 alpha, const f32* fog);

// Draws object i of an object list with the current matrix (nothing for an
// empty entry or one whose first word is -1).
void sort_put_list_object(const u32* list, s32 i);
// Draws object i of the bound row with the current matrix.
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
// The small enemy models: walkers, vehicles, straight movers, lift-off aircraft.
void Sort07Move(ObjWork* w);
void Sort08Move(ObjWork* w);
void Sort09Move(ObjWork* w);
void Sort0FMove(ObjWork* w);
