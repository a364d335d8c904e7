/*
 * Shrinks and turns a piece in place: at t = 0.5 it has half its size and has made half a turn.
 */
#include "game/ClearPath.h"

#include "game/GameMath.h"

Vector3 ClearPath::position(float) {
    return Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 ClearPath::scale(float t) {
    return Vector3(1.0f - t, 1.0f - t, 1.0f);
}

float ClearPath::rotation(float t) {
    return 2.0f * PI * t;
}
