/*
 * Supplies the shared life of a part: make its node, hang it under another part's node, give it a
 * bounding box and file it for drawing. The per-frame hooks are empty here and left to derived
 * parts.
 */
#include "avatar/emoji/parts/model.h"

#include "render/model/model_node.h"
#include "render/nodes/render_node.h"

namespace glimmora::avatar::emoji::parts {

void model::Release() {
  if (node) node->Destroy();
}

void model::CreateModel(const value::Value& entry, model* attachTo,
                        const std::optional<tamrixcore::BoundingBox>& bindBox,
                        const value::Value& renderBefore) {
  node = emojiUtility::CreateModel(materials_, entry);
  // A virtual call, so a derived part's own attach step runs here.
  AttachToModel(attachTo);
  SetBindBox(bindBox);
  SetRenderQueue(renderBefore);
}

void model::AttachToModel(model* other) {
  // A part that failed to load isn't listed by its parent either, so a walk through
  // attached_models doesn't reach it.
  if (!other || !node || !other->node) return;
  other->node->AttachNode(*node);
  other->attached_models.push_back(this);
}

void model::SetShow(bool show) {
  emojiUtility::ShowNode(node.get(), show);
}

void model::AdjustWeight(Weights& /*weights*/) {}

void model::UpdateModel(const EmojiData* /*record*/, double /*def*/) {}

void model::SetBindBox(const std::optional<tamrixcore::BoundingBox>& box) {
  if (!node || !box) return;
  if (auto* render = dynamic_cast<render::RenderNode*>(node.get())) render->SetBindBox(*box);
  if (auto* models = dynamic_cast<render::ModelNode*>(node.get())) models->SetBindBox(*box);
}

void model::SetRenderQueue(const value::Value& renderBefore, bool isAnimation) {
  emojiUtility::SetRenderQueue(queue_, node, renderBefore, isAnimation);
}

}  // namespace glimmora::avatar::emoji::parts
