// What the contour behaviour's Line path costs a 720 x 1280 frame, beside raw GLES drawing the same
// passes with programs of the same materials: the mask (an ellipse of 360 x 640) drawn by the feather
// render's camera into its target, the contour extraction (its copy of the camera's image, then its
// 33 passes at the behaviour's moves, bench/raw_contour.h, the last into the target), the picture and
// the contour quad laid over it. The engine side is one ContourBehavior element in "Line" mode on the picture
// camera's node, updated and drawn each frame. The ratio engine / raw of one run is the figure.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench_runtime.h"
#include "core/object_model.h"
#include "filter/contour/contour_behavior.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/segment_components.h"
#include "post_effect_frame.h"
#include "raw_contour.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280, kMaskWidth = 360, kMaskHeight = 640;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr double kStep = -50, kDilate = 100, kFeather = 2, kLight = 4, kGlow = 60;

// The person: an upright ellipse in the middle of the mask, 255 inside.
std::vector<std::uint8_t> Coverage() {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(kMaskWidth) * kMaskHeight, 0);
  for (int y = 0; y < kMaskHeight; ++y)
    for (int x = 0; x < kMaskWidth; ++x) {
      const double u = (x + 0.5 - kMaskWidth / 2.0) / 110.0, v = (y + 0.5 - kMaskHeight / 2.0) / 200.0;
      if (u * u + v * v <= 1.0) mask[static_cast<std::size_t>(y) * kMaskWidth + x] = 255;
    }
  return mask;
}

std::vector<std::uint8_t> Grey(const std::vector<std::uint8_t>& coverage) {
  std::vector<std::uint8_t> pixels(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i)
    for (std::size_t c = 0; c < 4; ++c) pixels[4 * i + c] = coverage[i];
  return pixels;
}

// --- Through the engine ---

class EngineContourLine {
 public:
  explicit EngineContourLine(gpu::GlesDevice& device) {
    Composed(rt_);
    scene_ = std::make_unique<PictureCameraScene>(device, kWidth, kHeight);
    scene_->ShowPicture(kBlit, PatternPicture(kWidth, kHeight));
    camera_ = scene_->camera();
    camera_->SetSequenceCulling(true);  // the feather pass at its own sequence stays out of its view
    host_ = camera_->GetHostNode();
    auto segment =
        std::static_pointer_cast<vision::SegmentComponent>(host_->CreateComponent(vision::CT_SEGMENT));
    auto mask = std::make_shared<tamrixcore::TextureEntity>();
    mask->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(kMaskWidth, kMaskHeight), Grey(Coverage())));
    mask->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    mask->CreateResource();
    segment->SetMask(mask);
    segment->SetMaskCoverage(kMaskWidth, kMaskHeight, Coverage());
    element_ = core::ConstructAs<filter::ContourBehavior>(
        filter::ContourBehavior::Class(glimmora::runtime::Current().Get<glimmora::value::ClassTable>()));
    element_->OnCreateRender(host_, 1);
    element_->SetContourMaskType(filter::ContourBehavior::kLine);
    element_->SetMaterialMode(2);
    element_->step = kStep;
    element_->dilate = kDilate;
    element_->featherRange = kFeather;
    element_->lightRange = kLight;
    element_->GlowIntense = kGlow;
    element_->BlendColor = maths::Color{0.1f, 1.0f, 0.9f, 1.0f};
    element_->LightColor = maths::Color{0.2f, 0.5f, 1.0f, 1.0f};
    element_->Initialize(host_);
    ready_ = element_->Initialized();
  }
  ~EngineContourLine() {
    if (element_) element_->OnDestroy();
  }
  EngineContourLine(const EngineContourLine&) = delete;
  EngineContourLine& operator=(const EngineContourLine&) = delete;
  bool ready() const { return ready_; }
  void Frame() {
    element_->OnUpdate(host_, camera_->GetLayerMask(), 0, 1.0 / 30.0);
    scene_->Draw();
  }
  gpu::Image Output() const { return scene_->Output(); }

 private:
  runtime::OwnedRuntime rt_;
  std::unique_ptr<PictureCameraScene> scene_;  // after the runtime it draws in
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  tamrixcore::NodePtr host_;
  std::shared_ptr<filter::ContourBehavior> element_;
  bool ready_ = false;
};

// --- The raw program ---

class RawContourLine {
 public:
  RawContourLine() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit);
    mask_ = RawProgram(filter::ContourFeatherRender::kMaterial);
    line_ = RawProgram(filter::ContourBehavior::kContourMaterial);
    if (!blit_ || !mask_ || !line_ || !contour_.Make(kWidth, kHeight)) return;
    picture_ = RawTexture(kWidth, kHeight, BottomUp(PatternPicture(kWidth, kHeight), kWidth, kHeight).data());
    maskTexture_ = RawTexture(kMaskWidth, kMaskHeight, Grey(Coverage()).data());
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = RawTexture(1, 1, white);
    scratch_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    original_ = MakeRawTarget(kWidth, kHeight);
    feather_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    output_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawContourLine() {
    if (!context_.MakeCurrent()) return;
    contour_.Delete();
    for (const RawTarget& t : {scratch_, original_, feather_, output_}) DeleteRawTarget(t);
    DeleteRawQuad(quad_);
    const GLuint textures[] = {picture_, maskTexture_, white_};
    glDeleteTextures(3, textures);
    for (GLuint program : {blit_, mask_, line_}) glDeleteProgram(program);
  }
  RawContourLine(const RawContourLine&) = delete;
  RawContourLine& operator=(const RawContourLine&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(output_); }

  void Frame() {
    glDisable(GL_BLEND);
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(scratch_, quad_, mask_, "TEXTURE_MASK", maskTexture_);         // the feather camera
    RawQuadPass(original_, quad_, blit_, "TEXTURE_DIFFUSE", scratch_.colour);  // Original
    const float s = std::min(kWidth, kHeight);
    contour_.Draw(quad_, scratch_.colour, feather_,
                  {static_cast<float>(kFeather), static_cast<float>(kStep * s / 10000),
                   static_cast<float>(kDilate * s / 10000), static_cast<float>(kLight)});
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(output_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);  // the picture camera
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(line_);
    Bind(line_, "TEXTURE_MASK", 0, feather_.colour);
    Bind(line_, "TEXTURE_DIFFUSE", 1, white_);
    Bind(line_, "TEXTURE_COLOR", 2, picture_);
    const auto number = [this](const char* name, float v) {
      glUniform1f(glGetUniformLocation(line_, name), v);
    };
    number("BLEND_MODE", 1);
    number("BlendOpacity", 1);
    number("LightRange", static_cast<float>(kLight));
    number("LineContrast", 1);
    number("GlowContrast", 1);
    number("GlowIntense", static_cast<float>(kGlow));
    number("MATERIAL_MODE", 2);
    glUniform2f(glGetUniformLocation(line_, "BGSIZE"), kWidth, kHeight);
    glUniform4f(glGetUniformLocation(line_, "BlendColor"), 0.1f, 1.0f, 0.9f, 1.0f);
    glUniform4f(glGetUniformLocation(line_, "LightColor"), 0.2f, 0.5f, 1.0f, 1.0f);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    glFinish();
  }

 private:
  static void Bind(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, mask_ = 0, line_ = 0;
  GLuint picture_ = 0, maskTexture_ = 0, white_ = 0;
  RawContour contour_;
  RawTarget scratch_, original_, feather_, output_;
  RawQuad quad_;
  bool ready_ = false;
};

void BM_ContourLine_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineContourLine line(*device);
  if (!line.ready()) {
    state.SkipWithError("the contour element did not start");
    return;
  }
  line.Frame();
  for (auto _ : state) line.Frame();
}

void BM_ContourLine_RawGles(benchmark::State& state) {
  RunRawFrames<RawContourLine>(state);
}

// Both draw the same picture (the counters say by how much they differ).
void BM_ContourLine_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineContourLine, RawContourLine>(state, "the contour line", 0.01);
}

BENCHMARK(BM_ContourLine_SamePicture)->Iterations(1);
BENCHMARK(BM_ContourLine_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourLine_RawGles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::bench
