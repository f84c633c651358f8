/*
 * Runs a particle simulation on the processor and hands the result to a renderer. Each update
 * gathers the affectors' settings, adds new particles to the pool, steps the whole pool and then
 * rebuilds the renders from it. Emission is governed by the spawn type together with a fractional
 * debt or a pending burst flag, while EmitAlong adds particles outside that schedule. The renderer
 * and modifier are made on demand, and a released emitter is no longer updated or drawn.
 */
#include "platform/tamrixcore/particles/cpu_emitter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::tamrixcore {
namespace {
void Error(const std::string& text) {
  corelib::LogError(text);
}
}  // namespace

std::shared_ptr<CPUEmitter> CPUEmitter::MakeFreeStanding() {
  return std::make_shared<CPUEmitter>(CT_CPU_EMITTER, nullptr);
}

AffectorPtr CPUEmitter::CreateAffector(int kind) {
  // The kind later indexes the per-kind array of EmitterSettings, so an out-of-range value must
  // stop here.
  if (kind < 0 || kind >= EA_PARTICLE_COUNT) {
    Error("CPUEmitter.CreateAffector: " + std::to_string(kind) + " is no affector kind");
    return nullptr;
  }
  affectors_.push_back(std::make_shared<ParticleAffector>(kind));
  return affectors_.back();
}

ModifierPtr CPUEmitter::AddModifier() {
  if (!modifier_) modifier_ = std::make_shared<ParticleModifier>();
  return modifier_;
}

ParticleRendererPtr CPUEmitter::GetParticleRenderer() {
  // The renderer is given this node through shared_from_this, so the emitter must already be owned
  // by a shared_ptr; a call from a constructor would fail.
  if (!renderer_)
    renderer_ = std::make_shared<ParticleRenderer>(std::static_pointer_cast<Node>(shared_from_this()));
  return renderer_;
}

std::shared_ptr<TransformComponent> CPUEmitter::GetTransform() {
  if (isReleased()) return nullptr;
  return std::dynamic_pointer_cast<TransformComponent>(CreateComponent(CT_TRANSFORM));
}

void CPUEmitter::SetSpwanType(int type) {
  // The range check relies on ONE_SHOT being the first and CONTINUS the last spawn type. A refused
  // value leaves the current type in place.
  if (type < ONE_SHOT || type > CONTINUS)
    return Error("CPUEmitter.SetSpwanType: " + std::to_string(type) + " is no spawn type");
  spawnType_ = type;
}

void CPUEmitter::SetLifeType(int type) {
  if (type < LT_NORMAL || type > LT_LIVE)
    return Error("CPUEmitter.SetLifeType: " + std::to_string(type) + " is no life type");
  lifeType_ = type;
}

bool CPUEmitter::Initialize() {
  if (isReleased()) return false;
  GetTransform();
  GetParticleRenderer()->GetBillboardRender();
  initialized_ = true;
  return true;
}

bool CPUEmitter::CreateResource() {
  if (!Initialize()) return false;
  RenderPtr billboard = GetParticleRenderer()->GetBillboardRender();
  // A render without a material has nothing to build yet (and draws nothing).
  const bool built = billboard && (billboard->MaterialEntities().empty() || billboard->CreateResource());
  // The mesh render is optional, so its outcome does not change the returned result.
  if (RenderPtr mesh = GetParticleRenderer()->GetMeshRender(); mesh && !mesh->MaterialEntities().empty())
    mesh->CreateResource();
  return built;
}

void CPUEmitter::Update(double span) {
  if (!std::isfinite(span) || span < 0.0)
    return Error("CPUEmitter.Update: the span " + std::to_string(span) + " is refused");
  if (!enabled_ || isReleased()) return;
  // The settings hold bare pointers to the affectors, which affectors_ keeps alive, so they are
  // gathered anew here and not stored.
  const EmitterSettings settings = EmitterSettings::Gather(affectors_);
  // Emitting comes before stepping, so new particles are aged by this span too. Stop() skips only
  // this line: particles already alive go on moving and ageing.
  if (emitting_) Emit(settings, span);
  StepParticles(pool_, settings, modifier_.get(), static_cast<float>(span), lifeType_, random_);
  time_ += span;
  GetParticleRenderer()->Build(pool_, settings, static_cast<float>(time_));
}

void CPUEmitter::Emit(const EmitterSettings& settings, double span) {
  const double density = std::max(0.0f, settings.DrawScalar(EA_PARTICLE_DENSITY, random_, 10.0f));
  if (spawnType_ == CONTINUS) {
    // The debt carries fractions of a particle between updates: at density 10 and a span of 0.25
    // it reaches 2.5, two particles are emitted and 0.5 stays. The cap keeps a long span from
    // asking for more than the ceiling.
    debt_ = std::min(debt_ + density * span, static_cast<double>(kParticleCeiling));
    const auto count = static_cast<std::size_t>(debt_);
    debt_ -= static_cast<double>(count);
    return EmitCount(settings, count);
  }
  // A looping burst is armed again only once the pool is empty; a plain ONE_SHOT waits for Reset()
  // or for Start() after a stop.
  if (spawnType_ == ONE_SHOT_LOOP && pool_.Count() == 0) burstDue_ = true;
  if (!burstDue_) return;
  burstDue_ = false;
  EmitCount(settings,
            static_cast<std::size_t>(std::min(std::round(density), static_cast<double>(kParticleCeiling))));
}

void CPUEmitter::EmitCount(const EmitterSettings& settings, std::size_t count) {
  EmitCountAlong(settings, count, emissionOrigin_, emissionOrigin_);
}

void CPUEmitter::EmitCountAlong(const EmitterSettings& settings, std::size_t count,
                                const maths::vector3& from, const maths::vector3& to) {
  // Testing before subtracting keeps the unsigned difference from wrapping when the pool already
  // holds more than the current maximum. Particles that find no room are dropped, not owed to a
  // later update.
  const std::size_t room =
      settings.MaxParticles() > pool_.Count() ? settings.MaxParticles() - pool_.Count() : 0;
  count = std::min(count, room);
  const std::size_t first = pool_.Count();
  pool_.Resize(first + count);
  const bool moved = from != to;
  for (std::size_t i = first; i < first + count; ++i) {
    SpawnParticle(settings, random_, pool_, i);
    // Counting from 1 leaves out `from` and reaches `to`: four particles lie at 0.25, 0.5, 0.75
    // and 1 of the way.
    const float along = static_cast<float>(i - first + 1) / static_cast<float>(count);
    const maths::vector3 offset = moved ? from + (to - from) * along : to;
    if (offset == maths::vector3(0.0f)) continue;
    // Origin and position shift together, so the particle keeps its place relative to its own
    // start point.
    pool_.origin[i] += offset;
    pool_.position[i] += offset;
  }
}

void CPUEmitter::EmitAlong(const maths::vector3& from, const maths::vector3& to, std::size_t count) {
  if (!enabled_ || isReleased() || count == 0) return;
  EmitCountAlong(EmitterSettings::Gather(affectors_), count, from, to);
}

void CPUEmitter::Start() {
  // Calling Start() on an emitter that is already emitting does not arm another burst.
  if (!emitting_) burstDue_ = true;
  emitting_ = true;
}

void CPUEmitter::Disable() {
  enabled_ = false;
  // Building from an empty pool clears what is drawn, while pool_ keeps its particles for the next
  // update after Enable().
  if (!isReleased()) GetParticleRenderer()->Build(ParticlePool{}, EmitterSettings{}, 0.0f);
}

void CPUEmitter::Reset() {
  pool_.Clear();
  // The affectors, modifier and random sequence are kept, so a restarted emitter does not repeat
  // its earlier random values unless it is seeded again.
  debt_ = time_ = 0.0;
  burstDue_ = true;
  if (!isReleased()) GetParticleRenderer()->Build(pool_, EmitterSettings{}, 0.0f);
}

void CPUEmitter::Release() {
  pool_.Clear();
  Node::Release();
}

}  // namespace glimmora::tamrixcore
