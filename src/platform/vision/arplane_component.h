#pragma once
// ARPlaneComponent of the augmented-reality module: reports whether a plane has been placed and of
// which kind. The host (or a test) places the plane in this stand-in.
#include <cstdint>
#include <memory>

#include "platform/vision/vision_component.h"

namespace glimmora::vision {

class ARPlaneComponent : public tamrixcore::IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Plane kinds.
  static constexpr std::int64_t arUnknownType = 0;
  static constexpr std::int64_t arHorizontalObject = 1;
  static constexpr std::int64_t arVerticalObject = 2;

  explicit ARPlaneComponent(const std::shared_ptr<tamrixcore::Node>& host) : IComponent(CT_AR_PLANE, host) {}

  bool IsSetPos() const { return placed_; }
  std::int64_t PlaneType = arUnknownType;
  // Places a plane of a kind, or takes it away.
  void SetPlane(bool placed, std::int64_t type = arHorizontalObject) {
    placed_ = placed;
    PlaneType = placed ? type : arUnknownType;
  }

 private:
  bool placed_ = false;
};

}  // namespace glimmora::vision
