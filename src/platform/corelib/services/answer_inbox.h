#pragma once
// AnswerInbox: the hand-over from service threads to the script thread. Services post tasks (an answer
// to deliver, a wake-up); the script thread takes them at its next delivery and runs them there. Any
// thread may post; one script thread takes. Once closed (the runtime is going away) posts are refused.
// The inbox also counts the jobs in flight on the service threads (calls queued or running; a call
// suspended on someone else is not in flight), so that a waiter can tell "an answer is on its way"
// from "nothing more will come".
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

  void JobStarted();
  void JobEnded();
  std::size_t JobsInFlight() const;
  // Blocks until a task is waiting, no job is in flight, or the deadline passes; answers whether a
  // task is waiting.
  bool WaitForTaskOrIdle(std::chrono::steady_clock::time_point deadline);

  // Refuses later posts and answers what was still waiting (to be dropped by the owner).
  std::deque<Task> Close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Task> tasks_;
  std::size_t jobs_ = 0;
  bool closed_ = false;
};

}  // namespace glimmora::corelib
