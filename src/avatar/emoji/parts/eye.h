#pragma once
// eye: a mesh part that turns toward the record's gaze, scaled sideways and up by `dir_scale`
// [sx, sy]: t = (x sx, y sy, sqrt(1 - (x sx)^2 - (y sy)^2)), the rotation that turns (0, 0, 1) onto t.
// A gaze missing or smaller than 0.00001 in every component looks straight ahead; a scaled gaze
// outside the unit circle looks along its own direction in the image plane (z = 0).
#include <optional>

#include "avatar/emoji/parts/model.h"

namespace glimmora::avatar::emoji::parts {

class eye : public model {
 public:
  eye(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : model(queue, materials) {}

  // [sx, sy]; an absent component leaves that axis unscaled.
  std::optional<float> eye_scale_x = 1.0f, eye_scale_y = 1.0f;

  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  void UpdateModel(const EmojiData* record, double def) override;
  static maths::vector3 ScaleLookat(const maths::vector3& vector, std::optional<float> sx,
                                    std::optional<float> sy);
};

}  // namespace glimmora::avatar::emoji::parts
