// Start shapes: where a new particle starts and the direction it leaves in. Shapes lie about their
// centre; the cone opens along +y with its base in the xz plane, the circle lies in the xy plane
// (facing a camera that looks along -z) and sends particles outwards, the hemisphere is the upper
// (+y) half. A cone emits from its volume (up to its length), its rim (shell) or its base disc. Without a
// shape particles start at the origin and leave along +y.
#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/particles/emitter_settings.h"

namespace glimmora::tamrixcore {
namespace {

constexpr float kTau = 6.2831853f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

maths::vector3 UnitSphere(ParticleRandom& rnd) {
  const float z = rnd.Between(-1.0f, 1.0f), phi = rnd.Between(0.0f, kTau);
  const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {s * std::cos(phi), z, s * std::sin(phi)};
}

// A radius for a point of a disc or ball: the shell's edge, or spread evenly over the inside.
float RadiusWithin(float radius, bool shell, float power, ParticleRandom& rnd) {
  return shell ? radius : radius * std::pow(rnd.Unit(), 1.0f / power);
}

void Sphere(const ParticleAffector& a, bool upper, ParticleRandom& rnd, maths::vector3& pos,
            maths::vector3& dir) {
  dir = UnitSphere(rnd);
  if (upper) dir.y = std::abs(dir.y);
  pos = a.GetCenter() + dir * RadiusWithin(a.GetRadius(), a.GetEmitFromMode() == EFM_SHELL, 3.0f, rnd);
}

void Circle(const ParticleAffector& a, ParticleRandom& rnd, maths::vector3& pos, maths::vector3& dir) {
  const float phi = rnd.Between(0.0f, kTau);
  dir = {std::cos(phi), std::sin(phi), 0.0f};
  pos = a.GetCenter() + dir * RadiusWithin(a.GetRadius(), a.GetEmitFromMode() == EFM_SHELL, 2.0f, rnd);
}

void Cone(const ParticleAffector& a, ParticleRandom& rnd, maths::vector3& pos, maths::vector3& dir) {
  const float phi = rnd.Between(0.0f, a.GetArcAngle() * kDegrees);
  const float fraction = a.GetEmitFromMode() == EFM_SHELL ? 1.0f : std::sqrt(rnd.Unit());
  const maths::vector3 radial(std::cos(phi), 0.0f, std::sin(phi));
  const float tilt = a.GetAngle() * kDegrees * fraction;
  dir = radial * std::sin(tilt) + maths::vector3(0, 1, 0) * std::cos(tilt);
  pos = a.GetCenter() + radial * (a.GetRadius() * fraction);
  if (a.GetEmitFromMode() == EFM_VOLUME) pos += dir * (a.GetLength() * rnd.Unit());
}

void Box(const ParticleAffector& a, ParticleRandom& rnd, maths::vector3& pos, maths::vector3& dir) {
  const maths::vector3 half = a.GetSize() * 0.5f;
  maths::vector3 p(rnd.Between(-half.x, half.x), rnd.Between(-half.y, half.y), rnd.Between(-half.z, half.z));
  if (a.GetEmitFromMode() == EFM_SHELL) {
    const int face = static_cast<int>(rnd.Unit() * 6.0f) % 6;
    p[face / 2] = face % 2 ? half[face / 2] : -half[face / 2];
  }
  pos = a.GetCenter() + p;
  dir = {0, 1, 0};
}

void Mesh(const ParticleAffector& a, ParticleRandom& rnd, maths::vector3& pos, maths::vector3& dir) {
  const auto& points = a.MeshPoints();
  const std::size_t i =
      points.empty() ? 0 : std::min(points.size() - 1, static_cast<std::size_t>(rnd.Unit() * points.size()));
  pos = a.GetCenter() + (points.empty() ? maths::vector3(0.0f) : points[i]);
  dir = {0, 1, 0};
}

}  // namespace

void SampleStartShape(const ParticleAffector* shape, ParticleRandom& rnd, maths::vector3& pos,
                      maths::vector3& dir) {
  pos = maths::vector3(0.0f);
  dir = {0, 1, 0};
  if (!shape) return;
  switch (shape->GetKind()) {
    case EA_PARTICLE_SPHERE:
      return Sphere(*shape, false, rnd, pos, dir);
    case EA_PARTICLE_HEMISPHERE:
      return Sphere(*shape, true, rnd, pos, dir);
    case EA_PARTICLE_CIRCLE:
      return Circle(*shape, rnd, pos, dir);
    case EA_PARTICLE_CONE:
      return Cone(*shape, rnd, pos, dir);
    case EA_PARTICLE_BOX:
      return Box(*shape, rnd, pos, dir);
    default:
      return Mesh(*shape, rnd, pos, dir);
  }
}

}  // namespace glimmora::tamrixcore
