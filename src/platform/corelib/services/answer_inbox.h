#pragma once
// AnswerInbox: the hand-over from service threads to the script thread. Services post tasks (an answer
// to deliver, a wake-up); the script thread takes them at its next delivery and runs them there. Any
// thread may post; one script thread takes. Once closed (the runtime is going away) posts are refused.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace glimmora::corelib {

class AnswerInbox {
 public:
  using Task = std::function<void()>;

  // False when the inbox is closed; the task is then dropped by the caller.
  bool Post(Task task);
  // Every task posted so far, oldest first.
  std::deque<Task> TakeAll();
  // Blocks until a task is waiting or the deadline passes; answers whether one is waiting.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);
  std::size_t Size() const;
  // Refuses later posts and answers what was still waiting (to be dropped by the owner).
  std::deque<Task> Close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Task> tasks_;
  bool closed_ = false;
};

}  // namespace glimmora::corelib
