/*
 * Picks one detection source from the editor and platform flags and puts it behind a single
 * object. Select returns the source with a reason text that stays empty unless nothing could be
 * selected; ChooseSource stores both and points the landmark input at the new source. The reason
 * is logged on first use through Update, Source or Shared, then cleared. Every branch of the
 * selection yields an object, so Update calls it without a null check.
 */
#include "detection_sources/videodecet.h"

#include "core/global_flags.h"
#include "core/logging.h"
#include "detection/ml/landmark_input.h"
#include "detection_sources/android_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/preview_video_detect.h"
#include "platform/editor/edit_system.h"
#include "platform/host/dovrapp.h"
#include "platform/host/fake_dovrapp.h"

namespace glimmora::detection_sources {
namespace {

// The source of a selection that found none, and why (said when detection is first reached).
struct Selection {
  std::shared_ptr<basevideodetect> source;
  std::string missing{};
};

Selection EmptySource(const char* why) {
  return {std::make_shared<basevideodetect>(),
          std::string("videodecet: ") + why + "; detection gives no results"};
}

Selection SelectDesktop(runtime::Runtime& runtime) {
  const DesktopSources& desktop = runtime.Get<DesktopSources>();
  if (desktop.camera) {
    // A camera that cannot be made or opened falls through to the file source.
    std::shared_ptr<CameraVideoDetect> camera = desktop.camera();
    if (camera && camera->TryOpenCamera()) return {camera};
  }
  if (desktop.file)
    if (std::shared_ptr<basevideodetect> file = desktop.file()) return {file};
  return EmptySource("no desktop detection source is available");
}

Selection Select(runtime::Runtime& runtime) {
  if (core::Flags().editor) {
    // While the editor is playing, control goes on to the platform flags below, with the
    // substitute bridge already registered.
    runtime.Get<host::BridgeModule>().RegisterProvider(host::MakeFakeDovrapp);
    if (!runtime.Get<editor::EditSystem>().IsPlay()) return {std::make_shared<previewvideodetect>(runtime)};
  }
  if (core::Flags().Desktop()) return SelectDesktop(runtime);
  if (core::Flags().Phone()) return {std::make_shared<androidvideodetect>(runtime)};
  return EmptySource("no platform flag is set");
}

}  // namespace

videodecet::videodecet(runtime::Runtime& runtime) {
  ChooseSource(runtime);
}

void videodecet::ChooseSource(runtime::Runtime& runtime) {
  Selection selected = Select(runtime);
  source_ = std::move(selected.source);
  missing_ = std::move(selected.missing);
  // The provider holds the source weakly so that it does not prolong its life; once the last owner
  // lets go, the lock fails and no points are answered.
  std::weak_ptr<basevideodetect> weak = source_;
  runtime.Get<LandmarkInput>().SetProvider([weak]() -> std::optional<LandmarkInput::Points> {
    auto source = weak.lock();
    return source ? source->GetPixelFacekeypointArray() : std::nullopt;
  });
}

void videodecet::SayMissing() const {
  core::ERROR(missing_);
  // Clearing the text makes this a one-time message; the const accessors reach here, which is why
  // missing_ is mutable.
  missing_.clear();
}

bool videodecet::Update(double frameTime) {
  if (!missing_.empty()) SayMissing();
  const auto scope = corelib::EnterScopeIf(profiler_, "videodecet:Update");
  return source_->Update(frameTime);
}

}  // namespace glimmora::detection_sources
