#pragma once
// Freezer: ramps a table of weights down to zero and back up, ten frames each way. The owner asks
// for a ramp with Freeze, passes its weights through Process once a frame and then calls Update,
// which settles the frame's request:
//
//   state        Process                                                Update
//   FREEZING     starts the freeze ramp, weights unchanged               -> FREEZED
//   FREEZED      while the ramp runs x (1 - progress): 1.0, 0.9 ... 0.1;
//                then 0
//   UNFREEZING   starts the unfreeze ramp, weights 0                     -> UNFREEZED
//   UNFREEZED    while the ramp runs x progress: 0.0, 0.1 ... 0.9;
//                then unchanged
//
// Freeze(true) outside FREEZED asks FREEZING, Freeze(false) outside UNFREEZED asks UNFREEZING; the
// last request before Update counts and one matching the settled state is ignored. Plain C++: not a
// registered type, never stored.
#include <type_traits>

#include "behaviors/tracking/frame_countdown.h"

namespace glimmora::behaviors::tracking {

class Freezer {
 public:
  enum State { FREEZING, FREEZED, UNFREEZING, UNFREEZED };
  static constexpr int kRampFrames = 10;

  // The count is accepted and ignored: both ramps are always ten frames.
  explicit Freezer(int /*count*/ = kRampFrames) {}

  void Freeze(bool active) {
    if (active && state_ != FREEZED) state_ = FREEZING;
    if (!active && state_ != UNFREEZED) state_ = UNFREEZING;
  }

  // Applies the state to the weights in place (any table of name to number whose values are
  // reachable as `for (auto& [name, weight] : weights)`, or a plain range of numbers) and answers
  // the same table.
  template <class Weights>
  Weights& Process(Weights& weights) {
    switch (state_) {
      case FREEZING:
        freeze_.Start();
        break;
      case FREEZED:
        if (!freeze_.Finished()) {
          Scale(weights, 1.0 - freeze_.Progress());
          freeze_.Update();
        } else {
          Scale(weights, 0.0);
        }
        break;
      case UNFREEZING:
        unfreeze_.Start();
        Scale(weights, 0.0);
        break;
      case UNFREEZED:
        if (!unfreeze_.Finished()) {
          Scale(weights, unfreeze_.Progress());
          unfreeze_.Update();
        }
        break;
    }
    return weights;
  }

  void Update() {
    if (state_ == FREEZING) state_ = FREEZED;
    if (state_ == UNFREEZING) state_ = UNFREEZED;
  }

  State GetState() const { return state_; }

 private:
  template <class Weights>
  static void Scale(Weights& weights, double factor) {
    for (auto& entry : weights)
      if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(entry)>>)
        entry *= factor;
      else
        entry.second *= factor;
  }

  FrameCountdown freeze_{kRampFrames};
  FrameCountdown unfreeze_{kRampFrames};
  State state_ = UNFREEZED;
};

}  // namespace glimmora::behaviors::tracking
