#include "engine/bundle_hooks/native_type_hooks.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/bundle/member_list.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/string_to_uint64.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/resource_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/text_form.h"

namespace glimmora::engine {

using core::bundle::BundleSystem;
using value::Value;
using value::Values;
using MemberList = core::bundle::MemberList;

core::bundle::ChildCreator& BlueprintChildCreator(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<core::bundle::ChildCreator>(&key, [] { return core::bundle::ChildCreator{}; });
}

namespace {
const char kMaterialSaverKey = 0;
}  // namespace

MaterialSaver& EditorMaterialSaver(runtime::Runtime& runtime) {
  return runtime.Local<MaterialSaver>(&kMaterialSaverKey, [] { return MaterialSaver{}; });
}

namespace {

bool EditorMode() {
  return core::Flags().editor;
}

// Assigns one member: a registered member of an engine object (unknown names are ignored), a script
// member of a script object.
void Assign(const value::ClassTable& classes, const Value& object, std::string_view name,
            const Value& value) {
  if (value::NativePtr native = object.asHandle()) {
    if (!native->isReleased()) classes.Set(*native, name, value);
  } else if (object.isObject()) {
    core::SetScriptValue(object, name, value);
  }
}

// The same with the registered member the value was read for, when the reader named it: the member
// a lookup by name would find on the object.
void Assign(const value::ClassTable& classes, const Value& object,
            const core::bundle::MemberList::Entry& entry) {
  value::NativePtr native = entry.member ? object.asHandle() : nullptr;
  if (!native) {
    if (const std::string* name = entry.Key().asString()) Assign(classes, object, *name, entry.AsValue());
    return;
  }
  if (!native->isReleased() && entry.member->set) entry.member->set(*native, entry.AsValue());
}

bool IsFalse(const Value& v) {
  return v.isBoolean() && !v.truthy();
}

bool Among(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Every member of the map but the excepted names; with skipFalse, boolean false values keep the
// object's own value.
void AssignAll(const value::ClassTable& classes, const Value& object, const Value& attributes, bool skipFalse,
               std::initializer_list<std::string_view> except = {}) {
  const value::Table* map = attributes.tablePointer();
  if (!map) return;
  for (const auto& [key, value] : *map) {
    const std::string* name = key.asString();
    if (!name || Among(*name, except) || (skipFalse && IsFalse(value))) continue;
    Assign(classes, object, *name, value);
  }
}

// The same over the members a reader collected.
void AssignAll(const value::ClassTable& classes, const Value& object, const core::bundle::MemberList& members,
               bool skipFalse, std::initializer_list<std::string_view> except = {}) {
  for (const core::bundle::MemberList::Entry& entry : members) {
    const std::string* name = entry.Key().asString();
    if (!name || Among(*name, except) || (skipFalse && IsFalse(entry.value))) continue;
    Assign(classes, object, entry);
  }
}

Value Get(const Value& attributes, std::string_view name) {
  const value::Table* map = attributes.tablePointer();
  return map ? map->rawget(name) : Value();
}
Value Get(const core::bundle::MemberList& members, std::string_view name) {
  return members.Get(name);
}

// A stored layer mask (its decimal text) as the 64-bit mask; a number is taken as it is.
Value MaskOf(const Value& stored) {
  if (const std::string* text = stored.asString()) {
    if (auto mask = corelib::ConvertStringToUInt64(*text))
      return value::Int(static_cast<std::int64_t>(*mask));
    return {};
  }
  return stored;
}

void AssignMask(const value::ClassTable& classes, const Value& object, const Value& attributes,
                std::string_view name) {
  const Value stored = Get(attributes, name);
  if (stored.isAbsent()) return;
  const Value mask = MaskOf(stored);
  if (!mask.isAbsent()) Assign(classes, object, name, mask);
}

// The same through the member the reader read the mask for (a stored text read where it lies).
void AssignMask(const value::ClassTable& classes, const Value& object,
                const core::bundle::MemberList::Entry* stored) {
  if (stored == nullptr) return;
  Value mask;
  if (stored->text) {
    if (auto bits = corelib::ConvertStringToUInt64(*stored->text))
      mask = value::Int(static_cast<std::int64_t>(*bits));
  } else {
    mask = MaskOf(stored->AsValue());
  }
  if (!mask.isAbsent())
    Assign(classes, object, {stored->Key(), std::move(mask), stored->member, {}, nullptr, nullptr});
}
void AssignMask(const value::ClassTable& classes, const Value& object,
                const core::bundle::MemberList& members, std::string_view name) {
  AssignMask(classes, object, members.Find(name));
}

// CreateResource of a resource, render or animation; by operation for classes the stand-in lacks.
void CreateResourceOf(const value::ClassTable& classes, const Value& object) {
  value::NativePtr native = object.asHandle();
  if (!native || native->isReleased()) return;
  if (auto* resource = dynamic_cast<IResourceEntity*>(native.get())) {
    resource->CreateResource();
  } else if (auto* render = dynamic_cast<RenderComponent*>(native.get())) {
    render->CreateResource();
  } else if (auto* animation = dynamic_cast<AnimationComponent*>(native.get())) {
    animation->CreateResource();
  } else if (HasOperation(classes, object, "CreateResource")) {
    CallOperation(classes, object, "CreateResource");
  }
}

// An operation of the object's class, when it offers one.
void CallIfOffered(const value::ClassTable& classes, const Value& object, std::string_view name,
                   Values args = {}) {
  if (object.isHandle() && HasOperation(classes, object, name))
    CallOperation(classes, object, name, std::move(args));
}

// ---- fillers ----

// A node's members as stored, then its layer mask (a table or the members a reader collected).
template <class Members>
void FillNodeFrom(const value::ClassTable& classes, const Value& object, const Members& attributes) {
  AssignAll(classes, object, attributes, false, {"Layer"});
  AssignMask(classes, object, attributes, "Layer");
}

void FillNode(const value::ClassTable& classes, const Value& object, const Value& attributes, const Value&) {
  FillNodeFrom(classes, object, attributes);
}
// The node a value holds, or null; one of the node class itself without a cast through the class tree.
NodePtr NodeHandle(const Value& value) {
  const value::NativeObject* native = value.handlePointer();
  if (native != nullptr && native->RTTI() == &Node::Type())
    return std::static_pointer_cast<Node>(value.asHandle());
  return value.asHandleOf<Node>();
}

// The engine's own node members from what a reader handed on as it lies in the buffer: the name from
// its stored text, the children from the list of them (moved at once where the node allows it). As
// their setters take them; false for anything else.
bool AssignStoredNodeMember(Node& node, const core::bundle::MemberList::Entry& entry) {
  if (entry.member == nullptr) return false;
  // A stored flag as the setter takes it (anything but a boolean goes to the setter, which refuses it).
  if (!entry.isStored()) {
    if (!entry.value.isBoolean() || entry.member->name != "Active") return false;
    node.SetActive(entry.value.truthy());
    return true;
  }
  if (entry.text && entry.member->name == "Name") {
    node.SetName(std::string(*entry.text));
    return true;
  }
  // The node's own components given back: the setter takes them as they are.
  if (entry.owner == &node && entry.member->name == "Components") return true;
  if (entry.keyed != nullptr && entry.member->name == "ChildNodes") {
    std::vector<NodePtr> children;
    children.reserve(entry.keyed->size());
    for (const core::bundle::KeyedValue& child : *entry.keyed) {
      NodePtr n = NodeHandle(child.value);
      if (!n) return false;  // the setter's own way refuses it, with its message
      children.push_back(std::move(n));
    }
    return node.AttachNodesAtOnce(children);
  }
  return false;
}

// The layer mask from its decimal text as it lies in the buffer, as the setter takes the number it
// makes; false for anything else (a number, a text that is no mask), which the general way handles.
bool AssignStoredNodeLayer(Node& node, const core::bundle::MemberList::Entry& entry) {
  if (!entry.text || entry.member == nullptr || entry.member->name != "Layer") return false;
  const std::optional<std::uint64_t> bits = corelib::ConvertStringToUInt64(*entry.text);
  if (bits) node.SetLayer(*bits);
  return true;  // a text that is no mask was refused with its message, as the general way does
}

void FillNodeMembers(const value::ClassTable& classes, const Value& object,
                     const core::bundle::MemberList& members, const Value&) {
  value::NativeObject* native = object.handlePointer();
  // The members of the engine's node class are its own binding (engine_members.cpp).
  Node* node = native && !native->isReleased() && native->RTTI() == &Node::Type() ? static_cast<Node*>(native)
                                                                                  : nullptr;
  if (node == nullptr) {
    FillNodeFrom(classes, object, members);
    return;
  }
  const core::bundle::MemberList::Entry* layer = nullptr;
  for (const core::bundle::MemberList::Entry& entry : members) {
    const std::string* name = entry.Key().asString();
    if (!name) continue;
    if (*name == "Layer") {
      if (layer == nullptr) layer = &entry;  // the first entry under the name, as a lookup finds it
      continue;
    }
    if (!AssignStoredNodeMember(*node, entry)) Assign(classes, object, entry);
  }
  if (layer != nullptr && AssignStoredNodeLayer(*node, *layer)) return;
  AssignMask(classes, object, layer);
}

void FillTextNode(const value::ClassTable& classes, const NodeClassFactories& factories, const Value& object,
                  const Value& attributes, const Value& nodes) {
  FillNode(classes, object, attributes, nodes);
  auto node = object.asHandleOf<TextNode>();
  if (!node || node->isReleased()) return;
  // The node's font resource from its stored font (its render makes its own resource in the render's hook).
  node->CreateResource();
  RenderTextOf(factories, node);
}

void FillSDFTextNode(const value::ClassTable& classes, const NodeClassFactories& factories,
                     const Value& object, const Value& attributes, const Value& nodes) {
  FillNode(classes, object, attributes, nodes);
  auto node = object.asHandleOf<SDFTextNode>();
  if (!node || node->isReleased()) return;
  if (factories.readUVInfo) factories.readUVInfo(node);
  BindSDFTextAtlas(node);
  RenderTextOf(factories, node);
}

void FillCamera(const value::ClassTable& classes, const BundleSystem& bundles, const Value& object,
                const Value& attributes) {
  AssignAll(classes, object, attributes, false, {"LayerMask"});
  AssignMask(classes, object, attributes, "LayerMask");
  auto camera = object.asHandleOf<CameraComponent>();
  if (camera && !camera->isReleased()) {
    if (value::TablePtr list = Get(attributes, "PosteffctList").asTable()) {
      const std::int64_t n = list->length();
      for (std::int64_t i = 1; i <= n; ++i) {
        const value::Table* entry = list->at(i).tablePointer();
        if (!entry || !entry->rawget("Status").truthy()) continue;
        if (auto effect = entry->rawget("PostEffect").asHandleOf<PostEffectEntity>())
          camera->AttachPostEffect(effect);
      }
    }
  }
  if (bundles.isPreView) {
    if (camera)
      CallIfOffered(classes, Value(camera->GetHostNode() ? camera->GetHostNode()->GetHostScene() : nullptr),
                    "SetGameCamera", {object});
  }
}

void FillRender(const value::ClassTable& classes, const Value& object, const Value& attributes,
                const Value&) {
  AssignAll(classes, object, attributes, false, {"BindBox"});
  const Value box = Get(attributes, "BindBox");
  if (!box.isAbsent()) Assign(classes, object, "OriginalBindBox", box);
  auto render = object.asHandleOf<RenderComponent>();
  if (!render || render->isReleased()) return;
  NodePtr host = render->GetHostNode();
  const std::string hostType = host ? host->GetTypeName() : std::string();
  if (hostType == "SpineNode") return;
  if (hostType == "TextNode" || hostType == "SDFTextNode") PushTextMesh(*render);
  render->CreateResourceWhenComplete();  // a render stored without its mesh or material waits for them
}

// The fillers below take a table, or the members a reader collected (their list forms).
template <class Members>
void FillAllThenCreate(const value::ClassTable& classes, const Value& object, const Members& attributes,
                       const Value&) {
  AssignAll(classes, object, attributes, false);
  CreateResourceOf(classes, object);
}

template <class Members>
void FillAllButFalseThenCreate(const value::ClassTable& classes, const Value& object,
                               const Members& attributes, const Value&) {
  AssignAll(classes, object, attributes, true);
  CreateResourceOf(classes, object);
}

// A skeleton that names its file reads it (its joint nodes) as soon as it is filled.
template <class Members>
void FillSkeleton(const value::ClassTable& classes, const Value& object, const Members& attributes,
                  const Value&) {
  AssignAll(classes, object, attributes, true);
  auto skeleton = object.asHandleOf<tamrixcore::SkeletonComponent>();
  if (skeleton && !skeleton->isReleased() && !skeleton->SkeletonPath().empty()) skeleton->CreateResource();
}

template <class Members>
void FillAll(const value::ClassTable& classes, const Value& object, const Members& attributes, const Value&) {
  AssignAll(classes, object, attributes, false);
}
template <class Members>
void FillAllButFalse(const value::ClassTable& classes, const Value& object, const Members& attributes,
                     const Value&) {
  AssignAll(classes, object, attributes, true);
}

void FillOldMaterial(runtime::Runtime& runtime, const Value& object, const Value& attributes) {
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  auto material = object.asHandleOf<MaterialEntity>();
  const Value source = Get(attributes, "SourceMetadata");
  const Value shaderPath = Get(attributes, "ShaderPath");
  const Value parameters = Get(attributes, "ParameterList");
  // The source as descriptions: stored metadata objects as they are, path records as file paths.
  value::TablePtr descriptions = value::Table::Make();
  if (const value::Table* list = source.tablePointer()) {
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      const Value entry = list->at(i);
      if (entry.asHandleOf<IMetadata>()) {
        descriptions->push(entry);
      } else if (const value::Table* record = entry.tablePointer();
                 record && record->rawget("Path").isString()) {
        descriptions->push(Value(std::make_shared<PathMetadata>(*record->rawget("Path").asString())));
      }
    }
  }
  if (!source.isAbsent()) Assign(classes, object, "SourceMetadata", Value(descriptions));
  CreateResourceOf(classes, object);
  bool changed = false;
  if (const std::string* path = shaderPath.asString();
      path && material && material->GetShaderPath() != *path) {
    material->ChangeShaderPath(*path);
    changed = true;
  }
  if (material && !material->isReleased()) {
    const value::NativePtr native = material;
    if (classes.Get(*native, "ParameterList").isTable()) {
      if (!parameters.isAbsent()) Assign(classes, object, "ParameterList", parameters);
    } else if (const value::Table* list = parameters.tablePointer()) {
      for (const auto& [key, value] : *list) {
        if (const std::string* name = key.asString())
          material->SetParameter(*name, value);
        else if (const std::optional<int> slot = value::Bound<int>::From(key))
          material->SetParameter(*slot, value);
      }
    }
  }
  if (!changed || !EditorMode()) return;
  if (const MaterialSaver& save = EditorMaterialSaver(runtime)) save(object, *shaderPath.asString());
}

void FillMaterial(runtime::Runtime& runtime, const Value& object, const Value& attributes) {
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  const Value version = Get(attributes, "Version");
  const auto number = version.asNumber();
  if (version.isAbsent() || (number && *number == 1.0)) {
    FillOldMaterial(runtime, object, attributes);
  } else if (number && *number == 2.0) {
    AssignAll(classes, object, attributes, false);
  }
}

void FillPostEffect(const value::ClassTable& classes, const Value& object, const Value& attributes,
                    const Value&) {
  auto effect = object.asHandleOf<PostEffectEntity>();
  Value queue, active, enable, parameters;
  if (const value::Table* map = attributes.tablePointer()) {
    for (const auto& [key, value] : *map) {
      const std::string* name = key.asString();
      if (!name) continue;
      if (*name == "ScriptPath") {
        // The first path description (a stored PathMetadata, or a record with a Path).
        const value::Table* list = value.tablePointer();
        const Value first = list ? list->at(1) : Value();
        std::optional<std::string> path;
        if (auto metadata = first.asHandleOf<PathMetadata>()) {
          path = metadata->Path;
        } else if (const value::Table* record = first.tablePointer();
                   record && record->rawget("Path").isString()) {
          path = *record->rawget("Path").asString();
        }
        if (effect && !effect->isReleased() && path) {
          effect->PushMetadata(std::make_shared<PathMetadata>(*path));
          effect->CreateResource();
        }
      } else if (*name == "Queue") {
        queue = value;
      } else if (*name == "Active") {
        active = value;
      } else if (*name == "Enable") {
        enable = value;  // the flag's name in bundles written before "Active"
      } else if (value.isTable()) {
        // Only a map can be the parameter list: a stray plain value would replace it.
        parameters = value;
      }
    }
  }
  if (!parameters.isAbsent()) Assign(classes, object, "Parameters", parameters);
  if (!queue.isAbsent()) Assign(classes, object, "Queue", queue);
  if (active.isAbsent()) active = enable.isBoolean() ? enable : value::Bool(true);
  Assign(classes, object, "Active", active);
}

void FillScriptComponent(const value::ClassTable& classes, const Value& object, const Value& attributes,
                         const Value&) {
  auto component = object.asHandleOf<ScriptComponent>();
  if (value::TablePtr instances = Get(attributes, "Instances").asTable(); instances && component) {
    std::vector<std::pair<Value, Value>> entries;
    for (const auto& [key, instance] : *instances) entries.emplace_back(key, instance);
    for (const auto& [key, instance] : entries) {
      component->InsertInstance(instance, value::ToText(key));
      if (const value::Table* t = instance.tablePointer(); t && t->get("SetUniqueKey").isFunction())
        core::CallMethod(instance, "SetUniqueKey",
                         {Value(component->GetContentPath()), core::GetTypeName(instance)});
    }
  }
  AssignAll(classes, object, attributes, false, {"Instances"});
}

template <class Members>
void FillRigidBody(const value::ClassTable& classes, const Value& object, const Members& attributes,
                   const Value&) {
  // Shape first: the body's other members depend on it.
  const Value shape = Get(attributes, "Shape");
  if (!shape.isAbsent()) Assign(classes, object, "Shape", shape);
  AssignAll(classes, object, attributes, true, {"Shape", "UseGravity"});
  const Value gravity = Get(attributes, "UseGravity");
  if (!gravity.isAbsent()) Assign(classes, object, "UseGravity", gravity);
}

template <class Members>
void FillLight(const value::ClassTable& classes, const Value& object, const Members& attributes,
               const Value&) {
  const Value type = Get(attributes, "LightType");
  if (!type.isAbsent()) Assign(classes, object, "LightType", type);
  const Value override = Get(attributes, "IsOverrideShadowSetting");
  if (!override.isAbsent() && !IsFalse(override))
    Assign(classes, object, "IsOverrideShadowSetting", override);
  AssignAll(classes, object, attributes, true, {"LightType", "IsOverrideShadowSetting"});
}

void SetSceneIdInEditor(const value::ClassTable& classes, const BundleSystem& bundles, const Value& object) {
  if (!EditorMode()) return;
  auto scene = bundles.CurrentScene.asHandleOf<Scene>();
  if (scene && !scene->isReleased())
    CallIfOffered(classes, object, "SetSceneID", {Value(scene->GetStaticID())});
}

void FillListed(const value::ClassTable& classes, const Value& object, const Value& attributes,
                std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    const Value value = Get(attributes, key);
    if (!value.isAbsent()) Assign(classes, object, key, value);
  }
}

// ---- component hooks ----

void PlayWhenAutoPlay(const value::ClassTable& classes, const Value& component) {
  if (auto particle = component.asHandleOf<ParticleComponent>()) {
    if (!particle->isReleased() && particle->AutoPlay) particle->Play();
    return;
  }
  if (value::NativePtr native = component.asHandle(); native && classes.Get(*native, "AutoPlay").truthy())
    CallIfOffered(classes, component, "Play");
}

}  // namespace

void FillNativeNode(const value::ClassTable& classes, const Value& object, const Value& attributes) {
  FillNode(classes, object, attributes, Value());
}

void InstallNativeTypeHooks(runtime::Runtime& runtime) {
  static const char installed = 0;
  if (!runtime.Once(&installed)) return;
  BundleSystem& s = runtime.Get<BundleSystem>();
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // The fillers assign through the runtime's class table.
  const auto with = [&classes](auto fill) {
    return [&classes, fill](const Value& o, const auto& a, const Value& n) { fill(classes, o, a, n); };
  };
  const auto offered = [&classes](std::string_view operation) {
    return [&classes, operation](const Value& c, const Value&) { CallIfOffered(classes, c, operation); };
  };

  s.OnDeserialize("Node", with(FillNode), with(FillNodeMembers));
  const NodeClassFactories& factories = SceneNodeClasses(runtime);
  s.OnDeserialize("TextNode", [&classes, &factories](const Value& o, const Value& a, const Value& n) {
    FillTextNode(classes, factories, o, a, n);
  });
  s.OnDeserialize("SDFTextNode", [&classes, &factories](const Value& o, const Value& a, const Value& n) {
    FillSDFTextNode(classes, factories, o, a, n);
  });
  const auto camera = [&classes, &s](const Value& o, const Value& a, const Value&) {
    FillCamera(classes, s, o, a);
  };
  s.OnDeserialize("CameraComponent", camera);
  s.OnDeserialize("VRCameraComponent", camera);
  s.OnDeserialize("RenderComponent", with(FillRender));
  s.OnDeserialize("TrailRenderComponent", with(FillAllThenCreate<Value>),
                  with(FillAllThenCreate<MemberList>));
  s.OnDeserialize("TrailsRenderComponent", with(FillAllThenCreate<Value>),
                  with(FillAllThenCreate<MemberList>));
  s.OnDeserialize("MaterialEntity",
                  [&runtime](const Value& o, const Value& a, const Value&) { FillMaterial(runtime, o, a); });
  s.OnDeserialize("PostEffectEntity", with(FillPostEffect));
  s.OnDeserialize("RenderTargetEntity", with(FillAllButFalseThenCreate<Value>),
                  with(FillAllButFalseThenCreate<MemberList>));
  s.OnDeserialize("TextureEntity", with(FillAllButFalseThenCreate<Value>),
                  with(FillAllButFalseThenCreate<MemberList>));

  s.OnDeserialize("ScriptComponent", with(FillScriptComponent));
  s.OnDeserializeInit("ScriptComponent", [](const Value&, const Value&, const Value& key) -> Value {
    value::TablePtr instance = core::LoadBehavior(value::ToText(key));
    return instance ? Value(instance) : Value();
  });
  s.OnDeserializeFinished("ScriptComponent", [](const Value&, const Value&) {});
  s.OnDeserialize("BlueprintComponent", with(FillScriptComponent));
  s.OnDeserializeInit("BlueprintComponent",
                      [&runtime](const Value& host, const Value& typeName, const Value& key) -> Value {
                        const auto& creator = BlueprintChildCreator(runtime);
                        return creator ? creator(host, typeName, key) : Value();
                      });

  s.OnDeserialize("AnimationComponent", with(FillAll<Value>), with(FillAll<MemberList>));
  s.OnDeserializeFinished("AnimationComponent",
                          [&classes](const Value& c, const Value&) { CreateResourceOf(classes, c); });
  s.OnSerializeStarted("AnimationComponent", offered("OnSerializeStarted"));
  s.OnSerializeFinished("AnimationComponent", offered("OnSerializeFinished"));

  // A stored blend-shape component reads its target files once its members are in.
  s.OnDeserialize("BlendShapeComponent", with(FillAllThenCreate<Value>), with(FillAllThenCreate<MemberList>));
  s.OnDeserialize("MorpherComponent", with(FillAllButFalseThenCreate<Value>),
                  with(FillAllButFalseThenCreate<MemberList>));
  s.OnDeserializeFinished("MorpherComponent", offered("OnDeserializeFinished"));
  s.OnDeserialize("ClothComponent", with(FillAll<Value>), with(FillAll<MemberList>));
  s.OnSerializeStarted("ClothComponent", offered("OnSerializeStarted"));
  if (core::Flags().On(core::Platform::Windows)) {
    s.OnDeserialize("SCGarmentComponent", with(FillAllThenCreate<Value>),
                    with(FillAllThenCreate<MemberList>));
    s.OnSerializeStarted("SCGarmentComponent", offered("OnSerializeStarted"));
  }

  s.OnDeserialize("RigidBodyComponent", with(FillRigidBody<Value>), with(FillRigidBody<MemberList>));
  s.OnDeserialize("LightComponent", with(FillLight<Value>), with(FillLight<MemberList>));
  s.OnDeserialize("SkeletonComponent", with(FillSkeleton<Value>), with(FillSkeleton<MemberList>));
  s.OnDeserializeFinished("ParticleComponent",
                          [&classes](const Value& c, const Value&) { PlayWhenAutoPlay(classes, c); });
  s.OnDeserialize("EditorKeyFrameMetaData", [&classes, &s](const Value& o, const Value& a, const Value&) {
    AssignAll(classes, o, a, true);
    SetSceneIdInEditor(classes, s, o);
  });
  s.OnDeserialize("MaterialMetadata", [&classes, &s](const Value& o, const Value& a, const Value&) {
    AssignAll(classes, o, a, false);
    SetSceneIdInEditor(classes, s, o);
  });
  s.OnDeserialize("SegmentComponent", with(FillAllButFalse<Value>), with(FillAllButFalse<MemberList>));
  s.OnDeserialize("ClassifyComponent", with(FillAllButFalse<Value>), with(FillAllButFalse<MemberList>));
  s.OnDeserialize("StateMachine", [&classes](const Value& o, const Value& a, const Value&) {
    FillListed(classes, o, a, {"States", "Transitions", "DefaultStateId", "Parameters"});
  });
  s.OnDeserialize("Parameter", [&classes](const Value& o, const Value& a, const Value&) {
    FillListed(classes, o, a, {"Type", "Name", "FloatValue", "IntValue", "BoolValue"});
  });
}

}  // namespace glimmora::engine
