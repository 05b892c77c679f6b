/*
 * Implements the matrix with row-by-column storage, turning to the column-major layout just in the
 * two conversion functions. Products and the inverse are built in local storage and handed over at
 * the end, so a result may overwrite an operand.
 */
#include "world/geometry/matrix4.h"

#include <math.h>

namespace {

const float kSingularPivot = 1e-12f;

}  // namespace

Matrix4::Matrix4() {
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) m_[r][c] = (r == c) ? 1.0f : 0.0f;
  }
}

Matrix4 Matrix4::fromColumnMajor(const float m[16]) {
  Matrix4 result;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) result.m_[r][c] = m[c * 4 + r];
  }
  return result;
}

void Matrix4::toColumnMajor(float m[16]) const {
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) m[c * 4 + r] = m_[r][c];
  }
}

void Matrix4::multiply(const float column[4], float out[4]) const {
  float result[4];
  for (int r = 0; r < 4; r++) {
    float sum = 0.0f;
    for (int c = 0; c < 4; c++) sum += m_[r][c] * column[c];
    result[r] = sum;
  }
  for (int r = 0; r < 4; r++) out[r] = result[r];
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
  Matrix4 result;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      float sum = 0.0f;
      for (int k = 0; k < 4; k++) sum += m_[r][k] * other.m_[k][c];
      result.m_[r][c] = sum;
    }
  }
  return result;
}

// Row operations turn the copy `a` into the identity; the same operations applied to `inv`, which
// starts as the identity, turn it into the inverse.
bool Matrix4::inverse(Matrix4& out) const {
  float a[4][4];
  Matrix4 inv;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      if (!isfinite(m_[r][c])) return false;
      a[r][c] = m_[r][c];
    }
  }
  for (int col = 0; col < 4; col++) {
    int pivot = col;
    for (int r = col + 1; r < 4; r++) {
      if (fabsf(a[r][col]) > fabsf(a[pivot][col])) pivot = r;
    }
    // Written as a negated comparison so that a NaN, which can arise when elimination overflows,
    // is refused too.
    if (!(fabsf(a[pivot][col]) > kSingularPivot)) return false;
    if (pivot != col) {
      for (int c = 0; c < 4; c++) {
        float t = a[col][c];
        a[col][c] = a[pivot][c];
        a[pivot][c] = t;
        t = inv.m_[col][c];
        inv.m_[col][c] = inv.m_[pivot][c];
        inv.m_[pivot][c] = t;
      }
    }
    const float scale = 1.0f / a[col][col];
    for (int c = 0; c < 4; c++) {
      a[col][c] *= scale;
      inv.m_[col][c] *= scale;
    }
    for (int r = 0; r < 4; r++) {
      if (r == col) continue;
      // Saved before the loop, because the subtraction sets a[r][col] to about zero while later
      // columns still need the factor.
      const float factor = a[r][col];
      if (factor == 0.0f) continue;
      for (int c = 0; c < 4; c++) {
        a[r][c] -= factor * a[col][c];
        inv.m_[r][c] -= factor * inv.m_[col][c];
      }
    }
  }
  out = inv;
  return true;
}
