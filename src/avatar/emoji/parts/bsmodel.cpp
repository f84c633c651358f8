/*
 * Turns a config entry into a blend-shape node and, each frame, feeds it the record's weights in
 * the order of the names gathered while attaching. Those names come from the stored entry, so the
 * entry has to be kept before the attach step runs.
 */
#include "avatar/emoji/parts/bsmodel.h"

#include "value/table.h"

namespace glimmora::avatar::emoji::parts {

void bsmodel::CreateModel(const value::Value& entry, model* attachTo,
                          const std::optional<tamrixcore::BoundingBox>& bindBox,
                          const value::Value& renderBefore) {
  if (entry.isAbsent()) return;
  config = entry;
  node = emojiUtility::CreateBlendshapeModel(materials_, entry);
  AttachToModel(attachTo);
  SetBindBox(bindBox);
  SetRenderQueue(renderBefore);
}

void bsmodel::AttachToModel(model* other) {
  const value::TablePtr entry = config.asTable();
  if (entry && other && other->HasBlendshape()) {
    if (const value::TablePtr attach = entry->rawget("attach").asTable()) {
      // Script lists count from 1. An entry that isn't a string still adds an empty name: dropping
      // it would shift each later name onto the wrong target.
      for (std::int64_t i = 1; i <= attach->length(); ++i) {
        const std::string* name = attach->rawget(i).asString();
        attached_blendshapes.push_back(name ? *name : std::string());
      }
    }
  }
  model::AttachToModel(other);
}

void bsmodel::UpdateModel(const EmojiData* record, double /*def*/) {
  render::BlendshapeNode* shapes = Shapes();
  if (!shapes || !record) return;
  std::vector<double> weights;
  weights.reserve(attached_blendshapes.size());
  for (const std::string& name : attached_blendshapes) weights.push_back(record->Weight(name));
  shapes->UpdateBlendshape(weights);
}

}  // namespace glimmora::avatar::emoji::parts
