#pragma once
// ParticleAffector: one building block of a CPU emitter, made by the emitter for a kind
// (particle_constants.h). A range affector gives each new particle a value drawn between its
// minimum and maximum; the animation affector holds the frame sheet; the shape affectors (kinds 22
// to 27) say where particles start and in which direction they leave. An affector is switched on
// and off, never removed.
#include <cstdint>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/particles/particle_constants.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

// A range of one to four reals (the data type says how many are used).
struct ParticleRange {
  DataSizeType dataType = DST_VECTOR1;
  maths::vector4 min{0.0f}, max{0.0f};
  bool set = false;
};

class ParticleAffector : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ParticleAffector(int kind = EA_PARTICLE_DENSITY) : kind_(kind) {}
  int GetKind() const { return kind_; }
  bool isEnabled() const { return enabled_; }
  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool isShape() const { return kind_ >= EA_PARTICLE_SPHERE && kind_ <= EA_PARTICLE_MESH; }

  // Range values: reals that are not finite are logged and taken as 0; a data type outside 0..3 is
  // refused.
  bool SetRange(int dataType, const maths::vector4& min, const maths::vector4& max);
  const ParticleRange& GetRange() const { return range_; }

  // The frame-sheet animation (kind 21).
  void SetTiles(const maths::vector2& tiles);
  maths::vector2 AnimationTiles() const { return tiles_; }
  bool HasTiles() const { return hasTiles_; }
  void SetMode(int mode) { mode_ = mode; }
  int GetMode() const { return mode_; }
  void SetCycles(double cycles);
  double GetCycles() const { return cycles_; }
  bool SetRow(int dataType, const maths::vector4& min, const maths::vector4& max);
  bool SetConstantFrame(int dataType, const maths::vector4& min, const maths::vector4& max);
  bool SetStartFrame(int dataType, const maths::vector4& min, const maths::vector4& max);
  const ParticleRange& GetRow() const { return row_; }
  const ParticleRange& GetConstantFrame() const { return constantFrame_; }
  const ParticleRange& GetStartFrame() const { return startFrame_; }

  // Start shapes. Lengths are clamped at 0; angles are in degrees.
  void SetCenter(const maths::vector3& center);
  void SetRadius(double radius);
  void SetEmitterFromShell(bool shell) { fromMode_ = shell ? EFM_SHELL : EFM_VOLUME; }
  void SetLength(double length);
  void SetAngle(double degrees);
  void SetArcAngle(double degrees);
  void SetWidth(double width);
  void SetHeight(double height);
  void SetDepth(double depth);
  // The cone's emit-from mode, and the box's and circle's (two operations of the engine).
  void SetEmitterFromMode(int mode) { fromMode_ = mode; }
  void SetEmiterFromMode(int mode) { fromMode_ = mode; }
  // A mesh to emit from (kind 27): its positions, in the mesh's own space, are taken at once.
  bool AddMesh(const VertexStreamPtr& vertices, const IndicesStreamPtr& indices);

  const maths::vector3& GetCenter() const { return center_; }
  float GetRadius() const { return radius_; }
  float GetLength() const { return length_; }
  float GetAngle() const { return angle_; }
  float GetArcAngle() const { return arcAngle_; }
  maths::vector3 GetSize() const { return size_; }
  int GetEmitFromMode() const { return fromMode_; }
  const std::vector<maths::vector3>& MeshPoints() const { return meshPoints_; }

 private:
  int kind_;
  bool enabled_ = true;
  ParticleRange range_, row_, constantFrame_, startFrame_;
  maths::vector2 tiles_{1.0f, 1.0f};
  bool hasTiles_ = false;
  int mode_ = 0;
  double cycles_ = 1.0;
  maths::vector3 center_{0.0f};
  float radius_ = 0.0f, length_ = 0.0f, angle_ = 0.0f, arcAngle_ = 360.0f;
  maths::vector3 size_{0.0f};
  int fromMode_ = EFM_VOLUME;
  std::vector<maths::vector3> meshPoints_;
};

using AffectorPtr = std::shared_ptr<ParticleAffector>;

// A real that is finite, or 0 (logged under `what`).
float FiniteOrZero(double value, const char* what);

}  // namespace glimmora::tamrixcore
