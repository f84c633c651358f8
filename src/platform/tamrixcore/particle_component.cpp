/*
 * Drives a CPU emitter node from a component's particle description. Play, Stop and the setters
 * mostly just record state; OnUpdate carries it over, making the emitter when there is none, then
 * refreshing its affectors, moving the emission origin and finally advancing the simulation. That
 * order matters, since the affectors and the origin both need an emitter and should be current
 * before particles are born in the step. The emitter node lies in the scene tree and can be
 * released from there, so code outside the update path checks isReleased before using it.
 */
#include "platform/tamrixcore/particle_component.h"

#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

constexpr double kDefaultSize = 0.1;
constexpr double kDefaultLife = 1.0;

maths::vector4 Uniform(double value) {
  return maths::vector4(static_cast<float>(value));
}

// The RGB colour 0xRRGGBB as factors of 0 to 1, alpha 1.
maths::vector4 TintOf(std::int64_t color) {
  // For 0xFF8000 the shifts 16, 8 and 0 pick 255, 128 and 0, giving about (1, 0.502, 0). The mask
  // drops bits above the red byte.
  const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1.0f};
}

}  // namespace

const value::NativeTypeRecord& ParticleComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("ParticleComponent", &IComponent::Type(), ComponentFactory(CT_PARTICLE));
  return *record;
}

ParticleComponent::~ParticleComponent() = default;

void ParticleComponent::AddEvolver(int kind) {
  if (std::find(evolvers_.begin(), evolvers_.end(), kind) == evolvers_.end()) evolvers_.push_back(kind);
}

void ParticleComponent::Play() {
  // Starting from a stop forgets the last origin, so the distance the node moved meanwhile leaves
  // no trail. Calling Play while already playing keeps it, and the trail goes on unbroken.
  if (!playing_) lastOrigin_.reset();
  playing_ = emitting_ = true;
}

void ParticleComponent::Stop() {
  playing_ = emitting_ = false;
}

// Playing and emitting stay as they are, so a playing component goes on with new particles from
// the next update.
void ParticleComponent::Reset() {
  ++resets_;
  lastOrigin_.reset();
  distanceDebt_ = 0.0;
  if (cpuEmitter_ && !cpuEmitter_->isReleased()) cpuEmitter_->Reset();
}

void ParticleComponent::StopEmitting() {
  emitting_ = false;
}

// The flag is stored before the emitter is looked at, so a choice made early is applied once
// MakeCpuEmitter runs.
void ParticleComponent::SetParticleVisibility(bool show) {
  visible_ = show;
  if (!cpuEmitter_ || cpuEmitter_->isReleased()) return;
  if (RenderPtr billboard = cpuEmitter_->GetParticleRenderer()->GetBillboardRender())
    show ? billboard->SetRenderProperty(RP_SHOW) : billboard->EraseRenderProperty(RP_SHOW);
}

// Needs a live cpuEmitter_. Each kind is created once and then reused, so the repeated Describe
// calls adjust the same affectors instead of piling up new ones.
std::shared_ptr<ParticleAffector> ParticleComponent::AffectorOf(int kind) {
  for (const std::shared_ptr<ParticleAffector>& affector : affectors_)
    if (affector->GetKind() == kind) return affector;
  affectors_.push_back(cpuEmitter_->CreateAffector(kind));
  return affectors_.back();
}

// The emitter beside the component's node, with the billboards' material built.
bool ParticleComponent::MakeCpuEmitter() {
  const NodePtr host = GetHostNode();
  const ScenePtr scene = host ? host->GetHostScene() : nullptr;
  // On failure cpuEmitter_ stays null, and the next update while playing tries again.
  if (!scene) return false;
  cpuEmitter_ = std::dynamic_pointer_cast<CPUEmitter>(scene->CreateNode(CT_CPU_EMITTER));
  if (!cpuEmitter_) return false;
  cpuEmitter_->SetName(host->GetName() + " particles");
  // With no parent, or directly under the scene's root, the emitter stays where CreateNode put it.
  if (const NodePtr parent = host->GetParent(); parent && parent != scene->GetRootNode())
    parent->AttachNode(cpuEmitter_);
  cpuEmitter_->Initialize();
  if (RenderPtr billboard = cpuEmitter_->GetParticleRenderer()->GetBillboardRender())
    billboard->PushMetadata(std::make_shared<PathMetadata>(kMaterialPath));
  cpuEmitter_->CreateResource();
  // Affectors kept from an earlier emitter do not belong to this one; AffectorOf would otherwise
  // find them by kind and set ranges on the wrong objects.
  affectors_.clear();
  SetParticleVisibility(visible_);
  return true;
}

// The emitter's affectors from the description, the size factor and the tint, as they are now.
void ParticleComponent::Describe() {
  // Runs on every update, so edits to the description, size factor or tint take effect without a
  // rebuild.
  const ParticleEmitter& description = *emitter_;
  const ConstantRange rate = ConstantRangeOf(*description.EmissionRateOverTime);
  AffectorOf(EA_PARTICLE_DENSITY)
      ->SetRange(DST_VECTOR1, Uniform(std::max(0.0, rate.min)), Uniform(std::max(0.0, rate.max)));
  // Each end is replaced on its own: a lifetime of 0 to 3 becomes 1 to 3.
  const ConstantRange life = ConstantRangeOf(*description.StartLifetime);
  AffectorOf(EA_PARTICLE_LIFE)
      ->SetRange(DST_VECTOR1, Uniform(life.min > 0.0 ? life.min : kDefaultLife),
                 Uniform(life.max > 0.0 ? life.max : kDefaultLife));
  const ConstantRange speed = ConstantRangeOf(*description.StartSpeed);
  AffectorOf(EA_PARTICLE_SPEED)->SetRange(DST_VECTOR1, Uniform(speed.min), Uniform(speed.max));
  const ConstantRange size = ConstantRangeOf(*description.StartSize);
  AffectorOf(EA_PARTICLE_SIZE)
      ->SetRange(DST_VECTOR1, Uniform((size.min > 0.0 ? size.min : kDefaultSize) * adjustSize_),
                 Uniform((size.max > 0.0 ? size.max : kDefaultSize) * adjustSize_));
  const ColorDistribution& colour = *description.StartColor;
  const maths::vector4 tint = TintOf(adjustColor_);
  const maths::vector4 low = colour.ConstMinValue * tint;
  // Only a random range reads ConstMaxValue; for other distributions both ends are equal, which
  // gives one fixed colour.
  const maths::vector4 high =
      (colour.DistributionType == PDT_RANDOM_RANGE ? colour.ConstMaxValue : colour.ConstMinValue) * tint;
  AffectorOf(EA_PARTICLE_COLOR)->SetRange(DST_VECTOR4, low, high);
  // Start and Stop are called only when the state differs, not on every update.
  if (emitting_ != cpuEmitter_->isEmitting()) emitting_ ? cpuEmitter_->Start() : cpuEmitter_->Stop();
}

// Moves the emission to where the node is now and, for a trail, emits along the way it came.
void ParticleComponent::EmitAlongTheWay() {
  const NodePtr host = GetHostNode();
  const TransformComponent* place = host ? host->GetTransform() : nullptr;
  const std::shared_ptr<TransformComponent> frame = cpuEmitter_->GetTransform();
  // The node's world position is brought into the emitter's space, where particles are emitted. If
  // either transform is lacking, the origin stays at zero.
  maths::vector3 origin(0.0f);
  if (place && frame)
    origin = maths::vector3(glm::inverse(frame->GetWorldTransform()) *
                            maths::vector4(place->GetWorldPosition(), 1.0f));
  const double perUnit = std::max(0.0, ConstantRangeOf(*emitter_->EmissionRateOverDistance).min);
  if (emitting_ && lastOrigin_ && perUnit > 0.0) {
    // Fractions carry over between updates: 0.25 units at 10 per unit owe 2.5 particles, so 2 are
    // emitted and 0.5 waits. The ceiling bounds the burst after a long jump.
    distanceDebt_ = std::min(distanceDebt_ + glm::length(origin - *lastOrigin_) * perUnit,
                             static_cast<double>(kParticleCeiling));
    const auto count = static_cast<std::size_t>(distanceDebt_);
    distanceDebt_ -= static_cast<double>(count);
    cpuEmitter_->EmitAlong(*lastOrigin_, origin, count);
  }
  // Recorded even while not emitting, so resuming emission does not fill in the way covered in
  // between.
  lastOrigin_ = origin;
  cpuEmitter_->SetEmissionOrigin(origin);
}

void ParticleComponent::OnUpdate(double timespan) {
  // A NaN or infinite span is dropped here, before it can reach the simulation.
  if (!playing_ || !std::isfinite(timespan)) return;
  // An emitter released along with its tree is let go, and the next line makes a fresh one.
  if (cpuEmitter_ && cpuEmitter_->isReleased()) cpuEmitter_.reset();
  if (!cpuEmitter_ && !MakeCpuEmitter()) return;
  Describe();
  EmitAlongTheWay();
  // A video that went back does not run its particles backwards: they stand still for the step.
  cpuEmitter_->Update(std::max(0.0, timespan));
  if (RenderPtr billboard = cpuEmitter_->GetParticleRenderer()->GetBillboardRender())
    billboard->SetResourceType(resourceType_);
}

// The emitter node goes with the tree it lies in; it draws nothing from now on.
void ParticleComponent::OnDestroy() {
  // Dropping the pointer alone would not end the drawing, because the tree still holds the node;
  // hence the Disable first.
  if (cpuEmitter_ && !cpuEmitter_->isReleased()) cpuEmitter_->Disable();
  cpuEmitter_.reset();
}

// The record is built on the first call and shared by later ones, with IComponent's record as its
// base.
const value::NativeTypeRecord& AudioComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("AudioComponent", &IComponent::Type(), ComponentFactory(CT_AUDIO));
  return *record;
}

}  // namespace glimmora::tamrixcore
