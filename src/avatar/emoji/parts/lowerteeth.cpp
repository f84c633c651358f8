/*
 * Reads the jaw-following settings, builds the mesh only when they are complete, and then poses it
 * each frame from the record's jaw weights.
 */
#include "avatar/emoji/parts/lowerteeth.h"

#include "core/logging.h"

namespace glimmora::avatar::emoji::parts {

std::optional<JawFollowing> JawFollowing::Read(const value::Value& entry, const char* part) {
  const std::optional<double> left = emojiUtility::WeightEntry(entry, "trans_jaw_left");
  const std::optional<double> forward = emojiUtility::WeightEntry(entry, "trans_jaw_forward");
  const std::optional<double> rot = emojiUtility::WeightEntry(entry, "rot_angle");
  if (!left || !forward || !rot) {
    core::ERROR(std::string(part) + ": trans_jaw_left, trans_jaw_forward and rot_angle need a weight each");
    return std::nullopt;
  }
  // One configured weight serves both sideways directions, so the left and right values are equal
  // here.
  return JawFollowing{*left, *left, *forward, *rot};
}

void lowerteeth::CreateModel(const value::Value& entry, model* attachTo,
                             const std::optional<tamrixcore::BoundingBox>& bindBox,
                             const value::Value& renderBefore) {
  // Checked before the mesh is made, so a refused entry leaves no node behind and nothing attached
  // to the other part.
  const std::optional<JawFollowing> jaw = JawFollowing::Read(entry, "lower_teeth");
  if (!jaw) return;
  model::CreateModel(entry, attachTo, bindBox, renderBefore);
  if (!node) return;
  lowerteeth_trans_left = jaw->left;
  lowerteeth_trans_right = jaw->right;
  lowerteeth_trans_forward = jaw->forward;
  lowerteeth_rot = jaw->rot;
  // The rest position is taken once, right after loading and before a frame has moved the node.
  // Each update adds its offset to this value instead of to the current position, so offsets don't
  // pile up from frame to frame.
  trans_lowteeth = node->GetLocalPosition();
}

void lowerteeth::UpdateModel(const EmojiData* record, double /*def*/) {
  if (!node || !record) return;
  const Weights& w = record->weights_dict;
  node->SetLocalPosition(trans_lowteeth + emojiUtility::TransFollowJaw(lowerteeth_trans_left,
                                                                       lowerteeth_trans_right,
                                                                       lowerteeth_trans_forward, w));
  node->SetLocalRotation(emojiUtility::RotateFollowJaw(lowerteeth_rot, w));
}

}  // namespace glimmora::avatar::emoji::parts
