#pragma once
// pupil: the pair of eye animations that serves one person. Each configured eye (`left`, `right` of
// the package's `pupil` description) gets its material for its `alpha_mode`, is filed in the render
// queue's Input layer (right over the camera picture, under every later layer) and plays its frames
// (`textures_rgb`, `textures_alpha` under the configuration's folder, `fps`, `loop`, `begin` from
// 1). An eye without a description, or whose description lacks `textures_rgb` or `fps` (logged),
// stays dark: it is not filed and plays nothing, but follows its points like the other.
//
// The pair is hidden when made; SetShow reaches the renders only when the visibility changes.
#include <memory>
#include <optional>
#include <string>

#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/pupil/pupil_sequence_animation.h"
#include "value/value.h"

namespace glimmora::sticker {

class pupil {
 public:
  pupil(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera);
  pupil(const pupil&) = delete;
  pupil& operator=(const pupil&) = delete;

  // Sets up the configured eyes; true.
  bool ParseConfig(const value::Value& description, const std::string& folder);
  void SetShow(bool visible);
  void Update(double frameTime, const IrisPoints& left, const IrisPoints& right);
  // Deletes both renders' nodes.
  void Destroy();

  std::shared_ptr<render::CameraNode> maincamera;
  std::unique_ptr<PupilSequenceAnimation> left_pupil_sequenceanimation;
  std::unique_ptr<PupilSequenceAnimation> right_pupil_sequenceanimation;
  std::optional<bool> isShow;

 private:
  void SetUpEye(PupilSequenceAnimation& eye, const value::Value& description, const std::string& folder,
                const char* side);
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::sticker
