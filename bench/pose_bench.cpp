// Head-pose solves: EPnP from 106 landmarks beside the estimators' own six- and five-point solves,
// all from the same head pose seen in a 1280 x 720 view with every pixel 1 px off.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "bench_runtime.h"
#include "detection/pose/head_model.h"
#include "detection/pose/pnp_posture.h"
#include "detection/pose/trans_posture.h"
#include "platform/pnp/camera_space.h"
#include "platform/pnp/epnp_shell.h"
#include "platform/pnp/yaw_pitch_roll.h"
#include "runtime/runtime.h"

namespace glimmora::detection {
namespace {

constexpr FrameSize kView{1280.0f, 720.0f};

// 106 points over the front of a head-sized ellipsoid, the first six the head model's.
pnp::Points3 Face106() {
  // The head model's points come first and in their own order, so pixel i in Face matches
  // kHeadModelPoints[i].
  pnp::Points3 points = HeadModelPoints(kHeadModelPoints.size());
  const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
  for (int i = 0; points.size() < 106; ++i) {
    // With six points already present, i runs from 0 to 99 and z falls from 0.997 to 0.343, so the
    // far half of the ellipsoid stays empty. Turning by the golden angle each time spreads the
    // points evenly.
    const double z = 1.0 - 0.66 * (i + 0.5) / 100.0;
    const double r = std::sqrt(1.0 - z * z);
    points.emplace_back(0.075 * r * std::cos(golden * i), 0.1 * r * std::sin(golden * i), 0.09 * z - 0.03);
  }
  return points;
}

pnp::CameraPose HeadPose() {
  pnp::CameraPose pose;
  pose.rotation = pnp::YawPitchRoll(-0.5, 0.3, 0.1);  // the face's yaw 0.5, pitch 0.3, roll 0.1
  pose.position = {0.04, -0.02, -0.5};
  return pose;
}

pnp::Points2 NoisyPixels(const pnp::Points3& model) {
  pnp::Points2 pixels;
  for (size_t i = 0; i < model.size(); ++i) {
    // The golden angle in radians again: every offset has length 1 but its own direction, and is
    // the same on each run.
    const double turn = 2.399963 * static_cast<double>(i);
    // The result is dereferenced directly, so HeadPose must be a pose under which each model point
    // projects.
    pixels.push_back(*pnp::ProjectModelPoint(ViewIntrinsics(kView), HeadPose(), model[i]) +
                     pnp::Point2(std::cos(turn), std::sin(turn)));
  }
  return pixels;
}

void SolveEPnP(benchmark::State& state, const pnp::Points3& model) {
  pnp::EPnPShell shell;
  const pnp::Intrinsics k = ViewIntrinsics(kView);
  shell.SetIntrinsic(k.fx, k.fy, k.cx, k.cy);
  shell.SetModelPoints(model);
  const pnp::Points2 pixels = NoisyPixels(model);
  // Only Estimates is timed; intrinsics, model and pixels are ready beforehand. The pose is
  // checked after the loop, so a failed solve is reported as an error instead of a time.
  for (auto _ : state) benchmark::DoNotOptimize(shell.Estimates(pixels));
  if (!shell.GetPose()) state.SkipWithError("no pose");
}

void BM_EPnPSolve106Landmarks(benchmark::State& state) {
  SolveEPnP(state, Face106());
}
BENCHMARK(BM_EPnPSolve106Landmarks);

void BM_EPnPSolveSixLandmarks(benchmark::State& state) {
  SolveEPnP(state, HeadModelPoints(kHeadModelPoints.size()));
}
BENCHMARK(BM_EPnPSolveSixLandmarks);

// A face record of 106 landmarks, as a detection source makes it.
std::shared_ptr<faceinfo> Face() {
  auto face = std::make_shared<faceinfo>(kView, runtime::Current().Get<detection::FaceFrameSize>());
  const pnp::Points2 pixels = NoisyPixels(Face106());
  // Every landmark starts at the middle of the view; the loop below then overwrites those the head
  // model names, in both pixel and relative form.
  for (int i = 0; i < 106; ++i) face->PushKeypoint(640.0f, 360.0f);
  for (size_t i = 0; i < kHeadModelPoints.size(); ++i) {
    const int id = kHeadModelPoints[i].landmark;
    face->PixelKeypoint[id] = {static_cast<float>(pixels[i].x()), static_cast<float>(pixels[i].y())};
    face->Keypoint[id] = ToRelative(face->PixelKeypoint[id], kView);
  }
  // Pitch, roll and yaw of HeadPose in degrees, about 17.2, 5.7 and 28.6.
  face->PushRotation(0.3f * 180.0f / std::numbers::pi_v<float>, 0.1f * 180.0f / std::numbers::pi_v<float>,
                     0.5f * 180.0f / std::numbers::pi_v<float>);
  return face;
}

void BM_PnpPostureUpdateOneFace(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  pnpposture estimator([] { return kView; });
  estimator.Initialize();
  // Face reads the current runtime, so it is called after rt is set up.
  const FaceList faces{Face()};
  for (auto _ : state) {
    estimator.Update(faces);
    benchmark::DoNotOptimize(estimator.GetPostures());
  }
}
BENCHMARK(BM_PnpPostureUpdateOneFace);

void BM_TransPostureUpdateOneFace(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  transposture& estimator = rt->Get<transposture>();
  estimator.SetViewSizeSource([] { return kView; });
  estimator.Initialize();
  const FaceList faces{Face()};
  for (auto _ : state) {
    // Reset is inside the timed loop, so its cost counts and each Update starts from a reset
    // estimator.
    estimator.Reset();
    estimator.Update(faces);
    benchmark::DoNotOptimize(estimator.GetPostures());
  }
}
BENCHMARK(BM_TransPostureUpdateOneFace);

}  // namespace
}  // namespace glimmora::detection
