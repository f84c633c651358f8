// The glare effect "glare" on a 1280 x 720 frame at its defaults: seven passes on 320 x 180 RGBA8
// targets with nearest filtering (shrink to grey, median across and down, the temporal filter, the
// kept frame, the binary map), one read-back of the map, the glare detector, then the background and
// the glare billboards (at most 80, shape 3) blended over it. The engine runs it on a camera of an
// engine scene; beside it a raw EGL/GLES program compiles the same materials with the device's shader
// assembler, issues the same passes and read-back, hands the map to the same detector and draws its
// billboards from a vertex buffer of its own. The two are first checked to draw the same picture.
// Each iteration waits for the GPU; compare real time.
//
// The detector alone on a 180 x 320 binary map (the quarter of a 720 x 1280 view: scattered spots of
// several sizes) beside a plain loop that flood-fills the same map's 8-connected components.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bench_runtime.h"
#include "platform/blingeffect/glare_effect.h"
#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

// A quarter of each side: 1280 / 4 = 320 and 720 / 4 = 180. The 0.25 shrink factor in SetConstants
// has to change along with these.
constexpr int kWidth = 1280, kHeight = 720, kQuarterW = 320, kQuarterH = 180;
// A named array because it is also passed as a template argument, which a string literal cannot
// be.
constexpr char kGlare[] = "glare";
constexpr const char* kMaterials = "comm:documents/material/";

// The upper area limit scales with the map: 320 x 180 and 180 x 320 both hold 57600 pixels, so
// both detectors here get 57600 / 64 = 900.
blingeffect::GlareEffectConfig DefaultConfig(float width, float height) {
  blingeffect::GlareEffectConfig config;
  config.SetFrameWidth(width);
  config.SetFrameHeight(height);
  config.SetMaxBlingSize(50);
  config.SetMinBlingSize(25);
  config.SetMaxBlingNum(80);
  config.SetMinDetectionArea(3);
  config.SetMaxDetectionArea(width * height / 64);
  return config;
}

// Returns 0 both when the file cannot be read and when it does not decode, so the caller has one
// value to test. The caller owns the texture.
GLuint FileTexture(const std::string& path) {
  const std::optional<std::vector<uint8_t>> bytes =
      gpu::ReadFileBytes(gpu::CurrentRuntimePathResolver()(path));
  if (!bytes) return 0;
  const std::optional<gpu::Image> image = gpu::DecodeImage(*bytes, 4, path);
  return image ? RawTexture(image->width, image->height, image->pixels.data()) : 0;
}

// Owns its context and every GL name made in it, hence no copies. Construction can stop early, so
// ready() has to be checked before Frame(). The median, temporal and binary passes alternate
// between quarter_[0] and quarter_[1], while quarter_[2] carries the filtered map from one frame
// to the next.
class RawGlare {
 public:
  RawGlare() : detector_(DefaultConfig(kQuarterW, kQuarterH)) {
    if (!context_.ready()) return;
    const gpu::PathResolver resolve = gpu::CurrentRuntimePathResolver();
    blit_ = RawProgram(kPictureBlit, resolve);
    // Same order as the Program enum, whose values index programs_: entry 3, for example, must be
    // the material run as kBinary.
    const char* names[] = {"glare/downsample",  "median",    "glare/temporal_filter",
                           "glare/gray2binary", "imageblit", "glare/glare_blend"};
    for (std::size_t i = 0; i < programs_.size(); ++i) {
      programs_[i] = RawProgram(std::string(kMaterials) + names[i] + ".material", resolve);
      if (!programs_[i]) return;
    }
    if (!blit_) return;
    // A bound attribute location takes effect only at the next link, so the blend program is
    // linked a second time. Detect() feeds the second texture coordinate through this location.
    // Relinking also resets the program's uniforms, so SetConstants() has to come later.
    glBindAttribLocation(programs_[kBlend], gpu::kAttributeTexcoord1, "ATTRIBUTE_TEXCOORD1");
    glLinkProgram(programs_[kBlend]);
    shape_ = FileTexture("eddc:internal_fodder/glare/Bling3.png");
    lut_ = FileTexture("comm:documents/make_up/lut/white.png");
    if (!shape_ || !lut_) return;
    // The blend shader's mask sampler gets a single zero texel, with MASK_VALID set to 0.
    const std::vector<std::uint8_t> empty(4, 0);
    mask_ = RawTexture(1, 1, empty.data());
    // GL takes the first uploaded row as the bottom one, so the picture's rows are handed over in
    // that order.
    picture_ = RawTexture(kWidth, kHeight, BottomUp(PatternPicture(kWidth, kHeight), kWidth, kHeight).data());
    scene_ = MakeRawTarget(kWidth, kHeight);
    output_ = MakeRawTarget(kWidth, kHeight);
    // Filtering is a property of the texture, not of the pass, and each of the three is sampled by
    // some later pass, so all are set.
    for (RawTarget& t : quarter_) {
      t = MakeRawTarget(kQuarterW, kQuarterH);
      glBindTexture(GL_TEXTURE_2D, t.colour);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    quad_ = MakeRawQuad();
    glGenVertexArrays(1, &mesh_vao_);
    glGenBuffers(4, mesh_buffers_.data());
    SetConstants();
    ready_ = true;
  }
  // Deletes act on the current context, hence MakeCurrent() first. This also runs after a
  // constructor that returned early; GL ignores deletion of the name 0, which the handles start
  // with.
  ~RawGlare() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : quarter_) DeleteRawTarget(t);
    DeleteRawTarget(scene_);
    DeleteRawTarget(output_);
    DeleteRawQuad(quad_);
    glDeleteBuffers(4, mesh_buffers_.data());
    glDeleteVertexArrays(1, &mesh_vao_);
    for (GLuint t : {picture_, shape_, lut_, mask_}) glDeleteTextures(1, &t);
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteProgram(blit_);
  }
  RawGlare(const RawGlare&) = delete;
  RawGlare& operator=(const RawGlare&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(output_); }

  // With write_ = 0 and read_ = 1 at the start, the shrink lands in 0, the median across in 1, the
  // median down in 0, the temporal filter in 1 and the binary map in 0. Five swaps are an odd
  // number, so the next frame starts with the two roles exchanged; no pass relies on what the pair
  // held before.
  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);  // the camera's rendering
    Pass(kDownsample, quarter_[write_], {{"TEXTURE_DIFFUSE", scene_.colour}});
    Swap();
    // glUniform acts on the program in use, so the median program is selected before its step is
    // set, although Pass() selects it again. The step stays in the program, so each direction must
    // set its own.
    Use(kMedian);
    glUniform2f(At(kMedian, "_Step"), 1, 0);
    Pass(kMedian, quarter_[write_], {{"_MainTex", quarter_[read_].colour}});
    Swap();
    Use(kMedian);
    glUniform2f(At(kMedian, "_Step"), 0, 1);
    Pass(kMedian, quarter_[write_], {{"_MainTex", quarter_[read_].colour}});
    Swap();
    // Taken by name before the next Swap(), after which read_ points at the filtered map instead.
    const GLuint median = quarter_[read_].colour;
    // FRAME_II is the filtered map kept from the previous frame. The first frame has none, so the
    // median stands in for both inputs.
    Pass(kTemporal, quarter_[write_],
         {{"FRAME_III", median}, {"FRAME_II", first_ ? median : quarter_[kLast].colour}});
    first_ = false;
    Swap();
    const GLuint filtered = quarter_[read_].colour;
    // The copy must follow the temporal pass, which still reads the previous frame's map from this
    // target. What is kept is the filtered result, so it feeds into the next frame's filtering.
    Pass(kCopy, quarter_[kLast], {{"TEXTURE_DIFFUSE", filtered}});
    Pass(kBinary, quarter_[write_], {{"TEXTURE_DIFFUSE", filtered}});
    Swap();
    // Has to come before the output is begun: it binds the map's framebuffer and sets glares_,
    // which decides the draw below.
    Detect(quarter_[read_]);
    // Begin() and Draw() rather than two passes, because the billboards go onto the same target
    // and must not clear the background.
    Begin(output_);
    Draw(kCopy, {{"TEXTURE_DIFFUSE", scene_.colour}});
    if (glares_ > 0) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      Bind(kBlend, {{"TEXTURE_DIFFUSE", shape_},
                    {"TEXTURE_GLOSSINESS", scene_.colour},
                    {"_LutMap", lut_},
                    {"MaskTex", mask_}});
      glBindVertexArray(mesh_vao_);
      // Six vertices, two triangles, for each billboard: 80 glares draw 480 vertices.
      glDrawArrays(GL_TRIANGLES, 0, glares_ * 6);
      // Blending is context state; left on, it would also apply to the next frame's filter passes,
      // which have to write their values unmixed.
      glDisable(GL_BLEND);
    }
    // Blocks until the GPU has finished, so the frame's drawing falls inside the timed iteration.
    glFinish();
  }

 private:
  // Indexes programs_ and must match the constructor's list of names. kPrograms is the count, so
  // it stays last.
  enum Program { kDownsample, kMedian, kTemporal, kBinary, kCopy, kBlend, kPrograms };
  // Outside the 0 and 1 that Swap() exchanges, so the ping-pong passes cannot overwrite the kept
  // frame.
  static constexpr std::size_t kLast = 2;

  void Swap() { std::swap(read_, write_); }
  // Gives -1 for a uniform the linked program does not use, and glUniform ignores that location.
  // This lets SetConstants() set the shared names on every program without asking which ones have
  // them.
  GLint At(Program program, const char* name) const { return glGetUniformLocation(programs_[program], name); }
  void Use(Program program) { glUseProgram(programs_[program]); }
  // Uniform values live in the program object, so setting them once after the last link serves
  // every frame.
  void SetConstants() {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int p = 0; p < kPrograms; ++p) {
      Use(static_cast<Program>(p));
      glUniformMatrix4fv(At(static_cast<Program>(p), "MATRIX_MVP"), 1, GL_FALSE, identity);
      glUniform2f(At(static_cast<Program>(p), "PIXEL_SIZE"), 1.0f / kWidth, 1.0f / kHeight);
    }
    Use(kDownsample);
    glUniform2f(At(kDownsample, "DOWNSAMPLE_FACTOR"), 0.25f, 0.25f);
    glUniform1f(At(kDownsample, "OUT_TYPE"), 1);
    Use(kMedian);
    glUniform2f(At(kMedian, "_MainSize"), kWidth, kHeight);
    Use(kTemporal);
    glUniform3f(At(kTemporal, "WEIGHTS"), 0, 0.5f, 0.5f);
    Use(kBinary);
    // The threshold of 130 on the 8-bit scale, about 0.51 in the 0 to 1 range in which shaders
    // read RGBA8 texels.
    glUniform1f(At(kBinary, "THRESHOLD"), 130.0f / 255.0f);
    Use(kBlend);
    glUniform1f(At(kBlend, "OPACITY"), 1);
    glUniform1f(At(kBlend, "_ColorMode"), 0);
    glUniform3f(At(kBlend, "COLOR_RANGEA"), 1, 1, 1);
    glUniform3f(At(kBlend, "COLOR_RANGEB"), 1, 1, 1);
    glUniform1f(At(kBlend, "_BlendMode"), 0);
    glUniform1f(At(kBlend, "MASK_VALID"), 0);
  }
  void Begin(const RawTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Texture units follow the list order from 0, so the four blend textures take units 0 to 3 and
  // each sampler is pointed at its own.
  void Bind(Program program, std::initializer_list<std::pair<const char*, GLuint>> textures) {
    Use(program);
    GLint unit = 0;
    for (const auto& [name, texture] : textures) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
      glBindTexture(GL_TEXTURE_2D, texture);
      glUniform1i(At(program, name), unit++);
    }
  }
  void Draw(Program program, std::initializer_list<std::pair<const char*, GLuint>> textures) {
    Bind(program, textures);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // The target must not be among the textures, since sampling the texture being drawn to is
  // undefined in GL. Frame() keeps to this because write_ and read_ differ and neither becomes
  // kLast.
  void Pass(Program program, const RawTarget& target,
            std::initializer_list<std::pair<const char*, GLuint>> textures) {
    Begin(target);
    Draw(program, textures);
  }
  // The map read back (rows from the top, as the device reads), the detector, its billboards uploaded.
  void Detect(const RawTarget& map) {
    auto stream = std::make_shared<tamrixcore::PixelStream>();
    stream->size = {static_cast<float>(map.width), static_cast<float>(map.height)};
    // Four bytes a pixel: 320 x 180 x 4 = 230400. Rows of four-byte pixels also meet GL's default
    // pack alignment, so no padding is written between them.
    stream->pixels.resize(static_cast<std::size_t>(map.width) * map.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glReadPixels(0, 0, map.width, map.height, GL_RGBA, GL_UNSIGNED_BYTE, stream->pixels.data());
    const std::size_t row = static_cast<std::size_t>(map.width) * 4;
    // glReadPixels delivers the bottom row first. Rows are exchanged from the outside in: for 180
    // rows, 0 with 179 through 89 with 90.
    for (int top = 0, bottom = map.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(stream->pixels.begin() + top * row, stream->pixels.begin() + (top + 1) * row,
                       stream->pixels.begin() + bottom * row);
    const tamrixcore::VertexStreamPtr vertices = detector_.GetSmoothBlingBillboard(stream);
    // No vertices means zero glares, so Frame() skips the draw and the buffers keep older data
    // unused.
    glares_ = vertices ? detector_.GetBlingNum() : 0;
    if (!vertices) return;
    glBindVertexArray(mesh_vao_);
    const std::pair<tamrixcore::VertexAttribute, GLuint> attributes[] = {
        {tamrixcore::ATTRIBUTE_POSITION, gpu::kAttributePosition},
        {tamrixcore::ATTRIBUTE_COORDNATE0, gpu::kAttributeTexcoord0},
        {tamrixcore::ATTRIBUTE_COORDNATE1, gpu::kAttributeTexcoord1},
        {tamrixcore::ATTRIBUTE_COORDNATE2, gpu::kAttributeTexcoord2}};
    // One buffer for each attribute. glVertexAttribPointer records the buffer bound at that moment
    // in the vertex array, so the bind has to come first. The data is respecified each time
    // because its size follows the number of glares.
    for (std::size_t i = 0; i < 4; ++i) {
      const auto* a = vertices->Find(attributes[i].first);
      glBindBuffer(GL_ARRAY_BUFFER, mesh_buffers_[i]);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(a->data.size() * sizeof(float)), a->data.data(),
                   GL_DYNAMIC_DRAW);
      glEnableVertexAttribArray(attributes[i].second);
      // Reads three floats for the position and two for each coordinate; the stride comes from the
      // stream's own component count, so extra components are stepped over.
      glVertexAttribPointer(attributes[i].second, i == 0 ? 3 : 2, GL_FLOAT, GL_FALSE,
                            static_cast<GLsizei>(a->components * sizeof(float)), nullptr);
    }
    // No array is enabled for the colour in this vertex array, so every vertex takes this constant
    // white.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
  }

  RawGlesContext context_;  // first: current while the rest is made
  blingeffect::GlareEffect detector_;
  GLuint blit_ = 0, picture_ = 0, shape_ = 0, lut_ = 0, mask_ = 0;
  std::array<GLuint, kPrograms> programs_{};
  RawTarget scene_, output_;
  std::array<RawTarget, 3> quarter_;
  // Must start as 0 and 1 in either order: Swap() only exchanges them, so they stay distinct and
  // clear of kLast.
  std::size_t write_ = 0, read_ = 1;
  bool first_ = true;
  RawQuad quad_;
  GLuint mesh_vao_ = 0;
  std::array<GLuint, 4> mesh_buffers_{};
  int glares_ = 0;
  bool ready_ = false;
};

void BM_Glare_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kGlare, kWidth, kHeight>, RawGlare>(state, kGlare);
}
void BM_Glare_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kGlare, kWidth, kHeight>>(state);
}
void BM_Glare_RawGles(benchmark::State& state) {
  RunRawFrames<RawGlare>(state);
}

// A 180 x 320 map: squares of 2 to 7 pixels every 12 pixels, sides cycling, and a few large blobs.
tamrixcore::PixelStreamPtr SpotMap() {
  constexpr int kW = 180, kH = 320;
  auto map = std::make_shared<tamrixcore::PixelStream>();
  map->size = {kW, kH};
  map->pixels.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
  int n = 0;
  // Gives 26 rows of 15 squares, 390 in all. The largest side, 7, in a step of 12 leaves a gap of
  // 5 pixels, so no two squares join into one component.
  for (int y = 2; y + 8 < kH; y += 12)
    for (int x = 2; x + 8 < kW; x += 12, ++n) {
      // Sides run 2, 3, 4, 5, 6, 7 and repeat; the areas, 4 to 49, lie between the detector's
      // limits of 3 and 900. A row has 15 squares, so the next one starts at n = 15 with side 5.
      const int side = 2 + n % 6;
      for (int j = y; j < y + side; ++j)
        for (int i = x; i < x + side; ++i)
          std::fill_n(map->pixels.begin() + (static_cast<std::ptrdiff_t>(j) * kW + i) * 4, 4, 255);
    }
  return map;
}

void BM_GlareDetector_Map180x320(benchmark::State& state) {
  const tamrixcore::PixelStreamPtr map = SpotMap();
  blingeffect::GlareEffect detector(DefaultConfig(180, 320));
  for (auto _ : state) benchmark::DoNotOptimize(detector.GetSmoothBlingBillboard(map));
  // Reads the count left by the last timed call.
  state.counters["glares"] = detector.GetBlingNum();
}

// The plain loop: every white pixel's 8-connected component flood-filled with a stack, its area kept.
void BM_GlareDetector_PlainFloodFill(benchmark::State& state) {
  const tamrixcore::PixelStreamPtr map = SpotMap();
  const int width = 180, height = 320;
  std::vector<std::uint8_t> seen;
  std::vector<int> stack, areas;
  for (auto _ : state) {
    // Clearing the marks is part of the timed work, but the vectors live outside the loop, so
    // later iterations reuse their memory.
    seen.assign(static_cast<std::size_t>(width) * height, 0);
    areas.clear();
    for (int start = 0; start < width * height; ++start) {
      // Looks at the first channel only; SpotMap() writes all four alike, as 0 or 255.
      if (seen[start] || map->pixels[static_cast<std::size_t>(start) * 4] < 128) continue;
      seen[start] = 1;
      stack.assign(1, start);
      int area = 0;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        ++area;
        const int x = at % width, y = at / width;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Must precede the index: at x = 0, y = 5 the left neighbour would give 5 * 180 - 1 =
            // 899, which is the last pixel of row 4.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int next = ny * width + nx;
            if (seen[next] || map->pixels[static_cast<std::size_t>(next) * 4] < 128) continue;
            // Marked when pushed, not when popped. Several neighbours can reach the same pixel,
            // and a late mark would stack it and count its area more than once.
            seen[next] = 1;
            stack.push_back(next);
          }
      }
      areas.push_back(area);
    }
    benchmark::DoNotOptimize(areas.data());
  }
  // The areas of the last iteration, one for each component: 390 for this map.
  state.counters["spots"] = static_cast<double>(areas.size());
}

// A check of the pictures rather than a timing, so it runs once.
BENCHMARK(BM_Glare_SamePicture)->Iterations(1);
// Time spent waiting for the GPU may not show up as CPU time, so the two frame benchmarks are
// measured by the wall clock. The detector pair below works on the CPU alone and keeps the
// default.
BENCHMARK(BM_Glare_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Glare_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GlareDetector_Map180x320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlareDetector_PlainFloodFill)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::bench
