#pragma once
// ScreenTransformComponent (kind CT_SCREENTRANSFORM): places a flat picture on the screen from two
// stored reals, WindowAspect (width / height of the window) and TexAspect (width / height of the
// picture). Each frame it lays its node's render on the screen (RenderComponent::SetScreenSpace) and
// hands it the render parameter "_ScreenScale" = CoverScale(): the screen-image material scales its
// quad (x and y from -1 to 1) by it, so that the picture covers the whole window with its aspect
// kept, centred, the overflow cut off by the window's edges (docs/formats.md, "Screen images").
#include <memory>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

inline constexpr ComponentType CT_SCREENTRANSFORM = static_cast<ComponentType>(172);
inline constexpr const char* kScreenScale = "_ScreenScale";

class ScreenTransformComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ScreenTransformComponent(const std::shared_ptr<Node>& host)
      : IComponent(CT_SCREENTRANSFORM, host) {}

  double WindowAspect = 1;  // stored
  double TexAspect = 1;     // stored; also the last picture proportion the screen images wrote

  // The quad's scale in view units: (max(1, T / W), max(1, W / T)) for T = TexAspect and W =
  // WindowAspect; (1, 1) while either is not a positive number.
  maths::vector2 CoverScale() const;

 protected:
  void OnUpdate(double timespan) override;
};

}  // namespace glimmora::tamrixcore
