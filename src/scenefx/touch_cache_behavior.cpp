/*
 * Records the path along which touches drag a node with its particles, and plays it back on video
 * time. Initialize gathers the components; between StartCache and StopCache, SetTouchPosition
 * moves the node and _OnUpdate writes its x and y as key frames under cacheName_. StopCache ties
 * the recording to a span of the video, and ReplayAt poses the node and restarts the particles
 * inside that span. cacheing_ separates the two phases: recording needs it set, replay needs it
 * clear.
 */
#include "scenefx/touch_cache_behavior.h"

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "maths/plane.h"
#include "platform/tamrixcore/memory_key_frames.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

using ParticlePtr = std::shared_ptr<tamrixcore::ParticleComponent>;

ParticlePtr ParticleOf(const tamrixcore::NodePtr& node) {
  return IsGone(node) ? nullptr
                      : node->GetComponentAs<tamrixcore::ParticleComponent>(tamrixcore::CT_PARTICLE);
}

// Poses the recorded transform `sinceStart` seconds into the stroke's span. The keys start one step
// after the span's start (at the recording's first advance), so the span's start shows the first key
// and its end the last.
void PoseInStroke(const tamrixcore::MemoryKeyFrames& keys, double sinceStart) {
  // The x and y curves get their keys in the same _OnUpdate, so the first key time of either
  // serves for both. With keys at 0.04 and 0.08 s, a sinceStart of 0.04 reads the key at 0.08.
  double lead = 0.0;
  for (const auto& [property, curve] : keys.curves)
    if (!curve.keys.empty()) lead = curve.keys.front().first;
  for (const auto& [property, curve] : keys.curves)
    if (const std::optional<double> value = curve.ValueAt(sinceStart + lead); value && curve.transform)
      tamrixcore::SetTransformProperty(*curve.transform, property, *value);
}

}  // namespace

namespace {

value::ClassPtr MakeTouchCacheBehaviorRecord(value::ClassTable& classes) {
  return core::DefineBehavior<TouchCacheBehavior>(classes, "TouchCacheBehavior");
}

}  // namespace

void DescribeTouchCacheBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<TouchCacheBehavior>(&MakeTouchCacheBehaviorRecord);
}

const value::ClassPtr& TouchCacheBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<TouchCacheBehavior>();
}

void RegisterTouchCacheBehaviorFile(value::ClassTable& classes) {
  DescribeTouchCacheBehaviorClass(classes);
  core::RegisterBehaviorClassFile<TouchCacheBehavior>(kTouchCacheBehaviorPath, classes);
}

tamrixcore::NodePtr TouchCacheBehavior::HostNode() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return IsGone(node) ? nullptr : node;
}

void TouchCacheBehavior::Initialize(const tamrixcore::CameraPtr& cameraCom, std::int64_t animCacheIndex) {
  cameraComp_ = cameraCom;
  // The index keeps recordings with the same prefix apart.
  cacheName_ = std::string(kTransformCachePrefix) + "_" + std::to_string(animCacheIndex);
  const tamrixcore::NodePtr node = HostNode();
  transformComp_ = node ? node->GetTransform() : nullptr;
  if (transformComp_) {
    animationComp_ = node->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION);
    if (!animationComp_)
      animationComp_ = std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(
          node->CreateComponent(tamrixcore::CT_ANIMATION));
  } else {
    core::LOG("transformComp not found");
  }
  particleCompList_.clear();
  // The node's own particles come first, then those of its direct children; deeper nodes aren't
  // searched.
  if (ParticlePtr own = ParticleOf(node)) particleCompList_.push_back(own);
  if (node)
    for (const tamrixcore::NodePtr& child : node->GetChildrens())
      if (ParticlePtr particle = ParticleOf(child)) particleCompList_.push_back(particle);
  // Also covers a missing node, which leaves the list empty, so node is used below without a
  // check.
  if (particleCompList_.empty()) {
    core::LOG("particleComponent not found");
    return;
  }
  renderBufferComp_ = node->GetComponentAs<tamrixcore::RenderBufferComponent>(tamrixcore::CT_RENDER_BUFFER);
  if (!renderBufferComp_)
    renderBufferComp_ = std::dynamic_pointer_cast<tamrixcore::RenderBufferComponent>(
        node->CreateComponent(tamrixcore::CT_RENDER_BUFFER));
  if (!renderBufferComp_) {
    core::LOG("renderBufferComp create failed");
    return;
  }
  for (const ParticlePtr& particle : particleCompList_) particle->Play();
}

void TouchCacheBehavior::StartCache() {
  core::LOG("TouchCacheBehavior:StartCache");
  if (cacheing_) return;
  currentTs_ = 0.0;
  if (animationComp_) {
    animationComp_->CreateMemoryKeyFrame(cacheName_);
    animationComp_->CreateCurve(cacheName_, transformComp_, tamrixcore::kPositionX);
    animationComp_->CreateCurve(cacheName_, transformComp_, tamrixcore::kPositionY);
  }
  if (renderBufferComp_) renderBufferComp_->StartBuffer();
  // Set before MoveTo, which moves nothing while the flag is false. A touch that came before the
  // start was kept and takes effect here.
  cacheing_ = true;
  if (lastTouchPosition_) {
    core::LOG("TouchCacheBehavior:StartCache _SetPosition");
    MoveTo(*lastTouchPosition_);
    lastTouchPosition_.reset();
  }
}

void TouchCacheBehavior::StopCache(double curVideoPlayTs) {
  core::LOG("TouchCacheBehavior:StopCache " + value::NumberText(curVideoPlayTs));
  // A call without a running recording skips this part but still stops the emission and the
  // buffer.
  if (cacheing_) {
    cacheing_ = false;
    if (animationComp_) {
      animationComp_->Play(cacheName_);
      animationComp_->SetCurrentTimeToEnd();
      const double start = startTs_.value_or(curVideoPlayTs);
      // Video times are in milliseconds and the span in seconds: 2000 and 3500 give 2.0 to 3.5.
      animationComp_->SetAnimationWorkTime(cacheName_, start * 0.001, curVideoPlayTs * 0.001);
    }
  }
  for (const ParticlePtr& particle : particleCompList_) {
    core::LOG("to call StopEmitting");
    particle->StopEmitting();
  }
  if (renderBufferComp_) renderBufferComp_->StopBuffer();
}

void TouchCacheBehavior::_OnUpdate(double deltaTs) {
  if (!cacheing_) return;
  // Time advances before the keys are written, so the first key lies one step after 0;
  // PoseInStroke makes up for that.
  currentTs_ += deltaTs;
  if (!animationComp_) return;
  animationComp_->AddKeyFrameToCurve(transformComp_, cacheName_, tamrixcore::kPositionX, currentTs_);
  animationComp_->AddKeyFrameToCurve(transformComp_, cacheName_, tamrixcore::kPositionY, currentTs_);
}

void TouchCacheBehavior::ReplayAt(double videoTs) {
  if (cacheing_ || !animationComp_) return;
  const tamrixcore::MemoryKeyFrames* keys = animationComp_->MemoryKeyFrame(cacheName_);
  // ReplayAt acts only on a recording that is playing, which StopCache sets going.
  if (!keys || !keys->playing) return;
  const double seconds = videoTs * 0.001;
  // Both ends count as inside. With a span of 2.0 to 3.5 s, a videoTs of 2500 lies inside, 0.5 s
  // into the stroke.
  const bool inside = seconds >= keys->workStart && seconds <= keys->workEnd;
  // replaying_ holds the result of the last call, so the particles restart only on entering the
  // span and are told to stop emitting only on leaving it.
  if (inside && !replaying_)
    for (const ParticlePtr& particle : particleCompList_) {
      particle->Stop();
      particle->Play();
    }
  if (!inside && replaying_)
    for (const ParticlePtr& particle : particleCompList_) particle->StopEmitting();
  replaying_ = inside;
  if (inside) PoseInStroke(*keys, seconds - keys->workStart);
}

void TouchCacheBehavior::SetTouchPosition(const maths::vector2& posVec2) {
  // Kept in case MoveTo can't act yet; a move that succeeds clears it.
  lastTouchPosition_ = posVec2;
  MoveTo(posVec2);
}

void TouchCacheBehavior::MoveTo(const maths::vector2& point) {
  if (!cacheing_ || !transformComp_ || !cameraComp_ || cameraComp_->isReleased()) return;
  const maths::vector3 position = transformComp_->GetWorldPosition();
  // The plane lies at the node's present depth and faces along z, so the node follows the touch in
  // x and y and keeps its z.
  const maths::Plane plane(maths::vector3(0.0f, 0.0f, position.z), maths::vector3(0.0f, 0.0f, 1.0f));
  const tamrixcore::Ray ray = cameraComp_->PickRay(point);
  const std::optional<maths::vector3> hit = plane.IntersectPoint(ray.origin, ray.direction);
  // A ray that misses the plane leaves both the node and the kept touch as they are.
  if (!hit) return;
  transformComp_->SetWorldPosition(*hit);
  // Stays after the last use of point, which refers to the value inside lastTouchPosition_ when
  // StartCache calls.
  lastTouchPosition_.reset();
}

void TouchCacheBehavior::SetParticleScale(double scale) {
  // The log cuts off the fraction, showing 1.75 as 1; the particles get the full value.
  core::LOG("SetParticleScale scale=" + std::to_string(static_cast<long long>(scale)));
  for (const ParticlePtr& particle : particleCompList_) particle->SetAdjustSize(scale);
}

void TouchCacheBehavior::SetParticleColor(std::int64_t color) {
  core::LOG("SetParticleColor color=" + std::to_string(color));
  for (const ParticlePtr& particle : particleCompList_) particle->SetAdjustColor(color);
}

// The last particle component answers for the whole list, which SetParticleScale gives one common
// value; 1 without particles.
double TouchCacheBehavior::GetParticleScale() const {
  return particleCompList_.empty() ? 1.0 : particleCompList_.back()->GetAdjustSize();
}

std::int64_t TouchCacheBehavior::GetParticleColor() const {
  return particleCompList_.empty() ? 0 : particleCompList_.back()->GetAdjustColor();
}

void TouchCacheBehavior::StartPreviewTouchMagic() {
  for (const ParticlePtr& particle : particleCompList_) {
    tamrixcore::ParticleDistribution& rate = *particle->GetEmitter()->EmissionRateOverTime;
    // A zero rate is raised to 10 so that the preview has particles to show; other rates stay as
    // they are.
    if (rate.ConstMinValue == 0.0) rate.ConstMinValue = 10.0;
    particle->SetParticleVisibility(true);
  }
}

void TouchCacheBehavior::StopPreviewTouchMagic() {
  for (const ParticlePtr& particle : particleCompList_) {
    // Hidden first, then stopped, reset and played again, so the particles start over out of
    // sight.
    particle->SetParticleVisibility(false);
    particle->Stop();
    particle->Reset();
    particle->Play();
  }
}

void TouchCacheBehavior::SetParticleVisibility(bool show) {
  for (const ParticlePtr& particle : particleCompList_) particle->SetParticleVisibility(show);
}

}  // namespace glimmora::scenefx
