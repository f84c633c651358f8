/*
 * Builds a 4 × 4 transform per joint from a rotation vector and a position, and the derivative of
 * those transforms by the rotation vectors. Both methods work joint by joint on row-major blocks
 * of 16 entries and leave the conversion of a single vector to the Rodrigues helpers.
 */
#include "avatar/posefitting/transformmat.h"

#include <utility>

#include "avatar/posefitting/rodrigues.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

int JointRows(const Tensor& t, const char* who, const char* what) {
  if (t.Dim() != 2 || t.Size(2) != 3) throw value::Error(std::string(who) + ": the " + what + " are K × 3");
  return t.Size(1);
}

}  // namespace

TransFormMat::TransFormMat(Node rotations, Node positions)
    : BinaryOperator(std::move(rotations), std::move(positions)) {}

Tensor TransFormMat::Of(const Tensor& rotations, const Tensor& positions) {
  const int joints = JointRows(rotations, Name(), "rotation vectors");
  if (JointRows(positions, Name(), "positions") != joints)
    throw value::Error("TransFormMat: the rotation vectors and the positions have different row counts");
  Tensor out({joints, 4, 4});
  const double* r = rotations.Data();
  const double* p = positions.Data();
  double rotation[9];
  for (int i = 0; i < joints; ++i) {
    RotationOfVector(r + 3 * i, rotation);
    double* block = out.Data() + 16 * i;
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) block[4 * a + b] = rotation[3 * a + b];
      block[4 * a + 3] = p[3 * i + a];
    }
    // The other three entries of the bottom row are never written and stay at the zeros the tensor
    // starts with.
    block[15] = 1.0;
  }
  return out;
}

Jacobian TransFormMat::Derivative(const Tensor& value, int operand) {
  const int which = OperandFor(value, operand, 2);
  if (which == 2) throw value::Error("TransFormMat: no derivative with respect to the positions");
  if (which == 0) NoOperandFor();
  const int joints = JointRows(value, Name(), "rotation vectors");
  Tensor out({16 * joints, 3 * joints});
  const int columns = 3 * joints;
  double local[27];
  for (int i = 0; i < joints; ++i) {
    RotationDerivativeOfVector(value.Data() + 3 * i, local);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        // Counting from 0, i = 1, a = 2, b = 1 give row 16 + 8 + 1 = 25, starting at column 3.
        // Rows of the fourth column and the bottom row are skipped: they do not depend on the
        // rotation, so their derivative stays zero.
        double* row = out.Data() + static_cast<std::ptrdiff_t>(16 * i + 4 * a + b) * columns + 3 * i;
        for (int k = 0; k < 3; ++k) row[k] = local[3 * (3 * a + b) + k];
      }
  }
  return Jacobian(std::move(out));
}

}  // namespace glimmora::avatar::posefitting
