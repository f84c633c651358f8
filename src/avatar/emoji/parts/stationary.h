#pragma once
// stationary: a mesh prop that turns, moves or hides by one weight each. `rotation` {`blendshape`,
// `value` [x, y, z] degrees per unit weight}: yaw value[2] w, pitch value[1] w, roll value[3] w;
// `translation` {`blendshape`, `value`}: the rest position + value w; `hide` [{`blendshape`, `value`
// [min, max]}]: the first rule that fires hides the prop. A visible prop hides when its weight enters
// the lower four fifths of the range; a hidden one stays hidden anywhere in the range, max included,
// and shows once the weight leaves it. A range with min >= max never hides.
#include <optional>
#include <string>
#include <vector>

#include "avatar/emoji/parts/model.h"

namespace glimmora::avatar::emoji::parts {

class stationary : public model {
 public:
  stationary(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : model(queue, materials) {}

  struct Follow {
    std::string blendshape;
    maths::vector3 value{0.0f};
  };
  struct HideRule {
    std::string blendshape;
    double min = 0, max = 0;
  };

  // The hide rules' result of the last frame.
  bool show_mesh = true;
  // The rest position.
  maths::vector3 position{0.0f};
  std::optional<Follow> rotation, translation;
  std::optional<std::vector<HideRule>> hide;

  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  // Shown only when asked and the hide rules let it.
  void SetShow(bool show) override;
  void UpdateModel(const EmojiData* record, double def) override;
  bool IsHide(double min, double max, double w) const;
};

}  // namespace glimmora::avatar::emoji::parts
