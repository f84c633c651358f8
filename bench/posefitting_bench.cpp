// The pose-fitting library beside plain Eigen doing the same work:
//   - the value and the derivative of SignedSqrt(A·x + b) over vectors of 69 elements (A 69 × 69),
//     through the expression nodes, beside the same formulas on Eigen matrices;
//   - one dogleg solve of the extended Rosenbrock problem in 10 parameters from (-1.2, 1, ...),
//     through dogleg over residual functions, beside a loop on Eigen that takes the same steps.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <Eigen/LU>
#include <Eigen/SVD>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/posefitting/add.h"
#include "avatar/posefitting/dogleg.h"
#include "avatar/posefitting/install.h"
#include "avatar/posefitting/multiply.h"
#include "avatar/posefitting/signedsqrt.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::posefitting {
namespace {

constexpr int kSize = 69;
// Has to stay even: the residual, Jacobian and start loops step by two and touch the element after
// i, so an odd count would run past the end.
constexpr int kParameters = 10;

// A quiet runtime of the library for the benchmark's length (the solver writes one log line a solve).
struct QuietRuntime {
  QuietRuntime() {
    owned->Install(kLibrary);
    // This sink drops every message, so the benchmark spends nothing on writing log output.
    owned->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  }
  runtime::OwnedRuntime owned;
};

// Fixed pseudo-random numbers in [-1, 1].
std::vector<double> Numbers(int count, unsigned seed) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run for a given
    // seed.
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, and dividing by 2^23 gives 0 up to just under 2, so 1
    // itself is never reached. Seed 1 steps to 1015568748, shifts to 3967065 and yields about
    // -0.527.
    out.push_back(static_cast<double>(seed >> 8) / static_cast<double>(1u << 23) - 1.0);
  }
  return out;
}

Tensor Values(Tensor::Sizes sizes, unsigned seed) {
  int count = 1;
  // The product is taken before sizes is moved from below; {69, 69} asks for 4761 numbers.
  for (int size : sizes) count *= size;
  return Tensor::FromValues(std::move(sizes), Numbers(count, seed));
}

void BM_SignedSqrtExpressionNodes(benchmark::State& state) {
  const Node a = Leaf(Values({kSize, kSize}, 1));
  const Node x = Leaf(Tensor({kSize}));
  const Node b = Leaf(Values({kSize}, 2));
  // The graph is built once, outside the timed loop, so the passes measure evaluation and not
  // construction.
  const Node top = std::make_shared<SignedSqrt>(a * x + b);
  const Tensor inputs[2] = {Values({kSize}, 3), Values({kSize}, 4)};
  int frame = 0;
  for (auto _ : state) {
    // The two inputs alternate, so x differs from the pass before and a result kept from that pass
    // could not serve again.
    x->VFromRaw(inputs[frame++ & 1]);
    benchmark::DoNotOptimize(top->R().Data());
    const Tensor jacobian = top->D2(*x).Matrix();
    benchmark::DoNotOptimize(jacobian.Data());
  }
}
BENCHMARK(BM_SignedSqrtExpressionNodes);

void BM_SignedSqrtPlainEigen(benchmark::State& state) {
  // Seeds 1 to 4 are those of the expression-node benchmark, so both sides work on the same
  // numbers.
  const Tensor aValues = Values({kSize, kSize}, 1);
  const RowMatrix a = aValues.Matrix();
  const Eigen::VectorXd b = Values({kSize}, 2).Vector();
  const Eigen::VectorXd inputs[2] = {Values({kSize}, 3).Vector(), Values({kSize}, 4).Vector()};
  int frame = 0;
  for (auto _ : state) {
    const Eigen::VectorXd x = inputs[frame++ & 1];
    // Stored as a concrete vector, so the matrix product is evaluated once although y is read
    // several times below.
    const Eigen::VectorXd y = a * x + b;
    const Eigen::VectorXd root = y.array().sign() * y.array().abs().sqrt();
    benchmark::DoNotOptimize(root.data());
    // The derivative of the signed root is 1 / (2·sqrt|y|) on either side of zero: y = -4 has root
    // -2 and slope 0.25. At y = 0 it is infinite, which the next loop turns into 0 so that the row
    // of the Jacobian stays finite.
    Eigen::VectorXd slope = (2.0 * y.array().abs().sqrt()).inverse();
    for (double& s : slope)
      if (std::isinf(s)) s = 0.0;
    // By the chain rule, row i of A is scaled by slope i.
    const RowMatrix jacobian = slope.asDiagonal() * a;
    benchmark::DoNotOptimize(jacobian.data());
  }
}
BENCHMARK(BM_SignedSqrtPlainEigen);

// The extended Rosenbrock residuals: 10(x_2i - x_2i-1²) and 1 - x_2i-1 for each pair.
Eigen::VectorXd RosenbrockResiduals(const double* p) {
  Eigen::VectorXd r(kParameters);
  for (int i = 0; i < kParameters; i += 2) {
    // At the start pair (-1.2, 1) this is 10·(1 - 1.44) = -4.4, and the second residual is 2.2.
    r(i) = 10.0 * (p[i + 1] - p[i] * p[i]);
    r(i + 1) = 1.0 - p[i];
  }
  return r;
}

RowMatrix RosenbrockJacobian(const double* p) {
  // Only three entries a pair are written, so the rest must begin as zero.
  RowMatrix j = RowMatrix::Zero(kParameters, kParameters);
  for (int i = 0; i < kParameters; i += 2) {
    j(i, i) = -20.0 * p[i];
    j(i, i + 1) = 10.0;
    j(i + 1, i) = -1.0;
  }
  return j;
}

Tensor RosenbrockStart() {
  Tensor x({kParameters, 1});
  // The tensor's call operator is indexed from 1 here, unlike Data(), so i runs 1, 3, 5, 7, 9.
  for (int i = 1; i <= kParameters; i += 2) {
    x(i, 1) = -1.2;
    x(i + 1, 1) = 1.0;
  }
  return x;
}

void BM_DoglegRosenbrock10(benchmark::State& state) {
  QuietRuntime quiet;
  // The same residuals and Jacobian written into tensors, as a caller of the library writes them.
  const std::vector<ResidualFunction> funcs = {{[](const Tensor& at) {
                                                  const double* p = at.Data();
                                                  // Needs no clearing, since the loop writes all ten
                                                  // elements.
                                                  Tensor r = Tensor::Uninitialized({kParameters});
                                                  for (int i = 0; i < kParameters; i += 2) {
                                                    r.Data()[i] = 10.0 * (p[i + 1] - p[i] * p[i]);
                                                    r.Data()[i + 1] = 1.0 - p[i];
                                                  }
                                                  return r;
                                                },
                                                [](const Tensor& at) {
                                                  const double* p = at.Data();
                                                  Tensor j({kParameters, kParameters});
                                                  double* row = j.Data();
                                                  for (int i = 0; i < kParameters; i += 2) {
                                                    // Entry (r, c) lies at r·10 + c in row-major order:
                                                    // for i = 2 the three writes go to 22, 23 and 32.
                                                    row[i * kParameters + i] = -20.0 * p[i];
                                                    row[i * kParameters + i + 1] = 10.0;
                                                    row[(i + 1) * kParameters + i] = -1.0;
                                                  }
                                                  return j;
                                                }}};
  Tensor x;
  for (auto _ : state) {
    // The solver leaves its answer in x, so without this reset later passes would start at the
    // minimum.
    x = RosenbrockStart();
    benchmark::DoNotOptimize(dogleg(funcs, x).Data());
  }
  if (std::fabs(x(1, 1) - 1.0) > 1e-6) state.SkipWithError("no minimum");
}
BENCHMARK(BM_DoglegRosenbrock10);

// The same steps on Eigen: Gauss-Newton by full-pivot LU (minimum norm when singular), the steepest
// descent cut to the radius, their blend, the gain ratio and the radius rule, the same stops.
Eigen::VectorXd PlainDogleg(Eigen::VectorXd p, std::string& message) {
  const int maxiter = 200;
  const double e1 = 1e-15, e2 = 1e-15;
  Eigen::VectorXd r = RosenbrockResiduals(p.data());
  Eigen::MatrixXd j = RosenbrockJacobian(p.data());
  Eigen::MatrixXd a = j.transpose() * j;
  // Half the negative gradient of |r|², so it points downhill; a and g together define the
  // Gauss-Newton system a·d = g.
  Eigen::VectorXd g = -(j.transpose() * r);
  // Empty until the first Gauss-Newton step, whose length becomes the first radius.
  std::optional<double> radius;
  char text[128];
  for (int iteration = 1;; ++iteration) {
    // |g|² / |Jg|² is the step along g that minimises the linearised model; a zero g would divide
    // by zero, hence the guard.
    const double jg = (j * g).squaredNorm();
    const Eigen::VectorXd sd =
        jg > 0.0 ? Eigen::VectorXd(g.squaredNorm() / jg * g) : Eigen::VectorXd::Zero(g.size());
    // Kept across rejected tries, because a and g change only when a step is accepted. It is not
    // solved for at all while the steepest-descent step alone reaches the radius.
    std::optional<Eigen::VectorXd> gn;
    bool improved = false;
    do {
      Eigen::VectorXd d;
      if (radius && sd.norm() >= *radius) {
        d = (*radius / sd.norm()) * sd;
      } else {
        if (!gn) {
          const Eigen::FullPivLU<Eigen::MatrixXd> lu(a);
          gn = lu.isInvertible() ? Eigen::VectorXd(lu.solve(g))
                                 : Eigen::VectorXd(Eigen::JacobiSVD<Eigen::MatrixXd>(
                                                       a, Eigen::ComputeThinU | Eigen::ComputeThinV)
                                                       .solve(g));
        }
        if (!radius || gn->norm() <= *radius) {
          d = *gn;
          if (!radius) radius = gn->norm();
        } else {
          const Eigen::VectorXd gap = *gn - sd;
          // Solves |sd + t·gap| = radius for the positive t, written with the root in the
          // denominator. With sd = (1, 0), gn = (1, 2) and radius² = 2, root is 2, t is 0.5 and d
          // is (1, 1), of length sqrt 2.
          const double root = std::sqrt(gap.squaredNorm() * *radius * *radius + std::pow(gn->dot(sd), 2.0) -
                                        gn->squaredNorm() * sd.squaredNorm());
          d = sd + (*radius * *radius - sd.squaredNorm()) / (sd.dot(gap) + root) * gap;
        }
      }
      if (d.norm() <= e2 * p.norm()) {
        std::snprintf(text, sizeof text, "stopping because of small step size (norm_dl < %.2f)",
                      e2 * p.norm());
        message = text;
        return p;
      }
      const Eigen::VectorXd q = p + d;
      const Eigen::VectorXd rNew = RosenbrockResiduals(q.data());
      const double actual = r.squaredNorm() - rNew.squaredNorm();
      // The actual drop in |r|² over the drop the linear model predicts. A step that gains nothing
      // keeps its non-positive difference as rho, so it is rejected and the radius shrinks.
      const double rho = actual > 0.0 ? actual / (2.0 * g.dot(d) - d.dot(a * d)) : actual;
      improved = rho > 0.0;
      bool stopped = false;
      if (improved) {
        // The point, Jacobian, residuals, a and g move together; the next steps and ratios assume
        // they all belong to the same p.
        p = q;
        j = RosenbrockJacobian(q.data());
        r = rNew;
        a = j.transpose() * j;
        g = -(j.transpose() * r);
        if (std::pow(g.array().abs().pow(10.0).sum(), 0.1) < e1) {
          std::snprintf(text, sizeof text, "stopping because norm(g, 10) < %.2e", e1);
          message = text;
          stopped = true;
        }
      }
      // With radius 1, a good step of length 1 widens it to 2.5, one of length 0.2 leaves it at 1,
      // and a poor step cuts it to 0.25. Ratios from 0.05 to 0.9 leave it alone.
      if (rho > 0.9) {
        radius = std::max(*radius, 2.5 * d.norm());
      } else if (rho < 0.05) {
        *radius *= 0.25;
      }
      // Skipped after the gradient stop, so that its message is kept.
      if (!stopped && *radius <= e2 * p.norm()) {
        message = "stopping because trust region is too small";
        stopped = true;
      }
      if (stopped) return p;
    } while (!improved);
    // The inner loop ends only on an accepted step, so this limit counts accepted steps and not
    // tries.
    if (iteration >= maxiter) {
      std::snprintf(text, sizeof text,
                    "stopping because max number of user-specified iterations (%d) has been met", maxiter);
      message = text;
      return p;
    }
  }
}

void BM_DoglegRosenbrock10PlainEigen(benchmark::State& state) {
  const Eigen::VectorXd start = RosenbrockStart().Vector();
  Eigen::VectorXd x;
  std::string message;
  for (auto _ : state) {
    // PlainDogleg takes its point by value, so start is unchanged for the next pass.
    x = PlainDogleg(start, message);
    benchmark::DoNotOptimize(x.data());
  }
  if (std::fabs(x(0) - 1.0) > 1e-6) state.SkipWithError("no minimum");
}
BENCHMARK(BM_DoglegRosenbrock10PlainEigen);

}  // namespace
}  // namespace glimmora::avatar::posefitting
