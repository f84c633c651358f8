#pragma once
// The ripple filter package: its main script `ripplemain` (under "docs:filter/ripple/filter/ripplemain")
// starts a water ripple where an index finger points (trigger code IndexFinger, a hand rectangle
// whose diagonal is over `fingersize`), with the package's sound (`filter` -> `Sound`) each time. Three
// slots take the ripples in turn (the first in slot 2); a new one starts only once the newest one's
// radius of the frame before has passed 0.75, and each ripple spreads at `speed` a second.
// Amplitudes (0.5 to 0.8) and densities (20 to 25) are drawn from the runtime's shared generator.
#include <array>
#include <memory>

#include "detection/detection_fwd.h"
#include "filter/builtin/package_main_script.h"
#include "maths/maths.h"

namespace glimmora::filter {

struct RippleSlot {
  double t = 0.0;                         // start time, s
  maths::vector2 center{-10.0f, -10.0f};  // relative screen coordinates
  double r = 2.0;
  double ampfactor = 0.8;
  double disfactor = 20.0;
};

class RippleMain final : public PackageMainScript {
 public:
  static constexpr double kSpeed = 0.85;
  static constexpr double kWaveWidth = 0.18;
  static constexpr double kTimeFactor = -20.0;
  static constexpr double kFingerSize = 0.1;
  static constexpr double kRestartRadius = 0.75;

  using PackageMainScript::PackageMainScript;

  void Initialize(const value::Value& camera, const value::Value& rootconfig) override;
  void Update(double dt) override;
  void OnRecordStart() override;
  void Exit() override;

  // The slot of the newest ripple, from 1.
  int num() const { return num_; }
  const RippleSlot& Slot(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }

 private:
  bool StartsRipple(const detection::actioninfo& action) const;
  void Start(const detection::actioninfo& action);
  void ResetSlots();
  void Send();

  std::unique_ptr<FilterSound> sound_;
  std::array<RippleSlot, 3> slots_;
  double time_ = 0.0;
  int num_ = 1;
};

}  // namespace glimmora::filter
