#pragma once
// FeedFaceSkinBehavior: lays a skin patch over a segmented face part. On a node with a GPU face-part
// segmentation it hands the render of its "skin" node, every update, the part's mask (_FgTex), the
// image being segmented (_BgTex), the rows of the mask-to-image matrix (_MatFgToBg1-3,
// mask_to_image.h), the part's four skin anchors ("_BgAnchor" 1-4, skin_anchors.h), the detection
// size (_BgSize) and _AlphaAdjust 4.0; it gives that render its render order and puts the skin on the
// node's layer. A CPU segmentation on the node hands its rectangle and mask over first and takes the
// behaviour's FaceID. Anything missing ends the update silently; what came before stays done.
//
// Members, stored and shown in this order: "skin" (a node, hidden), "Render Order", "FaceID" (shows
// "0", "1", "2", stores 1, 2, 3), "Expand/Shrink" and "Feathering" (reals 0 to 1).
#include <cstdint>

#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

inline constexpr const char* kFeedFaceSkinBehaviorPath = "comm:script/behavior/feed_face_skin_behavior.lua";

// Registered as "FeedFaceSkinBehavior" (base OrvelBehavior).
class FeedFaceSkinBehavior : public core::DescribedBehavior<FeedFaceSkinBehavior> {
 public:
  explicit FeedFaceSkinBehavior(runtime::Runtime& runtime);  // the runtime its class is described in

  tamrixcore::NodePtr GetSkin() const;
  void SetSkin(const tamrixcore::NodePtr& skin);
  std::int64_t GetRenderOrder() const { return RenderOrder; }
  void SetRenderOrder(std::int64_t order) { RenderOrder = order; }
  std::int64_t GetFaceID() const { return FaceID; }
  void SetFaceID(std::int64_t face) { FaceID = face; }
  double GetFeathering() const { return feathering; }
  void SetFeathering(double value) { feathering = value; }
  double GetMaskContourVal() const { return MaskContourVal; }
  void SetMaskContourVal(double value) { MaskContourVal = value; }

  std::int64_t RenderOrder = 0;
  std::int64_t FaceID = 1;
  double MaskContourVal = 0.0;
  double feathering = 0.0;

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  runtime::Runtime& runtime_;  // the one it was made in: its detection input
};

// Describes the script class of FeedFaceSkinBehavior in the runtime's class table (when its library
// installs).
void DescribeFeedFaceSkinBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes);

void RegisterFeedFaceSkinBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
