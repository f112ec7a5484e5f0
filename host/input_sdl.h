// The SDL2 input backend's keyboard map, for tests.
#pragma once
#include "platform/types.h"

// Pad buttons (KX_PAD_*) of pad 0 or 1 from a keyboard state array indexed by
// SDL scan code, as SDL_GetKeyboardState returns it.
u16 input_sdl_keyboard_buttons(const u8* keys, int numkeys, int pad);
