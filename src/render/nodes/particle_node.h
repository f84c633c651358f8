#pragma once
// ParticleNode: the node wrapper of a particle emitter, built from a particle description (a JSON
// file of a package, CreateResource) or step by step (CreateEmitter, the affector, curve and
// parameter operations, SetTexture, PushMaterialPathMetadata, SetUp). Its engine node is the
// emitter, made later than the wrapper: construction makes no node. A CPU emitter (emittertype 1)
// is simulated by the engine and varied by its particle modifier; a GPU emitter (emittertype 2)
// moves its particles in the shader from the description's uniforms.
//
// Pending uniform values (`parameters`) only grow: each set-up applies every pair ever added. The
// global offset and scale are stored and applied by every set-up, and at once when the render
// exists; the global rotation is not stored.
//
// Textures are bound at the material slot "TEXTURE_DIFFUSE" for slot offset 0 and
// "TEXTURE_DIFFUSE<n>" for offset n (the material system's slots are names, not numbers).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/particles/affector_setup.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/particles/gpu_emitter.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/render_node.h"
#include "value/value.h"

namespace glimmora::render {

class ModelNode;

class ParticleNode : public RenderNode {
 public:
  static constexpr const char* kFixedMaterial = "comm:documents/editor_shaders/3d/oldparticle.material";
  // The material of the model a mesh affector reads its meshes from.
  static constexpr const char* kEmitterMeshMaterial =
      "comm:documents/material/lightingonlywithoutdepth.material";

  struct TextureRecord {
    int slot;
    std::string path;
  };
  struct PassRecord {
    value::Value type;
    std::vector<std::int64_t> textureIndex;  // positions in `textures`, from 1
    value::TablePtr parameters;
    std::vector<std::string> vertexParts, fragmentParts;
  };

  // Registers its slots in the engine given, makes its emitter in that engine's default scene and
  // reads descriptions through its file service.
  explicit ParticleNode(tamrixcore::Engine& engine);

  // Fields the emitter's set-up fills (see the class comment).
  maths::vector3 globaloffset{0.0f}, globalscale{1.0f};
  int globaloffsetslot = 0, globalscaleslot = 0, globalrotationslot = 0;
  int EMITTER_METHODD = 0, TRANSFORM_METHODD = 0, UV_METHODD = 0, _SRC_DST_BLEND_FACTOR = 0, _DEPTH_TEST = 0;
  std::vector<std::pair<int, value::Value>> parameters;
  std::vector<TextureRecord> textures;
  std::vector<PassRecord> passes;
  tamrixcore::NodePtr emitter;  // the same node as `node`, once made
  tamrixcore::ModifierPtr particlemodifier;
  tamrixcore::MaterialPtr materialEntity;
  int emittertype = 0;
  std::string nodeId, sceneId;
  // The model of the last mesh affector read (neither shown, queued nor attached to the emitter).
  std::shared_ptr<ModelNode> emitter_mesh;

  // Building.
  void CreateResource(const std::string& path);
  void CreateEmitter(const std::string& type);
  void SetSpwanAndLifeType(const std::optional<std::string>& spawn, const std::optional<std::string>& life);
  void SetGlobalOffset(const maths::vector3& offset);
  void SetGlobalScale(const maths::vector3& scale);
  void SetGlobalRotation(const maths::Matrix44& rotation);

  // Running (each does nothing without an emitter).
  void Update(double span);
  virtual void AsyncUpdate(double span) { Update(span); }
  void Start();
  void Stop();
  void Enable();
  void Disable();
  void Reset();
  bool HasEmitter() const { return !IsGone(emitter); }
  tamrixcore::CPUEmitterPtr CpuEmitter() const;
  tamrixcore::GPUEmitterPtr GpuEmitter() const;

  // Affectors (particle_node_affectors.cpp): each answers the new affector, or null without a CPU
  // emitter (GPU emitters keep their affectors too).
  tamrixcore::AffectorPtr AddGeneralAffector(int kind, int dataType, const maths::vector4& min,
                                             const maths::vector4& max);
  tamrixcore::AffectorPtr AddAnimationAffector(const tamrixcore::AnimationSettings& settings);
  tamrixcore::AffectorPtr AddSphereShapeAffector(const maths::vector3& center, double radius, bool fromShell);
  tamrixcore::AffectorPtr AddConeShapeAffector(const maths::vector3& center, double radius, double angle,
                                               double length, double arcAngle, int emitFrom);
  tamrixcore::AffectorPtr AddBoxShapeAffector(const maths::vector3& center, double width, double height,
                                              double depth, int emitFrom);
  tamrixcore::AffectorPtr AddCircleShapeAffector(const maths::vector3& center, double radius, bool fromShell);
  tamrixcore::AffectorPtr AddHemiSphereShapeAffector(const maths::vector3& center, double radius,
                                                     bool fromShell);

  // Curves, gradient and parameters by name (particle_node_curves.cpp); without a modifier or a
  // constant for the name they do nothing and answer 0, except as noted.
  void AddCurve(const std::string& param);
  void RemoveCurve(const std::string& param);
  void AddCurvePoint(const std::string& param, const std::string& leftMode, double leftTangent,
                     const std::string& rightMode, double rightTangent, const maths::vector2& point);
  void RemoveCurvePoint(const std::string& param, int index);
  int GetCurvePointCount(const std::string& param) const;
  int GetCurveLeftTangentMode(const std::string& param, int index) const;
  int GetCurveRightTangentMode(const std::string& param, int index) const;
  void SetCurveLeftTangentMode(const std::string& param, int index, const std::string& mode);
  void SetCurveRightTangentMode(const std::string& param, int index, const std::string& mode);
  double GetCurveLeftTangentValue(const std::string& param, int index) const;
  double GetCurveRightTangentValue(const std::string& param, int index) const;
  void SetCurveLeftTangentValue(const std::string& param, int index, double tangent);
  void SetCurveRightTangentValue(const std::string& param, int index, double tangent);
  maths::vector2 GetCurvePosition(const std::string& param, int index) const;
  void SetCurvePointOffset(const std::string& param, int index, double offset);
  void SetCurvePointValue(const std::string& param, int index, double value);
  int GetCurvePointIndex(const std::string& param, double offset) const;
  double Interpolate(const std::string& param, double offset) const;
  void AddColorGradient();
  void RemoveColorGradient();
  void AddColorPoint(double offset, const maths::vector3& color);
  int GetColorPointCount() const;
  maths::vector3 GetColorPoint(int index) const;
  double GetColorOffset(int index) const;
  void RemoveColorPoint(int index);
  maths::vector3 InterpolateColor(double offset) const;
  void SetBaseParam(const std::string& param, std::optional<double> value);
  double GetBaseParam(const std::string& param) const;  // -1 outside the table
  void SetRandomParam(const std::string& param, std::optional<double> amount);
  double GetRandomParam(const std::string& param) const;  // 0.0 outside the table
  void SetRandomBetween(const std::string& param, double min, double max);
  void SetParamMultipiler(const std::string& param, std::optional<double> multiplier);
  void ResetParamMultipiler();
  void SetGravity(const maths::vector3& gravity);

  // Material and uniforms (particle_node_material.cpp).
  void SetParameter(int slot, const value::Value& value);
  void SetUp();
  std::vector<std::int64_t> SetTexture(const std::string& path);
  void PushMaterialPathMetadata(const std::string& materialPath,
                                const std::vector<std::int64_t>& textureIndex, const std::string& folder);
  void PushMaterialMetadata(const std::string& materialText, const std::vector<std::int64_t>& textureIndex,
                            const std::string& folder);
  void PushTextureMetadata(int slot, const std::string& path);
  static std::string SetShaderParts(const std::vector<std::string>& vertexParts,
                                    const std::vector<std::string>& fragmentParts,
                                    const std::optional<std::string>& alphaMode = std::nullopt,
                                    const std::optional<std::string>& drawMode = std::nullopt);

  // The slot of a texture offset (see the class comment).
  int DiffuseSlot(int offset) const;

 protected:
  // Reading a description (particle_description.cpp, particle_affector_reader.cpp).
  void ReadAffector(const value::TablePtr& entry, const std::string& folder);
  void ReadMeshAffector(const tamrixcore::AffectorPtr& affector, const value::TablePtr& entry,
                        const std::string& folder);
  void ReadCpuPassParameters(const value::TablePtr& parameters);
  void ReadGpuPassParameters(const value::TablePtr& parameters);
  void SetUpPassMaterials(const std::string& folder, const value::Value& alphaMode);
  void ReadData(const value::TablePtr& data, const std::string& folder);

 private:
  int Slot(tamrixcore::ParameterSlotKind kind, std::string_view name) const;
  void AdoptEmitter(const tamrixcore::NodePtr& made, int type);
  void AttachMaterial(const tamrixcore::MetadataPtr& source, const std::vector<std::int64_t>& textureIndex,
                      const std::string& folder);
  tamrixcore::AffectorPtr NewAffector(int kind);
  tamrixcore::ParticleModifier* Modifier() const { return particlemodifier.get(); }

  tamrixcore::Engine& engine_;
};

}  // namespace glimmora::render
