#pragma once
// ServiceWorker: one service thread whose calls run one after another in the order they were
// posted. The particle update agents each own one; the thread ends, after the calls already
// posted, when the worker is destroyed.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glimmora::render {

class ServiceWorker {
 public:
  ServiceWorker();
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  void Post(std::function<void()> call);

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> calls_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace glimmora::render
