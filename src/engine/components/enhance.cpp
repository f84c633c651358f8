#include "engine/components/enhance.h"

#include <utility>
#include <vector>

#include "core/logging.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/component_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine::components {

HookRegistry::HookRegistry(runtime::Runtime& runtime)
    : runtime_(runtime), classes_(runtime.Get<value::ClassTable>()) {}

void HookRegistry::Enhance(const value::NativeTypeRecord& nativeClass, const Hooks& hooks) {
  // The hooks of a class, by kind: a later enhancement of the class replaces the hook of a kind it
  // gives and keeps the others.
  value::ClassHooks& record = classes_.Install(nativeClass).hooks();
  const bool first = record.Find<ComponentFrameHooks>() == nullptr;
  auto& own = record.Use<ComponentFrameHooks>().byKind;
  for (const auto& [kind, hook] : hooks)
    if ((kind == FT_UPDATE || kind == FT_LATEUPDATE) && hook) own[kind] = std::make_shared<const Hook>(hook);
  // Awake of that class alone, extended once (whoever extended it since): the Awake in force for the
  // class runs first, then the component is enrolled with the hooks its class has at that moment.
  if (!first) return;
  const value::NativeTypeRecord* type = &nativeClass;
  classes_.InstallOperation(kEnhanceExtension, nativeClass, std::string(kAwakeOperation),
                            [this, type](Operation kept) {
                              return value::BindOperation<IComponent>(
                                  classes_, type->name(), std::string(kAwakeOperation),
                                  [runtime = &runtime_, type, kept](const std::shared_ptr<IComponent>& self) {
                                    if (kept)
                                      kept->body({value::Value(self)});
                                    else
                                      self->EngineAwake();
                                    // Found in its runtime when it runs: the registry may be torn down
                                    // before the table.
                                    runtime->Get<HookRegistry>().EnrolOnWake(*type, self);
                                  });
                            });
}

void HookRegistry::EnrolOnWake(const value::NativeTypeRecord& nativeClass, const ComponentPtr& component) {
  if (component->isReleased() || component->isDestroyed()) return;
  NodePtr node = component->GetHostNode();
  ScenePtr scene = node ? node->GetHostScene() : nullptr;
  if (!scene) return;
  const value::NativeClass* cls = classes_.Find(&nativeClass);
  const ComponentFrameHooks* hooks = cls ? cls->hooks().Find<ComponentFrameHooks>() : nullptr;
  if (!hooks) return;
  for (const auto& [kind, hook] : hooks->byKind) Enrol(scene, component, kind, hook);
}

HookRegistry::SceneEntry* HookRegistry::Find(const Scene* scene) {
  auto it = scenes_.find(scene);
  if (it == scenes_.end()) return nullptr;
  if (it->second.scene.expired()) {  // the scene is gone: so is its entry
    scenes_.erase(it);
    return nullptr;
  }
  return &it->second;
}

const HookRegistry::SceneEntry* HookRegistry::Find(const Scene* scene) const {
  auto it = scenes_.find(scene);
  return it == scenes_.end() || it->second.scene.expired() ? nullptr : &it->second;
}

void HookRegistry::Enrol(const ScenePtr& scene, const ComponentPtr& component, int kind,
                         const std::shared_ptr<const Hook>& hook) {
  // Entries of scenes that are gone are dropped whenever a scene enrols, so the map never grows
  // with dead scenes.
  std::erase_if(scenes_, [](const auto& entry) { return entry.second.scene.expired(); });
  SceneEntry& entry = scenes_[scene.get()];
  entry.scene = scene;
  if (HookMap* map = entry.Of(kind)) (*map)[component.get()] = {component, hook};
}

void HookRegistry::Update(const ScenePtr& scene, double timespan) {
  Pass(scene, FT_UPDATE, timespan);
}

void HookRegistry::LateUpdate(const ScenePtr& scene, double timespan) {
  Pass(scene, FT_LATEUPDATE, timespan);
}

void HookRegistry::Pass(const ScenePtr& scene, int kind, double timespan) {
  if (!scene) return;
  SceneEntry* entry = Find(scene.get());
  if (!entry) return;
  // The pass walks the enrolments present at its start: a hook (or a listener it calls) may enrol
  // components meanwhile; those take part from the next pass on.
  std::vector<std::pair<const IComponent*, Enrolment>> enrolled(entry->Of(kind)->begin(),
                                                                entry->Of(kind)->end());
  std::vector<std::pair<const IComponent*, std::weak_ptr<IComponent>>> gone;
  for (const auto& [key, enrolment] : enrolled) {
    ComponentPtr component = enrolment.component.lock();
    if (!component) {  // the weak hold lapsed
      gone.emplace_back(key, enrolment.component);
      continue;
    }
    if (component->isReleased()) {
      core::WARNING("found isNil " + value::ToText(value::Value(component)));
      gone.emplace_back(key, enrolment.component);
      continue;
    }
    (*enrolment.hook)(component, timespan);
  }
  if (gone.empty()) return;
  entry = Find(scene.get());  // a hook may have changed the map of scenes
  if (!entry) return;
  HookMap& map = *entry->Of(kind);
  for (const auto& [key, component] : gone) {
    auto it = map.find(key);
    // Only the enrolment that was found dead: a new component at the same address stays.
    if (it != map.end() && !it->second.component.owner_before(component) &&
        !component.owner_before(it->second.component))
      map.erase(it);
  }
}

std::size_t HookRegistry::Enrolled(const ScenePtr& scene, int kind) const {
  const SceneEntry* entry = scene ? Find(scene.get()) : nullptr;
  if (!entry) return 0;
  const HookMap* map = kind == FT_UPDATE ? &entry->update : kind == FT_LATEUPDATE ? &entry->late : nullptr;
  return map ? map->size() : 0;
}

std::size_t HookRegistry::SceneCount() const {
  std::size_t n = 0;
  for (const auto& [key, entry] : scenes_)
    if (!entry.scene.expired()) ++n;
  return n;
}

}  // namespace glimmora::engine::components
