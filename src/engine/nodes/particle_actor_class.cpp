// The particle actor's class record, its operations by name, its shader slots and bundle hooks.
#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "engine/layer/installation_steps.h"
#include "engine/nodes/particle_actor.h"
#include "engine/nodes/particle_actor_bindings.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/string_to_uint64.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/value_convert.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::engine {

using value::Value;
using value::Values;
namespace tc = tamrixcore;

namespace {

// Sets no refusal wording, so operations added through this helper keep the builder's own message,
// unlike those in particle_actor_bindings.cpp.
value::ClassBuilder<ParticleActor> Operations(value::ClassTable& classes, const value::ClassPtr& cls) {
  return value::ClassBuilder<ParticleActor>(classes, cls);
}

void RunningOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  auto operations = Operations(classes, cls);
  // A missing time step counts as 0.0, so a script may call Update with no argument.
  operations.Method("Update", [](ParticleActor& p, std::optional<double> t) { p.Update(t.value_or(0.0)); })
      .Method("Start", &ParticleActor::Start)
      .Method("Stop", &ParticleActor::Stop)
      .Method("Reset", &ParticleActor::Reset)
      .Method("CreateResource", &ParticleActor::CreateResource)
      .Method("GetNativeNode", [](ParticleActor& p) { return p.rawget("node"); })
      .Method("GetBillboardRender", &ParticleActor::GetBillboardRender)
      .Method("GetMeshRender", &ParticleActor::GetMeshRender)
      .Method("GetMeshTemplateNode", &ParticleActor::GetMeshTemplateNode);
  // The empty bodies give the three hook names an answer on this class: calling them succeeds and
  // changes nothing.
  for (const char* hook : {"OnSerializeStarted", "OnSerializeFinished", "OnDeserializeFinished"})
    operations.Method(hook, [](ParticleActor&) {});
}

void EditingOperations(value::ClassTable& classes, const value::ClassPtr& cls) {
  Operations(classes, cls)
      .Method("EnableAffector", &ParticleActor::EnableAffector)
      .Method("DisableAffector", &ParticleActor::DisableAffector)
      .Method("GetCurveRange", &ParticleActor::GetCurveRange)
      .Method("AddCurve", &ParticleActor::AddCurve)
      .Method("RemoveCurve", &ParticleActor::RemoveCurve)
      .Method("AddCurvePoint", &ParticleActor::AddCurvePoint)
      .Method("SetGravity", &ParticleActor::SetGravity)
      .Method("DeleteUserscript", [](ParticleActor& p, const Value& script) {
        // This is the table that AddUserscript fills, keyed by "Userscript_" and the file's stem.
        // It does not exist until a script has been added, and then there is nothing to delete.
        value::TablePtr scripts = p.rawget("ScriptComponents").asTable();
        if (!scripts) return;
        // Keys are collected first and cleared afterwards, because changing the table while
        // walking it could upset the iteration. The match is by value, so a script stored under
        // two keys loses both entries.
        std::vector<Value> keys;
        for (const auto& [key, value] : *scripts)
          if (value == script) keys.push_back(key);
        for (const Value& key : keys) scripts->set(key, Value());
      });
}

// Builds the ParticleNode record on top of ActorNode's. The constructor operation, the stored
// member and the five groups of operations all go into the same record, which is returned once
// complete.
value::ClassPtr MakeParticleNodeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineClass<ParticleActor>(core::ActorNode::Class(classes), "ParticleNode");
  Operations(classes, cls).Method("new", [](ParticleActor& self, const Value& scene) {
    self.Initialize(scene.asHandleOf<tc::Scene>());
  });
  // Makes `node` a stored member of the class, so a saved particle node carries its engine node.
  core::MemberRegister(cls, "node");
  RunningOperations(classes, cls);
  EditingOperations(classes, cls);
  DefineParticleSetUpOperations(classes, cls);
  DefineParticleAffectorOperations(classes, cls);
  DefineParticlePlacementOperations(classes, cls);
  return cls;
}

// The shader slots of the particle shaders, in their order.
void RegisterParticleSlots(tc::Engine& engine) {
  // Slots are created in list order, six INTERNAL ones and then three UNIFORM ones. A name
  // inserted in the middle would change the order of those after it.
  auto& materials = engine.GetMaterialSystem();
  for (const char* name : {"COLOR_ALPHA", "EMITTER_AGE", "PARTICLE_COLOR", "PARTICLE_OFFEET",
                           "PARTICLE_SPEED", "PARTICLE_STRETCH"})
    materials.NewParameterSlot(tc::INTERNAL, name);
  for (const char* name :
       {"PARTICLE_GLOBAL_OFFSET", "PARTICLE_GLOBAL_SCALE", "PARTICLE_GLOBAL_ROTATION_MATRIX"})
    materials.NewParameterSlot(tc::UNIFORM, name);
}

// "ParticleNode": the children of every attribute whose key holds "ChildNodes", then the node is
// listed among the read nodes.
void FillStoredActor(const Value& object, const Value& attributes, const Value& nodes) {
  // An object that is not a particle actor is neither given children nor listed.
  auto actor = std::dynamic_pointer_cast<ParticleActor>(object.asTable());
  if (!actor) return;
  if (const value::Table* map = attributes.tablePointer())
    for (const auto& [key, value] : *map) {
      const std::string* name = key.asString();
      const value::Table* children = value.tablePointer();
      // The key needs only to contain the word, so "ChildNodes" and "OldChildNodes" both count.
      // Entries with a non-text key or a value that is not a table are passed over.
      if (!name || name->find("ChildNodes") == std::string::npos || !children) continue;
      for (const auto& [childKey, child] : *children) actor->AttachNode(child);
    }
  // Listing comes after the children are attached and does not depend on the attributes: an actor
  // stored without an attribute table is still listed.
  if (value::TablePtr list = nodes.asTable()) list->push(object);
}

}  // namespace

// Hands over the function that makes the class, not a finished class.
void DescribeParticleActorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<ParticleActor>(&MakeParticleNodeClass);
}

// The record is looked up in the table passed in, not in a global, so each class table answers
// with its own ParticleNode.
const value::ClassPtr& ParticleActor::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<ParticleActor>();
}

std::shared_ptr<ParticleActor> ParticleActor::Make(const value::ClassTable& classes,
                                                   const tc::ScenePtr& scene) {
  // A null scene is passed as an empty Value, the same form a script gives by leaving the scene
  // out, and not as a handle around a null pointer.
  return core::ConstructAs<ParticleActor>(Class(classes), {scene ? Value(scene) : Value()});
}

// Restores a stored emitter: each text-keyed attribute is set by name through the class table,
// except "Layer", which needs its own reading of a 64-bit mask.
void FillStoredEmitter(const value::ClassTable& classes, const Value& object, const Value& attributes) {
  auto emitter = object.asHandleOf<tc::CPUEmitter>();
  const value::Table* map = attributes.tablePointer();
  if (!emitter || !map) return;
  for (const auto& [key, value] : *map) {
    const std::string* name = key.asString();
    if (!name) continue;
    if (*name != "Layer") {
      classes.Set(*emitter, *name, value);
      continue;
    }
    const std::string* text = value.asString();
    if (text) {
      // The text form can hold masks beyond the signed range: "9223372036854775808" is bit 63
      // alone and does not fit an int64. Text that does not parse falls through to the integer
      // attempt below.
      if (const std::optional<std::uint64_t> layer = corelib::ConvertStringToUInt64(*text)) {
        emitter->SetLayer(*layer);
        continue;
      }
    }
    // The cast keeps the bit pattern, so a stored -1 becomes 18446744073709551615, with all 64
    // bits set. A value that is neither readable text nor an integer leaves the layer unchanged.
    if (const std::optional<std::int64_t> layer = value.asInteger())
      emitter->SetLayer(static_cast<std::uint64_t>(*layer));
  }
}

void InstallParticleActor(runtime::Runtime& runtime) {
  // An engine reset forgets the slots; every load of the module registers them.
  RegisterParticleSlots(runtime.Get<tc::Engine>());
  // The hooks and factories below capture this reference and outlive the call, so the class table
  // must live as long as they can be called.
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  DescribeParticleActorClass(classes);
  // The bundle system keeps the hooks; it refuses a second hook for a type name.
  auto& system = runtime.Get<core::bundle::BundleSystem>();
  // This function runs on every load of the module, so the hook is looked up first and added only
  // when it is absent.
  if (!system.FindMemberFiller("CPUEmitter"))
    system.OnDeserialize("CPUEmitter",
                         [&classes](const Value& object, const Value& attributes, const Value&) {
                           FillStoredEmitter(classes, object, attributes);
                         });
  if (!system.FindMemberFiller("ParticleNode")) system.OnDeserialize("ParticleNode", FillStoredActor);
  // Replaced on each install, which does no harm since it is a plain assignment. The cast to Table
  // makes the actor travel as a script table.
  SceneNodeClasses(runtime).particle = [&classes](const ScenePtr& scene) {
    return Value(std::static_pointer_cast<value::Table>(ParticleActor::Make(classes, scene)));
  };
  // The class is looked up when the member is read, not at install time.
  LayerModuleMembers(runtime).ParticleNode = [&classes] { return Value(ParticleActor::Class(classes)); };
}

}  // namespace glimmora::engine
