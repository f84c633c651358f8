/*
 * Maps a component type number to the code that constructs it and to its type record. Engine types
 * are fixed cases in two parallel switches, MakeComponent and ComponentTypeRecord; both fall back
 * to a per-runtime map that RegisterComponentType fills. A module must therefore register in the
 * current runtime before its type can be made there. ComponentFactory wraps creation for the type
 * registry, but goes through the host node rather than calling MakeComponent itself.
 */
#include "platform/tamrixcore/component_factory.h"

#include <map>
#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/inverse_kinematics_component.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/kinematics_component.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_buffer_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::tamrixcore {
namespace {

// The record is a borrowed pointer and must outlive the registration; the cloth component passes
// one held by a function-local static, which lasts until the program ends.
struct ModuleType {
  const value::NativeTypeRecord* record;
  ComponentMaker maker;
};

// The component types the runtime's native modules registered.
struct ModuleTypes {
  std::map<ComponentType, ModuleType> types;
};
// Its address is the key of the map in the runtime's local storage; the value is not used.
const char kModuleTypes = 0;

// Looks the map up in whichever runtime is current at the call, so a registration made under one
// runtime is not seen under another.
ModuleTypes& Types() {
  return runtime::Current().Local<ModuleTypes>(&kModuleTypes, [] { return ModuleTypes{}; });
}

// The pointer stays valid while other types are added, because std::map does not move its elements
// on insertion.
const ModuleType* FindModuleType(ComponentType type) {
  const auto& types = Types().types;
  auto it = types.find(type);
  return it == types.end() ? nullptr : &it->second;
}

}  // namespace

bool RegisterComponentType(ComponentType type, const value::NativeTypeRecord& record, ComponentMaker maker) {
  // ComponentTypeRecord covers engine cases and earlier registrations alike, so a second
  // registration of 185 finds the first one's record and is refused. The test runs before anything
  // is written, so a refusal leaves the class table and the map as they were.
  if (ComponentTypeRecord(type) || !maker) {
    corelib::LogError("RegisterComponentType: the component type " + std::to_string(type) + " of " +
                      record.name() + " is taken or has no maker");
    return false;
  }
  runtime::Current().Get<value::ClassTable>().Install(record);
  Types().types[type] = {&record, std::move(maker)};
  return true;
}

// A type added here needs its case in ComponentTypeRecord too. Without it, RegisterComponentType
// would take the number as free and accept a maker that this switch never reaches.
ComponentPtr MakeComponent(ComponentType type, const std::shared_ptr<Node>& host) {
  switch (type) {
    case CT_TRANSFORM:
      return TransformComponent::Make(host);
    case CT_RENDER:
      return std::make_shared<RenderComponent>(host);
    case CT_CAMERA:
      return std::make_shared<CameraComponent>(host);
    case CT_LIGHT:
      return std::make_shared<LightComponent>(host);
    case CT_ANIMATION:
      return std::make_shared<AnimationComponent>(host);
    case CT_FRAME_PLAYER:
      return std::make_shared<FrameAnimationComponent>(host);
    case CT_AUDIO:
      return std::make_shared<AudioComponent>(host);
    case CT_RIGID_BODY:
      return std::make_shared<RigidBodyComponent>(host);
    case CT_SPRING_JOINT:
      return std::make_shared<SpringJointComponent>(host);
    case CT_PARTICLE:
      return std::make_shared<ParticleComponent>(host);
    case CT_SCRIPT:
      return std::make_shared<ScriptComponent>(host);
    case CT_BLUEPRINT:
      return std::make_shared<BlueprintComponent>(host);
    case CT_SKELETON:
      return std::make_shared<SkeletonComponent>(host);
    case CT_TRAILSRENDER:
      return std::make_shared<TrailsRenderComponent>(host);
    case CT_BLENDSHAPE:
      return std::make_shared<BlendShapeComponent>(host);
    case CT_BIND:
      return std::make_shared<BindComponent>(host);
    case CT_TRANSFORM_MARTIX:
      return std::make_shared<MatrixTransformComponent>(host);
    case CT_SKIN:
      return std::make_shared<SkinComponent>(host);
    case CT_KINEMATICS:
      return std::make_shared<KinematicsComponent>(host);
    case CT_CONFIGURABLE_JOINT:
      return std::make_shared<ConfigurableJointComponent>(host);
    case CT_RENDER_BUFFER:
      return std::make_shared<RenderBufferComponent>(host);
    case CT_INVERSE_KINEMATICS:
      return std::make_shared<InverseKinematicsComponent>(host);
    case CT_SHAPECOLLIDER:
      return std::make_shared<ShapeColliderComponent>(host);
    case CT_SOFT_BODY:
      return std::make_shared<SoftBodyComponent>(host);
    case CT_WAHBASINVSKIN:
      return std::make_shared<InverseSkinComponent>(host);
    default: {
      // An unregistered number gives null, and a maker may return null itself, so callers must
      // check the result.
      const ModuleType* module = FindModuleType(type);
      return module ? module->maker(host) : nullptr;
    }
  }
}

// Has the same cases as MakeComponent. A non-null answer also marks the number as taken, which
// RegisterComponentType relies on.
const value::NativeTypeRecord* ComponentTypeRecord(ComponentType type) {
  switch (type) {
    case CT_TRANSFORM:
      return &TransformComponent::Type();
    case CT_RENDER:
      return &RenderComponent::Type();
    case CT_CAMERA:
      return &CameraComponent::Type();
    case CT_LIGHT:
      return &LightComponent::Type();
    case CT_ANIMATION:
      return &AnimationComponent::Type();
    case CT_FRAME_PLAYER:
      return &FrameAnimationComponent::Type();
    case CT_AUDIO:
      return &AudioComponent::Type();
    case CT_RIGID_BODY:
      return &RigidBodyComponent::Type();
    case CT_SPRING_JOINT:
      return &SpringJointComponent::Type();
    case CT_PARTICLE:
      return &ParticleComponent::Type();
    case CT_SCRIPT:
      return &ScriptComponent::Type();
    case CT_BLUEPRINT:
      return &BlueprintComponent::Type();
    case CT_SKELETON:
      return &SkeletonComponent::Type();
    case CT_TRAILSRENDER:
      return &TrailsRenderComponent::Type();
    case CT_BLENDSHAPE:
      return &BlendShapeComponent::Type();
    case CT_BIND:
      return &BindComponent::Type();
    case CT_TRANSFORM_MARTIX:
      return &MatrixTransformComponent::Type();
    case CT_SKIN:
      return &SkinComponent::Type();
    case CT_KINEMATICS:
      return &KinematicsComponent::Type();
    case CT_CONFIGURABLE_JOINT:
      return &ConfigurableJointComponent::Type();
    case CT_RENDER_BUFFER:
      return &RenderBufferComponent::Type();
    case CT_INVERSE_KINEMATICS:
      return &InverseKinematicsComponent::Type();
    case CT_SHAPECOLLIDER:
      return &ShapeColliderComponent::Type();
    case CT_SOFT_BODY:
      return &SoftBodyComponent::Type();
    case CT_WAHBASINVSKIN:
      return &InverseSkinComponent::Type();
    default: {
      const ModuleType* module = FindModuleType(type);
      return module ? module->record : nullptr;
    }
  }
}

}  // namespace glimmora::tamrixcore

#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

value::NativeTypeRecord::PlainFactory ComponentFactory(ComponentType type) {
  // The type is captured by value, so the function can be kept and called after ComponentFactory
  // has returned.
  return [type](const value::NativePtr& host, bool deactive) -> value::NativePtr {
    // The cast gives null for a null host as well as for an object that is no Node, so one test
    // refuses both.
    auto node = std::dynamic_pointer_cast<Node>(host);
    if (!node || node->isReleased()) {
      corelib::LogError("a component needs a node as its host");
      return nullptr;
    }
    ComponentPtr component = node->CreateComponent(type);
    // A component starts with active_ true, so a deactivated load switches it off after creation;
    // a null from CreateComponent is passed on.
    if (component && deactive) component->SetActive(false);
    return component;
  };
}

}  // namespace glimmora::tamrixcore
