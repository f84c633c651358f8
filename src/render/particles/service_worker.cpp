/*
 * Runs posted calls on one thread: Post appends under the mutex and wakes Run, which takes the
 * oldest call each time.
 */
#include "render/particles/service_worker.h"

#include <exception>

#include "platform/corelib/log.h"

namespace glimmora::render {

// thread_ is the last member, so the mutex, queue and flag exist before Run starts using them.
ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ServiceWorker::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  wake_.notify_one();
}

void ServiceWorker::Run() {
  for (;;) {
    std::function<void()> call;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
      // An empty queue after the wait means stopping, so calls already posted run first.
      if (calls_.empty()) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    try {
      // Runs without the lock, so a call may itself Post.
      call();
    } catch (const std::exception& e) {
      corelib::LogError(std::string("service call failed: ") + e.what());
    }
  }
}

}  // namespace glimmora::render
