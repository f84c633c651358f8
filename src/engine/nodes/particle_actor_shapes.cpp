// The particle actor's animation and start-shape affectors.
#include "engine/nodes/particle_actor.h"

namespace glimmora::engine {

namespace tc = tamrixcore;

namespace {
maths::vector4 One(double v) {
  return maths::vector4(static_cast<float>(v));
}
}  // namespace

void ParticleNode::AddAnimationAffector(const maths::vector2& tiles, double cycles, int mode,
                                        std::optional<double> minRow, std::optional<double> maxRow,
                                        bool constantFrame, std::optional<double> minConstantFrame,
                                        std::optional<double> maxConstantFrame,
                                        std::optional<double> minStartFrame,
                                        std::optional<double> maxStartFrame) {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(tc::EA_PARTICLE_ANIMATION) : nullptr;
  if (!a) return;
  a->SetTiles(tiles);
  a->SetMode(mode);
  a->SetCycles(cycles);
  if (mode != 0 && minRow && maxRow) a->SetRow(0, One(*minRow), One(*maxRow));
  if (constantFrame && minConstantFrame && maxConstantFrame)
    a->SetConstantFrame(0, One(*minConstantFrame), One(*maxConstantFrame));
  if (minStartFrame && maxStartFrame) a->SetStartFrame(0, One(*minStartFrame), One(*maxStartFrame));
  List(tc::EA_PARTICLE_ANIMATION, a);
}

namespace {
tc::AffectorPtr Round(const tc::CPUEmitterPtr& emitter, int code, const maths::vector3& center, double radius,
                      bool shell) {
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(code) : nullptr;
  if (!a) return nullptr;
  a->SetCenter(center);
  a->SetRadius(radius);
  a->SetEmitterFromShell(shell);
  return a;
}
}  // namespace

void ParticleNode::AddSphereAffector(const maths::vector3& center, double radius, bool emitFromShell) {
  List(tc::EA_PARTICLE_SPHERE, Round(Emitter(), tc::EA_PARTICLE_SPHERE, center, radius, emitFromShell));
}

void ParticleNode::AddHeimiSphereAffector(const maths::vector3& center, double radius, bool emitFromShell) {
  List(tc::EA_PARTICLE_HEMISPHERE,
       Round(Emitter(), tc::EA_PARTICLE_HEMISPHERE, center, radius, emitFromShell));
}

// The circle's third argument goes to the emit-from-mode setter: 0 the disc, 1 its rim.
void ParticleNode::AddCircleAffector(const maths::vector3& center, double radius, int emitFrom) {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(tc::EA_PARTICLE_CIRCLE) : nullptr;
  if (!a) return;
  a->SetCenter(center);
  a->SetRadius(radius);
  a->SetEmiterFromMode(emitFrom);
  List(tc::EA_PARTICLE_CIRCLE, a);
}

void ParticleNode::AddConeAffector(const maths::vector3& center, double radius, double angle, double length,
                                   double arcAngle, int emitMode) {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(tc::EA_PARTICLE_CONE) : nullptr;
  if (!a) return;
  a->SetCenter(center);
  a->SetRadius(radius);
  a->SetLength(length);
  a->SetAngle(angle);
  a->SetArcAngle(arcAngle);
  a->SetEmitterFromMode(emitMode);
  List(tc::EA_PARTICLE_CONE, a);
}

void ParticleNode::AddBoxAffector(const maths::vector3& center, double width, double height, double depth,
                                  int emitMode) {
  tc::CPUEmitterPtr emitter = Emitter();
  tc::AffectorPtr a = emitter ? emitter->CreateAffector(tc::EA_PARTICLE_BOX) : nullptr;
  if (!a) return;
  a->SetCenter(center);
  a->SetWidth(width);
  a->SetHeight(height);
  a->SetDepth(depth);
  a->SetEmiterFromMode(emitMode);
  List(tc::EA_PARTICLE_BOX, a);
}

}  // namespace glimmora::engine
