#pragma once
// The two solves of a linear system A·x = b that least-squares fitting needs, on Eigen.
#include <optional>

#include "avatar/posefitting/tensor.h"

namespace glimmora::avatar::posefitting {

// The solution of a square system by LU with full pivoting; absent when A is singular (its rank, as
// the pivots tell it, is below its size). b is a vector or a matrix of right-hand columns, and the
// answer has b's sizes.
std::optional<Tensor> Solve(const Tensor& a, const Tensor& b);

// The least-squares solution of A·x = b of least norm, through a singular value decomposition; A
// may be any matrix, singular or not square.
Tensor LeastSquaresMinNorm(const Tensor& a, const Tensor& b);

}  // namespace glimmora::avatar::posefitting
