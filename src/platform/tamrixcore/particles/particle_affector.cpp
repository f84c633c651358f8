/*
 * Checks and stores the values that tell an emitter how to make its particles; nothing is drawn or
 * moved here. The four range setters share FillRange, and the reals they and the other setters
 * take pass through FiniteOrZero, with the setter's name as the label in the log. Lengths, angles
 * and tile counts are then clamped, so a reader finds them within their bounds. AddMesh copies
 * positions out of the vertex stream, so later reads need only the affector.
 */
#include "platform/tamrixcore/particles/particle_affector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& ParticleAffector::Type() {
  static const value::NativeTypePtr record = MakeEngineType("ParticleAffector", nullptr);
  return *record;
}

// The test is made on the double, before it is narrowed to float. A bad value costs a log entry
// and becomes 0; the caller is not told otherwise.
float FiniteOrZero(double value, const char* what) {
  if (std::isfinite(value)) return static_cast<float>(value);
  corelib::LogError(std::string("ParticleAffector.") + what + ": " + std::to_string(value) +
                    " is not a finite number; 0 is taken");
  return 0.0f;
}

namespace {

// Components are judged one by one: (1, NaN, 3, 4) becomes (1, 0, 3, 4) with one log entry.
maths::vector4 Finite(const maths::vector4& v, const char* what) {
  return {FiniteOrZero(v.x, what), FiniteOrZero(v.y, what), FiniteOrZero(v.z, what), FiniteOrZero(v.w, what)};
}

// The data type is checked before anything is written, so a refused call leaves the earlier range
// and its set flag as they were. All four components are stored whatever the data type, and min
// and max are not put in order.
bool FillRange(ParticleRange& range, int dataType, const maths::vector4& min, const maths::vector4& max,
               const char* what) {
  if (dataType < DST_VECTOR1 || dataType > DST_VECTOR4) {
    corelib::LogError(std::string("ParticleAffector.") + what + ": data type " + std::to_string(dataType) +
                      " is not 0 to 3");
    return false;
  }
  range.dataType = static_cast<DataSizeType>(dataType);
  range.min = Finite(min, what);
  range.max = Finite(max, what);
  range.set = true;
  return true;
}

float NonNegative(double value, const char* what) {
  return std::max(0.0f, FiniteOrZero(value, what));
}

}  // namespace

bool ParticleAffector::SetRange(int dataType, const maths::vector4& min, const maths::vector4& max) {
  return FillRange(range_, dataType, min, max, "SetRange");
}
bool ParticleAffector::SetRow(int dataType, const maths::vector4& min, const maths::vector4& max) {
  return FillRange(row_, dataType, min, max, "SetRow");
}
bool ParticleAffector::SetConstantFrame(int dataType, const maths::vector4& min, const maths::vector4& max) {
  return FillRange(constantFrame_, dataType, min, max, "SetConstantFrame");
}
bool ParticleAffector::SetStartFrame(int dataType, const maths::vector4& min, const maths::vector4& max) {
  return FillRange(startFrame_, dataType, min, max, "SetStartFrame");
}

void ParticleAffector::SetTiles(const maths::vector2& tiles) {
  // A sheet has at least one tile each way; a thousand each way is far beyond any sheet.
  tiles_ = {std::clamp(std::floor(FiniteOrZero(tiles.x, "SetTiles")), 1.0f, 1000.0f),
            std::clamp(std::floor(FiniteOrZero(tiles.y, "SetTiles")), 1.0f, 1000.0f)};
  hasTiles_ = true;
}

void ParticleAffector::SetCycles(double cycles) {
  cycles_ = NonNegative(cycles, "SetCycles");
}
void ParticleAffector::SetCenter(const maths::vector3& c) {
  center_ = {FiniteOrZero(c.x, "SetCenter"), FiniteOrZero(c.y, "SetCenter"), FiniteOrZero(c.z, "SetCenter")};
}
void ParticleAffector::SetRadius(double radius) {
  radius_ = NonNegative(radius, "SetRadius");
}
void ParticleAffector::SetLength(double length) {
  length_ = NonNegative(length, "SetLength");
}
// Angles stop at the limits and do not wrap round: 190 becomes 180, and in SetArcAngle 370 becomes
// 360, not 10.
void ParticleAffector::SetAngle(double degrees) {
  angle_ = std::clamp(FiniteOrZero(degrees, "SetAngle"), 0.0f, 180.0f);
}
void ParticleAffector::SetArcAngle(double degrees) {
  arcAngle_ = std::clamp(FiniteOrZero(degrees, "SetArcAngle"), 0.0f, 360.0f);
}
void ParticleAffector::SetWidth(double width) {
  size_.x = NonNegative(width, "SetWidth");
}
void ParticleAffector::SetHeight(double height) {
  size_.y = NonNegative(height, "SetHeight");
}
void ParticleAffector::SetDepth(double depth) {
  size_.z = NonNegative(depth, "SetDepth");
}

// Points are appended, so a second mesh adds its vertices to those of the first. A refused mesh
// adds none.
bool ParticleAffector::AddMesh(const VertexStreamPtr& vertices, const IndicesStreamPtr& indices) {
  const VertexStream::Attribute* positions = vertices ? vertices->Find(ATTRIBUTE_POSITION) : nullptr;
  if (!positions || positions->components < 3) {
    corelib::LogError("ParticleAffector.AddMesh: the mesh has no positions");
    return false;
  }
  (void)indices;  // particles start at the mesh's vertices
  // The data is interleaved by component count: with 4 components, vertex 2 starts at real 8 and
  // gives reals 8, 9 and 10; the fourth is passed over.
  for (std::size_t v = 0; v < positions->vertexCount(); ++v) {
    const float* p = &positions->data[v * positions->components];
    meshPoints_.emplace_back(p[0], p[1], p[2]);
  }
  return true;
}

}  // namespace glimmora::tamrixcore
