#pragma once
// face: the head's main blend-shape part. It corrects the record's weights by the factors of its
// `blendshape`.`correct` (a weight times its factor, lowered to 1 when above 1, with no lower bound;
// names the record lacks are skipped), takes the fixed rotation `rot` (degrees) and scale `scale`
// every frame, and drives every target by the weight of the target's own name (0 when absent).
//
// The entry's `start_close_weight` and `end_close_weight` are read and kept; the blink weights are
// not remapped through them (with their defaults of 1 the remapping would divide by zero).
#include <map>
#include <string>

#include "avatar/emoji/parts/bsmodel.h"

namespace glimmora::avatar::emoji::parts {

class face : public bsmodel {
 public:
  face(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : bsmodel(queue, materials) {}

  std::map<std::string, double, std::less<>> weights_correct;
  maths::Quaternion rot_adjust{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector3 scale_adjust{1.0f, 1.0f, 1.0f};
  double start_close_weight = 1.0;
  double end_close_weight = 1.0;

  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  void AdjustWeight(Weights& weights) override;
  void UpdateModel(const EmojiData* record, double def) override;
};

}  // namespace glimmora::avatar::emoji::parts
