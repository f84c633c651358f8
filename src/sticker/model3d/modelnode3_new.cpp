/*
 * Loads by the Newer rules and counts animation passes on top of the model node's playback. The
 * state lives in animStatus, animLoop and currLoop: the play and start calls set it, and each
 * update advances it from what the base node reports. SetLoop and Play act only once loading has
 * marked the model as skinned, so they belong after CreateResource.
 */
#include "sticker/model3d/modelnode3_new.h"

#include "sticker/model3d/model_loader.h"

namespace glimmora::sticker::model3d {

bool modelnode3New::CreateResource(const std::string& folder, const std::optional<std::string>& defmaterial,
                                   tamrixcore::MemoryUsage memoryuseage) {
  const std::optional<ModelPlan> plan = PlanFolder(folder, ModelFlavour::Newer, defmaterial);
  if (!plan) return false;
  if (plan->folder.version == 3 && plan->hasAnimation) listFrameCount_ = plan->frameCount;
  return BuildPlanned(*plan, memoryuseage);
}

void modelnode3New::SetLoop(bool loop) {
  if (!isSkined) return;
  // A pass count of 0 is what makes UpdateAnimation treat the playback as endless. Turning looping
  // off leaves the count as it is.
  if (loop) animLoop = 0;
  ModelNode::SetLoop(loop);
}

void modelnode3New::Play() {
  if (!isSkined) return;
  animStatus = tamrixcore::AS_PLAYING;
  ModelNode::Play();
}

tamrixcore::AnimationState modelnode3New::UpdateAnimation(double timespan) {
  if (animStatus != tamrixcore::AS_PLAYING) return animStatus;
  switch (ModelNode::UpdateAnimation(timespan)) {
    case tamrixcore::AS_DONE:
      currLoop += 1;
      if (animLoop <= 0) break;  // endless: the engine loops
      // With animLoop 2, the first finished pass gives currLoop 1 and restarts the animation; the
      // second gives 2 and ends it. Both counters are then cleared, so a later Play without Start
      // runs endlessly.
      if (currLoop < animLoop) {
        ModelNode::Reset();
        ModelNode::Play();
      } else {
        animStatus = tamrixcore::AS_DONE;
        animLoop = 0;
        currLoop = 0;
      }
      break;
    case tamrixcore::AS_ERROR:
      animStatus = tamrixcore::AS_ERROR;
      break;
    case tamrixcore::AS_STOP:
      animStatus = tamrixcore::AS_STOP;
      break;
    default:
      break;
  }
  return animStatus;
}

void modelnode3New::Show(TriggerArgs&) {
  ModelNode::SetShow(true);
}

void modelnode3New::Hide(TriggerArgs&) {
  ModelNode::SetShow(false);
  animLoop = 0;
  currLoop = 0;
  animStatus = tamrixcore::AS_STOP;
  ModelNode::Stop();
}

void modelnode3New::Start(TriggerArgs& args) {
  // A start during playback is ignored, including its loop count; Hide or the end of the last pass
  // makes way for a new one.
  if (animStatus == tamrixcore::AS_PLAYING) return;
  ModelNode::Reset();
  animStatus = tamrixcore::AS_PLAYING;
  animLoop = args.loop.value_or(0.0);
  currLoop = 0;
  // The base version is called directly, since this class's own SetLoop would do nothing on an
  // unskinned model. A missing count is 0 and so loops.
  ModelNode::SetLoop(animLoop == 0);
  ModelNode::Play();
}

double modelnode3New::FrameCount() const {
  return listFrameCount_ ? *listFrameCount_ : GetFrameCount();
}

void modelnode3New::SeekToFirst() {
  ModelNode::Reset(0.0);
}

void modelnode3New::SeekToMiddle() {
  ModelNode::Reset(FrameCount() * 0.5);
}

void modelnode3New::SeekToLast() {
  // Frames count from 0: with 40 frames the last is 39, and the middle is 20.
  ModelNode::Reset(FrameCount() - 1.0);
}

void modelnode3New::Update(double timeSpan, const HeadState&) {
  UpdateAnimation(timeSpan);
}

}  // namespace glimmora::sticker::model3d
