/*
 * Does plain arithmetic on caller-owned arrays of 16 floats, where the entry at a given row and
 * column sits at column * 4 + row.
 */
#include "graphics/Matrix.h"

#include <cstring>

void setIdentity(float* matrix) {
    for (int i = 0; i < 16; ++i) {
        // The diagonal lies at 0, 5, 10 and 15, the multiples of 5.
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

Vector3 transformPoint(const float* m, const Vector3& p) {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w != 1.0f) {
        x /= w;
        y /= w;
        z /= w;
    }
    return Vector3(x, y, z);
}

void multiplyMatrices(const float* a, const float* b, float* out) {
    // Built aside because out may be a or b, whose entries are still read until the last sum.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    std::memcpy(out, product, sizeof(product));
}

bool matricesEqual(const float* a, const float* b) {
    for (int i = 0; i < 16; ++i) {
        // Unlike a byte compare, this takes 0 and -0 as equal and a NaN as different even from
        // itself.
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}
