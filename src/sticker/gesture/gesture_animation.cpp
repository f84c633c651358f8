/*
 * Loads a behaviour tree from a JSON file and ticks it with the time elapsed since the previous
 * tick. The constructor shares the gesture source with the blackboard and starts the timer; Update
 * leaves the elapsed seconds in def, where the nodes read them during the tick.
 */
#include "sticker/gesture/gesture_animation.h"

#include <chrono>
#include <optional>
#include <string>

#include "behaviortree/tree_text.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/gesture/gesture_nodes.h"
#include "value/error.h"

namespace glimmora::sticker::gesture {
namespace {

// A steady clock does not run backwards, so time differences taken from it are not negative.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GestureAnimation::GestureAnimation(runtime::Runtime& runtime, Clock clock)
    : sequenceAnimation(std::make_unique<render::SequenceAnimation>(runtime, kAnimationMaterial)),
      behaviortree(std::make_unique<behaviortree::BehaviorTree>()),
      gestureaction(std::make_shared<GestureAction>()),
      runtime_(runtime),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)),
      nodes_(GestureNodes()) {
  // The first update therefore measures from construction, loading time included.
  begintime = clock_();
  // The board and the member refer to the same object, so a point set between updates is seen by
  // the next tick.
  blackboard.set(kGestureActionKey, value::Value(value::TablePtr(gestureaction)));
}

std::shared_ptr<GestureAnimation> GestureAnimation::Create(runtime::Runtime& runtime, Clock clock) {
  return std::make_shared<GestureAnimation>(runtime, std::move(clock));
}

bool GestureAnimation::Load(const std::string& btpath) {
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  if (!files.isFileExist(btpath)) {
    corelib::LogError("GestureAnimation: main config " + btpath + " is not exist");
    return false;
  }
  const std::optional<std::string> text = files.ReadFile(btpath);
  if (!text) return false;  // the file service has logged why
  // The bounds are checked on the raw text, so an oversized file never reaches the JSON decoder.
  if (!behaviortree::WithinTreeBounds(*text)) {
    corelib::LogError("GestureAnimation: " + btpath + " is too large");
    return false;
  }
  const value::Value decoded = runtime_.Get<core::OrvelJson>().LoadJsonString(std::string_view(*text));
  if (!decoded.isTable()) {
    corelib::LogError("GestureAnimation: " + btpath + " holds no JSON record");
    return false;
  }
  try {
    // Only value::Error becomes a logged false; an exception of another type would pass on to the
    // caller.
    behaviortree->load(decoded, &nodes_);
  } catch (const value::Error& error) {
    corelib::LogError("GestureAnimation: " + btpath + ": " + error.what());
    return false;
  }
  return true;
}

void GestureAnimation::Update() {
  const double now = clock_();
  // One clock reading serves as the end of this step and the start of the next, so no time is
  // lost: from 10.0 to 10.5, def is 0.5.
  def = now - begintime;
  begintime = now;
  behaviortree->tick(value::Value(shared_from_this()), &blackboard);
}

}  // namespace glimmora::sticker::gesture
