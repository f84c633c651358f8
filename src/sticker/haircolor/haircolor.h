#pragma once
// haircolor: the hair colour element, built by head target 1 for a package's `change_hair_color`. It
// switches the hair segmentation on, builds the colour box from the package's six face pictures and
// feeds the shared hair render target, which recolours the first person's hair in the camera
// picture under every later layer.
//
// Every frame the element's Update hands the render target the hair mask (the all-zero const_mask
// when segmentation gives none, logged "ORVEL: mask is nil") and the camera picture; in packages of a
// numeric version the FixUpdate that follows all head targets also places the colour box on the head
// node and over the first hair box, and hands the hair's rectangle. Without a box list the mask is
// const_mask ("ORVEL: box is nil") and the rectangle the whole picture, as it is for an empty list;
// the box then stays where it was. The element has no visibility of its own: SetShow only records.
//
// The rectangle reaches the change-colour pass in picture coordinates (0..1, y up), the space of its
// whole-picture default (0, 0)-(1, 1): the hair box's relative corners (-1..1) are converted, so that
// both describe the same picture.
//
// ParseConfig answers false, building nothing, when `dst_color_map` or one of its seven pictures is
// missing (the head target logs "Parsing HairColor Failed!"); a picture whose path leads out of the
// package counts as missing. Release clears the box and the render target; segmentation stays on.
#include <memory>
#include <optional>

#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/haircolor/hair_box_render.h"
#include "sticker/headtarget/sticker_element.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::sticker {

class hairtarget;

class haircolor : public StickerElement {
 public:
  // Registers the judge of the hair segmentation, makes const_mask and enables the render target.
  // `box`: the head model's bind box (absent: the parse fails).
  haircolor(runtime::Runtime& runtime, std::optional<tamrixcore::BoundingBox> box);

  bool ParseConfig(const value::Value& config, ParseParameters& parameters) override;
  void SetRootNode(render::VirtualNode& head) override;
  void SetShow(bool show) override;
  void Update(double timespan, const HeadState& state) override;
  void FixUpdate() override;
  void ReleaseResource() override;

  // The judge: the hair detector runs on every frame on which it is switched on.
  bool NeedHairSegment() const { return true; }
  void SetConstMask();

  tamrixcore::TexturePtr const_mask;
  std::unique_ptr<HairBoxRender> hair_box;
  render::TransNode* head = nullptr;
  std::optional<bool> isShow;

 private:
  struct HairResult;
  HairResult AskSegmentation() const;

  runtime::Runtime& runtime_;
  hairtarget& target_;
  std::optional<tamrixcore::BoundingBox> headBox_;
  value::TablePtr judgeOwner_ = value::Table::Make();
  value::FunctionPtr judge_;
};

}  // namespace glimmora::sticker
