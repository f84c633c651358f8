#pragma once
// makeup_zptmask: a makeup layer (base makeup_base) masked by the mask and rectangle of the node's
// segmentation component. Members: those of makeup_base, then EdgeFeatherRadius (an integer, no
// range, initially 1), handed to the segmentation component every late update.
//
// Every late update, before the base's mesh update (IUpdateParameters): with a segmentation and a
// render component, the component's EdgeFeatherRadius is set, _MaskInfoZpt takes the rectangle
// (mlRectPosition x, y, mlRectSize w, h) when both are known (else it keeps the last one),
// _UseZptMask 1 and _MaskMap the component's mask; with a detection size on the recognition
// component, _VideoSize takes it (pixels).
//
// GetSegmentComponent: the node's segmentation component; none: ERROR "[makeup_zptmask]" + display
// name + ": We Have No Segment Component!".
#include <memory>

#include "beauty/makeup_layers/makeup_base.h"
#include "core/behavior/described_behavior.h"
#include "platform/vision/segment_components.h"
#include "value/class_table_fwd.h"

namespace glimmora::beauty {

inline constexpr const char* kMakeupZptMaskPath = "comm:script/behavior/makeup/makeup_zptmask.lua";

// Registered as "makeup_zptmask" (base makeup_base).
class MakeupZptMask : public core::DescribedBehavior<MakeupZptMask, MakeupBase> {
 public:
  using DescribedBehavior::DescribedBehavior;  // made with the runtime its class is described in

  std::shared_ptr<vision::SegmentComponent> GetSegmentComponent();
  std::int64_t GetEdgeFeatherRadius() const { return EdgeFeatherRadius; }
  void SetEdgeFeatherRadius(std::int64_t radius) { EdgeFeatherRadius = radius; }

  std::int64_t EdgeFeatherRadius = 1;

 protected:
  bool IInitialParameters() override { return true; }
  bool IUpdateParameters() override;

 private:
  std::shared_ptr<vision::SegmentComponent> segment_;
};

// Describes the script class of MakeupZptMask in the runtime's class table (when its library installs).
void DescribeMakeupZptMaskClass(runtime::Runtime& runtime, value::ClassTable& classes);

void RegisterMakeupZptMaskFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
