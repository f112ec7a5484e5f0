// The disc drive: initialisation, disc type and drive mode.
#pragma once
#include "platform/types.h"

constexpr int SCECdPS2CD = 0x12;    // 18
constexpr int SCECdPS2DVD = 0x14;   // 20
constexpr int SCECdCD = 1;
constexpr int SCECdDVD = 2;

int sceCdInit(int init_mode);
int sceCdGetDiskType();
int sceCdMmode(int media);
int sceCdDiskReady(int mode);
