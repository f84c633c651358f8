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
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::engine {

using value::Arg;
using value::Value;
using value::Values;
namespace tc = tamrixcore;

namespace {

template <class F>
void Op(const value::ClassPtr& cls, const char* name, F body) {
  cls->def(name, [body](const Values& args) -> Values {
    auto self = std::dynamic_pointer_cast<ParticleActor>(Arg(args, 0).asTable());
    return self ? body(*self, args) : Values{};
  });
}

int Code(const Values& args, std::size_t at) {
  return static_cast<int>(Arg(args, at).asInteger().value_or(-1));
}

void RunningOperations(const value::ClassPtr& cls) {
  Op(cls, "Update", [](ParticleActor& p, const Values& a) -> Values {
    p.Update(Arg(a, 1).asNumber().value_or(0.0));
    return {};
  });
  Op(cls, "Start", [](ParticleActor& p, const Values&) -> Values { return p.Start(), Values{}; });
  Op(cls, "Stop", [](ParticleActor& p, const Values&) -> Values { return p.Stop(), Values{}; });
  Op(cls, "Reset", [](ParticleActor& p, const Values&) -> Values { return p.Reset(), Values{}; });
  Op(cls, "CreateResource",
     [](ParticleActor& p, const Values&) -> Values { return {value::Bool(p.CreateResource())}; });
  Op(cls, "GetNativeNode", [](ParticleActor& p, const Values&) -> Values { return {p.rawget("node")}; });
  Op(cls, "GetBillboardRender", [](ParticleActor& p, const Values&) -> Values {
    tc::RenderPtr r = p.GetBillboardRender();
    return {r ? Value(r) : Value()};
  });
  Op(cls, "GetMeshRender", [](ParticleActor& p, const Values&) -> Values {
    tc::RenderPtr r = p.GetMeshRender();
    return {r ? Value(r) : Value()};
  });
  Op(cls, "GetMeshTemplateNode", [](ParticleActor& p, const Values&) -> Values {
    tc::NodePtr n = p.GetMeshTemplateNode();
    return {n ? Value(n) : Value()};
  });
  for (const char* hook : {"OnSerializeStarted", "OnSerializeFinished", "OnDeserializeFinished"})
    Op(cls, hook, [](ParticleActor&, const Values&) -> Values { return {}; });
}

void EditingOperations(const value::ClassPtr& cls) {
  Op(cls, "EnableAffector",
     [](ParticleActor& p, const Values& a) -> Values { return p.EnableAffector(Code(a, 1)), Values{}; });
  Op(cls, "DisableAffector",
     [](ParticleActor& p, const Values& a) -> Values { return p.DisableAffector(Code(a, 1)), Values{}; });
  Op(cls, "GetCurveRange", [](ParticleActor& p, const Values& a) -> Values {
    std::optional<maths::vector2> range = p.GetCurveRange(Code(a, 1));
    return {range ? Value(*range) : Value()};
  });
  Op(cls, "AddCurve",
     [](ParticleActor& p, const Values& a) -> Values { return p.AddCurve(Code(a, 1)), Values{}; });
  Op(cls, "RemoveCurve",
     [](ParticleActor& p, const Values& a) -> Values { return p.RemoveCurve(Code(a, 1)), Values{}; });
  Op(cls, "AddCurvePoint", [](ParticleActor& p, const Values& a) -> Values {
    const auto* point = Arg(a, 6).as<maths::vector2>();
    if (point)
      p.AddCurvePoint(Code(a, 1), Code(a, 2), Arg(a, 3).asNumber().value_or(0.0), Code(a, 4),
                      Arg(a, 5).asNumber().value_or(0.0), *point);
    return {};
  });
  Op(cls, "SetGravity", [](ParticleActor& p, const Values& a) -> Values {
    if (const auto* g = Arg(a, 1).as<maths::vector3>()) p.SetGravity(*g);
    return {};
  });
  Op(cls, "DeleteUserscript", [](ParticleActor& p, const Values& a) -> Values {
    value::TablePtr scripts = p.rawget("ScriptComponents").asTable();
    if (!scripts) return {};
    std::vector<Value> keys;
    for (const auto& [key, value] : *scripts)
      if (value == Arg(a, 1)) keys.push_back(key);
    for (const Value& key : keys) scripts->set(key, Value());
    return {};
  });
}

value::ClassPtr MakeParticleNodeClass() {
  value::ClassPtr cls = core::DefineClass<ParticleActor>(
      core::ActorNode::Class(), "ParticleNode",
      [](ParticleActor& self, const Values& args) { self.Initialize(Arg(args, 0).asHandleOf<tc::Scene>()); });
  core::MemberRegister(cls, "node");
  RunningOperations(cls);
  EditingOperations(cls);
  DefineParticleSetUpOperations(cls);
  DefineParticleAffectorOperations(cls);
  DefineParticlePlacementOperations(cls);
  return cls;
}

// The shader slots of the particle shaders, in their order.
void RegisterParticleSlots() {
  auto& materials = runtime::Current().Get<tc::Engine>().GetMaterialSystem();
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
  auto actor = std::dynamic_pointer_cast<ParticleActor>(object.asTable());
  if (!actor) return;
  if (const value::Table* map = attributes.tablePointer())
    for (const auto& [key, value] : *map) {
      const std::string* name = key.asString();
      const value::Table* children = value.tablePointer();
      if (!name || name->find("ChildNodes") == std::string::npos || !children) continue;
      for (const auto& [childKey, child] : *children) actor->AttachNode(child);
    }
  if (value::TablePtr list = nodes.asTable()) list->push(object);
}

}  // namespace

const value::ClassPtr& ParticleActor::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] { return MakeParticleNodeClass(); });
}

std::shared_ptr<ParticleActor> ParticleActor::Make(const tc::ScenePtr& scene) {
  return core::ConstructAs<ParticleActor>(Class(), {scene ? Value(scene) : Value()});
}

void FillStoredEmitter(const Value& object, const Value& attributes, const Value&) {
  auto emitter = object.asHandleOf<tc::CPUEmitter>();
  const value::Table* map = attributes.tablePointer();
  if (!emitter || !map) return;
  for (const auto& [key, value] : *map) {
    const std::string* name = key.asString();
    if (!name) continue;
    if (*name != "Layer") {
      runtime::Current().Get<value::ClassTable>().Set(*emitter, *name, value);
      continue;
    }
    const std::string* text = value.asString();
    std::optional<std::uint64_t> layer = text ? corelib::ConvertStringToUInt64(*text) : std::nullopt;
    if (!layer && value.asInteger()) layer = static_cast<std::uint64_t>(*value.asInteger());
    if (layer) emitter->SetLayer(*layer);
  }
}

void InstallParticleActor() {
  RegisterParticleSlots();  // an engine reset forgets the slots; every load of the module registers them
  ParticleActor::Class();
  // The bundle system keeps the hooks; it refuses a second hook for a type name.
  auto& system = runtime::Current().Get<core::bundle::BundleSystem>();
  if (!system.FindMemberFiller("CPUEmitter")) system.OnDeserialize("CPUEmitter", FillStoredEmitter);
  if (!system.FindMemberFiller("ParticleNode")) system.OnDeserialize("ParticleNode", FillStoredActor);
  SceneNodeClasses().particle = [](const ScenePtr& scene) {
    return Value(std::static_pointer_cast<value::Table>(ParticleActor::Make(scene)));
  };
  LayerModuleMembers().ParticleNode = [] { return Value(ParticleActor::Class()); };
}

}  // namespace glimmora::engine
