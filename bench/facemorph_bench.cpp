// The face morph's benchmarks. One face-morph transition frame at 720 x 1280 (two pictures of that size whose
// faces differ by a homography): the renderer MorphRendererV2 updating the face library's warp, the two warp
// filters and the morph pass, drawn by the engine through the GPU render device, beside a raw EGL/GLES
// program compiling the same materials and drawing the same meshes into three targets of the same
// size (the warp of each picture, then the morph mesh, its 169 vertices rebuilt on the CPU and
// uploaded every frame). Each iteration waits for the GPU (glFinish); compare real time, engine
// against raw.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <vector>

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/face_morph.h"
#include "avatar/facemorph/morph_renderer_v2.h"
#include "avatar/facemorph/morph_timeline.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/face/tolmi/face_morph.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

namespace fm = avatar::facemorph;

constexpr int kWidth = 720, kHeight = 1280;

std::vector<std::uint8_t> Picture(int seed) {
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
  // Every fourth byte is alpha, fixed at 255; the others run from 90 to 209. The seed changes the
  // multiplier, so seeds 1 and 2 give different patterns: with seed 1, byte 5000 is 90 + (160000 +
  // 1) % 120 = 131.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 90 + (i * (31 + seed) + i / 4093) % 120);
  return pixels;
}

// The template face (tests/data/facemorph/template_points.txt) in a 720 x 1280 picture; the second
// face is the first under a small homography.
std::vector<float> SourceFace() {
  std::ifstream in(GLIMMORA_TEST_DATA_DIR "/facemorph/template_points.txt");
  std::vector<float> values;
  float v = 0;
  while (in >> v) values.push_back(v);
  std::vector<float> face;
  // The scaling below reads up to index 339, so a missing or short file gives an empty face. Both
  // the engine benchmark and the raw program test for that before they draw.
  if (values.size() < 340) return face;
  for (std::size_t k = 0; k < 129; ++k) {
    // Values 338 and 339 are the template's extent in x and y. A point at half that extent lands
    // at (360, 640). The result is 129 points as 258 floats, x before y.
    face.push_back(values[2 * k] * kWidth / values[338]);
    face.push_back(values[2 * k + 1] * kHeight / values[339]);
  }
  return face;
}

std::vector<float> TargetFace(const std::vector<float>& source) {
  // Indexed column first, so h[2] holds the translation: x' = 1.06x + 0.03y - 12 and y' = -0.02x +
  // 0.97y + 20. The point (360, 640) moves to (388.8, 633.6). The bottom row stays 0, 0, 1.
  maths::Matrix33 h(1.0f);
  h[0][0] = 1.06f, h[1][0] = 0.03f, h[2][0] = -12.0f;
  h[0][1] = -0.02f, h[1][1] = 0.97f, h[2][1] = 20.0f;
  return face::tolmi::ApplyHomography(h, source);
}

// The moments of the timed frames: inside the transition from 1000 to 4000.
double Moment(std::int64_t frame) {
  // Runs from 1100 to 3890 in steps of 10, then starts again: frame 279 gives 3890 and frame 280
  // gives 1100. Both ends of the transition stay out of the timed range.
  return 1100.0 + static_cast<double>(frame % 280) * 10.0;
}

// --- Through the engine ---

void FaceMorphEngine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  render::SetDefaultSceneName("glimmoraScene");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  tamrixcore::Engine& engine = rt->Get<tamrixcore::Engine>();
  engine.GetFramework().SetResolution({kWidth, kHeight});
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  rt->Get<host::BridgeModule>().Register(bridge);
  const std::vector<float> source = SourceFace(), target = TargetFace(source);
  if (source.empty()) {
    state.SkipWithError("the template face could not be read");
    return;
  }
  // The ids 1 and 2 serve as map keys, as picture seeds and as the list given to InitMorph, so the
  // three uses must agree. The raw program takes the same seeds as slot + 1.
  for (int picture : {1, 2}) {
    auto stream = std::make_shared<tamrixcore::PixelStream>();
    stream->size = maths::vector2(kWidth, kHeight);
    stream->pixels = Picture(picture);
    bridge->ai.morphPictures[picture] = stream;
    const std::vector<float>& face = picture == 1 ? source : target;
    bridge->ai.morphLandmarks[picture] = host::Numbers(face.begin(), face.end());
  }
  {
    // The inner block ends the renderer's life before the render device is uninstalled below.
    fm::MorphRendererV2 renderer(rt->Get<host::BridgeModule>(), 3000, 1000);
    renderer.SetFboSize({kWidth, kHeight});
    // A show of 1000, a transition of 3000 and a show of 1000 put the transition between 1000 and
    // 4000, where Moment picks its times. The raw program's kBoundaries repeats these sums.
    renderer.InitMorph(std::vector<std::int64_t>{1, 2}, std::vector<double>{1000, 1000},
                       std::vector<double>{3000});
    // One whole frame: the renderer sets up the state for time t, the framework draws it, and
    // Finish waits so that the GPU's work counts in the iteration.
    const auto frame = [&](double t) {
      renderer.Update(t);
      engine.GetFramework().Draw();
      device->Finish();
    };
    frame(0);
    frame(1000);  // the warp reset, compiles and uploads outside the timing
    frame(1050);
    std::int64_t n = 0;
    for (auto _ : state) frame(Moment(n++));
    // Looks at the last frame only, and the counters below are likewise that one frame's figures,
    // not totals over the run.
    if (!gpu->LastFrameDrawn()) state.SkipWithError("the frame did not draw");
    const gpu::DeviceStats& stats = gpu->LastFrameStats();
    state.counters["draws"] = static_cast<double>(stats.draws);
    state.counters["passes"] = static_cast<double>(stats.full_screen_passes);
    state.counters["clears"] = static_cast<double>(stats.clears);
    renderer.ReleaseResource();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

// --- The raw program ---

class RawFaceMorph {
 public:
  // Members are built in declaration order, so the context is current and source_ is filled before
  // target_ is computed from it. Each early return leaves ready_ false.
  RawFaceMorph() : source_(SourceFace()), target_(TargetFace(source_)) {
    if (!context_.ready() || source_.empty()) return;
    morphProgram_ = RawProgram(fm::MorphPass::kMaterial);
    warpProgram_ = RawProgram(fm::WarpFilter::kMaterial);
    if (!morphProgram_ || !warpProgram_) return;
    for (int slot = 0; slot < 2; ++slot) {
      pictures_[slot] = RawTexture(kWidth, kHeight, Picture(slot + 1).data());
      warps_[slot] = MakeRawTarget(kWidth, kHeight);
    }
    output_ = MakeRawTarget(kWidth, kHeight);
    // The morph mesh: position, source and target coordinates, two floats each.
    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    // Reserves storage without filling it: six floats, 24 bytes, per mesh vertex. Frame writes
    // into it with glBufferSubData, which cannot grow the buffer, so the vertex list must not
    // exceed this count.
    glBufferData(GL_ARRAY_BUFFER, fm::defined::NUM_DELAUNAY_POINTS * 6 * sizeof(float), nullptr,
                 GL_DYNAMIC_DRAW);
    const GLuint locations[] = {gpu::kAttributePosition, gpu::kAttributeTexcoord0, 5};
    for (int a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(locations[a]);
      // Attributes start at bytes 0, 8 and 16 of each 24-byte vertex. The call also records the
      // buffer bound to GL_ARRAY_BUFFER, so meshVbo_ must be bound by now.
      glVertexAttribPointer(locations[a], 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<std::size_t>(2 * a) * sizeof(float)));
    }
    const auto& table = fm::defined::DELAUNAY_INDICE_WITH_MOUTH();
    glGenBuffers(1, &meshIbo_);
    // The element buffer binding belongs to the bound vertex array. Made while meshVao_ is bound,
    // it comes back with that array in Frame, which never binds an index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(table.size() * sizeof(std::uint16_t)),
                 table.data(), GL_STATIC_DRAW);
    // The warp quad: a strip over the whole target.
    const float quad[] = {1, 1, 1, 1, -1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0};
    // Corners are numbered round the quad, while a strip needs them zigzag: 0, 1, 3 and 1, 3, 2
    // cover it. The plain order 0, 1, 2, 3 would overlap on the left and leave a gap on the right.
    const std::uint16_t strip[] = {0, 1, 3, 2};
    glGenVertexArrays(1, &quadVao_);
    // Must come before the quad's index buffer is bound, or that binding would replace the mesh's
    // indices in meshVao_.
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glGenBuffers(1, &quadIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(strip), strip, GL_STATIC_DRAW);
    morph_.SetSize(kWidth, kHeight);
    // The two faces never change, so one Reset is enough; Frame then only moves the progress with
    // Update.
    morph_.Reset(source_, target_);
    ready_ = true;
  }
  ~RawFaceMorph() {
    // The deletions need this object's context to be current, so they are skipped if it cannot be
    // made so. After an early return in the constructor the names are still 0, which the glDelete
    // calls ignore.
    if (!context_.MakeCurrent()) return;
    for (int slot = 0; slot < 2; ++slot) {
      DeleteRawTarget(warps_[slot]);
      glDeleteTextures(1, &pictures_[slot]);
    }
    DeleteRawTarget(output_);
    const GLuint buffers[] = {meshVbo_, meshIbo_, quadVbo_, quadIbo_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {meshVao_, quadVao_};
    glDeleteVertexArrays(2, arrays);
    glDeleteProgram(morphProgram_);
    glDeleteProgram(warpProgram_);
  }
  // The object owns its GL names; a copy would delete them a second time.
  RawFaceMorph(const RawFaceMorph&) = delete;
  RawFaceMorph& operator=(const RawFaceMorph&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    const double p = fm::TransitionProgress(kBoundaries, 1, Moment(frame_++));
    // Takes the progress before easing, and must precede the reads of the warped points here and
    // of the homographies further down, which belong to this moment.
    morph_.Update(static_cast<float>(p));
    const std::array<std::vector<float>, 2> warped = {morph_.GetWarppedSrcPoints(),
                                                      morph_.GetWarppedDstPoints()};
    // The eased progress drives both the mix of vertex positions and the shader's ALPHA, so shape
    // and colour move together.
    const float alpha = static_cast<float>(fm::EaseProgress(p));
    vertices_.clear();
    const std::vector<maths::vector2> a = fm::defined::DelaunayPoints(warped[0], kWidth, kHeight);
    const std::vector<maths::vector2> b = fm::defined::DelaunayPoints(warped[1], kWidth, kHeight);
    // Entry v of both lists is the same mesh point, seen in each picture's warped face; the loop
    // stops at the shorter list.
    for (std::size_t v = 0; v < a.size() && v < b.size(); ++v) {
      const maths::vector2 pa = fm::defined::DevicePosition(a[v], kWidth, kHeight);
      const maths::vector2 pb = fm::defined::DevicePosition(b[v], kWidth, kHeight);
      const maths::vector2 ua = fm::defined::TextureCoordinate(a[v], kWidth, kHeight);
      const maths::vector2 ub = fm::defined::TextureCoordinate(b[v], kWidth, kHeight);
      // Only the position is mixed: with alpha 0.25, x values of -0.2 and 0.2 give -0.1. Each
      // vertex keeps separate coordinates for the two warp outputs, so the shader can sample both
      // at matching features.
      const maths::vector2 position = pa * (1.0f - alpha) + pb * alpha;
      // The order must match the attribute offsets set in the constructor: position, source,
      // target.
      vertices_.insert(vertices_.end(), {position.x, position.y, ua.x, ua.y, ub.x, ub.y});
    }
    // All three targets have the same size, so one viewport serves every pass.
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The morph of the warp outputs (what they held after the frame before), then the two warps.
    glBindFramebuffer(GL_FRAMEBUFFER, output_.framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(morphProgram_);
    for (int slot = 0; slot < 2; ++slot) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
      glBindTexture(GL_TEXTURE_2D, warps_[slot].colour);
      // The sampler uniform takes the unit's number, 0 or 1, not the texture's name.
      glUniform1i(glGetUniformLocation(morphProgram_, slot == 0 ? "TEXTURE0" : "TEXTURE1"), slot);
    }
    glUniform1f(glGetUniformLocation(morphProgram_, "ALPHA"), alpha);
    glBindVertexArray(meshVao_);
    // Binding a vertex array does not restore GL_ARRAY_BUFFER. Without this line the first upload
    // would go into the quad's buffer, which the constructor left bound.
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                    vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(fm::defined::kDelaunayIndexCount), GL_UNSIGNED_SHORT,
                   nullptr);
    glUseProgram(warpProgram_);
    glBindVertexArray(quadVao_);
    // In slot order: the first picture is warped by the homography, the second by the inverse one.
    const std::array<maths::Matrix33, 2> matrices = {morph_.GetInterHomographyMat(),
                                                     morph_.GetInverseInterHomographyMat()};
    for (int slot = 0; slot < 2; ++slot) {
      glBindFramebuffer(GL_FRAMEBUFFER, warps_[slot].framebuffer);
      glClear(GL_COLOR_BUFFER_BIT);
      // The morph pass left unit 1 active. Going back to unit 0 also lets the picture replace the
      // warp output bound there, which would otherwise be sampled while it is drawn into.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, pictures_[slot]);
      glUniform1i(glGetUniformLocation(warpProgram_, "TEXTURE0"), 0);
      glUniformMatrix3fv(glGetUniformLocation(warpProgram_, "HOMOGRAPHYMAT"), 1, GL_FALSE,
                         &matrices[slot][0][0]);
      glUniform1f(glGetUniformLocation(warpProgram_, "WIDTH"), kWidth);
      glUniform1f(glGetUniformLocation(warpProgram_, "HEIGHT"), kHeight);
      glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, nullptr);
    }
    glFinish();
  }

 private:
  // Running sums of the engine's timeline: 0, + 1000, + 3000, + 1000. Change them together with
  // the InitMorph durations, or the two benchmarks draw different moments.
  static constexpr double kBoundaries[] = {0, 1000, 4000, 5000};
  RawGlesContext context_;  // first: current while the rest is made
  std::vector<float> source_, target_;
  face::tolmi::FaceMorph morph_;
  GLuint morphProgram_ = 0, warpProgram_ = 0, meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0, quadVao_ = 0,
         quadVbo_ = 0, quadIbo_ = 0;
  std::array<GLuint, 2> pictures_{};
  std::array<RawTarget, 2> warps_;
  RawTarget output_;
  std::vector<float> vertices_;
  std::int64_t frame_ = 0;
  bool ready_ = false;
};

void BM_FaceMorphTransitionFrame_Engine(benchmark::State& state) {
  FaceMorphEngine(state);
}

void BM_FaceMorphTransitionFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawFaceMorph>(state);
}

// --- A timeline through the module beside the same calls on the renderer ---
// A three-picture DoMorph and 100 Update calls across its shows and transitions (no draw), through
// FaceMorph and straight on MorphRendererV2.

struct TimelineRuntime {
  TimelineRuntime() {
    Composed(rt);
    render::SetDefaultSceneName("glimmoraScene");
    bridge = std::make_shared<host::RecordingDovrapp>();
    rt->Get<host::BridgeModule>().Register(bridge);
    const std::vector<float> face = SourceFace();
    for (int picture : {1, 2, 3}) {
      auto stream = std::make_shared<tamrixcore::PixelStream>();
      stream->size = maths::vector2(64, 64);
      // Fills all four channels, alpha included, with one value: 40, 80 or 120. Nothing is drawn
      // here, so small flat pictures will do.
      stream->pixels.assign(64 * 64 * 4, static_cast<std::uint8_t>(40 * picture));
      bridge->ai.morphPictures[picture] = stream;
      bridge->ai.morphLandmarks[picture] = host::Numbers(face.begin(), face.end());
    }
  }
  runtime::OwnedRuntime rt;
  std::shared_ptr<host::RecordingDovrapp> bridge;
};

const std::vector<std::int64_t> kPictures = {1, 2, 3};
// Three shows need two transitions between them. The boundaries fall at 0, 1000, 4000, 5000, 8000
// and 9000.
const std::vector<double> kShows = {1000, 1000, 1000}, kTransitions = {3000, 3000};

void BM_FaceMorphTimeline_Module(benchmark::State& state) {
  TimelineRuntime timeline;
  fm::FaceMorph& morph = timeline.rt->Get<fm::FaceMorph>();
  morph.InitRenderer(3000, 1000);
  morph.SetFboSize({64, 64});
  // DoMorph is inside the timed loop, so every iteration sets up the timeline again and starts
  // from time 0.
  for (auto _ : state) {
    benchmark::DoNotOptimize(morph.DoMorph(kPictures, kShows, kTransitions));
    // Times 0 to 9900 in steps of 100: the first 90 calls cover the timeline and the last ten fall
    // at or past its end at 9000.
    for (int i = 0; i < 100; ++i) morph.Update(i * 100.0);
  }
  morph.ReleaseResource();
}

void BM_FaceMorphTimeline_Renderer(benchmark::State& state) {
  TimelineRuntime timeline;
  // Takes the same two numbers as InitRenderer in the module benchmark, so the difference between
  // the two is the cost of going through the module. Declared after timeline, it is destroyed
  // before the runtime whose bridge module it was given.
  fm::MorphRendererV2 renderer(timeline.rt->Get<host::BridgeModule>(), 3000, 1000);
  renderer.SetFboSize({64, 64});
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.InitMorph(kPictures, kShows, kTransitions));
    for (int i = 0; i < 100; ++i) renderer.Update(i * 100.0);
  }
  renderer.ReleaseResource();
}

BENCHMARK(BM_FaceMorphTimeline_Module)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceMorphTimeline_Renderer)->Unit(benchmark::kMicrosecond);

// Real time is needed because the thread spends part of each frame waiting for the GPU, which CPU
// time can leave out.
BENCHMARK(BM_FaceMorphTransitionFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceMorphTransitionFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
