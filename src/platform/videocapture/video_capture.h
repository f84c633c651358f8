#pragma once
// The desktop webcam as the camera source polls it (the native capture module `videocapture`).
// A capture object captures apart from the script thread; the script thread only asks whether a
// newer frame is ready and reads it, as an RGBA8 pixel stream.
//
// The runtime's CaptureModule makes the capture objects: the V4L2 webcam by default; a host or a
// test puts its own maker there (a fake camera, a recorded one).
//
//   auto capture = runtime.Get<videocapture::CaptureModule>().Create();
//   if (capture->open(resolution, 0)) while (...) if (capture->hasNextFrame()) Use(capture->read());
#include <functional>
#include <memory>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::videocapture {

class VideoCapture {
 public:
  virtual ~VideoCapture() = default;
  // Opens webcam `device` (0 for the first), asking for the resolution; the frames may come in
  // another size. False when none opens.
  virtual bool open(maths::vector2 resolution, int device) = 0;
  virtual bool isOpened() const = 0;
  // Whether a frame newer than the last one read is ready.
  virtual bool hasNextFrame() = 0;
  // The newest frame (RGBA8), or the last one again when none is newer; null before the first.
  virtual tamrixcore::PixelStreamPtr read() = 0;
};

class CaptureModule {
 public:
  using Maker = std::function<std::unique_ptr<VideoCapture>()>;

  // A new capture object (AsyncVideoCapture unless a maker is set).
  std::unique_ptr<VideoCapture> Create() const;
  void SetMaker(Maker maker) { maker_ = std::move(maker); }

 private:
  Maker maker_;
};

}  // namespace glimmora::videocapture
