/*
 * Reads the engine records that the plain Default reader cannot handle alone: morphers, materials,
 * head tracking, particles, and nodes that the scene has to make. RegisterEngineReaders puts the
 * readers on the runtime's bundle system, some of them only when the class table has the class. A
 * typical reader takes the given object or creates one, sets the members that must be in place
 * early, collects the stored values and applies them with _Attributes. Materials and distributions
 * choose between an older layout handled here and ReadDefaultRecord by the stored Version. An
 * absent answer means that no object could be read.
 */
#include "bundle_loading/engine_readers.h"

#include <charconv>
#include <limits>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/prefab_reader.h"
#include "core/bundle/reader_args.h"
#include "core/logging.h"
#include "core/prefab/prefab_tool.h"
#include "core/script_class.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

// Reader arguments without parent and attach mode: (attributes, host, cls, key, nodes, referenceinfo).
Values DefaultArgs(const Values& args, const Value& cls) {
  // Six arguments instead of eight: parentCls and attachMode are left off, and cls takes the place
  // of the object in the original arguments, so a reader further on fills that object instead of
  // making another.
  const ReaderArgs given(args);
  return {given.attributes(), given.host(), cls, given.key(), given.nodes(), given.referenceinfo()};
}

// Looks only at presence, while IsOlderRecord looks at the value. A record with Version 1
// therefore goes to the Default reader as a distribution, but counts as older as a material.
bool HasVersion(const RecordView& attributes) {
  return attributes.Has("Version");
}
bool IsOlderRecord(const RecordView& attributes) {
  // No Version at all and Version 1 both mean the older layout; 2 or any other value does not.
  const Value version = attributes.Get("Version").value();
  return version.isAbsent() || version.asNumber() == std::optional<double>(1.0);
}

// The answer can still be absent when no object could be made for the type name, so callers check
// it before they use it.
Value CreateIfAbsent(const Values& args, const RecordView& attributes) {
  const ReaderArgs given(args);
  Value cls = given.cls();
  if (cls.isAbsent()) cls = _InstantiationCls(attributes.TypeName(), given.host(), given.key());
  return cls;
}

// Assigns the stored value of a key, when the record holds one.
void AssignStored(const Value& cls, const RecordView& attributes, std::string_view key) {
  const Value stored = attributes.Get(key).value();
  // A key that is not stored leaves the member at its present value instead of clearing it.
  if (!stored.isAbsent()) SetMember(cls, Value(key), stored);
}

// The stored record of a key collected into the object the owner already holds there and applied
// on it; answers that object (none when the owner holds none or nothing is stored).
Value FillInPlace(const Value& owner, const RecordView& attributes, std::string_view key,
                  const Values& args) {
  const RecordField field = attributes.Get(key);
  // The object is never created here: the owner must already hold it. Where the owner hands out a
  // copy, the changes reach only the returned object, and the caller has to store it back.
  const Value existing = MemberOf(owner, Value(key));
  if (!field.isRecord() || existing.isAbsent()) return {};
  const RecordView& stored = field.record();
  const ReaderArgs given(args);
  TablePtr collected =
      _CollectAttributes(stored, stored.TypeName(), existing, owner, given.nodes(), given.referenceinfo());
  return _Attributes(existing, collected, given.nodes(), given.referenceinfo());
}

// The stored Type comes first, then the one the object has now, and constant when neither converts
// to an int. A record without Type on an object already set to curve is thus still read as a
// curve.
int StoredType(const Value& cls, const RecordView& attributes) {
  Value type = attributes.Get("Type").value();
  if (type.isAbsent()) type = MemberOf(cls, Value("Type"));
  return value::Bound<int>::From(type).value_or(tamrixcore::PDT_CONSTANT);
}

// A key that is a whole number, or a text that reads as one.
std::optional<std::int64_t> WholeNumber(const Value& key) {
  if (const std::string* text = key.asString()) {
    std::int64_t whole = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, whole);
    // The whole text must be used up: "12" gives 12, while "12a" stops before its end, an empty
    // text has no digits and a number beyond 64 bits reports an error, so these three give
    // nothing.
    return ec == std::errc() && ptr == end && !text->empty() ? std::optional<std::int64_t>(whole)
                                                             : std::nullopt;
  }
  return key.asInteger();
}

// The scene a host lies in; without one, the scene being loaded into the bundle system.
tamrixcore::ScenePtr SceneOfHost(const BundleSystem& system, const Value& host) {
  // The most direct answer wins: the host as a scene, then as a node, then as a component through
  // its node. A live node answers with its own scene even if that is null; a component without a
  // node falls through to the scene being loaded.
  if (auto scene = host.asHandleOf<tamrixcore::Scene>(); scene && !scene->isReleased()) return scene;
  if (auto node = host.asHandleOf<tamrixcore::Node>(); node && !node->isReleased())
    return node->GetHostScene();
  if (auto component = host.asHandleOf<tamrixcore::IComponent>(); component && !component->isReleased()) {
    if (auto node = component->GetHostNode()) return node->GetHostScene();
  }
  auto scene = system.CurrentScene.asHandleOf<tamrixcore::Scene>();
  return scene && !scene->isReleased() ? scene : nullptr;
}

// CPUEmitter and SpineNode: the scene makes the node, then the Node reader fills it.
RecordReader MadeByScene(const BundleSystem& system, tamrixcore::ComponentType nodeType) {
  // The returned reader keeps a reference to the system, which must therefore outlive it; it is
  // registered on that same system.
  return [&system, nodeType](const RecordView& attributes, const Values& args) -> Value {
    if (!attributes) return {};
    const ReaderArgs given(args);
    Value cls = given.cls();
    // An object handed in is filled as it is, and no scene is needed then.
    if (cls.isAbsent()) {
      tamrixcore::ScenePtr scene = SceneOfHost(system, given.host());
      if (!scene) {
        ERROR("BundleSystem: no scene to make the stored " + ToText(attributes.TypeName()) + " in");
        return {};
      }
      cls = Value(scene->CreateNode(nodeType));
    }
    // The new node goes along as cls, so the Node reader fills it and does not create a second
    // one.
    return ReadNodeRecord(attributes, DefaultArgs(args, cls));
  };
}

// The older material forms: every stored key, whether or not the class still registers it.
Value ReadEveryKey(const RecordView& attributes, const Values& args, bool material) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  // Newer records take the Default path, which collects by the members of the class. Only older
  // ones go through CollectEveryKey, which also keeps keys the class no longer registers.
  if (!IsOlderRecord(attributes)) return ReadDefaultRecord(attributes, DefaultArgs(args, given.cls()));
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  TablePtr collected = Table::Make();
  CollectEveryKey(attributes, cls, collected, given.nodes(), given.referenceinfo());
  // The shader of an older material is the one its first source description names; it wins over a
  // plain stored ShaderPath.
  if (material) {
    // This has to follow CollectEveryKey, or the plain ShaderPath would overwrite the value set
    // here. With ShaderPath "a" on the material and "b" in its first source, "b" is applied.
    if (const RecordField sources = attributes.Get("SourceMetadata"); sources.isRecord()) {
      RecordField first = sources.record().Get(Int(1));
      // The first source may be stored under the number 1 or under the text "1", so both are
      // tried.
      if (first.isAbsent()) first = sources.record().Get("1");
      if (first.isRecord()) collected->rawset("ShaderPath", first.record().Get("ShaderPath").value());
    }
  }
  return _Attributes(cls, collected, given.nodes(), given.referenceinfo());
}

}  // namespace

Value ReadMorpher(const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  // Version is set ahead of the collection, which reads nested records at once against this
  // object, so they meet a morpher that already has its stored version.
  AssignStored(cls, attributes, "Version");
  TablePtr collected = _CollectAttributes(attributes, attributes.TypeName(), cls, given.host(), given.nodes(),
                                          given.referenceinfo());
  return _Attributes(cls, collected, given.nodes(), given.referenceinfo());
}

Value ReadMaterialMetadata(const RecordView& attributes, const Values& args) {
  return ReadEveryKey(attributes, args, false);
}
Value ReadMaterialEntity(const RecordView& attributes, const Values& args) {
  return ReadEveryKey(attributes, args, true);
}

Value ReadHeadTrack(const BundleSystem& system, const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  // An older record's camera reference makes that camera the main camera of the scene being loaded.
  tamrixcore::ScenePtr current = SceneOfHost(system, system.CurrentScene);
  // The scene being loaded is preferred; the scene the component lies in serves when there is
  // none. Both handles are weak because the function below is stored on the component itself,
  // where a strong handle would keep the component alive through its own member.
  std::weak_ptr<tamrixcore::Scene> loading = current ? current : SceneOfHost(system, cls);
  std::weak_ptr<value::NativeObject> component = cls.asHandle();
  // For the time of the load, Camera holds a function instead of a camera. It must be there before
  // CollectEveryKey, which hands each nested record's reader the owner's current value for that
  // key, so the Camera record's reader is given this function.
  SetMember(cls, Value("Camera"),
            Value(BindFunction("SetMainCamera", [loading, component](const Value& target) {
              // The target may be the camera component itself or a node that carries one; for a
              // node the component is looked up.
              auto camera = target.asHandleOf<tamrixcore::CameraComponent>();
              if (auto node = target.asHandleOf<tamrixcore::Node>(); !camera && node && !node->isReleased())
                camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
              if (auto scene = loading.lock(); scene && camera && !camera->isReleased())
                scene->SetMainCamera(camera);
              // The member is emptied after the call whether or not a camera was found, so the
              // function does not stay behind as the value of Camera.
              if (auto self = component.lock(); self && !self->isReleased())
                SetMember(Value(self), Value("Camera"), Value());
            })));
  TablePtr collected = Table::Make();
  CollectEveryKey(attributes, cls, collected, given.nodes(), given.referenceinfo());
  return _Attributes(system, cls, collected, given.nodes(), given.referenceinfo());
}

Value ReadParticleComponent(const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  Value cls = given.cls();
  if (cls.isAbsent()) {
    auto node = given.host().asHandleOf<tamrixcore::Node>();
    // Unlike the nodes made by MadeByScene, a component can only be created on a live node, so the
    // scene being loaded is no substitute for the host.
    if (!node || node->isReleased()) {
      ERROR("BundleSystem: a stored ParticleComponent needs a node as its host");
      return {};
    }
    auto component = std::dynamic_pointer_cast<tamrixcore::ParticleComponent>(
        node->CreateComponent(tamrixcore::CT_PARTICLE));
    if (!component) return {};
    // A record without evolvers gets none.
    if (const RecordField evolvers = attributes.Get("ParticleEvolvers"); evolvers.isRecord()) {
      evolvers.record().ForEach([&](const Value& kind, const RecordField&) {
        // The map's keys are the evolver kinds. The key 3 or "3" adds kind 3; "3x" is no whole
        // number and 3000000000 passes the range of int, so both are skipped instead of being cut
        // down to some other kind.
        if (auto whole = WholeNumber(kind);
            whole && *whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max())
          component->AddEvolver(static_cast<int>(*whole));
      });
    }
    cls = Value(component);
  }
  // A record without this key is marked as version 1 before its values are applied; since the key
  // is not stored, the Default reader has no value to put over it.
  if (!attributes.Has("PaticleVersion")) SetMember(cls, Value("PaticleVersion"), Int(1));
  Value read = ReadDefaultRecord(attributes, DefaultArgs(args, cls));
  // The resource is created last, once the evolvers and the stored values are in place, and on the
  // component itself, whatever the Default reader answered.
  if (auto component = cls.asHandleOf<tamrixcore::ParticleComponent>(); component && !component->isReleased())
    component->CreateResource();
  return read;
}

Value ReadParticleEmitter(const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  // An emitter is never created here: the owner must hand in the one it holds, or the record is
  // dropped.
  const Value& cls = given.cls();
  if (!attributes || cls.isAbsent()) return {};
  // Set before the collection, so that nested records are read against an emitter that already has
  // its stored shape type.
  AssignStored(cls, attributes, "EmitterShapeType");
  TablePtr collected = _CollectAttributes(attributes, attributes.TypeName(), cls, given.host(), given.nodes(),
                                          given.referenceinfo());
  return _Attributes(cls, collected, given.nodes(), given.referenceinfo());
}

Value ReadParticleDistribution(const RecordView& attributes, const Values& args) {
  if (!attributes) return {};
  // Any stored Version, 1 included, sends the record to the Default reader; the steps below serve
  // records without one.
  if (HasVersion(attributes)) return ReadDefaultRecord(attributes, DefaultArgs(args, ReaderArgs(args).cls()));
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  // Type and the limits go in first. The switch then reads only the parts that belong to the type:
  // with a random range, both constants are assigned and a stored MinCurve is ignored.
  for (const char* key : {"Type", "MinValue", "MaxValue"}) AssignStored(cls, attributes, key);
  switch (StoredType(cls, attributes)) {
    case tamrixcore::PDT_CONSTANT:
      AssignStored(cls, attributes, "ConstMinValue");
      break;
    case tamrixcore::PDT_RANDOM_RANGE:
      AssignStored(cls, attributes, "ConstMinValue");
      AssignStored(cls, attributes, "ConstMaxValue");
      break;
    case tamrixcore::PDT_CURVE:
      // The result can be dropped because the curve changed is the one the distribution holds.
      FillInPlace(cls, attributes, "MinCurve", args);
      break;
    // Every type not named above lands here, an unknown number too, and has both curves filled as
    // far as they are stored and held.
    default:
      FillInPlace(cls, attributes, "MinCurve", args);
      FillInPlace(cls, attributes, "MaxCurve", args);
  }
  return cls;
}

Value ReadColorDistribution(const RecordView& attributes, const Values& args) {
  if (!attributes) return {};
  if (HasVersion(attributes)) return ReadDefaultRecord(attributes, DefaultArgs(args, ReaderArgs(args).cls()));
  Value cls = CreateIfAbsent(args, attributes);
  if (cls.isAbsent()) return {};
  // Only Type is assigned up front; the constants here are records with components of their own
  // and take the longer way through assignBack.
  AssignStored(cls, attributes, "Type");
  // Colour constants are copies: filled, then assigned back. Curves and gradients fill in place.
  const auto assignBack = [&](const char* key) {
    Value filled = FillInPlace(cls, attributes, key, args);
    // FillInPlace answers nothing when the key is not stored as a record or the owner has no value
    // there; the member then stays untouched.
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
    case tamrixcore::PDT_CURVE:
      // For the curve types the colour comes from a gradient and the alpha from a separate curve,
      // so each bound needs two records.
      FillInPlace(cls, attributes, "MinGradient", args);
      FillInPlace(cls, attributes, "MinAlphaCurve", args);
      break;
    default:
      for (const char* key : {"MinGradient", "MaxGradient", "MinAlphaCurve", "MaxAlphaCurve"})
        FillInPlace(cls, attributes, key, args);
  }
  return cls;
}

void RegisterEngineReaders(runtime::Runtime& runtime) {
  // Only the address matters: it is the key under which Once remembers, for each runtime, that
  // this registration has run. A second runtime in the same process still gets its readers.
  static const char registered = 0;
  if (!runtime.Once(&registered)) return;
  BundleSystem& system = runtime.Get<BundleSystem>();
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // The class table is asked at this moment, so the engine classes must be in it before this call.
  // A class added later gets no reader from here, since Once turns a repeated call away.
  const auto offered = [&classes](const char* name) { return classes.haveClass(name); };
  system.RegisterDeserialization("MorpherComponent", ReadMorpher);
  if (offered("CPUEmitter"))
    system.RegisterDeserialization("CPUEmitter", MadeByScene(system, tamrixcore::CT_CPU_EMITTER));
  if (offered("SpineNode"))
    system.RegisterDeserialization("SpineNode", MadeByScene(system, tamrixcore::CT_SPINE_NODE));
  system.RegisterDeserialization("MaterialMetadata", ReadMaterialMetadata);
  system.RegisterDeserialization(tamrixcore::MaterialEntity::Type().name(), ReadMaterialEntity);
  // ReadPrefabInstance and ReadHeadTrack need the bundle system besides the usual two arguments,
  // so a lambda carries it by reference; it is the system that holds the reader.
  system.RegisterDeserialization(kPrefabNodeTypeName,
                                 RecordReader([&system](const RecordView& attributes, const Values& args) {
                                   return ReadPrefabInstance(system, attributes, args);
                                 }));
  if (offered("HeadTrackComponent")) {
    system.RegisterDeserialization("HeadTrackComponent",
                                   RecordReader([&system](const RecordView& attributes, const Values& args) {
                                     return ReadHeadTrack(system, attributes, args);
                                   }));
  }
  if (offered("ParticleComponent"))
    system.RegisterDeserialization("ParticleComponent", ReadParticleComponent);
  if (offered("ParticleEmitter")) system.RegisterDeserialization("ParticleEmitter", ReadParticleEmitter);
  if (offered("ParticleDistribution"))
    system.RegisterDeserialization("ParticleDistribution", ReadParticleDistribution);
  if (offered("ColorDistribution"))
    system.RegisterDeserialization("ColorDistribution", ReadColorDistribution);
}

}  // namespace glimmora::bundle_loading
