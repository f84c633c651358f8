#pragma once
// A webcam for tests: it opens when told to and hands out the frames it is given, one per
// hasNextFrame; read() with no new frame answers the last one again.
#include <deque>

#include "platform/videocapture/video_capture.h"

namespace glimmora::detection_sources::testing {

struct FakeCamera {
  bool opens = true;
  int opened = 0;
  std::deque<tamrixcore::PixelStreamPtr> frames;
  tamrixcore::PixelStreamPtr last;
};

class FakeCapture : public videocapture::VideoCapture {
 public:
  explicit FakeCapture(FakeCamera& camera) : camera_(camera) {}
  bool open(maths::vector2, int) override {
    ++camera_.opened;
    open_ = camera_.opens;
    return open_;
  }
  bool isOpened() const override { return open_; }
  bool hasNextFrame() override { return !camera_.frames.empty(); }
  tamrixcore::PixelStreamPtr read() override {
    if (!camera_.frames.empty()) {
      camera_.last = camera_.frames.front();
      camera_.frames.pop_front();
    }
    return camera_.last;
  }

 private:
  FakeCamera& camera_;
  bool open_ = false;
};

}  // namespace glimmora::detection_sources::testing
