// "skin_stuff" at 1280x720 with all seven parts flagged (each with the empty mask and the whole image
// as its four reference rectangles) on a camera of an engine scene through the GPU render device and
// the post-effect library, beside a raw EGL/GLES program with the same shaders (the library's
// median, smoothing, fill and blit materials assembled by the device's own shader assembler) doing the
// same GPU work: the picture drawn into a scratch target and copied to Original, four medians (11 then
// 4 pixels across, then down), one smoothing into the foreground, two into the background, seven
// fills, the copy to the output; the four targets of the effect clamp to a transparent border in both.
// Each iteration waits for the GPU (glFinish); compare real time, engine against raw.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl32.h>
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kMedian = "comm:documents/material/median.material";
constexpr const char* kMopi = "comm:documents/material/mopi.material";
constexpr const char* kStuff = "comm:documents/material/skin_stuff.material";
constexpr const char* kCopy = "comm:documents/material/imageblit.material";
constexpr std::array<const char*, 7> kParts = {"LE", "RE", "LB", "RB", "NS", "MH", "FC"};

// --- Through the engine ---

void SkinStuffEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  PostEffectFrame frame(state, kWidth, kHeight);
  if (auto effect = frame.AddEffect("skin_stuff"))
    for (const char* part : kParts) effect->SetParameter(std::string("stuff") + part, value::Bool(true));
  frame.ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
  frame.Run();
}

// --- The raw program ---

class RawSkinStuff {
 public:
  RawSkinStuff() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit, gpu::DefaultPathResolver());
    median_ = RawProgram(kMedian, gpu::DefaultPathResolver());
    smooth_ = RawProgram(kMopi, gpu::DefaultPathResolver());
    stuff_ = RawProgram(kStuff, gpu::DefaultPathResolver());
    copy_ = RawProgram(kCopy, gpu::DefaultPathResolver());
    if (!blit_ || !median_ || !smooth_ || !stuff_ || !copy_) return;
    picture_ = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    const std::vector<std::uint8_t> empty(4 * 4 * 4, 0);
    mask_ = RawTexture(4, 4, empty.data(), GL_NEAREST);
    for (RawTarget& target : targets_) target = MakeRawTarget(kWidth, kHeight);
    // The effect's own targets sample transparent black past their borders, as the engine's do.
    for (int target : {kPre1, kPre2, kProc1, kProc2}) {
      glBindTexture(GL_TEXTURE_2D, targets_[target].colour);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    }
    quad_ = MakeRawQuad();
    glUseProgram(median_);
    glUniform2f(glGetUniformLocation(median_, "_MainSize"), kWidth, kHeight);
    glUseProgram(smooth_);
    glUniform2f(glGetUniformLocation(smooth_, "iResolution"), kWidth, kHeight);
    glUseProgram(stuff_);
    glUniform2f(glGetUniformLocation(stuff_, "_BgSize"), 4.0f, 4.0f);
    const float rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int row = 0; row < 3; ++row)
      glUniform3fv(glGetUniformLocation(stuff_, ("_MaskMatR" + std::to_string(row + 1)).c_str()), 1,
                   rows[row]);
    for (int rect = 1; rect <= 4; ++rect)
      glUniform4f(glGetUniformLocation(stuff_, ("_RefRect" + std::to_string(rect)).c_str()), 0, 0, 1, 1);
    ready_ = true;
  }
  ~RawSkinStuff() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    glDeleteTextures(1, &mask_);
    DeleteRawQuad(quad_);
    for (GLuint program : {blit_, median_, smooth_, stuff_, copy_}) glDeleteProgram(program);
  }
  RawSkinStuff(const RawSkinStuff&) = delete;
  RawSkinStuff& operator=(const RawSkinStuff&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[kScene], quad_, blit_, "TEXTURE_DIFFUSE", picture_);
    RawQuadPass(targets_[kOriginal], quad_, blit_, "TEXTURE_DIFFUSE", targets_[kScene].colour);
    // The foreground: four medians ping-ponging between the pre-process targets, one smoothing.
    GLuint input = targets_[kScene].colour;
    int into = kPre2;
    for (auto [x, y] :
         {std::pair{11.0f, 0.0f}, std::pair{4.0f, 0.0f}, std::pair{0.0f, 11.0f}, std::pair{0.0f, 4.0f}}) {
      glUseProgram(median_);
      glUniform2f(glGetUniformLocation(median_, "_Step"), x, y);
      RawQuadPass(targets_[into], quad_, median_, "_MainTex", input);
      input = targets_[into].colour;
      into = into == kPre2 ? kPre1 : kPre2;
    }
    Smooth(input, into, 0.3f);
    const int foreground = into;
    // The background: the scene smoothed twice.
    Smooth(targets_[kScene].colour, kProc2, 0.3f);
    Smooth(targets_[kProc2].colour, kProc1, 0.05f);
    int background = kProc1, fill = kProc2;
    for (std::size_t part = 0; part < kParts.size(); ++part) {
      glUseProgram(stuff_);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, targets_[background].colour);
      glUniform1i(glGetUniformLocation(stuff_, "_BgTex"), 1);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, targets_[foreground].colour);
      glUniform1i(glGetUniformLocation(stuff_, "_FgTex"), 2);
      RawQuadPass(targets_[fill], quad_, stuff_, "_MaskTex", mask_);
      std::swap(background, fill);
    }
    RawQuadPass(targets_[kOutput], quad_, copy_, "TEXTURE_DIFFUSE", targets_[background].colour);
    glFinish();
  }

 private:
  enum Target { kScene, kOriginal, kPre1, kPre2, kProc1, kProc2, kOutput, kTargets };
  void Smooth(GLuint input, int into, float sigma) {
    glUseProgram(smooth_);
    glUniform1f(glGetUniformLocation(smooth_, "BSIGMA"), sigma);
    RawQuadPass(targets_[into], quad_, smooth_, "TEXTURE_DIFFUSE", input);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, median_ = 0, smooth_ = 0, stuff_ = 0, copy_ = 0, picture_ = 0, mask_ = 0;
  RawQuad quad_;
  std::array<RawTarget, kTargets> targets_{};
  bool ready_ = false;
};

void BM_SkinStuff_Engine(benchmark::State& state) {
  SkinStuffEngine(state);
}
void BM_SkinStuff_RawGles(benchmark::State& state) {
  RunRawFrames<RawSkinStuff>(state);
}
BENCHMARK(BM_SkinStuff_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkinStuff_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
