#include "engine/components/physics_ar_script_wrappers.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "core/object_model.h"
#include "engine/components/enhance.h"
#include "engine/components/event_bookkeeping.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/component_steps.h"
#include "engine/layer/operation_names.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::engine::components {
using value::Table;
using value::Value;
namespace CollisionEvent = blueprint_defined::Event::CollisionEvent;
namespace VirtualEvent = blueprint_defined::Event::VirtualEvent;

namespace {

// The partners of one rigid body, in the order they came into contact, each with the overlap record
// of its last contact. The records hold the partners.
struct Partner {
  const RigidBodyComponent* key;
  std::shared_ptr<RigidBodyComponent> component;
  Value record;
};
using PartnerMap = std::vector<Partner>;

std::unordered_map<std::string, PartnerMap>& RigidBodyEvents(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<std::unordered_map<std::string, PartnerMap>>(
      &key, [] { return std::unordered_map<std::string, PartnerMap>{}; });
}

Partner* FindPartner(PartnerMap& map, const RigidBodyComponent* key) {
  for (auto& p : map)
    if (p.key == key) return &p;
  return nullptr;
}

}  // namespace

void RigidBodyUpdate(runtime::Runtime& runtime, RigidBodyComponent& component) {
  auto& bus = Bus(runtime);
  const std::string& key = component.GetContentPath();
  const Value path(key);
  if (!bus.HasCompListener(path)) return;  // the partner map stays unchanged
  PartnerMap old;
  if (auto it = RigidBodyEvents(runtime).find(key); it != RigidBodyEvents(runtime).end())
    old = std::move(it->second);
  PartnerMap current;
  const auto contacts = component.GetCollisionInfo();  // a listener may feed new contacts meanwhile
  if (!contacts.empty()) {
    const bool begin = bus.HasEventListener(path, Value(CollisionEvent::BeginOverlay));
    const bool keep = bus.HasEventListener(path, Value(CollisionEvent::KeepOverlay));
    for (const auto& contact : contacts) {
      if (!contact) continue;
      std::shared_ptr<RigidBodyComponent> other = contact->GetCollisionObject();
      if (!other) continue;  // the other body is gone
      // A partner met twice in one update begins at most once.
      bool begins = !FindPartner(current, other.get());
      if (auto it =
              std::find_if(old.begin(), old.end(), [&](const Partner& p) { return p.key == other.get(); });
          it != old.end()) {
        begins = false;
        old.erase(it);
      }
      NodePtr node = other->GetHostNode();
      auto record = Table::Make();
      record->rawset("otherComp", Value(other));
      record->rawset("otherNode", Value(node));
      record->rawset("otherName", node ? Value(node->GetName()) : Value());
      record->rawset("collisionPointInfo", contact->GetCollisionPoints2());
      const Value params(record);
      if (Partner* seen = FindPartner(current, other.get()))
        seen->record = params;
      else
        current.push_back({other.get(), other, params});
      if (begins && begin) bus.PushEvent({path, Value(CollisionEvent::BeginOverlay), params});
      if (keep) bus.PushEvent({path, Value(CollisionEvent::KeepOverlay), params});
    }
    if (bus.HasEventListener(path, Value(CollisionEvent::Enter)))
      bus.PushEvent({path, Value(CollisionEvent::Enter), Value()});
  }
  if (bus.HasEventListener(path, Value(CollisionEvent::EndOverlay))) {
    for (const Partner& partner : old) {
      if (partner.component->isReleased()) continue;  // a partner destroyed in contact does not end
      const Table* kept = partner.record.tablePointer();
      auto record = Table::Make();
      for (const char* field : {"otherComp", "otherNode", "otherName"})
        record->rawset(field, kept ? kept->rawget(field) : Value());
      bus.PushEvent({path, Value(CollisionEvent::EndOverlay), Value(record)});
    }
  }
  RigidBodyEvents(runtime)[key] = std::move(current);
}

void ARPlaneUpdate(runtime::Runtime& runtime, vision::ARPlaneComponent& component) {
  auto& bus = Bus(runtime);
  const Value path(component.GetContentPath());
  if (bus.HasCompListener(path) && component.IsSetPos() &&
      bus.HasEventListener(path, Value(VirtualEvent::HasPlane)))
    bus.PushEvent({path, Value(VirtualEvent::HasPlane), value::Int(component.PlaneType)});
}

void InstallRigidBodyWrapper(runtime::Runtime& runtime) {
  EnhanceWithUpdate<RigidBodyComponent>(runtime.Get<HookRegistry>(),
                                        [&runtime](RigidBodyComponent& c) { RigidBodyUpdate(runtime, c); });
  InstallEventBookkeeping(runtime, RigidBodyComponent::Type(),
                          [&runtime](const std::string& path) { RigidBodyEvents(runtime).erase(path); });
}

void InstallARPlaneWrapper(runtime::Runtime& runtime) {
  EnhanceWithUpdate<vision::ARPlaneComponent>(
      runtime.Get<HookRegistry>(), [&runtime](vision::ARPlaneComponent& c) { ARPlaneUpdate(runtime, c); });
}

void InstallScriptComponentWrapper(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // Destroy of the script component: its behaviours' Destroy first, then the Destroy in force.
  classes.InstallOperation(
      "scriptcomponent", ScriptComponent::Type(), std::string(kDestroyOperation), [&classes](Operation kept) {
        return value::BindOperation<ScriptComponent>(
            classes, ScriptComponent::Type().name(), std::string(kDestroyOperation),
            [kept](const std::shared_ptr<ScriptComponent>& script) {
              if (!script->isDestroyed()) {  // behaviours are destroyed once, with their component
                const value::TablePtr instances = script->Instances();  // kept while the behaviours go
                std::vector<Value> behaviours;
                for (const auto& [path, instance] : *instances)
                  if (instance.isTable()) behaviours.push_back(instance);
                for (const Value& behaviour : behaviours)
                  if (behaviour.asTable()->get("Destroy").isFunction())
                    core::CallMethod(behaviour, ops::kDestroy);
              }
              if (kept)
                kept->body({Value(script)});
              else
                script->EngineDestroy();
            });
      });
}

}  // namespace glimmora::engine::components
