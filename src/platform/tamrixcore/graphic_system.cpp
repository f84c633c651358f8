#include "platform/tamrixcore/graphic_system.h"

#include <algorithm>

namespace glimmora::tamrixcore {

bool IGraphicSystem::RegisterRenderWindow(const RenderTargetPtr& window) {
  if (!window || IsRenderWindow(window)) return false;
  windows_.push_back(window);
  return true;
}

bool IGraphicSystem::RemoveRenderWindow(const RenderTargetPtr& window) {
  const auto at = std::find(windows_.begin(), windows_.end(), window);
  if (!window || at == windows_.end()) return false;
  windows_.erase(at);
  return true;
}

bool IGraphicSystem::IsRenderWindow(const RenderTargetPtr& window) const {
  return window && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

}  // namespace glimmora::tamrixcore
