#pragma once
// portraitAnim: the module `portraitanim`, the live portrait's keyframe player. It loads a portrait
// animation file with the face library's PortraitAnimation, ties the file's named channels to the
// live portrait's channel numbers and answers the channel values at a frame:
//
//   anim.Initialize({{"jawOpen", 1}, ..., {"pitch", B}, ..., {"scale", B + 7}});
//   if (anim.LoadAnim(files, path))                       // unknown names logged and skipped
//     for each frame f in 1 .. anim.last_frame: for (auto [channel, value] : anim.Play(f)) ...
//
// Play answers only the channels the file has, so the caller's start values stand for the others.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/face/tolmi/portrait_animation.h"

namespace glimmora::avatar::liveportrait {

class portraitAnim {
 public:
  // Channel name -> the live portrait's channel number.
  std::map<std::string, int> channel_map;
  std::shared_ptr<face::tolmi::PortraitAnimation> portrait_anim;
  // The file's frame count; 0 until a file loads.
  std::int64_t last_frame = 0;
  std::int64_t channel_file_number = 0;
  // The live portrait's channel number -> the file's channel number (from 1).
  std::map<int, std::int64_t> channel_file_map;

  // Keeps the map, makes a new native animation, last_frame 0.
  void Initialize(std::map<std::string, int> channels);
  // False when the native loader refuses the file (or before Initialize); channels the map does not
  // name are logged at information level and skipped; a later channel of one name wins. The file is
  // read through the files.
  bool LoadAnim(const corelib::IFileSystem& files, const std::string& path);
  // The values at a (real) frame of every live-portrait channel the file has.
  std::map<int, double> Play(double frame) const;
  // Drops the map, the native animation and the file map.
  void Clear();
};

}  // namespace glimmora::avatar::liveportrait
