#pragma once
// hairrendertarget: the render target the hair colour draws its recoloured hair into, one per
// runtime (runtime::Current().Get<hairrendertarget>()). The sticker entry initialises it with the
// main camera and shows it while a version "3.0" frame shows any head. Until the hair colour is
// built it keeps only its camera and its show state, which changes only on a new value.
#include <memory>
#include <optional>

#include "render/nodes/camera_node.h"

namespace glimmora::sticker {

class hairrendertarget {
 public:
  void Initialize(std::shared_ptr<render::CameraNode> camera) { camera_ = std::move(camera); }
  void SetShow(bool isshow) {
    if (isshow_ != isshow) isshow_ = isshow;
  }

  const std::shared_ptr<render::CameraNode>& camera() const { return camera_; }
  std::optional<bool> isshow() const { return isshow_; }

 private:
  std::shared_ptr<render::CameraNode> camera_;
  std::optional<bool> isshow_;
};

}  // namespace glimmora::sticker
