// The library's "TEbloom" (eight passes: the bright pass, six blurs at a quarter and an eighth of the
// view, the combine) and "advancedbloom" (eleven passes: the thresholding blur, the three-level
// pyramid at a quarter, an eighth and a sixteenth, the combine and the composite) on a 1280 x 720
// frame: each effect on a camera of an engine scene, beside a raw EGL/GLES program compiling the same
// materials with the device's shader assembler and drawing the same passes into targets of the same
// sizes and wraps with the same uniforms; each pair is first checked to draw the same picture. Each
// iteration waits for the GPU; compare real time, engine against raw.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_runtime.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_passes.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kBlit = kPictureBlit;
using P = RawPassSpec;

constexpr char kTEbloom[] = "TEbloom";
constexpr char kAdvanced[] = "advancedbloom";

RawPassesSpec TEbloomPasses() {
  const float qw = kWidth / 4.0f, qh = kHeight / 4.0f;
  const std::vector<std::pair<std::string, std::vector<float>>> across = {{"GAUSSIAN_STEP", {1 / qw, 0}},
                                                                          {"SIGMA", {2}}};
  const std::vector<std::pair<std::string, std::vector<float>>> down = {{"GAUSSIAN_STEP", {0, 1 / qh}},
                                                                        {"SIGMA", {2}}};
  return {
      {"comm:documents/material/luminance_oricolor.material", "comm:documents/material/gaussbloom.material",
       "comm:documents/material/combine.material"},
      {},
      {GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR},
      {{0,
        0,
        {{"_MainTex", P::kScene}},
        {{"BLOOM_MODE", {1}}, {"BLOOM_COLOR", {1, 0, 0}}, {"LUMINANCE_THRESHOLD", {0.6f}}}},
       {1, 1, {{"TEXTURE_DIFFUSE", 0}}, across},
       {1, 0, {{"TEXTURE_DIFFUSE", 1}}, down},
       {1, 1, {{"TEXTURE_DIFFUSE", 0}}, across},
       {1, 0, {{"TEXTURE_DIFFUSE", 1}}, down},
       {1, 2, {{"TEXTURE_DIFFUSE", 0}}, across},
       {1, 3, {{"TEXTURE_DIFFUSE", 2}}, down},
       {2, 4, {{"TEXTURE_DIFFUSE", P::kScene}, {"TEXTURE_GLOSSINESS", 3}}, {{"COMBINE_WEIRHT", {1, 1}}}}}};
}

RawTargetsSpec TEbloomTargets() {
  return {{0.25f, 0.25f, 0.125f, 0.125f}, {}, {}, "", {}, {}};
}

RawPassesSpec AdvancedPasses() {
  const std::string folder = "comm:documents/halvine_bloom/";
  const auto texel = [](float k) {
    return std::pair<std::string, std::vector<float>>{"TEXELSIZE", {k / kWidth, k / kHeight}};
  };
  const std::pair<std::string, std::vector<float>> radius = {"BLUR_RADIUS", {0.83f, 1.481f}};
  // Targets: 0 Rt, 1 Rt1, 2 Rt1_a, 3 Rt2, 4 Rt2_a, 5 Rt3, 6 Rt3_a; 7 the output.
  RawPassesSpec spec{{folder + "halvine_blurT.material", folder + "halvine_blurH.material",
                      folder + "halvine_blurV.material", folder + "halvine_blur.material",
                      folder + "halvine_bloomcombine.material", folder + "halvine_bloom.material"},
                     {},
                     {GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR},
                     {}};
  spec.passes.push_back({0, 1, {{"TEXTURE_DIFFUSE", P::kScene}}, {{"BLOOM_THRESHOLD", {0.83f}}, texel(1)}});
  float k = 4;
  for (int level = 0; level < 3; ++level, k *= 2) {
    const int main = 1 + 2 * level, aside = main + 1;
    spec.passes.push_back({1, aside, {{"TEXTURE_DIFFUSE", main}}, {radius, texel(k)}});
    spec.passes.push_back({2, main, {{"TEXTURE_DIFFUSE", aside}}, {radius, texel(k)}});
    if (level < 2) spec.passes.push_back({3, main + 2, {{"TEXTURE_DIFFUSE", main}}, {texel(k)}});
  }
  spec.passes.push_back(
      {4, 0, {{"TEXTURE_DIFFUSE", 1}, {"TEXTURE_BLUR1", 1}, {"TEXTURE_BLUR2", 3}, {"TEXTURE_BLUR3", 5}}, {}});
  spec.passes.push_back({5,
                         7,
                         {{"TEXTURE_DIFFUSE", P::kScene}, {"TEXTURE_BLOOM", 0}},
                         {{"BLOOM_PARAM", {3}}, {"GAMMA", {0.667f}}, {"MAXLUMINANCE", {0.998f, 1.002f}}}});
  return spec;
}

RawTargetsSpec AdvancedTargets() {
  const GLint m = GL_MIRRORED_REPEAT;
  return {{1.0f, 0.25f, 0.25f, 0.125f, 0.125f, 0.0625f, 0.0625f}, {}, {}, "", {}, {m, m, m, m, m, m, m}};
}

template <RawPassesSpec (*Spec)(), RawTargetsSpec (*Targets)()>
class Raw : public RawPasses {
 public:
  Raw() : RawPasses(kWidth, kHeight, kBlit, Spec(), Targets()) {}
};

void BM_TEbloom_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kTEbloom, kWidth, kHeight>, Raw<TEbloomPasses, TEbloomTargets>>(state,
                                                                                                  "TEbloom");
}
void BM_TEbloom_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kTEbloom, kWidth, kHeight>>(state);
}
void BM_TEbloom_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<TEbloomPasses, TEbloomTargets>>(state);
}
void BM_AdvancedBloom_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kAdvanced, kWidth, kHeight>, Raw<AdvancedPasses, AdvancedTargets>>(
      state, "advancedbloom");
}
void BM_AdvancedBloom_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kAdvanced, kWidth, kHeight>>(state);
}
void BM_AdvancedBloom_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<AdvancedPasses, AdvancedTargets>>(state);
}

BENCHMARK(BM_TEbloom_SamePicture)->Iterations(1);
BENCHMARK(BM_TEbloom_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TEbloom_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AdvancedBloom_SamePicture)->Iterations(1);
BENCHMARK(BM_AdvancedBloom_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AdvancedBloom_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
