// sticker2drect: updates, the draw step, the trigger tree's operations, showing and restarting.
#include <vector>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/triggerfilter.h"
#include "sticker/sticker2d/play_rules.h"
#include "sticker/sticker2d/sticker2drect.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "value/class_builder.h"

namespace glimmora::sticker {
namespace {

namespace s2d = sticker2ddefine;

// A seconds value just before the end of a pass, so the reader shows its last frame.
constexpr double kBeforeLastFrame = 0.00000001;

}  // namespace

void sticker2drect::Update(double timespan, const HeadState& state) {
  if (!bParse) return;
  // Counts updates, not picture frames, and only those after a successful parse.
  curFrame += 1;
  head = state;
  head.action = nullptr;  // the list is the caller's; the copy below is kept
  actionRecord = state.action ? std::optional<ActionList>(*state.action) : std::nullopt;
  // Kept for Play, which takes no time argument. The qualifier is needed because the parameter
  // hides the member.
  TriggerElement::timespan = timespan;
  action = triggerfilter::ActionListOf(state.action);
  // A self-playing part advances here and never reaches the tree; for any other part, the tree's
  // operations below call DrawStep.
  if (selfPlaying_) {
    DrawStep(timespan);
    return;
  }
  ResetEvent();  // the events of one tick
  runtime_.Get<cutebehavior>().tick(*this);
}

std::optional<std::int64_t> sticker2drect::DrawStep(double t) {
  // The clock advances first, because the placement needs the frame index to know when a frozen
  // matrix may change.
  const std::optional<std::int64_t> frame = clock_.Advance(t);
  PlaceStep(t, frame);
  return frame;
}

void sticker2drect::BindFrame(const render::AsyncTexture::Frame& frame) {
  if (texturesplit) {
    // Both halves must be there before either is bound; otherwise the colour of one frame could be
    // drawn with the alpha of another.
    if (!frame.color || !frame.alpha) return;
    SetSlot(s2d::MaterialSlots::DiffuseRgb, value::Value(frame.color));
    SetSlot(s2d::MaterialSlots::DiffuseAlpha, value::Value(frame.alpha));
    return;
  }
  if (frame.color) SetSlot(s2d::MaterialSlots::Diffuse, value::Value(frame.color));
}

void sticker2drect::BindTransparent() {
  const tamrixcore::TexturePtr transparent = render::emptyimage::GetImage(runtime_);
  if (!transparent) return;
  if (texturesplit) {
    SetSlot(s2d::MaterialSlots::DiffuseRgb, value::Value(transparent));
    SetSlot(s2d::MaterialSlots::DiffuseAlpha, value::Value(transparent));
    return;
  }
  SetSlot(s2d::MaterialSlots::Diffuse, value::Value(transparent));
}

void sticker2drect::PauseInFirstFrame() {
  ShowQuad(true);
  // The time is set first, then a zero step shows the frame at that time without moving on.
  // PauseInLastFrame works the same way.
  reader_.SetAccTime(0);
  DrawStep(0);
}

void sticker2drect::Play() {
  ShowQuad(true);
  // Uses the time step that Update stored before it ticked the tree.
  DrawStep(TriggerElement::timespan);
}

void sticker2drect::Pause() {
  ShowQuad(true);
  DrawStep(0);
}

void sticker2drect::PauseInLastFrame() {
  ShowQuad(true);
  // A total of 2 seconds gives 1.99999999, still inside the pass; the full total would already be
  // its end.
  reader_.SetAccTime(reader_.GetTotalTime() - kBeforeLastFrame);
  DrawStep(0);
}

void sticker2drect::Hide() {
  ShowQuad(false);
}

void sticker2drect::SetVisible(bool vis) {
  ShowQuad(vis);
  // Clears the picture too, so a quad shown again does not flash its old frame before a new one is
  // bound. Hide leaves the frame bound.
  if (!vis) BindTransparent();
}

void sticker2drect::ResetLoopCount() {
  reader_.ResetLoopCount();
  // Loop numbers start over, so corners held for an earlier loop could otherwise be taken for a
  // new loop of the same number.
  frozenHand_.Drop();
}

void sticker2drect::HideAndRestart() {
  SetVisible(false);
  ReStart();
}

void sticker2drect::SetShow(bool isshow) {
  if (!part_) return;
  if (isshow) {
    if (sticker2d::FollowsHeadShow(*part_)) ShowQuad(true);
    return;
  }
  HideAndRestart();
}

void sticker2drect::ReStart() {
  frozenMvp_.Drop();
  frozenHand_.Drop();
  // Before a successful parse the reader is left alone, while the trigger and action state below
  // is still reset.
  if (bParse) reader_.ReStart();
  RestartTrigger();
  curFrame = 0;
  stateChange = false;
  lastActionId = -1;
  action.clear();
  // Ends the life of the copied list; a pointer into it must not be used after a restart.
  actionRecord.reset();
}

bool sticker2drect::NeedBackGroundSplit() const {
  if (!part_) return false;
  // The codes of all persons go into one list, with empty detections skipped.
  std::vector<std::int64_t> codes;
  for (const auto& person : runtime_.Get<detection_sources::videodecet>().Source().GetActions())
    for (const auto& detected : person)
      if (detected) codes.push_back(detected->GetActionID());
  return sticker2d::NeedsBackgroundSplit(*part_, stateType, codes);
}

void sticker2drect::RegisterSegmentationJudge() {
  // The judge captures nothing and receives the sticker as its argument, so holding the function
  // does not keep the sticker alive. An object of another type answers false.
  segJudge_ = value::MakeFunction("NeedBackGroundSplit", value::Unpacked([](const value::Value& object) {
                                    const auto* self =
                                        dynamic_cast<const sticker2drect*>(object.tablePointer());
                                    return self && self->NeedBackGroundSplit();
                                  }));
  // This needs an existing shared_ptr owner, so it cannot work from the constructor; without an
  // owner nothing is registered.
  const value::TablePtr self = weak_from_this().lock();
  if (!self) return;
  runtime_.Get<detection::faceseg>().RegisterSegJudgeFunc(detection_defined::faceSegType::CNNSEG_FULL,
                                                          value::Value(self), segJudge_);
}

}  // namespace glimmora::sticker
