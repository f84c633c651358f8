#pragma once
// BlueDebug: the breakpoint controller of an editor-mode runtime, one per runtime (a service; the
// script module "common/script/bluecore/debug/bluedebug" is its table). The editor runs the game
// scene's frame through it: Update and AfterRender hand their work to the editor host's invoker
// (slots 1 and 2), so the scene's scripts run in a suspendable context of their own. A blueprint node
// with a breakpoint then stops the frame in the middle (DebugYield): the host stops waiting for that
// invocation, the context is suspended, and every later Update and AfterRender does nothing (counted)
// while the editor's own loop goes on. DebugContinue resumes the context, so the interrupted frame
// completes at the next run of its slot, and the frames after it update again.
//
//   running --DebugYield (yielding allowed)--> paused --DebugContinue / DebugReset--> running
//
// The errors ("debugging": a second stop while paused, only reachable from another context;
// "running": a continue without a pause) are raised to the caller and not logged.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::corelib {
class Context;
}

namespace glimmora::editorscripts {
class EditorHost;
}

namespace glimmora::editor::blueprint {

class BlueDebug {
 public:
  // The step of the page entries' threshold clock: below kThreshold unchanged, else kThresholdStep.
  static constexpr double kThreshold = 0.1;
  static constexpr double kThresholdStep = 0.03;
  static double ClampedStep(double def) { return def < kThreshold ? def : kThresholdStep; }

  explicit BlueDebug(editorscripts::EditorHost& host);
  BlueDebug(const BlueDebug&) = delete;  // the invoker's bodies refer to it
  BlueDebug& operator=(const BlueDebug&) = delete;

  // Queues the scene's update (the step clamped) in the invoker's slot 1; false when it refused.
  bool Update(const tamrixcore::ScenePtr& scene, double def);
  // Queues the scene's after-render (the step as given) in slot 2.
  bool AfterRender(const tamrixcore::ScenePtr& scene, double def);

  // The stop at a breakpoint: nothing while yielding is not allowed; raises "debugging" while paused.
  // Otherwise returns only once the running context is resumed.
  void DebugYield();
  // Raises "running" when not paused.
  void DebugContinue();
  // Continues when paused; nothing otherwise.
  void DebugReset();
  void SetAllowYield(bool isAllow) {
    isAllowYield = isAllow;
    Changed();
  }
  bool GetAllowYield() const { return isAllowYield; }
  bool isYield() const { return isDebugYield; }

  // Told after each change of the fields below (the script module mirrors them).
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  // Updates and after-renders that ran while paused and did nothing.
  std::size_t SkippedUpdates() const { return skippedUpdates_; }
  std::size_t SkippedAfterRenders() const { return skippedAfterRenders_; }

  bool isDebugYield = false;
  bool isAllowYield = true;
  // The context the last pause suspended (kept after it resumed).
  std::shared_ptr<corelib::Context> context;

  // A frame handed to the invoker: the scene and the step its pass runs with.
  struct Frame {
    tamrixcore::ScenePtr scene;
    double step = 0.0;
  };

 private:
  void Changed() {
    if (observer_) observer_();
  }

  // Queues the frame and hands the pass's body to the invoker's slot; false when it refused.
  bool Queue(std::deque<Frame>& queued, const value::Value& body, int slot, const tamrixcore::ScenePtr& scene,
             double step);

  editorscripts::EditorHost& host_;
  std::function<void()> observer_;
  // Each pass hands the invoker one function, made once: every call of it runs the next frame of its
  // queue. The invoker runs a slot's invocations in the order they were handed over and each once, so
  // the queue's order is theirs.
  std::deque<Frame> queuedUpdates_, queuedAfterRenders_;
  value::Value updateBody_, afterRenderBody_;
  std::size_t skippedUpdates_ = 0;
  std::size_t skippedAfterRenders_ = 0;
};

}  // namespace glimmora::editor::blueprint
