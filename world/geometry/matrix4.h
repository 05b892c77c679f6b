// Matrix4: a dense 4 x 4 float matrix for the world's transforms, with
// element access by row and column, the product with a 4 x 1 column and the
// general inverse.
//
// Elements are stored by rows. fromColumnMajor / toColumnMajor convert from
// and to the 16-float layout that OpenGL uses (element (r, c) at c * 4 + r).
#ifndef KAVRA_WORLD_GEOMETRY_MATRIX4_H_
#define KAVRA_WORLD_GEOMETRY_MATRIX4_H_

class Matrix4 {
 public:
  Matrix4();  // identity

  float& operator()(int row, int column) { return m_[row][column]; }
  float operator()(int row, int column) const { return m_[row][column]; }

  static Matrix4 fromColumnMajor(const float m[16]);
  void toColumnMajor(float m[16]) const;

  // out = this x column; the sums run over the columns in order.
  void multiply(const float column[4], float out[4]) const;

  // this x other.
  Matrix4 operator*(const Matrix4& other) const;

  // Gauss-Jordan elimination with partial pivoting. Returns false, leaving
  // `out` unchanged, when the matrix is singular (a pivot of magnitude at
  // most 1e-12) or holds a value that is not finite.
  bool inverse(Matrix4& out) const;

 private:
  float m_[4][4];
};

#endif  // KAVRA_WORLD_GEOMETRY_MATRIX4_H_
