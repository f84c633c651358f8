// The dogleg solver over hand-written residual functions (and over expression nodes, through
// NodeResidual): its stops and their messages, the trust radius and the counted evaluations.
#include "avatar/posefitting/dogleg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "avatar/posefitting/multiply.h"
#include "avatar/posefitting/node_residual.h"
#include "avatar/posefitting/substract.h"
#include "platform/corelib/log.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// Rosenbrock's function as two residuals: 10(y - x²) and 1 - x.
ResidualFunction Rosenbrock() {
  // The first function gives the residuals, the second their Jacobian, with one row per residual
  // and one column per parameter. At (-1.2, 1) the residuals are -4.4 and 2.2, and the Jacobian
  // rows are (24, 10) and (-1, 0).
  return {[](const Tensor& p) {
            return Tensor::Of({10 * (p.Data()[1] - p.Data()[0] * p.Data()[0]), 1 - p.Data()[0]});
          },
          [](const Tensor& p) {
            return Tensor::Of({{-20 * p.Data()[0], 10}, {-1, 0}});
          }};
}

// Rosenbrock's residuals beside a third, 2, that no parameter changes: the sum of squares cannot fall
// below 4, so the last steps improve it by little.
ResidualFunction RosenbrockAboveAFloor() {
  return {[](const Tensor& p) {
            return Tensor::Of({10 * (p.Data()[1] - p.Data()[0] * p.Data()[0]), 1 - p.Data()[0], 2});
          },
          [](const Tensor& p) {
            // The constant residual still needs its row, because the Jacobian must have as many
            // rows as there are residuals. Being zero, it adds nothing to the gradient.
            return Tensor::Of({{-20 * p.Data()[0], 10}, {-1, 0}, {0, 0}});
          }};
}

double SumOfSquares(const ResidualFunction& f, const Tensor& at) {
  // The plain sum is taken, without a factor of one half. For Rosenbrock's residuals at (-1.2, 1)
  // it is 19.36 + 4.84 = 24.2.
  const Tensor r = f.fx(at);
  return r.Vector().squaredNorm();
}

Tensor Start() {
  return Tensor::Of({-1.2, 1}).Column();
}

// What one run leaves behind: x is the argument the solver overwrites, solution is what it
// returns, trials holds the traced steps in order, rejected ones included, and log holds the lines
// written meanwhile.
struct Solve {
  Tensor x = Start();
  Tensor solution;
  std::vector<DoglegTrial> trials;
  std::vector<corelib::LogCapture::Line> log;
};

// The configuration is taken by value, so hooking in the trace here does not alter the caller's
// record. A test that wants to see what the solver writes into the record has to call dogleg
// itself.
Solve Solved(DoglegConfig config, const std::vector<ResidualFunction>& funcs = {Rosenbrock()},
             Tensor x = Start()) {
  Solve out;
  out.x = x;
  // The hook refers to the local result, which is sound because it is called while dogleg runs,
  // before this function returns.
  config.trace = [&out](const DoglegTrial& trial) { out.trials.push_back(trial); };
  // The capture has to exist before the solve starts, or the stop line would be missed.
  corelib::LogCapture capture;
  out.solution = dogleg(funcs, out.x, &config);
  out.log = capture.Lines();
  return out;
}

std::string Message(const Solve& solve) {
  // A find limited to position 0 is a prefix test. The first stop line wins, and a run without one
  // gives a text that equals no expected message.
  for (const auto& line : solve.log)
    if (line.text.rfind("total iterate ", 0) == 0) return line.text;
  return "(no line)";
}

TEST(Dogleg, RosenbrockReachesItsMinimum) {
  const Solve solve = Solved({});
  EXPECT_NEAR(solve.solution(1, 1), 1, 1e-6);
  EXPECT_NEAR(solve.solution(2, 1), 1, 1e-6);
  EXPECT_EQ(solve.x, solve.solution) << "the caller's x receives the solution";
  EXPECT_EQ(solve.solution.Size(), (Tensor::Sizes{2, 1}));
}

TEST(Dogleg, ZeroResidualsStopAtOnceOnTheSmallStep) {
  // r = x - x0 vanishes at the start: the Gauss-Newton step is zero.
  const Tensor x0 = Tensor::Of({2, -3}).Column();
  // With the identity as Jacobian, the Gauss-Newton step from p is x0 - p, which is exactly zero
  // at p = x0.
  const ResidualFunction f{[x0](const Tensor& p) { return p - x0; },
                           [](const Tensor&) { return Tensor::Identity(2); }};
  const Solve solve = Solved({}, {f}, x0);
  EXPECT_EQ(Message(solve), "total iterate 1, message: stopping because of small step size (norm_dl < 0.00)");
  EXPECT_EQ(solve.x, x0);
  EXPECT_TRUE(solve.trials.empty()) << "no trial point is tried";
}

TEST(Dogleg, EvaluationAndIterationLimitsStopWithTheirNumbers) {
  DoglegConfig evaluations;
  evaluations.max_fevals = 3;
  const Solve byEvaluations = Solved(evaluations);
  // The text is compared from "message: " on, which leaves the iteration number open. If no stop
  // line was logged, find gives npos and substr throws, so the test still fails.
  EXPECT_EQ(Message(byEvaluations).substr(Message(byEvaluations).find("message: ")),
            "message: stopping because max number of user-specified func evals (3) has been met");
  int accepted = 0;
  // A positive gain ratio marks an accepted step; the comparison adds 1 or 0. The start point
  // costs the first of the three evaluations, which leaves two for accepted steps.
  for (const DoglegTrial& trial : byEvaluations.trials) accepted += trial.rho > 0;
  EXPECT_EQ(accepted, 2) << "the start point and two accepted points";
  EXPECT_GT(byEvaluations.trials.size(), 2u) << "Rosenbrock's first step from (-1.2, 1) is rejected";
  EXPECT_GT(byEvaluations.trials.back().rho, 0) << "it stops right after the second accepted step";
  EXPECT_EQ(byEvaluations.x, byEvaluations.trials.back().point);

  DoglegConfig iterations;
  iterations.maxiter = 1;
  const Solve byIterations = Solved(iterations);
  EXPECT_EQ(
      Message(byIterations),
      "total iterate 1, message: stopping because max number of user-specified iterations (1) has been met");
  // An iteration can hold several trials: after a rejection the solver tries again with a smaller
  // radius under the same iteration number. That is why a limit of one iteration still ends on an
  // improvement.
  for (const DoglegTrial& trial : byIterations.trials) EXPECT_EQ(trial.iteration, 1);
  EXPECT_GT(byIterations.trials.back().rho, 0) << "the one iteration ends on its improvement";
}

TEST(Dogleg, TooLittleImprovementStopsOnTheStepsPoint) {
  DoglegConfig config;
  config.e_3 = 0.1;
  const Solve solve = Solved(config, {RosenbrockAboveAFloor()});
  EXPECT_EQ(Message(solve).substr(Message(solve).find("message: ")),
            "message: stopping because improvement < 0.100000");
  // The sums of squares of the accepted points, from the residuals themselves.
  double before = SumOfSquares(RosenbrockAboveAFloor(), Start());
  std::vector<double> relative;
  for (const DoglegTrial& trial : solve.trials) {
    // Rejected trials repeat the previous point. Counted here, they would show an improvement of 0
    // and break the check that the earlier steps all reach the threshold.
    if (trial.rho <= 0) continue;
    const double after = SumOfSquares(RosenbrockAboveAFloor(), trial.point);
    // Improvement is relative to the sum before the step. Falling from 4.1 to 4 gives about 0.024,
    // below the 0.1 set here, while the same drop of 0.1 without the constant part, from 0.1 to 0,
    // would give 1.
    relative.push_back((before - after) / before);
    before = after;
  }
  ASSERT_FALSE(relative.empty());
  EXPECT_LT(relative.back(), 0.1);
  // The last accepted step is left out, as it is the one that must fall short. Writing the bound
  // as i + 1 avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i + 1 < relative.size(); ++i)
    EXPECT_GE(relative[i], 0.1) << "accepted step " << i + 1;
  EXPECT_EQ(solve.x, solve.trials.back().point) << "the point that step reached is the solution";
}

TEST(Dogleg, FillsTheCallersRecordAndOverwritesTheRatioBounds) {
  DoglegConfig config;
  // Both bounds are set to values that differ from the ones the solver uses, so the checks after
  // the call can tell an overwritten field from an untouched one.
  config.ub = 0.5;
  config.lb = 0.3;
  config.maxiter = 7;
  Tensor x = Start();
  corelib::LogCapture capture;
  dogleg({Rosenbrock()}, x, &config);
  EXPECT_EQ(config.ub, 0.9);
  EXPECT_EQ(config.lb, 0.05);
  EXPECT_EQ(config.maxiter, 7) << "a given key stays";
  EXPECT_EQ(config.max_fevals, DoglegConfig::kUnlimited);
  EXPECT_EQ(config.e_1, 1e-15);
  EXPECT_EQ(config.e_2, 1e-15);
  EXPECT_EQ(config.e_3, 0.0);

  Tensor y = Start();
  const Tensor solution = dogleg({Rosenbrock()}, y);
  EXPECT_NEAR(solution(1, 1), 1, 1e-6) << "no record: a fresh one";
}

TEST(Dogleg, TheTrustRadiusFollowsTheGainRatio) {
  const Solve solve = Solved({});
  ASSERT_GT(solve.trials.size(), 3u);
  int grown = 0, shrunk = 0, rejected = 0;
  Tensor point = Start();
  int evaluations = 1;
  // The first radius is the first (Gauss-Newton) step's length.
  double radius = Norm(solve.trials.front().step);
  for (const DoglegTrial& trial : solve.trials) {
    if (trial.rho > 0.9) {
      // A good step may enlarge the radius but not reduce it. With a radius of 1, a step of length
      // 1 asks for at least 2.5, while one of length 0.2 asks for 0.5 and the radius must still be
      // at least 1. The small tolerance absorbs rounding.
      EXPECT_GE(trial.radius, 2.5 * Norm(trial.step) - 1e-12);
      EXPECT_GE(trial.radius, radius);
      ++grown;
    } else if (trial.rho < 0.05) {
      // This branch covers small positive ratios as well as negative ones: a step with ratio 0.02
      // is accepted and yet cuts the radius to a quarter.
      EXPECT_DOUBLE_EQ(trial.radius, 0.25 * radius);
      ++shrunk;
    } else {
      EXPECT_EQ(trial.radius, radius);
    }
    // Acceptance is checked apart from the radius, since its limit is 0 and not 0.05.
    if (trial.rho <= 0) {
      EXPECT_EQ(trial.point, point) << "a rejected trial leaves p";
      EXPECT_EQ(trial.evaluations, evaluations) << "and is not counted";
      ++rejected;
    } else {
      EXPECT_EQ(trial.evaluations, evaluations + 1);
    }
    // Each trial is judged against the state the one before it left, so these three are carried
    // over after the checks.
    point = trial.point;
    evaluations = trial.evaluations;
    radius = trial.radius;
  }
  // Without these counts the loop could pass having never entered one of its branches.
  EXPECT_GT(grown, 0);
  EXPECT_GT(shrunk, 0);
  EXPECT_GT(rejected, 0);
}

TEST(Dogleg, AParameterNoResidualDependsOnStillSolves) {
  // A = JᵀJ is singular in the third parameter: the minimum-norm step leaves it where it is.
  const ResidualFunction f{[](const Tensor& p) {
                             return Tensor::Of({p.Data()[0] - 3, 2 * (p.Data()[1] + 1)});
                           },
                           [](const Tensor&) {
                             // JᵀJ is diag(1, 4, 0) here. The third column being zero, the
                             // gradient has no third component either, and the start value 5 must
                             // come through exactly.
                             return Tensor::Of({{1, 0, 0}, {0, 2, 0}});
                           }};
  const Solve solve = Solved({}, {f}, Tensor::Of({0, 0, 5}).Column());
  EXPECT_NEAR(solve.x(1, 1), 3, 1e-12);
  EXPECT_NEAR(solve.x(2, 1), -1, 1e-12);
  EXPECT_EQ(solve.x(3, 1), 5);
}

TEST(Dogleg, WritesItsLogLineOnceAtTheFirstStop) {
  // The improvement stop comes first; the iteration limit, reached in the same pass, writes nothing.
  DoglegConfig config;
  // From (0.5, 0.2) the residuals are -0.5 and 0.5, a sum of squares of 0.5. An improvement falls
  // short of 0.999999 unless the step brings that sum down to 0.0000005 or less.
  config.e_3 = 0.999999;
  config.maxiter = 1;
  const Solve solve = Solved(config, {Rosenbrock()}, Tensor::Of({0.5, 0.2}).Column());
  int lines = 0;
  for (const auto& line : solve.log) lines += line.text.rfind("total iterate ", 0) == 0;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(Message(solve), "total iterate 1, message: stopping because improvement < 0.999999");
}

TEST(Dogleg, BlocksStackInListOrderAndMismatchedOnesEndTheCall) {
  // Two blocks of one residual each solve what one block of two solves.
  const ResidualFunction first{
      [](const Tensor& p) { return Tensor::Of({10 * (p.Data()[1] - p.Data()[0] * p.Data()[0])}); },
      [](const Tensor& p) {
        return Tensor::Of({{-20 * p.Data()[0], 10}});
      }};
  const ResidualFunction second{[](const Tensor& p) {
                                  // This block answers a 1 × 1 matrix where the first answers a
                                  // plain vector of one number; both shapes must stack.
                                  return Tensor::Of({1 - p.Data()[0]}).Reshape({1, 1});
                                },
                                [](const Tensor&) {
                                  return Tensor::Of({{-1, 0}});
                                }};
  const Solve split = Solved({}, {first, second});
  const Solve whole = Solved({});
  // Exact equality is asked for: stacked in list order, the two blocks give the same rows in the
  // same order as the whole function.
  EXPECT_EQ(split.x, whole.x);
  EXPECT_EQ(split.trials.size(), whole.trials.size());

  // Three residuals meet a Jacobian of two rows. The next function has the right rows but three
  // columns for two parameters.
  const ResidualFunction wrongRows{[](const Tensor&) {
                                     return Tensor::Of({1, 2, 3});
                                   },
                                   [](const Tensor&) {
                                     return Tensor::Of({{1, 0}, {0, 1}});
                                   }};
  const ResidualFunction wrongColumns{[](const Tensor&) {
                                        return Tensor::Of({1, 2});
                                      },
                                      [](const Tensor&) {
                                        return Tensor::Of({{1, 0, 0}, {0, 1, 0}});
                                      }};
  // The faulty block stands second, behind a sound one, so its sizes must be checked against the
  // parameters and its own residuals, not just those of the first block.
  for (const ResidualFunction& bad : {wrongRows, wrongColumns}) {
    Tensor x = Start();
    corelib::LogCapture capture;
    EXPECT_THROW(dogleg({Rosenbrock(), bad}, x), value::Error);
    // The caller's x must be untouched when the call ends in an error.
    EXPECT_EQ(x, Start());
  }
}

TEST(Dogleg, FitsExpressionsThroughNodeResidual) {
  // A·x - y over a parameter leaf, and x - c, whose derivative is the plain number 1.
  const Tensor a = Tensor::Of({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}, {1, 0, 1}});
  const Tensor want = Tensor::Of({0.5, -1, 2});
  const Node x = Leaf(Tensor({3}));
  // The right side is computed from want, here (0, -0.5, 7, 2.5), so the four equations agree and
  // the least-squares solution is want itself with a residual of zero.
  const Node fit = Leaf(a) * x - Leaf(MatMul(a, want));
  const Node y = Leaf(Tensor({3}));
  const Node offset = y - Leaf(Tensor::Of({4, 5, 6}));
  const ResidualFunction linear = NodeResidual(x, fit);
  // The solver's parameter is a 3 × 1 column while the leaf has the single size 3; NodeResidual
  // has to bridge the two. The expression is linear, so its derivative is A at any point.
  EXPECT_EQ(linear.dx(Tensor({3, 1})), a);
  EXPECT_EQ(NodeResidual(y, offset).dx(Tensor({3, 1})), Tensor::Identity(3))
      << "the number 1 as the identity";

  Tensor start({3, 1});
  corelib::LogCapture capture;
  const Tensor solution = dogleg({linear}, start);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(solution(i, 1), want(i), 1e-9);
  EXPECT_EQ(x->R().Size(), (Tensor::Sizes{3})) << "the leaf keeps its own sizes";

  Tensor other({3, 1});
  // From zero, one full step along the identity Jacobian lands exactly on the constant, hence the
  // comparison without a tolerance.
  const Tensor shifted = dogleg({NodeResidual(y, offset)}, other);
  EXPECT_EQ(shifted, Tensor::Of({4, 5, 6}).Column());
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
