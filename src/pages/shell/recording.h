#pragma once
// Recording: a desktop recording an entry plays through the detection input's file source: the
// image folder, the file-name pattern of its frames and its point file.
namespace glimmora::pages::shell {

struct Recording {
  const char* folder;
  const char* frames;
  const char* points;

  // Starts a detection source (detection_sources::basevideodetect) on the recording.
  template <class Source>
  void StartOn(Source& source) const {
    source.Initialize(folder, frames, points);
  }
};

}  // namespace glimmora::pages::shell
