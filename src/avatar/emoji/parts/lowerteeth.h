#pragma once
// lowerteeth: a mesh part that follows the jaw: it moves sideways by the `trans_jaw_left` weight
// (both ways), forward by the `trans_jaw_forward` weight and pitches by `rot_angle` degrees per unit
// of jawOpen, from its rest position (the entry's `pos`). The three entries are required: without
// them the part is refused (logged) and has no node.
#include "avatar/emoji/parts/model.h"

namespace glimmora::avatar::emoji::parts {

// The jaw-following weights of the lower teeth and the tongue; nothing, logged with the part's name,
// when one of `trans_jaw_left`, `trans_jaw_forward`, `rot_angle` has no `weight`.
struct JawFollowing {
  double left = 0, right = 0, forward = 0, rot = 0;
  static std::optional<JawFollowing> Read(const value::Value& entry, const char* part);
};

class lowerteeth : public model {
 public:
  lowerteeth(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : model(queue, materials) {}

  double lowerteeth_trans_left = 0, lowerteeth_trans_right = 0, lowerteeth_trans_forward = 0,
         lowerteeth_rot = 0;
  maths::vector3 trans_lowteeth{0.0f};

  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  void UpdateModel(const EmojiData* record, double def) override;
};

}  // namespace glimmora::avatar::emoji::parts
