// The lower-body turn actions every ground unit type holds in its own table:
// the turn on the spot toward the aim point (slot 6) and the turn in the air
// (slot 7).
#pragma once

struct PlWork;

void platL_turn_norm(PlWork* unit);
void platL_turn_jump(PlWork* unit);

void norm_turn_init(PlWork* unit);
void norm_turn_move(PlWork* unit);
void norm_turn_term(PlWork* unit);
void jump_turn_init(PlWork* unit);
void jump_turn_move(PlWork* unit);
