#include "render_host/render_session.h"

#include <chrono>
#include <thread>

#include "composition/composition.h"
#include "core/object_model.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/textures/async_texture.h"

namespace glimmora::host {
namespace {

constexpr int kMostSettlingFrames = 120;
constexpr int kQuietFramesToSettle = 2;
constexpr auto kSettlingPause = std::chrono::milliseconds(5);

// The engine reaches main's entries by name through `_Agent`, main's own object.
void CallAgentMethods(tamrixcore::Framework& framework) {
  framework.SetMethodCaller([](const value::Value& agent, const std::string& method,
                               const value::Values& args) { core::CallMethod(agent, method, args); });
}

}  // namespace

RenderSession::~RenderSession() {
  if (!device_) return;
  device_->MakeCurrent();
  if (main_) main_->Exit();
  main_.reset();
  composition::Uninstall(runtime_);
  if (readback_) device_->DestroyRenderTarget(readback_);
  output_.reset();
}

bool RenderSession::Start(FrameSize size, const std::filesystem::path& recordingRoot, bool debugPoints,
                          std::string& error) {
  size_ = size;
  device_ = gpu::GlesDevice::CreateHeadless();
  if (!device_) {
    error = "no headless GPU device can be made on this machine";
    return false;
  }
  // Only the recorded frames: a webcam on the machine must not take their place.
  gpu_ = composition::Install(runtime_,
                              {.device = device_.get(), .desktop = composition::DesktopDetection::Recorded});
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  framework.SetResolution({static_cast<float>(size.width), static_cast<float>(size.height)});
  CallAgentMethods(framework);
  output_ = std::make_unique<HostFrameBuffer>(size.width, size.height);
  readback_ = device_->WrapHostFramebuffer(output_->Framebuffer(), size.width, size.height);
  if (!output_->Complete() || !readback_) {
    error = "the host frame buffer of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
            " cannot be made";
    return false;
  }
  runtime_.Get<corelib::IFileSystem>().SetRoot("test:", recordingRoot.string());
  main_ = std::make_unique<camera::CameraEntry>(runtime_, camera::HostSettings{});
  main_->SetAgent(value::Value(main_->Object()));
  main_->SetClock([this] { return Clock(); });
  main_->Initialize();
  WaitForRecording();  // the point file's lines are there before the first image shows
  main_->CallEntry("OnResizeView",
                   {value::Int(0), value::Int(0), value::Int(size.width), value::Int(size.height)});
  main_->CallEntry("SetDebugPointShow", {value::Bool(debugPoints)});
  main_->AttachRenderTarget(output_->Framebuffer(), output_->Texture());
  return true;
}

bool RenderSession::LoadPackage(const std::string& configPath) {
  return main_->GlimmoraLoadResource(configPath);
}

void RenderSession::WaitForRecording() {
  if (auto* file = dynamic_cast<detection_sources::windowsvideodetect_file*>(
          &runtime_.Get<detection_sources::videodecet>().Source()))
    file->WaitForLoads();
}

std::size_t RenderSession::Pump() {
  // The camera frame of this host frame: the recorded source plays the picture itself, so the host
  // has no texture of its own to hand (0), only the frame's size.
  main_->SetVideoTexture(size_.width, size_.height, 0, 0);
  runtime_.Get<tamrixcore::Engine>().GetFramework().Frame(0);
  WaitForRecording();
  render::AsyncTexture::Wait();
  return runtime_.Get<corelib::IServicesSystem>().DeliverAnswers();
}

void RenderSession::Settle() {
  int quiet = 0;
  for (int frame = 0; frame < kMostSettlingFrames && quiet < kQuietFramesToSettle; ++frame) {
    if (Pump() == 0 && runtime_.Get<corelib::IServicesSystem>().PendingAnswers() == 0) {
      ++quiet;
      std::this_thread::sleep_for(kSettlingPause);  // a worker may still be on its way
    } else {
      quiet = 0;
    }
  }
}

std::optional<gpu::Image> RenderSession::NextFrame() {
  if (shown_++ > 0) ++tick_;  // the first output frame is the image the settling frames show
  Pump();                     // the source moves on to the next image and asks for it
  Pump();                     // the image has arrived and is shown
  return device_->ReadPixels(readback_);
}

}  // namespace glimmora::host
