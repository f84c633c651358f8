#pragma once
// What the benchmarks of the full-screen face lifts share, at 1280x720 with three faces: the engine
// scene (a camera drawing a pattern picture into its target, the driver's post effect on it, face
// records the driver reads) and the raw EGL/GLES side doing the same GPU work with the same grid and
// shader (assembled by the device's own shader assembler): the picture drawn into a scratch target,
// copied to Original, then the grid pass into the output with the uniforms the driver sends.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "detection/records/face_info.h"
#include "facelift/landmarks.h"
#include "facelift/single_pass_driver.h"
#include "maths/vector_arrays.h"
#include "platform/gpu/image.h"
#include "platform/gpu/mesh_data.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "post_effect_frame.h"
#include "raw_gles.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"

namespace glimmora::bench::lift {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;
inline constexpr float kAspect = static_cast<float>(kHeight) / kWidth;
inline constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
// The fifteen-type face lift's types at their highest levels: {type, level}.
inline constexpr std::array<std::pair<int, double>, 15> kKolvFullLevels{{{1, 220},
                                                                         {2, 140},
                                                                         {3, 100},
                                                                         {4, 50},
                                                                         {5, 100},
                                                                         {6, 100},
                                                                         {7, 100},
                                                                         {8, 100},
                                                                         {9, 100},
                                                                         {10, 100},
                                                                         {11, 100},
                                                                         {12, 100},
                                                                         {13, 50},
                                                                         {14, 100},
                                                                         {15, 100}}};

// Three faces side by side: the face template's landmarks at half size (relative points).
inline std::vector<facelift::LandmarkList> ThreeFaces() {
  const auto& points = sticker::facedefined::Template().faceTexPoints;
  std::vector<facelift::LandmarkList> faces;
  for (int k = 1; k <= 3; ++k) {
    facelift::LandmarkList face;
    for (std::size_t i = 0; i + 1 < points.size() && face.size() < facelift::kLandmarkCount; i += 2) {
      const double x = (points[i] - 324) * 0.5 + kWidth * k / 4.0,
                   y = (points[i + 1] - 300) * 0.5 + kHeight / 2.0;
      face.emplace_back(static_cast<float>(x / kWidth * 2 - 1), static_cast<float>(1 - y / kHeight * 2));
    }
    faces.push_back(std::move(face));
  }
  return faces;
}

// The engine side: a composed runtime on the shared device, the camera and its picture, the faces.
class EngineLiftScene {
 public:
  explicit EngineLiftScene(gpu::GlesDevice& device) : device_(device) {
    Composed(rt_);
    auto& engine = rt_->Get<tamrixcore::Engine>();
    engine.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device_);
    engine.GetFramework().SetResolution({kWidth, kHeight});
    const maths::vector2 size(kWidth, kHeight);
    target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
    target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
        size));
    target_->CreateResource();
    camera_ = std::make_shared<render::CameraNode>(size);
    camera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera_->AttachRenderTarget(target_);
    camera_->SetSequence(5);
    camera_->Activate();
    picture_ = std::make_unique<render::QuadNode>();
    picture_->SetSequence(5);
    picture_->SetLocalPosition(0, 0, -1);
    // Flipped, as the raw program's quad samples its picture.
    picture_->CreateResource(kBlit, /*flip=*/true);
    const int slot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    picture_->render->PushMetadata(
        slot, std::make_shared<tamrixcore::TextureBufferMetadata>(size, PatternPicture(kWidth, kHeight)));
    for (const auto& face : faces_) {
      records_.push_back(std::make_shared<detection::faceinfo>(
          detection::FrameSize(size), runtime::Current().Get<detection::FaceFrameSize>()));
      records_.back()->Keypoint = face;
    }
  }
  ~EngineLiftScene() {
    picture_->Destroy();
    camera_->Destroy();
    rt_->Get<tamrixcore::Engine>().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineLiftScene(const EngineLiftScene&) = delete;
  EngineLiftScene& operator=(const EngineLiftScene&) = delete;

  runtime::Runtime& Runtime() { return *rt_; }
  const std::shared_ptr<render::CameraNode>& camera() const { return camera_; }
  bool drawn() const { return gpu_->LastFrameDrawn(); }
  // The frames a driver reads: the resolution and the records (no landmark message, no makeup).
  facelift::SinglePassServices Services() {
    facelift::SinglePassServices services;
    services.resolution = [] { return maths::vector2(kWidth, kHeight); };
    services.faces = [this]() -> const detection::FaceList& { return records_; };
    services.pushLandmarks = [] {};
    services.makeupList = [] { return std::vector<std::int64_t>{}; };
    return services;
  }
  // The detector's fresh faces, the driver's frame, the camera's draw.
  void Frame(const std::function<void()>& driverFrame) {
    for (std::size_t i = 0; i < faces_.size(); ++i) records_[i]->Keypoint = faces_[i];
    driverFrame();
    rt_->Get<tamrixcore::Engine>().GetFramework().Draw();
    device_.Finish();
  }
  // The camera's target, rows from the top.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{}); }

 private:
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<render::CameraNode> camera_;
  std::unique_ptr<render::QuadNode> picture_;  // made once the runtime is composed
  std::vector<facelift::LandmarkList> faces_ = ThreeFaces();
  detection::FaceList records_;
};

// The engine side with a driver made on the scene and started with the camera (Initialize and its
// levels in `make`): ready once its post effect exists; Release at the end.
template <class Driver>
class EngineLift {
 public:
  using Make = std::function<std::unique_ptr<Driver>(EngineLiftScene&)>;
  EngineLift(gpu::GlesDevice& device, const Make& make) : scene_(device), driver_(make(scene_)) {
    ready_ = driver_ && driver_->post() != nullptr;
  }
  ~EngineLift() {
    if (driver_) driver_->Release();
  }
  EngineLift(const EngineLift&) = delete;
  EngineLift& operator=(const EngineLift&) = delete;
  bool ready() const { return ready_; }
  bool drawn() const { return scene_.drawn(); }
  void Frame() {
    scene_.Frame([this] { driver_->OnNewFrame(); });
  }
  gpu::Image Output() const { return scene_.Output(); }

 private:
  EngineLiftScene scene_;
  std::unique_ptr<Driver> driver_;
  bool ready_ = false;
};

// Times an engine side's frames (its first frame drawn untimed).
template <class Engine>
void RunEngineFrames(benchmark::State& state, const std::string& effect) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  Engine frame(*device);
  if (!frame.ready()) {
    state.SkipWithError((effect + " did not start").c_str());
    return;
  }
  frame.Frame();
  for (auto _ : state) frame.Frame();
  if (!frame.drawn()) state.SkipWithError("the frame did not draw");
}

// The raw side: the picture, Original and the grid pass with the warp material's program.
class RawLiftPass {
 public:
  RawLiftPass(std::string_view warpMaterial, const gpu::MeshData& grid) {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit);
    warp_ = RawProgram(std::string(warpMaterial));
    if (!blit_ || !warp_) return;
    picture_ = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    for (int i = 0; i < 3; ++i) targets_[i] = MakeRawTarget(kWidth, kHeight);  // scene, Original, output
    quad_ = MakeRawQuad();
    MakeGrid(grid);
    ready_ = true;
  }
  ~RawLiftPass() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    glDeleteBuffers(2, grid_buffers_.data());
    glDeleteVertexArrays(1, &grid_);
    glDeleteProgram(blit_);
    glDeleteProgram(warp_);
  }
  RawLiftPass(const RawLiftPass&) = delete;
  RawLiftPass& operator=(const RawLiftPass&) = delete;
  bool ready() const { return ready_; }
  // The output, rows from the top.
  gpu::Image Output() const { return ReadRawTarget(targets_[2]); }

  // The camera's rendering and Original; then the cleared output with the warp program in use.
  void BeginWarp() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[0], quad_, blit_, "TEXTURE_DIFFUSE", picture_);
    RawQuadPass(targets_[1], quad_, blit_, "TEXTURE_DIFFUSE", targets_[0].colour);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_[2].framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(warp_);
  }
  // The picture in the output (as the camera draws it), then the warp program in use: for a warp drawn
  // over part of the view.
  void BeginWarpOverPicture() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[2], quad_, blit_, "TEXTURE_DIFFUSE", picture_);
    glUseProgram(warp_);
  }
  // The grid drawn over the output sampling the picture itself; waits for the GPU.
  void EndWarpOfPicture() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glUniform1i(Location("TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(grid_);
    glDrawElements(GL_TRIANGLES, indices_, GL_UNSIGNED_INT, nullptr);
    glFinish();
  }
  // The grid drawn over the camera's rendering; waits for the GPU.
  void EndWarp() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_[0].colour);
    glUniform1i(Location("TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(grid_);
    glDrawElements(GL_TRIANGLES, indices_, GL_UNSIGNED_INT, nullptr);
    glFinish();
  }

  GLint Location(const char* name) const { return glGetUniformLocation(warp_, name); }
  void Scalar(const char* name, float value) const { glUniform1f(Location(name), value); }
  void Pair(const char* name, maths::vector2 value) const { glUniform2f(Location(name), value.x, value.y); }
  template <class Array>
  void Vectors(const char* name, const Array& values) const {
    constexpr int kComponents = Array::kComponents;
    std::vector<float> numbers;
    for (int i = 0; i < values.Size(); ++i)
      for (int c = 0; c < kComponents; ++c) numbers.push_back(values[static_cast<std::size_t>(i)][c]);
    if constexpr (kComponents == 2) glUniform2fv(Location(name), values.Size(), numbers.data());
    if constexpr (kComponents == 4) glUniform4fv(Location(name), values.Size(), numbers.data());
  }

 private:
  void MakeGrid(const gpu::MeshData& mesh) {
    std::vector<float> vertices;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
      vertices.insert(vertices.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z,
                                       mesh.uvs[i].x, mesh.uvs[i].y});
    glGenVertexArrays(1, &grid_);
    glBindVertexArray(grid_);
    glGenBuffers(2, grid_buffers_.data());
    glBindBuffer(GL_ARRAY_BUFFER, grid_buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, grid_buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    indices_ = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(0);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, warp_ = 0, picture_ = 0, grid_ = 0;
  std::array<GLuint, 2> grid_buffers_{};
  GLsizei indices_ = 0;
  RawQuad quad_;
  std::array<RawTarget, 3> targets_{};
  bool ready_ = false;
};

}  // namespace glimmora::bench::lift
