/*
 * Solves linear systems in two ways that share one size check and one shaping of the answer. Solve
 * reports a singular matrix as an absent result, which a caller can test before turning to
 * LeastSquaresMinNorm, which needs neither a square matrix nor full rank.
 */
#include "avatar/posefitting/linear_solve.h"

#include <Eigen/LU>
#include <Eigen/SVD>
#include <string>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

void ExpectSystem(const Tensor& a, const Tensor& b, const char* solve) {
  if (a.Dim() != 2 || b.Dim() > 2 || a.Size(1) != b.Size(1))
    throw value::Error(std::string("tensor: ") + solve + " of a system whose sizes do not agree");
}

// The answer has one row per column of A: a 5 × 3 system with a 5-vector b gives a 3-vector.
Tensor WithSizesOf(const Tensor& b, const Eigen::MatrixXd& x) {
  Tensor out(b.Dim() == 1 ? Tensor::Sizes{static_cast<int>(x.rows())}
                          : Tensor::Sizes{static_cast<int>(x.rows()), static_cast<int>(x.cols())});
  out.Matrix() = x;
  return out;
}

}  // namespace

std::optional<Tensor> Solve(const Tensor& a, const Tensor& b) {
  ExpectSystem(a, b, "linear solve");
  if (a.Size(1) != a.Size(2)) throw value::Error("tensor: linear solve of a matrix that is not square");
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(a.Matrix());
  if (!lu.isInvertible()) return std::nullopt;
  return WithSizesOf(b, lu.solve(Eigen::MatrixXd(b.Matrix())));
}

Tensor LeastSquaresMinNorm(const Tensor& a, const Tensor& b) {
  ExpectSystem(a, b, "least-squares solve");
  // The thin factors are enough for solving; singular values that Eigen counts as zero are left
  // out, which gives the least norm.
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(a.Matrix(), Eigen::ComputeThinU | Eigen::ComputeThinV);
  return WithSizesOf(b, svd.solve(Eigen::MatrixXd(b.Matrix())));
}

}  // namespace glimmora::avatar::posefitting
