// The video template's per-frame work at 720 x 1280: three phone mask sequences (channels R, G and B
// of one mask frame), each writing its frame record's 11 x 11 grid into its mesh, setting its five
// uniforms and drawing once, beside a raw GLES program making the same uploads (121 vertices of half
// floats a sequence) and draws with a program of the same material; measured side by side in one run
// (run with --benchmark_repetitions and --benchmark_enable_random_interleaving, compare medians).
// The ratio engine / raw is the figure (goal: within 1.15); SamePicture checks both draw alike.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <glm/gtc/packing.hpp>

#include "bench_runtime.h"
#include "core/global_flags.h"
#include "engine/scene/scene_manager_extension.h"
#include "host_target.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/mask_sequence.h"

namespace glimmora::bench {
namespace {

using templates::wemba::MaskSequenceBase;
namespace keypoints = templates::keypoints;

constexpr int kWidth = 720, kHeight = 1280, kFrames = 30, kSequences = 3;
// The index into this list is the sequence number s, and the raw program's MASK_CHANNEL vector
// follows the same order, so s = 1 means green on both sides.
constexpr const char* kChannels[kSequences] = {"R", "G", "B"};

// Sequence s's frame f: a rectangle drifting across the view.
std::shared_ptr<keypoints::squareinfo> Record(int s, int f) {
  auto frame =
      std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(kWidth, kHeight));
  // Neighbouring rectangles overlap: at frame 0 the first spans y 100 to 500 and the second starts
  // at 400. The last one at f = 29 starts at x = 556 and reaches 866, past the right edge of 720.
  const double x = 40.0 + 200.0 * s + 4.0 * f, y = 100.0 + 300.0 * s + 2.0 * f;
  frame->PushSquare(x, y, x + 300, y + 20, x - 10, y + 400, x + 310, y + 380);
  return frame;
}

// The mask frame: three bands, red, green and blue, across the view.
std::vector<std::uint8_t> MaskPixels() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Multiplying before dividing keeps the band within 0 to 2: rows 0 to 426 give 0, 427 to 853
      // give 1, and 854 to 1279 give 2. Dividing by kHeight / 3 = 426 instead would give 3 for the
      // last two rows.
      const int band = y * 3 / kHeight;
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(band == 0 ? 255 : 0),
                                   static_cast<std::uint8_t>(band == 1 ? 255 : 0),
                                   static_cast<std::uint8_t>(band == 2 ? 255 : 0), 255});
    }
  return pixels;
}

std::vector<std::uint8_t> Picture(int s) {
  std::vector<std::uint8_t> pixels(256 * 256 * 4);
  // A row is 256 * 4 = 1024 bytes, so i >> 10 is the row number. The factor 7 + s gives each
  // sequence its own pattern, and the cast keeps the low eight bits.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>((i * (7 + s)) ^ (i >> 10));
  // Every fourth byte is alpha; it is made opaque so that the pattern never reaches the picture's
  // transparency.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

class EngineMasks {
 public:
  explicit EngineMasks(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    core::SetFlag("_PLATFORM_ANDROID", value::Bool(true));
    core::SetFlag("_PLATFORM_WINDOWS", value::Value());
    bridge_ = std::make_shared<host::RecordingDovrapp>();
    // Pictures are keyed from 1, matching the maskID of s + 1 given to each sequence below; the
    // raw side uses the same pixels under index s.
    for (int s = 0; s < kSequences; ++s)
      bridge_->ai.pictures[s + 1] = host::MakePixelStream(256, 256, host::PixelLayout::RGBA, Picture(s));
    rt.Get<host::BridgeModule>().Register(bridge_);
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    tamrixcore::ScenePtr scene =
        rt.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
    const maths::vector2 size(kWidth, kHeight);
    target_ = MakeHostTarget(size, {.depth = true, .synchronous = true});
    tamrixcore::NodePtr eye = scene->CreateNode(tamrixcore::CT_NODE);
    eye->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera->SetPosition({0, 0, 1});
    camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    // The same grey as the raw program's glClearColor; a different one would make the two pictures
    // differ wherever no mask is drawn.
    camera->SetClearColor({0.2f, 0.2f, 0.2f, 1});
    camera->AttachRenderTarget(target_);
    camera->Activate();
    rt.Get<templates::wemba::CustomTexture>().Initialize();
    mask_ = templates::wemba::FlatTexture(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, MaskPixels());
    for (int s = 0; s < kSequences; ++s) {
      // The rising render order repeats the raw loop's drawing order, which matters where blended
      // rectangles overlap.
      auto sequence = templates::wemba::MakeMaskSequence(rt, {.channel = kChannels[s], .renderOrder = s + 1});
      sequence->reading.maskID = s + 1;
      for (int f = 0; f < kFrames; ++f) sequence->reading.squareframes.push_back(Record(s, f));
      // All three sequences share one mask texture and differ only in the channel they read from
      // it.
      sequence->mask_texture = mask_;
      sequences_.push_back(std::move(sequence));
    }
  }
  // The runtime is made current first, and the sequences are released while the engine and the
  // render device are still in place. Left to the member destructors, they would go only after
  // Reset and Uninstall.
  ~EngineMasks() {
    runtime::RuntimeScope scope(*rt_);
    sequences_.clear();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  bool ready() const { return sequences_.size() == kSequences && sequences_[0]->maskrender; }
  void Frame() {
    // The index runs 0 to 29 and then starts again, as in RawMasks::Frame, so equal frame counts
    // show equal records. It is set before the updates so that they work on this frame's index.
    bridge_->ai.frameIndex = frame_++ % kFrames;
    for (const auto& sequence : sequences_) sequence->Update(1.0 / 30.0);
    engine_.GetFramework().Draw();
    // Waiting for the GPU puts its work inside the measured time, as glFinish does on the raw
    // side.
    device_.Finish();
  }
  // A failed read gives an empty image instead of an error.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{}); }

 private:
  gpu::GlesDevice& device_;
  // Must stay above engine_, whose initialiser uses it: members are initialised in declaration
  // order. It is also destroyed after everything declared below it.
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<host::RecordingDovrapp> bridge_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::TexturePtr mask_;
  std::vector<std::unique_ptr<MaskSequenceBase>> sequences_;
  int frame_ = 0;
};

// The same frame written straight in GLES with a context of its own. The constructor makes
// everything that lasts, and Frame uploads only vertices and uniforms. ready_ is set at the very
// end, so an early return leaves ready() false.
class RawMasks {
 public:
  RawMasks() {
    if (!context_.ready()) return;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "glimmora_mask_bench.material";
    // RawProgram takes a path, so the material text goes through a temporary file. The unnamed
    // stream is destroyed at the end of this statement, which flushes and closes the file before
    // it is read.
    std::ofstream(file) << *templates::wemba::AssemblyMaterial("Simple", "Blend", 1);
    program_ = RawProgram(file.string());
    if (!program_) return;
    const std::vector<std::uint8_t> mask = MaskPixels();
    mask_ = RawTexture(kWidth, kHeight, mask.data());
    for (int s = 0; s < kSequences; ++s) {
      const std::vector<std::uint8_t> picture = Picture(s);
      pictures_[s] = RawTexture(256, 256, picture.data());  // mipmapped, as the picture cache makes it
      // This call and the next act on whatever texture is bound, so they rely on RawTexture
      // leaving the new picture bound.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      for (int f = 0; f < kFrames; ++f) records_[s].push_back(Record(s, f));
    }
    const std::vector<std::uint32_t> indices = templates::wemba::MaskGridIndices();
    // The grid has 121 vertices, so its highest index, 120, fits in 16 bits, the type that
    // glDrawElements is told to read.
    const std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * 2), shorts.data(),
                 GL_STATIC_DRAW);
    for (int s = 0; s < kSequences; ++s) {
      glGenVertexArrays(1, &vao_[s]);
      glBindVertexArray(vao_[s]);
      glGenBuffers(1, &vbo_[s]);
      glBindBuffer(GL_ARRAY_BUFFER, vbo_[s]);
      // Six half floats a vertex, four for position and two for texture coordinates, at 2 bytes
      // each: 1452 bytes. Only the storage is made here; Frame fills it.
      glBufferData(GL_ARRAY_BUFFER, 121 * 6 * 2, nullptr, GL_DYNAMIC_DRAW);
      glEnableVertexAttribArray(gpu::kAttributePosition);
      glVertexAttribPointer(gpu::kAttributePosition, 4, GL_HALF_FLOAT, GL_FALSE, 0, nullptr);
      glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
      // Coordinates follow all the positions instead of alternating with them, so they begin at
      // byte 121 * 4 * 2 = 968.
      glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_HALF_FLOAT, GL_FALSE, 0,
                            reinterpret_cast<void*>(121 * 4 * 2));
      // No colour array is enabled, so every vertex reads this constant white.
      glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
      // The element buffer binding belongs to the vertex array object, so it has to be repeated
      // for each one; the binding made before this loop does not carry over.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    }
    target_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    ready_ = true;
  }
  ~RawMasks() {
    // Deleting GL objects needs their context current. Names still zero after an early return are
    // ignored by the glDelete calls.
    if (!context_.MakeCurrent()) return;
    DeleteRawTarget(target_);
    glDeleteBuffers(kSequences, vbo_.data());
    glDeleteVertexArrays(kSequences, vao_.data());
    glDeleteBuffers(1, &indices_);
    glDeleteTextures(kSequences, pictures_.data());
    glDeleteTextures(1, &mask_);
    glDeleteProgram(program_);
  }
  RawMasks(const RawMasks&) = delete;
  RawMasks& operator=(const RawMasks&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(target_); }

  void Frame() {
    const int f = frame_++ % kFrames;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha, while the alpha channel simply adds source and target.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // With depth writes off, a sequence leaves no depth behind that could reject a later one
    // overlapping it.
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    for (int s = 0; s < kSequences; ++s) {
      const keypoints::squareinfo& record = *records_[s][static_cast<std::size_t>(f)];
      // Positions fill halves 0 to 483 and coordinates 484 to 725, the layout the attribute
      // pointers describe. Vertex 1, for example, has its position at 4 to 7 and its coordinates
      // at 486 and 487.
      std::array<std::uint16_t, 121 * 6> halves{};
      for (std::size_t k = 0; k < 121; ++k) {
        const maths::vector2 p = record.vertexArray[k], uv = record.texcoordArray[k];
        halves[4 * k] = glm::packHalf1x16(p.x);
        halves[4 * k + 1] = glm::packHalf1x16(p.y);
        halves[4 * k + 2] = glm::packHalf1x16(0.0f);
        halves[4 * k + 3] = glm::packHalf1x16(1.0f);
        halves[121 * 4 + 2 * k] = glm::packHalf1x16(uv.x);
        halves[121 * 4 + 2 * k + 1] = glm::packHalf1x16(uv.y);
      }
      glBindVertexArray(vao_[s]);
      glBindBuffer(GL_ARRAY_BUFFER, vbo_[s]);
      glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(halves), halves.data());
      Bind("CUSTOM_TEXTURE", 0, pictures_[s]);
      Bind("MASK_TEXTURE", 1, mask_);
      glUniform3f(glGetUniformLocation(program_, "MASK_CHANNEL"), s == 0 ? 1.0f : 0.0f, s == 1 ? 1.0f : 0.0f,
                  s == 2 ? 1.0f : 0.0f);
      glUniform1f(glGetUniformLocation(program_, "MASK_LOCATION"), static_cast<float>(s));
      glUniform2f(glGetUniformLocation(program_, "TEXTURE_SIZE"), kWidth, kHeight);
      // 11 x 11 points make 10 x 10 cells of two triangles, hence 100 * 6 = 600 indices. The null
      // pointer is offset 0 in the vertex array's element buffer.
      glDrawElements(GL_TRIANGLES, 600, GL_UNSIGNED_SHORT, nullptr);
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glFinish();
  }

 private:
  // The unit is selected before binding because glBindTexture acts on the active unit. The sampler
  // uniform takes the unit number, not the texture name, and needs program_ in use.
  void Bind(const char* sampler, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program_, sampler), unit);
  }

  // Declared first so that it exists before any GL object is made and is destroyed after the
  // destructor body has deleted them.
  RawGlesContext context_;
  GLuint program_ = 0, mask_ = 0, indices_ = 0;
  std::array<GLuint, kSequences> pictures_{}, vao_{}, vbo_{};
  std::array<std::vector<std::shared_ptr<keypoints::squareinfo>>, kSequences> records_;
  RawTarget target_;
  int frame_ = 0;
  bool ready_ = false;
};

void BM_MaskSequences_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineMasks masks(*device);
  if (!masks.ready()) {
    state.SkipWithError("the mask sequences did not start");
    return;
  }
  // One untimed frame keeps first-use work out of the measurement.
  masks.Frame();
  for (auto _ : state) masks.Frame();
}

void BM_MaskSequences_RawGles(benchmark::State& state) {
  RunRawFrames<RawMasks>(state);
}

void BM_MaskSequences_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineMasks, RawMasks>(state, "the mask sequences", 0.01);
}

BENCHMARK(BM_MaskSequences_SamePicture)->Iterations(1);
BENCHMARK(BM_MaskSequences_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskSequences_RawGles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::bench
