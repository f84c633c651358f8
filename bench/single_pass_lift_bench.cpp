// The single-pass face lift at 1280x720 with three faces: the driver's frame (uniforms written
// through its registered parameters, the landmarks of three faces moved) and the engine camera's
// draw of the picture through "pfacelifting" (the 128 x 88 grid and the warp material), beside a raw
// EGL/GLES program doing the same GPU work with the same grid and the same shader (assembled by the
// device's own shader assembler): the picture drawn into a scratch target, copied to Original, then
// the grid pass into the output with the uniforms the driver sends. Each iteration waits for the GPU
// (glFinish); compare real time, engine against raw. BM_SinglePassLift_SamePicture draws one frame
// each way and fails when the two pictures differ by more than 2 in any channel.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "detection/records/face_info.h"
#include "facelift/pfacelifting.h"
#include "facelift/single_pass_driver.h"
#include "facelift/single_pass_lift.h"
#include "platform/gpu/image.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr double kEye = 80, kFace = 100, kChin = 100;

// Three faces side by side: the face template's landmarks at half size (relative points).
std::vector<facelift::LandmarkList> ThreeFaces() {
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

// --- Through the engine ---

class EngineSinglePass {
 public:
  explicit EngineSinglePass(gpu::GlesDevice& device) : device_(device) {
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
      records_.push_back(std::make_shared<detection::faceinfo>(detection::FrameSize(size)));
      records_.back()->Keypoint = face;
    }
    facelift::SinglePassServices services;
    services.resolution = [size] { return size; };
    services.faces = [this]() -> const detection::FaceList& { return records_; };
    services.pushLandmarks = [] {};
    services.makeupList = [] { return std::vector<std::int64_t>{}; };
    driver_ = std::make_unique<facelift::SinglePassFaceLift>(services);
    driver_->Initialize(camera_);
    driver_->setWarpLevel({kEye, kFace, kChin});
    ready_ = driver_->post() != nullptr;
  }
  ~EngineSinglePass() {
    driver_->Release();
    picture_->Destroy();
    camera_->Destroy();
    rt_->Get<tamrixcore::Engine>().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineSinglePass(const EngineSinglePass&) = delete;
  EngineSinglePass& operator=(const EngineSinglePass&) = delete;
  bool ready() const { return ready_; }
  bool drawn() const { return gpu_->LastFrameDrawn(); }

  // The detector's fresh faces, the driver's frame, the camera's draw.
  void Frame() {
    for (std::size_t i = 0; i < faces_.size(); ++i) records_[i]->Keypoint = faces_[i];
    driver_->OnNewFrame();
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
  std::unique_ptr<facelift::SinglePassFaceLift> driver_;
  bool ready_ = false;
};

void SinglePassEngine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineSinglePass frame(*device);
  if (!frame.ready()) {
    state.SkipWithError("pfacelifting did not start");
    return;
  }
  frame.Frame();
  for (auto _ : state) frame.Frame();
  if (!frame.drawn()) state.SkipWithError("the frame did not draw");
}

// --- The raw program ---

class RawSinglePass {
 public:
  RawSinglePass() {
    if (!context_.ready()) return;
    blit_ = RawProgram(kBlit);
    warp_ = RawProgram(std::string(facelift::kBiggerEyesMaterial));
    if (!blit_ || !warp_) return;
    picture_ = RawTexture(kWidth, kHeight, PatternPicture(kWidth, kHeight).data());
    for (int i = 0; i < 3; ++i) targets_[i] = MakeRawTarget(kWidth, kHeight);  // scene, Original, output
    quad_ = MakeRawQuad();
    MakeGrid();
    ready_ = true;
  }
  ~RawSinglePass() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    glDeleteBuffers(2, grid_buffers_.data());
    glDeleteVertexArrays(1, &grid_);
    glDeleteProgram(blit_);
    glDeleteProgram(warp_);
  }
  RawSinglePass(const RawSinglePass&) = delete;
  RawSinglePass& operator=(const RawSinglePass&) = delete;
  bool ready() const { return ready_; }

  // The output, rows from the top.
  gpu::Image Output() const { return ReadRawTarget(targets_[2]); }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(targets_[0], quad_, blit_, "TEXTURE_DIFFUSE", picture_);            // the camera's rendering
    RawQuadPass(targets_[1], quad_, blit_, "TEXTURE_DIFFUSE", targets_[0].colour);  // Original
    // What the driver computes and sends each frame.
    facelift::single_pass::FrameLists lists;
    const facelift::single_pass::Factors factors{facelift::single_pass::EyeFactor(kEye),
                                                 facelift::single_pass::FaceFactor(kFace),
                                                 facelift::single_pass::ChinFactor(kChin)};
    for (const auto& face : faces_) {
      facelift::LandmarkList moved = face, extra;
      lists.Append(face, factors, 1.0f);
      facelift::single_pass::_getWarpedKeyPoints(moved, extra, {factors, kAspect, {}, false});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets_[2].framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(warp_);
    glUniform1f(Location("UNIFORM_FACESNUM"), static_cast<float>(lists.faces));
    glUniform1f(Location("UNIFORM_SCALERATIO"), facelift::single_pass::ScaleRatio(factors.eyecoef));
    glUniform1f(Location("UNIFORM_RATIOASPECT"), kAspect);
    Vec2s("UNIFORM_LEFT_EYE", lists.leftEye);
    Vec2s("UNIFORM_RIGHT_EYE", lists.rightEye);
    Vec2s("UNIFORM_RADIUS", lists.radius);
    Vec2s("UNIFORM_LEFT_PTS", lists.leftPts);
    Vec2s("UNIFORM_RIGHT_PTS", lists.rightPts);
    Vec2s("UNIFORM_NOSE", lists.nose);
    Vec2s("UNIFORM_CHIN", lists.chin);
    Vec2s(facelift::kFaceStrengthsSlot, lists.faceStrengths);
    Vec2s("FACEONEPARA", facelift::single_pass::TableUniform(facelift::single_pass::faceonepara));
    Vec2s("FACETWOPARA", facelift::single_pass::TableUniform(facelift::single_pass::facetwopara));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_[0].colour);
    glUniform1i(Location("TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(grid_);
    glDrawElements(GL_TRIANGLES, indices_, GL_UNSIGNED_INT, nullptr);
    glFinish();
  }

 private:
  static constexpr float kAspect = static_cast<float>(kHeight) / kWidth;

  GLint Location(const char* name) const { return glGetUniformLocation(warp_, name); }
  void Vec2s(const char* name, const maths::vector2array& values) const {
    std::vector<float> numbers;
    for (int i = 0; i < values.Size(); ++i) {
      numbers.push_back(values[static_cast<std::size_t>(i)].x);
      numbers.push_back(values[static_cast<std::size_t>(i)].y);
    }
    glUniform2fv(Location(name), values.Size(), numbers.data());
  }
  void MakeGrid() {
    const gpu::MeshData mesh = facelift::PfaceliftingGrid();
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
  std::vector<facelift::LandmarkList> faces_ = ThreeFaces();
  bool ready_ = false;
};

void SinglePassRaw(benchmark::State& state) {
  RunRawFrames<RawSinglePass>(state);
}

// One frame each way: the two pictures agree within 2 in every channel (else the benchmark fails).
void SinglePassSamePicture(benchmark::State& state) {
  CompareWithRaw<EngineSinglePass, RawSinglePass>(state, "pfacelifting");
  state.counters["landmarks_per_face"] = static_cast<double>(ThreeFaces().front().size());
}

void BM_SinglePassLift_SamePicture(benchmark::State& state) {
  SinglePassSamePicture(state);
}
void BM_SinglePassLift_Engine(benchmark::State& state) {
  SinglePassEngine(state);
}
void BM_SinglePassLift_RawGles(benchmark::State& state) {
  SinglePassRaw(state);
}
BENCHMARK(BM_SinglePassLift_SamePicture)->Iterations(1);
BENCHMARK(BM_SinglePassLift_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SinglePassLift_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
