/*
 * Looks up one child of a node by name, together with its render component, and forwards calls to
 * that render. The lookup happens once, in the constructor, and sets initialized only when both
 * were found. Later calls test that flag before they touch render, which may be null otherwise,
 * and then skip a render that is already released.
 */
#include "beauty/haircolor/haircolor_render.h"

#include "core/logging.h"

namespace glimmora::beauty {

HairColorRender::HairColorRender(const tamrixcore::ScenePtr& scene_, const tamrixcore::NodePtr& Node,
                                 std::string_view name, const std::string& /*material_path*/)
    : scene(scene_) {
  if (!Node || Node->isReleased()) return;
  for (const tamrixcore::NodePtr& child : Node->GetChildrens()) {
    if (!child || child->isReleased() || child->GetName() != name) continue;
    node = child;
    render = child->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
    // The first child of that name ends the search, even if it has no render component.
    break;
  }
  if (!node || !render) {
    core::ERROR("[HairColorRender] the node has no child render named " + std::string(name));
    node = nullptr;
    render = nullptr;
    return;
  }
  // Set without touching the render, so a first SetShow(false) counts as a change and erases the
  // property, while a first SetShow(true) returns early.
  isshow = true;
  initialized = true;
}

void HairColorRender::SetShow(bool show) {
  if (!initialized || show == isshow) return;
  isshow = show;
  if (render->isReleased()) return;
  if (show)
    render->SetRenderProperty(tamrixcore::RP_SHOW);
  else
    render->EraseRenderProperty(tamrixcore::RP_SHOW);
}

void HairColorRender::SetParameter(std::string_view key, const std::optional<value::Value>& value) {
  if (key.empty() || !value || value->isNil()) {
    core::LOG("[HairColorRender] SetParameter nil " + std::string(key));
    return;
  }
  if (initialized && !render->isReleased()) render->SetParameter(key, *value);
}

void HairColorRender::SetRenderOrder(int order) {
  if (initialized && !render->isReleased()) render->SetRenderOrder(order);
}

void HairColorRender::Destroy() {
  // A second call finds node null and deletes nothing.
  if (node && !node->isReleased() && scene) scene->DeleteNode(node);
  node = nullptr;
  render = nullptr;
  scene = nullptr;
  initialized = false;
}

void HairColorRender::SetResourceType(int resType) {
  if (initialized && !render->isReleased()) render->SetResourceType(resType);
}

std::optional<int> HairColorRender::GetResourceType() const {
  if (!initialized || render->isReleased()) return std::nullopt;
  return render->GetResourceType();
}

}  // namespace glimmora::beauty
