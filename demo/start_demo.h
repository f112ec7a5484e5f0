// The campaign's start demo (campaign step 3): ten pictures glide one after
// the other from the right foreground into the distance over a dark
// gradient while four blocks of caption lines appear line by line with
// narration and music; START skips it. The pictures and the caption blocks
// are pool-0 records on move list 2 that spawn their successors and end
// themselves; the demo closes when the last block has ended (or on START).
//
// Step bytes of SystemWork: step2 the demo step (init, move, exit), step3 the
// move step's sub-step (init, move, exit), step4 the demo state (0 fading in,
// 1 running, 2 closing, 3 fading out); timer0 scales the middle of the
// background (255 at the start, lowered in the closing).
#pragma once
#include "engine/draw_pass.h"
#include "platform/types.h"
#include "world/obj_work.h"

// One frame of the demo; when it ends, the campaign goes on with its load step.
void BrisvalWarStartDemo();

// The background: a black to dark-blue gradient whose middle opens onto a
// white field as timer0 falls.
void OneOpenBgTrans();

// Spawn picture `picture` (0 to 9) at the head of move list 2, or caption
// block `block` (0 to 3) at the tail; null when pool 0 is empty.
ObjWork* SetPictureModel(s32 picture);
ObjWork* SetTelop(s32 block);
void OneOpPictureMove(ObjWork* w);
void OneOpTelopMove(ObjWork* w);

constexpr s32 kSdemoPictures = 10;
constexpr s32 kSdemoLayers = 4;
constexpr s32 kSdemoBlocks = 4;
constexpr s32 kSdemoLanguages = 5;
constexpr s32 kSdemoMaxLines = 10;
constexpr u8 kSdemoPictureNumber = 0, kSdemoTelopNumber = 1;
constexpr s32 kSdemoList = 2;
// Line n of block b starts narration n of `nr_str_tbl`; -1 none.
constexpr s32 kSdemoNarrationFirst = 25, kSdemoNarrationLast = 31;

// A layer of a picture: a flat textured quad in the demo's view space
// (x right, y up, z towards the eye), centred at (ox, oy, oz) from the
// picture's position, cut from texels (u0, v0)-(u1, v1) of One_open_texture
// word `tex` (sheet size tex_w x tex_h).
struct OneOpenMdl {
    f32 w, h;
    f32 ox, oy, oz;
    u8 tex;
    s16 u0, v0, u1, v1;
    s16 tex_w, tex_h;
};
extern const OneOpenMdl OneOpenMdlData[kSdemoPictures][kSdemoLayers];
// Picture path and the demo's view.
extern const f32 sdemo_start_pos[3];
extern const f32 sdemo_end_pos[3];
extern const f32 sdemo_cam_pos[4];
extern const f32 sdemo_ref_pos[4];

// Caption tables, by language (0 to 4) and block.
extern const u8 one_op_tex_tbl[kSdemoBlocks];
extern const s8 one_op_lines_tbl[kSdemoLanguages][kSdemoBlocks];
extern const s16 one_op_telop_tex_h_tbl[kSdemoLanguages];
extern const s16 one_op_tex_offset_y[kSdemoLanguages][kSdemoBlocks];
// The waits before lines 0 to 9 and, in the last place, the hold after the
// block's last line.
extern const s16 one_op_telop_timer[kSdemoLanguages][kSdemoBlocks][kSdemoMaxLines + 1];
extern const s8 one_op_telop_na_tbl[kSdemoLanguages][kSdemoBlocks][kSdemoMaxLines];

// The caption sheets' and the picture sheets' sizes in the campaign opening
// pack (words 0 and 1 the captions, 2 and 3 the pictures 0 to 4 and 5 to 9).
constexpr s16 kSdemoCaptionW = 512, kSdemoCaption0H = 512, kSdemoCaption1H = 256;
constexpr s16 kSdemoPictureSheet = 256;

// The demo's records: fields over the family area.
struct SdemoPicture {
    f32 alpha;        // 0 to 128
    f32 brightness;   // 128 down to 48
};
struct SdemoTelop {
    s8 line;          // current line
    s8 lines;         // lines of the block in the language
    u8 tex;           // One_open_texture word
    u8 _3;
    f32 top_alpha;    // 0 to 1
    f32 bottom_alpha;
};

namespace sdemo {

using StepFn = void (*)();
extern StepFn const opening_demo_jmp[3];
extern StepFn const open_move_jmp[3];
void open_init();
void open_move();
void open_exit();
void open_move_init();
void open_move_move();
void open_move_exit();
void move_demo();
void trans_demo();

using PhaseFn = void (*)(ObjWork*);
void pic_init(ObjWork* w);
void pic_move(ObjWork* w);
void pic_die(ObjWork* w);
void pic_erase(ObjWork* w);
void pic_trans(ObjWork* w);
void telop_init(ObjWork* w);
void telop_move(ObjWork* w);
void telop_die(ObjWork* w);
void telop_erase(ObjWork* w);
void telop_trans(ObjWork* w);

// The language's row of the caption tables.
s32 language();
// The cockpit model record of a picture's layer for this frame (its four
// vertices in the primitive buffer): false when the buffer is full.
bool layer_record(const OneOpenMdl& m, CockMdlRecord* out);

}  // namespace sdemo
