// The attract loop's two ranking demos: the score table (RankDemo) and the
// faction share (RankDemo1). Each returns 1 on the frame it has finished.
#pragma once
#include "platform/types.h"

s32 RankDemo();
s32 RankDemo1();
// Frames each ranking screen stays after its fade-in starts.
constexpr s16 kRankDemoFrames = 600;
