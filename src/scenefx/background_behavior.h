#pragma once
// BackgroundBehavior: the nine-part background of a subtitle's text. It sits on the background node,
// a direct child of the text node, whose children "center", "left", "right", "top", "bottom",
// "leftTop", "rightTop", "leftBottom" and "rightBottom" each carry a BGPartBehavior. On every update
// it reads the text's rectangle (layout units) and, when it changed, lays the parts out around it:
// the centre covers the text (raised to `minSize`), the sides follow the text along their edge and
// keep their stored thickness, the corners keep their stored size; a part's offset from the
// background node's position is 0.01 of the layout units. A missing part (or one without its
// behaviour) is left out of the layout.
//
// Stored members, in order: minSize, leftRect, rightRect, topRect, bottomRect, leftTopRect,
// rightTopRect, leftBottomRect, rightBottomRect (two-component rectangles, (0, 0) by default). Inside
// the effect editor an edited side or corner rectangle is applied on the next update, placed against
// the text's own size.
#include <array>
#include <memory>
#include <string>

#include "core/behavior/orvel_behavior.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/sdf_text_component.h"
#include "scenefx/bg_part_behavior.h"
#include "scenefx/rect_source.h"

namespace glimmora::scenefx {

inline constexpr const char* kBackgroundBehaviorPath = "scrs:behavior/sdf_text_behavior/background_behavior";

class BackgroundBehavior : public core::OrvelBehavior, public RectSource {
 public:
  // Registered as "BackgroundBehavior" (base OrvelBehavior) with the stored members above.
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  enum Part { Center, Left, Right, Top, Bottom, LeftTop, RightTop, LeftBottom, RightBottom, PartCount };
  // The child names and the stored rectangles of the parts, in Part order (the centre's is minSize).
  static const std::array<const char*, PartCount>& PartNames();
  static const std::array<const char*, PartCount>& RectNames();

  // The BGPartBehavior among the node's script instances; null when there is none.
  static std::shared_ptr<BGPartBehavior> GetPartBehavior(const tamrixcore::NodePtr& node);
  // Lays the nine parts out around a text of that rectangle.
  void UpdateBackground(const maths::vector2& textRect);
  // The whole background's width and height; (0, 0) without a text.
  maths::vector2 GetMaxRect() override;

  const std::shared_ptr<BGPartBehavior>& part(Part p) const { return parts_[p]; }
  const tamrixcore::NodePtr& partNode(Part p) const { return nodes_[p]; }
  const maths::vector2& lastSize() const { return lastSize_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double) override;

 private:
  maths::vector2 Rect(Part p) const;
  void TakeText();
  // Where a border part goes for a text of W x H around the background's position.
  maths::vector3 PlaceOf(Part p, float w, float h) const;
  void ApplyEdited(const maths::vector2& textRect);

  tamrixcore::NodePtr node_, rootNode_;
  std::shared_ptr<tamrixcore::SDFTextComponent> sdfComponent_;
  std::array<tamrixcore::NodePtr, PartCount> nodes_{};
  std::array<std::shared_ptr<BGPartBehavior>, PartCount> parts_{};
  std::array<maths::vector2, PartCount> lastRects_{};
  maths::vector2 uv_{0.0f};
  maths::vector2 lastSize_{0.0f};
};

// Describes the script class of BackgroundBehavior in the runtime's class table (when its library installs).
void DescribeBackgroundBehaviorClass(value::ClassTable& classes);

void RegisterBackgroundBehaviorFile(value::ClassTable& classes);

}  // namespace glimmora::scenefx
