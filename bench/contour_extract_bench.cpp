// "contour_extract" at its 33-pass setting ("blurstep" 6, "glowstep" 10, moves not below 0: here
// "outexpendstep" 4, so that the band is not empty) on a
// 720 x 1280 mask (an upright ellipse of 220 x 400 pixels, white inside) on a camera of an engine
// scene, beside a raw EGL/GLES program issuing the same passes with programs of the effect's own
// materials (bench/raw_contour.h): the mask drawn into the scene target, then the eight smoothing,
// eight boundary, four softening, band, six feather and six glow passes at half size, the last into
// the camera's target. Each frame waits for the GPU; compare real time, engine against raw, and the
// two pictures (BM_ContourExtract_SamePicture).
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_runtime.h"
#include "post_effect_frame.h"
#include "raw_contour.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr ContourMoves kMoves{6, 0, 4, 10};

std::vector<std::uint8_t> Mask() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 255);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double u = (x + 0.5 - kWidth / 2.0) / 220.0, v = (y + 0.5 - kHeight / 2.0) / 400.0;
      const std::uint8_t m = u * u + v * v <= 1.0 ? 255 : 0;
      for (std::size_t c = 0; c < 3; ++c) pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c] = m;
    }
  return pixels;
}

// --- Through the engine ---

class EngineContourExtract {
 public:
  explicit EngineContourExtract(gpu::GlesDevice& device) {
    Composed(rt_);
    scene_ = std::make_unique<PictureCameraScene>(device, kWidth, kHeight);
    tamrixcore::PostEffectPtr effect =
        scene_->AddEffectAt(std::string(kPostEffectScripts) + "contour_extract");
    if (!effect) return;
    effect->SetParameter("blurstep", value::Num(kMoves.blur));
    effect->SetParameter("inexpendstep", value::Num(kMoves.inner));
    effect->SetParameter("outexpendstep", value::Num(kMoves.outer));
    effect->SetParameter("glowstep", value::Num(kMoves.glow));
    scene_->ShowPicture(kPictureBlit, Mask());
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

class RawContourExtract {
 public:
  RawContourExtract() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kPictureBlit);
    if (!blit_ || !contour_.Make(kWidth, kHeight)) return;
    mask_ = RawTexture(kWidth, kHeight, BottomUp(Mask(), kWidth, kHeight).data());
    scene_ = MakeRawTarget(kWidth, kHeight);
    output_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawContourExtract() {
    if (!context_.MakeCurrent()) return;
    contour_.Delete();
    DeleteRawTarget(scene_);
    DeleteRawTarget(output_);
    DeleteRawQuad(quad_);
    glDeleteTextures(1, &mask_);
    glDeleteProgram(blit_);
  }
  RawContourExtract(const RawContourExtract&) = delete;
  RawContourExtract& operator=(const RawContourExtract&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(output_); }

  void Frame() {
    glDisable(GL_BLEND);
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", mask_);  // the camera's rendering
    contour_.Draw(quad_, scene_.colour, output_, kMoves);
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, mask_ = 0;
  RawContour contour_;
  RawTarget scene_, output_;
  RawQuad quad_;
  bool ready_ = false;
};

void BM_ContourExtract_Engine(benchmark::State& state) {
  EngineFrames<EngineContourExtract>(state, "the contour extraction did not start");
}

void BM_ContourExtract_RawGles(benchmark::State& state) {
  RunRawFrames<RawContourExtract>(state);
}

void BM_ContourExtract_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineContourExtract, RawContourExtract>(state, "the contour extraction");
}

BENCHMARK(BM_ContourExtract_SamePicture)->Iterations(1);
BENCHMARK(BM_ContourExtract_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContourExtract_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
