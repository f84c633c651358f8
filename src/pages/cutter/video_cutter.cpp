/*
 * Chooses the video source from the platform flags and remembers the answer.
 */
#include "pages/cutter/video_cutter.h"

#include "core/global_flags.h"
#include "core/logging.h"
#include "pages/cutter/android_ios_video_cutter.h"
#include "pages/cutter/windows_video_cutter.h"

namespace glimmora::pages::cutter {

VideoSource* VideoCutter::Load() {
  if (loaded_) return source_;
  // Set before the choice, so that a platform without a source is remembered too: later calls
  // answer null without logging again.
  loaded_ = true;
  const core::HostFlags& flags = core::Flags();
  if (flags.On(core::Platform::Windows))
    source_ = &windows_;
  else if (flags.On(core::Platform::Android) || flags.On(core::Platform::IOS))
    source_ = &phones_;
  else
    core::ERROR("video_cutter: no video source for this platform");
  return source_;
}

}  // namespace glimmora::pages::cutter
