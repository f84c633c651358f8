/*
 * Queues script functions and runs them inside suspendable contexts, so that a function can pause
 * halfway and go on in a later run of its slot. AsyncInvoker adds a record to invocations_;
 * RunSlot picks the records of its slot, and Run gives each a worker on its first run and resumes
 * it until it ends, is no longer waited for or has used up its resumes. Ended records and reusable
 * workers are kept in spare_ and idle_, each up to a fixed number.
 */
#include "editorscripts/editor_host.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/logging.h"
#include "value/function.h"

namespace glimmora::editorscripts {

bool EditorHost::AsyncInvoker(const value::Value& fn, int slot) {
  if (slot != kSceneUpdate && slot != kAfterRender) {
    core::ERROR("g_callbackhandle.AsyncInvoker: slot " + std::to_string(slot) + " is neither 1 nor 2");
    return false;
  }
  if (!fn.isFunction()) {
    core::ERROR("g_callbackhandle.AsyncInvoker: a function is needed");
    return false;
  }
  std::unique_ptr<Invocation> invocation;
  if (spare_.empty()) {
    invocation = std::make_unique<Invocation>();
  } else {
    invocation = std::move(spare_.back());
    spare_.pop_back();
  }
  // RunSlot reset a spare record to a default Invocation, so waited is true and finished false
  // here, as in a new one.
  invocation->slot = slot;
  invocation->fn = fn;
  invocations_.push_back(std::move(invocation));
  return true;
}

std::unique_ptr<EditorHost::Worker> EditorHost::TakeWorker() {
  if (!idle_.empty()) {
    std::unique_ptr<Worker> worker = std::move(idle_.back());
    idle_.pop_back();
    return worker;
  }
  auto worker = std::make_unique<Worker>();
  // The body captures the Worker's address, which stays the same while its unique_ptr moves
  // between an invocation and idle_.
  Worker* self = worker.get();
  worker->context = std::make_unique<corelib::SuspendableContext>([self] {
    while (true) {
      const value::Value job = std::move(self->job);
      self->job = value::Value();
      try {
        value::Call(job, {});
      } catch (const std::exception& error) {
        core::ERROR(std::string("g_callbackhandle: an invocation raised: ") + error.what());
      }
      self->done = true;
      corelib::SuspendableContext::Pause();
    }
  });
  return worker;
}

void EditorHost::Run(Invocation& invocation) {
  if (!invocation.worker) {
    invocation.worker = TakeWorker();
    invocation.worker->job = invocation.fn;
    // A new or idle worker has done set; left so, a job that pauses halfway would be taken for
    // ended.
    invocation.worker->done = false;
    invocation.fn = value::Value();
  }
  Worker& worker = *invocation.worker;
  bool alive = true;
  try {
    for (int resumes = 0; resumes < kMostResumes; ++resumes) {
      alive = worker.context->Resume();
      // waited is read again after each resume because the invocation may have called AsyncEnd
      // meanwhile. A waited job that pauses twice ends on its third resume.
      if (!alive || worker.done || !invocation.waited) break;
    }
  } catch (const std::exception& error) {
    core::ERROR(std::string("g_callbackhandle: an invocation raised: ") + error.what());
    alive = false;
  }
  if (!alive || worker.done) {
    invocation.finished = true;
    std::unique_ptr<Worker> held = std::move(invocation.worker);
    // A worker whose context ended or raised is not kept; it is destroyed with held.
    if (alive && idle_.size() < kMostIdleWorkers) idle_.push_back(std::move(held));
  }
}

void EditorHost::RunSlot(int slot) {
  // A nested run would clear runningNow_ while the outer one iterates over it.
  if (running_ != 0) {
    core::ERROR("g_callbackhandle: slot " + std::to_string(slot) + " is not run from inside a slot run");
    return;
  }
  running_ = slot;
  // Invocations queued while the slot runs wait for its next run. The list of this run's is kept
  // between runs for its storage (slot runs do not nest).
  runningNow_.clear();
  // These pointers survive an AsyncInvoker call during the run: growing invocations_ moves the
  // unique_ptrs, not the records.
  for (const auto& invocation : invocations_)
    if (invocation->slot == slot) runningNow_.push_back(invocation.get());
  for (Invocation* invocation : runningNow_) Run(*invocation);
  runningNow_.clear();
  running_ = 0;
  // The ended ones leave the queue in order; their records wait for the next invocations.
  auto kept = invocations_.begin();
  for (auto& invocation : invocations_) {
    // With A (slot 1, ended), B (slot 2) and C (slot 1, paused), a run of slot 1 leaves B, C.
    if (invocation->slot != slot || !invocation->finished) {
      *kept++ = std::move(invocation);
    } else if (spare_.size() < kMostSpareInvocations) {
      *invocation = Invocation{};
      spare_.push_back(std::move(invocation));
    }
  }
  invocations_.erase(kept, invocations_.end());
}

// Counts paused invocations as well as those not yet started.
std::size_t EditorHost::Pending(int slot) const {
  return static_cast<std::size_t>(
      std::count_if(invocations_.begin(), invocations_.end(),
                    [slot](const auto& invocation) { return invocation->slot == slot; }));
}

bool EditorHost::SetWaiting(bool waited) {
  corelib::SuspendableContext* current = corelib::SuspendableContext::Current();
  for (const auto& invocation : invocations_)
    if (current && invocation->worker && invocation->worker->context.get() == current) {
      invocation->waited = waited;
      return true;
    }
  return false;
}

}  // namespace glimmora::editorscripts
