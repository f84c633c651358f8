#pragma once
// dogleg: minimises the sum of squares of the residuals of `funcs` over one parameter vector x by the
// dogleg trust-region method. Each step is the Gauss-Newton step, the steepest-descent step cut to the
// trust radius, or the blend of the two that ends on the radius; the first step of a solve is the full
// Gauss-Newton step, and its length is the first radius. The Jacobians are evaluated at the start
// point and at accepted points only; a rejected trial costs one evaluation of the residuals, is not
// counted and only shrinks the radius. A singular Gauss-Newton system falls back to its minimum-norm
// least-squares solution.
//
// The solve stops for a small step, too little improvement (e_3), a small 10-norm of the gradient
// (e_1), a too small trust region, or the iteration or evaluation limit; the first stop writes one log
// line "total iterate N, message: ..." naming it. The solution is copied into x (in x's sizes) and
// returned as an N × 1 column. Residual blocks whose Jacobians have other row counts than their
// elements, or other than N columns, raise a core::Error and end the call; x is then unchanged.
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "avatar/posefitting/residual_function.h"
#include "avatar/posefitting/tensor.h"

namespace glimmora::avatar::posefitting {

// What a trial tells the configuration's trace (after the radius rule).
struct DoglegTrial {
  int iteration = 0;
  int evaluations = 0;  // counted evaluations so far (the start point and each accepted point)
  Tensor point;         // p after the trial, N × 1
  Tensor step;          // d, N × 1
  double rho = 0.0;     // the gain ratio; an improvement when above 0
  double radius = 0.0;  // the trust radius after the rule
};

// The keys a solve reads. Missing ones are filled in when the solve starts (the caller's record is
// changed); ub and lb are always overwritten.
struct DoglegConfig {
  static constexpr int kUnlimited = std::numeric_limits<int>::max();

  std::optional<int> maxiter;     // 200: most outer iterations
  std::optional<int> max_fevals;  // kUnlimited: most counted evaluations
  std::optional<double> e_1;      // 1e-15: least 10-norm of g = −Jᵀr
  std::optional<double> e_2;      // 1e-15: least step and radius, relative to the point's length
  std::optional<double> e_3;      // 0: least relative improvement of an accepted step (0: none)
  std::optional<double> ub;       // 0.9: ratio above which the radius may grow
  std::optional<double> lb;       // 0.05: ratio below which the radius shrinks
  // Called after every trial; not a key of the record (the filling leaves it alone).
  std::function<void(const DoglegTrial&)> trace;
};

Tensor dogleg(const std::vector<ResidualFunction>& funcs, Tensor& x, DoglegConfig* config = nullptr);

}  // namespace glimmora::avatar::posefitting
