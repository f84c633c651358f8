/*
 * Runs the tongue as a small state machine over a jaw-following node. CreateModel reads the entry
 * and builds either a plain or an animated node. From then on two calls share the state:
 * AdjustWeight works on the mouth weights, stepping, holding or merely recording them, and
 * UpdateModel moves the node, advances the clip and picks the next state. AdjustWeight must come
 * first in a frame, because the end of a transition that it sets is what lets UpdateModel start
 * the tongue-out clip.
 */
#include "avatar/emoji/parts/tongue.h"

#include <cmath>

#include "avatar/emoji/parts/lowerteeth.h"
#include "core/logging.h"
#include "render/model/model_node.h"
#include "value/table.h"

namespace glimmora::avatar::emoji::parts {
namespace {

using emojiUtility::EPSILON;
using emojiUtility::GetStep;

// Whether `next` lies within EPSILON of the target or beyond it, seen from `current`.
bool Arrived(double target, double current, double next) {
  return GetStep(target, current, 1) * GetStep(target, next, 1) <= 0;
}

bool IsNumberOne(const value::Value& v) {
  return v.isNumeric() && *v.asNumber() == 1.0;
}

}  // namespace

render::ModelNode* tongue::Clip() const {
  return dynamic_cast<render::ModelNode*>(node.get());
}

// Expects `entry` to be a table, which CreateModel has checked before the call. Values are
// gathered in locals and stored only when the required ones are present, so a refused entry leaves
// the members as they were.
bool tongue::ReadAnimation(const value::Value& entry) {
  const value::TablePtr table = entry.asTable();
  const std::optional<double> out = table->rawget("start_tongue_out").asNumber();
  const std::optional<double> in = table->rawget("start_tongue_in").asNumber();
  const value::TablePtr limit = table->rawget("limit").asTable();
  std::optional<double> jaw = limit ? limit->rawget("jawOpen").asNumber() : std::nullopt;
  MouthWeights limits;
  for (const char* name : mouth_params)
    if (const std::optional<double> v = limit ? limit->rawget(name).asNumber() : std::nullopt)
      limits[name] = *v;
  // The map holds one key per name that had a number, so its size equals that of mouth_params only
  // when no limit is missing.
  if (!out || !in || !jaw || limits.size() != mouth_params.size()) {
    core::WARNING(
        "tongue: an animated tongue needs start_tongue_out, start_tongue_in and the limits jawOpen, "
        "mouthPucker, "
        "mouthSmile, mouthLeft and mouthRight; it follows the jaw only");
    return false;
  }
  start_tongue_out_limit = *out;
  start_tongue_in_limit = *in;
  jawopen_weight_limit = *jaw;
  mouth_weights_dict_limit = std::move(limits);
  if (const value::TablePtr correct = table->rawget("correct").asTable()) {
    animation_speed_correct = emojiUtility::NumberOr(correct->rawget("animation_speed"), 1.0);
    adjust_step = emojiUtility::NumberOr(correct->rawget("adjust_step"), 0.1);
  }
  return true;
}

void tongue::CreateModel(const value::Value& entry, model* attachTo,
                         const std::optional<tamrixcore::BoundingBox>& bindBox,
                         const value::Value& renderBefore) {
  const value::TablePtr table = entry.asTable();
  if (!table) return;
  const std::optional<JawFollowing> jaw = JawFollowing::Read(entry, "tongue");
  if (!jaw) return;
  // ReadAnimation runs only when the flag is 1, so a plain tongue never logs the warning about
  // missing limits.
  const bool animated = IsNumberOne(table->rawget("is_animated")) && ReadAnimation(entry);
  if (animated) {
    const value::Value folder = table->rawget("animation");
    const value::Value mesh = folder.asTable() ? folder.asTable()->rawget("mesh") : value::Value();
    node = emojiUtility::CreateAnimationModel(mesh.asString() ? *mesh.asString() : std::string(),
                                              table->rawget("pos"), false, true);
  } else {
    node = emojiUtility::CreateModel(materials_, entry);
  }
  // Leaving here keeps is_animated at its initial false, so AdjustWeight does not take over the
  // mouth for a tongue that has no node.
  if (!node) return;
  is_animated = animated;
  tongue_trans_left = jaw->left;
  tongue_trans_right = jaw->right;
  tongue_trans_forward = jaw->forward;
  tongue_rot = jaw->rot;
  // The rest position has to be taken before the first UpdatePosition, which places the node
  // relative to it.
  trans_tongue = node->GetLocalPosition();
  AttachToModel(attachTo);
  SetBindBox(bindBox);
  SetRenderQueue(renderBefore, is_animated);
}

void tongue::CopyMouthWeights(const Weights& from, MouthWeights& to, bool upperBound) {
  for (const char* name : mouth_params) {
    const double value = emojiUtility::WeightOf(from, name);
    // With upperBound a held 0.5 against an incoming 0.2 becomes 0.2, while a held 0.1 stays 0.1.
    // A name missing from `to` is created as 0 by the comparison.
    if (!upperBound || to[name] > value) to[name] = value;
  }
}

void tongue::CopyMouthWeights(const MouthWeights& from, Weights& to, bool upperBound) {
  for (const char* name : mouth_params) {
    const auto held = from.find(name);
    const double value = held == from.end() ? 0.0 : held->second;
    if (!upperBound || emojiUtility::WeightOf(to, name) > value) to[name] = static_cast<float>(value);
  }
}

// Each weight moves on its own, and the result is true while at least one is still under way. From
// 0.5 to 0.2 with adjust_step 0.1 the weight passes 0.4 and 0.3, then lands on 0.2. A name missing
// on either side counts as 0.
bool tongue::TransitionMouthParamsToWeighs(const MouthWeights& to, bool upperBound) {
  bool more = false;
  MouthWeights next_weights;
  for (const char* name : mouth_params) {
    const auto held = mouth_weights_dict.find(name);
    const double cur = held == mouth_weights_dict.end() ? 0.0 : held->second;
    const auto goal = to.find(name);
    const double target = goal == to.end() ? 0.0 : goal->second;
    // A weight already below its cap stays where it is, since an upper bound must not raise it.
    if (upperBound && cur < target) {
      next_weights[name] = cur;
      continue;
    }
    if (upperBound ? cur - target < EPSILON : std::abs(cur - target) < EPSILON) {
      next_weights[name] = target;
      continue;
    }
    const double next = cur + GetStep(cur, target, adjust_step);
    // Landing exactly on the target when the step reaches or passes it keeps the weight from
    // swinging around it.
    if (Arrived(target, cur, next)) {
      next_weights[name] = target;
    } else {
      next_weights[name] = next;
      more = true;
    }
  }
  mouth_weights_dict = std::move(next_weights);
  return more;
}

// Stepping from 0.35 to 0.5 by 0.1 stores 0.45 and returns true; the next step would pass the
// target, so it stores 0.5 and returns false. With lowerBound a jaw already wider than the target
// is kept as it is.
bool tongue::TransitionJawOpenToWeight(double from, double target, bool lowerBound) {
  if (lowerBound && from > target) {
    jawopen_weight = from;
    return false;
  }
  if (!lowerBound && std::abs(from - target) < EPSILON) {
    jawopen_weight = target;
    return false;
  }
  const double next = from + GetStep(from, target, adjust_step);
  if (Arrived(target, from, next)) {
    jawopen_weight = target;
    return false;
  }
  jawopen_weight = next;
  return true;
}

void tongue::TransitionPlayAnimation(const Weights& weights) {
  bool mouthMore = false, jawMore = false;
  if (cur_play_clip == ANI_CLIP_TYPE::TONGUEOUT) {
    mouthMore = TransitionMouthParamsToWeighs(mouth_weights_dict_limit, true);
    jawMore = TransitionJawOpenToWeight(jawopen_weight, jawopen_weight_limit, true);
  } else if (cur_play_clip == ANI_CLIP_TYPE::TONGUEIN) {
    // The way back aims at this frame's tracked weights, so the goal moves along with the face
    // until the held values catch up.
    MouthWeights tracked;
    CopyMouthWeights(weights, tracked, false);
    mouthMore = TransitionMouthParamsToWeighs(tracked, false);
    jawMore = TransitionJawOpenToWeight(jawopen_weight,
                                        emojiUtility::WeightOf(weights, emojiUtility::jawOpenName), false);
  }
  // Mouth and jaw must both have arrived in the same call. If only one has, the transition goes on
  // and both are stepped again next frame.
  if (!mouthMore && !jawMore) {
    is_transition_start = false;
    is_transition_end = true;
  }
}

void tongue::AdjustWeight(Weights& weights) {
  if (!is_animated) return;
  // The first call takes the tracked mouth as its start; otherwise a transition would begin from
  // an empty map, that is from zeros.
  if (!is_initialized_param) {
    CopyMouthWeights(weights, mouth_weights_dict, false);
    is_initialized_param = true;
  }
  if (IsIntransition()) {
    TransitionPlayAnimation(weights);
    CopyMouthWeights(mouth_weights_dict, weights, false);
    weights[emojiUtility::jawOpenName] = static_cast<float>(jawopen_weight);
    return;
  }
  // While the tongue is out the held weights act as caps: with 0.2 held, a tracked 0.6 shows as
  // 0.2 and a tracked 0.1 stays. The held map itself is not changed, so closing starts from it.
  if (is_tongue_out) {
    CopyMouthWeights(mouth_weights_dict, weights, true);
    if (emojiUtility::WeightOf(weights, emojiUtility::jawOpenName) < jawopen_weight_limit)
      weights[emojiUtility::jawOpenName] = static_cast<float>(jawopen_weight_limit);
  } else {
    // Recording the tracked mouth while idle lets the next opening start from the face as it is,
    // without a jump.
    CopyMouthWeights(weights, mouth_weights_dict, false);
  }
  jawopen_weight = emojiUtility::WeightOf(weights, emojiUtility::jawOpenName);
}

void tongue::UpdatePosition(const Weights& weights) {
  if (!node) return;
  // Set from the rest position each time rather than added to the current one, so offsets do not
  // pile up over the frames.
  node->SetLocalPosition(trans_tongue + emojiUtility::TransFollowJaw(tongue_trans_left, tongue_trans_right,
                                                                     tongue_trans_forward, weights));
  node->SetLocalRotation(emojiUtility::RotateFollowJaw(tongue_rot, weights));
}

// Splits one clip at its middle: with 60 frames, out plays 0 to 30 and in plays 30 to 60. A
// request during a running clip is dropped, and cur_play_clip then keeps its value.
void tongue::PlayClip(const std::string& clip) {
  render::ModelNode* model = Clip();
  if (!model || is_playing) return;
  const double frames = model->GetFrameCount();
  const double half = 0.5 * frames;
  if (clip == ANI_CLIP_TYPE::TONGUEOUT) {
    model->SetAnimationInterval(0, half);
    model->Reset(0);
  } else if (clip == ANI_CLIP_TYPE::TONGUEIN) {
    model->SetAnimationInterval(half, frames);
  }
  cur_play_clip = clip;
  is_playing = true;
  model->Play();
}

void tongue::UpdateModel(const EmojiData* record, double def) {
  if (!record) return;
  UpdatePosition(record->weights_dict);
  render::ModelNode* model = Clip();
  if (!is_animated || !model || IsIntransition()) return;
  const double tongueValue = record->tongue;
  const tamrixcore::AnimationState status = model->UpdateAnimation(animation_speed_correct * def);
  // is_playing tells the moment a clip ends from later frames that still report AS_DONE. The next
  // state is chosen in a later call.
  if (is_playing && status == tamrixcore::AS_DONE) {
    is_playing = false;
    if (cur_play_clip == ANI_CLIP_TYPE::TONGUEIN) {
      // Only now does the hold end, so the mouth stays capped during the whole tongue-in half.
      // Closing then begins with the next AdjustWeight.
      is_tongue_out = false;
      is_transition_start = true;
      is_transition_end = false;
    }
    return;
  }
  if (status == tamrixcore::AS_PLAYING) return;
  // is_transition_end also stays set after closing; the test of cur_play_clip keeps that from
  // starting the tongue-out clip again.
  if (is_transition_end && !is_tongue_out && cur_play_clip == ANI_CLIP_TYPE::TONGUEOUT) {
    is_tongue_out = true;
    PlayClip(ANI_CLIP_TYPE::TONGUEOUT);
  } else if (tongueValue > start_tongue_out_limit && !is_tongue_out) {
    is_transition_start = true;
    is_transition_end = false;
    // Set before any clip plays, because TransitionPlayAnimation reads it to choose the direction.
    // With thresholds 0.5 for out and 0.3 for in, a value of 0.4 changes neither state.
    cur_play_clip = ANI_CLIP_TYPE::TONGUEOUT;
  } else if (tongueValue < start_tongue_in_limit && is_tongue_out) {
    PlayClip(ANI_CLIP_TYPE::TONGUEIN);
  }
}

}  // namespace glimmora::avatar::emoji::parts
