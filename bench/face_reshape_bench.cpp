// The face reshaper's frame on a 720 x 1280 frame with one face (the face type at its full level and
// the fuller-lips handles moved): the layer's copy of its input and the reshaper's template mesh,
// drawn by the engine through the GPU render device, beside a raw EGL/GLES program compiling the same
// materials and doing the same mesh warp (the mesh built on the CPU and uploaded every frame, then
// the copy quad and the mesh drawn into a target of the frame's size). Each iteration waits for the
// GPU (glFinish); compare real time, engine against raw.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "layer_picture_frame.h"
#include "platform/face/reshape_manager.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/virtual_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280, kSequence = 50;
constexpr const char* kCopy = "docs:facebeauty/material/identity.material";

std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 150 + (i * 31 + i / 4093) % 60);
  return pixels;
}

// A face of 106 landmarks in the middle of the frame: the contour on a lower half-ellipse, the eyes,
// nose and mouth where the reshaper's types look for them.
std::vector<maths::vector2> Landmarks() {
  const float cx = 360, cy = 560, a = 220, b = 360;
  std::vector<maths::vector2> p(106, maths::vector2(cx, cy + 80));
  for (int i = 0; i <= 32; ++i) {
    const double t = std::numbers::pi * i / 32;
    p[static_cast<std::size_t>(i)] = {static_cast<float>(cx - a * std::cos(t)),
                                      static_cast<float>(cy + b * std::sin(t))};
  }
  for (int k = 0; k < 6; ++k) {
    const double t = std::numbers::pi * k / 3;
    p[static_cast<std::size_t>(52 + k)] = {static_cast<float>(cx - 100 - 35 * std::cos(t)),
                                           static_cast<float>(cy - 40 + 15 * std::sin(t))};
    p[static_cast<std::size_t>(58 + k)] = {static_cast<float>(cx + 100 - 35 * std::cos(t)),
                                           static_cast<float>(cy - 40 + 15 * std::sin(t))};
  }
  p[46] = {cx, cy + 100};
  p[80] = {cx - 35, cy + 110};
  p[81] = {cx + 35, cy + 110};
  for (int k = 0; k < 20; ++k) {
    const double t = 2 * std::numbers::pi * k / 20;
    p[static_cast<std::size_t>(84 + k)] = {static_cast<float>(cx - 75 * std::cos(t)),
                                           static_cast<float>(cy + 210 + 25 * std::sin(t))};
  }
  return p;
}

value::Value Faces() {
  auto face = value::Table::Make();
  std::int64_t i = 0;
  for (const maths::vector2& p : Landmarks()) {
    face->rawset(++i, value::Num(p.x));
    face->rawset(++i, value::Num(p.y));
  }
  auto faces = value::Table::Make(), result = value::Table::Make();
  faces->rawset(1, value::Value(face));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

// The fuller-lips handles moved by their full offsets (template units, on the face axes).
void SetShape(face::ReshapeManager& reshaper) {
  reshaper.SetFaceReshapeStrengthWithType(140, face::ReshapeTypes::kFace);
  std::vector<std::int64_t> handles;
  std::vector<double> offsets;
  for (int column = 12; column <= 18; ++column) {
    handles.push_back(9 * face::ReshapeTemplate::kColumns + column);
    offsets.insert(offsets.end(), {0.1, -10.8});
    handles.push_back(11 * face::ReshapeTemplate::kColumns + column);
    offsets.insert(offsets.end(), {-0.1, 10.8});
  }
  reshaper.SetStretchParams(handles, {1}, offsets);
}

// --- Through the engine ---

void FaceReshapeEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  const maths::vector2 size(kWidth, kHeight);
  LayerPictureFrame layer(*device, size, kSequence, Picture());
  const auto& input = layer.input();
  auto copy = std::make_shared<render::QuadNode>();
  copy->CreateResource(kCopy, true);
  copy->SetSequence(kSequence);
  copy->render->SetRenderOrder(-1);
  copy->SetCull(false);
  copy->SetParameter(render::UniformSlot("UNIFORM_INPUT_TEXTURE"), value::Value(input));
  {
    render::VirtualNode node;
    auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        node.CreateComponent(vision::CT_CV_RECOGNITION));
    recognition->SetResult(Faces());
    recognition->SetDetectSize(size);
    face::ReshapeManager reshaper;
    if (reshaper.InitRenderNode(render::GetDefaultScene(), kSequence) != face::ReshapeManager::kOk) {
      state.SkipWithError("the reshaper's nodes could not be made");
      return;
    }
    SetShape(reshaper);
    bool drew = true;
    const auto frame = [&] {
      drew = reshaper.PreUpdateRenderNode(recognition.get()) == face::ReshapeManager::kOk &&
             reshaper.UpdateRenderNode(recognition.get(), input, kSequence) == face::ReshapeManager::kOk &&
             drew;
      layer.Draw();
    };
    frame();  // first uploads and compiles outside the timing
    for (auto _ : state) frame();
    if (!layer.drawn() || !drew) state.SkipWithError("the frame did not draw");
    reshaper.ReleaseRenderNode();
    node.Destroy();
  }
  copy->Destroy();
}

// --- The raw program ---

class RawFaceReshape {
 public:
  RawFaceReshape() : landmarks_(Landmarks()) {
    if (!context_.ready()) return;
    copy_ = RawProgram(kCopy);
    mesh_ = RawProgram(face::ReshapeManager::kMeshMaterial);
    if (!copy_ || !mesh_) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    target_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, face::ReshapeTemplate::kMeshVertices * 4 * sizeof(float), nullptr,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    const std::vector<std::uint16_t>& indices = face::ReshapeTemplate::MeshIndices();
    indexCount_ = static_cast<GLsizei>(indices.size());
    glGenBuffers(1, &meshIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    SetShape(shape_);
    strengths_[face::ReshapeTypes::kFace] = 1.0;
    ready_ = true;
  }
  ~RawFaceReshape() {
    if (!context_.MakeCurrent()) return;
    DeleteRawTarget(target_);
    DeleteRawQuad(quad_);
    glDeleteTextures(1, &picture_);
    const GLuint buffers[] = {meshVbo_, meshIbo_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &meshVao_);
    glDeleteProgram(copy_);
    glDeleteProgram(mesh_);
  }
  RawFaceReshape(const RawFaceReshape&) = delete;
  RawFaceReshape& operator=(const RawFaceReshape&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    // The mesh of this frame's face, as the reshaper builds it.
    const std::optional<face::FaceFrame> frame = face::PlaceFaceFrame(landmarks_);
    const face::ReshapeMeshPoints mesh = face::BuildMesh(*frame, shape_.Offsets());
    const face::ReshapeLenses lenses(landmarks_, strengths_);
    vertices_.clear();
    for (std::size_t v = 0; v < mesh.moved.size(); ++v) {
      const maths::vector2 from = lenses.Sample(mesh.resting[v]);
      vertices_.insert(vertices_.end(),
                       {mesh.moved[v].x * 2.0f / kWidth - 1.0f, 1.0f - mesh.moved[v].y * 2.0f / kHeight,
                        from.x / kWidth, 1.0f - from.y / kHeight});
    }
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(target_, quad_, copy_, "UNIFORM_INPUT_TEXTURE", picture_);
    glUseProgram(mesh_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glUniform1i(glGetUniformLocation(mesh_, "UNIFORM_INPUT_TEXTURE"), 0);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                    vertices_.data());
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  std::vector<maths::vector2> landmarks_;
  face::ReshapeManager shape_;  // holds the handle offsets only (no nodes)
  std::array<double, face::ReshapeTypes::kLast + 1> strengths_{};
  GLuint copy_ = 0, mesh_ = 0, picture_ = 0, meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  GLsizei indexCount_ = 0;
  RawTarget target_;
  RawQuad quad_;
  std::vector<float> vertices_;
  bool ready_ = false;
};

void BM_FaceReshapeFrame_Engine(benchmark::State& state) {
  FaceReshapeEngine(state);
}

void BM_FaceReshapeFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawFaceReshape>(state);
}

BENCHMARK(BM_FaceReshapeFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceReshapeFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
