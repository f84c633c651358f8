/*
 * Minimises a sum of squared residuals by trust-region steps on a private copy of x. Stack turns
 * the residual functions into one column and one Jacobian; from these the solver forms JᵀJ and
 * −Jᵀr, which give the steepest-descent and Gauss-Newton steps. The inner loop tries steps from
 * one point until one lowers the sum or a limit is hit, and the outer loop starts again from the
 * accepted point. Stack remembers the block sizes of its latest residual call, so residuals have
 * to be computed before the Jacobians that are checked against them.
 */
#include "avatar/posefitting/dogleg.h"

#include <Eigen/LU>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/logging.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

void FillConfig(DoglegConfig& config) {
  if (!config.maxiter) config.maxiter = 200;
  if (!config.max_fevals) config.max_fevals = DoglegConfig::kUnlimited;
  if (!config.e_1) config.e_1 = 1e-15;
  if (!config.e_2) config.e_2 = 1e-15;
  if (!config.e_3) config.e_3 = 0.0;
  config.ub = 0.9;
  config.lb = 0.05;
}

// The first snprintf only measures the text. The second is given one byte more than the string's
// size, so that its terminating zero lands on the string's own terminator.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, args...)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// High powers make this close to the largest absolute entry: for (3, −4) it is about 4.02.
double Norm10(const Eigen::VectorXd& g) {
  return std::pow(g.array().abs().pow(10.0).sum(), 0.1);
}

// The residual functions at one point: the stacked residual column and Jacobian.
class Stack {
 public:
  // Both arguments are kept by reference and must outlive the Stack; the shape tensor is read for
  // its sizes only.
  Stack(const std::vector<ResidualFunction>& funcs, const Tensor& shape) : funcs_(funcs), shape_(shape) {}

  Eigen::VectorXd Residuals(const Eigen::VectorXd& at) const {
    const Tensor point = Point(at);
    blocks_.clear();
    if (funcs_.size() == 1) {
      blocks_.push_back(funcs_[0].fx(point));
      return blocks_[0].Vector();
    }
    int rows = 0;
    for (const ResidualFunction& function : funcs_) {
      blocks_.push_back(function.fx(point));
      rows += blocks_.back().Elements();
    }
    // Blocks are laid out in the order of the functions, the same order Jacobians uses, so row k
    // of the Jacobian belongs to residual k.
    Eigen::VectorXd r(rows);
    int row = 0;
    for (const Tensor& block : blocks_) {
      r.segment(row, block.Elements()) = block.Vector();
      row += block.Elements();
    }
    return r;
  }

  // The Jacobians at the point, checked against the residual blocks last computed there.
  Eigen::MatrixXd Jacobians(const Eigen::VectorXd& at, const std::vector<int>& blockRows) const {
    const Tensor point = Point(at);
    const int n = static_cast<int>(at.size());
    int rows = 0;
    for (int count : blockRows) rows += count;
    Eigen::MatrixXd j(rows, n);
    int row = 0;
    for (std::size_t f = 0; f < funcs_.size(); ++f) {
      const Tensor block = funcs_[f].dx(point);
      if (block.Dim() != 2 || block.Size(1) != blockRows[f] || block.Size(2) != n)
        throw value::Error("tensor: a residual block of " + std::to_string(blockRows[f]) +
                           " elements whose Jacobian is not " + std::to_string(blockRows[f]) + " x " +
                           std::to_string(n));
      j.middleRows(row, blockRows[f]) = block.Matrix();
      row += blockRows[f];
    }
    return j;
  }

  std::vector<int> BlockRows() const {
    std::vector<int> rows;
    for (const Tensor& block : blocks_) rows.push_back(block.Elements());
    return rows;
  }

 private:
  // Gives the flat parameter vector the sizes of x again, since the residual functions expect a
  // tensor of that shape.
  Tensor Point(const Eigen::VectorXd& at) const {
    Tensor point = Tensor::Uninitialized(shape_.Size());
    point.Vector() = at;
    return point;
  }

  const std::vector<ResidualFunction>& funcs_;
  const Tensor& shape_;
  // Refilled by each Residuals call, though that method is const; BlockRows therefore describes
  // the most recent point evaluated.
  mutable std::vector<Tensor> blocks_;
};

// Solves a·d = g. Full pivoting reveals a rank loss, and the SVD then leaves directions without
// curvature at zero: a = diag(2, 0) with g = (4, 0) gives d = (2, 0).
Eigen::VectorXd GaussNewtonStep(const Eigen::MatrixXd& a, const Eigen::VectorXd& g) {
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(a);
  if (lu.isInvertible()) return lu.solve(g);
  return Eigen::JacobiSVD<Eigen::MatrixXd>(a, Eigen::ComputeThinU | Eigen::ComputeThinV).solve(g);
}

// β of the blend d_sd + β·(d_gn − d_sd) whose length is the radius.
double BlendFactor(const Eigen::VectorXd& sd, const Eigen::VectorXd& gn, double radius) {
  // Needs |sd| < radius < |gn|, which puts β between 0 and 1. It is the positive root of |sd +
  // β·gap|² = radius². For sd = (1, 0), gn = (3, 0) and radius 2, root is 4 and β = 3 / (2 + 4) =
  // 0.5, which ends at (2, 0).
  const Eigen::VectorXd gap = gn - sd;
  const double root = std::sqrt(gap.squaredNorm() * radius * radius + std::pow(gn.dot(sd), 2.0) -
                                gn.squaredNorm() * sd.squaredNorm());
  return (radius * radius - sd.squaredNorm()) / (sd.dot(gap) + root);
}

}  // namespace

Tensor dogleg(const std::vector<ResidualFunction>& funcs, Tensor& x, DoglegConfig* config) {
  DoglegConfig fresh;
  DoglegConfig& settings = config ? *config : fresh;
  FillConfig(settings);
  const int maxiter = *settings.maxiter;
  const int maxFevals = *settings.max_fevals;
  const double e1 = *settings.e_1, e2 = *settings.e_2, e3 = *settings.e_3;
  const double ub = *settings.ub, lb = *settings.lb;

  const Stack stack(funcs, x);
  Eigen::VectorXd p = x.Vector();
  int iterations = 0;
  Eigen::VectorXd r = stack.Residuals(p);
  const std::vector<int> blockRows = stack.BlockRows();
  Eigen::MatrixXd j = stack.Jacobians(p, blockRows);
  int evaluations = 1;
  Eigen::MatrixXd a = j.transpose() * j;
  // The gradient of the sum of squares is 2Jᵀr, so g is minus half of it and points downhill.
  Eigen::VectorXd g = -(j.transpose() * r);
  std::optional<double> radius;

  std::optional<std::string> message;
  // Keeps the first reason only: one trial can meet both the gradient test and the radius test.
  const auto stop = [&message](std::string text) {
    if (!message) message = std::move(text);
  };

  while (!message) {
    ++iterations;
    // The factor |g|² / |J·g|² minimises the linearised sum of squares along g, which makes sd the
    // best step in that direction.
    const double jgSquared = (j * g).squaredNorm();
    // g = 0 exactly when J·g = 0 (gᵀg = −(J·g)ᵀr): no descent, and a zero step rather than 0/0.
    const Eigen::VectorXd sd =
        jgSquared > 0.0 ? Eigen::VectorXd(g.squaredNorm() / jgSquared * g) : Eigen::VectorXd::Zero(g.size());
    // Solved at most once per outer iteration, and only if needed: rejected trials change the
    // radius but not a or g.
    std::optional<Eigen::VectorXd> gn;
    bool improved = false;
    do {
      Eigen::VectorXd d;
      if (radius && sd.norm() >= *radius) {
        d = (*radius / sd.norm()) * sd;
      } else {
        if (!gn) gn = GaussNewtonStep(a, g);
        if (!radius || gn->norm() <= *radius) {
          d = *gn;
          if (!radius) radius = gn->norm();
        } else {
          // Reached only when sd lies inside the radius and gn outside it, as BlendFactor
          // requires.
          d = sd + BlendFactor(sd, *gn, *radius) * (*gn - sd);
        }
      }
      // The comparison includes equality, so a zero step stops the solve even when p is the zero
      // vector.
      if (d.norm() <= e2 * p.norm()) {
        stop(Format("stopping because of small step size (norm_dl < %.2f)", e2 * p.norm()));
        break;
      }
      const Eigen::VectorXd q = p + d;
      Eigen::VectorXd rNew = stack.Residuals(q);
      if (rNew.size() != r.size())
        throw value::Error("tensor: residual blocks of another size at a trial point");
      const double actual = r.squaredNorm() - rNew.squaredNorm();
      // The denominator is the decrease the linear model predicts, |r|² − |r + J·d|². A real
      // decrease of 4 against a predicted 5 gives 0.8. Without a decrease the ratio is skipped and
      // rho is the non-positive difference itself, which rejects the step and shrinks the radius.
      const double rho = actual > 0.0 ? actual / (2.0 * g.dot(d) - d.dot(a * d)) : actual;
      improved = rho > 0.0;
      if (improved) {
        p = q;
        // p has already moved, so the result includes this last gain. The Jacobian is not
        // recomputed because no further step will use it.
        if (e3 > 0.0 && actual / r.squaredNorm() < e3) {
          stop(Format("stopping because improvement < %f", e3));
        } else {
          // BlockRows must be read here, while the latest residual call is still the one at q.
          j = stack.Jacobians(q, stack.BlockRows());
          r = std::move(rNew);
          ++evaluations;
          a = j.transpose() * j;
          g = -(j.transpose() * r);
          if (Norm10(g) < e1) stop(Format("stopping because norm(g, 10) < %.2e", e1));
        }
      }
      // From a radius of 2, a good step of length 1 grows it to 2.5, while one of length 0.5
      // leaves it at 2. A rho between 0 and lb still accepts the point but quarters the radius for
      // the next step.
      if (rho > ub) {
        radius = std::max(*radius, 2.5 * d.norm());
      } else if (rho < lb) {
        *radius *= 0.25;
      }
      // Quartering after each rejection brings a run of failed trials down to this bound, which
      // ends the inner loop.
      if (*radius <= e2 * p.norm()) stop("stopping because trust region is too small");
      if (settings.trace)
        settings.trace(DoglegTrial{iterations, evaluations, Tensor::FromVector(p).Column(),
                                   Tensor::FromVector(d).Column(), rho, *radius});
    } while (!message && !improved && evaluations < maxFevals);
    if (message) break;
    if (iterations >= maxiter) {
      stop(Format("stopping because max number of user-specified iterations (%d) has been met", maxiter));
    } else if (evaluations >= maxFevals) {
      stop(Format("stopping because max number of user-specified func evals (%d) has been met", maxFevals));
    }
  }
  core::LOG(Format("total iterate %d, message: %s", iterations, message->c_str()));
  // x is written only here, so an exception thrown earlier leaves it as it was.
  x.Vector() = p;
  return Tensor::FromVector(p).Column();
}

}  // namespace glimmora::avatar::posefitting
