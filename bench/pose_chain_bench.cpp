// Forward kinematics of a 23-joint body beside plain Eigen, and the whole body fit:
//   - ToPoseList's value and derivative S·Q through the node (with TransFormMat's transforms as its
//     leaf), beside the same chains, translations and dense S·Q product on Eigen matrices;
//   - the fit of the 69 rotation parameters to the body's image points from 0.3 rad off, without and
//     with the mixture prior (tests/data/posefitting/pose_prior.json, converted once).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <Eigen/Core>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatar/posefitting/gaussianmixturemodel.h"
#include "avatar/posefitting/install.h"
#include "avatar/posefitting/toposelist.h"
#include "avatar/posefitting/transformmat.h"
#include "avatar/posefitting/utility.h"
#include "body_fit.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::posefitting {
namespace {

using Matrix4 = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;
using RowMatrixXd = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// A quiet runtime of the library for the benchmark's length (each solve writes one log line).
struct QuietRuntime {
  QuietRuntime() {
    owned->Install(kLibrary);
    owned->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  }
  runtime::OwnedRuntime owned;
};

// The mixture prior converted into a folder of its own, removed afterwards.
struct PriorFolder {
  PriorFolder() {
    char pattern[] = "/tmp/glimmora_pose_prior_XXXXXX";
    folder = mkdtemp(pattern);
    files = std::make_unique<corelib::IFileSystem>(folder);
    core::OrvelJson json(*files);
    GMM_Json2Tensor(json, *files, GLIMMORA_TEST_DATA_DIR "/posefitting/pose_prior.json",
                    "comm:pose_prior.tensor");
    model = std::make_shared<GaussianMixtureModel>(*files);
    model->Load("comm:pose_prior.tensor");
  }
  ~PriorFolder() { std::filesystem::remove_all(folder); }
  std::string folder;
  std::unique_ptr<corelib::IFileSystem> files;
  std::shared_ptr<GaussianMixtureModel> model;
};

Tensor KnownPose(const PriorFolder& prior) {
  return prior.model->Mean(1).Copy().Reshape({body::kJoints, 3});
}

Tensor LocalTransforms(const Tensor& pose) {
  return std::make_shared<TransFormMat>(Leaf(pose), Leaf(body::Offsets()))->R().Copy();
}

void BM_ToPoseListNodes(benchmark::State& state) {
  QuietRuntime runtime;
  PriorFolder prior;
  const Tensor local = LocalTransforms(KnownPose(prior));
  const Node leaf = Leaf(local);
  const auto poses = std::make_shared<ToPoseList>(leaf, body::kParents);
  for (auto _ : state) {
    leaf->VFromRaw(local);
    benchmark::DoNotOptimize(poses->R().Data());
    const Tensor derivative = poses->D2(*leaf).Matrix();
    benchmark::DoNotOptimize(derivative.Data());
  }
}
BENCHMARK(BM_ToPoseListNodes);

void BM_ToPoseListPlainEigen(benchmark::State& state) {
  QuietRuntime runtime;
  PriorFolder prior;
  const Tensor local = LocalTransforms(KnownPose(prior));
  const int k = body::kJoints;
  std::vector<Matrix4> m(static_cast<std::size_t>(k));
  RowMatrixXd s(3 * k, 16 * k), q(16 * k, 16 * k);
  for (auto _ : state) {
    for (int i = 0; i < k; ++i)
      m[static_cast<std::size_t>(i)] = Eigen::Map<const Matrix4>(local.Data() + 16 * i);
    Eigen::MatrixXd positions(k, 3);
    s.setZero();
    q.setZero();
    for (int j = 0; j < k; ++j) {
      std::vector<int> chain;
      for (int at = j + 1; at != 0; at = body::kParents[static_cast<std::size_t>(at) - 1])
        chain.push_back(at - 1);
      const int n = static_cast<int>(chain.size());
      // before[c] = M_chain[c-1]·…·M_chain[0]; after[c] = M_chain[n-1]·…·M_chain[c+1].
      std::vector<Matrix4> before(static_cast<std::size_t>(n), Matrix4::Identity());
      std::vector<Matrix4> after(static_cast<std::size_t>(n), Matrix4::Identity());
      for (int c = 1; c < n; ++c) before[c] = m[chain[c - 1]] * before[c - 1];
      for (int c = n - 2; c >= 0; --c) after[c] = after[c + 1] * m[chain[c + 1]];
      const Matrix4 g = after[0] * m[chain[0]];
      positions.row(j) = g.block<3, 1>(0, 3).transpose();
      for (int a = 0; a < 3; ++a) s(3 * j + a, 16 * j + 4 * a + 3) = 1.0;
      for (int c = 0; c < n; ++c)
        for (int x = 0; x < 4; ++x)
          for (int y = 0; y < 4; ++y)
            for (int a = 0; a < 4; ++a)
              for (int b = 0; b < 4; ++b)
                q(16 * j + 4 * x + y, 16 * chain[c] + 4 * a + b) = after[c](x, a) * before[c](b, y);
    }
    benchmark::DoNotOptimize(positions.data());
    RowMatrixXd derivative = s * q;
    benchmark::DoNotOptimize(derivative.data());
  }
}
BENCHMARK(BM_ToPoseListPlainEigen);

void BodyFit(benchmark::State& state, bool withPrior) {
  QuietRuntime runtime;
  PriorFolder prior;
  const Tensor known = KnownPose(prior);
  const Tensor target = body::ReferenceImagePoints(known);
  const Tensor start = body::Perturbed(known);
  for (auto _ : state) {
    const Tensor solution = body::Fit(target, start, withPrior ? prior.model : nullptr);
    benchmark::DoNotOptimize(solution.Data());
  }
}

void BM_BodyFitImagePoints(benchmark::State& state) {
  BodyFit(state, false);
}
BENCHMARK(BM_BodyFitImagePoints)->Unit(benchmark::kMillisecond);

void BM_BodyFitWithPrior(benchmark::State& state) {
  BodyFit(state, true);
}
BENCHMARK(BM_BodyFitWithPrior)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::avatar::posefitting
