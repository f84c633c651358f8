// One FacemeshBehavior frame (the first face read from the recognition result, the projection taken,
// the head pose fitted, the node placed and the 1040 tracked vertices written into the mesh with one
// refresh range) beside a plain C++ loop writing the same vertices into the same stream; the goal is
// within 1.2x. A third run does the plain loop's writes after the same pose fit called directly on a
// tracker (landmarks already in an array), so the behaviour's own share can be told from the fit's; a
// fourth does them after the same fit written out directly on fixed-size Eigen (plain_pose_fit.h),
// the plain C++ version of the whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "behaviors/facemesh/facemesh_behavior.h"
#include "bench_runtime.h"
#include "detection/face_mesh/face_mesh.h"
#include "detection/pose/head_model.h"
#include "plain_pose_fit.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::facemesh {
namespace {

constexpr float kWidth = 720.0f, kHeight = 1280.0f;

// A face list (434 numbers) whose head-model landmarks are a head 0.55 m in front of a 60-degree
// pinhole, a little turned.
value::Value Face() {
  const maths::Quaternion turn = glm::angleAxis(0.2f, glm::normalize(maths::vector3(0.3f, 1.0f, 0.1f)));
  const float f = (kHeight / 2.0f) / std::tan(glm::radians(30.0f));
  std::vector<double> numbers(434, 0.0);
  for (const detection::HeadModelPoint& p : detection::kHeadModelPoints) {
    const maths::vector3 c =
        turn * maths::vector3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)) +
        maths::vector3(0.03f, -0.02f, -0.55f);
    numbers[static_cast<std::size_t>(p.landmark) * 2] = kWidth / 2.0f + f * c.x / -c.z;
    numbers[static_cast<std::size_t>(p.landmark) * 2 + 1] = kHeight / 2.0f - f * c.y / -c.z;
  }
  value::Values list;
  for (double n : numbers) list.push_back(value::Num(n));
  return value::Value(value::Table::List({value::Value(value::Table::List(list))}));
}

// The tracker's mesh as a package holds it: positions and texture coordinates.
tamrixcore::VertexStreamPtr MeshStream() {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  for (std::size_t v = 0; v < detection::kFaceMeshVertexCount; ++v) {
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, {0.0f, 0.0f, 0.0f});
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, {0.0f, 0.0f});
  }
  return stream;
}

struct MaskScene {
  MaskScene() {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("facemesh bench");
    tamrixcore::NodePtr eye = Child("camera");
    eye->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera =
        std::dynamic_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera->SetFov(60.0f);
    camera->FixedResolution({kWidth, kHeight});
    recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        Child("detector")->CreateComponent(vision::CT_CV_RECOGNITION));
    auto result = value::Table::Make();
    result->rawset(value::Int(vision::RecognitionComponent::cvFace), Face());
    recognition->SetResult(value::Value(result));
    tamrixcore::NodePtr mask = Child("mask");
    mask->CreateComponent(tamrixcore::CT_TRANSFORM);
    render =
        std::dynamic_pointer_cast<tamrixcore::RenderComponent>(mask->CreateComponent(tamrixcore::CT_RENDER));
    render->ChangeVertexBuffer(MeshStream());
    behaviour = FacemeshBehavior::Make(runtime::Current().Get<value::ClassTable>());
    behaviour->rawset("Node", value::Value(mask));
    behaviour->SetBound("camera", value::Value(camera));
    behaviour->SetBound("recognition", value::Value(recognition));
    behaviour->Awake();
  }
  ~MaskScene() { runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene); }
  tamrixcore::NodePtr Child(const char* name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    scene->GetRootNode()->AttachNode(node);
    return node;
  }

  tamrixcore::ScenePtr scene;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  std::shared_ptr<vision::RecognitionComponent> recognition;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::shared_ptr<FacemeshBehavior> behaviour;
};

void BM_FacemeshBehaviorFrame(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  MaskScene s;
  s.behaviour->Update(1.0 / 30.0);
  if (!s.render->IsRenderProperty(tamrixcore::RP_SHOW) || !s.behaviour->Tracker() ||
      s.behaviour->Tracker()->tracks() != 1)
    state.SkipWithError("not tracking");
  for (auto _ : state) {
    s.behaviour->Update(1.0 / 30.0);
    s.render->GetVertexStream()->TakeDirtyRange();
  }
  benchmark::DoNotOptimize(s.render->GetVertexStream()->Revision());
}
BENCHMARK(BM_FacemeshBehaviorFrame);

// The same vertices (the tracker's mesh, scale 1) written by a loop into the same kind of stream:
// (x, y, z, 1) per vertex with the fast per-attribute write, one refresh range, handed to the render.
void BM_PlainFacemeshVertexWrite(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  MaskScene s;
  std::vector<float> vertices;
  for (const pnp::Point3& v : detection::FaceMeshVertices())
    vertices.insert(vertices.end(),
                    {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())});
  const tamrixcore::VertexStreamPtr stream = s.render->GetVertexStream();
  const int position = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  const auto count = static_cast<std::int64_t>(vertices.size() / 3);
  for (auto _ : state) {
    for (std::int64_t k = 1; k <= count; ++k) {
      const float* v = vertices.data() + (k - 1) * 3;
      stream->ChangeVertexDataWithAttributeFast(position, k, maths::vector4(v[0], v[1], v[2], 1.0f));
    }
    stream->SetReflushInterval(1, count);
    s.render->ChangeVertexBuffer(stream);
    stream->TakeDirtyRange();
  }
  benchmark::DoNotOptimize(stream->Revision());
}
BENCHMARK(BM_PlainFacemeshVertexWrite);

// The tracker fitted directly (projection, Track over the landmarks in a kept array, the pose read)
// and the plain loop's writes.
void BM_PlainFacemeshTrackAndWrite(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  MaskScene s;
  std::vector<float> landmarks(480, -1.0f), visibility(106, 1.0f);
  const value::Value faces = Face();
  const value::Value first = faces.tablePointer()->at(1);
  const value::Table* face = first.tablePointer();
  for (std::size_t p = 0; p < 212; ++p)
    landmarks[p] = static_cast<float>(*face->at(std::int64_t(p) + 1).asNumber());
  detection::BilinearTracking tracker;
  tracker.Init(static_cast<int>(kWidth), static_cast<int>(kHeight), true, kFacemeshConfigFile,
               kFacemeshModelFile, kFacemeshGlobalFile);
  const maths::Matrix44 projection = s.camera->GetProject();
  const tamrixcore::VertexStreamPtr stream = s.render->GetVertexStream();
  const int position = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  maths::vector3 placed(0.0f);
  for (auto _ : state) {
    tracker.SetProjMat(static_cast<int>(kWidth), static_cast<int>(kHeight), projection);
    if (!tracker.Track(false, maths::vector3(0.0f), landmarks, visibility, maths::vector2(0.0f),
                       maths::vector2(0.0f), 0.0f)) {
      state.SkipWithError("not tracking");
      break;
    }
    placed = *tracker.GetTranslation() + maths::vector3(tracker.GetRotation()->ToQuaternion().w);
    const std::vector<float>& vertices = tracker.GetTrackingVertices();
    const auto count = static_cast<std::int64_t>(vertices.size() / 3);
    for (std::int64_t k = 1; k <= count; ++k) {
      const float* v = vertices.data() + (k - 1) * 3;
      stream->ChangeVertexDataWithAttributeFast(position, k, maths::vector4(v[0], v[1], v[2], 1.0f));
    }
    stream->SetReflushInterval(1, count);
    s.render->ChangeVertexBuffer(stream);
    stream->TakeDirtyRange();
  }
  benchmark::DoNotOptimize(placed);
  benchmark::DoNotOptimize(stream->Revision());
}
BENCHMARK(BM_PlainFacemeshTrackAndWrite);

// The same pose fit written directly on Eigen (the head-model points' pixels taken from a kept
// array, the intrinsics of the camera's projection), the node's placement made of it (camera space,
// a quaternion) and the plain loop's writes.
void BM_PlainFacemeshEigenFitAndWrite(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  MaskScene s;
  constexpr int kPoints = static_cast<int>(detection::kHeadModelPoints.size());
  const value::Value faces = Face();
  const value::Value first = faces.tablePointer()->at(1);
  const value::Table* face = first.tablePointer();
  std::vector<float> landmarks(212);
  for (std::size_t p = 0; p < landmarks.size(); ++p)
    landmarks[p] = static_cast<float>(*face->at(std::int64_t(p) + 1).asNumber());
  bench::PlainPoseFit<kPoints>::Model model;
  for (int i = 0; i < kPoints; ++i) {
    const detection::HeadModelPoint& p = detection::kHeadModelPoints[static_cast<std::size_t>(i)];
    model[static_cast<std::size_t>(i)] = Eigen::Vector3d(p.x, p.y, p.z);
  }
  const maths::Matrix44 projection = s.camera->GetProject();
  const bench::PlainPoseFit<kPoints> fit(model, projection[0][0] * kWidth / 2.0,
                                         projection[1][1] * kHeight / 2.0, kWidth / 2.0, kHeight / 2.0);
  std::vector<float> vertices;
  for (const pnp::Point3& v : detection::FaceMeshVertices())
    vertices.insert(vertices.end(),
                    {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())});
  const tamrixcore::VertexStreamPtr stream = s.render->GetVertexStream();
  const int position = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  const auto count = static_cast<std::int64_t>(vertices.size() / 3);
  // The vision frame (y down, looking down +z) to camera space: a half turn about x.
  const Eigen::Matrix3d flip = Eigen::Vector3d(1.0, -1.0, -1.0).asDiagonal();
  maths::vector3 placed(0.0f);
  maths::Quaternion turned(1.0f, 0.0f, 0.0f, 0.0f);
  bench::PlainPoseFit<kPoints>::Pose pose;
  for (auto _ : state) {
    bench::PlainPoseFit<kPoints>::Pixels pixels;
    for (int i = 0; i < kPoints; ++i) {
      const auto l =
          static_cast<std::size_t>(detection::kHeadModelPoints[static_cast<std::size_t>(i)].landmark) * 2;
      pixels[static_cast<std::size_t>(i)] = Eigen::Vector2d(landmarks[l], landmarks[l + 1]);
    }
    if (!fit.Fit(pixels, pose)) {
      state.SkipWithError("no pose");
      break;
    }
    const Eigen::Vector3d t = flip * pose.t;
    const Eigen::Quaternionf q(Eigen::Matrix3f((flip * pose.r).cast<float>()));
    placed = maths::vector3(static_cast<float>(t.x()), static_cast<float>(t.y()), static_cast<float>(t.z())) +
             s.camera->GetPosition();
    turned = maths::Quaternion(q.w(), q.x(), q.y(), q.z());
    for (std::int64_t k = 1; k <= count; ++k) {
      const float* v = vertices.data() + (k - 1) * 3;
      stream->ChangeVertexDataWithAttributeFast(position, k, maths::vector4(v[0], v[1], v[2], 1.0f));
    }
    stream->SetReflushInterval(1, count);
    s.render->ChangeVertexBuffer(stream);
    stream->TakeDirtyRange();
  }
  // The same fit as the tracker's: the behaviour's frame placed the node there.
  s.behaviour->Update(1.0 / 30.0);
  const std::optional<maths::vector3> tracked = s.behaviour->Tracker()->GetTranslation();
  if (!tracked || glm::distance(*tracked + s.camera->GetPosition(), placed) > 1e-5f)
    state.SkipWithError("the plain fit differs from the tracker's");
  benchmark::DoNotOptimize(placed);
  benchmark::DoNotOptimize(turned);
  benchmark::DoNotOptimize(stream->Revision());
}
BENCHMARK(BM_PlainFacemeshEigenFitAndWrite);

}  // namespace
}  // namespace glimmora::behaviors::facemesh
