#pragma once

#include "core/Vector3.h"

// Helpers over 4 x 4 matrices stored as 16 floats, column-major like OpenGL's.

void setIdentity(float* matrix);
// x' = m0 x + m4 y + m8 z + m12 (and likewise for y', z', w); divided by w when w != 1.
Vector3 transformPoint(const float* matrix, const Vector3& point);
// out = a x b, the product OpenGL forms when it multiplies the current matrix by b. out may
// alias a or b.
void multiplyMatrices(const float* a, const float* b, float* out);
// True only when all 16 entries compare equal as floats.
bool matricesEqual(const float* a, const float* b);
