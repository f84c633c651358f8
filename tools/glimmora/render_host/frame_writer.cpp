/*
 * Encodes frames as PNG files on a small pool of threads while the caller goes on. Write puts a
 * frame in a bounded queue, Work takes it out and writes it with the lock released, and Finish
 * waits until nothing is queued or being written. One mutex guards the queue, the count of frames
 * in hand and the first failure, which later calls return.
 */
#include "render_host/frame_writer.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace glimmora::host {

namespace {

// The frame's PNG in its file. The reason of a failure is said once by the render, so nothing is
// logged here (a writer's thread has no runtime whose log would take it).
bool WriteFrameFile(const std::string& file, const gpu::Image& image) {
  const std::vector<std::uint8_t> bytes = gpu::EncodePng(image, gpu::PngEncoding::Fast);
  if (bytes.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

unsigned FrameWriter::DefaultThreads() {
  // hardware_concurrency may answer 0, which the clamp raises to 1; 6 gives 3 and 16 gives 4.
  return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
}

// Two waiting frames per thread: with 3 threads, Write blocks once 6 are queued.
FrameWriter::FrameWriter(unsigned threads) : most_(2 * std::max(threads, 1u)) {
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { Work(); });
}

FrameWriter::~FrameWriter() {
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && writing_ == 0; });
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::string FrameWriter::Write(std::string file, gpu::Image image, std::string failure) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return queue_.size() < most_ || !failed_.empty(); });
  if (!failed_.empty()) return failed_;
  queue_.push_back({std::move(file), std::move(image), std::move(failure)});
  lock.unlock();
  work_.notify_one();
  return {};
}

std::string FrameWriter::Finish() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queue_.empty() && writing_ == 0; });
  return failed_;
}

void FrameWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return !queue_.empty() || closing_; });
    if (queue_.empty()) return;
    Frame frame = std::move(queue_.front());
    queue_.pop_front();
    ++writing_;
    // After a failure the remaining frames are still taken out but not written, so the waits on
    // done_ can end.
    const bool skip = !failed_.empty();
    lock.unlock();
    room_.notify_one();
    const bool written = skip || WriteFrameFile(frame.file, frame.image);
    lock.lock();
    if (!written && failed_.empty()) failed_ = std::move(frame.failure);
    --writing_;
    done_.notify_all();
    // A failure also ends the wait in Write, so every blocked caller must wake, not just one.
    if (!failed_.empty()) room_.notify_all();
  }
}

}  // namespace glimmora::host
