#pragma once
// tongue: the part that shows the head's tongue. It follows the jaw like the lower teeth; an animated
// tongue (entry `is_animated` the number 1, a model folder under `animation`.`mesh`) also plays the
// two halves of its clip, out and in, when the record's tongue value crosses `start_tongue_out`
// upward and `start_tongue_in` downward, and takes the mouth over around them: before the tongue
// comes out it steps the jaw up and the four mouth weights down to the package's `limit`s, holds
// them there while the tongue is out, and after the tongue-in half steps them back to the tracked
// values, at most `adjust_step` a frame. Its states:
//
//   Idle --tongue > out--> Opening --arrived--> Playing out --clip done--> Out
//   Out --tongue < in--> Playing in --clip done--> Closing --arrived--> Idle
//
// AdjustWeight writes the held mouth into the record's weights (the head calls it after the face's
// corrections and before any update), so the face shows the held mouth. An animated entry without
// both thresholds and all five limits loads as a tongue that is not animated (warned).
#include <array>
#include <map>
#include <string>

#include "avatar/emoji/parts/model.h"
#include "render/render_fwd.h"

namespace glimmora::avatar::emoji::parts {

namespace ANI_CLIP_TYPE {
inline constexpr const char* NONE = "none";
inline constexpr const char* TONGUEOUT = "tongue_out";
inline constexpr const char* TONGUEIN = "tongue_in";
}  // namespace ANI_CLIP_TYPE

// The mouth weights the tongue holds, in order; with them it holds "jawOpen".
inline constexpr std::array<const char*, 4> mouth_params = {"mouthPucker", "mouthSmile", "mouthLeft",
                                                            "mouthRight"};

class tongue : public model {
 public:
  tongue(render::RenderQueue& queue, tamrixcore::IMaterialSystem& materials) : model(queue, materials) {}

  using MouthWeights = std::map<std::string, double, std::less<>>;

  bool is_animated = false;
  bool is_tongue_out = false;
  bool is_transition_start = false, is_transition_end = false;
  bool is_initialized_param = false;
  double jawopen_weight = 0, jawopen_weight_limit = 0;
  MouthWeights mouth_weights_dict, mouth_weights_dict_limit;
  std::string cur_play_clip = ANI_CLIP_TYPE::NONE;
  bool is_playing = false;
  double animation_speed_correct = 1.0;
  double adjust_step = 0.1;
  double start_tongue_out_limit = 0, start_tongue_in_limit = 0;
  double tongue_trans_left = 0, tongue_trans_right = 0, tongue_trans_forward = 0, tongue_rot = 0;
  maths::vector3 trans_tongue{0.0f};

  void CreateModel(const value::Value& entry, model* attachTo,
                   const std::optional<tamrixcore::BoundingBox>& bindBox,
                   const value::Value& renderBefore) override;
  bool IsAnimated() const { return is_animated; }
  bool IsTongueOut() const { return is_tongue_out; }
  bool CanPlayTongueOut() const { return is_tongue_out || jawopen_weight >= jawopen_weight_limit; }
  void AdjustWeight(Weights& weights) override;
  void UpdateModel(const EmojiData* record, double def) override;

  // The four mouth weights of `from` into `to`; with upperBound only where they lower `to`.
  static void CopyMouthWeights(const Weights& from, MouthWeights& to, bool upperBound);
  static void CopyMouthWeights(const MouthWeights& from, Weights& to, bool upperBound);
  // One step of the held jaw toward the target (with lowerBound it only goes up); true while more
  // steps are needed.
  bool TransitionJawOpenToWeight(double from, double target, bool lowerBound);
  // One step of the held mouth weights toward `to` (with upperBound they only go down); true while
  // more steps are needed.
  bool TransitionMouthParamsToWeighs(const MouthWeights& to, bool upperBound);
  void TransitionPlayAnimation(const Weights& weights);
  bool IsIntransition() const { return is_transition_start && !is_transition_end; }
  void UpdatePosition(const Weights& weights);
  void PlayClip(const std::string& clip);

 private:
  render::ModelNode* Clip() const;
  bool ReadAnimation(const value::Value& entry);
};

}  // namespace glimmora::avatar::emoji::parts
