#pragma once
// headtargetgame: a person target of the big-mouth game, the sticker system's head target (its
// occluder head filed in the layer Output and hidden, its elements, sound list, headIndex, SetShow
// and Update) with its own parse and release. A parse builds one element, from the config's
// `bigmouth` object only: a mouth crop filed in the layer Sticker. Every other key creates nothing.
//
// immortalgame: the game's global target, without occluder head: one plain transform node
// (`headtrans`); SetShow reaches every element on every call and Update passes the frame on.
#include <memory>

#include "render/nodes/trans_node.h"
#include "sticker/headtarget/headtarget.h"

namespace glimmora::minigame::bigmouth {

class headtargetgame : public sticker::headtarget {
 public:
  headtargetgame(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // With `bigmouth`: a mouth crop parses it, is filed in the layer Sticker and joins the elements.
  // Clears the visibility flag; answers true.
  bool ParseConfig(const value::TablePtr& config, sticker::ParseParameters& parameters);
  // Destroys every element node, then the occluder head, and forgets it; sounds and the element list
  // are left as they are.
  virtual void ReleaseResource();

 protected:
  headtargetgame(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera,
                 SharedContainerTag tag);
};

class immortalgame : public headtargetgame {
 public:
  immortalgame(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  void SetShow(bool show) override;
  void Update(double timespan, const sticker::HeadState& state) override;
  // Destroys the transform node, then releases as a person target does.
  void ReleaseResource() override;

  std::shared_ptr<render::TransNode> headtrans;
};

}  // namespace glimmora::minigame::bigmouth
