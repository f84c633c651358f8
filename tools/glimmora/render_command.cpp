#include "render_command.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

#include "embedding/recording_folder.h"
#include "glimmora/glimmora.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "render_host/camera_host_file.h"
#include "render_host/frame_writer.h"
#include "render_host/host_file_bridge.h"
#include "render_host/host_files.h"
#include "render_host/host_frame_buffer.h"
#include "render_host/host_textures.h"
#include "render_host/iris_file.h"
#include "render_host/progress_bar.h"
#include "render_host/render_options.h"
#include "render_host/tongue_file.h"
#include "video_page_render.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

constexpr FrameSize kCameraSize{720, 1280};
constexpr double kFramesPerSecond = 30.0;

// A failure: one line on stderr and its status (nothing rendered unless it is a frame's).
struct Failure {
  std::string reason;
  int status = kRenderRefused;
};

// The runtime's log during a render: every line goes to a file beside the frames (the terminal keeps
// the progress bar, the one-line reasons and what the package asks of features this build does not
// hold), and the last error is kept for the reason of a failure.
class RenderLog {
 public:
  explicit RenderLog(const std::string& file) { state_->out.open(file, std::ios::trunc); }
  // The runtime's error reports go to the host's bridge too (host.log), from now on.
  void ReportErrorsTo(std::shared_ptr<HostFileBridge> bridge) {
    std::lock_guard lock(state_->mutex);
    state_->bridge = std::move(bridge);
  }
  std::function<void(LogLevel, std::string_view)> Sink() const {
    return [state = state_](LogLevel level, std::string_view text) {
      std::lock_guard lock(state->mutex);
      state->out << (level == LogLevel::Error     ? "error"
                     : level == LogLevel::Warning ? "warning"
                                                  : "info")
                 << ": " << text << '\n';
      if (level == LogLevel::Error) {
        state->lastError = std::string(text);
        if (state->bridge) state->bridge->Note("error: " + std::string(text));
      }
      if (level == LogLevel::Warning && text.find(" is not built: ") != std::string_view::npos)
        std::fprintf(stderr, "glimmora render: %.*s\n", static_cast<int>(text.size()), text.data());
    };
  }
  std::string LastError() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastError;
  }
  void ForgetErrors() {
    std::lock_guard lock(state_->mutex);
    state_->lastError.clear();
  }

 private:
  struct State {
    mutable std::mutex mutex;
    std::ofstream out;
    std::string lastError;
    std::shared_ptr<HostFileBridge> bridge;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The package's config.json; a folder without one is refused.
std::optional<fs::path> ConfigOf(const RenderOptions& options) {
  if (!options.package) return std::nullopt;
  fs::path config = fs::path(*options.package) / "config.json";
  std::error_code ec;
  if (!fs::is_regular_file(config, ec))
    throw Failure{*options.package + ": no config.json in the package folder"};
  return config;
}

FrameSize SizeOf(const RenderOptions&, const fs::path& firstFrame) {
  corelib::LogCapture quiet;  // the decoder's message: the failure line says it
  const std::optional<gpu::Image> image = gpu::LoadImageFile(firstFrame.string());
  if (!image) throw Failure{firstFrame.string() + ": not an image that can be read"};
  return {image->width, image->height};
}

void CheckInputs(const RenderOptions& options) {
  std::error_code ec;
  if (options.points && !fs::is_regular_file(*options.points, ec))
    throw Failure{*options.points + ": no such point file"};
  if (options.landmarks && !fs::is_regular_file(*options.landmarks, ec))
    throw Failure{*options.landmarks + ": no such landmark point file"};
  if (options.body && !fs::is_regular_file(*options.body, ec))
    throw Failure{*options.body + ": no such body point file"};
  if (options.testData && !fs::is_directory(*options.testData, ec))
    throw Failure{*options.testData + ": no such test data folder"};
  fs::create_directories(options.out, ec);
  if (!fs::is_directory(options.out, ec)) throw Failure{options.out + ": the output folder cannot be made"};
}

// Every image is checked before the run starts: one that cannot be read, or whose header claims more
// pixels than the runtime decodes, ends the render with its reason and is never decoded.
void CheckImages(const std::vector<fs::path>& images) {
  for (const fs::path& image : images)
    if (const std::string why = gpu::CheckImageFile(image.string()); !why.empty())
      throw Failure{image.string() + ": " + why};
}

std::vector<fs::path> Frames(const RenderOptions& options) {
  std::string error;
  std::optional<std::vector<fs::path>> frames = embedding::ListFrames(options.frames, error);
  if (!frames) throw Failure{error};
  CheckImages(*frames);
  return *frames;
}

// The masks of one kind ("hair", "person"), one per frame in name order; a folder with fewer than the
// frames is refused.
std::vector<fs::path> MaskFiles(const std::optional<std::string>& option, const char* kind,
                                std::size_t frameCount) {
  if (!option) return {};
  std::string error;
  std::optional<std::vector<fs::path>> masks = embedding::ListFrames(*option, error);
  if (!masks) throw Failure{error};
  if (masks->size() < frameCount)
    throw Failure{*option + ": " + std::to_string(masks->size()) + " " + kind + " masks for " +
                  std::to_string(frameCount) + " frames"};
  CheckImages(*masks);
  return *masks;
}

std::vector<fs::path> HairMasks(const RenderOptions& options, std::size_t frameCount) {
  return MaskFiles(options.hairMasks, "hair", frameCount);
}

// The mask image's red channel handed as the host's segmentation of that kind for the coming frame.
void HandMask(Glimmora& effects, const fs::path& file, SegmentationMask::Kind kind) {
  std::optional<gpu::Image> image;
  {
    corelib::LogCapture quiet;  // the decoder's message: the failure line says it
    image = gpu::LoadImageFile(file.string());
  }
  if (!image) throw Failure{file.string() + ": not an image that can be read"};
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(image->width) * image->height);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = image->pixels[4 * i];
  const SegmentationMask handed{
      .kind = kind, .width = image->width, .height = image->height, .data = mask.data()};
  if (!effects.SetSegmentationMask(handed))
    throw Failure{file.string() +
                  (kind == SegmentationMask::Kind::Hair ? ": not a hair mask" : ": not a person mask")};
}

void HandHairMask(Glimmora& effects, const fs::path& file) {
  HandMask(effects, file, SegmentationMask::Kind::Hair);
}

// The irises, one line per frame; a file with fewer lines than the frames is refused.
std::vector<IrisKeypoints> Irises(const RenderOptions& options, std::size_t frameCount) {
  if (!options.iris) return {};
  std::string error;
  std::optional<std::vector<IrisKeypoints>> irises = ReadIrisFile(*options.iris, error);
  if (!irises) throw Failure{error};
  if (irises->size() < frameCount)
    throw Failure{*options.iris + ": " + std::to_string(irises->size()) + " iris lines for " +
                  std::to_string(frameCount) + " frames"};
  return *irises;
}

void HandIrises(Glimmora& effects, const std::vector<IrisKeypoints>& irises, std::size_t index) {
  if (index < irises.size() && !effects.SetIrisKeypoints(irises[index]))
    throw Failure{"the iris points of frame " + std::to_string(index + 1) + " are refused"};
}

// The tongue values, one line per frame; a file with fewer lines than the frames is refused.
std::vector<double> Tongues(const RenderOptions& options, std::size_t frameCount) {
  if (!options.tongue) return {};
  std::string error;
  std::optional<std::vector<double>> tongues = ReadTongueFile(*options.tongue, error);
  if (!tongues) throw Failure{error};
  if (tongues->size() < frameCount)
    throw Failure{*options.tongue + ": " + std::to_string(tongues->size()) + " tongue lines for " +
                  std::to_string(frameCount) + " frames"};
  return *tongues;
}

// The tongue detector's value of a frame: the file's, or 0 (the tongue in) without one.
void HandTongue(Glimmora& effects, const std::vector<double>& tongues, std::size_t index) {
  if (!effects.SetTongueValue(index < tongues.size() ? tongues[index] : 0.0))
    throw Failure{"the tongue value of frame " + std::to_string(index + 1) + " is refused"};
}

// The effects as the render runs them, the host's frame buffer attached and the package loaded, with
// the host file's bridge when one drives them.
struct Run {
  // The bridge opens no window once the run's own are going (the runtime may still close one as it
  // ends).
  ~Run() {
    if (bridge) bridge->SetWindows({}, {});
  }
  std::shared_ptr<std::int64_t> tick = std::make_shared<std::int64_t>(0);
  std::unique_ptr<Glimmora> effects;
  std::unique_ptr<HostFrameBuffer> output;
  // The host's own textures (pictures, $TEX images, the mask video), in the runtime's context.
  std::unique_ptr<HostTextures> textures;
  std::map<std::string, GLuint> textureIds;  // by image, for $TEX(...)
  GLuint maskTexture = 0;
  std::optional<CameraHostFile> hostFile;
  std::shared_ptr<HostFileBridge> bridge;
  std::vector<double> tongues;  // the tongue file's values, frame by frame (none: 0)
  bool phone = false;           // frames handed through SetCameraFrame, as a phone host hands its camera's
  bool entryPage = false;       // a page entry's run: its calls' pictures are written beside the frames
  int answerPictures = 0;       // the pictures the calls answered so far
  std::string out;              // the folder of the frames
  int falseAnswers = 0;
  // The frame buffer of the host's apart from its main window ($FBO, $FBOTEX), made with the output;
  // once a call has used it, each frame's PNG is read from it.
  std::unique_ptr<HostFrameBuffer> fbo;
  bool readFromFbo = false;
  // The sub-windows the host opened for the page, by name (off-screen, of the output's size).
  std::map<std::string, std::unique_ptr<HostFrameBuffer>> windows;
  FrameWriter writer;  // the frames' PNGs, encoded and written off the render thread
};

HostPlatform PlatformOf(const RenderOptions& options) {
  const std::string name = options.platform.value_or(options.hostFile ? "macos" : "windows");
  if (name == "android") return HostPlatform::Android;
  if (name == "macos") return HostPlatform::MacOS;
  if (name == "ios") return HostPlatform::IOS;
  return HostPlatform::Windows;
}

bool IsPhone(const RenderOptions& options) {
  const HostPlatform platform = PlatformOf(options);
  return platform == HostPlatform::Android || platform == HostPlatform::IOS;
}

// A phone host hands its faces through the bridge: the recorded faces and the webcam are the
// desktop's.
void CheckPhoneOptions(const RenderOptions& options) {
  if (!IsPhone(options)) return;
  const char* platform = PlatformOf(options) == HostPlatform::Android ? "android" : "ios";
  if (options.camera) throw Failure{std::string("--camera goes with a desktop platform, not ") + platform};
  if (options.points || options.landmarks)
    throw Failure{std::string("--points and --landmarks go with a desktop platform: on ") + platform +
                  " the host hands its faces through its bridge"};
  if (options.body)
    throw Failure{std::string("--body goes with a desktop platform: on ") + platform +
                  " the host hands its body points through its bridge"};
}

HostOptions OptionsOf(const RenderOptions& options, FrameSize size, const Run& run, const RenderLog& log) {
  HostOptions host{.platform = PlatformOf(options),
                   .bridge = run.bridge,
                   .graphics = Graphics::Headless,
                   .width = size.width,
                   .height = size.height,
                   .clock = [tick = run.tick] { return static_cast<double>(*tick) / kFramesPerSecond; },
                   .waitForLoads = true,
                   .log = log.Sink(),
                   .passEconomy = !options.allPasses,
                   .seedTime = options.seed};
  if (!host.seedTime && !options.camera) host.seedTime = kRecordedSeed;
  host.testData = options.testData.value_or("");
  host.testWritesFolder = (fs::path(options.out) / "test").string();  // what the run writes below test:
  if (run.phone) {
    host.detection = DesktopDetection::None;  // the device source takes the frames the host hands
  } else if (options.camera) {
    host.detection = DesktopDetection::Webcam;
  } else {
    host.detection = DesktopDetection::Recorded;
    host.recording = {.frames = options.frames,
                      .points = options.points.value_or(""),
                      .landmarks = options.landmarks.value_or(""),
                      .body = options.body.value_or("")};
  }
  return host;
}

// A call that answered false: said on the terminal (and in host.log), and the run goes on; the run
// ends with kRenderFalseAnswer.
void AnsweredFalse(Run& run, const std::string& where, const std::string& call) {
  ++run.falseAnswers;
  std::fprintf(stderr, "glimmora render: %s: %s answered false\n", where.c_str(), call.c_str());
  if (run.bridge) run.bridge->Note(call + " answered false");
}

// The answers of the host file that fall due now, handed through PushResponse.
void DeliverAnswers(Run& run) {
  if (!run.bridge) return;
  for (const HostFileBridge::Answer& answer : run.bridge->TakeDue())
    run.effects->PushResponse(answer.requestType, answer.id, answer.json);
}

std::string FrameLabel(int frame) {
  return "frame " + std::to_string(frame);
}

// Every `token` of the call replaced by `name`.
std::string ReplacedToken(std::string call, std::string_view token, const std::string& name) {
  std::size_t from = 0;
  for (std::size_t at = call.find(token); at != std::string::npos; at = call.find(token, from)) {
    const std::size_t end = at + token.size();
    if (end < call.size() && (std::isalnum(static_cast<unsigned char>(call[end])) || call[end] == '_')) {
      from = end;  // a longer token ($FBOTEX for $FBO): not this one
      continue;
    }
    call.replace(at, token.size(), name);
    from = at + name.size();
  }
  return call;
}

// The call with each $TEX(image) replaced by the id of the host's texture of that image, and $FBOTEX
// and $FBO by the ids of the host's second frame buffer's texture and frame buffer.
std::string WithTextureIds(const Run& run, std::string call) {
  if (run.fbo) {
    call = ReplacedToken(std::move(call), "$FBOTEX", std::to_string(run.fbo->Texture()));
    call = ReplacedToken(std::move(call), "$FBO", std::to_string(run.fbo->Framebuffer()));
  }
  constexpr std::string_view kTexture = "$TEX(";
  for (std::size_t at = call.find(kTexture); at != std::string::npos; at = call.find(kTexture, at)) {
    const std::size_t close = call.find(')', at);
    const std::string image = call.substr(at + kTexture.size(), close - at - kTexture.size());
    const std::string id = std::to_string(run.textureIds.at(image));
    call.replace(at, close + 1 - at, id);
    at += id.size();
  }
  return call;
}

// The host's pictures, its $TEX images and its mask texture, made before the package loads: an image
// that cannot be read ends the run with its path.
void MakeHostTextures(Run& run) {
  if (!run.hostFile) return;
  run.textures = std::make_unique<HostTextures>();
  std::string error;
  for (const auto& [id, picture] : run.hostFile->pictures) {
    std::optional<gpu::Image> image = ReadHostImage(picture.image, error);
    if (!image) throw Failure{error};
    if (picture.gl) {
      run.bridge->SetGlPicture(id, {run.textures->Make(*image), image->width, image->height});
    } else {
      const int width = image->width, height = image->height;
      run.bridge->SetPicture(id, MakePixelStream(width, height, PixelLayout::RGBA, std::move(image->pixels)));
    }
  }
  for (const auto& [number, picture] : run.hostFile->morphPictures) {
    std::optional<gpu::Image> image = ReadHostImage(picture.image, error);
    if (!image) throw Failure{run.hostFile->path + ":" + std::to_string(picture.line) + ": " + error};
    const int width = image->width, height = image->height;
    run.bridge->SetMorphPicture(number,
                                MakePixelStream(width, height, PixelLayout::RGBA, std::move(image->pixels)),
                                picture.landmarks);
  }
  for (const std::string& file : run.hostFile->textures) {
    const std::optional<gpu::Image> image = ReadHostImage(file, error);
    if (!image) throw Failure{error};
    run.textureIds[file] = run.textures->Make(*image);
  }
  for (const std::string& file : run.hostFile->masks)
    if (const std::string why = gpu::CheckImageFile(file); !why.empty()) throw Failure{file + ": " + why};
  if (const std::optional<HostPortrait>& portrait = run.hostFile->portrait) {
    std::optional<gpu::Image> image = ReadHostImage(portrait->image, error);
    if (!image) throw Failure{error};
    std::optional<gpu::Image> mask = ReadHostImage(portrait->mask, error);
    if (!mask) throw Failure{error};
    std::optional<std::vector<double>> record = ReadPortraitRecord(portrait->record, error);
    if (!record) throw Failure{error};
    const int w = image->width, h = image->height, mw = mask->width, mh = mask->height;
    run.bridge->SetPortrait(MakePixelStream(w, h, PixelLayout::RGBA, std::move(image->pixels)),
                            MakePixelStream(mw, mh, PixelLayout::RGBA, std::move(mask->pixels)),
                            std::move(*record));
  }
}

// Before frame F: mask image F modulo their number into the host's mask texture, handed through
// SetMaskVideoTexture(id, [width, height]).
void HandMaskVideo(Run& run, int frame) {
  if (!run.hostFile || run.hostFile->masks.empty()) return;
  const std::string& file = run.hostFile->masks[static_cast<std::size_t>(frame) % run.hostFile->masks.size()];
  std::string error;
  const std::optional<gpu::Image> image = ReadHostImage(file, error);
  if (!image) throw Failure{error};
  if (run.maskTexture == 0)
    run.maskTexture = run.textures->Make(*image);
  else
    run.textures->Upload(run.maskTexture, *image);
  run.effects->Call("SetMaskVideoTexture", {static_cast<std::int64_t>(run.maskTexture),
                                            std::vector<double>{static_cast<double>(image->width),
                                                                static_cast<double>(image->height)}});
}

void WritePicture(Run& run, const Pixels& pixels, const fs::path& file);

// A page's call whose answers may be pictures: each is written as answer_N.png (N from 1) and named
// in host.log, as a text answer is written there in quotes. True when the call answered nothing or its first
// answer is true, as Exec counts.
bool ExecWithPictures(Run& run, const std::string& call) {
  const std::optional<EntryValues> answers = run.effects->ExecAnswers(call);
  if (!answers) return false;
  for (const EntryValue& answer : *answers) {
    if (const auto* text = std::get_if<std::string>(&answer); text && run.bridge)
      run.bridge->Note(call + " answered \"" + *text + "\"");
    const auto* pixels = std::get_if<Pixels>(&answer);
    if (!pixels) continue;
    const std::string name = "answer_" + std::to_string(++run.answerPictures) + ".png";
    WritePicture(run, *pixels, fs::path(run.out) / name);
    if (run.bridge)
      run.bridge->Note(call + " answered a picture " + std::to_string(pixels->width) + "x" +
                       std::to_string(pixels->height) + ": " + name);
  }
  if (answers->empty()) return true;
  const EntryValue& first = answers->front();
  return !std::holds_alternative<std::monostate>(first) &&
         !(std::holds_alternative<bool>(first) && !std::get<bool>(first));
}

// One statement of the host file at its frame; false for a call that answered false.
bool Apply(Run& run, const HostStep& step, FrameSize size) {
  Glimmora& effects = *run.effects;
  return std::visit(
      [&](const auto& action) {
        using Action = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<Action, TouchStep>) {
          effects.OnTouch(action.touch, action.x, action.y, action.index);
        } else if constexpr (std::is_same_v<Action, GestureStep>) {
          const float x = action.atViewCentre ? static_cast<float>(size.width) / 2.0f : action.x;
          const float y = action.atViewCentre ? static_cast<float>(size.height) / 2.0f : action.y;
          effects.OnGesture(action.gesture, action.phase, action.value, x, y);
        } else if constexpr (std::is_same_v<Action, UserStep>) {
          return effects.UserCall(action.type, action.extra);
        } else if constexpr (std::is_same_v<Action, RecordStep>) {
          return action.start ? effects.OnRecordStart() : effects.OnRecordStop();
        } else if constexpr (std::is_same_v<Action, RotateStep>) {
          run.bridge->SetScreenRotation(action.degrees);
        } else if constexpr (std::is_same_v<Action, UnloadStep>) {
          return effects.UnloadPackage();
        } else if constexpr (std::is_same_v<Action, LoadStep>) {
          return effects.LoadPackage(action.config);
        } else if constexpr (std::is_same_v<Action, ChangedStep>) {
          run.bridge->MarkChanged(action.id);
        } else if constexpr (std::is_same_v<Action, FrameIndexStep>) {
          // The bridge answers the index from the file's statements.
        } else if constexpr (std::is_same_v<Action, KeyStep>) {
          effects.OnKeyboard(action.key, action.status);
        } else {
          if (action.usesFbo) run.readFromFbo = true;
          if (run.entryPage) return ExecWithPictures(run, WithTextureIds(run, action.call));
          return effects.Exec(WithTextureIds(run, action.call));
        }
        return true;
      },
      step.action);
}

// Before frame F: the template's play time of the host file (elapsed-time), SetElapsedTime(F x STEP).
void HandElapsedTime(Run& run, int frame) {
  if (!run.hostFile) return;
  if (const std::optional<double> time = run.hostFile->ElapsedTimeAt(frame))
    run.effects->Call("SetElapsedTime", {*time});
}

// The host file's statements of the frame that go before its update (or after it).
void ApplySteps(Run& run, int frame, bool afterUpdate, FrameSize size) {
  if (!run.hostFile) return;
  for (const HostStep* step : run.hostFile->StepsAt(frame, afterUpdate)) {
    if (!Apply(run, *step, size)) AnsweredFalse(run, FrameLabel(frame), step->text);
    DeliverAnswers(run);
  }
}

// A recorded image handed as a phone host hands its camera frame.
void HandCameraFrame(Glimmora& effects, const fs::path& file) {
  std::string error;
  const std::optional<gpu::Image> image = ReadHostImage(file.string(), error);
  if (!image) throw Failure{error};
  CameraFrame frame;
  frame.width = image->width;
  frame.height = image->height;
  frame.planes = {{image->pixels.data(), 0}};
  if (!effects.SetCameraFrame(frame)) throw Failure{file.string() + ": the camera frame is refused"};
}

void OfferWindows(Run& run, FrameSize size);

void Start(Run& run, const RenderOptions& options, FrameSize size, const std::optional<fs::path>& config,
           const std::vector<fs::path>& frames, const std::vector<fs::path>& hairMasks,
           const std::vector<fs::path>& segMasks, const std::vector<IrisKeypoints>& irises, RenderLog& log) {
  if (run.hostFile) {
    run.bridge = std::make_shared<HostFileBridge>(*run.hostFile);
    log.ReportErrorsTo(run.bridge);
  }
  run.effects = std::make_unique<Glimmora>(OptionsOf(options, size, run, log));
  Glimmora& effects = *run.effects;
  if (!effects.Draws()) throw Failure{"no headless GPU device can be made on this machine"};
  run.output = std::make_unique<HostFrameBuffer>(size.width, size.height);  // in the runtime's context
  if (!run.output->Complete())
    throw Failure{"the host frame buffer of " + std::to_string(size.width) + "x" +
                  std::to_string(size.height) + " cannot be made"};
  MakeHostTextures(run);
  log.ForgetErrors();
  effects.Initialize();
  if (options.camera && effects.ServingDetection() != DesktopDetection::Webcam)
    throw Failure{"no webcam is present: no V4L2 camera opens on this machine"};
  effects.Call("SetDebugPointShow", {options.debugPoints});
  OfferWindows(run, size);
  effects.AttachRenderTarget(run.output->Framebuffer(), run.output->Texture());
  if (run.phone) HandCameraFrame(effects, frames.front());  // what the settling frames see
  if (!hairMasks.empty()) HandHairMask(effects, hairMasks.front());
  if (!segMasks.empty()) HandMask(effects, segMasks.front(), SegmentationMask::Kind::Portrait);
  HandIrises(effects, irises, 0);
  HandTongue(effects, run.tongues, 0);
  if (config) {
    log.ForgetErrors();
    if (!effects.LoadPackage(config->string())) {
      const std::string why = log.LastError();
      // What the host saw up to the failure (the reports of the load among it).
      if (run.bridge) run.bridge->WriteLog((fs::path(options.out) / "host.log").string());
      throw Failure{config->string() + ": the package does not load" + (why.empty() ? "" : ": " + why)};
    }
    DeliverAnswers(run);
  }
  for (const std::string& command : options.exec) {
    if (!effects.Exec(command)) AnsweredFalse(run, "--exec", command);
    DeliverAnswers(run);
  }
  effects.Settle();
  DeliverAnswers(run);
}

// The frame read back on the render thread and handed to the writer's threads; answers what the first
// frame that could not be written says ("" while every one could).
std::string WriteFrame(Run& run, int frame, const fs::path& file) {
  std::optional<Pixels> pixels =
      run.readFromFbo && run.fbo
          ? run.effects->ReadPixels(run.fbo->Framebuffer(), run.fbo->Width(), run.fbo->Height())
          : run.effects->ReadPixels();
  if (!pixels) throw Failure{file.string() + ": cannot be written"};
  gpu::Image image;
  image.width = pixels->width;
  image.height = pixels->height;
  image.pixels = std::move(pixels->rgba);
  return run.writer.Write(file.string(), std::move(image),
                          FrameLabel(frame) + ": " + file.string() + ": cannot be written");
}

// A window's name as a file name takes letters, digits, '-' and '_'; any other character is '_'.
std::string FileSafe(const std::string& name) {
  std::string out = name.empty() ? std::string("_") : name;
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return out;
}

// The host bridge's pictures of the frame beside its PNG: each capture the page handed since the last
// frame as capture_N.png, and the picture of each sub-window open as window_NAME_F.png.
std::string WriteHostPictures(Run& run, int frame, const fs::path& out) {
  if (!run.bridge) return "";
  for (const HostFileBridge::Capture& capture : run.bridge->TakeCaptures()) {
    const PixelView view = ViewOf(capture.stream);
    if (!view.data || (view.layout != PixelLayout::RGBA && view.layout != PixelLayout::RGB &&
                       view.layout != PixelLayout::Gray))
      continue;  // noted by the bridge; no layout of a PNG
    const std::size_t channels = view.layout == PixelLayout::RGBA  ? 4
                                 : view.layout == PixelLayout::RGB ? 3
                                                                   : 1;
    gpu::Image image;
    image.width = view.width;
    image.height = view.height;
    image.pixels.resize(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height) * 4);
    for (std::size_t i = 0; i * 4 < image.pixels.size() && (i + 1) * channels <= view.bytes; ++i)
      for (std::size_t c = 0; c < 4; ++c)
        image.pixels[i * 4 + c] = c == 3 ? (channels == 4 ? view.data[i * 4 + 3] : 255)
                                         : view.data[i * channels + (channels == 1 ? 0 : c)];
    const fs::path file = out / ("capture_" + std::to_string(capture.number) + ".png");
    if (std::string failed =
            run.writer.Write(file.string(), std::move(image),
                             FrameLabel(frame) + ": " + file.string() + ": cannot be written");
        !failed.empty())
      return failed;
  }
  for (const auto& [name, window] : run.windows) {
    const fs::path file = out / ("window_" + FileSafe(name) + "_" + std::to_string(frame) + ".png");
    std::optional<Pixels> pixels =
        run.effects->ReadPixels(window->Framebuffer(), window->Width(), window->Height());
    if (!pixels) throw Failure{file.string() + ": cannot be written"};
    gpu::Image image;
    image.width = pixels->width;
    image.height = pixels->height;
    image.pixels = std::move(pixels->rgba);
    if (std::string failed =
            run.writer.Write(file.string(), std::move(image),
                             FrameLabel(frame) + ": " + file.string() + ": cannot be written");
        !failed.empty())
      return failed;
  }
  return "";
}

// The frame's PNG, then the host bridge's pictures beside it.
std::string WriteFrameAndPictures(Run& run, int frame, const fs::path& file) {
  std::string unwritten = WriteFrame(run, frame, file);
  if (unwritten.empty()) unwritten = WriteHostPictures(run, frame, file.parent_path());
  return unwritten;
}

// The host's frame buffers beside its main window: the second one of its calls ($FBO) with a host
// file, and each sub-window it opens for a page, off-screen, of the output's size.
void OfferWindows(Run& run, FrameSize size) {
  if (run.hostFile) {  // the host's second frame buffer, for its calls' $FBO and $FBOTEX
    run.fbo = std::make_unique<HostFrameBuffer>(size.width, size.height);
    if (!run.fbo->Complete()) throw Failure{"the host's second frame buffer cannot be made"};
  }
  if (!run.bridge) return;
  run.bridge->SetWindows(
      [&run, size](const std::string& name) -> std::optional<SubWindow> {
        auto window = std::make_unique<HostFrameBuffer>(size.width, size.height);
        if (!window->Complete()) return std::nullopt;
        const SubWindow answer{window->Framebuffer(), window->Texture(), size.width, size.height};
        run.windows[name] = std::move(window);
        return answer;
      },
      [&run](const std::string& name) { run.windows.erase(name); });
}

// A picture a call answered, beside the frames.
void WritePicture(Run& run, const Pixels& pixels, const fs::path& file) {
  gpu::Image image;
  image.width = pixels.width;
  image.height = pixels.height;
  image.pixels = pixels.rgba;
  if (std::string failed =
          run.writer.Write(file.string(), std::move(image), file.string() + ": cannot be written");
      !failed.empty())
    throw Failure{failed, kRenderFrameFailed};
}

std::string CameraFrameName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "camera%04d.png", index);
  return name;
}

// The entry page's frames: frame0000.png, frame0001.png, ...
std::string EntryFrameName(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%04d.png", frame);
  return name;
}

std::optional<CameraHostFile> HostFileOf(const RenderOptions& options, int frameCount) {
  if (!options.hostFile) return std::nullopt;
  std::string error;
  std::optional<CameraHostFile> file = ReadCameraHostFile(*options.hostFile, error);
  if (!file) throw Failure{error};
  if (const std::string outside = file->CheckFrames(frameCount); !outside.empty()) throw Failure{outside};
  return file;
}

// One output frame: the host file's statements and answers before the update, the masks and irises
// of the frame, the host frames, the host file's calls after the update, and the PNG handed to the
// writer (answers what a frame that could not be written says).
std::string RenderFrame(Run& run, const RenderOptions& options, std::size_t index, FrameSize size,
                        const std::vector<fs::path>& frames, const std::vector<fs::path>& hairMasks,
                        const std::vector<fs::path>& segMasks, const std::vector<IrisKeypoints>& irises,
                        const fs::path& file) {
  const int frame = static_cast<int>(index);
  if (run.bridge) run.bridge->SetFrame(frame);
  if (index > 0) ++*run.tick;  // the first output frame is the image the settling frames show
  DeliverAnswers(run);
  HandMaskVideo(run, frame);
  HandElapsedTime(run, frame);
  ApplySteps(run, frame, false, size);
  if (!hairMasks.empty()) HandHairMask(*run.effects, hairMasks[index]);
  if (!segMasks.empty()) HandMask(*run.effects, segMasks[index], SegmentationMask::Kind::Portrait);
  HandIrises(*run.effects, irises, index);
  HandTongue(*run.effects, run.tongues, index);
  if (run.phone) {  // the host's camera frame, shown in this host frame
    HandCameraFrame(*run.effects, frames[index]);
    run.effects->Frame();
    DeliverAnswers(run);
    ApplySteps(run, frame, true, size);
    return WriteFrameAndPictures(run, frame, file);
  }
  run.effects->Frame();  // the source moves on to the next image and asks for it
  DeliverAnswers(run);
  if (!options.camera) {
    run.effects->Frame();  // the recorded image has arrived and is shown
    DeliverAnswers(run);
  }
  ApplySteps(run, frame, true, size);
  return WriteFrameAndPictures(run, frame, file);
}

// One headless run of the camera entry as a phone host drives it, through the host API: the runtime
// draws on a GL context of its own, the camera picture comes from the desktop's recorded-frames source
// (or the first webcam), the host attaches its own frame buffer as the output and loads the package.
// Per recorded image it runs two host frames (one asks for the image, the next shows it), per webcam
// frame one, and reads its frame buffer back. The frame clock moves 1/30 s per output frame. Hair
// masks reach the runtime as a host that segments the picture itself hands them, before the frames
// of their image; iris points likewise, as a host that finds the irises itself; the host file's
// statements at their frames, as a phone host's calls.
int Render(const RenderOptions& options) {
  const std::optional<fs::path> config = ConfigOf(options);
  CheckPhoneOptions(options);
  CheckInputs(options);
  const std::vector<fs::path> frames = options.camera ? std::vector<fs::path>{} : Frames(options);
  const std::vector<fs::path> hairMasks = HairMasks(options, frames.size());
  const std::vector<fs::path> segMasks = MaskFiles(options.segMasks, "person", frames.size());
  const std::vector<IrisKeypoints> irises = Irises(options, frames.size());
  const std::size_t count = options.camera ? static_cast<std::size_t>(options.count) : frames.size();
  Run run;
  run.tongues = Tongues(options, frames.size());
  run.phone = IsPhone(options);
  run.hostFile = HostFileOf(options, static_cast<int>(count));
  const FrameSize size = options.size     ? *options.size
                         : options.camera ? kCameraSize
                                          : SizeOf(options, frames.front());
  const fs::path logFile = fs::path(options.out) / "render.log";
  RenderLog log(logFile.string());
  Start(run, options, size, config, frames, hairMasks, segMasks, irises, log);
  {
    ProgressBar progress(count, options.out, !options.quiet);
    for (std::size_t index = 0; index < count; ++index) {
      const std::string name = options.camera ? CameraFrameName(static_cast<int>(index) + 1)
                                              : frames[index].stem().string() + ".png";
      std::string unwritten;
      try {
        unwritten = RenderFrame(run, options, index, size, frames, hairMasks, segMasks, irises,
                                fs::path(options.out) / name);
      } catch (Failure& failure) {
        failure.reason = FrameLabel(static_cast<int>(index)) + ": " + failure.reason;
        failure.status = kRenderFrameFailed;
        throw;
      }
      if (!unwritten.empty()) throw Failure{unwritten, kRenderFrameFailed};
      progress.Show(index + 1);
    }
  }
  if (const std::string unwritten = run.writer.Finish(); !unwritten.empty())
    throw Failure{unwritten, kRenderFrameFailed};
  const std::optional<FrameStats> stats = run.effects->LastFrameStats();
  run.effects->Exit();
  std::printf("%zu frames written to %s (log: %s)\n", count, options.out.c_str(), logFile.c_str());
  if (stats)
    std::printf("the last frame drew %llu full-screen passes in %llu draws\n",
                static_cast<unsigned long long>(stats->fullScreenPasses),
                static_cast<unsigned long long>(stats->draws));
  if (run.bridge) {
    const fs::path hostLog = fs::path(options.out) / "host.log";
    if (!run.bridge->WriteLog(hostLog.string())) throw Failure{hostLog.string() + ": cannot be written"};
    std::printf("host calls: %s\n", hostLog.c_str());
  }
  return run.falseAnswers > 0 ? kRenderFalseAnswer : kRenderDone;
}

// The entries that name a recorded folder of their own to the desktop's recorded source (denoise_test
// plays comm:documents/noise/): without --frames the recorded source still serves them.
bool PlaysItsOwnRecording(const std::string& entry) {
  return entry == "denoise_test" || entry == "assets/script/imageeffect/denoise_test";
}

// The test entry page's host options: the named entry, the recorded frames laid out for the desktop
// source when given, and the application's end heard by the run.
HostOptions EntryOptionsOf(const RenderOptions& options, FrameSize size, const Run& run, const RenderLog& log,
                           std::shared_ptr<bool> ended) {
  HostOptions host = OptionsOf(options, size, run, log);
  host.page = Page::TestEntry;
  host.entry = *options.entry;
  // A page runs its Windows branch on this host unless --platform names another (a host file too).
  if (!options.platform) host.platform = HostPlatform::Windows;
  if (options.frames.empty() && !PlaysItsOwnRecording(*options.entry))
    host.detection = DesktopDetection::None;
  if (options.cameraDevice) {  // the device camera plays the frames; no desktop detection reads them
    host.deviceCamera = options.camera ? DeviceCamera::Webcam : DeviceCamera::Recorded;
    host.detection = DesktopDetection::None;
  }
  // A tool entry writes below test:; the laid-out copy is kept in the output folder.
  if (options.testData) host.testDataFolder = (fs::path(options.out) / "test").string();
  host.abort = [ended] { *ended = true; };
  return host;
}

// One headless run of a test entry as the desktop test host drives it: the entry made by name with
// its agent, Initialize, --exec, then per output frame the host file's statements, one host frame
// (the synchronous update callbacks the entry registered, then the drawing into the host's frame
// buffer) and the PNG, on the frame clock of 1/30 s a frame; at the end the entry's Exit when it has
// one, else its Abort. On a phone platform each recorded image is handed as the phone's camera frame
// (the page's SetVideoTexture). The entry ending the application (IApplication Abort) ends the run after that
// frame.
int RenderEntry(const RenderOptions& options) {
  CheckPhoneOptions(options);
  CheckInputs(options);
  const std::vector<fs::path> frames = options.frames.empty() ? std::vector<fs::path>{} : Frames(options);
  const std::size_t count =
      options.countGiven || frames.empty() ? static_cast<std::size_t>(options.count) : frames.size();
  Run run;
  run.entryPage = true;
  run.out = options.out;
  run.phone = IsPhone(options) && !frames.empty();  // the recorded images handed as the phone's camera frames
  run.hostFile = HostFileOf(options, static_cast<int>(count));
  const FrameSize size = options.size     ? *options.size
                         : frames.empty() ? kCameraSize
                                          : SizeOf(options, frames.front());
  const fs::path logFile = fs::path(options.out) / "render.log";
  RenderLog log(logFile.string());
  if (run.hostFile) {
    run.bridge = std::make_shared<HostFileBridge>(*run.hostFile);
    log.ReportErrorsTo(run.bridge);
  }
  auto ended = std::make_shared<bool>(false);
  run.effects = std::make_unique<Glimmora>(EntryOptionsOf(options, size, run, log, ended));
  Glimmora& effects = *run.effects;
  if (!effects.Draws()) throw Failure{"no headless GPU device can be made on this machine"};
  if (!effects.HasEntry("Initialize"))
    throw Failure{"--entry " + *options.entry + ": " +
                  (log.LastError().empty() ? std::string("no such entry") : log.LastError())};
  run.output = std::make_unique<HostFrameBuffer>(size.width, size.height);
  if (!run.output->Complete())
    throw Failure{"the host frame buffer of " + std::to_string(size.width) + "x" +
                  std::to_string(size.height) + " cannot be made"};
  MakeHostTextures(run);
  OfferWindows(run, size);
  effects.AttachRenderTarget(run.output->Framebuffer(), run.output->Texture());
  if (!effects.Initialize()) AnsweredFalse(run, *options.entry, "Initialize()");
  DeliverAnswers(run);
  for (const std::string& command : options.exec) {
    if (!effects.Exec(command)) AnsweredFalse(run, "--exec", command);
    DeliverAnswers(run);
  }
  std::size_t written = 0;
  {
    ProgressBar progress(count, options.out, !options.quiet);
    for (std::size_t index = 0; index < count && !*ended; ++index) {
      const int frame = static_cast<int>(index);
      if (run.bridge) run.bridge->SetFrame(frame);
      if (index > 0) ++*run.tick;
      DeliverAnswers(run);
      ApplySteps(run, frame, false, size);
      if (run.phone) HandCameraFrame(effects, frames[index % frames.size()]);
      effects.Frame();
      DeliverAnswers(run);
      ApplySteps(run, frame, true, size);
      std::string unwritten = WriteFrame(run, frame, fs::path(options.out) / EntryFrameName(frame));
      if (unwritten.empty()) unwritten = WriteHostPictures(run, frame, options.out);
      if (!unwritten.empty()) throw Failure{unwritten, kRenderFrameFailed};
      progress.Show(++written);
    }
  }
  if (const std::string unwritten = run.writer.Finish(); !unwritten.empty())
    throw Failure{unwritten, kRenderFrameFailed};
  const bool endedEarly = *ended;
  // The page's Exit (Glimmora::Exit calls it once), or else its Abort.
  if (!endedEarly && !effects.HasEntry("Exit") && effects.HasEntry("Abort")) effects.Call("Abort");
  effects.Exit();
  std::printf("%zu frames written to %s (log: %s)\n", written, options.out.c_str(), logFile.c_str());
  if (endedEarly && written == 0) std::printf("the entry ended the application before the first frame\n");
  if (endedEarly && written > 0)
    std::printf("the entry ended the application after frame %zu\n", written - 1);
  if (run.bridge) {
    const fs::path hostLog = fs::path(options.out) / "host.log";
    if (!run.bridge->WriteLog(hostLog.string())) throw Failure{hostLog.string() + ": cannot be written"};
    std::printf("host calls: %s\n", hostLog.c_str());
  }
  return run.falseAnswers > 0 ? kRenderFalseAnswer : kRenderDone;
}

}  // namespace

int RunRenderCommand(int argc, char** argv) {
  std::string error;
  const std::optional<RenderOptions> options = ParseRenderOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "glimmora render: %s (glimmora render --help lists the options)\n", error.c_str());
    return kRenderRefused;
  }
  if (options->help) {
    std::fputs(kRenderUsage, stdout);
    return kRenderDone;
  }
  if (options->videoPage) return RenderVideoPage(*options);
  try {
    return options->entry ? RenderEntry(*options) : Render(*options);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "glimmora render: %s\n", failure.reason.c_str());
    return failure.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glimmora render: %s\n", e.what());
  }
  return kRenderRefused;
}

}  // namespace glimmora::host
