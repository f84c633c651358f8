// One frame of the photo-to-video template at 720 x 1280 through the runtime: the photo template
// manager loads a package of two picture rectangles (rectangle 1 with an "invert" track, rectangle 2
// with a keyed "fastblur"), a main-camera chain (an "hsladj" track), a 1 x 2 base video (the base slice
// and a "Screen" slice) and the built-in line sets, the host sets three lines; each frame the manager's
// update and the engine's frame draw it. Beside it a raw GLES program making the same passes with
// programs of the same materials, the same uploads and uniforms, into targets of its own. Measured side
// by side in one run (run with --benchmark_repetitions and --benchmark_enable_random_interleaving,
// compare medians); the ratio engine / raw is the figure (goal: within 1.15). SamePicture checks that
// both draw alike.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>
#include <glm/gtc/packing.hpp>

#include "bench_runtime.h"
#include "core/global_flags.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "output_queue.h"
#include "platform/corelib/services/services_system.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "posteffect/blur/step_schedule.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/grid_mesh.h"
#include "templates/keypoints/keypoint_line.h"
#include "templates/keypoints/squareinfo.h"
#include "templates/material_assembly.h"
#include "templates/quillmere/custom_texture_blit.h"
#include "templates/quillmere/defined.h"
#include "templates/quillmere/lyric_sequence.h"
#include "templates/quillmere/mask_render.h"
#include "templates/quillmere/mask_sequence.h"
#include "templates/quillmere/quillmeremanager.h"
#include "templates/wemba/host_textures.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

namespace fs = std::filesystem;
namespace quillmere = templates::quillmere;
namespace wemba = templates::wemba;
namespace keypoints = templates::keypoints;

// Draws one template frame in two ways, through the template manager and with direct GLES calls,
// so that the two can be timed and their pictures compared. Both sides take their pixels from the
// same generator functions, read the same keypoint data and wait for the GPU at the end of a
// frame. The engine side does its work in a fixed order: video source, bridge, device, output
// queue, package, then the answers of the keypoint service. The raw side makes its programs,
// textures and targets once, then chains its passes through those targets until the last one holds
// the result. Both offer ready, Frame and Output, and ready has to be true before a frame is
// drawn.
constexpr int kWidth = 720, kHeight = 1280, kLines = 3, kTextWidth = 512, kTextHeight = 64;
// The template video's frame index the host reports: every frame of the benchmark draws frame 12
// (line 13 of the keypoint files).
constexpr int kFrameIndex = 12;
// Used by the engine's output queue and by the raw scene's clear. The two have to agree, or
// SamePicture compares different backgrounds.
constexpr float kClear[4] = {0.2f, 0.2f, 0.2f, 1.0f};
// A portrait and a landscape picture, as width and height. The first size is also the reference
// passed to PictureFit for both rectangles and to LinePlace for the lines, so changing it moves
// more than its own picture.
constexpr std::array<std::array<int, 2>, 2> kPictureSizes = {{{480, 640}, {640, 480}}};

// The package: the example's keypoint files, every track over the whole video.
constexpr const char* kConfig = R"({
  "version": 1,
  "QuillMere": {
    "Canvas": {"Width": 720, "Height": 1280},
    "BaseVideo": {"Split": [1, 2], "Slices": [{"Location": [0, 0]}, {"Location": [0, 1], "BlendMode": "Screen"}]},
    "KeyPointFiles": [
      {"Path": "keypoints/720_1280_1.txt", "Channel": "R",
       "Materials": [{"Name": "invert", "Parameters": []}],
       "Tracks": [{"MaterialIndex": 1, "Track": [0, 23], "ParameterValues": []}]},
      {"Path": "keypoints/720_1280_2.txt", "Channel": "G",
       "Materials": [{"Name": "fastblur", "Parameters": ["Blurriness"]}],
       "Tracks": [{"MaterialIndex": 1, "Track": [0, 23], "ParameterValues": [
         {"ParameterIndex": 1, "Times": [0, 23], "Values": {"ComponentCount": 1, "Value": [0, 8]}}]}]}
    ],
    "MainCameraEffects": {
      "Materials": [{"Name": "hsladj", "Parameters": ["satAdj"]}],
      "Tracks": [{"MaterialIndex": 1, "Track": [0, 23], "ParameterValues": [
        {"ParameterIndex": 1, "Times": [0, 23], "Values": {"ComponentCount": 1, "Value": [-60, -60]}}]}]
    }
  }
})";

// The package folder: written once per process, in a folder of its own (other runs may write theirs),
// removed at the process's end.
class PackageFolder {
 public:
  PackageFolder()
      : dir_(fs::temp_directory_path() / ("glimmora_photo_template_bench_" + std::to_string(getpid()))) {
    fs::create_directories(dir_ / "keypoints");
    // With overwrite_existing, a folder left behind under the same process id is filled again;
    // without it copy_file would throw on the existing files.
    for (const char* name : {"720_1280_1.txt", "720_1280_2.txt"})
      fs::copy_file(fs::path(GLIMMORA_EXAMPLES_DIR) / "phototemplate" / "keypoints" / name,
                    dir_ / "keypoints" / name, fs::copy_options::overwrite_existing);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadConfig reads it.
    std::ofstream(dir_ / "config.json") << kConfig;
  }
  ~PackageFolder() {
    // The overload taking an error code reports a failure instead of throwing. An exception
    // leaving this destructor would end the process.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  PackageFolder(const PackageFolder&) = delete;
  PackageFolder& operator=(const PackageFolder&) = delete;
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

const fs::path& Package() {
  // Built on the first call and destroyed at normal process exit. Only the engine side calls this,
  // so a run of the raw benchmark alone writes no package folder.
  static const PackageFolder folder;
  return folder.path();
}

// The template video's frame: the base cell on the left, a light layer on the right.
std::vector<std::uint8_t> VideoPixels() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The cast makes the index arithmetic size_t. Rows follow each other without padding, four
      // bytes a pixel, so pixel (x, y) starts at (y * 720 + x) * 4.
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      if (x < kWidth / 2) {
        // Red rises to the right, green rises downwards and blue is a checkerboard of 40-pixel
        // cells, so a flipped or shifted cell gives different pixels. At x = 180, y = 640: red is
        // 180 * 255 / 360 = 127, green is 640 * 255 / 1280 = 127, and blue is 0 because 4 + 16 is
        // even.
        p[0] = static_cast<std::uint8_t>(x * 255 / (kWidth / 2));
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<std::uint8_t>(((x / 40 + y / 40) % 2) * 160);
      } else {
        // Grey bands 64 rows high, starting with black: rows 0 to 63 are 0, rows 64 to 127 are 90.
        // Black is neutral in a screen blend, so only the grey bands lighten the picture under
        // them.
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>((y / 64) % 2 ? 90 : 0);
      }
      p[3] = 255;
    }
  return pixels;
}

// The mask frame: red over the top half, green over the bottom half.
std::vector<std::uint8_t> MaskPixels() {
  // The colours answer the channels in kConfig: the first rectangle takes R and the second G, and
  // DrawGrid sets MASK_CHANNEL to match. Changing one of the three places alone makes the
  // rectangles use the wrong half of the mask.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(y < kHeight / 2 ? 255 : 0),
                                   static_cast<std::uint8_t>(y < kHeight / 2 ? 0 : 255), 0, 255});
  return pixels;
}

std::vector<std::uint8_t> Picture(int r) {
  const auto [width, height] = kPictureSizes[static_cast<std::size_t>(r)];
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * 4);
  // The index r shifts the blue checkerboard by one cell, so the two pictures differ in more than
  // their size: the top left cell has blue 0 in picture 0 and 200 in picture 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.insert(pixels.end(),
                    {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                     static_cast<std::uint8_t>(((x / 24 + y / 24 + r) % 2) * 200), 255});
  return pixels;
}

// A text picture: white strokes over transparency.
std::vector<std::uint8_t> TextPixels() {
  // Everything starts as transparent black. Strokes are 12 pixels wide with gaps of 6, as x / 6
  // gives 0 for columns 0 to 5 (gap) and 1 or 2 for columns 6 to 17 (stroke). They fill rows 9 to
  // 55 of the 64, leaving an empty margin above and below.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTextWidth) * kTextHeight * 4, 0);
  for (int y = 0; y < kTextHeight; ++y)
    for (int x = 0; x < kTextWidth; ++x)
      if ((x / 6) % 3 != 0 && y > 8 && y < kTextHeight - 8) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kTextWidth + x) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
      }
  return pixels;
}

value::Value List(std::vector<value::Value> items) {
  value::TablePtr table = value::Table::Make();
  // Appends in order, so an item's place in the vector is its place in the table. The vector was
  // taken by value, which is why its items can be moved out.
  for (value::Value& item : items) table->push(std::move(item));
  return value::Value(table);
}

// Line k of the host's three: white, 3 s, a tenth of the area high, stacked from the area's bottom.
maths::vector2 LinePosition(int k) {
  return {0.1f, 0.1f + 0.15f * static_cast<float>(k)};
}
// Shared by LineLists for the engine and LinePlace for the raw program, so both sides size the
// lines alike.
const maths::vector2 kLineSize(0.8f, 0.1f);

// Builds six parallel lists in which entry k of each describes line k, so every pass of the loop
// has to push to all six. No ids give six empty lists.
feature::TemplateTextLists LineLists(const std::vector<std::int64_t>& ids) {
  std::vector<value::Value> textures, colours, durations, sizes, positions, news;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const maths::vector2 p = LinePosition(static_cast<int>(k));
    textures.push_back(value::Int(ids[k]));
    colours.push_back(List({value::Int(255), value::Int(255), value::Int(255)}));
    durations.push_back(value::Int(3000));
    sizes.push_back(List({value::Num(kLineSize.x), value::Num(kLineSize.y)}));
    positions.push_back(List({value::Num(p.x), value::Num(p.y)}));
    news.push_back(value::Bool(true));
  }
  // The order has to follow the members of TemplateTextLists. All six are plain values of the same
  // type, so swapping two would still compile.
  return {List(textures), List(colours), List(durations), List(sizes), List(positions), List(news)};
}

// ---- Through the runtime ----

class VideoSource : public detection_sources::basevideodetect {
 public:
  // Names the two operations this source overrides; for any other operation the answer is false.
  bool Offers(detection_sources::SourceOperation operation) const override {
    return operation == detection_sources::SourceOperation::GetVideoTexture ||
           operation == detection_sources::SourceOperation::SetShow;
  }
  tamrixcore::TexturePtr GetVideoTexture() override { return video; }
  void SetShow(bool) override {}
  // Null at first. EngineTemplate assigns it after the source has been chosen, and GetVideoTexture
  // hands out whatever it holds at the time of the call.
  tamrixcore::TexturePtr video;
};

class EngineTemplate {
 public:
  explicit EngineTemplate(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));  // the desktop source slot carries the video
    // The lambda holds its own shared pointer to source_, so the texture assigned to
    // source_->video further down is seen through the same object.
    rt.Get<detection_sources::DesktopSources>().file = [source = source_] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    // The Windows flag is needed just for the ChooseSource call above. It is emptied before the
    // Android flag is set, so the rest of the setup does not run with both.
    core::SetFlag("_PLATFORM_WINDOWS", value::Value());
    core::SetFlag("_PLATFORM_ANDROID", value::Bool(true));
    bridge_ = std::make_shared<host::RecordingDovrapp>();
    bridge_->ai.frameIndex = kFrameIndex;
    bridge_->ai.photoCount = 2;
    // The bridge's pictures are keyed from 1 while kPictureSizes and Picture count from 0: picture
    // 0 goes in under key 1 and picture 1 under key 2.
    for (int r = 0; r < 2; ++r)
      bridge_->ai.pictures[r + 1] = host::MakePixelStream(kPictureSizes[static_cast<std::size_t>(r)][0],
                                                          kPictureSizes[static_cast<std::size_t>(r)][1],
                                                          host::PixelLayout::RGBA, Picture(r));
    rt.Get<host::BridgeModule>().Register(bridge_);
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    render::SetDefaultSceneName("glimmoraScene");
    OutputQueue started =
        StartOutputQueue(rt, maths::vector2(kWidth, kHeight), {kClear[0], kClear[1], kClear[2], kClear[3]});
    // The camera is handed to the manager below, and the host target is the one Output reads back.
    main_ = std::move(started.main);
    host_ = std::move(started.host);
    source_->video = wemba::FlatTexture(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, VideoPixels());
    mask_ = wemba::FlatTexture(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, MaskPixels());
    text_ = wemba::FlatTexture(kTextWidth, kTextHeight, tamrixcore::PF_R8G8B8A8, TextPixels());
    manager_ = std::make_unique<quillmere::quillmeremanager>(rt);
    manager_->Initialize({.camera = main_, .layer = "", .resourceType = feature::ResourceType::None});
    loaded_ = manager_->LoadConfig((Package() / "config.json").string());
    // After a failed load the object still exists, with loaded_ false, so ready reports false and
    // the destructor can release what was set up.
    if (!loaded_) return;
    // The keypoint files are read by a service: its frames reach the sequences as answers.
    for (int wait = 0; wait < 2000 && !Parsed(); ++wait) {
      // Answers are delivered on this thread, then it sleeps a millisecond before looking again.
      // The loop gives up after 2000 rounds, at least two seconds of sleep in all; the constructor
      // then carries on and ready reports false through Parsed.
      rt.Get<corelib::IServicesSystem>().DeliverAnswers();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The host's mask-video frame and its three line pictures, as the host's textures stand.
    for (const auto& sequence : manager_->photosequences) sequence->mask_texture = mask_;
    // One id per line in the order of lyric3. The lines share one text picture, so the same id is
    // repeated.
    std::vector<std::int64_t> ids;
    for (const auto& line : manager_->lyric3) {
      line->lyrictexture = text_;
      ids.push_back(text_->GetInternelID());
    }
    // Called after the textures are attached, since the lists refer to them by id.
    manager_->SetLyric(LineLists(ids));
  }
  ~EngineTemplate() {
    // Covers the whole body: the manager releases its resources and is destroyed first, then the
    // engine is reset, then the device uninstalled. The remaining members are destroyed after the
    // scope has ended.
    runtime::RuntimeScope scope(*rt_);
    if (manager_) manager_->ReleaseResource();
    manager_.reset();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineTemplate(const EngineTemplate&) = delete;
  EngineTemplate& operator=(const EngineTemplate&) = delete;

  // The counts mirror kConfig and the host's lines: two pictures, two slices of the base video, a
  // main-camera sequence and three lines. Changing the package means changing them here too.
  bool ready() const {
    return loaded_ && Parsed() && manager_->photosequences.size() == 2 &&
           manager_->basevideosequences.size() == 2 && manager_->m_sequence &&
           manager_->lyric3.size() == kLines;
  }
  // A sequence is ready once frame 12 can be indexed, which takes at least 13 frames. The last
  // line makes an empty list count as not parsed, as the loop alone would let it through.
  bool Parsed() const {
    for (const auto& sequence : manager_->photosequences)
      if (sequence->squareframes.size() < kFrameIndex + 1) return false;
    return !manager_->photosequences.empty();
  }
  void Frame() {
    // A step of 0.05 s. Twelve such steps make the 0.6 s from which kLineInProgress is worked out,
    // so the two have to change together.
    manager_->Update(1.0 / 20.0);
    engine_.GetFramework().Draw();
    // Waits for the GPU inside the measured frame, as glFinish does at the end of the raw one.
    device_.Finish();
  }
  // A failed read-back gives an empty image instead of an error.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*host_)).value_or(gpu::Image{}); }

 private:
  gpu::GlesDevice& device_;
  // Has to stand before engine_: the constructor's initializer composes this runtime and binds
  // engine_ to an object inside it. Members are initialized in the order of declaration, whatever
  // order the initializer list has.
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<VideoSource> source_ = std::make_shared<VideoSource>();
  std::shared_ptr<host::RecordingDovrapp> bridge_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  tamrixcore::RenderTargetPtr host_;
  tamrixcore::TexturePtr mask_, text_;
  std::unique_ptr<quillmere::quillmeremanager> manager_;
  bool loaded_ = false;
};

// ---- The raw program ----

GLuint ProgramOfText(const std::string& name, const std::string& text) {
  // The text takes a detour through a file because RawProgram is given a path. The stream is a
  // temporary, so the file is closed before it is read.
  const fs::path file = fs::temp_directory_path() / name;
  std::ofstream(file) << text;
  return RawProgram(file.string());
}

// Frame kFrameIndex's rectangle of a keypoint file (its line kFrameIndex + 1) as its 9 x 9 grid.
keypoints::squareinfo RecordOf(const char* name) {
  std::ifstream file(fs::path(GLIMMORA_EXAMPLES_DIR) / "phototemplate" / "keypoints" / name);
  std::string line;
  // Reads 13 lines, k from 0 to 12, each replacing the one before, so the line of frame 12 is what
  // remains. If it yields no corners, the record is returned as constructed, without a square.
  for (int k = 0; k <= kFrameIndex; ++k) std::getline(file, line);
  keypoints::squareinfo record(keypoints::kPhotoGrid, maths::vector2(kWidth, kHeight));
  if (const auto corners = keypoints::ReadKeypointLine(line).corners) {
    const auto& c = *corners;
    record.PushSquare(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  }
  return record;
}

maths::vector2 PictureSize(int r) {
  return {static_cast<float>(kPictureSizes[static_cast<std::size_t>(r)][0]),
          static_cast<float>(kPictureSizes[static_cast<std::size_t>(r)][1])};
}

// The post-effect camera of a rectangle's track draws its picture quad through this projection.
constexpr float kTrackCameraMvp[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.001f, -1, 0, 0, 0.980991f, 1};
// Column by column, as glUniformMatrix4fv reads it with GL_FALSE. Passes whose vertices should
// stay where they are use it.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// In pixels. Passes along x divide a step by the width and passes along y by the height, as
// texture coordinates run from 0 to 1: 10 pixels are 10 / 720 = 0.0139 across and 10 / 1280 =
// 0.0078 down.
constexpr std::array<float, 3> kPictureBlurSteps = {10.0f, 6.0f, 2.0f};
// Rectangle 2's fast blur at frame kFrameIndex of its keys (0 at frame 0, 8 at frame 23).
constexpr float kTrackBlurriness = 8.0f * kFrameIndex / 23.0f;
// The lines' progress at the frame: 0.6 s (12 frames) into their 3 s, the whole of their in span.
constexpr float kLineInProgress = 1.0f;

class RawTemplate {
 public:
  // Leaves early when the context or a program is missing. ready_ is set on the last line alone,
  // so any early return leaves it false.
  RawTemplate() {
    if (!context_.ready()) return;
    const gpu::PathResolver resolve = gpu::CurrentRuntimePathResolver();
    maskBlit_ = RawProgram(std::string(quillmere::kBlurQuadMaterial), resolve);
    gaussian_ = RawProgram("comm:documents/material/gaussianblur.material", resolve);
    background_ = RawProgram(std::string(quillmere::defined::mask_background_blit_material_path), resolve);
    clip_ = RawProgram(std::string(quillmere::defined::mask_clip_material_path), resolve);
    imageBlit_ = RawProgram("comm:documents/material/imageblit.material", resolve);
    invert_ = RawProgram("comm:documents/material/invert.material", resolve);
    hsladj_ = RawProgram("comm:documents/material/hsladj.material", resolve);
    screen_ = RawProgram("comm:documents/material/blend_screen.material", resolve);
    // The slice, mask and line materials are text put together by the template's own functions, so
    // they go through ProgramOfText. The programs above are read from material paths.
    slice_ =
        ProgramOfText("glimmora_photo_template_slice.material",
                      templates::AssembleMaterial(
                          quillmere::defined::base_material_begin(), "OPAQUE", quillmere::defined::kAlphaOff,
                          *quillmere::defined::Shaders("BaseVideo"), quillmere::defined::material_end()));
    for (int r = 0; r < 2; ++r)
      masks_[static_cast<std::size_t>(r)] =
          ProgramOfText("glimmora_photo_template_mask" + std::to_string(r) + ".material",
                        *quillmere::PhotoMaterial("Simple", r + 1));
    line_ = ProgramOfText(
        "glimmora_photo_template_line.material",
        quillmere::LineMaterial(quillmere::TweenParts(quillmere::defined::Lyric_Config_Default())));
    // A program name of 0 means that there is no program. One missing program stops the setup
    // before any texture or target is made.
    for (GLuint program : {maskBlit_, gaussian_, background_, clip_, imageBlit_, invert_, hsladj_, screen_,
                           slice_, masks_[0], masks_[1], line_})
      if (!program) return;
    const std::vector<std::uint8_t> video = VideoPixels(), mask = MaskPixels(), text = TextPixels();
    video_ = RawTexture(kWidth, kHeight, video.data());
    mask_ = RawTexture(kWidth, kHeight, mask.data());
    text_ = RawTexture(kTextWidth, kTextHeight, text.data());
    for (int r = 0; r < 2; ++r) {
      const std::vector<std::uint8_t> picture = Picture(r);
      pictures_[static_cast<std::size_t>(r)] =
          RawTexture(kPictureSizes[static_cast<std::size_t>(r)][0],
                     kPictureSizes[static_cast<std::size_t>(r)][1], picture.data());
    }
    // Read once here; DrawGrid converts and uploads them again for every frame.
    records_ = {RecordOf("720_1280_1.txt"), RecordOf("720_1280_2.txt")};
    // All of these have the canvas size, which lets Frame set the viewport once. blurScene_ and
    // blurScratch_ serve both pictures in turn, while the targets in pairs keep results that are
    // still read after the other picture has been prepared.
    for (RawTarget* target :
         {&blurScene_, &blurScratch_, &blurred_[0], &blurred_[1], &clipped_[0], &clipped_[1], &capture_,
          &trackScene_[0], &trackScene_[1], &inverted_, &swap_, &trackBlurred_, &saturated_, &output_})
      *target = MakeRawTarget(kWidth, kHeight);
    // The only target with a depth buffer, because the rectangles are drawn into it with the depth
    // test on.
    scene_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    quad_ = MakeRawQuad();
    MakeSliceQuad();
    MakeGrids();
    MakeLines();
    ready_ = true;
  }
  ~RawTemplate() {
    // GL names belong to a context, so nothing is deleted unless this one can be made current. GL
    // ignores the name 0 on deletion, so programs, textures and buffers that were never made need
    // no test of their own.
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t :
         {blurScene_, blurScratch_, blurred_[0], blurred_[1], clipped_[0], clipped_[1], capture_,
          trackScene_[0], trackScene_[1], inverted_, swap_, trackBlurred_, saturated_, output_, scene_})
      DeleteRawTarget(t);
    DeleteRawQuad(quad_);
    glDeleteBuffers(1, &sliceVbo_);
    glDeleteVertexArrays(1, &sliceVao_);
    glDeleteBuffers(2, gridVbo_.data());
    glDeleteVertexArrays(2, gridVao_.data());
    glDeleteBuffers(1, &gridIndices_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteBuffers(1, &lineIndices_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteTextures(2, pictures_.data());
    for (GLuint texture : {video_, mask_, text_}) glDeleteTextures(1, &texture);
    for (GLuint program : {maskBlit_, gaussian_, background_, clip_, imageBlit_, invert_, hsladj_, screen_,
                           slice_, masks_[0], masks_[1], line_})
      glDeleteProgram(program);
  }
  RawTemplate(const RawTemplate&) = delete;
  RawTemplate& operator=(const RawTemplate&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(output_); }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    // Each rectangle's picture: stretched and blurred, then fitted over its blurred copy.
    for (int r = 0; r < 2; ++r) PreparePicture(r);
    // The screen slice's capture, cleared to (1, 0, 0, 0).
    Clear(capture_, 1, 0, 0, 0);
    // Draws into the target that the Clear above left bound. Column 1 is the right half of the
    // video; the result waits in capture_ until the last pass of the frame.
    DrawSlice(1);
    // Rectangle 1's track: its picture through its camera, then inverted.
    Clear(trackScene_[0], 1, 1, 1, 1);
    // For a vertex at z = 0 and w = 1 this matrix keeps x and y, gives w = 1 and sets z to
    // 0.980991. That is inside the clip range, so a quad at that depth is neither scaled nor cut
    // away.
    Blit(imageBlit_, clipped_[0].colour, kTrackCameraMvp);
    Clear(inverted_, 0, 0, 0, 0);
    // glUniform calls act on the program in use, so the program is selected before its own
    // uniforms are set. Blit selects it again, which keeps the values.
    glUseProgram(invert_);
    glUniform1f(glGetUniformLocation(invert_, "BLEND_FACTOR"), 1.0f);
    glUniform1f(glGetUniformLocation(invert_, "POST_EFFECT_ALPHA"), 1.0f);
    Blit(invert_, trackScene_[0].colour, kIdentity);
    // Rectangle 2's track: its picture through its camera, then the fast blur's passes.
    Clear(trackScene_[1], 1, 1, 1, 1);
    Blit(imageBlit_, clipped_[1].colour, kTrackCameraMvp);
    // At frame 12 the keyed blurriness is 8 * 12 / 23, about 4.17, before scaling. The pass count
    // and each step derive from the scaled value, and passes are numbered from 1. DrawGrid reads
    // trackBlurred_, so at least one pass has to run.
    const float scaled = kTrackBlurriness * posteffect::BLURRINESS_SCALER;
    GLuint input = trackScene_[1].colour;
    for (int pass = 1; pass <= posteffect::BlurPassCount(scaled); ++pass) {
      const float pixels = posteffect::BlurPassStep(scaled, pass);
      // Each pass reads one texture and writes another, since sampling the target being drawn to
      // is undefined in GL. The chain is track scene to swap_, swap_ to trackBlurred_, then
      // trackBlurred_ to swap_ and back for further passes.
      Gaussian(swap_, input, pixels / kWidth, 0.0f);
      Gaussian(trackBlurred_, swap_.colour, 0.0f, pixels / kHeight);
      input = trackBlurred_.colour;
    }
    // The Output camera: the base slice, the rectangles by their order, the lines.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    // The colour matches the engine's queue. Depth is cleared to 1, the far end, so that anything
    // nearer passes GL_LESS.
    glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawn before blending and the depth test are enabled: it replaces the clear colour, and with
    // the test off GL writes no depth, so the depth buffer stays at 1.
    DrawSlice(0);
    glEnable(GL_BLEND);
    // Colour is mixed by the source's alpha while the alphas are added: a source of alpha 0.25
    // over a target alpha of 0.5 takes a quarter of the new colour and leaves alpha 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The rectangles are tested against depth but write none, so one cannot hide the other by
    // depth. The order of the two calls decides what lies on top.
    glDepthMask(GL_FALSE);
    DrawGrid(0, inverted_.colour);
    DrawGrid(1, trackBlurred_.colour);
    glDisable(GL_DEPTH_TEST);
    // glClear respects the depth mask. Left off, it would keep the next frame's clear from
    // resetting the depth buffer.
    glDepthMask(GL_TRUE);
    // Blending is still on from the rectangles, and the lines need it because their picture is
    // transparent between the strokes.
    DrawLines();
    glDisable(GL_BLEND);
    // Its effects: the main camera's saturation, then the screen slice over it.
    Clear(saturated_, 0, 0, 0, 0);
    glUseProgram(hsladj_);
    glUniform1f(glGetUniformLocation(hsladj_, "HSLADJ_HUE"), 0.0f);
    glUniform1f(glGetUniformLocation(hsladj_, "HSLADJ_LUM"), 0.0f);
    // The package's "satAdj" of -60 as a fraction. Both of its keys hold -60, so the value is the
    // same at every frame of the track.
    glUniform1f(glGetUniformLocation(hsladj_, "HSLADJ_SAT"), -0.6f);
    Blit(hsladj_, scene_.colour, kIdentity);
    Clear(output_, 0, 0, 0, 0);
    glUseProgram(screen_);
    // The captured slice goes on unit 1 because Blit puts its own texture on unit 0, where it
    // would replace the capture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, capture_.colour);
    glUniform1i(glGetUniformLocation(screen_, "TEXTURE_BLEND"), 1);
    Blit(screen_, saturated_.colour, kIdentity);
    glFinish();
  }

 private:
  static void Clear(const RawTarget& target, float r, float g, float b, float a) {
    // The target stays bound after the clear. Blit and DrawSlice bind no framebuffer themselves
    // and draw into whatever was cleared or bound last, so the clear has to come directly before
    // the draws meant for that target.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The quad over the bound target with `texture` as TEXTURE_DIFFUSE.
  void Blit(GLuint program, GLuint texture, const float* mvp) {
    // A program's other uniforms have to be set before this call, as it draws at once. A uniform
    // the program lacks has location -1, which GL ignores, so one function can serve programs with
    // different sets of uniforms.
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, mvp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, "TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Gaussian(const RawTarget& target, GLuint input, float x, float y) {
    // One direction of a separable blur: callers pass a step in x with y zero, then the reverse.
    // The input must not be the target's own texture.
    Clear(target, 0, 0, 0, 0);
    glUseProgram(gaussian_);
    glUniform1f(glGetUniformLocation(gaussian_, "POST_EFFECT_ALPHA"), 1.0f);
    glUniform2f(glGetUniformLocation(gaussian_, "GAUSSIAN_STEP"), x, y);
    Blit(gaussian_, input, kIdentity);
  }
  void PreparePicture(int r) {
    const std::size_t i = static_cast<std::size_t>(r);
    Clear(blurScene_, 0, 0, 0, 0);
    Blit(maskBlit_, pictures_[i], kIdentity);
    GLuint input = blurScene_.colour;
    // The first round reads the stretched picture and the later ones read the result of the round
    // before. Each round ends in blurred_[i], so that is where the finished blur lies after the
    // step of 2 pixels.
    for (float pixels : kPictureBlurSteps) {
      Gaussian(blurScratch_, input, pixels / kWidth, 0.0f);
      Gaussian(blurred_[i], blurScratch_.colour, 0.0f, pixels / kHeight);
      input = blurred_[i].colour;
    }
    // Scales the sharp picture against picture 0's size, while the blurred copy is drawn with a
    // scaler of (1, 1). Where the fitted picture leaves the target uncovered, the blurred copy
    // shows.
    const maths::vector2 fit =
        quillmere::PictureFit(PictureSize(r), maths::vector2(kWidth, kHeight), PictureSize(0), false);
    Clear(clipped_[i], 0, 0, 0, 0);
    glUseProgram(background_);
    glUniform2f(glGetUniformLocation(background_, "VERTEX_SCALER"), 1.0f, 1.0f);
    Blit(background_, blurred_[i].colour, kIdentity);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glUseProgram(clip_);
    glUniform2f(glGetUniformLocation(clip_, "VERTEX_SCALER"), fit.x, fit.y);
    // Drawn without a clear in between, so it is blended over the background just drawn into the
    // same target.
    Blit(clip_, pictures_[i], kIdentity);
    glDisable(GL_BLEND);
  }
  // The engine's built-in quad as the slices draw it: its top row samples v = 0.
  void MakeSliceQuad() {
    // Each vertex is x, y, z, u, v, in the strip order top left, bottom left, top right, bottom
    // right. That makes a stride of 20 bytes with the texture coordinates 12 bytes in.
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
    // No colour array is enabled in this vertex array, so the shader reads this constant white for
    // every vertex.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
  }
  void DrawSlice(int column) {
    glUseProgram(slice_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, video_);
    glUniform1i(glGetUniformLocation(slice_, "TEXTURE_DIFFUSE"), 0);
    // Row first, then column, like the package's "Location"; the split of (1, 2) is one row by two
    // columns. Column 1 is therefore the right 360 pixels of the 720-pixel frame.
    glUniform2f(glGetUniformLocation(slice_, "TEXTURE_LOCATION"), 0.0f, static_cast<float>(column));
    glUniform2f(glGetUniformLocation(slice_, "TEXTURE_SPLIT_INFO"), 1, 2);
    glUniform2f(glGetUniformLocation(slice_, "TEXTURE_SIZE"), kWidth, kHeight);
    glBindVertexArray(sliceVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void MakeGrids() {
    const std::vector<std::uint32_t> indices =
        templates::GridIndices(quillmere::kPhotoGridColumns, quillmere::kPhotoGridRows);
    gridCount_ = static_cast<GLsizei>(indices.size());
    glGenBuffers(1, &gridIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    for (std::size_t r = 0; r < 2; ++r) {
      glGenVertexArrays(1, &gridVao_[r]);
      glBindVertexArray(gridVao_[r]);
      glGenBuffers(1, &gridVbo_[r]);
      glBindBuffer(GL_ARRAY_BUFFER, gridVbo_[r]);
      // Six half floats of two bytes make 12 bytes a vertex. The null pointer reserves the space
      // without filling it; DrawGrid writes the contents before each draw.
      glBufferData(GL_ARRAY_BUFFER, quillmere::kPhotoVertices * 6 * 2, nullptr, GL_DYNAMIC_DRAW);
      glEnableVertexAttribArray(gpu::kAttributePosition);
      glVertexAttribPointer(gpu::kAttributePosition, 4, GL_HALF_FLOAT, GL_FALSE, 0, nullptr);
      glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
      // The buffer holds all positions first and then all texture coordinates, which is why these
      // start after vertices * 4 * 2 bytes. A stride of 0 means tightly packed.
      glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_HALF_FLOAT, GL_FALSE, 0,
                            reinterpret_cast<void*>(quillmere::kPhotoVertices * 4 * 2));
      glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
      // The element buffer binding is part of the vertex array's state, so each of the two has to
      // bind the shared index buffer for itself.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIndices_);
    }
  }
  // Rectangle r's grid rewritten (as every frame, in half floats as the grid stores them), drawn with
  // its photo where its channel is set.
  void DrawGrid(int r, GLuint photo) {
    const std::size_t i = static_cast<std::size_t>(r);
    const keypoints::squareinfo& record = records_[i];
    constexpr std::size_t n = quillmere::kPhotoVertices;
    // Positions fill the first n * 4 entries and texture coordinates the rest, in step with the
    // pointers set in MakeGrids: vertex 2 has its x at index 8 and its u at n * 4 + 4. Vertices
    // beyond the record's length stay zero.
    std::array<std::uint16_t, n * 6> halves{};
    for (std::size_t k = 0; k < n && k < record.vertexArray.size(); ++k) {
      const maths::vector2 p = record.vertexArray[k], uv = record.texcoordArray[k];
      halves[4 * k] = glm::packHalf1x16(p.x);
      halves[4 * k + 1] = glm::packHalf1x16(p.y);
      halves[4 * k + 2] = glm::packHalf1x16(0.0f);
      halves[4 * k + 3] = glm::packHalf1x16(1.0f);
      halves[n * 4 + 2 * k] = glm::packHalf1x16(uv.x);
      halves[n * 4 + 2 * k + 1] = glm::packHalf1x16(uv.y);
    }
    const GLuint program = masks_[i];
    glUseProgram(program);
    glBindVertexArray(gridVao_[i]);
    glBindBuffer(GL_ARRAY_BUFFER, gridVbo_[i]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(halves), halves.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, photo);
    glUniform1i(glGetUniformLocation(program, "CUSTOM_TEXTURE"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mask_);
    glUniform1i(glGetUniformLocation(program, "MASK_TEXTURE"), 1);
    // Rectangle 0 selects red, the mask's top half, and rectangle 1 green, its bottom half.
    glUniform3f(glGetUniformLocation(program, "MASK_CHANNEL"), r == 0 ? 1.0f : 0.0f, r == 1 ? 1.0f : 0.0f,
                0.0f);
    glUniform2f(glGetUniformLocation(program, "UV_SCALER"), 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, gridCount_, GL_UNSIGNED_INT, nullptr);
  }
  void MakeLines() {
    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Four corners of ten half floats, 80 bytes in all. Unlike the grids, the values are
    // interleaved: position at byte 0, texture coordinate at byte 8, colour at byte 12, with a
    // stride of 20.
    glBufferData(GL_ARRAY_BUFFER, 4 * 10 * 2, nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(gpu::kAttributePosition, 4, GL_HALF_FLOAT, GL_FALSE, 10 * 2, nullptr);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_HALF_FLOAT, GL_FALSE, 10 * 2,
                          reinterpret_cast<void*>(4 * 2));
    glVertexAttribPointer(gpu::kAttributeColor0, 4, GL_HALF_FLOAT, GL_FALSE, 10 * 2,
                          reinterpret_cast<void*>(6 * 2));
    for (int a : {gpu::kAttributePosition, gpu::kAttributeTexcoord0, gpu::kAttributeColor0})
      glEnableVertexAttribArray(static_cast<GLuint>(a));
    // Two triangles over corners numbered top left, top right, bottom left, bottom right: 0, 2, 3
    // and 0, 3, 1. They share the diagonal from corner 0 to corner 3.
    const std::uint16_t indices[6] = {0, 2, 3, 0, 3, 1};
    glGenBuffers(1, &lineIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  // The three lines over picture 1's area (their corners in half floats, as the lines store them), each
  // its outline pass and its own.
  void DrawLines() {
    const auto at = [this](const char* name) { return glGetUniformLocation(line_, name); };
    glUseProgram(line_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, text_);
    glUniform1i(at("TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(lineVao_);
    for (int k = 0; k < kLines; ++k) {
      // Gives the line's top left corner and its extent. y points up here, so the lower corners
      // are at y - h and the centre at y - h / 2.
      const auto [p, extent] = quillmere::MobileLyricSequence::LinePlace(
          maths::vector2(kWidth, kHeight), PictureSize(0), LinePosition(k), kLineSize);
      const float x = p.x, y = p.y, w = extent.x, h = extent.y;
      const float vertices[40] = {x, y,     0, 1, 0, 0, 1, 1, 1, 1, x + w, y,     0, 1, 1, 0, 1, 1, 1, 1,
                                  x, y - h, 0, 1, 0, 1, 1, 1, 1, 1, x + w, y - h, 0, 1, 1, 1, 1, 1, 1, 1};
      std::array<std::uint16_t, 40> halves{};
      for (std::size_t v = 0; v < halves.size(); ++v) halves[v] = glm::packHalf1x16(vertices[v]);
      glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
      // One buffer serves all three lines. GL runs commands in order, so draws already issued keep
      // the corners they were issued with.
      glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(halves), halves.data());
      glUniform1f(at("EASING_PROGRESS_PRE"), kLineInProgress);
      glUniform1f(at("EASING_PROGRESS_POST"), 0.0f);
      glUniform4f(at("RECT_CENTER"), x + w / 2, y - h / 2, 0, 1);
      glUniform1f(at("USE_ORIGIN_COLOR"), 1.0f);
      glUniform1f(at("USE_INSERT_COLOR"), 0.0f);
      glUniform1f(at("AlphaInStartV"), 0.0f);
      glUniform1f(at("AlphaInEndV"), 1.0f);
      glUniform1f(at("AlphaOutStartV"), 1.0f);
      glUniform1f(at("AlphaOutEndV"), 0.0f);
      glUniform4f(at("OUTLINE_COLOR"), 0, 0, 0, 0.01f);
      glUniform4f(at("OUTLINE_OFFSET"), 1.0f, -1.0f, 0, 0);
      glUniform1f(at("RECT_SCALE"), 0.01f);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
      // Nothing but the scale changes between the two draws. With the depth test off the later
      // draw lands on top, so the text has to follow its outline.
      glUniform1f(at("RECT_SCALE"), 0.0f);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint maskBlit_ = 0, gaussian_ = 0, background_ = 0, clip_ = 0, imageBlit_ = 0, invert_ = 0, hsladj_ = 0,
         screen_ = 0, slice_ = 0, line_ = 0;
  std::array<GLuint, 2> masks_{}, pictures_{}, gridVao_{}, gridVbo_{};
  GLuint video_ = 0, mask_ = 0, text_ = 0, sliceVao_ = 0, sliceVbo_ = 0, gridIndices_ = 0, lineVao_ = 0,
         lineVbo_ = 0, lineIndices_ = 0;
  GLsizei gridCount_ = 0;
  // One record per rectangle, in the order of masks_ and gridVbo_; DrawGrid uses the same index
  // for all of them.
  std::vector<keypoints::squareinfo> records_;
  RawTarget blurScene_, blurScratch_, capture_, inverted_, swap_, trackBlurred_, saturated_, output_, scene_;
  std::array<RawTarget, 2> blurred_{}, clipped_{}, trackScene_{};
  RawQuad quad_;
  bool ready_ = false;
};

void BM_PhotoTemplateFrame_Engine(benchmark::State& state) {
  EngineFrames<EngineTemplate>(state, "the photo template did not start");
}

void BM_PhotoTemplateFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawTemplate>(state);
}

void BM_PhotoTemplateFrame_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineTemplate, RawTemplate>(state, "the photo template frame");
}

// A check of the pictures rather than a timing, so one iteration is enough.
BENCHMARK(BM_PhotoTemplateFrame_SamePicture)->Iterations(1);
// Wall-clock time is measured, because time spent waiting for the GPU hardly shows in CPU time.
BENCHMARK(BM_PhotoTemplateFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoTemplateFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
