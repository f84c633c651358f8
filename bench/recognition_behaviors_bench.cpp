// One update of each recognition behaviour beside plain C++ doing the same work: TranspostureBehavior
// with both bindings at "Face" over one recognised face (the 23 properties, the intrinsics from the
// camera, the five-point solve, the target placed through the camera's world) and HandEstimates over
// one matching gesture (the 20 properties, the pick ray and the placement). The plain loops make the
// same solve with the same solver on Eigen and the same ray placement, reading the numbers from plain
// arrays. The goal is within 1.2x of the plain loops.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>

#include "behaviors/recognition/hand_estimates.h"
#include "behaviors/recognition/transposture_behavior.h"
#include "bench_runtime.h"
#include "platform/pnp/yaw_pitch_roll.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::recognition {
namespace {

using tamrixcore::CameraComponent;
using tamrixcore::TransformComponent;

constexpr float kW = 720.0f, kH = 1280.0f;
constexpr double kPitch = 8, kYaw = -15, kRoll = 10;  // degrees
// The negative z puts the head in front of a camera that looks down -z, so the divisor -c.z() in
// the projection stays positive, about 0.6 here.
const Eigen::Vector3d kHead(0.03, -0.02, -0.6);
// Left, top, width and height in pixels, as the plain placement loop reads them; the box's centre
// is (460, 720).
constexpr std::array<double, 4> kBox = {400, 640, 120, 160};

// Shared set-up for all four benchmarks, so a behaviour and its plain loop work from the same
// camera, face and gesture. The constructor body reaches the engine through runtime::Current(), so
// the runtime members have to be initialised before it runs.
struct Scene {
  Scene() {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("bench");
    auto cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
    cameraNode->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera = std::static_pointer_cast<CameraComponent>(cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution({kW, kH});
    camera->CreateRealCameraProjection(0.1f, 100.0f);
    target = scene->CreateNode(tamrixcore::CT_NODE);
    target->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto host = scene->CreateNode(tamrixcore::CT_NODE);
    host->CreateComponent(tamrixcore::CT_TRANSFORM);
    recognition = std::static_pointer_cast<vision::RecognitionComponent>(
        host->CreateComponent(vision::CT_CV_RECOGNITION));
    classify =
        std::static_pointer_cast<vision::ClassifyComponent>(host->CreateComponent(vision::CT_CV_CLASSIFY));
    const maths::Matrix44 p = camera->GetProject();
    // Focal lengths in pixels come from the projection's diagonal scaled by half the resolution,
    // and the centre is (360, 640). The plain solve derives the same four numbers from the camera
    // each frame, so kW and kH must match the camera's fixed resolution.
    k = {p[0][0] * (kW / 2.0), p[1][1] * (kH / 2.0), kW / 2.0, kH / 2.0};
    // The face: the model seen under the pose, the angles at pairs 109 to 111.
    const Eigen::Quaterniond r = pnp::YawPitchRoll(
        -kYaw * std::numbers::pi / 180, kPitch * std::numbers::pi / 180, kRoll * std::numbers::pi / 180);
    value::TablePtr face = value::Table::Make();
    // Gives all 217 pairs a number first; the landmarks and angles written below replace their own
    // slots, so this fill must stay ahead of them.
    for (std::int64_t n = 1; n <= 434; ++n) face->rawset(value::Int(n), value::Num(1.0));
    // Landmark i, model point i and pixel i belong together, so the three sequences must keep the
    // same order and length.
    for (std::size_t i = 0; i < kHeadLandmarks.size(); ++i) {
      const Eigen::Vector3d c = r * HeadModelPoints()[i] + kHead;
      // Pinhole projection with -z as depth; y is subtracted because pixel rows grow downwards. A
      // point exactly at kHead has x/depth = 0.03/0.6 = 0.05 and lands at 360 + 0.05 fx, 640 +
      // 0.033 fy.
      pixels[i] = {k.cx + k.fx * c.x() / -c.z(), k.cy - k.fy * c.y() / -c.z()};
      // Landmark indices count from 0 and pairs from 1: index 0 is pair 1, stored at keys 1 and 2.
      const std::int64_t pair = kHeadLandmarks[i] + 1;
      face->rawset(value::Int(2 * pair - 1), value::Num(pixels[i].x()));
      face->rawset(value::Int(2 * pair), value::Num(pixels[i].y()));
    }
    // An angle sits in the first slot of its pair: 2 * 109 - 1 = 217, then 219 and 221. They are
    // in degrees.
    face->rawset(value::Int(217), value::Num(kPitch));
    // Stored with the opposite sign to the yaw that built the pose above; the plain loop hands the
    // solver this same unnegated value.
    face->rawset(value::Int(219), value::Num(kYaw));
    face->rawset(value::Int(221), value::Num(kRoll));
    value::TablePtr results = value::Table::Make();
    results->rawset(value::Int(vision::RecognitionComponent::cvFace),
                    value::Value(value::Table::List({value::Value(face)})));
    recognition->SetResult(value::Value(results));
    vision::ClassifyAction finger;
    finger.ActionID = vision::ClassifyComponent::IndexFinger;
    finger.Rect = {kBox[0], kBox[1], kBox[2], kBox[3], 0, 0};
    classify->SetResult({{finger}});
  }
  // Runs before any member is destroyed, so the engine still exists when the scene is deleted.
  ~Scene() { runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene); }

  // Must stay the first member: members are destroyed in reverse order, so the runtime outlives
  // the scene objects held below.
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Composed(rt);
  tamrixcore::ScenePtr scene;
  std::shared_ptr<CameraComponent> camera;
  tamrixcore::NodePtr target;
  std::shared_ptr<vision::RecognitionComponent> recognition;
  std::shared_ptr<vision::ClassifyComponent> classify;
  pnp::Intrinsics k;
  // Filled once by the constructor and also written into the face table, so both solves get the
  // same points.
  pnp::Points2 pixels{5};
};

void BM_TranspostureHeadBinding(benchmark::State& state) {
  Scene s;
  auto posture = TranspostureBehavior::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
  posture->SetBound("camera", value::Value(s.camera));
  posture->SetBound("recognition", value::Value(s.recognition));
  posture->SetBound("classify", value::Value(s.classify));
  posture->SetTarget(s.target);
  // One update outside the timing shows that the head is solved; if it is not, SkipWithError keeps
  // the timed loop from running.
  posture->Update(1.0 / 30);
  if (posture->GetPostureEstimates().empty()) state.SkipWithError("the head was not solved");
  for (auto _ : state) posture->Update(1.0 / 30);
}
BENCHMARK(BM_TranspostureHeadBinding);

// The same frame by hand: the intrinsics, the solve on the same points, the camera's world and the
// target's transform, 23 flags.
void BM_TranspostureHeadBindingPlainLoop(benchmark::State& state) {
  Scene s;
  pnp::TranslationShell solver;
  solver.SetModelPoints(HeadModelPoints());
  auto transform = s.target->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM);
  // Read once before the loop, which overwrites the target's rotation; reading it inside would
  // pile each frame's turn on the last.
  const maths::Quaternion initial = transform->GetWorldRotation();
  std::array<bool, 23> flags{};
  const double toRadians = std::numbers::pi / 180;
  for (auto _ : state) {
    const maths::vector2 size = s.camera->GetCameraResolution();
    const maths::Matrix44 p = s.camera->GetProject();
    const double cx = size.x / 2.0, cy = size.y / 2.0;
    solver.SetIntrinsic(p[0][0] * cx, p[1][1] * cy, cx, cy);
    flags.fill(false);
    flags[0] = true;
    if (!solver.Estimates(kPitch * toRadians, kYaw * toRadians, kRoll * toRadians, s.pixels))
      state.SkipWithError(solver.LastError().c_str());
    const pnp::Point3 t = solver.GetTransform();
    const Eigen::Quaterniond r = solver.GetRotation();
    // The inverse of the view is the camera's world matrix: column 3 holds its position and the
    // upper 3x3 its rotation.
    const maths::Matrix44 world = glm::inverse(s.camera->GetView());
    const maths::Quaternion q = glm::normalize(glm::quat_cast(maths::Matrix33(world)));
    const maths::Quaternion rq(static_cast<float>(r.w()), static_cast<float>(r.x()),
                               static_cast<float>(r.y()), static_cast<float>(r.z()));
    // The solved offset is in camera space, so it is turned by the camera's rotation before the
    // camera's position is added.
    transform->SetLocalPosition(
        maths::vector3(world[3]) +
        maths::Rotated(
            maths::vector3(static_cast<float>(t.x()), static_cast<float>(t.y()), static_cast<float>(t.z())),
            q));
    // Quaternion products do not commute, so the order of these three factors matters.
    transform->SetLocalRotation(maths::Product(maths::Product(initial, rq), q));
    // Nothing else reads the flags; without this the compiler could drop the writes and the loop
    // would time less work.
    benchmark::DoNotOptimize(flags);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TranspostureHeadBindingPlainLoop);

void BM_HandEstimatesPlacement(benchmark::State& state) {
  Scene s;
  auto hand = HandEstimates::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
  hand->rawset("Node", value::Value(s.target));
  hand->SetBound("camera", value::Value(s.camera));
  hand->SetBound("classify", value::Value(s.classify));
  // Has to select the gesture that Scene files as IndexFinger, or "face" stays off and the
  // benchmark is skipped.
  hand->SetBound("action", value::Value("HandFingerIndex"));
  hand->Awake();
  hand->Update(1.0 / 30);
  if (!hand->IsOn("face")) state.SkipWithError("the gesture was not found");
  for (auto _ : state) hand->Update(1.0 / 30);
}
BENCHMARK(BM_HandEstimatesPlacement);

// The same placement by hand: the pick ray through the box's centre, 0.3 over its relative diagonal.
void BM_HandEstimatesPlacementPlainLoop(benchmark::State& state) {
  Scene s;
  auto transform = s.target->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM);
  std::array<bool, 20> flags{};
  for (auto _ : state) {
    flags.fill(false);
    const maths::vector2 size = s.camera->GetCameraResolution();
    for (const vision::ClassifyAction& action : s.classify->GetResult()[0]) {
      if (action.ActionID != vision::ClassifyComponent::IndexFinger) continue;
      flags[0] = true;
      const double w = size.x, h = size.y;
      // Pixels to the -1 to 1 range: the centre x of 460 gives 460 / 720 * 2 - 1 = 0.278. The next
      // line flips y, so 720 gives 1 - 720 / 1280 * 2 = -0.125.
      const double u = (action.Rect[0] + action.Rect[2] / 2) / w * 2 - 1;
      const double v = 1 - (action.Rect[1] + action.Rect[3] / 2) / h * 2;
      const tamrixcore::Ray ray =
          s.camera->PickRay(maths::vector2(static_cast<float>(u), static_cast<float>(v)));
      // The sides are taken relative to the frame: hypot(120 / 720, 160 / 1280) = 0.208, so d =
      // 0.3 / 0.208 = 1.44. A box twice as large in both directions halves the distance.
      const double d = 0.3 / std::hypot(action.Rect[2] / w, action.Rect[3] / h);
      transform->SetLocalPosition(ray.origin + ray.direction * static_cast<float>(d));
    }
    benchmark::DoNotOptimize(flags);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HandEstimatesPlacementPlainLoop);

}  // namespace
}  // namespace glimmora::behaviors::recognition
