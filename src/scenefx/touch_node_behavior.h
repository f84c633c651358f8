#pragma once
// TouchNodeBehavior: the behaviour on each item node of the touch-magic layer. Like a mix-effect
// item it keeps the item node, its objects and its output cameras, but it has no frame range: every
// advance makes the item node active and updates its tree. The step is the difference of two
// presentation times (milliseconds) times 0.001, except the first after creation and after each
// ResetPtsInited, which is the fixed first step 0.033 s (the gap since a preview is no step).
#include <cstdint>

#include "core/behavior/orvel_behavior.h"
#include "scenefx/mix_node_behavior.h"

namespace glimmora::scenefx {

inline constexpr const char* kTouchNodeBehaviorPath = "scrs:behavior/touch_node_behavior";
inline constexpr double kTouchFirstStep = 0.033;

class TouchNodeBehavior : public core::OrvelBehavior {
 public:
  // Registered as "TouchNodeBehavior" (base OrvelBehavior).
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  void initBehaviorData(const tamrixcore::NodePtr& node, const value::TablePtr& baseobject);
  void ConfigRenderTarget(const tamrixcore::RenderTargetPtr& target);
  // Touch items have no range: accepted and ignored.
  void SetFrameRange(std::int64_t, std::int64_t) {}
  void ResetPtsInited() { lastptsInited_ = false; }
  // With `ptsIsStep` (a host passing the frame time in seconds) pts is the step and the last pts stays.
  void updateFrameInfo(std::int64_t frameIndex, double pts, bool ptsIsStep = false);

  const tamrixcore::NodePtr& node() const { return node_; }
  const std::vector<tamrixcore::CameraPtr>& maincam() const { return maincam_.cameras(); }
  double lastpts() const { return lastpts_; }

 private:
  tamrixcore::NodePtr node_;
  value::TablePtr baseobject_ = value::Table::Make();
  OutputCameras maincam_;
  double lastpts_ = 0.0;
  bool lastptsInited_ = false;
};

// Describes the script class of TouchNodeBehavior in the runtime's class table (when its library installs).
void DescribeTouchNodeBehaviorClass(value::ClassTable& classes);

void RegisterTouchNodeBehaviorFile(value::ClassTable& classes);

}  // namespace glimmora::scenefx
