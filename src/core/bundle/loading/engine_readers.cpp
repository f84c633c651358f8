/*
 * Rebuilds engine objects from stored records: each reader takes the record's attributes, uses the
 * object passed in as cls or, where it can, makes one, and then fills it. Filling mostly runs in
 * two steps, collecting the stored values into a table and applying that table to the object with
 * _Attributes. Several readers treat a record without a version, or with version 1, in their own
 * way and leave newer ones to ReadDefault. Members that decide how the rest is read are assigned
 * before the collecting starts. RegisterEngineReaders ties the readers to type names on the
 * BundleSystem.
 */
#include "core/bundle/loading/engine_readers.h"

#include <charconv>

#include "core/bundle/loading/deserialization.h"
#include "core/bundle/loading/prefab_reader.h"
#include "core/logging.h"
#include "core/prefab/prefab_tool.h"
#include "core/value/function.h"
#include "core/value/native_registry.h"
#include "core/value/text_form.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::core::bundle {
namespace {

// Reader arguments without parent and attach mode: (attributes, host, cls, key, nodes, referenceinfo).
Values DefaultArgs(const Values& args, const Value& cls) {
  // Takes cls separately from args, so a reader that has just made its object can pass that one on
  // in place of the absent cls it was called with.
  return {Arg(args, kAttributes), Arg(args, kHost),  cls,
          Arg(args, kKey),        Arg(args, kNodes), Arg(args, kReferenceInfo)};
}

// Only the presence of the key counts here: a record with Version 1 has a version, although
// IsOlderRecord still calls it older.
bool HasVersion(const TablePtr& attributes) {
  return !attributes->rawget("Version").isAbsent();
}
bool IsOlderRecord(const TablePtr& attributes) {
  // No version and version 1 both count as older. Version 2 does not, and neither does a value
  // that gives no number, because an empty optional never equals 1.0.
  const Value version = attributes->rawget("Version");
  return version.isAbsent() || version.asNumber() == std::optional<double>(1.0);
}

// The result can still be absent when no object could be made, so callers test it before they use
// it.
Value CreateIfAbsent(const Values& args, const TablePtr& attributes) {
  Value cls = Arg(args, kCls);
  if (cls.isAbsent())
    cls = _InstantiationCls(attributes->rawget("__typename"), Arg(args, kHost), Arg(args, kKey));
  return cls;
}

// Assigns the stored value of a key, when the record holds one.
void AssignStored(const Value& cls, const TablePtr& attributes, std::string_view key) {
  const Value stored = attributes->rawget(key);
  if (!stored.isAbsent()) SetMember(cls, Value(key), stored);
}

// The stored record of a key collected into the object the owner already holds there and applied
// on it; answers that object (none when the owner holds none or nothing is stored).
Value FillInPlace(const Value& owner, const TablePtr& attributes, std::string_view key, const Values& args) {
  // The existing object is the one that gets filled, and the owner is passed as its host. A stored
  // value that is not a table leaves the existing object untouched.
  TablePtr stored = attributes->rawget(key).asTable();
  const Value existing = MemberOf(owner, Value(key));
  if (!stored || existing.isAbsent()) return {};
  TablePtr collected = _CollectAttributes(stored, stored->rawget("__typename"), existing, owner,
                                          Arg(args, kNodes), Arg(args, kReferenceInfo));
  return _Attributes(existing, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
}

// The record's own Type wins, then the one the object already has, then PDT_CONSTANT. The callers'
// switches therefore have a number to work with even when neither side gives one.
int StoredType(const Value& cls, const TablePtr& attributes) {
  Value type = attributes->rawget("Type");
  if (type.isAbsent()) type = MemberOf(cls, Value("Type"));
  const auto number = type.asNumber();
  return number ? static_cast<int>(*number) : tamrixcore::PDT_CONSTANT;
}

// A key that is a whole number, or a text that reads as one.
std::optional<std::int64_t> WholeNumber(const Value& key) {
  if (const std::string* text = key.asString()) {
    std::int64_t whole = 0;
    const char* end = text->data() + text->size();
    // The whole text has to be used up: "12" gives 12 and "-4" gives -4, while "12a", " 12", "+12"
    // and an empty text give none.
    auto [ptr, ec] = std::from_chars(text->data(), end, whole);
    return ec == std::errc() && ptr == end && !text->empty() ? std::optional<std::int64_t>(whole)
                                                             : std::nullopt;
  }
  return key.asInteger();
}

// Looks from the most direct source to the least: the host as a scene, as a node, as a component
// on a node, and last the scene being loaded. A live node answers with its own host scene even if
// that is null, whereas a component without a host node falls through to CurrentScene. Released
// objects are passed over.
tamrixcore::ScenePtr SceneOfHost(const Value& host) {
  if (auto scene = host.asHandleOf<tamrixcore::Scene>(); scene && !scene->isReleased()) return scene;
  if (auto node = host.asHandleOf<tamrixcore::Node>(); node && !node->isReleased())
    return node->GetHostScene();
  if (auto component = host.asHandleOf<tamrixcore::IComponent>(); component && !component->isReleased()) {
    if (auto node = component->GetHostNode()) return node->GetHostScene();
  }
  auto scene = BundleSystem::Instance().CurrentScene.asHandleOf<tamrixcore::Scene>();
  return scene && !scene->isReleased() ? scene : nullptr;
}

// CPUEmitter and SpineNode: the scene makes the node, then the Node reader fills it.
Reader MadeByScene(tamrixcore::ComponentType nodeType) {
  // The node type is captured by value because the returned reader is called long after
  // MadeByScene has returned.
  return [nodeType](const Values& args) -> Value {
    TablePtr attributes = Arg(args, kAttributes).asTable();
    if (!attributes) return {};
    Value cls = Arg(args, kCls);
    // A node passed in by the caller is filled as it is; a scene is looked up only when one has to
    // be made.
    if (cls.isAbsent()) {
      tamrixcore::ScenePtr scene = SceneOfHost(Arg(args, kHost));
      if (!scene) {
        ERROR("BundleSystem: no scene to make the stored " + ToText(attributes->rawget("__typename")) +
              " in");
        return {};
      }
      cls = Value(scene->CreateNode(nodeType));
    }
    return ReadNode(DefaultArgs(args, cls));
  };
}

// The older material forms: every stored key, whether or not the class still registers it.
Value ReadEveryKey(const Values& args, bool material) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  if (!attributes) return {};
  // Newer records go to ReadDefault with cls as it came, possibly absent. Only the older form goes
  // on to create the object here and collect every key.
  if (!IsOlderRecord(attributes)) return ReadDefault(DefaultArgs(args, Arg(args, kCls)));
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  TablePtr collected = Table::Make();
  CollectEveryKey(attributes, cls, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
  // The shader of an older material is the one its first source description names; it wins over a
  // plain stored ShaderPath.
  if (material) {
    // Runs after CollectEveryKey so that it overwrites the collected path. With ShaderPath "b" in
    // the record and SourceMetadata {1: {ShaderPath: "a"}}, the material gets "a". The first
    // description may sit under the number 1 or the text "1".
    if (const Table* sources = attributes->rawget("SourceMetadata").tablePointer()) {
      Value first = sources->rawget(Int(1));
      if (first.isAbsent()) first = sources->rawget("1");
      if (const Table* source = first.tablePointer())
        collected->rawset("ShaderPath", source->rawget("ShaderPath"));
    }
  }
  return _Attributes(cls, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
}

}  // namespace

Value ReadMorpher(const Values& args) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  if (!attributes) return {};
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  // The stored version goes onto the component before anything is collected, so _CollectAttributes
  // and _Attributes work on an object that already carries it.
  AssignStored(cls, attributes, "Version");
  TablePtr collected = _CollectAttributes(attributes, attributes->rawget("__typename"), cls, Arg(args, kHost),
                                          Arg(args, kNodes), Arg(args, kReferenceInfo));
  return _Attributes(cls, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
}

Value ReadMaterialMetadata(const Values& args) {
  return ReadEveryKey(args, false);
}
Value ReadMaterialEntity(const Values& args) {
  return ReadEveryKey(args, true);
}

// Puts a function under the component's Camera member before the record is read. When that
// function is called with a camera, or with a node that has one, it sets the scene's main camera
// and then takes itself off the component.
Value ReadHeadTrack(const Values& args) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  if (!attributes) return {};
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  // An older record's camera reference makes that camera the main camera of the scene being loaded.
  tamrixcore::ScenePtr current = SceneOfHost(BundleSystem::Instance().CurrentScene);
  // Scene and component are held weakly because the function is stored on the component itself: a
  // strong pointer could keep the component alive through its own member. The scene falls back to
  // the component's own when none is being loaded.
  std::weak_ptr<tamrixcore::Scene> loading = current ? current : SceneOfHost(cls);
  std::weak_ptr<core::NativeObject> component = cls.asHandle();
  // Has to be in place before CollectEveryKey and _Attributes below, so that the record's camera
  // meets this function.
  SetMember(cls, Value("Camera"),
            Value(MakeFunction("SetMainCamera", [loading, component](const Values& in) -> Values {
              // The argument may be the camera component itself or the node that carries it; for a
              // live node the component is looked up by CT_CAMERA.
              const Value& target = Arg(in, 0);
              auto camera = target.asHandleOf<tamrixcore::CameraComponent>();
              if (auto node = target.asHandleOf<tamrixcore::Node>(); !camera && node && !node->isReleased())
                camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
              if (auto scene = loading.lock(); scene && camera && !camera->isReleased())
                scene->SetMainCamera(camera);
              // An absent value clears Camera, so the function serves one call, whether or not
              // that call found a camera.
              if (auto self = component.lock(); self && !self->isReleased())
                SetMember(Value(self), Value("Camera"), Value());
              return {};
            })));
  TablePtr collected = Table::Make();
  CollectEveryKey(attributes, cls, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
  return _Attributes(cls, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
}

Value ReadParticleComponent(const Values& args) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  if (!attributes) return {};
  Value cls = Arg(args, kCls);
  if (cls.isAbsent()) {
    // A particle component is made through its node, so without a live host node there is nothing
    // to create it on, and the record is given up.
    auto node = Arg(args, kHost).asHandleOf<tamrixcore::Node>();
    if (!node || node->isReleased()) {
      ERROR("BundleSystem: a stored ParticleComponent needs a node as its host");
      return {};
    }
    auto component = std::dynamic_pointer_cast<tamrixcore::ParticleComponent>(
        node->CreateComponent(tamrixcore::CT_PARTICLE));
    // Also covers a created component of some other class, for which the cast gives null.
    if (!component) return {};
    // A record without evolvers gets none.
    if (const Table* evolvers = attributes->rawget("ParticleEvolvers").tablePointer()) {
      // Only the keys matter here, since each names an evolver kind: both 3 and "3" lead to
      // AddEvolver(3), and a key such as "abc" is skipped. This happens before ReadDefault, and
      // only for a component made here; one passed in keeps the evolvers it has.
      for (const auto& [kind, entry] : *evolvers) {
        (void)entry;
        if (auto whole = WholeNumber(kind)) component->AddEvolver(static_cast<int>(*whole));
      }
    }
    cls = Value(component);
  }
  // A record without this key marks the component as version 1 before its members are read. The
  // key's spelling is part of the stored form and must stay as it is.
  if (attributes->rawget("PaticleVersion").isAbsent()) SetMember(cls, Value("PaticleVersion"), Int(1));
  Value read = ReadDefault(DefaultArgs(args, cls));
  // Resources are created last, once ReadDefault has put the stored members on the component. The
  // component is tested again because cls may have come from the caller.
  if (auto component = cls.asHandleOf<tamrixcore::ParticleComponent>(); component && !component->isReleased())
    component->CreateResource();
  return read;
}

// Unlike the other readers, this one never makes its object: without a cls it answers none.
Value ReadParticleEmitter(const Values& args) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  const Value& cls = Arg(args, kCls);
  if (!attributes || cls.isAbsent()) return {};
  // The shape type is set first, so that the collecting below sees the emitter with its stored
  // shape and not the one it started with.
  AssignStored(cls, attributes, "EmitterShapeType");
  TablePtr collected = _CollectAttributes(attributes, attributes->rawget("__typename"), cls, Arg(args, kHost),
                                          Arg(args, kNodes), Arg(args, kReferenceInfo));
  return _Attributes(cls, collected, Arg(args, kNodes), Arg(args, kReferenceInfo));
}

Value ReadParticleDistribution(const Values& args) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  if (!attributes) return {};
  // Any stored Version, even 1, sends the record to ReadDefault; only records with no version at
  // all are read by hand below.
  if (HasVersion(attributes)) return ReadDefault(DefaultArgs(args, Arg(args, kCls)));
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  for (const char* key : {"Type", "MinValue", "MaxValue"}) AssignStored(cls, attributes, key);
  // Only the members that the type uses are read. With PDT_RANDOM_RANGE both constants are
  // assigned and stored curves are ignored; with PDT_CURVE only MinCurve is filled.
  switch (StoredType(cls, attributes)) {
    case tamrixcore::PDT_CONSTANT:
      AssignStored(cls, attributes, "ConstMinValue");
      break;
    case tamrixcore::PDT_RANDOM_RANGE:
      AssignStored(cls, attributes, "ConstMinValue");
      AssignStored(cls, attributes, "ConstMaxValue");
      break;
    case tamrixcore::PDT_CURVE:
      FillInPlace(cls, attributes, "MinCurve", args);
      break;
    // Every remaining type number, including one not known here, fills both curves. A curve
    // missing from the record or from the object is skipped by FillInPlace.
    default:
      FillInPlace(cls, attributes, "MinCurve", args);
      FillInPlace(cls, attributes, "MaxCurve", args);
  }
  return cls;
}

Value ReadColorDistribution(const Values& args) {
  TablePtr attributes = Arg(args, kAttributes).asTable();
  if (!attributes) return {};
  if (HasVersion(attributes)) return ReadDefault(DefaultArgs(args, Arg(args, kCls)));
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  AssignStored(cls, attributes, "Type");
  // Colour constants are copies: filled, then assigned back. Curves and gradients fill in place.
  const auto assignBack = [&](const char* key) {
    // Without a stored table, or without an existing constant, nothing comes back and the member
    // keeps its value. A PDT_RANDOM_RANGE record that stores only ConstMinValue thus leaves
    // ConstMaxValue alone.
    Value filled = FillInPlace(cls, attributes, key, args);
    if (!filled.isAbsent()) SetMember(cls, Value(key), filled);
  };
  switch (StoredType(cls, attributes)) {
    case tamrixcore::PDT_CONSTANT:
      assignBack("ConstMinValue");
      break;
    case tamrixcore::PDT_RANDOM_RANGE:
      assignBack("ConstMinValue");
      assignBack("ConstMaxValue");
      break;
    // Colour and alpha are kept apart, so a single curve means one gradient and one alpha curve,
    // and the default case below fills two of each.
    case tamrixcore::PDT_CURVE:
      FillInPlace(cls, attributes, "MinGradient", args);
      FillInPlace(cls, attributes, "MinAlphaCurve", args);
      break;
    default:
      for (const char* key : {"MinGradient", "MaxGradient", "MinAlphaCurve", "MaxAlphaCurve"})
        FillInPlace(cls, attributes, key, args);
  }
  return cls;
}

void RegisterEngineReaders(BundleSystem& system) {
  // The flag belongs to the process and not to the system passed in: after the first call, further
  // calls do nothing, even with another BundleSystem.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Asked at the moment of registration, so the engine's classes must be in the native registry
  // before this function runs. A class that arrives later gets no reader from here.
  const auto offered = [](const char* name) { return core::NativeRegistry::Instance().haveClass(name); };
  system.RegisterDeserialization("MorpherComponent", ReadMorpher);
  if (offered("CPUEmitter"))
    system.RegisterDeserialization("CPUEmitter", MadeByScene(tamrixcore::CT_CPU_EMITTER));
  if (offered("SpineNode"))
    system.RegisterDeserialization("SpineNode", MadeByScene(tamrixcore::CT_SPINE_NODE));
  system.RegisterDeserialization("MaterialMetadata", ReadMaterialMetadata);
  system.RegisterDeserialization(tamrixcore::MaterialEntity::Type().name(), ReadMaterialEntity);
  system.RegisterDeserialization(kPrefabNodeTypeName, ReadPrefabInstance);
  if (offered("HeadTrackComponent")) system.RegisterDeserialization("HeadTrackComponent", ReadHeadTrack);
  if (offered("ParticleComponent"))
    system.RegisterDeserialization("ParticleComponent", ReadParticleComponent);
  if (offered("ParticleEmitter")) system.RegisterDeserialization("ParticleEmitter", ReadParticleEmitter);
  if (offered("ParticleDistribution"))
    system.RegisterDeserialization("ParticleDistribution", ReadParticleDistribution);
  if (offered("ColorDistribution"))
    system.RegisterDeserialization("ColorDistribution", ReadColorDistribution);
}

}  // namespace glimmora::core::bundle
