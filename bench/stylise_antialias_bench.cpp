// The library's sharpening ("laplacesharp", one pass), skin brightening ("skinbright", two passes),
// comic cartoon ("comic", eleven passes), "fxaa" (one pass) and "mlaa" (four passes) on a 1280 x 720
// frame: each effect on a camera of an engine scene, beside a raw EGL/GLES program compiling the same
// materials with the device's shader assembler and drawing the same passes into targets of its own
// (the camera's picture into a target and its copy as Original first) with the same uniforms and
// textures; each pair is first checked to draw the same picture. Each iteration waits for the GPU;
// compare real time, engine against raw.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench_runtime.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "post_effect_frame.h"
#include "posteffect/stylise/comic.h"
#include "raw_frames.h"
#include "raw_passes.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr float kSharpenStrength = 10.0f;  // the host's scale: a quarter of the Laplacian
using P = RawPassSpec;

// --- Through the engine ---

struct EngineEffect {
  const char* name;
  std::function<void(const tamrixcore::PostEffectPtr&)> fields;
};

const EngineEffect kSharpenEffect{"laplacesharp", [](const tamrixcore::PostEffectPtr& effect) {
                                    effect->SetParameter("sharpStrength",
                                                         value::Value(maths::vector1{kSharpenStrength}));
                                  }};
const EngineEffect kSkinBrightEffect{"skinbright", {}};
const EngineEffect kComicEffect{"comic", {}};
const EngineEffect kFxaaEffect{"fxaa", {}};
const EngineEffect kMlaaEffect{"mlaa", {}};

void EngineFrames(benchmark::State& state, const EngineEffect& effect) {
  runtime::OwnedRuntime owned;
  Composed(owned);
  PostEffectFrame frame(state, kWidth, kHeight);
  tamrixcore::PostEffectPtr made = frame.AddEffect(effect.name);
  if (!made) return;
  if (effect.fields) effect.fields(made);
  frame.ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
  frame.Run();
}

// The same on an engine of its own, for the picture check.
template <const EngineEffect& Effect>
class EngineScene {
 public:
  explicit EngineScene(gpu::GlesDevice& device) {
    Composed(rt_);
    scene_ = std::make_unique<PictureCameraScene>(device, kWidth, kHeight);
    tamrixcore::PostEffectPtr made = scene_->AddEffectAt(std::string(kPostEffectScripts) + Effect.name);
    if (!made) return;
    if (Effect.fields) Effect.fields(made);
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

// --- The raw programs ---

RawPassesSpec SharpenPasses() {
  return {{"comm:documents/material/laplacesharp.material"},
          {},
          {},
          {{0,
            0,
            {{"TEXTURE_DIFFUSE", P::kScene}},
            {{"TARGETSIZE", {kWidth, kHeight}}, {"SHARPEN_STRENGTH", {kSharpenStrength / 40.0f}}}}}};
}

RawPassesSpec SkinBrightPasses() {
  return {{"comm:documents/material/lut.material", "comm:documents/material/skinbrightblend.material"},
          {{"docs:beauty/lut.png", GL_NEAREST}},
          {GL_LINEAR},
          {{0,
            0,
            {{"TEXTURE_DIFFUSE", P::kScene}, {"LOOKUPTABLE", P::RawTable(0)}},
            {{"POST_EFFECT_ALPHA", {1}}, {"ALPHA_FACTOR", {1}}}},
           {1, 1, {{"TEXTURE_BRIGHTLUT", 0}, {"TEXTURE_DIFFUSE", P::kScene}}, {{"UNIFORM_INTENSITY", {1}}}}}};
}

RawPassesSpec ComicPasses() {
  const posteffect::ComicLayout& layout = posteffect::LibraryComicLayout();
  RawPassesSpec spec;
  for (std::string_view material : layout.materials) spec.materials.emplace_back(material);
  spec.tables = {{std::string(layout.preLutDefault), GL_LINEAR}, {std::string(layout.lutDefault), GL_LINEAR}};
  spec.targets.assign(6, GL_LINEAR);
  for (const posteffect::ComicDraw& draw : posteffect::ComicDraws()) {
    RawPassSpec pass;
    pass.material = static_cast<int>(draw.material);
    pass.target = static_cast<int>(draw.target);
    for (const posteffect::ComicTexture& texture : draw.textures) {
      if (texture.slot.empty()) break;
      int source = static_cast<int>(texture.source) - static_cast<int>(posteffect::ComicSource::kA);
      if (texture.source == posteffect::ComicSource::kScene) source = P::kScene;
      if (texture.source == posteffect::ComicSource::kPreLut) source = P::RawTable(0);
      if (texture.source == posteffect::ComicSource::kLut) source = P::RawTable(1);
      pass.textures.emplace_back(std::string(texture.slot), source);
    }
    for (const posteffect::ComicNumber& number : draw.numbers) {
      if (number.slot.empty()) break;
      pass.uniforms.push_back({std::string(number.slot), {number.value}});
    }
    if (draw.texelSize) pass.uniforms.push_back({"UNIFORM_uOs", {1.0f / kWidth, 1.0f / kHeight}});
    spec.passes.push_back(std::move(pass));
  }
  return spec;
}

RawPassesSpec FxaaPasses() {
  return {{"comm:documents/material/fxaa.material"},
          {},
          {},
          {{0,
            0,
            {{"TEXTURE_DIFFUSE", P::kScene}},
            {{"PIXEL_OFFSETS", {1.0f / kWidth, 1.0f / kHeight}},
             {"FXAA_REDUCE_MIN", {1.0f / 64.0f}},
             {"FXAA_REDUCE_MUL", {0.25f}},
             {"FXAA_SPAN_MAX", {16.0f}}}}}};
}

RawPassesSpec MlaaPasses() {
  const std::vector<std::pair<std::string, std::vector<float>>> pixel = {
      {"PIXEL_SIZE", {1.0f / kWidth, 1.0f / kHeight}}};
  return {{"comm:/documents/material/edgedetection.material", "comm:/documents/material/blendweight.material",
           "comm:/documents/material/neighborblend.material"},
          {{"comm:/documents/texture/mlaa/areamap32.png", GL_NEAREST}},
          {GL_LINEAR, GL_NEAREST, GL_NEAREST},
          {{0, 0, {{"TEXTURE_DIFFUSE", P::kOriginal}}, pixel},
           {0, 1, {{"TEXTURE_DIFFUSE", P::kOriginal}}, pixel},
           {1,
            2,
            {{"TEXTURE_DIFFUSE", 0}, {"TEXTURE_DIFFUSE_POINT", 1}, {"TEXTURE_AREAMAP", P::RawTable(0)}},
            pixel},
           {2, 3, {{"TEXTURE_DIFFUSE", P::kOriginal}, {"TEXTURE_NEIGHBOR_BLEND", 2}}, pixel}}};
}

template <RawPassesSpec (*Spec)()>
class Raw : public RawPasses {
 public:
  Raw() : RawPasses(kWidth, kHeight, kBlit, Spec()) {}
};

#define GLIMMORA_EFFECT_BENCHES(Name, Effect, Spec, Share)                     \
  void BM_##Name##_Engine(benchmark::State& state) {                           \
    EngineFrames(state, Effect);                                               \
  }                                                                            \
  void BM_##Name##_RawGles(benchmark::State& state) {                          \
    RunRawFrames<Raw<Spec>>(state);                                            \
  }                                                                            \
  void BM_##Name##_SamePicture(benchmark::State& state) {                      \
    CompareWithRaw<EngineScene<Effect>, Raw<Spec>>(state, #Name, Share);       \
  }                                                                            \
  BENCHMARK(BM_##Name##_SamePicture)->Iterations(1);                           \
  BENCHMARK(BM_##Name##_Engine)->Unit(benchmark::kMillisecond)->UseRealTime(); \
  BENCHMARK(BM_##Name##_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

GLIMMORA_EFFECT_BENCHES(LaplaceSharp, kSharpenEffect, SharpenPasses, 0.0)
GLIMMORA_EFFECT_BENCHES(SkinBright, kSkinBrightEffect, SkinBrightPasses, 0.0)
// The comic steps its colours and inks by a sharp threshold: a rounding apart at a step is a whole step.
GLIMMORA_EFFECT_BENCHES(Comic, kComicEffect, ComicPasses, 0.01)
GLIMMORA_EFFECT_BENCHES(Fxaa, kFxaaEffect, FxaaPasses, 0.0)
GLIMMORA_EFFECT_BENCHES(Mlaa, kMlaaEffect, MlaaPasses, 0.0)

}  // namespace
}  // namespace glimmora::bench
