#pragma once
// Products written in reading order, for maths that composes rotations left to right and turns row
// vectors (the avatar's pose from points):
//   Then(a, b)          the rotation a·b: a first, then b (the glm product b * a);
//   Turn(v, q)          the row vector v·q: v turned by q;
//   Turn(v, M)          the row vector v·M: component j is v dotted with column j of M;
//   Then(A, B)          the matrix A·B, so that v·(A·B) = (v·A)·B;
//   RowMatrix(q)        the 3 × 3 matrix M with v·M = v·q;
//   RowQuaternion(M)    the rotation q with v·q = v·M (M a rotation);
//   MatrixOfRows(a, b, c)  the matrix whose rows are a, b and c; Row(M, i) reads row i back.
// Code in that order writes every product through these, never with `*`, so that the order in which
// the maths module's own product applies its operands (b first in a * b) is never typed by hand.
#include "maths/maths.h"

namespace glimmora::maths {

inline Quaternion Then(const Quaternion& a, const Quaternion& b) {
  return b * a;
}
inline Quaternion Then(const Quaternion& a, const Quaternion& b, const Quaternion& c) {
  return c * b * a;
}
inline vector3 Turn(const vector3& v, const Quaternion& q) {
  return q * v;
}
inline vector3 Turn(const vector3& v, const Matrix33& m) {
  return v * m;
}
inline Matrix33 Then(const Matrix33& a, const Matrix33& b) {
  return a * b;
}
inline Matrix33 RowMatrix(const Quaternion& q) {
  return glm::transpose(glm::mat3_cast(q));
}
inline Quaternion RowQuaternion(const Matrix33& m) {
  return glm::normalize(glm::quat_cast(glm::transpose(m)));
}
inline Matrix33 MatrixOfRows(const vector3& a, const vector3& b, const vector3& c) {
  return glm::transpose(Matrix33(a, b, c));
}
inline vector3 Row(const Matrix33& m, int i) {
  return vector3(m[0][i], m[1][i], m[2][i]);
}

}  // namespace glimmora::maths
