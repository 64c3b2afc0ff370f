// The game's default artwork, drawn by the data tool itself.
//
// Drawing is plain integer and IEEE arithmetic on fixed shapes, so the same
// pictures come out on every machine. The palette's low entries serve the
// board: 16 to 30 run evenly from the dark ink of the digits (16) to the
// paper of the cells (28 for given cells, 30 for the others), 31 a little
// lighter still. The rest belongs to the background and the congratulation
// picture.
#pragma once

#include "dat_file.h"

// Palette entries of the board's ramp.
constexpr int ART_INK = 16;
constexpr int ART_GIVEN_PAPER = 28;
constexpr int ART_PAPER = 30;

// Fills *pictures with the default background, palette and congratulation
// picture.
void artwork_draw(dat_pictures* pictures);
