#pragma once
// immortal: the shared container, for the elements that belong to no face. It differs from a head
// target only in these points: its node is a plain transform node that is never moved or drawn; it
// has no headIndex and no groupID (its elements see neither in the parse parameters) and never builds
// hair colour; it keeps no show state, so SetShow reaches every element on every call; Update
// forwards to every element and moves nothing.
#include <memory>

#include "sticker/headtarget/headtarget.h"

namespace glimmora::sticker {

class immortal : public headtarget {
 public:
  // Works with the runtime given.
  immortal(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  void SetShow(bool show) override;
  void Update(double timespan, const HeadState& state) override;

 protected:
  void WriteHeadFields(ParseParameters& parameters) const override;
  bool BuildsHairColor() const override { return false; }
};

}  // namespace glimmora::sticker
