// The library's highlight light rays ("shinelight", nine passes at the view's size) and screen-space
// reflection ("screen_space_reflection" with one blur iteration: five passes, four of them at half
// the view) on a 1280 x 720 frame: each effect on a camera of an engine scene, beside a raw EGL/GLES
// program compiling the same materials with the device's shader assembler and drawing the same
// passes into targets of its own with the same uniforms and textures; each pair is first checked to
// draw the same picture. For the reflection both cameras render two colour attachments: the picture,
// then a full-view surface marked reflective (the example package's floor material) writing the data
// beside it, so every pixel marches its ray. Each iteration waits for the GPU; compare real time,
// engine against raw.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_runtime.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_passes.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
const std::string kSurface = std::string(GLIMMORA_EXAMPLES_DIR) + "/reflection/floor.material";
using P = RawPassSpec;

// --- Through the engine ---

// The picture camera with the effect, and for the reflection two attachments and the surface.
class EngineGlow {
 public:
  EngineGlow(gpu::GlesDevice& device, const char* effect, bool surface) {
    Composed(rt_);
    scene_ = std::make_unique<PictureCameraScene>(device, kWidth, kHeight);
    if (surface) {
      scene_->camera()->SetColorAttachmentCount(2);
      tamrixcore::NodePtr node = scene_->scene()->CreateNode(tamrixcore::CT_NODE);
      node->CreateComponent(tamrixcore::CT_TRANSFORM);
      auto render =
          std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
      render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kSurface));
      render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
      render->CreateResource();
      render->EraseRenderProperty(tamrixcore::RP_CULL);
      render->SetRenderOrder(1);
    }
    if (!scene_->AddEffectAt(std::string(kPostEffectScripts) + effect)) return;
    scene_->ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
    ready_ = true;
  }
  bool ready() const { return ready_; }
  void Frame() { scene_->Draw(); }
  gpu::Image Output() const { return scene_->Output(); }

 private:
  runtime::OwnedRuntime rt_;
  std::unique_ptr<PictureCameraScene> scene_;  // after the runtime it draws in
  bool ready_ = false;
};

class EngineShineLight : public EngineGlow {
 public:
  explicit EngineShineLight(gpu::GlesDevice& device) : EngineGlow(device, "shinelight", false) {}
};
class EngineReflection : public EngineGlow {
 public:
  explicit EngineReflection(gpu::GlesDevice& device) : EngineGlow(device, "screen_space_reflection", true) {}
};

template <class Engine>
void EngineFrames(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  Engine engine(*device);
  if (!engine.ready()) {
    state.SkipWithError("the effect did not start");
    return;
  }
  engine.Frame();
  for (auto _ : state) engine.Frame();
}

// --- The raw programs ---

RawPassesSpec ShineLightPasses() {
  RawPassesSpec spec;
  spec.materials = {"comm:documents/shaders/posteffect/shinelight.material",
                    "comm:documents/shaders/posteffect/shinelightblur.material",
                    "comm:documents/shaders/posteffect/shinevolumnlight.material",
                    "comm:documents/shaders/posteffect/blendmode.material"};
  spec.targets = {GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR};  // grey, blur x, blur y, volume
  spec.passes.push_back(
      {0, 0, {{"RGB_TEXTURE", P::kScene}}, {{"THRESHOLD", {0.9f}}, {"POST_EFFECT_ALPHA", {1}}}});
  for (int cycle = 0; cycle < 3; ++cycle) {
    spec.passes.push_back({1,
                           1,
                           {{"SHINE_TEXTURE", cycle == 0 ? 0 : 2}},
                           {{"BLUR_RADIUS", {3}}, {"UNIFORM_OFFSET", {1.0f / kWidth, 0}}}});
    spec.passes.push_back(
        {1, 2, {{"SHINE_TEXTURE", 1}}, {{"BLUR_RADIUS", {3}}, {"UNIFORM_OFFSET", {0, 1.0f / kHeight}}}});
  }
  spec.passes.push_back({2,
                         3,
                         {{"BRIGHT_TEXTURE", 2}},
                         {{"UNIFORM_LIGHT_COLOR", {0.5f, 0.5f, 0.5f}},
                          {"CENTER", {0.61f, -0.55f}},
                          {"STEP", {0.05f}},
                          {"RATIO", {0.6f}},
                          {"SAMPLES", {100}},
                          {"POST_EFFECT_ALPHA", {1}}}});
  spec.passes.push_back({3,
                         4,
                         {{"_MainTex", P::kScene}, {"_BlendTex", 3}},
                         {{"_BlendMode", {2}}, {"_BlendOpacity", {2}}, {"POST_EFFECT_ALPHA", {1}}}});
  return spec;
}

RawPassesSpec ReflectionPasses() {
  RawPassesSpec spec;
  const std::string folder = "comm:documents/material/screen_space_reflection/";
  spec.materials = {folder + "ray_marching.material", folder + "reflection.material",
                    folder + "boxblur1d.material", folder + "collect.material"};
  spec.targets = {GL_NEAREST, GL_LINEAR, GL_LINEAR, GL_LINEAR};  // march, reflection, blur2, blur
  const std::vector<float> size = {kWidth, kHeight};
  spec.passes = {
      {0,
       0,
       {{"TEXTURE_FWD_MASK", P::kSceneData}},
       {{"_MaxDistance", {1.3f}},
        {"_Resolution", {0.2f}},
        {"_Thickness", {0.08f}},
        {"_RefinedSteps", {0}},
        {"texSize", size}}},
      {1, 1, {{"TEXTURE_RAYMARCH", 0}, {"TEXTURE_MAINTEX", P::kScene}}, {{"texSize", size}}},
      {2, 2, {{"TEXTURE_REFLECT", 1}}, {{"step", {1.0f / kWidth, 0}}}},
      {2, 3, {{"TEXTURE_REFLECT", 2}}, {{"step", {0, 1.0f / kHeight}}}},
      {3, 4, {{"TEXTURE_REFLECT_BLUR", 3}, {"TEXTURE_MAINTEX", P::kScene}}, {{"_Intensity", {1}}}}};
  return spec;
}

RawTargetsSpec ShineLightTargets() {
  return {};
}

RawTargetsSpec ReflectionTargets() {
  // The floor material's own values (examples/reflection/floor.material).
  return {{0.5f, 0.5f, 0.5f, 0.5f},
          {},
          {},
          kSurface,
          {{"SURFACE_COLOR", {0.24f, 0.24f, 0.27f, 1}},
           {"SURFACE_NORMAL", {0, 0.851f, 0.525f}},
           {"SURFACE_DEPTH", {0.6f, 0.5f}},
           {"SURFACE_REFLECTIVE", {1}}},
          {}};
}

template <RawPassesSpec (*Spec)(), RawTargetsSpec (*Targets)()>
class Raw : public RawPasses {
 public:
  Raw() : RawPasses(kWidth, kHeight, kBlit, Spec(), Targets()) {}
};

void BM_ShineLight_SamePicture(benchmark::State& state) {
  // The rays sum a hundred taps: a few pixels of the frame round a step apart.
  CompareWithRaw<EngineShineLight, Raw<ShineLightPasses, ShineLightTargets>>(state, "shinelight", 1e-4);
}
void BM_ShineLight_Engine(benchmark::State& state) {
  EngineFrames<EngineShineLight>(state);
}
void BM_ShineLight_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<ShineLightPasses, ShineLightTargets>>(state);
}
void BM_Reflection_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineReflection, Raw<ReflectionPasses, ReflectionTargets>>(state,
                                                                             "screen_space_reflection");
}
void BM_Reflection_Engine(benchmark::State& state) {
  EngineFrames<EngineReflection>(state);
}
void BM_Reflection_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<ReflectionPasses, ReflectionTargets>>(state);
}

BENCHMARK(BM_ShineLight_SamePicture)->Iterations(1);
BENCHMARK(BM_ShineLight_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShineLight_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reflection_SamePicture)->Iterations(1);
BENCHMARK(BM_Reflection_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reflection_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
