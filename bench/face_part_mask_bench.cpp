// What the GPU face-part segmentation stand-in costs: the seven part masks (eyes, brows, nose, mouth,
// full face) of three faces in a 360 x 640 detection image, measured side by side with a raw GLES
// program filling the same parts' outlines (as triangle fans from their mean points) into a 360 x
// 640 target. Run with --benchmark_repetitions and --benchmark_enable_random_interleaving and compare
// medians:
//
//   BM_FacePartMasks_StandIn  every iteration the faces move by a pixel (two results fed in turn), and
//                             each of seven segmentation components draws its part's mask for faces 1,
//                             2 and 3 (GetMask): 21 masks painted into their textures on the CPU;
//   BM_FacePartMasks_RawGles  the same 21 outlines filled by the GPU device's context into one target,
//                             finished (glFinish) every iteration.
//
// Stand-in / raw is what drawing the masks on the CPU costs over the GPU's fill of the same shapes.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench_runtime.h"
#include "platform/gpu/gles_device_state.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/face_part_estimate.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "raw_gles.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

constexpr int kWidth = 360, kHeight = 640, kFaces = 3;
using G = GPUSegmentComponent;
constexpr std::array<int, 7> kParts = {
    G::cvGPU_Mask_Left_Eye, G::cvGPU_Mask_Right_Eye, G::cvGPU_Mask_Left_Brow, G::cvGPU_Mask_Right_Brow,
    G::cvGPU_Mask_Nose,     G::cvGPU_Mask_Mouth,     G::cvGPU_Mask_FullFace};

// Face f (0 to 2): a level face about (110 f + 55, 300), landmarks on a grid with the eye corners
// level and the outer lip line an ellipse (as the segmentation tests' face), moved by `shift`.
std::vector<maths::vector2> Face(int f, float shift) {
  std::vector<maths::vector2> p(106);
  const maths::vector2 at(110.0f * static_cast<float>(f) - 90.0f + shift, 150.0f);
  for (int n = 0; n < 106; ++n)
    p[n] = at + maths::vector2(100.0f + 10.0f * static_cast<float>(n % 10),
                               100.0f + 10.0f * static_cast<float>(n / 10));
  p[52] = at + maths::vector2(150, 250), p[55] = at + maths::vector2(190, 250);
  p[58] = at + maths::vector2(210, 250), p[61] = at + maths::vector2(250, 250);
  for (int k = 0; k < 12; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
    p[84 + k] = at + maths::vector2(150.0f + 30.0f * std::cos(a), 200.0f + 12.0f * std::sin(a));
  }
  return p;
}

value::Value Result(float shift) {
  value::TablePtr faces = value::Table::Make();
  for (int f = 0; f < kFaces; ++f) {
    value::TablePtr points = value::Table::Make();
    std::int64_t at = 1;
    for (const maths::vector2& p : Face(f, shift)) {
      points->rawset(value::Int(at++), value::Num(p.x));
      points->rawset(value::Int(at++), value::Num(p.y));
    }
    faces->rawset(value::Int(f + 1), value::Value(points));
  }
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

void BM_FacePartMasks_StandIn(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  bench::Composed(owned);
  auto scene = tamrixcore::Scene::Make("face parts");
  std::vector<std::shared_ptr<RecognitionComponent>> recognitions;
  std::vector<std::shared_ptr<G>> segments;
  for (int part : kParts) {
    const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    recognitions.push_back(
        std::dynamic_pointer_cast<RecognitionComponent>(node->CreateComponent(CT_CV_RECOGNITION)));
    segments.push_back(std::dynamic_pointer_cast<G>(node->CreateComponent(CT_GPU_SEGMENT)));
    segments.back()->Awake();
    segments.back()->SetKind(part);
  }
  const value::Value results[2] = {Result(0.0f), Result(1.0f)};
  std::int64_t frame = 0, covered = 0;
  for (auto _ : state) {
    for (const auto& recognition : recognitions) recognition->SetResult(results[frame % 2]);
    for (const auto& segment : segments)
      for (int face = 1; face <= kFaces; ++face) {
        segment->FaceID = face;
        auto mask = std::dynamic_pointer_cast<tamrixcore::TextureEntity>(segment->GetMask());
        covered += mask ? mask->Pixels()[mask->Pixels().size() / 2 + 3] : 0;
      }
    ++frame;
  }
  benchmark::DoNotOptimize(covered);
  state.counters["masks"] = static_cast<double>(kParts.size() * kFaces);
  scene->Release();
}
BENCHMARK(BM_FacePartMasks_StandIn)->Unit(benchmark::kMicrosecond);

constexpr const char* kFillVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position.x / 180.0 - 1.0, 1.0 - position.y / 320.0, 0.0, 1.0); }
)";
constexpr const char* kFillFragment = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = vec4(1.0); }
)";

// The 21 outlines as triangle fans from their mean points, in detection pixels.
std::vector<float> Fans(float shift, std::vector<std::pair<GLint, GLsizei>>& ranges) {
  std::vector<float> vertices;
  for (int f = 0; f < kFaces; ++f) {
    const std::vector<maths::vector2> landmarks = Face(f, shift);
    for (int part : kParts) {
      const std::optional<FacePartEstimate> estimate = EstimateFacePart(part, landmarks, 0.0f);
      if (!estimate) continue;
      const GLint first = static_cast<GLint>(vertices.size() / 2);
      const maths::vector2 centre = estimate->position + estimate->pivot;
      vertices.insert(vertices.end(), {centre.x, centre.y});
      for (const maths::vector2& p : estimate->outline)
        vertices.insert(vertices.end(), {estimate->position.x + p.x, estimate->position.y + p.y});
      const maths::vector2 close = estimate->position + estimate->outline.front();
      vertices.insert(vertices.end(), {close.x, close.y});
      ranges.emplace_back(first, static_cast<GLsizei>(vertices.size() / 2) - first);
    }
  }
  return vertices;
}

void BM_FacePartMasks_RawGles(benchmark::State& state) {
  bench::RawGlesContext context;
  if (!context.ready()) {
    state.SkipWithError("no EGL surfaceless context");
    return;
  }
  const GLuint vertex = bench::RawShader(GL_VERTEX_SHADER, kFillVertex);
  const GLuint fragment = bench::RawShader(GL_FRAGMENT_SHADER, kFillFragment);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  const bench::RawTarget target = bench::MakeRawTarget(kWidth, kHeight);
  std::vector<std::pair<GLint, GLsizei>> ranges[2];
  const std::vector<float> fans[2] = {Fans(0.0f, ranges[0]), Fans(1.0f, ranges[1])};
  GLuint buffers[2], arrays[2];
  glGenBuffers(2, buffers);
  glGenVertexArrays(2, arrays);
  for (int i = 0; i < 2; ++i) {
    glBindVertexArray(arrays[i]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fans[i].size() * sizeof(float)), fans[i].data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, kWidth, kHeight);
  glUseProgram(program);
  std::int64_t frame = 0;
  for (auto _ : state) {
    const int i = static_cast<int>(frame++ % 2);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindVertexArray(arrays[i]);
    for (const auto& [first, count] : ranges[i]) glDrawArrays(GL_TRIANGLE_FAN, first, count);
    glFinish();
  }
  state.counters["masks"] = static_cast<double>(ranges[0].size());
  glDeleteVertexArrays(2, arrays);
  glDeleteBuffers(2, buffers);
  bench::DeleteRawTarget(target);
  glDeleteProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
}
BENCHMARK(BM_FacePartMasks_RawGles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::vision
