#pragma once
// Two behaviours that hand a segmented face part to a referenced render (the member "render", a
// render component, read and written directly) on a node with a GPU face-part segmentation:
//
//   FeedFaceSkinRender   _FgTex the mask, _BgTex the image segmented, _FgRect (x, y, w, h) the
//                        part's rectangle in pixels, "_SkinRect" 1-4 the first four skin squares as
//                        fractions of the detection size (only when there are at least four),
//                        _FgPivot the pivot in pixels, _VideoSize the detection size, _Roll the roll
//   FeedFaceParseRender  after the CPU segmentation's hand-over: _FgTex the mask, _FgRatio
//                        (w / W, h / W) (both over the detection width) and _FgPivot (px / w, py / h)
//
// Neither sets a render order or a layer. Anything missing ends the update silently.
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::beauty {

inline constexpr const char* kFeedFaceSkinRenderPath = "comm:script/behavior/feed_face_skin_render.lua";
inline constexpr const char* kFeedFaceParseRenderPath = "comm:script/behavior/feed_face_parse_render.lua";

class FeedFacePartRender : public core::OrvelBehavior {
 public:
  // The render the member "render" holds, when it is live.
  tamrixcore::RenderPtr GetRenderComponent() const;
  void SetRenderComponent(const tamrixcore::RenderPtr& render);
};

// Registered as "FeedFaceSkinRender" (base OrvelBehavior).
class FeedFaceSkinRender : public core::DescribedBehavior<FeedFaceSkinRender, FeedFacePartRender> {
 protected:
  void _OnUpdate(double frameTime) override;
};

// Describes the script class of FeedFaceSkinRender in the runtime's class table (when its library installs).
void DescribeFeedFaceSkinRenderClass(value::ClassTable& classes);

// Registered as "FeedFaceParseRender" (base OrvelBehavior).
class FeedFaceParseRender : public core::DescribedBehavior<FeedFaceParseRender, FeedFacePartRender> {
 protected:
  void _OnUpdate(double frameTime) override;
};

// Describes the script class of FeedFaceParseRender in the runtime's class table (when its library installs).
void DescribeFeedFaceParseRenderClass(value::ClassTable& classes);

void RegisterFeedFacePartRenderFiles(value::ClassTable& classes);

}  // namespace glimmora::beauty
