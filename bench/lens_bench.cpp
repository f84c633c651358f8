// The contact lens's frame, measured two ways in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_LensFrame_InPlace   the lens behaviour's update: the cached iris result of three people read,
//                          the third person's right eye taken, its 19 vertices written in place into
//                          the patch's stream and marked for upload, the fan handed back, the
//                          visibility and the two uniforms set;
//   BM_LensFrame_Rebuilt   the same positions, fan, visibility and uniforms from a stream and an index
//                          list made afresh every frame (positions and texture coordinates pushed
//                          vertex by vertex), as a patch without fast writes would be moved.
//
// In place / rebuilt is what moving the patch in place saves. Each reports the x of vertex 2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "beauty/lenses/cosmetic_contact_lenses.h"
#include "beauty/lenses/lens_patch.h"
#include "bench_runtime.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "detection/segment/faceseg.h"
#include "detection/segment/seg_detector.h"
#include "detection_defined/defined.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr std::int64_t kIris = detection_defined::detectType::IrisDetection;

// An iris detector whose cached answer is three people's irises.
class FixedIris : public detection::SegDetector {
 public:
  FixedIris() {
    answer_.points.emplace();
    answer_.confidences.emplace(120, 1.0f);
    for (int i = 0; i < 120; ++i) {
      const float angle = 0.35f * static_cast<float>(i % 20);
      answer_.points->push_back(
          {0.1f * static_cast<float>(i / 20) + 0.05f * std::cos(angle), 0.04f * std::sin(angle)});
    }
  }
  void SetType(std::int64_t) override {}
  std::int64_t GetType() const override { return kIris; }
  void RegisterCnnSegJudgeFunc(const value::Value&, const value::FunctionPtr&) override {}
  void Initialize(int, int) override {}
  bool IsInitialize() const override { return true; }
  void SetCnnSegMark(bool) override {}
  bool GetSegmentMark() const override { return true; }
  void Update(const tamrixcore::PixelStreamPtr&, double) override {}
  void OnResizeView(int, int) override {}
  void RunSeg() override {}
  std::optional<detection::KeypointAnswer> GetCachedSegKeypointArray() const override { return answer_; }
  const detection::KeypointAnswer& Answer() const { return answer_; }

 private:
  detection::KeypointAnswer answer_;
};

tamrixcore::VertexStreamPtr Patch() {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  for (int v = 0; v < kLensVertexCount; ++v) {
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0, 0, 1, 1});
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{v / 18.0f, 0.5f});
  }
  return stream;
}

struct LensScene {
  explicit LensScene(runtime::Runtime& runtime) {
    core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
    runtime.Get<detection::faceseg>().RegisterSeg(kIris, iris);
    node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
    render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->ChangeVertexBuffer(Patch());
  }
  std::shared_ptr<FixedIris> iris = std::make_shared<FixedIris>();
  tamrixcore::NodePtr node;
  tamrixcore::RenderPtr render;
};

float CentreX(const tamrixcore::RenderComponent& render) {
  return render.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data[4 * kLensCentreVertex];
}

void BM_LensFrame_InPlace(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& runtime = bench::Composed(owned);
  LensScene scene(runtime);
  RegisterCosmeticContactLensesFile(runtime, runtime.Get<value::ClassTable>());
  auto lens =
      std::dynamic_pointer_cast<CosmeticContactLenses>(core::LoadBehavior(kCosmeticContactLensesPath));
  lens->rawset("Node", value::Value(scene.node));
  lens->rawset("PeopleID", value::Int(3));
  lens->rawset("Type", value::Int(1));
  for (auto _ : state) {
    lens->Update(0.03);
    scene.render->GetVertexStream()->TakeDirtyRange();  // what the renderer's upload does
  }
  state.counters["centre x"] = CentreX(*scene.render);
}
BENCHMARK(BM_LensFrame_InPlace);

void BM_LensFrame_Rebuilt(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& runtime = bench::Composed(owned);
  LensScene scene(runtime);
  tamrixcore::IMaterialSystem& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  const int modeSlot = materials.NewParameterSlot(tamrixcore::UNIFORM, "BLEND_MODE");
  const int opacitySlot = materials.NewParameterSlot(tamrixcore::UNIFORM, "BLEND_OPACITY");
  detection::faceseg& registry = runtime.Get<detection::faceseg>();
  for (auto _ : state) {
    registry.SetSegMark(kIris, true);
    const std::optional<detection::KeypointAnswer> answer = registry.GetCachedSegKeypointArray(kIris);
    const std::optional<LensEye> eye = SelectLensEye(*answer->points, *answer->confidences, 3, true);
    const LensVertices vertices = LensVertexPositions(eye->points, 1.0);
    auto stream = std::make_shared<tamrixcore::VertexStream>();
    stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
    stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    stream->ReserveBuffer(kLensVertexCount);
    for (int v = 0; v < kLensVertexCount; ++v) {
      stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, value::Value(vertices[v]));
      stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{v / 18.0f, 0.5f});
    }
    scene.render->ChangeVertexBuffer(stream);
    auto fan = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
    fan->ReserveBuffer(LensFanIndices().size());
    for (std::uint16_t index : LensFanIndices()) fan->PushIndicesData(index);
    scene.render->ChangeIndexBuffer(fan);
    scene.render->SetRenderProperty(tamrixcore::RP_SHOW);
    if (!LensEyeOpen(eye->flags)) scene.render->EraseRenderProperty(tamrixcore::RP_SHOW);
    scene.render->SetParameter(modeSlot, value::Value(maths::vector1{7.0f}));
    scene.render->SetParameter(opacitySlot, value::Value(maths::vector1{0.63f}));
    stream->TakeDirtyRange();
  }
  state.counters["centre x"] = CentreX(*scene.render);
}
BENCHMARK(BM_LensFrame_Rebuilt);

}  // namespace
}  // namespace glimmora::beauty
