// The host API (include/glimmora/glimmora.h): one runtime per Glimmora, composed by the root with the
// GPU device on the host's context (or one of its own, or none), made current on the host's thread for
// the length of each call.
#include "glimmora/glimmora.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <thread>

#include "blueprint_nodes/user/texture_stream.h"
#include "camera/camera_entry.h"
#include "composition/composition.h"
#include "core/object_model.h"
#include "detection_sources/camera_video_detect.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/host_camera_frames.h"
#include "detection_sources/videodecet.h"
#include "embedding/camera_pixels.h"
#include "embedding/host_context.h"
#include "embedding/iris_keypoints.h"
#include "embedding/picture_bounds.h"
#include "embedding/recording_folder.h"
#include "embedding/segmentation_masks.h"
#include "embedding/tongue_value.h"
#include "feature/exec_command.h"
#include "feature/page_entry.h"
#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/install.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/audio_player_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/defaults/defined.h"
#include "render/textures/async_texture.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "sticker/gesture/main_ges.h"
#include "templates/keypoints/parse_services.h"
#include "value/class_builder.h"
#include "value/table.h"

namespace glimmora {
namespace {

// Frames in a row that deliver nothing, with no worker call in flight, before Settle ends: what the
// last answers started shows on the frame after them.
constexpr int kQuietFramesToSettle = 2;

// After a frame that delivered nothing: whether nothing is on its way either. A call still queued or
// running on a service thread (the tail of one the frame waited for, a load it started) is waited
// for, until it answers or ends; the frame was quiet when it ended without an answer.
bool FrameWasQuiet(corelib::IServicesSystem& services, std::chrono::steady_clock::time_point deadline) {
  if (services.JobsInFlight() > 0 && std::chrono::steady_clock::now() < deadline)
    services.WaitForAnswerOrIdle(deadline);
  return services.PendingAnswers() == 0;
}

camera::Platform ToPlatform(HostPlatform platform) {
  switch (platform) {
    case HostPlatform::Windows:
      return camera::Platform::Windows;
    case HostPlatform::MacOS:
      return camera::Platform::MacOS;
    case HostPlatform::Android:
      return camera::Platform::Android;
    case HostPlatform::IOS:
      return camera::Platform::IOS;
  }
  return camera::Platform::Windows;
}

// The device camera of the engine's camera system: the recording's images (listed as a render lists
// them) with its point file, or the webcam.
composition::DeviceCamera ToDeviceCamera(DeviceCamera camera, const Recording& recording) {
  composition::DeviceCamera device;
  if (camera == DeviceCamera::Webcam) device.source = composition::DeviceCamera::Source::Webcam;
  if (camera != DeviceCamera::Recorded) return device;
  device.source = composition::DeviceCamera::Source::Recorded;
  std::string error;
  const std::optional<std::vector<std::filesystem::path>> frames =
      embedding::ListFrames(recording.frames, error);
  if (!frames) corelib::LogError("the device camera has no frames: " + error);
  for (const std::filesystem::path& frame : frames.value_or(std::vector<std::filesystem::path>{}))
    device.images.push_back(frame.string());
  device.points = recording.points;
  return device;
}

composition::DesktopDetection ToDesktop(DesktopDetection detection, const Recording& recording) {
  switch (detection) {
    case DesktopDetection::None:
      return composition::DesktopDetection::None;
    case DesktopDetection::Recorded:
      return composition::DesktopDetection::Recorded;
    case DesktopDetection::Webcam:
      return recording.frames.empty() ? composition::DesktopDetection::Webcam
                                      : composition::DesktopDetection::WebcamThenRecorded;
  }
  return composition::DesktopDetection::None;
}

value::Value ToValue(const EntryValue& entry) {
  struct Convert {
    value::Value operator()(std::monostate) const { return {}; }
    value::Value operator()(bool b) const { return value::Bool(b); }
    value::Value operator()(std::int64_t i) const { return value::Int(i); }
    value::Value operator()(double d) const { return value::Num(d); }
    value::Value operator()(const std::string& s) const { return value::Value(s); }
    value::Value operator()(const std::vector<double>& list) const {
      value::TablePtr table = value::Table::Make();
      std::int64_t index = 1;
      for (double number : list) table->rawset(index++, value::Num(number));
      return value::Value(table);
    }
    value::Value operator()(const Pixels& pixels) const {
      if (pixels.width <= 0 || pixels.height <= 0 ||
          pixels.rgba.size() !=
              static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
        return {};  // no picture of that size
      auto stream = std::make_shared<tamrixcore::PixelStream>(
          tamrixcore::PixelStream{{static_cast<float>(pixels.width), static_cast<float>(pixels.height)},
                                  tamrixcore::PF_R8G8B8A8,
                                  pixels.rgba});
      return value::Value(std::make_shared<blueprint::TextureStream>(std::move(stream)));
    }
    value::Value operator()(const EntryList& list) const {
      value::TablePtr table = value::Table::Make();
      std::int64_t index = 1;
      for (const EntryValue& item : list.items) table->rawset(index++, std::visit(*this, item));
      return value::Value(table);
    }
  };
  return std::visit(Convert{}, entry);
}

// A list of numbers, or nothing for any other table.
EntryValue FromTable(const value::Table& table) {
  std::vector<double> list;
  const std::int64_t length = table.length();
  for (std::int64_t index = 1; index <= length; ++index) {
    const std::optional<double> number = table.rawget(index).asNumber();
    if (!number) return std::monostate{};
    list.push_back(*number);
  }
  return list;
}

EntryValue FromValue(const value::Value& answer) {
  if (answer.isBoolean()) return *answer.asBoolean();
  if (answer.isInteger()) return *answer.asInteger();
  if (answer.isNumber()) return *answer.asNumber();
  if (const std::string* text = answer.asString()) return *text;
  if (value::TablePtr table = answer.asTable()) return FromTable(*table);
  if (const auto picture = answer.asHandleOf<blueprint::TextureStream>()) {  // a pixel stream
    const tamrixcore::PixelStreamPtr& stream = picture->Stream();
    if (!stream || !tamrixcore::IsWellFormed(*stream)) return std::monostate{};
    return Pixels{static_cast<int>(stream->size.x), static_cast<int>(stream->size.y),
                  tamrixcore::ToRGBA8(*stream)};
  }
  return std::monostate{};
}

// The GPU device on the context the options name; none (logged) when there is no context to draw with.
std::unique_ptr<gpu::GlesDevice> MakeDevice(Graphics graphics) {
  switch (graphics) {
    case Graphics::HostContext:
      return gpu::GlesDevice::CreateEmbedded();
    case Graphics::Headless:
      return gpu::GlesDevice::CreateHeadless();
    case Graphics::None:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

struct Glimmora::Impl {
  explicit Impl(HostOptions hostOptions) : options(std::move(hostOptions)) {}
  HostOptions options;
  const std::thread::id owner = std::this_thread::get_id();  // the one thread the host calls from
  bool broken = false;  // making the runtime failed: every call is refused
  runtime::Runtime runtime;
  std::unique_ptr<gpu::GlesDevice> device;
  std::shared_ptr<gpu_engine::GpuRenderDevice> renderDevice;
  std::unique_ptr<camera::CameraEntry> entry;           // the camera page
  std::unique_ptr<sticker::gesture::main_ges> gesture;  // the gesture page
  value::TablePtr gestureAgent;                         // the gesture page's `_Agent`
  std::unique_ptr<feature::PageEntry> pageEntry;    // the test entry page's entry (null: none by that name)
  std::optional<embedding::ScratchFolder> scratch;  // where a recording is laid out for the desktop source
  std::int64_t fbo = -1, fboTexture = 0;
  gpu::RenderTargetHandle readback;
  std::uint32_t cameraTexture = 0;
  bool hostGaveCamera = false;
  bool hostGaveGestures = false;  // the action system holds gestures the host handed for the next frame

  // The camera entry, or null (logged, naming what was asked) on the other pages.
  camera::CameraEntry* Entry(std::string_view what) {
    if (!entry)
      corelib::LogError(std::string(options.page == Page::TestEntry ? "the test entry page"
                                    : EntryPage()                   ? "the " + EntryName() + " page"
                                                                    : "the gesture page") +
                        " has no host entry " + std::string(what));
    return entry.get();
  }
  // A page served by a page entry of that name: a test entry, or one of the apps' pages.
  bool EntryPage() const {
    return options.page == Page::TestEntry || options.page == Page::Gift || options.page == Page::Avatar ||
           options.page == Page::VR || options.page == Page::VideoEdit;
  }
  // The entry's name of an entry page.
  std::string EntryName() const {
    switch (options.page) {
      case Page::Gift:
        return "main_gift";
      case Page::Avatar:
        return "main_vtuber";
      case Page::VR:
        return "main_vr";
      case Page::VideoEdit:
        return "main_cutter";
      default:
        return options.entry;
    }
  }
  bool pageExited = false;  // the entry page's Exit ran
  void MakeGesturePage();
  void MakeEntryPage();
  // Exec on the test entry page: the entry's operation called by name; true when it answers true or
  // nothing.
  bool ExecOnEntryPage(std::string_view command);

  bool Desktop() const {
    return options.platform == HostPlatform::Windows || options.platform == HostPlatform::MacOS;
  }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  // The recorded source's point file parsed and the images it asked for decoded, their answers given.
  void WaitForRecording() {
    if (options.detection == DesktopDetection::None) return;
    if (auto* file = dynamic_cast<detection_sources::windowsvideodetect_file*>(
            &runtime.Get<detection_sources::videodecet>().Source()))
      file->WaitForLoads();
  }
  void LayOutRecording();
  // A test entry page over recorded frames on the desktop: the recorded source plays them for it (the
  // camera entry starts and advances it itself), from image 1 before the page's Initialize, then one
  // host frame's time a frame, before the frame's callbacks.
  bool PlaysRecordingForPage() const {
    return options.page == Page::TestEntry && options.detection == DesktopDetection::Recorded &&
           !options.recording.frames.empty();
  }
  void StartRecordingForPage();
  void AdvanceRecordingForPage();
  double recordingClock = 0;  // the host's clock at the recorded source's last advance
  // The sub-folders of HostOptions::testData into test:'s folder (the recording's scratch folder, or
  // one made for them alone).
  void LayOutTestData();
  // What the run wrote below a scratch test: folder, into HostOptions::testWritesFolder (at the end,
  // when nothing writes any more).
  void KeepTestWrites() const;
  std::size_t Pump();
  void Construct();
  bool TakeRenderTarget(std::int64_t fbo, std::int64_t texture);
  bool TakeVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                        std::int64_t pixelFormat);
  bool TakeCameraFrame(const CameraFrame& frame);
  // The device's and the project's bounds of a picture the host hands.
  corelib::ImageBounds PictureBounds() { return runtime.Get<corelib::ImageLimits>().Bounds(); }

  // The texts among a host call's arguments may be paths of the host's own files: the file service's
  // package rule takes them where they lie (what a package names stays inside it).
  void NameHostFiles(const value::Values& args) {
    auto& files = runtime.Get<corelib::IFileSystem>();
    for (const value::Value& arg : args) {
      if (const std::string* text = arg.asString()) files.NameHostFile(*text);
      if (const value::TablePtr list = arg.asTable())
        for (std::int64_t i = 1; i <= list->length(); ++i)
          if (const std::string* text = list->rawget(i).asString()) files.NameHostFile(*text);
    }
  }

  // A refusal at the boundary: to the runtime's log (its sink may take lines from any thread).
  void Refuse(std::string_view entryName, const std::string& why) noexcept {
    try {
      const std::string line = std::string(entryName) + ": " + why;
      if (corelib::ILogSystem* log = runtime.Find<corelib::ILogSystem>())
        log->Error(line);
      else
        corelib::ILogSystem::StderrSink()(corelib::LogLevel::Error, line);
    } catch (...) {  // nothing more can be said
    }
  }
  // Runs one public call: on the thread that made the runtime, with no exception crossing the
  // boundary (an error is logged and the call answers `refused`).
  template <class Answer, class Body>
  Answer Guard(std::string_view entryName, Answer refused, Body&& body) noexcept {
    try {
      if (std::this_thread::get_id() != owner) {
        Refuse(entryName, "called from a thread other than the one that made this Glimmora: refused");
        return refused;
      }
      if (broken) {
        Refuse(entryName, "the runtime could not be made: refused");
        return refused;
      }
      return body();
    } catch (const std::bad_alloc&) {
      Refuse(entryName, "out of memory: refused");
    } catch (const std::exception& e) {
      Refuse(entryName, std::string("refused: ") + e.what());
    } catch (...) {
      Refuse(entryName, "refused: an unknown error");
    }
    return refused;
  }
};

void Glimmora::Impl::LayOutRecording() {
  if (options.detection == DesktopDetection::None) return;
  if (options.detection == DesktopDetection::Webcam && options.recording.frames.empty()) return;
  std::string error;
  const auto frames =
      options.recording.frames.empty()
          ? std::optional<std::vector<std::filesystem::path>>(std::vector<std::filesystem::path>{})
          : embedding::ListFrames(options.recording.frames, error);
  const auto given = [](const std::string& file) {
    return file.empty() ? std::nullopt : std::optional<std::string>(file);
  };
  scratch.emplace();
  if (!frames || scratch->Path().empty() ||
      !embedding::LayOutRecording(*frames, given(options.recording.points),
                                  given(options.recording.landmarks), scratch->Path() / "palm", error,
                                  given(options.recording.body))) {
    corelib::LogError("the recording cannot be laid out for the desktop source: " +
                      (error.empty() ? std::string("no scratch folder") : error));
    return;
  }
  auto& files = runtime.Get<corelib::IFileSystem>();
  files.SetRoot("test:", scratch->Path().string());
  // Beside the recording, the desktop test data the library reads under test: (the placeholder hair
  // mask), shipped under comm:testdata.
  std::error_code ec;
  if (const auto shipped = files.PathAssembly("comm:testdata");
      shipped && std::filesystem::is_directory(*shipped))
    std::filesystem::copy(
        *shipped, scratch->Path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
  if (ec) corelib::LogError("the desktop test data cannot be laid out: " + ec.message());
}

void Glimmora::Impl::LayOutTestData() {
  if (options.testData.empty()) return;
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  std::filesystem::path folder;
  if (!scratch && !options.testDataFolder.empty()) {
    folder = options.testDataFolder;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
      corelib::LogError("the test data cannot be laid out in " + folder.string() + ": " + made.message());
      return;
    }
    files.SetRoot("test:", folder.string() + "/");
  } else {
    if (!scratch) {
      scratch.emplace();
      if (scratch->Path().empty()) {
        corelib::LogError("the test data cannot be laid out: no scratch folder");
        return;
      }
      files.SetRoot("test:", scratch->Path().string());
    }
    folder = scratch->Path();
  }
  std::string error;
  const std::optional<std::vector<std::string>> laid =
      embedding::LayOutTestData(options.testData, folder, error);
  if (!laid) {
    corelib::LogError(error);
    return;
  }
  // Each folder as the runtime's file service finds it under test:.
  for (const std::string& name : *laid) {
    std::size_t found = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / name, ec))
      if (entry.is_regular_file(ec) &&
          files.isFileExist("test:" + std::filesystem::relative(entry.path(), folder).generic_string()))
        ++found;
    corelib::LogInfo("test data laid out: test:" + name + "/ (" + std::to_string(found) + " files)");
  }
}

void Glimmora::Impl::KeepTestWrites() const {
  if (!scratch || options.testWritesFolder.empty()) return;
  std::string error;
  if (!scratch->CopyRunFilesInto(options.testWritesFolder, error))
    corelib::ILogSystem::StderrSink()(corelib::LogLevel::Error,
                                      "what the run wrote below test: cannot be kept: " + error);
}

// The gesture page answers the engine's frame and touch callbacks under its agent, a table whose
// Update and OnTouch call the page.
void Glimmora::Impl::MakeGesturePage() {
  gesture = std::make_unique<sticker::gesture::main_ges>(runtime, options.clock);
  gestureAgent = value::Table::Make();
  sticker::gesture::main_ges* page = gesture.get();
  gestureAgent->rawset("Update", value::Value(value::MakeFunction("Update", [page](const value::Values&) {
                         page->Update();
                         return value::Values{};
                       })));
  gestureAgent->rawset("OnTouch",
                       value::Value(value::MakeFunction(
                           "OnTouch", value::Unpacked([page](const value::Value&, const value::Value& given) {
                             if (auto touch = given.asHandleOf<tamrixcore::TouchInfo>())
                               page->OnTouch(*touch);
                           }))));
  gesture->SetAgent(value::Value(gestureAgent));
}

bool Glimmora::Impl::ExecOnEntryPage(std::string_view command) {
  if (!pageEntry) return false;  // logged when the page was made
  const std::optional<feature::ParsedCommand> parsed = feature::ParseCommand(command, {.nilArguments = true});
  if (!parsed) {
    corelib::LogError("Exec: '" + std::string(command) + "' is not a call Name(literal, ...)");
    return false;
  }
  NameHostFiles(parsed->args);
  const std::optional<value::Values> answer = pageEntry->CallEntry(parsed->name, parsed->args);
  return answer && (answer->empty() || answer->front().truthy());  // an operation without answer ran
}

// The test entry page: the entry of that name, its agent the entry itself; an unknown name is logged
// with the names there are.
void Glimmora::Impl::MakeEntryPage() {
  render::SetDefaultSceneName("glimmoraScene");  // as the camera entry's load names it
  const feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  const std::string name = EntryName();
  pageEntry = entries.Make(name, runtime);
  if (!pageEntry) {
    std::string names;
    for (const std::string& known : entries.Names()) names += (names.empty() ? "" : ", ") + known;
    corelib::LogError("there is no test entry '" + name +
                      "' (the entries: " + (names.empty() ? std::string("none") : names) + ")");
    return;
  }
  pageEntry->SetAgent(value::Value(pageEntry->Object()));
}

void Glimmora::Impl::StartRecordingForPage() {
  if (!PlaysRecordingForPage()) return;
  detection_sources::basevideodetect& source = runtime.Get<detection_sources::videodecet>().Source();
  source.Initialize("test:palm/", "output%04d.jpg", "point.txt");
  if (auto* file = dynamic_cast<detection_sources::windowsvideodetect_file*>(&source))
    file->PlayFrameByFrame(true);
  WaitForRecording();
  recordingClock = runtime.Get<corelib::ITimerSystem>().GetTimevalue();
  source.Update(0.0);  // image 1 is the current one from now on
}

void Glimmora::Impl::AdvanceRecordingForPage() {
  if (!PlaysRecordingForPage()) return;
  const double now = runtime.Get<corelib::ITimerSystem>().GetTimevalue();
  runtime.Get<detection_sources::videodecet>().Source().Update(now - recordingClock);
  recordingClock = now;
}

std::size_t Glimmora::Impl::Pump() {
  // A desktop source plays the camera picture itself: the host has no texture of its own to hand,
  // only the frame's size.
  if (entry && options.detection != DesktopDetection::None && !hostGaveCamera)
    entry->SetVideoTexture(options.width, options.height, 0, 0);
  hostGaveCamera = false;
  // A host that waits for the frame's loads plays a recording frame by frame: each picture shows with
  // its own point line.
  if (options.detection != DesktopDetection::None)
    if (auto* file = dynamic_cast<detection_sources::windowsvideodetect_file*>(
            &runtime.Get<detection_sources::videodecet>().Source()))
      file->PlayFrameByFrame(options.waitForLoads);
  runtime.Get<corelib::ITimerSystem>().FireTimers();  // the timers due on the host's clock, before the frame
  AdvanceRecordingForPage();
  // A window's picture lasts one frame: a page that draws into the main window starts each frame on
  // a black window, as a platform's swap leaves it, not on the last frame's picture.
  if (device && pageEntry && pageEntry->DrawsIntoMainWindow())
    device->Clear(device->GetOutputTarget(), gpu::clear::kColor | gpu::clear::kDepth, {0, 0, 0, 1});
  Framework().Frame(0);
  if (hostGaveGestures) {  // dispatched by this frame
    runtime.Get<tamrixcore::Engine>().GetActionSystem().Clear();
    hostGaveGestures = false;
  }
  if (options.waitForLoads) {
    WaitForRecording();
    render::AsyncTexture::Wait();
    runtime.Get<templates::keypoints::KeypointParses>().Wait();  // keypoint files parsed to their end
  }
  const std::size_t delivered = runtime.Get<corelib::IServicesSystem>().DeliverAnswers();
  render::textureloader::Pump();  // delivered answers made room for texture requests that waited
  return delivered;
}

void Glimmora::Impl::Construct() {
  const HostOptions& given = options;
  camera::HostSettings settings;
  settings.editor = given.editor;
  settings.platform = ToPlatform(given.platform);
  settings.appQam = given.appQam;
  settings.profiler = given.profiler;
  settings.seedTime = given.seedTime;
  // The device logs through the runtime: the log is installed before it is made.
  runtime.Install(corelib::kLibrary);
  if (given.log)
    runtime.Get<corelib::ILogSystem>().SetSink(
        [sink = given.log](corelib::LogLevel level, std::string_view text) {
          sink(level == corelib::LogLevel::Error     ? LogLevel::Error
               : level == corelib::LogLevel::Warning ? LogLevel::Warning
                                                     : LogLevel::Info,
               text);
        });
  const corelib::ImageBounds project;
  if (given.width > project.maxSide || given.height > project.maxSide)
    corelib::LogError("the host's render target of " + std::to_string(given.width) + "x" +
                      std::to_string(given.height) + " is larger than the largest side of " +
                      std::to_string(project.maxSide) + ": nothing is drawn into it");
  device = MakeDevice(given.graphics);
  // No image larger than the device can hold as a texture is decoded.
  if (device) runtime.Get<corelib::ImageLimits>().SetDeviceLimit(device->MaxTextureSide());
  renderDevice =
      composition::Install(runtime, {.settings = settings,
                                     .bridge = given.bridge,
                                     .device = device.get(),
                                     .desktop = ToDesktop(given.detection, given.recording),
                                     .deviceCamera = ToDeviceCamera(given.deviceCamera, given.recording)});
  if (renderDevice) renderDevice->SetPassEconomy(given.passEconomy);
  if (given.detection != DesktopDetection::None) {
    if (!Desktop())
      corelib::LogWarning("desktop detection is asked for on a phone platform: the device source serves");
    LayOutRecording();
  }
  LayOutTestData();
  if (scratch) scratch->MarkLaidOut();
  if (given.width <= project.maxSide && given.height <= project.maxSide &&
      !Framework().SetResolution({static_cast<float>(given.width), static_cast<float>(given.height)}))
    corelib::LogError("the host's render target has no size: " + std::to_string(given.width) + "x" +
                      std::to_string(given.height));
  // The host's clock drives the core timer on either page (the page's own time reads it as well).
  if (given.clock) runtime.Get<corelib::ITimerSystem>().SetClock(given.clock);
  if (given.abort) runtime.Get<corelib::IApplication>().SetAbortHandler(given.abort);
  if (EntryPage()) {
    settings.Apply();
    MakeEntryPage();
    return;
  }
  if (given.page == Page::Gesture) {
    settings.Apply();  // the page reads the platform from the host's flags
    MakeGesturePage();
    return;
  }
  entry = std::make_unique<camera::CameraEntry>(runtime, settings);
  // The engine addresses main through `_Agent`, which a host sets before Initialize (in editor mode
  // main is its own agent already).
  if (entry->Agent().isNil()) entry->SetAgent(value::Value(entry->Object()));
  if (given.clock) entry->SetClock(given.clock);
}

Glimmora::Glimmora(HostOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  try {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    impl_->Construct();
  } catch (const std::exception& e) {
    impl_->broken = true;
    corelib::ILogSystem::StderrSink()(corelib::LogLevel::Error,
                                      std::string("Glimmora: the runtime could not be made: ") + e.what());
  }
}

Glimmora::~Glimmora() {
  if (std::this_thread::get_id() != impl_->owner)
    impl_->Refuse("~Glimmora", "destroyed on a thread other than the one that made it");
  try {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->device) impl_->device->MakeCurrent();
    impl_->entry.reset();
    impl_->pageEntry.reset();
    impl_->gesture.reset();
    if (impl_->readback && impl_->device) impl_->device->DestroyRenderTarget(impl_->readback);
    if (impl_->cameraTexture) glDeleteTextures(1, &impl_->cameraTexture);
    composition::Uninstall(impl_->runtime);
    impl_->renderDevice.reset();
    impl_->runtime.Shutdown();
    impl_->device.reset();
    impl_->KeepTestWrites();
  } catch (const std::exception& e) {
    corelib::ILogSystem::StderrSink()(corelib::LogLevel::Error,
                                      std::string("~Glimmora: the runtime did not end cleanly: ") + e.what());
  }
}

bool Glimmora::Draws() const {
  return impl_->renderDevice != nullptr;
}

std::optional<FrameStats> Glimmora::LastFrameStats() const {
  if (std::this_thread::get_id() != impl_->owner || !impl_->renderDevice) return std::nullopt;
  const gpu::DeviceStats& stats = impl_->renderDevice->LastFrameStats();
  return FrameStats{stats.draws, stats.full_screen_passes};
}

std::vector<std::string> Glimmora::AudioPlayerCalls() const {
  if (std::this_thread::get_id() != impl_->owner || impl_->broken) return {};
  const tamrixcore::AudioPlayerJournal* journal = impl_->runtime.Find<tamrixcore::AudioPlayerJournal>();
  return journal ? journal->Lines() : std::vector<std::string>{};
}

DesktopDetection Glimmora::ServingDetection() {
  return impl_->Guard("ServingDetection", DesktopDetection::None, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->options.detection == DesktopDetection::None || !impl_->Desktop())
      return DesktopDetection::None;
    detection_sources::basevideodetect& source = impl_->runtime.Get<detection_sources::videodecet>().Source();
    if (dynamic_cast<detection_sources::windowsvideodetect_camera*>(&source)) return DesktopDetection::Webcam;
    if (dynamic_cast<detection_sources::windowsvideodetect_file*>(&source)) return DesktopDetection::Recorded;
    return DesktopDetection::None;
  });
}

bool Glimmora::HasEntry(std::string_view name) const {
  return impl_->Guard("HasEntry", false, [&] {
    if (impl_->EntryPage()) return impl_->pageEntry && impl_->pageEntry->HasEntry(name);
    return impl_->entry && impl_->entry->HasEntry(name);
  });
}

std::optional<EntryValues> Glimmora::Call(std::string_view name, const EntryValues& args) {
  return impl_->Guard(name, std::optional<EntryValues>(), [&]() -> std::optional<EntryValues> {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    value::Values values;
    for (const EntryValue& arg : args) values.push_back(ToValue(arg));
    impl_->NameHostFiles(values);
    if (impl_->EntryPage()) {
      if (!impl_->pageEntry) return std::nullopt;  // logged when the page was made
      std::optional<value::Values> answer = impl_->pageEntry->CallEntry(name, values);
      if (!answer) return std::nullopt;
      EntryValues out;
      for (const value::Value& each : *answer) out.push_back(FromValue(each));
      return out;
    }
    camera::CameraEntry* entry = impl_->Entry(name);
    if (!entry) return std::nullopt;
    std::optional<value::Values> answer = entry->CallEntry(name, values);
    if (!answer) return std::nullopt;
    EntryValues out;
    for (const value::Value& each : *answer) out.push_back(FromValue(each));
    return out;
  });
}

bool Glimmora::Exec(std::string_view command) {
  return impl_->Guard("Exec", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->EntryPage()) return impl_->ExecOnEntryPage(command);
    camera::CameraEntry* entry = impl_->Entry("Exec");
    if (!entry) return false;
    if (const std::optional<feature::ParsedCommand> parsed = feature::ParseCommand(command))
      impl_->NameHostFiles(parsed->args);
    const value::Values answer = entry->Exec(command);
    return !answer.empty() && answer.front().truthy();
  });
}

std::optional<EntryValues> Glimmora::ExecAnswers(std::string_view command) {
  return impl_->Guard("Exec", std::optional<EntryValues>(), [&]() -> std::optional<EntryValues> {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    std::optional<value::Values> answer;
    if (impl_->EntryPage()) {
      if (!impl_->pageEntry) return std::nullopt;  // logged when the page was made
      const std::optional<feature::ParsedCommand> parsed =
          feature::ParseCommand(command, {.nilArguments = true});
      if (!parsed) {
        corelib::LogError("Exec: '" + std::string(command) + "' is not a call Name(literal, ...)");
        return std::nullopt;
      }
      impl_->NameHostFiles(parsed->args);
      answer = impl_->pageEntry->CallEntry(parsed->name, parsed->args);
    } else {
      camera::CameraEntry* entry = impl_->Entry("Exec");
      if (!entry) return std::nullopt;
      if (const std::optional<feature::ParsedCommand> parsed = feature::ParseCommand(command))
        impl_->NameHostFiles(parsed->args);
      answer = entry->Exec(command);
    }
    if (!answer) return std::nullopt;
    EntryValues out;
    for (const value::Value& each : *answer) out.push_back(FromValue(each));
    return out;
  });
}

void Glimmora::SetNeedPause(std::function<void()> needPause) {
  impl_->Guard("SetNeedPause", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->EntryPage()) {  // every page entry takes the host's operation
      if (impl_->pageEntry) impl_->pageEntry->SetNeedPause(std::move(needPause));
      return true;
    }
    if (camera::CameraEntry* entry = impl_->Entry("_NeedPause")) entry->SetNeedPause(std::move(needPause));
    return true;
  });
}

bool Glimmora::Initialize() {
  return impl_->Guard("Initialize", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->gesture)  // the page draws into the host's target attached before
      return impl_->gesture->Initialize(std::max<std::int64_t>(impl_->fbo, 0), impl_->fboTexture);
    if (impl_->EntryPage()) {
      if (!impl_->pageEntry) return false;  // logged when the page was made
      impl_->StartRecordingForPage();
      const std::optional<value::Values> answer = impl_->pageEntry->CallEntry("Initialize");
      return answer && (answer->empty() || answer->front().truthy());  // an Initialize without answer ran
    }
    const bool done = impl_->entry->Initialize();
    impl_->WaitForRecording();  // the point file's lines are there before the first image shows
    impl_->entry->CallEntry("OnResizeView", {value::Int(0), value::Int(0), value::Int(impl_->options.width),
                                             value::Int(impl_->options.height)});
    return done;
  });
}

bool Glimmora::Exit() {
  return impl_->Guard("Exit", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->EntryPage()) {  // the page's own Exit, once
      if (!impl_->pageEntry || impl_->pageExited || !impl_->pageEntry->HasEntry("Exit")) return true;
      impl_->pageExited = true;
      const std::optional<value::Values> answer = impl_->pageEntry->CallEntry("Exit");
      return answer && (answer->empty() || answer->front().truthy());
    }
    if (impl_->gesture) return true;
    return impl_->entry->Exit();
  });
}

bool Glimmora::Impl::TakeRenderTarget(std::int64_t fboName, std::int64_t texture) {
  const corelib::ImageBounds bounds = PictureBounds();
  if (options.width > bounds.maxSide || options.height > bounds.maxSide) {
    Refuse("AttachRenderTarget", "a render target of " + std::to_string(options.width) + "x" +
                                     std::to_string(options.height) + " is larger than the largest side of " +
                                     std::to_string(bounds.maxSide));
    return false;
  }
  if (fboName < 0 || fboName > std::numeric_limits<GLuint>::max() || texture < 0 ||
      texture > std::numeric_limits<GLuint>::max()) {
    Refuse("AttachRenderTarget", "frame buffer " + std::to_string(fboName) + " and texture " +
                                     std::to_string(texture) + " are no names of GL objects");
    return false;
  }
  // Frame buffer 0 is the context's own; any other name must be a frame buffer of the context drawn on.
  if (device && fboName != 0 && !glIsFramebuffer(static_cast<GLuint>(fboName))) {
    Refuse("AttachRenderTarget",
           "frame buffer " + std::to_string(fboName) + " is not a frame buffer of the current context");
    return false;
  }
  if (readback && device && fboName != fbo) {
    device->DestroyRenderTarget(readback);
    readback = {};
  }
  fbo = fboName;
  fboTexture = texture;
  if (gesture) return true;  // taken at Initialize
  if (EntryPage()) {         // an entry that draws into the host's target takes it by its operation
    if (pageEntry && pageEntry->HasEntry("AttachRenderTarget"))
      pageEntry->CallEntry("AttachRenderTarget", {value::Int(fboName), value::Int(texture)});
    // A page that keeps no target draws into the main window, the host's frame buffer.
    if (device && (!pageEntry || pageEntry->DrawsIntoMainWindow()))
      device->SetOutputTarget(
          device->WrapHostFramebuffer(static_cast<std::uint32_t>(fboName), options.width, options.height));
    return true;
  }
  return entry->AttachRenderTarget(fboName, texture);
}

bool Glimmora::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  return impl_->Guard("AttachRenderTarget", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    return impl_->TakeRenderTarget(fbo, texture);
  });
}

bool Glimmora::Impl::TakeVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                                      std::int64_t pixelFormat) {
  camera::CameraEntry* camera = Entry("SetVideoTexture");
  if (!camera) return false;
  if (const std::string why = embedding::PictureSizeRefusal(PictureBounds(), width, height, 4);
      !why.empty()) {
    Refuse("SetVideoTexture", why);
    return false;
  }
  if (textureId < 0 || textureId > std::numeric_limits<GLuint>::max()) {
    Refuse("SetVideoTexture", "texture " + std::to_string(textureId) + " is no name of a GL texture");
    return false;
  }
  hostGaveCamera = true;
  return camera->SetVideoTexture(width, height, textureId, pixelFormat);
}

bool Glimmora::SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                               std::int64_t pixelFormat) {
  return impl_->Guard("SetVideoTexture", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    return impl_->TakeVideoTexture(width, height, textureId, pixelFormat);
  });
}

bool Glimmora::Impl::TakeCameraFrame(const CameraFrame& frame) {
  // An entry page takes the frame by its SetVideoTexture, where it has one (else said once by name).
  const bool page = EntryPage();
  if (page) {
    if (!pageEntry) return false;  // logged when the page was made
    if (!pageEntry->HasEntry("SetVideoTexture")) return pageEntry->CallEntry("SetVideoTexture").has_value();
  } else if (!Entry("SetCameraFrame")) {
    return false;
  }
  if (!renderDevice) {
    Refuse("SetCameraFrame", "the runtime draws nothing, so it takes no camera pixels");
    return false;
  }
  std::string error;
  std::optional<std::vector<std::uint8_t>> rgba = embedding::CameraFrameToRgba(frame, PictureBounds(), error);
  if (!rgba) {
    Refuse("SetCameraFrame", error);
    return false;
  }
  if (!cameraTexture) glGenTextures(1, &cameraTexture);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, cameraTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba->data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // The pixels go beside the texture, so that detectors and the bridge's OnUpdateStream get them.
  const maths::vector2 size(static_cast<float>(frame.width), static_cast<float>(frame.height));
  detection_sources::HandedCameraFrame handed;
  handed.rgba = std::make_shared<tamrixcore::PixelStream>(
      tamrixcore::PixelStream{size, tamrixcore::PF_R8G8B8A8, std::move(*rgba)});
  if (embedding::IsYuv(frame))
    handed.yuv = std::make_shared<tamrixcore::PixelStream>(
        tamrixcore::PixelStream{size, tamrixcore::PF_YUV420P, embedding::CameraFrameToI420(frame)});
  const tamrixcore::PixelFormat format = handed.yuv ? tamrixcore::PF_YUV420P : tamrixcore::PF_R8G8B8A8;
  runtime.Get<detection_sources::HostCameraFrames>().Hand(cameraTexture, std::move(handed));
  hostGaveCamera = true;
  if (page) {  // (size {width, height}, texture, pixel format), as the camera entry takes it
    value::TablePtr size = value::Table::Make();
    size->rawset(value::Int(1), value::Int(frame.width));
    size->rawset(value::Int(2), value::Int(frame.height));
    const std::optional<value::Values> answer = pageEntry->CallEntry(
        "SetVideoTexture", {value::Value(size), value::Int(cameraTexture), value::Int(format)});
    return answer && (answer->empty() || answer->front().truthy());
  }
  return entry->SetVideoTexture(frame.width, frame.height, cameraTexture, format);
}

bool Glimmora::SetCameraFrame(const CameraFrame& frame) {
  return impl_->Guard("SetCameraFrame", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    return impl_->TakeCameraFrame(frame);
  });
}

bool Glimmora::SetSegmentationMask(const SegmentationMask& mask) {
  return impl_->Guard("SetSegmentationMask", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    std::string error;
    if (embedding::HandSegmentationMask(impl_->runtime, mask, error)) return true;
    corelib::LogError("SetSegmentationMask: " + error);
    return false;
  });
}

bool Glimmora::SetIrisKeypoints(const IrisKeypoints& irises) {
  return impl_->Guard("SetIrisKeypoints", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    std::string error;
    if (embedding::HandIrisKeypoints(impl_->runtime, irises, error)) return true;
    corelib::LogError("SetIrisKeypoints: " + error);
    return false;
  });
}

bool Glimmora::SetTongueValue(double value) {
  runtime::RuntimeScope scope(impl_->runtime);
  std::string error;
  if (embedding::HandTongueValue(impl_->runtime, value, error)) return true;
  corelib::LogError("SetTongueValue: " + error);
  return false;
}

void Glimmora::Frame() {
  impl_->Guard("Frame", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    impl_->Pump();
    return true;
  });
}

void Glimmora::Settle(int mostFrames) {
  impl_->Guard("Settle", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    auto& services = impl_->runtime.Get<corelib::IServicesSystem>();
    // One bound for all the waiting: a worker call that runs for good cannot hold the host longer.
    const auto deadline = std::chrono::steady_clock::now() + services.GetWaitTimeout();
    int quiet = 0;
    for (int frame = 0; frame < mostFrames && quiet < kQuietFramesToSettle; ++frame) {
      const bool waitFor = impl_->options.waitForLoads;
      impl_->options.waitForLoads = true;
      const std::size_t answers = impl_->Pump();
      impl_->options.waitForLoads = waitFor;
      if (answers == 0 && FrameWasQuiet(services, deadline))
        ++quiet;
      else
        quiet = 0;
    }
    return true;
  });
}

std::optional<Pixels> Glimmora::ReadPixels() {
  return impl_->Guard("ReadPixels", std::optional<Pixels>(), [&]() -> std::optional<Pixels> {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (!impl_->device || impl_->fbo < 0) return std::nullopt;
    if (!impl_->readback)
      impl_->readback = impl_->device->WrapHostFramebuffer(static_cast<std::uint32_t>(impl_->fbo),
                                                           impl_->options.width, impl_->options.height);
    if (!impl_->readback) return std::nullopt;
    std::optional<gpu::Image> image = impl_->device->ReadPixels(impl_->readback);
    if (!image) return std::nullopt;
    return Pixels{image->width, image->height, std::move(image->pixels)};
  });
}

std::optional<Pixels> Glimmora::ReadPixels(std::uint32_t framebuffer, int width, int height) {
  return impl_->Guard("ReadPixels", std::optional<Pixels>(), [&]() -> std::optional<Pixels> {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (!impl_->device || width <= 0 || height <= 0) return std::nullopt;
    const gpu::RenderTargetHandle target = impl_->device->WrapHostFramebuffer(framebuffer, width, height);
    if (!target) return std::nullopt;
    std::optional<gpu::Image> image = impl_->device->ReadPixels(target);
    impl_->device->DestroyRenderTarget(target);
    if (!image) return std::nullopt;
    return Pixels{image->width, image->height, std::move(image->pixels)};
  });
}

bool Glimmora::LoadPackage(const std::string& configPath) {
  return impl_->Guard("LoadPackage", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    camera::CameraEntry* entry = impl_->Entry("GlimmoraLoadResource");
    impl_->runtime.Get<corelib::IFileSystem>().NameHostFile(configPath);
    return entry && entry->GlimmoraLoadResource(configPath);
  });
}

bool Glimmora::UnloadPackage() {
  return impl_->Guard("UnloadPackage", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    camera::CameraEntry* entry = impl_->Entry("GlimmoraUnloadResource");
    return entry && entry->GlimmoraUnloadResource();
  });
}

bool Glimmora::SetStrengthForFilter(double strength) {
  return impl_->Guard("SetStrengthForFilter", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    camera::CameraEntry* entry = impl_->Entry("SetStrengthForFilter");
    return entry && entry->SetStrengthForFilter(strength);
  });
}

bool Glimmora::OnRecordStart() {
  return impl_->Guard("OnRecordStart", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    camera::CameraEntry* entry = impl_->Entry("OnRecordStart");
    return entry && entry->OnRecordStart();
  });
}

bool Glimmora::OnRecordStop() {
  return impl_->Guard("OnRecordStop", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    camera::CameraEntry* entry = impl_->Entry("OnRecordStop");
    return entry && entry->OnRecordStop();
  });
}

bool Glimmora::UserCall(std::int64_t eventType, double extraInfo) {
  return impl_->Guard("UserCall", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    camera::CameraEntry* entry = impl_->Entry("UserCall");
    return entry && entry->UserCall(value::Int(eventType), value::Num(extraInfo));
  });
}

void Glimmora::OnTouch(Touch touch, float x, float y, std::int64_t index) {
  impl_->Guard("OnTouch", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      impl_->Refuse("OnTouch", "a touch at (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") is not at a finite place");
      return false;
    }
    const auto type = touch == Touch::Press  ? tamrixcore::TouchInfo::TT_PRESS
                      : touch == Touch::Move ? tamrixcore::TouchInfo::TT_MOVE
                                             : tamrixcore::TouchInfo::TT_RELEASE;
    // Relative screen coordinates: origin at the centre, y up.
    const float width = static_cast<float>(impl_->options.width),
                height = static_cast<float>(impl_->options.height);
    auto info = std::make_shared<tamrixcore::TouchInfo>();
    info->AddPoint(type, index, {x / width * 2.0f - 1.0f, 1.0f - y / height * 2.0f});
    impl_->Framework().DispatchTouch(info);
    return true;
  });
}

void Glimmora::OnKeyboard(std::int64_t key, std::int64_t status) {
  impl_->Guard("OnKeyboard", false, [&] {
    embedding::HostContextScope context(impl_->options.egl);
    runtime::RuntimeScope scope(impl_->runtime);
    impl_->Framework().Dispatch(tamrixcore::Framework::CallbackKind::Keyboard,
                                {value::Int(key), value::Int(status)});
    return true;
  });
}

void Glimmora::OnGesture(Gesture gesture, GesturePhase phase, double value, float x, float y) {
  impl_->Guard("OnGesture", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    if (!std::isfinite(value) || !std::isfinite(x) || !std::isfinite(y)) {
      impl_->Refuse("OnGesture", "a gesture of values that are not finite numbers");
      return false;
    }
    using Sensors = tamrixcore::SensorsTrackingComponent;
    const int kind = gesture == Gesture::Scale ? Sensors::ORVEL_SENSOR_GESTURE_SCALE
                                               : Sensors::ORVEL_SENSOR_GESTURE_ROTATE;
    const int step = phase == GesturePhase::Begin  ? Sensors::VALUE_GESTURE_BEGIN
                     : phase == GesturePhase::Keep ? Sensors::VALUE_GESTURE_KEEP
                                                   : Sensors::VALUE_GESTURE_END;
    // The centre in the touches' relative screen coordinates: origin at the centre, y up.
    const double width = impl_->options.width, height = impl_->options.height;
    impl_->runtime.Get<tamrixcore::Engine>().GetActionSystem().PushSensorData(
        kind, {static_cast<double>(step), value, x / width * 2.0 - 1.0, 1.0 - y / height * 2.0});
    impl_->hostGaveGestures = true;
    return true;
  });
}

void Glimmora::PushResponse(std::int64_t requestType, std::int64_t requestId, const std::string& json) {
  impl_->Guard("PushResponse", false, [&] {
    runtime::RuntimeScope scope(impl_->runtime);
    if (impl_->EntryPage()) {  // a page that asks the host takes its answers by its operation
      if (impl_->pageEntry)    // (a page without one says so once)
        impl_->pageEntry->CallEntry("PushResponse",
                                    {value::Int(requestType), value::Int(requestId), value::Value(json)});
      return true;
    }
    if (camera::CameraEntry* entry = impl_->Entry("PushResponse"))
      entry->PushResponse(requestType, requestId, json);
    return true;
  });
}

}  // namespace glimmora
