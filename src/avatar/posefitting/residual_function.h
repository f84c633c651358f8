#pragma once
// ResidualFunction: one block of residuals of a least-squares problem over a parameter vector x
// (N × 1): `fx` gives the block (a tensor of any sizes, read in row-major order) and `dx` its Jacobian,
// one row per element of the block (in the same order) and N columns.
#include <functional>

#include "avatar/posefitting/tensor.h"

namespace glimmora::avatar::posefitting {

struct ResidualFunction {
  std::function<Tensor(const Tensor& x)> fx;
  std::function<Tensor(const Tensor& x)> dx;
};

}  // namespace glimmora::avatar::posefitting
