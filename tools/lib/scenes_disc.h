// The test disc's files of the menu, demo and campaign scene loaders: every
// picture, texture pack, model, motion and pack file that those loaders read,
// each of the kind and shape its loader expects and small enough for its place.
//
// Pictures are small indexed TIM2 pictures (faces 8-bit, for the shared CLUT
// areas); each file's first CLUT colour carries a number of its own, so two
// files never hold the same bytes. Models are containers of the builder's
// format whose part 0 is textured with picture 0 of their pack.
#pragma once
#include <vector>

#include "platform/types.h"
#include "tools/lib/disc_build.h"

// Pictures per texture pack of the disc's files, as the tests expect them.
constexpr int kScenesDiscMenuPictures = 3;      // file 709
constexpr int kScenesDiscLogoPictures = 2;      // file 685
constexpr int kScenesDiscTitlePictures = 3;     // file 554
constexpr int kScenesDiscTitleMechPictures = 5;  // file 54
constexpr int kScenesDiscSetPieceParts = 3;     // opening set pieces 47, 48, 49
constexpr int kScenesDiscMechParts = 32;        // files 24 and 25

// The model container the disc holds for a set piece of `parts` parts.
std::vector<u8> scenes_disc_model(int parts, bool textured);

void scenes_disc_add(DiscSpec* spec);
