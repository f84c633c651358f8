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

std::deque<AnswerInbox::Task> AnswerInbox::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  return std::exchange(tasks_, {});
}

}  // namespace glimmora::corelib
