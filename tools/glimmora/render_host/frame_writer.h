#pragma once
// The frames of a render written as PNG files on a small pool of threads of their own, so the render
// thread draws the next frame while earlier ones are encoded (libpng at its fast setting). At most
// two frames per thread wait; the render thread waits when more would. The first frame that cannot
// be written is kept: later frames are not written, and the render ends with it as the reason.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gpu/image.h"

namespace glimmora::host {

class FrameWriter {
 public:
  // Half the cores, one to four threads.
  static unsigned DefaultThreads();

  explicit FrameWriter(unsigned threads = DefaultThreads());
  // Writes what is still waiting.
  ~FrameWriter();
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // Hands a frame over to be written to `file`, with what to say should it fail. Answers what the
  // first frame that could not be written so far says ("" while every one could), so that the render
  // stops at once.
  std::string Write(std::string file, gpu::Image image, std::string failure);
  // Waits until every frame handed over is written; answers what the first that could not be says
  // ("" when all were).
  std::string Finish();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable work_;  // a frame waits, or the writer closes
  std::condition_variable room_;  // a frame was taken from the queue
  std::condition_variable done_;  // a frame was written
  struct Frame {
    std::string file;
    gpu::Image image;
    std::string failure;
  };
  std::deque<Frame> queue_;
  std::size_t writing_ = 0;
  std::size_t most_;
  bool closing_ = false;
  std::string failed_;
  std::vector<std::thread> threads_;
};

}  // namespace glimmora::host
