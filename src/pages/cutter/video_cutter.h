#pragma once
// video_cutter (module "assets/script/videocutter/video_cutter"): the selector the page loads for
// its video source, evaluated once, when it is first loaded in a runtime: with "_PLATFORM_WINDOWS" set
// the Windows source (windows_video_cutter.h); else with "_PLATFORM_ANDROID", or else "_PLATFORM_IOS",
// the phones' source (android_ios_video_cutter.h); on any other platform no source, which is logged
// once ("video_cutter: no video source for this platform"), and the page cannot start there.
#include "pages/cutter/video_source.h"

namespace glimmora::pages::cutter {

inline constexpr const char* kVideoCutterModule = "assets/script/videocutter/video_cutter";

class AndroidIosVideoCutter;
class WindowsVideoCutter;

class VideoCutter {
 public:
  VideoCutter(AndroidIosVideoCutter& phones, WindowsVideoCutter& windows)
      : phones_(phones), windows_(windows) {}

  // The source for the runtime's platform flags as they stand at the first call; null, logged at
  // that call, for a platform with none. Later calls answer the same.
  VideoSource* Load();
  bool Loaded() const { return loaded_; }

 private:
  AndroidIosVideoCutter& phones_;
  WindowsVideoCutter& windows_;
  bool loaded_ = false;
  VideoSource* source_ = nullptr;
};

}  // namespace glimmora::pages::cutter
