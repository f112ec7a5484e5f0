// The one table that maps host keys and controller buttons onto pad buttons.
#include "host/input.h"

#ifdef KX_HAVE_SDL2
#include <SDL.h>
#endif

// Names must stay in lower case: the script parser lowers the typed letter but compares it with
// the table's letter as it stands, so a capital here would never match. The array length is fixed
// at 16 in the header, and the parser loops over all of it.
const InputButtonName kInputButtonNames[16] = {
    {"up", KX_PAD_UP},         {"down", KX_PAD_DOWN},     {"left", KX_PAD_LEFT},
    {"right", KX_PAD_RIGHT},   {"cross", KX_PAD_CROSS},   {"circle", KX_PAD_CIRCLE},
    {"square", KX_PAD_SQUARE}, {"triangle", KX_PAD_TRIANGLE}, {"l1", KX_PAD_L1},
    {"l2", KX_PAD_L2},         {"r1", KX_PAD_R1},         {"r2", KX_PAD_R2},
    {"l3", KX_PAD_L3},         {"r3", KX_PAD_R3},         {"start", KX_PAD_START},
    {"select", KX_PAD_SELECT},
};

#ifdef KX_HAVE_SDL2
// The token is pasted onto the SDL prefix, so KEY(0, 1, ...) yields SDL_SCANCODE_1, the digit key,
// and not scan code 1.
#define KEY(pad, sc, button, name) {InputHostKind::kKey, pad, SDL_SCANCODE_##sc, button, name}
// The pad field is only a filler 0 here. SdlInput::poll reads the controller opened for the polled
// port and does not look at this field for buttons or triggers.
#define BTN(b, button, name) {InputHostKind::kButton, 0, SDL_CONTROLLER_BUTTON_##b, button, name}
#define TRG(a, button, name) {InputHostKind::kTrigger, 0, SDL_CONTROLLER_AXIS_##a, button, name}

// Row order does not matter, since matching rows are ORed together. Several host inputs may drive
// one pad button: Z and a controller's A both press cross on pad 1. L3 and R3 have no key row, so
// they can only come from a controller.
const InputMapEntry kInputMap[] = {
    // Pad 1 on the main keys.
    KEY(0, UP, KX_PAD_UP, "Up arrow"),
    KEY(0, DOWN, KX_PAD_DOWN, "Down arrow"),
    KEY(0, LEFT, KX_PAD_LEFT, "Left arrow"),
    KEY(0, RIGHT, KX_PAD_RIGHT, "Right arrow"),
    KEY(0, Z, KX_PAD_CROSS, "Z"),
    KEY(0, X, KX_PAD_CIRCLE, "X"),
    KEY(0, A, KX_PAD_SQUARE, "A"),
    KEY(0, S, KX_PAD_TRIANGLE, "S"),
    KEY(0, Q, KX_PAD_L1, "Q"),
    KEY(0, W, KX_PAD_R1, "W"),
    KEY(0, 1, KX_PAD_L2, "1"),
    KEY(0, 2, KX_PAD_R2, "2"),
    KEY(0, RETURN, KX_PAD_START, "Enter"),
    KEY(0, BACKSPACE, KX_PAD_SELECT, "Backspace"),
    // Pad 2 on the numeric keypad.
    KEY(1, KP_8, KX_PAD_UP, "Keypad 8"),
    KEY(1, KP_2, KX_PAD_DOWN, "Keypad 2"),
    KEY(1, KP_4, KX_PAD_LEFT, "Keypad 4"),
    KEY(1, KP_6, KX_PAD_RIGHT, "Keypad 6"),
    KEY(1, KP_1, KX_PAD_CROSS, "Keypad 1"),
    KEY(1, KP_3, KX_PAD_CIRCLE, "Keypad 3"),
    KEY(1, KP_7, KX_PAD_SQUARE, "Keypad 7"),
    KEY(1, KP_9, KX_PAD_TRIANGLE, "Keypad 9"),
    KEY(1, KP_0, KX_PAD_L1, "Keypad 0"),
    KEY(1, KP_PERIOD, KX_PAD_R1, "Keypad ."),
    KEY(1, KP_DIVIDE, KX_PAD_L2, "Keypad /"),
    KEY(1, KP_MULTIPLY, KX_PAD_R2, "Keypad *"),
    KEY(1, KP_ENTER, KX_PAD_START, "Keypad Enter"),
    KEY(1, KP_PLUS, KX_PAD_SELECT, "Keypad +"),
    // Game controllers (the first connected is pad 1, the second pad 2).
    BTN(DPAD_UP, KX_PAD_UP, "D-pad up"),
    BTN(DPAD_DOWN, KX_PAD_DOWN, "D-pad down"),
    BTN(DPAD_LEFT, KX_PAD_LEFT, "D-pad left"),
    BTN(DPAD_RIGHT, KX_PAD_RIGHT, "D-pad right"),
    BTN(A, KX_PAD_CROSS, "A (bottom face button)"),
    BTN(B, KX_PAD_CIRCLE, "B (right face button)"),
    BTN(X, KX_PAD_SQUARE, "X (left face button)"),
    BTN(Y, KX_PAD_TRIANGLE, "Y (top face button)"),
    BTN(LEFTSHOULDER, KX_PAD_L1, "Left shoulder"),
    BTN(RIGHTSHOULDER, KX_PAD_R1, "Right shoulder"),
    TRG(TRIGGERLEFT, KX_PAD_L2, "Left trigger"),
    TRG(TRIGGERRIGHT, KX_PAD_R2, "Right trigger"),
    BTN(LEFTSTICK, KX_PAD_L3, "Left stick press"),
    BTN(RIGHTSTICK, KX_PAD_R3, "Right stick press"),
    BTN(START, KX_PAD_START, "Start"),
    BTN(BACK, KX_PAD_SELECT, "Back"),
};
// Computed from the array, so an added row is picked up by the loops without another edit.
const int kInputMapSize = sizeof kInputMap / sizeof kInputMap[0];
#else
// C++ has no zero-length arrays, so one empty element stands here and the size of 0 keeps loops
// from reading it.
const InputMapEntry kInputMap[1] = {};
const int kInputMapSize = 0;
#endif
