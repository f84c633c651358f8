// The face-liquify pass at 720 x 1280 with all twelve lens slots active, measured two ways in one run
// (compare real time, engine against raw):
//
//   BM_FaceLiquify_Engine   an engine scene whose camera draws into a target of its own, the host node
//                           holding FaceEditor with six cartesian lens children, each mirrored (slots 0
//                           to 11), over the camera frame ("DEVICE_CAPTURE", a 720 x 1280 picture): per
//                           frame the behaviour's lens update (72 parameters) and the frame drawn and
//                           finished;
//   BM_FaceLiquify_RawGles  a raw EGL/GLES program compiling the same material with the device's
//                           shader assembler and drawing the same 60 x 106 grid (half floats, 16-bit
//                           indices) with the same 72 uniforms into a target of the same size.
//
// BM_FaceLiquify_SamePicture first checks that the two draw the same picture.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/packing.hpp>

#include "behaviors/tressel3/face_editor_behavior.h"
#include "bench_runtime.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/face_liquify_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kLenses = 6;
constexpr double kAspect = static_cast<double>(kHeight) / kWidth;

// Lens n of the six: a cartesian lens at (x, y), mirrored to (-x, y); alternately stretching and squeezing.
struct LensSetting {
  float x, y, coefX, coefY, intensityX, intensityY;
};
LensSetting Setting(int n) {
  const float y = -0.6f + 0.24f * static_cast<float>(n);
  return {0.15f + 0.1f * static_cast<float>(n % 3), y, 0.5f, 0.4f, n % 2 ? 0.7f : 1.4f, n % 2 ? 0.8f : 1.3f};
}

class EngineLiquify {
 public:
  explicit EngineLiquify(gpu::GlesDevice& device) {
    Composed(rt_);
    scene_ = std::make_unique<PictureCameraScene>(device, kWidth, kHeight);
    auto capture = std::make_shared<tamrixcore::TextureEntity>();
    capture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(kWidth, kHeight), PatternPicture(kWidth, kHeight)));
    capture->CreateResource();
    engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, value::Value(capture));
    const tamrixcore::ScenePtr& scene = scene_->scene();
    host_ = scene->CreateNode(tamrixcore::CT_NODE);
    scene->GetRootNode()->AttachNode(host_);
    host_->CreateComponent(tamrixcore::CT_TRANSFORM);
    host_->CreateComponent(tamrixcore::CT_RENDER);
    for (int n = 0; n < kLenses; ++n) {
      tamrixcore::NodePtr child = scene->CreateNode(tamrixcore::CT_NODE);
      host_->AttachNode(child);
      auto lens = std::static_pointer_cast<tamrixcore::FaceLiquifyComponent>(
          child->CreateComponent(tamrixcore::CT_FACELIQUIFY));
      const LensSetting s = Setting(n);
      lens->Index = n;
      lens->CoorMode = "cartesian";
      lens->IsMirror = true;
      lens->CartesianCoor = {s.x, s.y};
      lens->CoefX = s.coefX;
      lens->CoefY = s.coefY;
      lens->IntensityX = s.intensityX;
      lens->IntensityY = s.intensityY;
    }
    editor_ = behaviors::tressel3::FaceEditor::Make(
        glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    editor_->rawset("Node", value::Value(host_));
    editor_->Awake();
    editor_->Update(1.0 / 30);  // Init: the grid, the material and the picture
    ready_ = editor_->inited() && editor_->rendercomponent();
  }
  bool ready() const { return ready_; }
  void Frame() {
    editor_->Update(1.0 / 30);
    scene_->Draw();
  }
  gpu::Image Output() const { return scene_->Output(); }

 private:
  runtime::OwnedRuntime rt_;
  std::unique_ptr<PictureCameraScene> scene_;
  tamrixcore::NodePtr host_;
  std::shared_ptr<behaviors::tressel3::FaceEditor> editor_;
  bool ready_ = false;
};

class RawLiquify {
 public:
  RawLiquify() {
    if (!context_.ready()) return;
    program_ = RawProgram(behaviors::tressel3::kLiquifyShader);
    if (!program_) return;
    picture_ = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    target_ = MakeRawTarget(kWidth, kHeight);
    MakeGrid(60, static_cast<int>(std::floor(60.0 * kAspect)));
    glUseProgram(program_);
    for (int n = 0; n < kLenses; ++n) {
      const LensSetting s = Setting(n);
      Lens(n, s, s.x);
      Lens(n + kLenses, s, -s.x);
    }
    ready_ = true;
  }
  ~RawLiquify() {
    if (!context_.MakeCurrent()) return;
    DeleteRawTarget(target_);
    glDeleteTextures(1, &picture_);
    glDeleteBuffers(2, buffers_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
  }
  RawLiquify(const RawLiquify&) = delete;
  RawLiquify& operator=(const RawLiquify&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    const float zoom[9] = {4, 0, 0, 0, 4, 0, 0, 0, 0};
    glUniformMatrix3fv(glGetUniformLocation(program_, "UNIFORM_ZOOMSCALE"), 1, GL_FALSE, zoom);
    glUniform1f(glGetUniformLocation(program_, "UNIFORM_ASPECTRATIO"), static_cast<float>(kAspect));
    glUniform1f(glGetUniformLocation(program_, "UNIFORM_PICTURE_BOTTOM_UP"), 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glUniform1i(glGetUniformLocation(program_, "TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
  }
  gpu::Image Output() const { return ReadRawTarget(target_); }

 private:
  void Uniform2(const std::string& name, int slot, float x, float y) {
    glUniform2f(glGetUniformLocation(program_, (name + std::to_string(slot)).c_str()), x, y);
  }
  void Uniform1(const std::string& name, int slot, float x) {
    glUniform1f(glGetUniformLocation(program_, (name + std::to_string(slot)).c_str()), x);
  }
  // A cartesian lens's six parameters as the behaviour writes them (height over width above 1).
  void Lens(int slot, const LensSetting& s, float x) {
    Uniform2("UNIFORM_RADIUS_RATIO", slot, s.coefX / 2, s.coefY / 2);
    Uniform2("UNIFORM_FACEDIR_X", slot, 1, 0);
    Uniform2("UNIFORM_POINT", slot, x, -s.y);
    Uniform1("UNIFORM_SCALERATIOX", slot, s.intensityX);
    Uniform1("UNIFORM_SCALERATIOY", slot, s.intensityY);
    Uniform2("UNIFORM_RADIUS", slot, 1, 0);
  }
  // The grid over -0.25 to 0.25 both ways, rows from the bottom, v running with y.
  void MakeGrid(int columns, int rows) {
    std::vector<std::uint16_t> halves;
    for (int i = 0; i <= rows; ++i)
      for (int j = 0; j <= columns; ++j) {
        const float fi = static_cast<float>(i) / static_cast<float>(rows);
        const float fj = static_cast<float>(j) / static_cast<float>(columns);
        const float x = -0.25f + 0.5f * fj, y = -0.25f + 0.5f * fi;
        for (float f : {x, y, 0.0f, 1.0f, fj, (y + 1) / 2}) halves.push_back(glm::packHalf1x16(f));
      }
    std::vector<std::uint16_t> indices;
    const int stride = columns + 1;
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= columns; ++j) {
        const int a = (i - 1) * stride + (j - 1), b = i * stride + (j - 1), c = i * stride + j,
                  d = (i - 1) * stride + j;
        for (int k : {a, b, c, a, c, d}) indices.push_back(static_cast<std::uint16_t>(k));
      }
    indexCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(halves.size() * 2), halves.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 4, GL_HALF_FLOAT, GL_FALSE, 12, nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_HALF_FLOAT, GL_FALSE, 12,
                          reinterpret_cast<void*>(8));
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint program_ = 0, picture_ = 0, vao_ = 0;
  GLuint buffers_[2] = {0, 0};
  GLsizei indexCount_ = 0;
  RawTarget target_;
  bool ready_ = false;
};

void BM_FaceLiquify_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineLiquify, RawLiquify>(state, "the face-liquify pass");
}

void BM_FaceLiquify_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineLiquify engine(*device);
  if (!engine.ready()) {
    state.SkipWithError("the face editor did not start");
    return;
  }
  engine.Frame();
  for (auto _ : state) engine.Frame();
}

void BM_FaceLiquify_RawGles(benchmark::State& state) {
  RunRawFrames<RawLiquify>(state);
}

BENCHMARK(BM_FaceLiquify_SamePicture)->Iterations(1);
BENCHMARK(BM_FaceLiquify_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceLiquify_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
