// The host API (include/glimmora/glimmora.h): one runtime per Glimmora, composed by the root with the
// GPU device on the host's context (or one of its own, or none), made current on the host's thread for
// the length of each call.
#include "glimmora/glimmora.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "camera/camera_entry.h"
#include "camera/video/video_page_entry.h"
#include "composition/composition.h"
#include "core/object_model.h"
#include "detection_sources/camera_video_detect.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/host_camera_frames.h"
#include "detection_sources/videodecet.h"
#include "embedding/camera_pixels.h"
#include "embedding/host_context.h"
#include "embedding/iris_keypoints.h"
#include "embedding/recording_folder.h"
#include "embedding/segmentation_masks.h"
#include "embedding/tongue_value.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/install.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "sticker/gesture/main_ges.h"
#include "templates/keypoints/parse_services.h"
#include "value/install.h"
#include "value/table.h"

namespace glimmora {
namespace {

constexpr int kQuietFramesToSettle = 2;
constexpr auto kSettlingPause = std::chrono::milliseconds(5);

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
  runtime::Runtime runtime;
  std::unique_ptr<gpu::GlesDevice> device;
  std::shared_ptr<gpu_engine::GpuRenderDevice> renderDevice;
  std::unique_ptr<camera::CameraEntry> entry;           // the camera page
  std::unique_ptr<sticker::gesture::main_ges> gesture;  // the gesture page
  std::unique_ptr<camera::VideoPageEntry> video;        // the video-editing page
  value::TablePtr gestureAgent;                         // the gesture page's `_Agent`
  std::optional<embedding::ScratchFolder> scratch;  // where a recording is laid out for the desktop source
  std::int64_t fbo = -1, fboTexture = 0;
  gpu::RenderTargetHandle readback;
  std::uint32_t cameraTexture = 0;
  bool hostGaveCamera = false;
  bool hostGaveGestures = false;  // the action system holds gestures the host handed for the next frame

  // The camera entry, or null (logged, naming what was asked) on the gesture and video pages.
  camera::CameraEntry* Entry(std::string_view what) {
    if (!entry)
      corelib::LogError(std::string(video ? "the video page" : "the gesture page") + " has no host entry " +
                        std::string(what));
    return entry.get();
  }
  void MakeGesturePage();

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
  // The sub-folders of HostOptions::testData into test:'s folder (the recording's scratch folder, or
  // one made for them alone).
  void LayOutTestData();
  std::size_t Pump();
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
                                  given(options.recording.landmarks), scratch->Path() / "palm", error)) {
    corelib::LogError("the recording cannot be laid out for the desktop source: " +
                      (error.empty() ? std::string("no scratch folder") : error));
    return;
  }
  runtime.Get<corelib::IFileSystem>().SetRoot("test:", scratch->Path().string());
}

void Glimmora::Impl::LayOutTestData() {
  if (options.testData.empty()) return;
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  if (!scratch) {
    scratch.emplace();
    if (scratch->Path().empty()) {
      corelib::LogError("the test data cannot be laid out: no scratch folder");
      return;
    }
    files.SetRoot("test:", scratch->Path().string());
  }
  std::string error;
  const std::optional<std::vector<std::string>> laid =
      embedding::LayOutTestData(options.testData, scratch->Path(), error);
  if (!laid) {
    corelib::LogError(error);
    return;
  }
  // Each folder as the runtime's file service finds it under test:.
  for (const std::string& name : *laid) {
    std::size_t found = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch->Path() / name, ec))
      if (entry.is_regular_file(ec) &&
          files.isFileExist("test:" +
                            std::filesystem::relative(entry.path(), scratch->Path()).generic_string()))
        ++found;
    corelib::LogInfo("test data laid out: test:" + name + "/ (" + std::to_string(found) + " files)");
  }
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
                       value::Value(value::MakeFunction("OnTouch", [page](const value::Values& args) {
                         if (auto touch = value::Arg(args, 1).asHandleOf<tamrixcore::TouchInfo>())
                           page->OnTouch(*touch);
                         return value::Values{};
                       })));
  gesture->SetAgent(value::Value(gestureAgent));
}

std::size_t Glimmora::Impl::Pump() {
  // A desktop source plays the camera picture itself: the host has no texture of its own to hand,
  // only the frame's size.
  if (entry && options.detection != DesktopDetection::None && !hostGaveCamera)
    entry->SetVideoTexture(options.width, options.height, 0, 0);
  hostGaveCamera = false;
  if (video) video->Update();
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
  return runtime.Get<corelib::IServicesSystem>().DeliverAnswers();
}

Glimmora::Glimmora(HostOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  const HostOptions& given = impl_->options;
  camera::HostSettings settings;
  settings.editor = given.editor;
  settings.platform = ToPlatform(given.platform);
  settings.appQam = given.appQam;
  settings.profiler = given.profiler;
  // The device logs through the runtime: the log is installed before it is made.
  value::Install(impl_->runtime);
  corelib::Install(impl_->runtime);
  if (given.log)
    impl_->runtime.Get<corelib::ILogSystem>().SetSink(
        [sink = given.log](corelib::LogLevel level, std::string_view text) {
          sink(level == corelib::LogLevel::Error     ? LogLevel::Error
               : level == corelib::LogLevel::Warning ? LogLevel::Warning
                                                     : LogLevel::Info,
               text);
        });
  impl_->device = MakeDevice(given.graphics);
  // No image larger than the device can hold as a texture is decoded.
  if (impl_->device)
    impl_->runtime.Get<corelib::ImageLimits>().SetDeviceLimit(impl_->device->MaxTextureSide());
  impl_->renderDevice =
      composition::Install(impl_->runtime, {.settings = settings,
                                            .bridge = given.bridge,
                                            .device = impl_->device.get(),
                                            .desktop = ToDesktop(given.detection, given.recording)});
  if (impl_->renderDevice) impl_->renderDevice->SetPassEconomy(given.passEconomy);
  if (given.detection != DesktopDetection::None) {
    if (!impl_->Desktop())
      corelib::LogWarning("desktop detection is asked for on a phone platform: the device source serves");
    impl_->LayOutRecording();
  }
  impl_->LayOutTestData();
  if (!impl_->Framework().SetResolution({static_cast<float>(given.width), static_cast<float>(given.height)}))
    corelib::LogError("the host's render target has no size: " + std::to_string(given.width) + "x" +
                      std::to_string(given.height));
  // The host's clock drives the core timer on either page (the page's own time reads it as well).
  if (given.clock) impl_->runtime.Get<corelib::ITimerSystem>().SetClock(given.clock);
  if (given.page == Page::Gesture) {
    settings.Apply();  // the page reads the platform from the host's flags
    impl_->MakeGesturePage();
    return;
  }
  if (given.page == Page::VideoEdit) {
    settings.Apply();
    impl_->video = std::make_unique<camera::VideoPageEntry>(
        impl_->runtime, given.platform == HostPlatform::Windows, given.clock);
    return;
  }
  impl_->entry = std::make_unique<camera::CameraEntry>(impl_->runtime, settings);
  // The engine addresses main through `_Agent`, which a host sets before Initialize (in editor mode
  // main is its own agent already).
  if (impl_->entry->Agent().isNil()) impl_->entry->SetAgent(value::Value(impl_->entry->Object()));
  if (given.clock) impl_->entry->SetClock(given.clock);
}

Glimmora::~Glimmora() {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->device) impl_->device->MakeCurrent();
  impl_->entry.reset();
  impl_->gesture.reset();
  impl_->video.reset();
  if (impl_->readback && impl_->device) impl_->device->DestroyRenderTarget(impl_->readback);
  if (impl_->cameraTexture) glDeleteTextures(1, &impl_->cameraTexture);
  composition::Uninstall(impl_->runtime);
  impl_->renderDevice.reset();
  impl_->runtime.Shutdown();
  impl_->device.reset();
}

bool Glimmora::Draws() const {
  return impl_->renderDevice != nullptr;
}

std::optional<FrameStats> Glimmora::LastFrameStats() const {
  if (!impl_->renderDevice) return std::nullopt;
  const gpu::DeviceStats& stats = impl_->renderDevice->LastFrameStats();
  return FrameStats{stats.draws, stats.full_screen_passes};
}

DesktopDetection Glimmora::ServingDetection() {
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->options.detection == DesktopDetection::None || !impl_->Desktop()) return DesktopDetection::None;
  detection_sources::basevideodetect& source = impl_->runtime.Get<detection_sources::videodecet>().Source();
  if (dynamic_cast<detection_sources::windowsvideodetect_camera*>(&source)) return DesktopDetection::Webcam;
  if (dynamic_cast<detection_sources::windowsvideodetect_file*>(&source)) return DesktopDetection::Recorded;
  return DesktopDetection::None;
}

bool Glimmora::HasEntry(std::string_view name) const {
  if (impl_->video) return impl_->video->HasEntry(name);
  return impl_->entry && impl_->entry->HasEntry(name);
}

std::optional<EntryValues> Glimmora::Call(std::string_view name, const EntryValues& args) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  value::Values values;
  for (const EntryValue& arg : args) values.push_back(ToValue(arg));
  camera::CameraEntry* entry = impl_->video ? nullptr : impl_->Entry(name);
  if (!entry && !impl_->video) return std::nullopt;
  std::optional<value::Values> answer =
      impl_->video ? impl_->video->CallEntry(name, values) : entry->CallEntry(name, values);
  if (!answer) return std::nullopt;
  EntryValues out;
  for (const value::Value& each : *answer) out.push_back(FromValue(each));
  return out;
}

bool Glimmora::Exec(std::string_view command) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->video ? nullptr : impl_->Entry("Exec");
  if (!entry && !impl_->video) return false;
  const value::Values answer = impl_->video ? impl_->video->Exec(command) : entry->Exec(command);
  return !answer.empty() && answer.front().truthy();
}

void Glimmora::SetNeedPause(std::function<void()> needPause) {
  if (camera::CameraEntry* entry = impl_->Entry("_NeedPause")) entry->SetNeedPause(std::move(needPause));
}

bool Glimmora::Initialize() {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->gesture)  // the page draws into the host's target attached before
    return impl_->gesture->Initialize(std::max<std::int64_t>(impl_->fbo, 0), impl_->fboTexture);
  if (impl_->video) return impl_->video->Initialize();
  const bool done = impl_->entry->Initialize();
  impl_->WaitForRecording();  // the point file's lines are there before the first image shows
  impl_->entry->CallEntry("OnResizeView", {value::Int(0), value::Int(0), value::Int(impl_->options.width),
                                           value::Int(impl_->options.height)});
  return done;
}

bool Glimmora::Exit() {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->video) impl_->video->Exit();
  if (impl_->gesture || impl_->video) return true;
  return impl_->entry->Exit();
}

bool Glimmora::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->readback && impl_->device && fbo != impl_->fbo) {
    impl_->device->DestroyRenderTarget(impl_->readback);
    impl_->readback = {};
  }
  impl_->fbo = fbo;
  impl_->fboTexture = texture;
  if (impl_->gesture) return true;  // taken at Initialize
  if (impl_->video) return impl_->video->AttachRenderTarget(fbo, texture);
  return impl_->entry->AttachRenderTarget(fbo, texture);
}

bool Glimmora::SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                               std::int64_t pixelFormat) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("SetVideoTexture");
  if (!entry) return false;
  impl_->hostGaveCamera = true;
  return entry->SetVideoTexture(width, height, textureId, pixelFormat);
}

bool Glimmora::SetCameraFrame(const CameraFrame& frame) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->video) {  // the decoded video frame
    std::string error;
    std::optional<std::vector<std::uint8_t>> rgba = embedding::CameraFrameToRgba(frame, error);
    if (!rgba) corelib::LogError("SetCameraFrame: " + error);
    return rgba && impl_->video->SetVideoFrame(frame.width, frame.height, std::move(*rgba));
  }
  if (!impl_->Entry("SetCameraFrame")) return false;
  if (!impl_->renderDevice) {
    corelib::LogError("SetCameraFrame: the runtime draws nothing, so it takes no camera pixels");
    return false;
  }
  std::string error;
  std::optional<std::vector<std::uint8_t>> rgba = embedding::CameraFrameToRgba(frame, error);
  if (!rgba) {
    corelib::LogError("SetCameraFrame: " + error);
    return false;
  }
  if (!impl_->cameraTexture) glGenTextures(1, &impl_->cameraTexture);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, impl_->cameraTexture);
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
  impl_->runtime.Get<detection_sources::HostCameraFrames>().Hand(impl_->cameraTexture, std::move(handed));
  impl_->hostGaveCamera = true;
  return impl_->entry->SetVideoTexture(frame.width, frame.height, impl_->cameraTexture, format);
}

bool Glimmora::SetSegmentationMask(const SegmentationMask& mask) {
  runtime::RuntimeScope scope(impl_->runtime);
  std::string error;
  if (embedding::HandSegmentationMask(impl_->runtime, mask, error)) return true;
  corelib::LogError("SetSegmentationMask: " + error);
  return false;
}

bool Glimmora::SetIrisKeypoints(const IrisKeypoints& irises) {
  runtime::RuntimeScope scope(impl_->runtime);
  std::string error;
  if (embedding::HandIrisKeypoints(impl_->runtime, irises, error)) return true;
  corelib::LogError("SetIrisKeypoints: " + error);
  return false;
}

bool Glimmora::SetTongueValue(double value) {
  runtime::RuntimeScope scope(impl_->runtime);
  std::string error;
  if (embedding::HandTongueValue(impl_->runtime, value, error)) return true;
  corelib::LogError("SetTongueValue: " + error);
  return false;
}

void Glimmora::Frame() {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  impl_->Pump();
}

void Glimmora::Settle(int mostFrames) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  auto& services = impl_->runtime.Get<corelib::IServicesSystem>();
  int quiet = 0;
  for (int frame = 0; frame < mostFrames && quiet < kQuietFramesToSettle; ++frame) {
    const bool waitFor = impl_->options.waitForLoads;
    impl_->options.waitForLoads = true;
    const std::size_t answers = impl_->Pump();
    impl_->options.waitForLoads = waitFor;
    if (answers == 0 && services.PendingAnswers() == 0) {
      ++quiet;
      std::this_thread::sleep_for(kSettlingPause);  // a worker may still be on its way
    } else {
      quiet = 0;
    }
  }
}

std::optional<Pixels> Glimmora::ReadPixels() {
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
}

bool Glimmora::LoadPackage(const std::string& configPath) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("GlimmoraLoadResource");
  return entry && entry->GlimmoraLoadResource(configPath);
}

bool Glimmora::UnloadPackage() {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("GlimmoraUnloadResource");
  return entry && entry->GlimmoraUnloadResource();
}

bool Glimmora::SetStrengthForFilter(double strength) {
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("SetStrengthForFilter");
  return entry && entry->SetStrengthForFilter(strength);
}

bool Glimmora::OnRecordStart() {
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("OnRecordStart");
  return entry && entry->OnRecordStart();
}

bool Glimmora::OnRecordStop() {
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("OnRecordStop");
  return entry && entry->OnRecordStop();
}

bool Glimmora::UserCall(std::int64_t eventType, double extraInfo) {
  runtime::RuntimeScope scope(impl_->runtime);
  camera::CameraEntry* entry = impl_->Entry("UserCall");
  return entry && entry->UserCall(value::Int(eventType), value::Num(extraInfo));
}

void Glimmora::OnTouch(Touch touch, float x, float y, std::int64_t index) {
  embedding::HostContextScope context(impl_->options.egl);
  runtime::RuntimeScope scope(impl_->runtime);
  const auto type = touch == Touch::Press  ? tamrixcore::TouchInfo::TT_PRESS
                    : touch == Touch::Move ? tamrixcore::TouchInfo::TT_MOVE
                                           : tamrixcore::TouchInfo::TT_RELEASE;
  // Relative screen coordinates: origin at the centre, y up.
  const float width = static_cast<float>(impl_->options.width),
              height = static_cast<float>(impl_->options.height);
  auto info = std::make_shared<tamrixcore::TouchInfo>();
  info->AddPoint(type, index, {x / width * 2.0f - 1.0f, 1.0f - y / height * 2.0f});
  if (impl_->video) impl_->video->OnTouch(*info);
  impl_->Framework().DispatchTouch(info);
}

void Glimmora::OnGesture(Gesture gesture, GesturePhase phase, double value, float x, float y) {
  runtime::RuntimeScope scope(impl_->runtime);
  using Sensors = tamrixcore::SensorsTrackingComponent;
  const int kind =
      gesture == Gesture::Scale ? Sensors::ORVEL_SENSOR_GESTURE_SCALE : Sensors::ORVEL_SENSOR_GESTURE_ROTATE;
  const int step = phase == GesturePhase::Begin  ? Sensors::VALUE_GESTURE_BEGIN
                   : phase == GesturePhase::Keep ? Sensors::VALUE_GESTURE_KEEP
                                                 : Sensors::VALUE_GESTURE_END;
  // The centre in the touches' relative screen coordinates: origin at the centre, y up.
  const double width = impl_->options.width, height = impl_->options.height;
  impl_->runtime.Get<tamrixcore::Engine>().GetActionSystem().PushSensorData(
      kind, {static_cast<double>(step), value, x / width * 2.0 - 1.0, 1.0 - y / height * 2.0});
  impl_->hostGaveGestures = true;
}

void Glimmora::PushResponse(std::int64_t requestType, std::int64_t requestId, const std::string& json) {
  runtime::RuntimeScope scope(impl_->runtime);
  if (impl_->video) {
    impl_->video->CallEntry("PushResponse",
                            {value::Int(requestType), value::Int(requestId), value::Value(json)});
    return;
  }
  if (camera::CameraEntry* entry = impl_->Entry("PushResponse"))
    entry->PushResponse(requestType, requestId, json);
}

}  // namespace glimmora
