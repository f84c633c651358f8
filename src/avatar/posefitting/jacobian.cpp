/*
 * Multiplies and adds derivatives while keeping the cheapest form that can hold the result. A
 * value is exactly one of a number, a diagonal or a dense matrix, and the operators branch on that
 * before touching any elements. Numbers have no size of their own, so they take it from the other
 * operand or from the caller.
 */
#include "avatar/posefitting/jacobian.h"

#include <string>
#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw value::Error("jacobian: " + what);
}

}  // namespace

Jacobian::Jacobian(Tensor matrix) {
  if (matrix.Dim() != 2) Fail("a derivative matrix has two dimensions");
  matrix_ = std::move(matrix);
}

Jacobian Jacobian::Diagonal(Tensor entries) {
  Jacobian out;
  out.diagonal_ = entries.Flatten();
  return out;
}

double Jacobian::Number() const {
  if (!number_) Fail("a matrix read as a number");
  return *number_;
}

Tensor Jacobian::Matrix() const {
  if (number_) Fail("a number read as a matrix of no size");
  if (diagonal_) return Tensor::Diag(*diagonal_);
  return *matrix_;
}

// The size matters for a number only: 3 with n = 2 becomes [[3, 0], [0, 3]], while a matrix
// ignores n.
Tensor Jacobian::Matrix(int n) const {
  if (number_) return Tensor::Identity(n) * *number_;
  return Matrix();
}

int Jacobian::Rows() const {
  if (number_) Fail("the rows of a number");
  return diagonal_ ? diagonal_->Elements() : matrix_->Size(1);
}

int Jacobian::Columns() const {
  if (number_) Fail("the columns of a number");
  return diagonal_ ? diagonal_->Elements() : matrix_->Size(2);
}

Jacobian operator*(const Jacobian& outer, const Jacobian& inner) {
  if (outer.number_ && inner.number_) return Jacobian(*outer.number_ * *inner.number_);
  if (outer.number_) {
    // Multiplying by 1 is skipped, which spares scaling the elements for a leaf's own derivative.
    if (*outer.number_ == 1.0) return inner;
    Jacobian out = inner;
    if (out.diagonal_) out.diagonal_ = *out.diagonal_ * *outer.number_;
    if (out.matrix_) out.matrix_ = *out.matrix_ * *outer.number_;
    return out;
  }
  // The swapped call lands in the branch above, so it recurses only once.
  if (inner.number_) return inner * outer;  // a number commutes
  if (outer.Columns() != inner.Rows())
    Fail("chain product of " + std::to_string(outer.Rows()) + " x " + std::to_string(outer.Columns()) +
         " and " + std::to_string(inner.Rows()) + " x " + std::to_string(inner.Columns()));
  if (outer.diagonal_ && inner.diagonal_) return Jacobian::Diagonal(outer.diagonal_->CMul(*inner.diagonal_));
  if (outer.diagonal_) {  // scales the rows
    Tensor out = Tensor::Uninitialized({inner.Rows(), inner.Columns()});
    // The product may be written straight into out because out is new and shares no elements with
    // the operands. The diagonal (2, 3) times a 2 × 2 matrix of ones gives the rows (2, 2) and (3,
    // 3).
    out.Matrix().noalias() = outer.diagonal_->Vector().asDiagonal() * inner.matrix_->Matrix();
    return Jacobian(std::move(out));
  }
  if (inner.diagonal_) {  // scales the columns
    Tensor out = Tensor::Uninitialized({outer.Rows(), outer.Columns()});
    out.Matrix().noalias() = outer.matrix_->Matrix() * inner.diagonal_->Vector().asDiagonal();
    return Jacobian(std::move(out));
  }
  return Jacobian(MatMul(*outer.matrix_, *inner.matrix_));
}

Jacobian operator+(const Jacobian& a, const Jacobian& b) {
  if (a.number_ && b.number_) return Jacobian(*a.number_ + *b.number_);
  if (a.diagonal_ && b.diagonal_) return Jacobian::Diagonal(*a.diagonal_ + *b.diagonal_);
  // A number adds to the diagonal only: 2 plus the diagonal (1, 3) is the diagonal (3, 5).
  if (a.number_ && b.diagonal_)
    return Jacobian::Diagonal(*b.diagonal_ + Tensor(b.diagonal_->Size(), *a.number_));
  if (a.diagonal_ && b.number_) return b + a;
  // At least one operand is a matrix here, and its row count sizes the identity that stands for a
  // number on the other side.
  const int n = a.number_ ? b.Rows() : a.Rows();
  if (!a.number_ && !b.number_ && (a.Rows() != b.Rows() || a.Columns() != b.Columns()))
    Fail("sum of derivatives of unequal sizes");
  return Jacobian(a.Matrix(n) + b.Matrix(n));
}

}  // namespace glimmora::avatar::posefitting
