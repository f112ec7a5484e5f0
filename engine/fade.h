// Full-screen fades in a solid colour: started once, stepped once per frame,
// drawn as the last GS packet of the frame.
#pragma once
#include "platform/types.h"

extern s32 FadeAlpha;       // coverage, 0 clear to 128 covered
extern s32 FadeSpeed;       // coverage step per call
extern s32 FadeWait;        // calls left to hold at the end
extern u8 FadeColor[4];     // R, G, B and this frame's alpha
extern s32 FadeTransFlag;   // nonzero: FadeTransSet keeps the fade drawn
extern s32 FadeRequest;     // nonzero: send the fade packet this frame

constexpr s32 kFadePacketEntries = 24;
extern u64 fade_packet[kFadePacketEntries * 2];

void FadeInit(s32 direction, s32 frames);
void FadeInitCol(s32 direction, s32 frames, u32 colour);
s32 Fade(s32 direction);
s32 Fade2(s32 direction);
void FadeTrans();
void FadeSet();
void FadeTransReset();
void FadeTransSet();
