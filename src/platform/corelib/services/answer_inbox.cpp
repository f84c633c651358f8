#include "platform/corelib/services/answer_inbox.h"

#include <utility>

namespace glimmora::corelib {

bool AnswerInbox::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    tasks_.push_back(std::move(task));
  }
  posted_.notify_all();
  return true;
}

std::deque<AnswerInbox::Task> AnswerInbox::TakeAll() {
  std::lock_guard lock(mutex_);
  return std::exchange(tasks_, {});
}

bool AnswerInbox::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return posted_.wait_until(lock, deadline, [&] { return !tasks_.empty() || closed_; }) && !tasks_.empty();
}

std::size_t AnswerInbox::Size() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void AnswerInbox::JobStarted() {
  std::lock_guard lock(mutex_);
  ++jobs_;
}

void AnswerInbox::JobEnded() {
  {
    std::lock_guard lock(mutex_);
    if (jobs_ > 0) --jobs_;
    if (jobs_ > 0) return;
  }
  posted_.notify_all();
}

std::size_t AnswerInbox::JobsInFlight() const {
  std::lock_guard lock(mutex_);
  return jobs_;
}

bool AnswerInbox::WaitForTaskOrIdle(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  posted_.wait_until(lock, deadline, [&] { return !tasks_.empty() || jobs_ == 0 || closed_; });
  return !tasks_.empty();
}

std::deque<AnswerInbox::Task> AnswerInbox::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  return std::exchange(tasks_, {});
}

}  // namespace glimmora::corelib
