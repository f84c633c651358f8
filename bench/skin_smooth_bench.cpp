// Skin smoothing's seven passes on a 720 x 1280 frame with one face: SkinSmooth's chain drawn by the
// engine through the GPU render device (the six off-screen passes and the blend by a layer camera of
// the frame's size), beside a raw EGL/GLES program compiling the same materials with the device's
// shader assembler and drawing the same passes into targets of the same sizes: the face-mask mesh at
// a quarter, the selective blurs at a half, the skin map and box blurs at a quarter, the blend at
// full size. Each iteration waits for the GPU (glFinish); compare real time, engine against raw.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "beauty/face_mask_vertices.h"
#include "beauty/passes/defined.h"
#include "beauty/skin_smooth.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "layer_picture_frame.h"
#include "platform/gpu/gles_device_state.h"
#include "platform/gpu/image.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/material_text/material_definition.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

// Both halves draw the same synthetic picture and face, so only the way the passes are issued
// differs. The engine half hands Faces() to SkinSmooth as a recognition result, then updates and
// draws through LayerPictureFrame. The raw half builds its GL objects once in a constructor, and
// Frame() replays passes 0 to 6 in order, since later passes sample the colour textures of earlier
// targets. Settings such as the 0.8 strength are written separately in each half and have to be
// changed together.
constexpr int kWidth = 720, kHeight = 1280, kSequence = 50;
const std::string kMaterials = "docs:skinsmooth/material/";

// Opaque RGBA noise: each fourth byte is 255, the others lie between 150 and 209. Bytes 0 to 3
// come out as 150, 181, 152, 255. A row is 2880 bytes, a multiple of 60, so without the i / 4093
// term all rows would be identical.
std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 150 + (i * 31 + i / 4093) % 60);
  return pixels;
}

// One face: 106 landmarks on a circle round the frame's centre, 23 forehead points above it.
value::Value Faces() {
  auto face = value::Table::Make(), forehead = value::Table::Make();
  // Flat table with 1-based keys, x at 2n - 1 and y at 2n, so 106 points fill keys 1 to 212. Point
  // 53 is at angle pi, pixel (160, 640); point 106 closes the circle at (560, 640).
  for (int n = 1; n <= 106; ++n) {
    const double a = 2 * std::numbers::pi * n / 106;
    face->rawset(2 * n - 1, value::Num(kWidth / 2.0 + 200 * std::cos(a)));
    face->rawset(2 * n, value::Num(kHeight / 2.0 + 250 * std::sin(a)));
  }
  // Here k starts at 0, hence keys 2k + 1 and 2k + 2. Dividing by 22 puts both ends of the arc
  // among the 23 points: (560, 540) at k = 0, the top (360, 290) at k = 11, (160, 540) at k = 22.
  for (int k = 0; k < 23; ++k) {
    const double a = std::numbers::pi * k / 22;
    forehead->rawset(2 * k + 1, value::Num(kWidth / 2.0 + 200 * std::cos(a)));
    forehead->rawset(2 * k + 2, value::Num(kHeight / 2.0 - 100 - 250 * std::sin(a)));
  }
  // The result is nested: component id, then face number from 1, then the flat coordinate table.
  // Landmarks and forehead both sit at index 1, so they describe the same face.
  auto faces = value::Table::Make(), foreheads = value::Table::Make(), result = value::Table::Make();
  faces->rawset(1, value::Value(face));
  foreheads->rawset(1, value::Value(forehead));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvForeheadDetection),
                 value::Value(foreheads));
  return value::Value(result);
}

// --- Through the engine ---

void SkinSmoothEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  const maths::vector2 size(kWidth, kHeight);
  LayerPictureFrame layer(*device, size, kSequence, Picture());
  const auto& input = layer.input();
  {
    // Lives in an inner block so that it is gone before the layer whose input it is given, and
    // before the runtime.
    beauty::SkinSmooth smooth;
    smooth.Create(kSequence, nullptr);
    smooth.recognition()->SetResult(Faces());
    // The detect size equals the frame size, so the landmarks of Faces() are already in frame
    // pixels.
    smooth.recognition()->SetDetectSize(size);
    // Must match UNIFORM_SMOOTH_INTENSITY in RawSkinSmooth::Frame.
    smooth.SetSkinSmoothStrength(0.8);
    smooth.Update(0.03, kSequence, input);
    layer.Draw();  // first uploads and compiles outside the timing
    for (auto _ : state) {
      smooth.Update(0.03, kSequence, input);
      layer.Draw();
    }
    // Checked once after the loop, so a run that drew nothing is reported as an error and not as a
    // very fast time.
    if (!layer.drawn()) state.SkipWithError("the frame did not draw");
    smooth.Destroy();
  }
}

// --- The raw program ---

GLuint ProgramOf(const std::string& name) {
  return RawProgram(kMaterials + name + ".material");
}

// Owns all GL objects of the raw half. The constructor returns early on any failure and leaves
// ready_ false; Frame() relies on everything built there, so it may run only when ready() is true.
class RawSkinSmooth {
 public:
  RawSkinSmooth() {
    if (!context_.ready()) return;
    mask_ = ProgramOf("facemask");
    selective_ = ProgramOf("selective_blur_by_facemask_uniform_sample");
    skin_ = ProgramOf("highpass_skin_detection");
    box_ = ProgramOf("boxblur_uniform_sample");
    blend_ = ProgramOf("skin_smooth_blend");
    auto image =
        gpu::LoadImageFile(gpu::CurrentRuntimePathResolver()(std::string(beauty::defined::kFaceMaskImage)));
    // Checked together before any texture or target is made; programs that did link are still
    // deleted by the destructor.
    if (!mask_ || !selective_ || !skin_ || !box_ || !blend_ || !image) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    std::vector<std::uint8_t> rgba;
    // Expands the image to RGBA. The modulo repeats a single grey channel into red, green and
    // blue; with three or four channels it takes the first three, and alpha is always 255.
    for (std::size_t i = 0; i < image->pixels.size(); i += static_cast<std::size_t>(image->channels)) {
      for (int c = 0; c < 3; ++c)
        rgba.push_back(image->pixels[i + static_cast<std::size_t>(c % image->channels)]);
      rgba.push_back(255);
    }
    maskImage_ = RawTexture(image->width, image->height, rgba.data());
    // Indexed by pass number, the same numbers Frame() passes to Begin: quarter is 180 x 320, half
    // is 360 x 640.
    const int sizes[7][2] = {{kWidth / 4, kHeight / 4}, {kWidth / 2, kHeight / 2}, {kWidth / 2, kHeight / 2},
                             {kWidth / 4, kHeight / 4}, {kWidth / 4, kHeight / 4}, {kWidth / 4, kHeight / 4},
                             {kWidth, kHeight}};
    for (int i = 0; i < 7; ++i)
      targets_[static_cast<std::size_t>(i)] = MakeRawTarget(sizes[i][0], sizes[i][1]);
    quad_ = MakeRawQuad();
    // The face-mask mesh: positions from the face, texture coordinates and triangles of the table.
    const auto positions = beauty::FaceMaskVertices(Faces(), {kWidth, kHeight});
    if (!positions) return;
    std::vector<float> mesh;
    const std::vector<float>& uv = beauty::defined::STANDARD_FACE_MASK_TEX_COORD();
    // Five floats per vertex: x, y, 0, u, v. The attribute pointers below depend on this layout,
    // with a stride of 20 bytes and the texture coordinates at byte 12.
    for (int i = 0; i < beauty::defined::VERTEX_NUM; ++i) {
      const auto k = static_cast<std::size_t>(i);
      mesh.insert(mesh.end(), {(*positions)[k].x, (*positions)[k].y, 0.0f, uv[2 * k], uv[2 * k + 1]});
    }
    // Narrowed to 16 bits to match GL_UNSIGNED_SHORT in Frame(); change both together.
    std::vector<std::uint16_t> indices(beauty::defined::TRIANGLE_INDICES().begin(),
                                       beauty::defined::TRIANGLE_INDICES().end());
    indexCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(float)), mesh.data(),
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &meshIbo_);
    // The element buffer binding is stored in the vertex array, so meshVao_ must still be bound
    // here. Frame() then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // The mesh has no colour array, so the shader reads this constant white. It is context state,
    // not part of the vertex array, which is why setting it once is enough.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    ready_ = true;
  }
  ~RawSkinSmooth() {
    // GL deletes act on the current context, so without it nothing may be deleted. After an early
    // return many names are still 0, which the glDelete calls ignore.
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    DeleteRawQuad(quad_);
    const GLuint textures[] = {picture_, maskImage_};
    glDeleteTextures(2, textures);
    const GLuint buffers[] = {meshVbo_, meshIbo_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &meshVao_);
    for (GLuint program : {mask_, selective_, skin_, box_, blend_}) glDeleteProgram(program);
  }
  // A copy would delete the same GL names a second time.
  RawSkinSmooth(const RawSkinSmooth&) = delete;
  RawSkinSmooth& operator=(const RawSkinSmooth&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    // Half and quarter sizes turn blur distances in texels into texture coordinates: 1.5f / hh is
    // 1.5 / 640, about 0.0023.
    const float hw = kWidth / 2.0f, hh = kHeight / 2.0f, qw = kWidth / 4.0f, qh = kHeight / 4.0f;
    // The only pass cleared to a non-zero alpha: pixels the mesh does not cover keep 0.2 in the
    // mask that passes 1, 2 and 6 sample.
    Begin(0, mask_, 0.2f);
    Sampler(mask_, "UNIFORM_INPUT_TEXTURE", 0, maskImage_);
    glUniform1f(glGetUniformLocation(mask_, "UNIFORM_FACE_NUM"), 1.0f);
    glBindVertexArray(meshVao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    // Vertical into target 1, then horizontal from target 1 into target 2, which the skin map and
    // the blend both read.
    Selective(1, picture_, 0, 1.5f / hh, 0, 2.0f / hh);
    Selective(2, targets_[1].colour, 1.5f / hw, 0, 2.0f / hw, 0);
    Begin(3, skin_, 0);
    Sampler(skin_, "UNIFORM_INPUT_TEXTURE", 0, picture_);
    Sampler(skin_, "UNIFORM_BLUR_TEXTURE", 1, targets_[2].colour);
    for (const char* name : {"UNIFORM_MAX_RESR", "UNIFORM_MAX_RESG", "UNIFORM_MAX_RESB"})
      glUniform1f(glGetUniformLocation(skin_, name), 0.3824f);
    glUniform1f(glGetUniformLocation(skin_, "UNIFORM_MIN_RSG"), 0.0294f);
    glUniform1f(glGetUniformLocation(skin_, "UNIFORM_MIN_RSB"), 0.0f);
    glUniform1f(glGetUniformLocation(skin_, "UNIFORM_MAGNIFY_RATIO"), 50.0f);
    glUniform3f(glGetUniformLocation(skin_, "UNIFORM_MEAN_COLOR"), 0.6531f, 0.49f, 0.4078f);
    DrawQuad();
    // The skin map is blurred the same way, down into target 4 and across into target 5, with
    // steps in quarter-size texels.
    Box(4, targets_[3].colour, 0, 1.5f / qh, 0, 2.0f / qh);
    Box(5, targets_[4].colour, 1.5f / qw, 0, 2.0f / qw, 0);
    // Needs the untouched picture and targets 2, 5 and 0, so it has to come last.
    Begin(6, blend_, 0);
    Sampler(blend_, "UNIFORM_INPUT_TEXTURE", 0, picture_);
    Sampler(blend_, "UNIFORM_BLUR_TEXTURE", 1, targets_[2].colour);
    Sampler(blend_, "UNIFORM_VAR_SKIN_MASK_TEXTURE", 2, targets_[5].colour);
    Sampler(blend_, "UNIFORM_FACEMASK_TEXTURE", 3, targets_[0].colour);
    glUniform1f(glGetUniformLocation(blend_, "UNIFORM_VARIANCE_TOLERANCE"), 0.15f);
    glUniform1f(glGetUniformLocation(blend_, "UNIFORM_SMOOTH_INTENSITY"), 0.8f);
    glUniform1f(glGetUniformLocation(blend_, "UNIFORM_FACE_NUM"), 1.0f);
    DrawQuad();
    glFinish();
  }

 private:
  // Starts a pass. The viewport is set each time because target sizes differ, and the program is
  // made current here, so uniforms must be set after this call.
  void Begin(int target, GLuint program, float alpha) {
    const RawTarget& t = targets_[static_cast<std::size_t>(target)];
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
    glClearColor(0, 0, 0, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
  }
  // The program must already be current, since glUniform1i writes to the current one. Each sampler
  // of a pass needs its own unit, or a later texture would replace an earlier one.
  static void Sampler(GLuint program, const char* name, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, name), unit);
  }
  // Rebinds the quad each time because the mask pass leaves meshVao_ bound.
  void DrawQuad() {
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Directional(GLuint program, float bx, float by, float sx, float sy) {
    glUniform2f(glGetUniformLocation(program, "UNIFORM_PIXEL_BASE_OFFSET"), bx, by);
    glUniform2f(glGetUniformLocation(program, "UNIFORM_PIXEL_STRIDE"), sx, sy);
  }
  // Always samples the face mask in target 0, so pass 0 must have run, and the target may be
  // neither 0 nor the one whose colour is the input.
  void Selective(int target, GLuint input, float bx, float by, float sx, float sy) {
    Begin(target, selective_, 0);
    Sampler(selective_, "UNIFORM_INPUT_TEXTURE", 0, input);
    Sampler(selective_, "UNIFORM_FACEMASK_TEXTURE", 1, targets_[0].colour);
    glUniform1f(glGetUniformLocation(selective_, "UNIFORM_MAX_DISTANCE"), 0.7078f);
    Directional(selective_, bx, by, sx, sy);
    DrawQuad();
  }
  void Box(int target, GLuint input, float bx, float by, float sx, float sy) {
    Begin(target, box_, 0);
    Sampler(box_, "UNIFORM_INPUT_TEXTURE", 0, input);
    Directional(box_, bx, by, sx, sy);
    DrawQuad();
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint mask_ = 0, selective_ = 0, skin_ = 0, box_ = 0, blend_ = 0, picture_ = 0, maskImage_ = 0;
  RawQuad quad_;
  GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  GLsizei indexCount_ = 0;
  std::array<RawTarget, 7> targets_{};
  bool ready_ = false;
};

void BM_SkinSmoothPasses_Engine(benchmark::State& state) {
  SkinSmoothEngine(state);
}

void BM_SkinSmoothPasses_RawGles(benchmark::State& state) {
  RunRawFrames<RawSkinSmooth>(state);
}

// Real time is used because glFinish waits for the GPU, and that wait need not show up as CPU
// time.
BENCHMARK(BM_SkinSmoothPasses_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkinSmoothPasses_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
