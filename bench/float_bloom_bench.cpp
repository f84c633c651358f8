// The library's floating-point blooms on a 1080 x 1920 frame, every pyramid target R11F_G11F_B10F:
// "advancedbloom_v2_HQ" (13 passes there: the copy, the prefilter, five down-samplings to 1/64, five
// up-samplings back to 1/2, the composite with its dirt image) and "advancedbloom_upSample_zelk" (13
// passes: the working image, the tuned half, three down-and-blur stages, three up-samplings, the
// graded composite with its look-up strip, the last step to gamma). Each effect runs on a camera of an
// engine scene, beside a raw EGL/GLES program compiling the same materials with the device's shader
// assembler and drawing the same passes into targets of the same sizes and formats with the same
// uniforms; each pair is first checked to draw the same picture. Each iteration waits for the GPU;
// compare real time, engine against raw.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench_runtime.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_passes.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr const char* kBlit = kPictureBlit;
using P = RawPassSpec;
using Uniform = std::pair<std::string, std::vector<float>>;

constexpr char kHighQuality[] = "advancedbloom_v2_HQ";
constexpr char kGraded[] = "advancedbloom_upSample_zelk";

int Side(int side, float scale) {
  return std::max(1, static_cast<int>(std::lround(side * scale)));
}
float GammaToLinear(float c) {
  return c * (c * (c * 0.305306011f + 0.682171111f) + 0.012522878f);
}

// HQ: targets 0 the copy, 1..8 down (1/2^i), 9..15 up (1/2^(i-8)); the frame uses six levels.
constexpr int kLevels = 6;
Uniform TexelOf(const char* name, float scale) {
  const float w = static_cast<float>(Side(kWidth, scale)), h = static_cast<float>(Side(kHeight, scale));
  return {name, {1 / w, 1 / h, w, h}};
}

RawPassesSpec HighQualityPasses() {
  const std::string folder = "comm:documents/material/unity_bloom/";
  RawPassesSpec spec{
      {folder + "Copy.material", folder + "prefilter4.material", folder + "Downsample4.material",
       folder + "UpsampleBox.material", folder + "Uber.material"},
      {{"comm:documents/texture/material/black.png", GL_LINEAR}},
      std::vector<GLint>(16, GL_LINEAR),
      {}};
  // log2(960) + 7 - 10 = 6.9069: six levels, a spread of 1.4069.
  const float logs = std::log2(960.0f) - 3.0f;
  const float spread = 0.5f + logs - std::floor(logs);
  const float threshold = GammaToLinear(0.692f), knee = threshold * 0.5f + 0.00001f;
  const Uniform one = {"_RenderViewportScaleFactor", {1}};
  spec.passes.push_back({0, 0, {{"_MainTex", P::kScene}}, {}});
  spec.passes.push_back({1,
                         1,
                         {{"_MainTex", 0}},
                         {{"_MainTex_TexelSize", {1.0f / kWidth, 1.0f / kHeight, kWidth, kHeight}},
                          {"_Params", {GammaToLinear(65472.0f), 0, 0, 0}},
                          {"_Threshold", {threshold, threshold - knee, 2 * knee, 0.25f / knee}},
                          one}});
  for (int i = 2; i <= kLevels; ++i)
    spec.passes.push_back(
        {2, i, {{"_MainTex", i - 1}}, {TexelOf("_MainTex_TexelSize", std::ldexp(1.0f, -(i - 1))), one}});
  for (int i = kLevels; i >= 2; --i) {
    const int from = i == kLevels ? kLevels : 8 + i;
    spec.passes.push_back(
        {3,
         8 + i - 1,
         {{"_MainTex", from}, {"_BloomTex", i - 1}},
         {TexelOf("_MainTex_TexelSize", std::ldexp(1.0f, -i)), {"_SampleScale", {spread}}, one}});
  }
  spec.passes.push_back({4,
                         16,
                         {{"_MainTex", 0}, {"_BloomTex", 9}, {"_Bloom_DirtTex", P::RawTable(0)}},
                         {TexelOf("_BloomTex_TexelSize", 0.5f),
                          {"_BloomMode", {2}},
                          {"_Bloom_Color", {1, 1, 1}},
                          {"_Bloom_Settings", {spread, std::exp2(0.1f) - 1.0f, 0}},
                          {"_Bloom_DirtTileOffset", {0.5625f, 1, 0.21875f, 0}},
                          one}});
  return spec;
}

RawTargetsSpec HighQualityTargets() {
  RawTargetsSpec targets{{1.0f}, {}, std::vector<GLenum>(16, GL_R11F_G11F_B10F), "", {}, {}};
  for (int i = 1; i <= 8; ++i) targets.scales.push_back(std::ldexp(1.0f, -i));
  for (int i = 1; i <= 7; ++i) targets.scales.push_back(std::ldexp(1.0f, -i));
  return targets;
}

// zelk: targets 0 the working image, 1..4 down (1/2..1/16), 5..7 blur (1/4..1/16), 8..10 up
// (1/2..1/8), 11 the graded image.
RawPassesSpec GradedPasses() {
  const std::string folder = "comm:documents/zelk_matetial/zelkPostEffect";
  RawPassesSpec spec{
      {folder + "3.material", folder + "3-1.material", folder + "3-2.material", folder + "3-3.material",
       folder + "4.material", folder + "7.material", folder + "8.material"},
      {{"comm:documents/texture/posteffect/cel_lut.png", GL_LINEAR}},
      std::vector<GLint>(12, GL_LINEAR),
      {}};
  const float down[3][2] = {{0.00326f, 0.00156f}, {0.00654f, 0.00313f}, {0.01316f, 0.00629f}};
  const float blur[3][2] = {{0.00654f, 0.00313f}, {0.01316f, 0.00629f}, {0.02632f, 0.01266f}};
  spec.passes.push_back({0, 0, {{"_SourceTex", P::kScene}}, {}});
  spec.passes.push_back({1, 1, {{"_SourceTex", 0}}, {{"Params", {0.5675f, 65472.0f, 0.69207f, 0.34604f}}}});
  float scale = 0.5f;
  for (int stage = 0; stage < 3; ++stage, scale *= 0.5f) {
    spec.passes.push_back(
        {2,
         stage + 2,
         {{"_SourceTex", stage + 1}},
         {{"SourceTex_TexelSize", {down[stage][0], down[stage][1], kWidth * scale, kHeight * scale}}}});
    spec.passes.push_back({3,
                           stage + 5,
                           {{"_SourceTex", stage + 2}},
                           {{"SourceTex_TexelSize",
                             {blur[stage][0], blur[stage][1], kWidth * scale / 2, kHeight * scale / 2}}}});
  }
  spec.passes.push_back({4, 10, {{"_SourceTex", 6}, {"_SourceTexLowMip", 7}}, {}});
  spec.passes.push_back({4, 9, {{"_SourceTex", 5}, {"_SourceTexLowMip", 10}}, {}});
  spec.passes.push_back({4, 8, {{"_SourceTex", 1}, {"_SourceTexLowMip", 9}}, {}});
  spec.passes.push_back({5,
                         11,
                         {{"_SourceTex", 0}, {"_Bloom_Texture", 8}, {"_InternalLut", P::RawTable(0)}},
                         {{"Bloom_Params", {1.0f, 1.09732f, 0.97371f, 0.97371f}},
                          {"Bloom_RGBM", {0}},
                          {"Lut_Params", {0.00391f, 0.0625f, 15.0f, 1.07177f}},
                          {"Vignette_Params1", {0, 0, 0, 0}},
                          {"Vignette_Params2", {0.5f, 0.5f, 0, 1}}}});
  spec.passes.push_back(
      {6, 12, {{"_SourceTex", 11}}, {{"SourceSize", {kWidth, kHeight, 0, 0}}, {"EnableLinear2Gamma", {1}}}});
  return spec;
}

RawTargetsSpec GradedTargets() {
  return {{1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.25f, 0.125f, 0.0625f, 0.5f, 0.25f, 0.125f, 1.0f},
          {},
          std::vector<GLenum>(12, GL_R11F_G11F_B10F),
          "",
          {},
          {}};
}

template <RawPassesSpec (*Spec)(), RawTargetsSpec (*Targets)()>
class Raw : public RawPasses {
 public:
  Raw() : RawPasses(kWidth, kHeight, kBlit, Spec(), Targets()) {}
};

void BM_AdvancedBloomV2HQ_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kHighQuality, kWidth, kHeight>, Raw<HighQualityPasses, HighQualityTargets>>(
      state, kHighQuality);
}
void BM_AdvancedBloomV2HQ_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kHighQuality, kWidth, kHeight>>(state);
}
void BM_AdvancedBloomV2HQ_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<HighQualityPasses, HighQualityTargets>>(state);
}
void BM_ZelkBloom_SamePicture(benchmark::State& state) {
  // A few pixels in a hundred thousand differ by 3 (the raw strip is clamped at its edge, the engine's
  // repeats, as a file loads by default).
  CompareWithRaw<EnginePostEffect<kGraded, kWidth, kHeight>, Raw<GradedPasses, GradedTargets>>(state, kGraded,
                                                                                               0.001);
}
void BM_ZelkBloom_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kGraded, kWidth, kHeight>>(state);
}
void BM_ZelkBloom_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<GradedPasses, GradedTargets>>(state);
}

BENCHMARK(BM_AdvancedBloomV2HQ_SamePicture)->Iterations(1);
BENCHMARK(BM_AdvancedBloomV2HQ_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AdvancedBloomV2HQ_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZelkBloom_SamePicture)->Iterations(1);
BENCHMARK(BM_ZelkBloom_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZelkBloom_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
