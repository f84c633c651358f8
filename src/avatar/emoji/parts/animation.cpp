#include "avatar/emoji/parts/animation.h"

#include "render/model/model_node.h"
#include "value/table.h"

namespace glimmora::avatar::emoji::parts {

void animation::CreateModel(const value::Value& entry, model* attachTo,
                            const std::optional<tamrixcore::BoundingBox>& bindBox,
                            const value::Value& renderBefore) {
  const value::TablePtr table = entry.asTable();
  if (!table) return;
  const value::Value mesh = table->rawget("mesh");
  node = emojiUtility::CreateAnimationModel(mesh.asString() ? *mesh.asString() : std::string(),
                                            table->rawget("pos"), true, true);
  // The primed clip is left stopped by the loader; the part plays it so that its updates advance it.
  if (auto* models = dynamic_cast<render::ModelNode*>(node.get())) models->Play();
  AttachToModel(attachTo);
  SetBindBox(bindBox);
  SetRenderQueue(renderBefore, true);
}

void animation::UpdateModel(const EmojiData* /*record*/, double def) {
  if (auto* models = dynamic_cast<render::ModelNode*>(node.get())) models->UpdateAnimation(def);
}

}  // namespace glimmora::avatar::emoji::parts
