#pragma once
// The per-scene component hook registry. A component class enhanced with hooks enrols each of its
// components, when it wakes, in its scene's map of each hook kind; the scene update runs the hooks of
// its scene once per pass. A class's hooks are a facet of its record in the class table
// (ComponentFrameHooks); a class builder binds them with `.OnUpdate(...)` and `.OnLateUpdate(...)`, in the
// registry of its class table's runtime, and the wrappers through their runtime's registry (Enhance). The
// registry holds scenes and components weakly: it never keeps one alive, a scene's entry goes with the scene,
// and a component whose native object was released is dropped from its map in the next pass (with the warning
// "found isNil ").
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/native_type_record.h"

namespace glimmora::engine::components {

// The name under which Enhance extends component classes.
inline constexpr std::string_view kEnhanceExtension = "component hook registry";

// Hook kinds.
inline constexpr int FT_UPDATE = 1;      // called from the scene's update
inline constexpr int FT_LATEUPDATE = 2;  // called from the scene's late update

// A hook: (component, the time span the scene hands to the pass).
using Hook = std::function<void(const ComponentPtr& component, double timespan)>;
// Hook kinds to hooks; either kind may be missing.
using Hooks = std::map<int, Hook>;

// The frame hooks of one component class, by kind (a facet of the class's hooks record).
struct ComponentFrameHooks {
  std::map<int, std::shared_ptr<const Hook>> byKind;
};

class HookRegistry {
 public:
  explicit HookRegistry(runtime::Runtime& runtime);

  // Extends Awake of that class alone (the class table, extension kEnhanceExtension, installed once
  // per class): the Awake in force for the class until then runs first, then the component is
  // enrolled in its scene's map of each kind its class has a hook for (an earlier enrolment of the
  // same component is replaced). Enhancing a class again replaces its hooks of the kinds given and
  // wraps nothing again. Derived classes without an Awake of their own inherit the extension.
  void Enhance(const value::NativeTypeRecord& nativeClass, const Hooks& hooks);

  // The passes the scene update calls: the update hooks of that scene, and its late hooks.
  void Update(const ScenePtr& scene, double timespan);
  void LateUpdate(const ScenePtr& scene, double timespan);

  // Inspection: the components enrolled for a kind in a scene (0 without an entry), and the number
  // of scenes that have an entry (entries of released scenes do not count).
  std::size_t Enrolled(const ScenePtr& scene, int kind) const;
  std::size_t SceneCount() const;

 private:
  struct Enrolment {
    std::weak_ptr<IComponent> component;
    std::shared_ptr<const Hook> hook;  // shared by every component of the class: passes copy it cheaply
  };
  using HookMap = std::unordered_map<const IComponent*, Enrolment>;
  struct SceneEntry {
    std::weak_ptr<Scene> scene;
    HookMap update;  // both maps are made together, on the scene's first enrolment
    HookMap late;
    HookMap* Of(int kind) { return kind == FT_UPDATE ? &update : kind == FT_LATEUPDATE ? &late : nullptr; }
  };

  void EnrolOnWake(const value::NativeTypeRecord& nativeClass, const ComponentPtr& component);
  void Enrol(const ScenePtr& scene, const ComponentPtr& component, int kind,
             const std::shared_ptr<const Hook>& hook);
  void Pass(const ScenePtr& scene, int kind, double timespan);
  SceneEntry* Find(const Scene* scene);
  const SceneEntry* Find(const Scene* scene) const;

  runtime::Runtime& runtime_;  // the runtime whose registry a woken component enrols in
  value::ClassTable& classes_;
  // Scenes: scene to per-scene entry, keyed by the scene's address and checked against its weak hold.
  std::unordered_map<const Scene*, SceneEntry> scenes_;
};

// A hook of kind `kind` over the typed component C: a function of (C&) or (C&, double), or a member
// function of C taking the time span or nothing.
template <class C, class F>
Hook TypedHook(F f) {
  return [f](const ComponentPtr& component, double timespan) {
    C* typed = dynamic_cast<C*>(component.get());
    if (!typed) return;
    if constexpr (std::is_member_function_pointer_v<F>) {
      if constexpr (std::is_invocable_v<F, C&, double>)
        (typed->*f)(timespan);
      else
        (typed->*f)();
    } else if constexpr (std::is_invocable_v<F, C&, double>) {
      f(*typed, timespan);
    } else {
      f(*typed);
    }
  };
}

// Enhances the component class C, through the registry given, with an update hook that takes the
// typed component.
template <class C, class F>
void EnhanceWithUpdate(HookRegistry& registry, F update) {
  registry.Enhance(C::Type(), {{FT_UPDATE, TypedHook<C>(std::move(update))}});
}

}  // namespace glimmora::engine::components

namespace glimmora::value {
// `.OnUpdate(f)` and `.OnLateUpdate(f)` on a class builder: the component class's frame hooks, enrolled
// through the hook registry of the runtime whose class table describes the class.
template <int Kind>
struct ComponentHookSlot {
  template <class T, class F>
  static void Set(ClassTable& classes, NativeClass& record, F f) {
    classes.OwnRuntime().Get<engine::components::HookRegistry>().Enhance(
        *record.type(), {{Kind, engine::components::TypedHook<T>(std::move(f))}});
  }
};
template <>
struct HookSlot<hooks::OnUpdate> : ComponentHookSlot<engine::components::FT_UPDATE> {};
template <>
struct HookSlot<hooks::OnLateUpdate> : ComponentHookSlot<engine::components::FT_LATEUPDATE> {};
}  // namespace glimmora::value
