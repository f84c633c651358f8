/*
 * Streams frames from a V4L2 device through memory-mapped buffers. open() sets the format, maps
 * and queues the buffers and starts the stream in that order, then a capture thread waits for
 * filled buffers, decodes them and queues them back. The two threads share newest_, captured_ and
 * read_ under mutex_, with running_ as the stop flag. The descriptor, format fields and buffer
 * list change only while no capture thread runs, so that thread reads them without the lock.
 */
#include "platform/videocapture/async_video_capture.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/corelib/log.h"
#include "platform/videocapture/frame_decoding.h"

namespace glimmora::videocapture {
namespace {

constexpr unsigned kBufferCount = 4;
// Also bounds how long a silent device can delay Close(), since the loop looks at running_ again
// after each timeout.
constexpr int kPollMilliseconds = 100;

// ioctl, retried when a signal interrupts it.
int Control(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

void LogFailure(const std::string& path, const char* what) {
  corelib::LogError("videocapture: " + path + ": " + what + " (" + std::strerror(errno) + ")");
}

}  // namespace

std::string AsyncVideoCapture::DevicePath(int device) {
  return "/dev/video" + std::to_string(device);
}

// A std::thread destroyed while joinable ends the process, so the join in Close() is needed here.
AsyncVideoCapture::~AsyncVideoCapture() {
  Close();
}

bool AsyncVideoCapture::open(maths::vector2 resolution, int device) {
  Close();
  if (path_.empty()) path_ = DevicePath(device);
  // O_NONBLOCK makes a dequeue with nothing ready fail with EAGAIN, which TakeOneFrame() relies
  // on.
  fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return false;
  if (!Configure(resolution) || !MapBuffers() || !StartStreaming()) {
    Close();
    return false;
  }
  // Set before the thread starts: CaptureLoop() tests it first and would otherwise return at once.
  running_ = true;
  thread_ = std::thread([this] { CaptureLoop(); });
  return true;
}

bool AsyncVideoCapture::Configure(maths::vector2 resolution) {
  v4l2_capability caps{};
  if (Control(fd_, VIDIOC_QUERYCAP, &caps) < 0 || !(caps.capabilities & V4L2_CAP_VIDEO_CAPTURE) ||
      !(caps.capabilities & V4L2_CAP_STREAMING)) {
    LogFailure(path_, "not a streaming capture device");
    return false;
  }
  for (std::uint32_t format : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Each axis falls back by itself: a request of 0 x 720 asks for 640 x 720.
    fmt.fmt.pix.width = resolution.x > 0 ? static_cast<std::uint32_t>(resolution.x) : 640;
    fmt.fmt.pix.height = resolution.y > 0 ? static_cast<std::uint32_t>(resolution.y) : 480;
    fmt.fmt.pix.pixelformat = format;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    // VIDIOC_S_FMT may succeed yet put another pixel format in fmt, so success alone does not mean
    // the format was taken.
    if (Control(fd_, VIDIOC_S_FMT, &fmt) < 0 || fmt.fmt.pix.pixelformat != format) continue;
    pixelFormat_ = format;
    width_ = static_cast<int>(fmt.fmt.pix.width);
    height_ = static_cast<int>(fmt.fmt.pix.height);
    bytesPerLine_ = fmt.fmt.pix.bytesperline;
    return true;
  }
  LogFailure(path_, "offers neither YUYV nor MJPEG frames");
  return false;
}

bool AsyncVideoCapture::MapBuffers() {
  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (Control(fd_, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) {
    LogFailure(path_, "no capture buffers");
    return false;
  }
  // The driver may grant a different number than kBufferCount, so the loop follows the count it
  // wrote back.
  for (unsigned i = 0; i < request.count; ++i) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (Control(fd_, VIDIOC_QUERYBUF, &buffer) < 0) return false;
    void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
    if (start == MAP_FAILED) {
      LogFailure(path_, "cannot map a capture buffer");
      return false;
    }
    // Recorded before queueing, so that Close() unmaps this buffer even if the next call fails.
    buffers_.push_back({start, buffer.length});
    if (Control(fd_, VIDIOC_QBUF, &buffer) < 0) return false;
  }
  return true;
}

bool AsyncVideoCapture::StartStreaming() {
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Control(fd_, VIDIOC_STREAMON, &type) < 0) {
    LogFailure(path_, "cannot start streaming");
    return false;
  }
  return true;
}

void AsyncVideoCapture::CaptureLoop() {
  while (running_) {
    pollfd ready{fd_, POLLIN, 0};
    const int polled = poll(&ready, 1, kPollMilliseconds);
    if (polled < 0 && errno != EINTR) break;
    if (polled > 0 && !TakeOneFrame()) break;
  }
}

bool AsyncVideoCapture::TakeOneFrame() {
  v4l2_buffer buffer{};
  buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buffer.memory = V4L2_MEMORY_MMAP;
  // EAGAIN means no frame yet and keeps the loop going; another error ends it.
  if (Control(fd_, VIDIOC_DQBUF, &buffer) < 0) return errno == EAGAIN;
  tamrixcore::PixelStreamPtr frame;
  // Decoding happens outside the lock, so readers do not wait for it. A null frame leaves newest_
  // and the counter as they were.
  if (buffer.index < buffers_.size()) frame = Decode(buffers_[buffer.index], buffer.bytesused);
  if (frame) {
    std::lock_guard lock(mutex_);
    newest_ = std::move(frame);
    ++captured_;
  }
  // Queued back even when the frame was dropped, or the driver would run out of buffers to fill.
  // The decoded pixels are a copy, so reuse cannot change them.
  return Control(fd_, VIDIOC_QBUF, &buffer) >= 0;
}

tamrixcore::PixelStreamPtr AsyncVideoCapture::Decode(const Buffer& buffer, std::size_t used) const {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.start);
  if (pixelFormat_ == V4L2_PIX_FMT_MJPEG) return DecodeMjpeg(bytes, used);
  return DecodeYuyv(bytes, buffer.length, width_, height_, bytesPerLine_);
}

bool AsyncVideoCapture::hasNextFrame() {
  std::lock_guard lock(mutex_);
  return captured_ > read_;
}

// Skips to the newest frame: with captured_ at 7 and read_ at 4, frames 5 and 6 are never
// returned.
tamrixcore::PixelStreamPtr AsyncVideoCapture::read() {
  std::lock_guard lock(mutex_);
  read_ = captured_;
  return newest_;
}

void AsyncVideoCapture::Close() {
  running_ = false;
  // Joined first, because the thread uses the descriptor and the mapped buffers released below.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Control(fd_, VIDIOC_STREAMOFF, &type);
  }
  for (const Buffer& buffer : buffers_) munmap(buffer.start, buffer.length);
  buffers_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace glimmora::videocapture
