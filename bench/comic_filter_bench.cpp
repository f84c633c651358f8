// The comic filter's eleven draws on a 1280 x 720 frame: the effect ("docs:filter/comic/comic", with
// the example package's two tables) on a camera of an engine scene, beside a raw EGL/GLES program
// compiling the same eight materials with the device's shader assembler and drawing the same passes
// (the camera's picture into a target and its copy as Original, then the eleven draws over six
// targets of the frame's size) with the same uniforms; both are first checked to draw the same
// picture. Each iteration waits for the GPU; compare real time, engine against raw.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "filter/comic/comic_effect.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
const std::string kPackage = std::string(GLIMMORA_EXAMPLES_DIR) + "/filters/comic/";

// --- Through the engine ---

void ComicEngine(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = Composed(owned);
  rt.Get<corelib::IFileSystem>().SetResourcePath(kPackage);
  PostEffectFrame frame(state, kWidth, kHeight);
  if (!frame.AddEffectAt(std::string(filter::kComicPath))) return;
  frame.ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
  frame.Run();
}

// The same on an engine of its own, for the picture check.
class EngineComic {
 public:
  explicit EngineComic(gpu::GlesDevice& device) {
    Composed(rt_);
    rt_->Get<corelib::IFileSystem>().SetResourcePath(kPackage);
    scene_ = std::make_unique<PictureCameraScene>(device, kWidth, kHeight);
    if (!scene_->AddEffectAt(std::string(filter::kComicPath))) return;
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

// --- The raw program ---

GLuint TableTexture(const std::string& path) {
  const auto image = gpu::LoadImageFile(path);
  if (!image) return 0;
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < image->pixels.size(); i += static_cast<std::size_t>(image->channels)) {
    for (int c = 0; c < 3; ++c)
      rgba.push_back(image->pixels[i + static_cast<std::size_t>(c % image->channels)]);
    rgba.push_back(255);
  }
  return RawTexture(image->width, image->height, rgba.data());
}

class RawComic {
 public:
  RawComic() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit);
    const auto paths = filter::ComicMaterialPaths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
      programs_[i] = RawProgram(std::string(paths[i]));
      if (!programs_[i]) return;
    }
    preLut_ = TableTexture(kPackage + "filter/resource/lut_pre.png");
    lut_ = TableTexture(kPackage + "filter/resource/lut.png");
    if (!blit_ || !preLut_ || !lut_) return;
    const std::vector<std::uint8_t> pattern = PatternPicture(kWidth, kHeight);
    picture_ = RawTexture(kWidth, kHeight, BottomUp(pattern, kWidth, kHeight).data());
    for (RawTarget& target : targets_) target = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    // Every location once, as the device keeps them.
    const auto draws = filter::ComicDraws();
    for (std::size_t d = 0; d < draws.size(); ++d) {
      const GLuint program = programs_[static_cast<std::size_t>(draws[d].material)];
      for (std::size_t i = 0; i < draws[d].textures.size(); ++i)
        textureAt_[d][i] = glGetUniformLocation(program, std::string(draws[d].textures[i].slot).c_str());
      for (std::size_t i = 0; i < draws[d].numbers.size(); ++i)
        numberAt_[d][i] = glGetUniformLocation(program, std::string(draws[d].numbers[i].slot).c_str());
      texelAt_[d] = glGetUniformLocation(program, "UNIFORM_uOs");
      mvpAt_[d] = glGetUniformLocation(program, "MATRIX_MVP");
    }
    ready_ = true;
  }
  ~RawComic() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    DeleteRawQuad(quad_);
    const GLuint textures[] = {picture_, preLut_, lut_};
    glDeleteTextures(3, textures);
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteProgram(blit_);
  }
  RawComic(const RawComic&) = delete;
  RawComic& operator=(const RawComic&) = delete;
  bool ready() const { return ready_; }

  gpu::Image Output() const {
    return ReadRawTarget(targets_[static_cast<std::size_t>(filter::ComicTarget::kOutput)]);
  }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[kScene], quad_, blit_, "TEXTURE_DIFFUSE", picture_);  // the camera's picture
    RawQuadPass(targets_[kOriginal], quad_, blit_, "TEXTURE_DIFFUSE", targets_[kScene].colour);  // Original
    const auto draws = filter::ComicDraws();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (std::size_t d = 0; d < draws.size(); ++d) {
      const filter::ComicDraw& draw = draws[d];
      const RawTarget& target = targets_[static_cast<std::size_t>(draw.target)];
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
      glViewport(0, 0, target.width, target.height);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glUseProgram(programs_[static_cast<std::size_t>(draw.material)]);
      glUniformMatrix4fv(mvpAt_[d], 1, GL_FALSE, identity);
      for (std::size_t i = 0; i < draw.textures.size() && !draw.textures[i].slot.empty(); ++i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, TextureOf(draw.textures[i].source));
        glUniform1i(textureAt_[d][i], static_cast<GLint>(i));
      }
      for (std::size_t i = 0; i < draw.numbers.size() && !draw.numbers[i].slot.empty(); ++i)
        glUniform1f(numberAt_[d][i], draw.numbers[i].value);
      if (draw.texelSize) glUniform2f(texelAt_[d], 1.0f / kWidth, 1.0f / kHeight);
      glBindVertexArray(quad_.vao);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
  }

 private:
  // Targets A-F, the output (at ComicTarget::kOutput), the camera's picture and its copy as Original.
  static constexpr std::size_t kScene = 7, kOriginal = 8;

  GLuint TextureOf(filter::ComicSource source) const {
    switch (source) {
      case filter::ComicSource::kScene:
        return targets_[kScene].colour;
      case filter::ComicSource::kPreLut:
        return preLut_;
      case filter::ComicSource::kLut:
        return lut_;
      default:
        break;
    }
    return targets_[static_cast<std::size_t>(source) - static_cast<std::size_t>(filter::ComicSource::kA)]
        .colour;
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, picture_ = 0, preLut_ = 0, lut_ = 0;
  std::array<GLuint, 8> programs_{};
  std::array<RawTarget, 9> targets_{};
  RawQuad quad_;
  std::array<std::array<GLint, 3>, 11> textureAt_{};
  std::array<std::array<GLint, 5>, 11> numberAt_{};
  std::array<GLint, 11> texelAt_{}, mvpAt_{};
  bool ready_ = false;
};

void BM_ComicFilter_Engine(benchmark::State& state) {
  ComicEngine(state);
}

void BM_ComicFilter_RawGles(benchmark::State& state) {
  RunRawFrames<RawComic>(state);
}

// Both draw the same picture: within 2 a channel but for at most 1% of the channels, those next to a
// lightness step or an outline's edge, where the last draw's levels and the outline's sharp threshold
// turn a rounding apart into a whole step.
void BM_ComicFilter_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineComic, RawComic>(state, "the comic filter", 0.01);
}

BENCHMARK(BM_ComicFilter_SamePicture)->Iterations(1);
BENCHMARK(BM_ComicFilter_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComicFilter_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
