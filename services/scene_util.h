// Helpers shared by the scene loaders: uploads into texture words, model
// set-ups into records of a given room, and queued file loads that must fit
// a place.
#pragma once
#include "engine/model.h"
#include "engine/vram.h"
#include "platform/types.h"
#include "services/unit_model.h"

// The console address of a record, 0 for none.
u32 tex_word(const VramW* r);
inline VramW* tex_record(u32 word) { return word ? ee_as<VramW>(word) : nullptr; }

// Uploads every picture of the texture pack at `pack` (own CLUT pages when
// own_clut, else the shared CLUT areas) and stores the records in
// words[0..room). A pack of more pictures than room is refused. Returns the
// number of words stored.
s32 scene_pack_upload(u32 pack, u32* words, s32 room, bool own_clut, const char* what);
// Uploads the one picture at `file` into *word (0 when it is refused).
VramW* scene_picture_upload(u32 file, u32* word, s16 own_clut);
// Makes records[0..count) from the pictures of the pack at `pack` without
// uploading them (cpMakeVramData); a pack of more than room pictures is refused.
s32 scene_make_records(u32 pack, VramW* records, s32 room, const char* what);

// Sets up the model at `model` with the texture pack at `texture_pack` (0:
// none) into info and parts, its pictures' records going to tex[0..max_pictures).
// Refuses a model of more than max_parts parts and a pack of more than
// max_pictures pictures. Returns the part count, 0 when refused.
s32 scene_model_setup(u32 model, u32 texture_pack, s32 max_parts, s32 max_pictures, PmfInfo* info,
                      PmfPart* parts, u32* tex, const char* what);

// Fills a model info record.
void scene_model_info(ModelInfo* m, u8 kind, u8 slot, u8 part_no, u8 code, const PmfPart* part);

// The size in bytes of a disc file (whole sectors).
s32 scene_file_bytes(s32 file_no);
// Queues file_no to dst when it fits below end; returns its size, or -1 (and
// a log line) when it would run past end.
s32 scene_queue_file(s32 file_no, u32 dst, u32 end, const char* what);
