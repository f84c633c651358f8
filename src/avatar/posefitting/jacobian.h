#pragma once
// Jacobian: the derivative of an expression node with respect to a leaf, one row per element of the
// node's value and one column per element of the leaf's, both counted in row-major order. It is a
// plain number (that multiple of the identity: 1 for a leaf with respect to itself), or a matrix. A
// diagonal matrix is kept as its diagonal, so that chaining element-wise nodes costs what the
// diagonal costs; Matrix() answers it dense like any other.
#include <optional>

#include "avatar/posefitting/tensor.h"

namespace glimmora::avatar::posefitting {

class Jacobian {
 public:
  // A multiple of the identity.
  Jacobian(double number)
      : number_(number) {}  // NOLINT(google-explicit-constructor): 1 reads as a derivative
  // A matrix (two dimensions).
  explicit Jacobian(Tensor matrix);
  // The square matrix with these elements (flattened) on its diagonal.
  static Jacobian Diagonal(Tensor entries);

  bool IsNumber() const { return number_.has_value(); }
  // The number; raises a core::Error for a matrix.
  double Number() const;
  // The matrix, dense; a number raises a core::Error (its size is the caller's: Matrix(n)).
  Tensor Matrix() const;
  // The matrix, a number given as that multiple of the n × n identity.
  Tensor Matrix(int n) const;
  int Rows() const;  // of a matrix
  int Columns() const;

  // The chain rule's product (this derivative, then the one below it) and the sum of two.
  friend Jacobian operator*(const Jacobian& outer, const Jacobian& inner);
  friend Jacobian operator+(const Jacobian& a, const Jacobian& b);

 private:
  Jacobian() = default;

  std::optional<double> number_;
  std::optional<Tensor> diagonal_;  // a vector: the diagonal of a square matrix
  std::optional<Tensor> matrix_;
};

}  // namespace glimmora::avatar::posefitting
