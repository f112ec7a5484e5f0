// Full-screen backgrounds: overlay callbacks that fill the whole frame behind
// the 2D and 3D elements, in layer 3 at depth 0. A screen that wants one in
// every frame registers it in every frame.
#pragma once

// A white field.
void WhiteBgTrans();
// A black field.
void BlackBgTrans();
// The title background: a grey field with a golden glow rising from the
// bottom, faded in by the first step timer of SystemWork (0 to 255).
void TitleBgTrans();
