#pragma once
// AsyncVideoCapture: the Linux webcam through Video4Linux2. open() asks device /dev/video<N> for
// YUYV (or, failing that, Motion-JPEG) frames near the requested resolution, maps four buffers and
// starts a capture thread that decodes each frame to RGBA8 and keeps the newest. The script thread
// polls with hasNextFrame() and read(). Closing (the destructor) stops the thread and the stream.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/videocapture/video_capture.h"

namespace glimmora::videocapture {

class AsyncVideoCapture : public VideoCapture {
 public:
  // The device path of webcam N: "/dev/video<N>".
  static std::string DevicePath(int device);

  AsyncVideoCapture() = default;
  // The capture from a device path of the caller's choice (open's device number is then ignored).
  explicit AsyncVideoCapture(std::string devicePath) : path_(std::move(devicePath)) {}
  ~AsyncVideoCapture() override;
  AsyncVideoCapture(const AsyncVideoCapture&) = delete;
  AsyncVideoCapture& operator=(const AsyncVideoCapture&) = delete;

  bool open(maths::vector2 resolution, int device) override;
  bool isOpened() const override { return fd_ >= 0; }
  bool hasNextFrame() override;
  tamrixcore::PixelStreamPtr read() override;

 private:
  struct Buffer {
    void* start = nullptr;
    std::size_t length = 0;
  };

  bool Configure(maths::vector2 resolution);
  bool MapBuffers();
  bool StartStreaming();
  void CaptureLoop();
  bool TakeOneFrame();
  tamrixcore::PixelStreamPtr Decode(const Buffer& buffer, std::size_t used) const;
  void Close();

  std::string path_;
  int fd_ = -1;
  std::uint32_t pixelFormat_ = 0;
  int width_ = 0, height_ = 0;
  std::size_t bytesPerLine_ = 0;
  std::vector<Buffer> buffers_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  mutable std::mutex mutex_;
  tamrixcore::PixelStreamPtr newest_;
  std::uint64_t captured_ = 0, read_ = 0;
};

}  // namespace glimmora::videocapture
