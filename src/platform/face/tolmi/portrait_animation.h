#pragma once
// PortraitAnimation: the face library's keyframe player of the live portrait (`libtolmi`'s native
// class). It reads a portrait animation file of ours (docs/formats.md, "Portrait animation file"):
//
//   {"frames": 90, "channels": [{"name": "jawOpen", "values": [0, 0.1, ...]}, ...]}
//
// Frames are numbered 1 to the frame count; channels are numbered from 1 in file order (a name may
// come twice: both are channels). A channel with fewer values than frames holds its last value (none
// reads 0). GetChannelValues takes a real frame: it is held to 1 through the count and values between
// two frames are interpolated linearly.
//
//   tolmi::PortraitAnimation anim;
//   if (anim.Load(files, path))
//     for (double f = 1; f <= anim.GetFrameNumber(); f += 0.5) values = anim.GetChannelValues(f);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/file_system_fwd.h"

namespace glimmora::face::tolmi {

class PortraitAnimation {
 public:
  // Reads the file through the files given (the runtime's file system); false (logged) for a file
  // that cannot be read or is not an animation file (no positive whole "frames", "channels" not a
  // list of named channels with number lists). A failed load leaves nothing loaded.
  bool Load(const corelib::IFileSystem& files, const std::string& path);
  std::int64_t GetFrameNumber() const { return frames_; }
  std::int64_t GetChannelNumber() const { return static_cast<std::int64_t>(channels_.size()); }
  // Channel i counted from 1; empty outside.
  std::string_view GetChannelName(std::int64_t index) const;
  // The value of every channel at the frame, in channel order (element 0 is channel 1); empty before
  // a load.
  std::vector<double> GetChannelValues(double frame) const;

  // The parse of a file's text, for Load and the tests; false (with the reason) leaves it as it was.
  bool Parse(std::string_view text, std::string& error);

 private:
  struct Channel {
    std::string name;
    std::vector<double> values;
  };
  double ValueAt(const Channel& channel, std::int64_t frame) const;

  std::int64_t frames_ = 0;
  std::vector<Channel> channels_;
};

}  // namespace glimmora::face::tolmi
