#pragma once
// orvelblendshape: the blendshape module's head. Its section takes the keys of the expression
// avatar's `blendshape` block (docs/formats.md, "The blendshape head") and builds the same part models
// under one root; it is posed by the head posture and driven by the module's tracked expression:
//
//   orvelblendshape head(emoji::HeadServices::Of(runtime));
//   if (!head.ParseConfig(section)) ...        no `face`, or the face mesh did not load
//   every frame: head.SetPosition(posture);
//                if (head.ReceiveBlendShapeDatas(record)) { head.Update(frameTime); head.ShowModel(true); }
//
// The head has no tracker of its own: the module tracks the face.
#include <memory>
#include <optional>

#include "avatar/emoji/orvelemoji.h"
#include "avatar/heads/blendshape/tracked_expression.h"
#include "detection/pose/posture.h"
#include "value/value.h"

namespace glimmora::avatar::heads {

class orvelblendshape {
 public:
  explicit orvelblendshape(emoji::HeadServices services);
  ~orvelblendshape();
  orvelblendshape(const orvelblendshape&) = delete;
  orvelblendshape& operator=(const orvelblendshape&) = delete;

  // False, logged, for a section without a `face` part or whose face does not load.
  bool ParseConfig(const value::Value& section);
  void ShowModel(bool show);
  void SetPosition(const detection::Posture& posture);
  // Takes the frame's expression: the parts adjust its weights; false for an empty record.
  bool ReceiveBlendShapeDatas(const TrackedExpression& record);
  // The parts updated from the expression last taken.
  void Update(double frameTime);

  // The head's root (its parts hang under it).
  const std::shared_ptr<emoji::orvelemoji>& Root() const { return root_; }
  bool Shown() const { return root_->show; }

 private:
  std::shared_ptr<emoji::orvelemoji> root_;
  emoji::EmojiData record_;
};

}  // namespace glimmora::avatar::heads
