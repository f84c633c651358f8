#pragma once
// EditorHost: the editor host's object as its scripts reach it (the global `g_callbackhandle` of an
// editor-mode runtime), a service of the runtime. AsyncInvoker(fn, slot) runs fn in a suspendable
// context (one the host keeps from an invocation that ended, or a new one), in the host's slot 1 (the scene
// update) or 2 (the after-render): the host runs the slot's invocations at that point of each frame. While
// the host waits for an invocation (the default), it resumes it again whenever it pauses, until it ends;
// AsyncEnd() called from inside an invocation stops that waiting (the host then resumes it once a frame, so a
// paused invocation, a breakpoint, leaves the frame loop running), AsyncBegin() starts it again.
//
//   auto& host = runtime.Get<editorscripts::EditorHost>();
//   host.AsyncInvoker(update, EditorHost::kSceneUpdate);   // queued
//   host.RunSlot(EditorHost::kSceneUpdate);               // the frame's scene update runs it
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/corelib/suspendable_context.h"
#include "value/value.h"

namespace glimmora::editorscripts {

class EditorHost {
 public:
  // The slots an invocation runs in.
  enum Slot : int { kSceneUpdate = 1, kAfterRender = 2 };
  // The resumes a waited invocation gets in one slot run before the host goes on anyway.
  static constexpr int kMostResumes = 1000;

  // Queues fn in the slot; false (logged) for a slot other than 1 or 2 or a value that is no function.
  bool AsyncInvoker(const value::Value& fn, int slot);
  // Runs the slot's invocations (each resumed until it ends, or once when the host does not wait for
  // it); those that ended are dropped. An error raised by one is logged and ends it. Refused (logged)
  // from inside a slot run.
  void RunSlot(int slot);
  // From inside an invocation: the host stops (AsyncEnd) or starts again (AsyncBegin) waiting for it;
  // false outside any invocation.
  bool AsyncEnd() { return SetWaiting(false); }
  bool AsyncBegin() { return SetWaiting(true); }

  // The slot being run (0 between slot runs), and the invocations queued.
  int RunningSlot() const { return running_; }
  std::size_t Pending(int slot) const;

 private:
  // A suspendable context that runs one invocation after another: its body runs its job, marks it
  // done and pauses until the next. An invocation that pauses in the middle keeps its worker until it
  // ends; a worker that finished its job waits in idle_ for the next invocation, so that a frame's
  // invocations do not each make a context (and its stack) of their own.
  struct Worker {
    std::unique_ptr<corelib::SuspendableContext> context;
    value::Value job;
    bool done = true;
  };
  struct Invocation {
    int slot = 0;
    bool waited = true;
    bool finished = false;
    value::Value fn;
    std::unique_ptr<Worker> worker;  // from its first run until it ends
  };
  static constexpr std::size_t kMostIdleWorkers = 4;
  static constexpr std::size_t kMostSpareInvocations = 8;
  bool SetWaiting(bool waited);
  std::unique_ptr<Worker> TakeWorker();
  void Run(Invocation& invocation);

  std::vector<std::unique_ptr<Invocation>> invocations_;
  std::vector<std::unique_ptr<Worker>> idle_;
  std::vector<Invocation*> runningNow_;             // the invocations of the slot run under way
  std::vector<std::unique_ptr<Invocation>> spare_;  // ended invocations' records, for the next ones
  int running_ = 0;
};

}  // namespace glimmora::editorscripts
