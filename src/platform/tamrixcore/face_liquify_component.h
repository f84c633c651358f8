#pragma once
// FaceLiquifyComponent (kind CT_FACELIQUIFY): one lens of face liquify, a child of the node whose
// FaceEditor behaviour warps the picture. The editor's face-liquify panel fills its fields and scene
// bundles store them; the behaviour reads them every frame.
//
// Lens slots count from 0: Index 0 to 5, the mirror image of slot n in slot n + 6, as the face-liquify
// shader names its uniforms (UNIFORM_POINT0 ... UNIFORM_POINT11).
#include <cstdint>
#include <memory>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

inline constexpr ComponentType CT_FACELIQUIFY = static_cast<ComponentType>(170);

class FaceLiquifyComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit FaceLiquifyComponent(const std::shared_ptr<Node>& host) : IComponent(CT_FACELIQUIFY, host) {}

  std::int64_t FaceType = 0;              // 0 a human face, 1 a cat face
  std::string CoorMode = "cartesian";     // "cartesian", "triangle" or "plane"
  std::int64_t Index = 0;                 // the lens slot, 0 to 5
  bool IsMirror = false;                  // also the mirror image, in slot Index + 6
  std::int64_t FaceIndex = 0;             // the face followed, from 0
  double CoefX = 1, CoefY = 1;            // radius factors along and across the direction
  double IntensityX = 1, IntensityY = 1;  // stretch factors along and across it
  double Radius = 1;                      // the radius of a face-bound lens
  maths::vector2 CartesianCoor{0.0f};     // a cartesian lens's screen position (its centre is (x, -y))
  maths::vector3 CurrentTriangle{0.0f};   // three landmark ids of the template triangle
  maths::vector3 BaryCoef{0.0f};          // the weights in that triangle
  maths::vector2 PlaneCoef{0.0f};         // face-plane coordinates
};

}  // namespace glimmora::tamrixcore
