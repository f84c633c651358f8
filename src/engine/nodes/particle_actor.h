#pragma once
// ParticleActor: the engine layer's particle actor (script class "ParticleNode", base ActorNode). It
// owns one CPU emitter and gives it a complete default set-up when made: twelve affectors with the
// cone as the one start shape in force, twelve parameter curves, a white colour gradient and zero
// gravity. CreateResource adds the default material, a bind box and the global offset and scale.
// Editing enables and disables affectors (the affector list only grows) and edits curves and the
// gradient; the emitter simulates and draws.
//
// Fields: node (the emitter, the one registered member), AffectorList (type code -> affector),
// CurveList (parameter code as decimal text -> curve), ScriptComponents, ParticleModifier,
// ParticleRenderer, RenerComponent (the billboard render), TransformComponent.
#include <optional>

#include "core/nodes/actor_node.h"
#include "platform/tamrixcore/particles/affector_setup.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"

namespace glimmora::engine {

class ParticleActor : public core::ActorNode {
 public:
  static constexpr const char* kDefaultMaterial = "comm:documents/material/particle_default.mat";
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  // Constructs a particle node of the scene (a stand-alone emitter without one).
  static std::shared_ptr<ParticleActor> Make(const value::ClassTable& classes,
                                             const tamrixcore::ScenePtr& scene);

  tamrixcore::CPUEmitterPtr Emitter() const;
  tamrixcore::ModifierPtr Modifier() const;
  value::TablePtr AffectorList() const { return rawget("AffectorList").asTable(); }
  value::TablePtr CurveList() const { return rawget("CurveList").asTable(); }

  void Initialize(const tamrixcore::ScenePtr& scene);
  void CreateEmitter(const tamrixcore::ScenePtr& scene);
  void CreateAffector();
  void CreateCurve();
  bool CreateResource();
  // The default material, made material 1 of the billboard render (false without one).
  bool CreateMaterial();
  void SetGlobalParameter();

  // Placing the emitter (each does nothing without an emitter).
  void SetLayer(tamrixcore::LayerMask layer);
  void SetLocalPosition(const maths::vector3& position);
  void SetLocalRotation(const maths::Quaternion& rotation);
  void SetLocalScale(const maths::vector3& scale);

  // Affectors (the adding operations list the affector under its code).
  void AddDensityAffector(double min, double max);
  void AddLifeTimeAffector(double min, double max);
  void AddSpeedAffector(double min, double max);
  void AddSizeAffector(double min, double max);
  void AddColorAffector(const maths::vector4& min, const maths::vector4& max);
  void AddRotationAffector(const maths::vector3& min, const maths::vector3& max);
  void AddDistrubanceAffector(double min, double max);
  void AddAnimationAffector(const tamrixcore::AnimationSettings& settings);
  void AddSphereAffector(const maths::vector3& center, double radius, bool emitFromShell);
  void AddHeimiSphereAffector(const maths::vector3& center, double radius, bool emitFromShell);
  void AddConeAffector(const maths::vector3& center, double radius, double angle, double length,
                       double arcAngle, int emitMode);
  void AddBoxAffector(const maths::vector3& center, double width, double height, double depth, int emitMode);
  void AddCircleAffector(const maths::vector3& center, double radius, int emitFrom);
  void EnableAffector(int code);
  void DisableAffector(int code);
  tamrixcore::AffectorPtr Affector(int code) const;

  // Curves and gradient.
  std::optional<maths::vector2> GetCurveRange(int param) const;
  void AddCurve(int param);
  void RemoveCurve(int param);
  void AddCurvePoint(int param, int leftMode, double leftTangent, int rightMode, double rightTangent,
                     const maths::vector2& point);
  void SetGravity(const maths::vector3& gravity);
  void AddColorGradient();
  void RemoveColorGradient();
  void AddColorPoint(double offset, const maths::vector3& color);
  void RemoveColorPoint(int index);

  // User scripts: the class the script file at `path` yields, made with the unresolved path and
  // listed in ScriptComponents under "Userscript_" and the file's stem (replacing an earlier one of
  // that stem). A file that does not compile adds nothing, silently; errors of the script's class
  // reach the caller. False when nothing was added.
  bool AddUserscript(const std::string& path);
  // The text after the last ':' or '/' up to the last '.'; nothing for a path with neither.
  static std::optional<std::string> UserscriptStem(const std::string& path);

  // Running. Update also initialises the user scripts at the first update (Initialize with no scene
  // object and the actor as the node) and updates them (Update) every time.
  void Update(double timespan);
  void Start();
  void Stop();
  void Reset();

  tamrixcore::RenderPtr GetBillboardRender() const;
  tamrixcore::RenderPtr GetMeshRender() const;
  tamrixcore::NodePtr GetMeshTemplateNode() const;

 private:
  void List(int code, const tamrixcore::AffectorPtr& affector);
  // A new affector of the code on the emitter, listed under its code (null without an emitter).
  tamrixcore::AffectorPtr NewAffector(int code);
  tamrixcore::AffectorPtr Range(int code, int dataType, const maths::vector4& min, const maths::vector4& max);
  void UpdateUserscripts(double timespan);
  bool userscriptsStarted_ = false;
};

// Describes the script class of ParticleActor in the runtime's class table (when its library installs).
void DescribeParticleActorClass(value::ClassTable& classes);

// Registers the class, the nine shader slots and the bundle hooks (once), makes scenes'
// CreateParticleNode answer particle nodes and offers the class as the module's ParticleActor.
void InstallParticleActor(runtime::Runtime& runtime);

// The bundle hook of stored emitters: every attribute is copied onto the native emitter under its
// name; "Layer", stored as decimal text, becomes the 64-bit layer mask. The members are those of the
// class table given (the installed hook's).
void FillStoredEmitter(const value::ClassTable& classes, const value::Value& object,
                       const value::Value& attributes);

}  // namespace glimmora::engine
