// The library's smart enhancement ("smart_enhance" at level 2: histograms and tables at 540 x 303.75
// in 544 x 304 targets, the apply pass at the view) and clarity pass ("clear": four passes at a third
// of the view, the fuse at the view) on a 1280 x 720 frame: each effect on a camera of an engine
// scene, beside a raw EGL/GLES program compiling the same materials with the device's shader
// assembler and drawing the same passes into targets of the same sizes with the same uniforms and
// textures; each pair is first checked to draw the same picture. Each iteration waits for the GPU;
// compare real time, engine against raw.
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

constexpr char kSmart[] = "smart_enhance";
constexpr char kClear[] = "clear";

RawPassesSpec SmartPasses() {
  const std::string folder = "comm:documents/shaders/posteffect/smart_enhance/";
  const std::vector<std::pair<std::string, std::vector<float>>> sizes = {
      {"FRAME_SIZE", {540, 303.75f}}, {"BLOCK_SIZE", {16, 16}}, {"HISTOGRAM_SIZE", {544, 304}}};
  auto table = sizes;
  const std::pair<const char*, float> curves[] = {{"GAMMA_RGB", 1.1f},
                                                  {"ALPHA_HIGH_RGB", 0.93f},
                                                  {"ALPHA_HIGH_DIFF_GAIN_RGB", 1},
                                                  {"ALPHA_HIGH_DIFF_GAIN_RGB_MIN", 1},
                                                  {"ALPHA_HIGH_DIFF_GAIN_RGB_MAX", 1},
                                                  {"ALPHA_LOW_RGB", 0.71f},
                                                  {"ALPHA_LOW_DIFF_GAIN_RGB", 1},
                                                  {"ALPHA_LOW_DIFF_GAIN_RGB_MIN", 1},
                                                  {"ALPHA_LOW_DIFF_GAIN_RGB_MAX", 1},
                                                  {"G0_GAIN_RGB", 0.62f},
                                                  {"SIGMA_RGB", 88.3f},
                                                  {"BETA_RGB", 1}};
  for (const auto& [name, v] : curves) table.push_back({name, {v, v, v}});
  auto apply = sizes;
  apply.push_back({"SATURATION_GAIN", {0.05f}});
  apply.push_back({"SPLIT_DIRECTION", {0}});
  apply.push_back({"SPLIT_RATIO", {1}});
  return {{folder + "histogram_gen_step.material", folder + "lut_gen_step.material",
           folder + "lut_apply_step.material"},
          {},
          {GL_LINEAR, GL_LINEAR},
          {{0, 0, {{"CUR_FRAME", P::kOriginal}}, sizes},
           {1, 1, {{"HISTOGRAM", 0}}, table},
           {2, 2, {{"CUR_FRAME", P::kScene}, {"RGB_LUT", 1}}, apply}}};
}

RawTargetsSpec SmartTargets() {
  return {{}, {{544, 304}, {544, 304}}, {}, "", {}, {}};
}

RawPassesSpec ClearPasses() {
  const std::string folder = "comm:documents/material/";
  const float w = 1.0f / (kWidth / 3.0f), h = 1.0f / (kHeight / 3.0f);
  return {{folder + "Btblur.material", folder + "Btedge.material", folder + "BtblurAlpha.material",
           folder + "Btfuse.material"},
          {},
          {GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR},
          {{0,
            0,
            {{"TEXTURE_DIFFUSE1", P::kScene}},
            {{"texBlurWidthOffset1", {0}}, {"texBlurHeightOffset1", {h}}}},
           {1,
            1,
            {{"TEXTURE_DIFFUSE2", 0}, {"srcImageTex1", P::kScene}},
            {{"texBlurWidthOffset2", {w}}, {"texBlurHeightOffset2", {0}}}},
           {2, 2, {{"TEXTURE_DIFFUSE3", 1}}, {{"texBlurWidthOffset3", {0}}, {"texBlurHeightOffset3", {h}}}},
           {2, 3, {{"TEXTURE_DIFFUSE3", 2}}, {{"texBlurWidthOffset3", {w}}, {"texBlurHeightOffset3", {0}}}},
           {3,
            4,
            {{"srcImageTex2", P::kScene}, {"blurImageTex2", 3}},
            {{"widthOffset", {1.0f / kWidth}},
             {"heightOffset", {1.0f / kHeight}},
             {"blurAlpha", {0.6f}},
             {"sharpen", {0.05f}},
             {"smoothScaleFactor", {1}}}}}};
}

RawTargetsSpec ClearTargets() {
  return {{1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3}, {}, {}, "", {}, {}};
}

template <RawPassesSpec (*Spec)(), RawTargetsSpec (*Targets)()>
class Raw : public RawPasses {
 public:
  Raw() : RawPasses(kWidth, kHeight, kBlit, Spec(), Targets()) {}
};

void BM_SmartEnhance_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kSmart, kWidth, kHeight>, Raw<SmartPasses, SmartTargets>>(state,
                                                                                            "smart_enhance");
}
void BM_SmartEnhance_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kSmart, kWidth, kHeight>>(state);
}
void BM_SmartEnhance_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<SmartPasses, SmartTargets>>(state);
}
void BM_Clear_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kClear, kWidth, kHeight>, Raw<ClearPasses, ClearTargets>>(state, "clear");
}
void BM_Clear_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kClear, kWidth, kHeight>>(state);
}
void BM_Clear_RawGles(benchmark::State& state) {
  RunRawFrames<Raw<ClearPasses, ClearTargets>>(state);
}

BENCHMARK(BM_SmartEnhance_SamePicture)->Iterations(1);
BENCHMARK(BM_SmartEnhance_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmartEnhance_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Clear_SamePicture)->Iterations(1);
BENCHMARK(BM_Clear_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Clear_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
