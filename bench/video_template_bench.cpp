// One frame of a video template at 720 x 1280, as the manager's update and the engine's frame draw
// it: the screen slice's capture pass (its quad into the capture target), the Output camera's base
// slice and two mask renders (channels R and G, each writing its 11 x 11 grid), then its post effects
// blend_screen (the capture texture as "blendtex"), fxaa and pixelcut. Beside it a raw GLES program
// making the same passes with programs of the same materials, the same uploads and uniforms, into
// targets of its own. Measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, compare medians); the ratio engine / raw is the figure
// (goal: within 1.15). SamePicture checks that both draw alike.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/packing.hpp>

#include "bench_runtime.h"
#include "core/global_flags.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "output_queue.h"
#include "platform/gpu/device_services.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/material_assembly.h"
#include "templates/wemba/base_video_slices.h"
#include "templates/wemba/defined.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/mask_sequence.h"

namespace glimmora::bench {
namespace {

namespace wemba = templates::wemba;
namespace keypoints = templates::keypoints;

// Both programs loop over the same 30 records and two mask sequences. The raw program also spells
// out sequences 0 and 1 by hand, in its check of the mask programs, its deletion of them and its
// MASK_CHANNEL values, so a change of kSequences has to reach those places too.
constexpr int kWidth = 720, kHeight = 1280, kFrames = 30, kSequences = 2;
constexpr const char* kChannels[kSequences] = {"R", "G"};
// The engine's output queue and the raw scene pass both clear with this colour. They have to share
// it for the two pictures to agree.
constexpr float kClear[4] = {0.2f, 0.2f, 0.2f, 1.0f};

// The template video's frame: 2 x 2 cells, each a pattern of its own.
std::vector<std::uint8_t> VideoPixels() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Four bytes a pixel, rows stored one after another from y = 0. At x = 360, y = 640 the
      // ramps give red 127 and green 127, and the 40-pixel checker gives (9 + 16) % 2 = 1, so blue
      // is 160.
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
      p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
      p[2] = static_cast<std::uint8_t>(((x / 40 + y / 40) % 2) * 160);
      p[3] = 255;
    }
  return pixels;
}

// Sequence s's frame f: a rectangle drifting across the view.
std::shared_ptr<keypoints::squareinfo> Record(int s, int f) {
  auto frame =
      std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(kWidth, kHeight));
  // Sequence 0 starts at (60, 150) and sequence 1 at (360, 750), each moving by (4, 2) a frame. At
  // f = 29 sequence 1 is at (476, 808), and its rightmost corner, x + 310 = 786, lies beyond the
  // width of 720.
  const double x = 60.0 + 300.0 * s + 4.0 * f, y = 150.0 + 600.0 * s + 2.0 * f;
  // The corners go in as two pairs, left before right, first the pair at the smaller y and then
  // the pair at the larger y. The offsets of 10 and 20 skew the shape a little, so the grid is not
  // axis-aligned.
  frame->PushSquare(x, y, x + 300, y + 20, x - 10, y + 400, x + 310, y + 380);
  return frame;
}

// The mask frame: red over the top half, green over the bottom half.
std::vector<std::uint8_t> MaskPixels() {
  // Rows 0 to 639 are pure red and rows 640 to 1279 pure green. The records of sequence 0 stay
  // between y = 150 and 608 and those of sequence 1 between 750 and 1208, so each has a half to
  // itself.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(y < kHeight / 2 ? 255 : 0),
                                   static_cast<std::uint8_t>(y < kHeight / 2 ? 0 : 255), 0, 255});
  return pixels;
}

std::vector<std::uint8_t> Picture(int s) {
  std::vector<std::uint8_t> pixels(256 * 256 * 4);
  // A row is 1024 bytes, so i >> 10 is the row number, and the cast keeps the low eight bits. For
  // s = 0 and i = 1025 this is 7175 ^ 1 = 7174, stored as 6. The factor 7 + s gives each sequence
  // a different picture.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>((i * (7 + s)) ^ (i >> 10));
  // The pattern also ran over the alpha bytes, so every fourth byte from 3 on is set again to make
  // the picture opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

// The base-video material of a slice: the render queue and the alpha mode, the BaseVideo section.
std::string SliceMaterial() {
  return templates::AssembleMaterial(wemba::defined::base_material_begin(), "OPAQUE",
                                     wemba::defined::kAlphaOff, *wemba::defined::Shaders("BaseVideo"),
                                     wemba::defined::material_end());
}

// ---- Through the engine ----

class VideoSource : public detection_sources::basevideodetect {
 public:
  // The member is read at each call, so a texture assigned after the source was chosen is still
  // found.
  tamrixcore::TexturePtr GetVideoTexture() override { return video; }
  tamrixcore::TexturePtr video;
};

// Keeps a composed runtime with the template loaded and draws it through the engine. It borrows
// the device, which must outlive it, and has the render device installed from its constructor to
// its destructor.
class EngineTemplate {
 public:
  explicit EngineTemplate(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));  // the desktop source slot carries the video
    // The lambda holds its own shared pointer to the source. The slot must be filled before
    // ChooseSource runs, and ChooseSource must run while the Windows flag is still set; the flags
    // change to Android just after.
    rt.Get<detection_sources::DesktopSources>().file = [source = source_] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value());
    core::SetFlag("_PLATFORM_ANDROID", value::Bool(true));
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    render::SetDefaultSceneName("glimmoraScene");
    OutputQueue started =
        StartOutputQueue(rt, maths::vector2(kWidth, kHeight), {kClear[0], kClear[1], kClear[2], kClear[3]});
    main_ = std::move(started.main);
    host_ = std::move(started.host);
    source_->video = wemba::FlatTexture(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, VideoPixels());
    mask_ = wemba::FlatTexture(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, MaskPixels());
    // Sequence s gets mask ID and render order s + 1, the number the raw program passes to
    // AssemblyMaterial for the same mask. Records, textures and the show flag are all in place
    // before After is called.
    for (int s = 0; s < kSequences; ++s) {
      auto sequence = wemba::MakeMaskSequence(rt, {.channel = kChannels[s], .renderOrder = s + 1});
      sequence->reading.maskID = s + 1;
      for (int f = 0; f < kFrames; ++f) sequence->reading.squareframes.push_back(Record(s, f));
      sequence->mask_texture = mask_;
      sequence->custom_texture = wemba::FlatTexture(256, 256, tamrixcore::PF_R8G8B8A8, Picture(s));
      sequence->SetShow(true);
      sequence->After();
      sequences_.push_back(std::move(sequence));
    }
    // The parameters match the raw DrawSlice calls: a 2 x 2 split with cell (0, 0) for the base
    // slice and cell (0, 1) for the one blended as "Screen".
    slices_.push_back(
        std::make_unique<wemba::Normalbase>(rt, wemba::SliceParameters{2, 2, 0, 0, std::nullopt}));
    slices_.push_back(std::make_unique<wemba::BlendBase>(rt, wemba::SliceParameters{2, 2, 0, 1, "Screen"}));
    for (const auto& slice : slices_) slice->After();
  }
  // Teardown runs with this runtime in scope and goes from users to what they use: the slices are
  // cleared and dropped, then the sequences, then the engine is reset, and the render device is
  // uninstalled last.
  ~EngineTemplate() {
    runtime::RuntimeScope scope(*rt_);
    for (const auto& slice : slices_) slice->Clear();
    slices_.clear();
    sequences_.clear();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineTemplate(const EngineTemplate&) = delete;
  EngineTemplate& operator=(const EngineTemplate&) = delete;

  bool ready() const {
    return sequences_.size() == kSequences && sequences_[0]->maskrender && slices_.size() == 2;
  }
  // Records are stored from index 0 while UpdateFrame is given numbers from 1: the 30th call
  // passes 30 and the 31st passes 1 again. Sequences and slices are updated before Draw so that
  // the picture shows this frame's state, and Finish puts the device's work inside the measured
  // time.
  void Frame() {
    const int f = frame_++ % kFrames;
    for (const auto& sequence : sequences_) sequence->UpdateFrame(f + 1);
    for (const auto& slice : slices_) slice->Update(1.0 / 30.0);
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  // A failed read gives an empty image instead of an error.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*host_)).value_or(gpu::Image{}); }

 private:
  gpu::GlesDevice& device_;
  // Members are initialised in the order they are declared, and engine_ is taken from the runtime
  // composed in rt_, so rt_ has to stay above it.
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<VideoSource> source_ = std::make_shared<VideoSource>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  tamrixcore::RenderTargetPtr host_;
  tamrixcore::TexturePtr mask_;
  std::vector<std::unique_ptr<wemba::MaskSequenceBase>> sequences_;
  std::vector<std::unique_ptr<wemba::BaseVideoSlice>> slices_;
  int frame_ = 0;
};

// ---- The raw program ----

GLuint ProgramOfText(const std::string& name, const std::string& text) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
  // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
  // before RawProgram opens the file.
  std::ofstream(file) << text;
  return RawProgram(file.string());
}

// Makes its GL objects once in a context of its own, then repeats the template's passes in Frame.
// If a step of the constructor fails it returns early with ready_ false, and Frame must not be
// called.
class RawTemplate {
 public:
  RawTemplate() {
    if (!context_.ready()) return;
    slice_ = ProgramOfText("glimmora_video_template_slice.material", SliceMaterial());
    for (int s = 0; s < kSequences; ++s)
      masks_[s] = ProgramOfText("glimmora_video_template_mask" + std::to_string(s) + ".material",
                                *wemba::AssemblyMaterial("Simple", "Blend", s + 1));
    const gpu::PathResolver resolve = gpu::CurrentRuntimePathResolver();
    screen_ = RawProgram("comm:documents/material/blend_screen.material", resolve);
    fxaa_ = RawProgram("comm:documents/material/fxaa.material", resolve);
    pixelcut_ = RawProgram("comm:documents/material/pixelcut.material", resolve);
    if (!slice_ || !masks_[0] || !masks_[1] || !screen_ || !fxaa_ || !pixelcut_) return;
    const std::vector<std::uint8_t> video = VideoPixels(), mask = MaskPixels();
    video_ = RawTexture(kWidth, kHeight, video.data());
    mask_ = RawTexture(kWidth, kHeight, mask.data());
    for (int s = 0; s < kSequences; ++s) {
      const std::vector<std::uint8_t> picture = Picture(s);
      pictures_[s] = RawTexture(256, 256, picture.data());
      // The records are built ahead of time, so a measured frame pays for packing and uploading
      // the vertices but not for computing the grid.
      for (int f = 0; f < kFrames; ++f) records_[s].push_back(Record(s, f));
    }
    MakeSliceQuad();
    MakeGrids();
    capture_ = MakeRawTarget(kWidth, kHeight);
    // The scene pass is the one that tests depth, so the other targets go without a depth buffer.
    scene_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    screened_ = MakeRawTarget(kWidth, kHeight);
    smoothed_ = MakeRawTarget(kWidth, kHeight);
    output_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawTemplate() {
    // GL deletes act on the current context, and another one may have become current since
    // construction. The context itself is the first member and so is destroyed after everything
    // released here.
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : {capture_, scene_, screened_, smoothed_, output_}) DeleteRawTarget(t);
    DeleteRawQuad(quad_);
    glDeleteBuffers(1, &sliceVbo_);
    glDeleteVertexArrays(1, &sliceVao_);
    glDeleteBuffers(kSequences, vbo_.data());
    glDeleteVertexArrays(kSequences, vao_.data());
    glDeleteBuffers(1, &indices_);
    glDeleteTextures(kSequences, pictures_.data());
    for (GLuint texture : {video_, mask_}) glDeleteTextures(1, &texture);
    for (GLuint program : {slice_, masks_[0], masks_[1], screen_, fxaa_, pixelcut_}) glDeleteProgram(program);
  }
  RawTemplate(const RawTemplate&) = delete;
  RawTemplate& operator=(const RawTemplate&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(output_); }

  void Frame() {
    const int f = frame_++ % kFrames;
    glViewport(0, 0, kWidth, kHeight);
    // The capture pass: the screen slice's cell into its target, cleared to (1, 0, 0, 0).
    glBindFramebuffer(GL_FRAMEBUFFER, capture_.framebuffer);
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawSlice(0, 1);
    // The Output camera: the base slice, then the mask renders by their order.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
    // This depth clear takes effect because depth writes are on at this point: glClear obeys the
    // depth mask, which the end of the previous frame turned back on.
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // With writes off the depth buffer stays at 1, so the slice and the masks never hide one
    // another and their draw order alone decides what lies on top.
    glDepthMask(GL_FALSE);
    DrawSlice(0, 0);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha while alpha is summed. A mask pixel of red 1.0 and alpha
    // 0.25 over 0.2 gives 0.25 + 0.15 = 0.4.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    for (int s = 0; s < kSequences; ++s) DrawMask(s, f);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Besides ending the scene's state, this is needed by the next frame, whose depth clear would
    // do nothing with the mask still off.
    glDepthMask(GL_TRUE);
    // Its post effects by queue: the screen blend, the anti-aliasing, the pixel cut.
    Pass(screened_, screen_, {{"TEXTURE_DIFFUSE", scene_.colour}, {"TEXTURE_BLEND", capture_.colour}}, {});
    // Each pass reads the colour texture the pass before it wrote and never its own target.
    // PIXEL_OFFSETS is the size of one texel, about 0.00139 by 0.00078. These settings have to
    // equal the engine's for the pictures to match.
    Pass(smoothed_, fxaa_, {{"TEXTURE_DIFFUSE", screened_.colour}},
         {{"PIXEL_OFFSETS", {1.0f / kWidth, 1.0f / kHeight}},
          {"FXAA_REDUCE_MIN", {1.0f / 64.0f}},
          {"FXAA_REDUCE_MUL", {0.25f}},
          {"FXAA_SPAN_MAX", {16.0f}}});
    Pass(output_, pixelcut_, {{"TEXTURE_DIFFUSE", smoothed_.colour}},
         {{"X_CUT_SIZE", {0.99f}}, {"Y_CUT_SIZE", {1.0f}}});
    // Waits until the GPU is done, so the time covers the drawing and not just the queueing of
    // commands.
    glFinish();
  }

 private:
  // The engine's built-in quad as the slices draw it: its top row samples v = 0.
  void MakeSliceQuad() {
    // Four vertices of x, y, z, u, v in strip order: top left, bottom left, top right, bottom
    // right. That makes the stride 20 bytes and puts the texture coordinates at byte 12.
    const float quad[] = {-1, 1, 0, 0, 0, -1, -1, 0, 0, 1, 1, 1, 0, 1, 0, 1, -1, 0, 1, 1};
    glGenVertexArrays(1, &sliceVao_);
    glBindVertexArray(sliceVao_);
    glGenBuffers(1, &sliceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, sliceVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // No colour array is enabled, so shaders read this constant white. The value belongs to the
    // context and not to the vertex array.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
  }
  void MakeGrids() {
    const std::vector<std::uint32_t> indices = wemba::MaskGridIndices();
    // The grid has 121 vertices, so the highest index is 120 and 16 bits are enough. The buffer
    // must match the GL_UNSIGNED_SHORT of the draw.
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
      // Room for 121 vertices of six half floats, 1452 bytes. All positions come first, 968 bytes,
      // then all texture coordinates, hence the offset of the second attribute. DrawMask fills the
      // buffer in the same layout each frame.
      glBufferData(GL_ARRAY_BUFFER, 121 * 6 * 2, nullptr, GL_DYNAMIC_DRAW);
      glEnableVertexAttribArray(gpu::kAttributePosition);
      glVertexAttribPointer(gpu::kAttributePosition, 4, GL_HALF_FLOAT, GL_FALSE, 0, nullptr);
      glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
      glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_HALF_FLOAT, GL_FALSE, 0,
                            reinterpret_cast<void*>(121 * 4 * 2));
      glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
      // The index buffer binding is part of the vertex array's state, so it has to be made again
      // for each grid while that grid's array is bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    }
  }
  // The program must already be in use, since glUniform1i sets the uniform of the current one. A
  // sampler name the program lacks gives location -1, which GL ignores.
  void Bind(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
  }
  // Draws one cell of the video over the whole viewport. Frame buffer, viewport, depth and blend
  // state are the caller's, which lets the capture and scene passes share it.
  void DrawSlice(int row, int col) {
    glUseProgram(slice_);
    Bind(slice_, "TEXTURE_DIFFUSE", 0, video_);
    glUniform2f(glGetUniformLocation(slice_, "TEXTURE_LOCATION"), static_cast<float>(row),
                static_cast<float>(col));
    glUniform2f(glGetUniformLocation(slice_, "TEXTURE_SPLIT_INFO"), 2, 2);
    glUniform2f(glGetUniformLocation(slice_, "TEXTURE_SIZE"), kWidth, kHeight);
    glBindVertexArray(sliceVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void DrawMask(int s, int f) {
    const keypoints::squareinfo& record = *records_[s][static_cast<std::size_t>(f)];
    std::array<std::uint16_t, 121 * 6> halves{};
    for (std::size_t k = 0; k < 121; ++k) {
      const maths::vector2 p = record.vertexArray[k], uv = record.texcoordArray[k];
      // Positions fill halves 0 to 483 and texture coordinates 484 to 725. Vertex 2, for example,
      // has its position at 8 to 11 and its coordinates at 488 and 489.
      halves[4 * k] = glm::packHalf1x16(p.x);
      halves[4 * k + 1] = glm::packHalf1x16(p.y);
      halves[4 * k + 2] = glm::packHalf1x16(0.0f);
      halves[4 * k + 3] = glm::packHalf1x16(1.0f);
      halves[121 * 4 + 2 * k] = glm::packHalf1x16(uv.x);
      halves[121 * 4 + 2 * k + 1] = glm::packHalf1x16(uv.y);
    }
    const GLuint program = masks_[s];
    glUseProgram(program);
    glBindVertexArray(vao_[s]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[s]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(halves), halves.data());
    Bind(program, "CUSTOM_TEXTURE", 0, pictures_[s]);
    Bind(program, "MASK_TEXTURE", 1, mask_);
    // Picks the channel as a unit vector, (1, 0, 0) for sequence 0 and (0, 1, 0) for sequence 1,
    // in line with "R" and "G" in kChannels.
    glUniform3f(glGetUniformLocation(program, "MASK_CHANNEL"), s == 0 ? 1.0f : 0.0f, s == 1 ? 1.0f : 0.0f,
                0.0f);
    glUniform1f(glGetUniformLocation(program, "MASK_LOCATION"), static_cast<float>(s));
    glUniform2f(glGetUniformLocation(program, "TEXTURE_SIZE"), kWidth, kHeight);
    // The 11 x 11 grid has 10 x 10 cells of two triangles, which makes 600 indices.
    glDrawElements(GL_TRIANGLES, 600, GL_UNSIGNED_SHORT, nullptr);
  }
  using Textures = std::vector<std::pair<const char*, GLuint>>;
  using Uniforms = std::vector<std::pair<const char*, std::vector<float>>>;
  // Draws the full quad with one program into a cleared target. Texture i of the list goes to unit
  // i, so the list's order does not matter as long as the sampler names are right.
  void Pass(const RawTarget& target, GLuint program, const Textures& textures, const Uniforms& uniforms) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
    for (std::size_t i = 0; i < textures.size(); ++i)
      Bind(program, textures[i].first, static_cast<int>(i), textures[i].second);
    for (const auto& [name, value] : uniforms) {
      const GLint at = glGetUniformLocation(program, name);
      // Two values are sent as a vec2; for other sizes just the first value is sent, so each entry
      // needs at least one and a longer vector would need a branch of its own.
      if (value.size() == 2)
        glUniform2f(at, value[0], value[1]);
      else
        glUniform1f(at, value[0]);
    }
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint slice_ = 0, screen_ = 0, fxaa_ = 0, pixelcut_ = 0;
  std::array<GLuint, kSequences> masks_{}, pictures_{}, vao_{}, vbo_{};
  GLuint video_ = 0, mask_ = 0, indices_ = 0, sliceVao_ = 0, sliceVbo_ = 0;
  std::array<std::vector<std::shared_ptr<keypoints::squareinfo>>, kSequences> records_;
  RawTarget capture_, scene_, screened_, smoothed_, output_;
  RawQuad quad_;
  int frame_ = 0;
  bool ready_ = false;
};

void BM_VideoTemplateFrame_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineTemplate frame(*device);
  if (!frame.ready()) {
    state.SkipWithError("the template did not start");
    return;
  }
  // One frame is drawn before timing starts, so that work done on the first draw stays out of the
  // figures.
  frame.Frame();
  for (auto _ : state) frame.Frame();
}

void BM_VideoTemplateFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawTemplate>(state);
}

void BM_VideoTemplateFrame_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineTemplate, RawTemplate>(state, "the template frame", 0.01);
}

// One iteration is enough here because this entry compares pictures and its time means nothing.
BENCHMARK(BM_VideoTemplateFrame_SamePicture)->Iterations(1);
// Wall-clock time is used because waiting for the GPU may cost little CPU time and would otherwise
// go uncounted.
BENCHMARK(BM_VideoTemplateFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VideoTemplateFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
