/*
 * Drives the main blend-shape mesh by target name, not by the attach list its base class uses.
 * Creation reads the correction factors and the fixed pose; AdjustWeight then rewrites the shared
 * weights in place, so it must run on a record before UpdateModel reads that record.
 */
#include "avatar/emoji/parts/face.h"

#include "value/table.h"

namespace glimmora::avatar::emoji::parts {

void face::CreateModel(const value::Value& entry, model* attachTo,
                       const std::optional<tamrixcore::BoundingBox>& bindBox,
                       const value::Value& renderBefore) {
  bsmodel::CreateModel(entry, attachTo, bindBox, renderBefore);
  const value::TablePtr table = entry.asTable();
  if (!node || !table) return;
  if (const value::TablePtr block = table->rawget("blendshape").asTable()) {
    if (const value::TablePtr correct = block->rawget("correct").asTable()) {
      for (const auto& [key, factor] : *correct) {
        const std::string* name = key.asString();
        // Pairs with a non-string key or a non-numeric factor are skipped, and the weight of that
        // name stays uncorrected.
        if (name && factor.asNumber()) weights_correct[*name] = *factor.asNumber();
      }
    }
  }
  rot_adjust = emojiUtility::DegreeToYawPitchRoll(
      emojiUtility::Vector3Of(table->rawget("rot")).value_or(maths::vector3(0.0f)));
  scale_adjust = emojiUtility::Vector3Of(table->rawget("scale")).value_or(maths::vector3(1.0f));
  start_close_weight = emojiUtility::NumberOr(table->rawget("start_close_weight"), 1.0);
  end_close_weight = emojiUtility::NumberOr(table->rawget("end_close_weight"), 1.0);
}

void face::AdjustWeight(Weights& weights) {
  if (!node) return;
  for (const auto& [name, factor] : weights_correct) {
    const auto found = weights.find(name);
    if (found == weights.end()) continue;
    // With a factor of 1.5, a weight of 0.4 becomes 0.6, while 0.8 would reach 1.2 and is stored
    // as 1.
    const double corrected = found->second * factor;
    found->second = static_cast<float>(corrected > 1.0 ? 1.0 : corrected);
  }
}

void face::UpdateModel(const EmojiData* record, double /*def*/) {
  render::BlendshapeNode* shapes = Shapes();
  if (!shapes || !record) return;
  shapes->SetLocalRotation(rot_adjust);
  shapes->SetLocalScale(scale_adjust);
  const std::map<std::string, int>& names = shapes->GetNameIndexMap();
  // Indices in the map start at 1, so the highest one is also the list's size. If the highest is
  // 3, three slots are made and index 2 fills slot 1; an index without a name keeps weight 0.
  int count = 0;
  for (const auto& [name, index] : names) count = std::max(count, index);
  std::vector<double> weights(static_cast<std::size_t>(count), 0.0);
  for (const auto& [name, index] : names) weights[static_cast<std::size_t>(index - 1)] = record->Weight(name);
  shapes->UpdateBlendshape(weights);
}

}  // namespace glimmora::avatar::emoji::parts
