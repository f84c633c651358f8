/*
 * Fits a picture over the window: each update turns the two stored aspects into a quad scale for
 * the render on the same node, and does nothing without a live render.
 */
#include "platform/tamrixcore/screen_transform_component.h"

#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::tamrixcore {
namespace {

bool Positive(double d) {
  return std::isfinite(d) && d > 0;
}

}  // namespace

maths::vector2 ScreenTransformComponent::CoverScale() const {
  if (!Positive(WindowAspect) || !Positive(TexAspect)) return maths::vector2(1.0f);
  // With TexAspect 2 and WindowAspect 1.6 the ratio is 1.25, giving (1.25, 1).
  const double ratio = TexAspect / WindowAspect;
  return maths::vector2(static_cast<float>(std::max(1.0, ratio)),
                        static_cast<float>(std::max(1.0, 1.0 / ratio)));
}

void ScreenTransformComponent::OnUpdate(double /*timespan*/) {
  Node* node = HostNode();
  if (!node) return;
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  if (!render || render->isReleased()) return;
  render->SetScreenSpace(true);
  render->SetParameter(kScreenScale, value::Value(CoverScale()));
}

}  // namespace glimmora::tamrixcore
