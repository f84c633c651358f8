#pragma once
// The arguments of one trigger of an EffectAgent. One record per trigger, shared by every call the
// trigger makes on its element, so that a flag set before one call is still set for the calls after
// it. Counts are logic frames (LOGIC_FPS per second); absent, 0 or negative mean none.
#include <memory>
#include <optional>

namespace glimmora::sticker {

struct TriggerArgs {
  std::optional<double> delay;    // frames before the trigger applies
  std::optional<double> lasting;  // frames a stopped state lasts before the agent leaves it
  std::optional<double> fading;   // frames of the fade
  std::optional<double> loop;     // how often the element plays, passed to its Start as given

  // Set by the agent on its way through the trigger's calls.
  bool isResuming = false;              // the element continues from where it stopped
  bool isPausing = false;               // the stop is a pause: the element keeps its position
  bool seekToFirstOnResume = false;     // the next resume starts from the first frame
  std::optional<double> initialFading;  // fade factor at the start of the fade: 0 in, 1 out
  std::optional<double> deltaFading;    // change of the factor per second, negative for a fade-out
};

using TriggerArgsPtr = std::shared_ptr<TriggerArgs>;

// The empty arguments of the agent's own triggers: no delay, fade, lasting time or loop.
inline TriggerArgsPtr EmptyTriggerArgs() {
  return std::make_shared<TriggerArgs>();
}

// A count that means something: present and above 0.
inline bool IsSet(const std::optional<double>& frames) {
  return frames.has_value() && *frames > 0;
}

}  // namespace glimmora::sticker
