#pragma once
// The generator's pi, in double precision: the art was drawn and the sounds
// were shaped with this value, and the game's single-precision PI would move
// their pixels and samples.

constexpr double kPi = 3.14159265358979;
