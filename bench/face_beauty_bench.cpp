// Face beauty's frame on a 720 x 1280 frame with one face: FaceBeauty's passes and the face items
// drawn by the engine through the GPU render device (clarity and whitening, the half-size copy and
// its two blurs, then the output quad and the face-item mesh by a layer camera of the frame's size),
// beside a raw EGL/GLES program compiling the same materials with the device's shader assembler and
// drawing the same passes into targets of the same sizes. Each iteration waits for the GPU
// (glFinish); compare real time, engine against raw.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "beauty/face_beauty.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "layer_picture_frame.h"
#include "platform/face/face_item_mesh.h"
#include "platform/gpu/image.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/template/facedefined.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

// Draws one beauty frame in two ways, through FaceBeauty with a layer camera and through direct
// GLES calls, and times both. Picture and Landmarks feed both sides. The engine side receives the
// landmarks as a recognition result and the strengths by type number, while RawFaceBeauty turns
// the landmarks into a vertex buffer when it is built and writes the strengths as literals in
// Frame. A change to a strength on one side therefore has to be repeated on the other, or the two
// times no longer describe the same work.
constexpr int kWidth = 720, kHeight = 1280, kSequence = 50;
// kScale sizes the landmarks around the frame's centre. kOffset is the blur's step in texels of
// the half-size targets; Frame divides it by their width or height.
constexpr double kScale = 1.0, kOffset = 2.8958829;
const std::string kMaterials = "docs:facebeauty/material/";

std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
  // Alpha is 255 and colours stay within 150 to 209: the first pixel is 150, 181, 152, 255. The i
  // / 4093 term shifts the pattern slowly; without it the values would repeat every 60 bytes, and
  // as a row is 2880 bytes, all rows would be equal.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 150 + (i * 31 + i / 4093) % 60);
  return pixels;
}

// The template's landmarks on the frame, in pixels.
std::vector<maths::vector2> Landmarks() {
  const auto& points = sticker::facedefined::Template().faceTexPoints;
  std::vector<maths::vector2> out;
  // Template point (324, 300) lands on the frame's centre (360, 640), and at scale 1 a point 100
  // to its right lands at (460, 640). The template must hold an x and a y for each of the
  // kFaceItemVertices points.
  for (int n = 0; n < face::kFaceItemVertices; ++n)
    out.emplace_back(static_cast<float>((points[2 * n] - 324) * kScale + kWidth / 2.0),
                     static_cast<float>((points[2 * n + 1] - 300) * kScale + kHeight / 2.0));
  return out;
}

// Nests the result as result[cvFace][1], the first face, which is a flat list counted from 1:
// point 0 sits at keys 1 and 2, point 1 at keys 3 and 4.
value::Value Faces() {
  auto face = value::Table::Make();
  const std::vector<maths::vector2> points = Landmarks();
  for (std::size_t n = 0; n < points.size(); ++n) {
    face->rawset(static_cast<std::int64_t>(2 * n + 1), value::Num(points[n].x));
    face->rawset(static_cast<std::int64_t>(2 * n + 2), value::Num(points[n].y));
  }
  auto faces = value::Table::Make(), result = value::Table::Make();
  faces->rawset(1, value::Value(face));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

// The position in the array is the type number. Frame's uniforms use the same values: the first
// five for the face items, then 0.3 for clarity and 0.5 for whitening.
void SetStrengths(beauty::FaceBeauty& beauty) {
  const double strengths[7] = {0.6, 0.8, 0.7, 0.7, 0.5, 0.3, 0.5};
  for (int type = 0; type < 7; ++type) beauty.SetBeautyStrength(type, strengths[type]);
}

// --- Through the engine ---

void FaceBeautyEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  const maths::vector2 size(kWidth, kHeight);
  LayerPictureFrame layer(*device, size, kSequence, Picture());
  const auto& input = layer.input();
  {
    beauty::FaceBeauty beauty;
    beauty.Create(kSequence, nullptr);
    // The recognition result is set by hand and once, so no detector runs and every frame sees the
    // same face. The detect size equals the frame size because the landmarks are already in frame
    // pixels.
    beauty.recognition()->SetResult(Faces());
    beauty.recognition()->SetDetectSize(size);
    SetStrengths(beauty);
    // Update runs only when PreUpdate agrees, but the layer is drawn either way.
    const auto frame = [&] {
      if (beauty.PreUpdate(0.03)) beauty.Update(kSequence, input);
      layer.Draw();
    };
    frame();  // first uploads and compiles outside the timing
    for (auto _ : state) frame();
    // Checked after the loop, so that a run which drew no picture ends as an error and not as a
    // very fast time.
    if (!layer.drawn() || !beauty.need_brisquel_items) state.SkipWithError("the frame did not draw");
    beauty.Destroy();
  }
}

// --- The raw program ---

class RawFaceBeauty {
 public:
  // Any failed step returns early with ready_ still false; it becomes true only on the last line.
  // Names not yet made stay 0, which the GL delete calls ignore, so the destructor can also clean
  // up a half-built object.
  RawFaceBeauty() {
    if (!context_.ready()) return;
    clearWhiten_ = RawProgram(kMaterials + "clear_whiten.material");
    identity_ = RawProgram(kMaterials + "identity.material");
    box_ = RawProgram(kMaterials + "box_blur.material");
    items_ = RawProgram(kMaterials + "face_items.material");
    if (!clearWhiten_ || !identity_ || !box_ || !items_) return;
    // The order of this list fixes the indices Frame uses: 0 clarity lookup, 1 whitening lookup, 2
    // highlight mask, 3 face mask, 4 eye mask, 5 teeth lookup.
    for (const char* path : {beauty::kClearLookupPath, beauty::kWhitenLookupPath, beauty::kHighlightMaskPath,
                             beauty::kFaceMaskPath, beauty::kEyeMaskPath, beauty::kTeethLookupPath}) {
      const GLuint image = Image(path);
      if (!image) return;
      images_.push_back(image);
    }
    picture_ = Texture(kWidth, kHeight, Picture().data());
    // Target 0 takes the clarity and whitening result, 1 its half-size copy at 360 x 640, 2 and 3
    // the two blur directions, and 4 the final layer.
    const int sizes[5][2] = {{kWidth, kHeight},
                             {kWidth / 2, kHeight / 2},
                             {kWidth / 2, kHeight / 2},
                             {kWidth / 2, kHeight / 2},
                             {kWidth, kHeight}};
    for (int i = 0; i < 5; ++i) targets_[static_cast<std::size_t>(i)] = Target(sizes[i][0], sizes[i][1]);
    // Four strip vertices of x, y, z, u, v that cover the whole clip space.
    const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    quadVao_ = Vertices(quad, sizeof(quad), &quadVbo_);
    std::vector<float> mesh;
    const std::vector<float>& uv = face::FaceItemTexCoords();
    const std::vector<maths::vector2> points = Landmarks();
    // Pixels become clip coordinates, with y turned over because pixel rows count downwards: (0,
    // 0) gives (-1, 1) and the centre (360, 640) gives (0, 0).
    for (std::size_t i = 0; i < points.size(); ++i)
      mesh.insert(mesh.end(),
                  {static_cast<float>(points[i].x * 2.0 / kWidth - 1.0),
                   static_cast<float>(1.0 - points[i].y * 2.0 / kHeight), 0.0f, uv[2 * i], uv[2 * i + 1]});
    meshVao_ = Vertices(mesh.data(), static_cast<GLsizeiptr>(mesh.size() * sizeof(float)), &meshVbo_);
    const std::vector<std::uint16_t>& indices = face::FaceItemIndices();
    indexCount_ = static_cast<GLsizei>(indices.size());
    glGenBuffers(1, &meshIbo_);
    // The element buffer binding is stored in the bound vertex array. meshVao_ is still bound from
    // the Vertices call above, so Frame needs to bind only that array to get the indices too.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // No vertex array enables a colour attribute, so every vertex reads this constant white. It is
    // context state and needs setting only once.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    ready_ = true;
  }
  // The delete calls act on the current context, so it is made current first; if that fails,
  // nothing is deleted here.
  ~RawFaceBeauty() {
    if (!context_.MakeCurrent()) return;
    for (const Fbo& t : targets_) {
      glDeleteFramebuffers(1, &t.framebuffer);
      glDeleteTextures(1, &t.colour);
    }
    glDeleteTextures(static_cast<GLsizei>(images_.size()), images_.data());
    glDeleteTextures(1, &picture_);
    const GLuint buffers[] = {quadVbo_, meshVbo_, meshIbo_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {quadVao_, meshVao_};
    glDeleteVertexArrays(2, arrays);
    for (GLuint program : {clearWhiten_, identity_, box_, items_}) glDeleteProgram(program);
  }
  // A copy would hold the same GL names and delete them a second time.
  RawFaceBeauty(const RawFaceBeauty&) = delete;
  RawFaceBeauty& operator=(const RawFaceBeauty&) = delete;
  bool ready() const { return ready_; }

  // Each pass reads what an earlier one wrote: 0 feeds 1, 1 feeds 2, 2 feeds 3, and the layer in 4
  // reads 0, 1 and 3. The passes can't be reordered without sampling the previous frame's
  // contents.
  void Frame() {
    const float hw = kWidth / 2.0f, hh = kHeight / 2.0f;
    Begin(0, clearWhiten_, true);
    Sampler(clearWhiten_, "UNIFORM_INPUT_TEXTURE", 0, picture_);
    Sampler(clearWhiten_, "UNIFORM_CLEAR_LUT_TEXTURE", 1, images_[0]);
    Sampler(clearWhiten_, "UNIFORM_WHITEN_LUT_TEXTURE", 2, images_[1]);
    glUniform1f(glGetUniformLocation(clearWhiten_, "UNIFORM_CLEAR_INTENSITY"), 0.3f);
    glUniform1f(glGetUniformLocation(clearWhiten_, "UNIFORM_WHITEN_INTENSITY"), 0.5f);
    DrawQuad();
    Begin(1, identity_, true);
    Sampler(identity_, "UNIFORM_INPUT_TEXTURE", 0, targets_[0].colour);
    DrawQuad();
    // The vertical pass comes first with a step of 2.8958829 / 640, about 0.0045, then the
    // horizontal one with 2.8958829 / 360, about 0.0080.
    Blur(2, targets_[1].colour, 0, static_cast<float>(kOffset / hh));
    Blur(3, targets_[2].colour, static_cast<float>(kOffset / hw), 0);
    // The layer: the clear/whiten result, then the face items over it.
    Begin(4, identity_, true);
    Sampler(identity_, "UNIFORM_INPUT_TEXTURE", 0, targets_[0].colour);
    DrawQuad();
    // Only the program changes here. Calling Begin with a clear would wipe the quad just drawn
    // into target 4, which the mesh has to cover.
    glUseProgram(items_);
    Sampler(items_, "UNIFORM_INPUT_TEXTURE", 0, targets_[0].colour);
    Sampler(items_, "UNIFORM_SCALED_TEXTURE", 1, targets_[1].colour);
    Sampler(items_, "UNIFORM_BLUR_TEXTURE", 2, targets_[3].colour);
    Sampler(items_, "UNIFORM_HIGHLIGHT_MASK_TEXTURE", 3, images_[2]);
    Sampler(items_, "UNIFORM_FACE_MASK_TEXTURE", 4, images_[3]);
    Sampler(items_, "UNIFORM_EYE_MASK_TEXTURE", 5, images_[4]);
    Sampler(items_, "UNIFORM_TEETH_LUT_TEXTURE", 6, images_[5]);
    const std::pair<const char*, float> strengths[] = {{"UNIFORM_HIGHLIGHT_STRENGTH", 0.6f},
                                                       {"UNIFORM_BRIGHT_EYE_STRENGTH", 0.8f},
                                                       {"UNIFORM_NASOLABIAL_STRENGTH", 0.7f},
                                                       {"UNIFORM_EYEBAG_STRENGTH", 0.7f},
                                                       {"UNIFORM_WHITEN_TEETH_STRENGTH", 0.5f}};
    for (const auto& [name, value] : strengths) glUniform1f(glGetUniformLocation(items_, name), value);
    glBindVertexArray(meshVao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
  }

 private:
  struct Fbo {
    GLuint framebuffer = 0, colour = 0;
    int width = 0, height = 0;
  };
  // Null pixels allocate storage without filling it, as Target does. The linear minifying filter
  // is required because no mipmaps are made, and the default filter would leave the texture
  // incomplete. Clamping makes blur samples beyond the border repeat the edge texel.
  static GLuint Texture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
  }
  // An image file as an RGBA texture, or 0.
  static GLuint Image(const char* path) {
    auto image = gpu::LoadImageFile(gpu::CurrentRuntimePathResolver()(path));
    if (!image) return 0;
    std::vector<std::uint8_t> rgba;
    // Steps one source pixel at a time. A single-channel value of 90 becomes 90, 90, 90, 255; with
    // three or four channels the first three are kept, and a source alpha is replaced by 255.
    for (std::size_t i = 0; i < image->pixels.size(); i += static_cast<std::size_t>(image->channels)) {
      for (int c = 0; c < 3; ++c)
        rgba.push_back(image->pixels[i + static_cast<std::size_t>(c % image->channels)]);
      rgba.push_back(255);
    }
    return Texture(image->width, image->height, rgba.data());
  }
  static Fbo Target(int width, int height) {
    Fbo t;
    t.width = width;
    t.height = height;
    t.colour = Texture(width, height, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    return t;
  }
  // Expects five floats per vertex, position then texture coordinate, so the stride is 20 bytes
  // and the coordinate starts at byte 12. The new vertex array is left bound, which the
  // constructor relies on for the index buffer.
  static GLuint Vertices(const float* data, GLsizeiptr bytes, GLuint* buffer) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, buffer);
    glBindBuffer(GL_ARRAY_BUFFER, *buffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    return vao;
  }
  // The viewport is set for each pass because the targets differ in size. The program is made
  // current here, so uniforms must be set after this call.
  void Begin(int target, GLuint program, bool clear) {
    const Fbo& t = targets_[static_cast<std::size_t>(target)];
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
    if (clear) {
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glUseProgram(program);
  }
  // glUniform1i writes to the current program, so the program passed in must already be in use.
  static void Sampler(GLuint program, const char* name, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, name), unit);
  }
  // Binds its own vertex array each time, since the previous frame ends with the mesh's array
  // bound.
  void DrawQuad() {
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // One call blurs along one axis, with the other offset 0. Both offsets are written every time
  // because a program keeps its uniforms between draws, and the second pass would otherwise
  // inherit the first one's.
  void Blur(int target, GLuint input, float width_offset, float height_offset) {
    Begin(target, box_, true);
    Sampler(box_, "UNIFORM_INPUT_TEXTURE", 0, input);
    glUniform1f(glGetUniformLocation(box_, "UNIFORM_TEXEL_WIDTH_OFFSET"), width_offset);
    glUniform1f(glGetUniformLocation(box_, "UNIFORM_TEXEL_HEIGHT_OFFSET"), height_offset);
    DrawQuad();
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint clearWhiten_ = 0, identity_ = 0, box_ = 0, items_ = 0, picture_ = 0;
  std::vector<GLuint> images_;
  GLuint quadVao_ = 0, quadVbo_ = 0, meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  GLsizei indexCount_ = 0;
  std::array<Fbo, 5> targets_{};
  bool ready_ = false;
};

void BM_FaceBeautyFrame_Engine(benchmark::State& state) {
  FaceBeautyEngine(state);
}

void BM_FaceBeautyFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawFaceBeauty>(state);
}

// Wall time is used because the thread's CPU time does not include work done on the GPU.
BENCHMARK(BM_FaceBeautyFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceBeautyFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
