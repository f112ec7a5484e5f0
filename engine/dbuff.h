// The display double buffer, its screen position, and the two interrupt
// handlers: the V-blank callback (frame counts, the buffer swap) and the
// DMA-end handler of channel 1 (sends the DMA queue one entry at a time).
#pragma once
#include "platform/types.h"

void P_GsSetDefDBuff(s32 clear);
void P_ScreenAdjust();
int Interrupt(int);
void Change_DoubleBuff();
int DmaInterrupt(int channel);

// Frame-buffer pages of the two buffers, the depth buffer and the feedback buffer.
constexpr u32 kFramePage0 = 0;
constexpr u32 kFramePage1 = 70;
constexpr u32 kDepthPage = 140;
constexpr u32 kFeedbackPage = 210;
