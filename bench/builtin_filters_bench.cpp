// The passes of the built-in filter packages at 1280x720, each the package's post-effect script on a
// camera of an engine scene (the runtime's own script object run by the scripted post effects, with
// the parameters its main script sets), beside a raw EGL/GLES program with the same material's
// shaders doing the same GPU work (RawOnePass). Each iteration draws a frame and waits for the GPU;
// compare real time, engine against raw.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_one_pass.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

// The engine frame, the raw frame, the pattern picture and the past-frame textures all take their
// size from these two, so a change here moves both sides of each comparison together.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";

// The engine side reads script and material, the raw side material and sampler. The shared
// material path is what keeps the two programs on the same shaders.
struct Package {
  const char* script;    // prefixed, without the script extension
  const char* material;  // prefixed
  const char* sampler;   // the scene's slot
};
const Package kDolly = {"docs:filter/dramatic/filter/resource/dolly",
                        "docs:filter/dramatic/filter/resource/material/dramadolly.material",
                        "TEXTURE_DIFFUSE"};
const Package kHalfColor = {"docs:filter/halfcolor/filter/resource/halfcolor",
                            "docs:filter/halfcolor/filter/resource/material/halfcolor.material",
                            "TEXTURE_DIFFUSE"};
const Package kHistoricalRgb = {"docs:filter/historicalrgb/filter/resource/historicalrgb",
                                "docs:filter/historicalrgb/filter/resource/material/historicalrgb.material",
                                "TEXTURE_DIFFUSE"};
const Package kRipple = {"docs:filter/ripple/filter/resource/ripple",
                         "docs:filter/ripple/filter/resource/material/ripple.material", "TEXTURE_DIFFUSE"};

// From here to kAmplitude, the values feed both the engine's parameters and the raw uniforms, so
// the two sides cannot drift apart.
const maths::vector2 kCenter{0.1f, 0.2f};
constexpr float kScale = 0.6f;
const maths::vector2 kPoints[3] = {{0.5f, 0.5f}, {0.3f, 0.6f}, {-4.5f, -4.5f}};
const maths::vector3 kRadius{0.4f, 0.2f, 2.0f}, kDensity{22.0f, 24.0f, 20.0f}, kAmplitude{0.7f, 0.5f, 0.8f};

// The parameters a main script sets, by name, through the effect's registered setters.
using Parameters = std::vector<std::pair<const char*, value::Value>>;

Parameters DollyParameters() {
  return {{"UNIFORM_CENTER", value::Value(kCenter)}, {"UNIFORM_SCALE", value::Value(maths::vector1{kScale})}};
}
// These numbers are written out again in HalfColorUniforms. Change both together, or the two
// passes no longer draw with the same inputs.
Parameters HalfColorParameters() {
  return {{"UNIFORM_CENTER", value::Value(maths::vector2(0.5f, 0.5f))},
          {"UNIFORM_SPILT", value::Value(maths::vector1{3.0f})},
          {"UNIFORM_SATURATION", value::Value(maths::vector1{0.75f})},
          {"UNIFORM_LUMINANCE", value::Value(maths::vector1{0.85f})}};
}
// The time and wave width are repeated as literals in RippleUniforms and must match.
// UNIFORM_XYRATIO has no entry in this list, while the raw side sets it itself.
Parameters RippleParameters() {
  return {{"UNIFORM_TIME", value::Value(maths::vector1{-20.0f})},
          {"UNIFORM_POINT", value::Value(maths::vector2array{kPoints[0], kPoints[1], kPoints[2]})},
          {"UNIFORM_RADIUS", value::Value(kRadius)},
          {"UNIFORM_WAVEWIDTH", value::Value(maths::vector1{0.18f})},
          {"UNIFORM_DISFACTOR", value::Value(kDensity)},
          {"UNIFORM_AMPFACTOR", value::Value(kAmplitude)}};
}

// A texture of the engine holding the pattern picture (historical RGB's past frames).
tamrixcore::TexturePtr PastFrame() {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The size given here must be that of the picture passed with it. The metadata and the job type
  // are both set before CreateResource, which builds from them.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(kWidth, kHeight),
      PatternPicture(kWidth, kHeight)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// --- Through the engine ---

// `parameters` is asked once the frame stands (its textures belong to the frame's engine).
void Engine(benchmark::State& state, const Package& package, Parameters (*parameters)()) {
  // Declared first and so destroyed last: the frame, the effect and the wrapper below all go
  // before the runtime they were made in.
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = Composed(owned);
  PostEffectFrame frame(state, kWidth, kHeight);
  tamrixcore::PostEffectPtr effect = frame.AddEffectAt(package.script);
  // Without an effect there is nothing to time, so this leaves before any parameter or texture is
  // made.
  if (!effect) return;
  frame.ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
  render::PostEffect wrapper(effect);
  const std::string material = rt.Get<corelib::IFileSystem>().PathAssembly(package.material).value();
  // Calling the function here, not at the benchmark's entry, lets HistoricalRgbParameters create
  // its texture with the runtime composed and the frame standing. Each name is registered against
  // the resolved material path before its value is set.
  for (const auto& [name, given] : parameters()) {
    wrapper.RegisterParameter(name, material);
    wrapper.Set(name, given);
  }
  frame.Run();
}

// One texture serves all three slots, so there is a single upload and three shared references.
// HistoricalRgbUniforms likewise binds one texture to three units.
Parameters HistoricalRgbParameters() {
  const tamrixcore::TexturePtr past = PastFrame();
  return {{"TEXTURE_RED", value::Value(past)},
          {"TEXTURE_GREEN", value::Value(past)},
          {"TEXTURE_BLUE", value::Value(past)},
          {"UNIFORM_RGBSCALE", value::Value(maths::vector1{4.0f})}};
}

// --- The raw program ---

void Raw(benchmark::State& state, const Package& package, RawOnePass::Uniforms uniforms) {
  RunRawFrames<RawOnePass>(state, kWidth, kHeight, kBlit, package.material, package.sampler,
                           std::move(uniforms));
}

// glUniform calls act on the program in use, so this program must be current when the function is
// called. A name the linked shader lacks gives location -1, which GL ignores silently: a misspelt
// uniform shows no error.
void DollyUniforms(GLuint program) {
  glUniform2f(glGetUniformLocation(program, "UNIFORM_CENTER"), kCenter.x, kCenter.y);
  glUniform1f(glGetUniformLocation(program, "UNIFORM_SCALE"), kScale);
}

void HalfColorUniforms(GLuint program) {
  glUniform2f(glGetUniformLocation(program, "UNIFORM_CENTER"), 0.5f, 0.5f);
  glUniform1f(glGetUniformLocation(program, "UNIFORM_SPILT"), 3.0f);
  glUniform1f(glGetUniformLocation(program, "UNIFORM_SATURATION"), 0.75f);
  glUniform1f(glGetUniformLocation(program, "UNIFORM_LUMINANCE"), 0.85f);
}

void RippleUniforms(GLuint program) {
  glUniform1f(glGetUniformLocation(program, "UNIFORM_TIME"), -20.0f);
  // The cast comes before the division: 720 / 1280 in integers would be 0, while this gives
  // 0.5625.
  glUniform1f(glGetUniformLocation(program, "UNIFORM_XYRATIO"), static_cast<float>(kHeight) / kWidth);
  // Flattened to x, y pairs for glUniform2fv, whose count of 3 is in vec2 elements, not in the six
  // floats.
  const float points[6] = {kPoints[0].x, kPoints[0].y, kPoints[1].x,
                           kPoints[1].y, kPoints[2].x, kPoints[2].y};
  glUniform2fv(glGetUniformLocation(program, "UNIFORM_POINT"), 3, points);
  glUniform3f(glGetUniformLocation(program, "UNIFORM_RADIUS"), kRadius.x, kRadius.y, kRadius.z);
  glUniform1f(glGetUniformLocation(program, "UNIFORM_WAVEWIDTH"), 0.18f);
  glUniform3f(glGetUniformLocation(program, "UNIFORM_DISFACTOR"), kDensity.x, kDensity.y, kDensity.z);
  glUniform3f(glGetUniformLocation(program, "UNIFORM_AMPFACTOR"), kAmplitude.x, kAmplitude.y, kAmplitude.z);
}

// The three past frames on units 1 to 3: one texture of the pattern, made in the raw context on the
// first frame.
RawOnePass::Uniforms HistoricalRgbUniforms() {
  // Zero marks the texture as not made yet, since GL never hands out 0 as a texture name. The
  // shared pointer lets copies of the callable see the same texture, and lets a lambda that is not
  // mutable store it.
  auto past = std::make_shared<GLuint>(0);
  return [past](GLuint program) {
    if (!*past) *past = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    const char* samplers[] = {"TEXTURE_RED", "TEXTURE_GREEN", "TEXTURE_BLUE"};
    for (int i = 0; i < 3; ++i) {
      glActiveTexture(GL_TEXTURE1 + i);
      glBindTexture(GL_TEXTURE_2D, *past);
      // The sampler takes the unit's index, not its enum: for i = 0 the texture is bound on
      // GL_TEXTURE1 and the uniform is set to 1.
      glUniform1i(glGetUniformLocation(program, samplers[i]), 1 + i);
    }
    glUniform1f(glGetUniformLocation(program, "UNIFORM_RGBSCALE"), 4.0f);
    // The loop leaves unit 3 active. Going back to unit 0 keeps later binds that select no unit
    // from replacing a past frame.
    glActiveTexture(GL_TEXTURE0);
  };
}

void BM_DollyPass_Engine(benchmark::State& state) {
  Engine(state, kDolly, DollyParameters);
}
void BM_DollyPass_RawGles(benchmark::State& state) {
  Raw(state, kDolly, DollyUniforms);
}
void BM_HalfColorPass_Engine(benchmark::State& state) {
  Engine(state, kHalfColor, HalfColorParameters);
}
void BM_HalfColorPass_RawGles(benchmark::State& state) {
  Raw(state, kHalfColor, HalfColorUniforms);
}
void BM_HistoricalRgbPass_Engine(benchmark::State& state) {
  Engine(state, kHistoricalRgb, HistoricalRgbParameters);
}
void BM_HistoricalRgbPass_RawGles(benchmark::State& state) {
  // Called here, unlike the plain functions of the other passes, because it returns the callable.
  // Each entry into the benchmark thus starts with no texture, and never reuses a name from an
  // earlier context.
  Raw(state, kHistoricalRgb, HistoricalRgbUniforms());
}
void BM_RipplePass_Engine(benchmark::State& state) {
  Engine(state, kRipple, RippleParameters);
}
void BM_RipplePass_RawGles(benchmark::State& state) {
  Raw(state, kRipple, RippleUniforms);
}
// Real time matters because waiting for the GPU uses little CPU time; by CPU time the library
// would undercount a frame and choose its iterations from that.
BENCHMARK(BM_DollyPass_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DollyPass_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HalfColorPass_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HalfColorPass_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoricalRgbPass_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoricalRgbPass_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RipplePass_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RipplePass_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
