// The particle node's affector operations.
#include "platform/tamrixcore/particles/affector_setup.h"
#include "render/nodes/particle_node.h"

namespace glimmora::render {

using tamrixcore::AffectorPtr;

// Each operation here makes an affector of one kind through the node's emitter, fills in its range
// or shape, and returns it. NewAffector picks the emitter: the CPU one is asked first, and the GPU
// one only when there is no CPU emitter. With neither it gives null, which the callers test before
// any set-up and pass on as their own result.
AffectorPtr ParticleNode::NewAffector(int kind) {
  if (auto cpu = CpuEmitter()) return cpu->CreateAffector(kind);
  if (auto gpu = GpuEmitter()) return gpu->CreateAffector(kind);
  return nullptr;
}

AffectorPtr ParticleNode::AddGeneralAffector(int kind, int dataType, const maths::vector4& min,
                                             const maths::vector4& max) {
  AffectorPtr a = NewAffector(kind);
  if (a) a->SetRange(dataType, min, max);
  return a;
}

AffectorPtr ParticleNode::AddAnimationAffector(const tamrixcore::AnimationSettings& settings) {
  AffectorPtr a = NewAffector(tamrixcore::EA_PARTICLE_ANIMATION);
  if (a) SetUpAnimation(*a, settings);
  return a;
}

namespace {
// Shared last step of the sphere, circle and hemisphere operations, which differ only in the kind
// they create. They pass on NewAffector's result untested, so the null test has to sit here.
AffectorPtr Round(const AffectorPtr& a, const maths::vector3& center, double radius, bool fromShell) {
  if (a) SetUpRound(*a, center, radius, fromShell);
  return a;
}
}  // namespace

AffectorPtr ParticleNode::AddSphereShapeAffector(const maths::vector3& center, double radius,
                                                 bool fromShell) {
  return Round(NewAffector(tamrixcore::EA_PARTICLE_SPHERE), center, radius, fromShell);
}
AffectorPtr ParticleNode::AddCircleShapeAffector(const maths::vector3& center, double radius,
                                                 bool fromShell) {
  return Round(NewAffector(tamrixcore::EA_PARTICLE_CIRCLE), center, radius, fromShell);
}
AffectorPtr ParticleNode::AddHemiSphereShapeAffector(const maths::vector3& center, double radius,
                                                     bool fromShell) {
  return Round(NewAffector(tamrixcore::EA_PARTICLE_HEMISPHERE), center, radius, fromShell);
}

AffectorPtr ParticleNode::AddConeShapeAffector(const maths::vector3& center, double radius, double angle,
                                               double length, double arcAngle, int emitFrom) {
  AffectorPtr a = NewAffector(tamrixcore::EA_PARTICLE_CONE);
  // The helper is given the affector itself, not the pointer, so null must be ruled out before the
  // dereference.
  if (a) SetUpCone(*a, center, radius, angle, length, arcAngle, emitFrom);
  return a;
}

AffectorPtr ParticleNode::AddBoxShapeAffector(const maths::vector3& center, double width, double height,
                                              double depth, int emitFrom) {
  AffectorPtr a = NewAffector(tamrixcore::EA_PARTICLE_BOX);
  if (a) SetUpBox(*a, center, width, height, depth, emitFrom);
  return a;
}

}  // namespace glimmora::render
