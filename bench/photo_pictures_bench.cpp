// The picture passes of the photo-to-video template for three rectangles at 720 x 1280, as their blit
// targets draw them through the engine: per rectangle the blur camera (its picture stretched over a
// scratch target, then the fast blur's six Gaussian passes of Blurriness 10, steps
// 10, 6 and 2 pixels, x into a scratch target and y into the blur target) and the clip camera (the
// blurred picture over the whole clip target, then the picture over its fit, blended). Beside it a raw
// GLES program making the same passes with programs of the same materials, into targets of its own.
// Measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, compare medians); the ratio engine / raw is the figure (goal:
// within 1.1). SamePicture checks that both draw alike (the three clip targets, one above the other).
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "templates/quillmere/custom_texture_blit.h"
#include "templates/quillmere/defined.h"
#include "templates/wemba/host_textures.h"

namespace glimmora::bench {
namespace {

namespace quillmere = templates::quillmere;
namespace wemba = templates::wemba;

constexpr int kWidth = 720, kHeight = 1280, kRectangles = 3;
constexpr std::array<float, 3> kSteps = {10.0f, 6.0f, 2.0f};
const maths::vector2 kCanvas(kWidth, kHeight);
// The pictures: picture 1 of 360 x 480 sets the area, then a landscape and a square one.
constexpr std::array<std::array<int, 2>, kRectangles> kSizes = {{{360, 480}, {480, 360}, {400, 400}}};

std::vector<std::uint8_t> Picture(int r) {
  const auto [width, height] = kSizes[static_cast<std::size_t>(r)];
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.insert(pixels.end(),
                    {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                     static_cast<std::uint8_t>(((x / 24 + y / 24 + r) % 2) * 200), 255});
  return pixels;
}

maths::vector2 SizeOf(int r) {
  return {static_cast<float>(kSizes[static_cast<std::size_t>(r)][0]),
          static_cast<float>(kSizes[static_cast<std::size_t>(r)][1])};
}

gpu::Image Stacked(const std::vector<gpu::Image>& images) {
  gpu::Image all = gpu::MakeImage(kWidth, kHeight * static_cast<int>(images.size()), 4);
  std::size_t at = 0;
  for (const gpu::Image& image : images)
    for (std::uint8_t v : image.pixels)
      if (at < all.pixels.size()) all.pixels[at++] = v;
  return all;
}

// ---- Through the engine ----

class EngineBlits {
 public:
  explicit EngineBlits(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    render::SetDefaultSceneName("glimmoraScene");
    main_ = std::make_shared<render::CameraNode>();
    main_->CreateRealCameraProjection(0.01f, 20.0f);
    main_->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
    main_->Deactivate();  // only its planes and place are taken
    for (int r = 0; r < kRectangles; ++r) {
      const maths::vector2 size = SizeOf(r);
      pictures_.push_back(wemba::FlatTexture(static_cast<int>(size.x), static_cast<int>(size.y),
                                             tamrixcore::PF_R8G8B8A8, Picture(r)));
      blits_.push_back(
          std::make_unique<quillmere::custom_texture_blit_target>(rt, *main_, kCanvas.x, kCanvas.y, r));
      blits_.back()->SetShow(true);
    }
  }
  ~EngineBlits() {
    runtime::RuntimeScope scope(*rt_);
    for (const auto& blit : blits_) blit->Clear();
    blits_.clear();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineBlits(const EngineBlits&) = delete;
  EngineBlits& operator=(const EngineBlits&) = delete;

  bool ready() const { return blits_.size() == kRectangles && blits_.back()->GetCustomTextureResult(); }
  void Frame() {
    // As each rectangle's sequence does every frame: its picture, its size and picture 1's.
    for (int r = 0; r < kRectangles; ++r)
      blits_[static_cast<std::size_t>(r)]->Update(pictures_[static_cast<std::size_t>(r)],
                                                  pictures_[static_cast<std::size_t>(r)], SizeOf(r), kCanvas,
                                                  SizeOf(0), false, r + 1);
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  gpu::Image Output() const {
    std::vector<gpu::Image> images;
    for (const auto& blit : blits_)
      images.push_back(device_.ReadPixels(gpu_->TargetOf(*blit->clipTarget)).value_or(gpu::Image{}));
    return Stacked(images);
  }

 private:
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  std::vector<tamrixcore::TexturePtr> pictures_;
  std::vector<std::unique_ptr<quillmere::custom_texture_blit_target>> blits_;
};

// ---- The raw program ----

class RawBlits {
 public:
  RawBlits() {
    if (!context_.ready()) return;
    const gpu::PathResolver resolve = gpu::CurrentRuntimePathResolver();
    picture_ = RawProgram(std::string(quillmere::kBlurQuadMaterial), resolve);
    blur_ = RawProgram("comm:documents/material/gaussianblur.material", resolve);
    background_ = RawProgram(std::string(quillmere::defined::mask_background_blit_material_path), resolve);
    clip_ = RawProgram(std::string(quillmere::defined::mask_clip_material_path), resolve);
    if (!picture_ || !blur_ || !background_ || !clip_) return;
    for (int r = 0; r < kRectangles; ++r) {
      const std::vector<std::uint8_t> pixels = Picture(r);
      pictures_[static_cast<std::size_t>(r)] = RawTexture(
          kSizes[static_cast<std::size_t>(r)][0], kSizes[static_cast<std::size_t>(r)][1], pixels.data());
      blurred_[static_cast<std::size_t>(r)] = MakeRawTarget(kWidth, kHeight);
      results_[static_cast<std::size_t>(r)] = MakeRawTarget(kWidth, kHeight);
    }
    scene_ = MakeRawTarget(kWidth, kHeight);
    scratch_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawBlits() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : {scene_, scratch_}) DeleteRawTarget(t);
    for (int r = 0; r < kRectangles; ++r) {
      DeleteRawTarget(blurred_[static_cast<std::size_t>(r)]);
      DeleteRawTarget(results_[static_cast<std::size_t>(r)]);
    }
    glDeleteTextures(kRectangles, pictures_.data());
    DeleteRawQuad(quad_);
    for (GLuint program : {picture_, blur_, background_, clip_}) glDeleteProgram(program);
  }
  RawBlits(const RawBlits&) = delete;
  RawBlits& operator=(const RawBlits&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const {
    std::vector<gpu::Image> images;
    for (const RawTarget& result : results_) images.push_back(ReadRawTarget(result));
    return Stacked(images);
  }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    for (int r = 0; r < kRectangles; ++r) {
      const std::size_t i = static_cast<std::size_t>(r);
      // The blur camera: the picture over its scene, then the six passes (the blur reads no Original,
      // so the engine makes none).
      Draw(scene_, picture_, pictures_[i], nullptr);
      GLuint input = scene_.colour;
      for (float pixels : kSteps) {
        Gaussian(scratch_, input, pixels / kWidth, 0.0f);
        Gaussian(blurred_[i], scratch_.colour, 0.0f, pixels / kHeight);
        input = blurred_[i].colour;
      }
      // The clip camera: the blurred picture over the whole target, the picture over its fit.
      const maths::vector2 fit = quillmere::PictureFit(SizeOf(r), kCanvas, SizeOf(0), false);
      const float whole[2] = {1.0f, 1.0f}, scaled[2] = {fit.x, fit.y};
      Draw(results_[i], background_, blurred_[i].colour, whole);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
      Draw(results_[i], clip_, pictures_[i], scaled, /*clear=*/false);
      glDisable(GL_BLEND);
    }
    glFinish();
  }

 private:
  void Draw(const RawTarget& target, GLuint program, GLuint texture, const float* scaler, bool clear = true) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (clear) {
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, "TEXTURE_DIFFUSE"), 0);
    if (scaler) glUniform2f(glGetUniformLocation(program, "VERTEX_SCALER"), scaler[0], scaler[1]);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Gaussian(const RawTarget& target, GLuint input, float x, float y) {
    glUseProgram(blur_);
    glUniform1f(glGetUniformLocation(blur_, "POST_EFFECT_ALPHA"), 1.0f);
    glUniform2f(glGetUniformLocation(blur_, "GAUSSIAN_STEP"), x, y);
    RawQuadPass(target, quad_, blur_, "TEXTURE_DIFFUSE", input);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint picture_ = 0, blur_ = 0, background_ = 0, clip_ = 0;
  std::array<GLuint, kRectangles> pictures_{};
  std::array<RawTarget, kRectangles> blurred_{}, results_{};
  RawTarget scene_, scratch_;
  RawQuad quad_;
  bool ready_ = false;
};

void BM_PhotoPicturePasses_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineBlits frame(*device);
  if (!frame.ready()) {
    state.SkipWithError("the picture passes did not start");
    return;
  }
  frame.Frame();
  for (auto _ : state) frame.Frame();
}

void BM_PhotoPicturePasses_RawGles(benchmark::State& state) {
  RunRawFrames<RawBlits>(state);
}

void BM_PhotoPicturePasses_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineBlits, RawBlits>(state, "the picture passes");
}

BENCHMARK(BM_PhotoPicturePasses_SamePicture)->Iterations(1);
BENCHMARK(BM_PhotoPicturePasses_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoPicturePasses_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
