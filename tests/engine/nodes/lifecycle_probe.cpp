/*
 * Gathers the lifecycle calls of script behaviours and audio components into one shared list of
 * strings. The list is reached through a pointer that a test aims at its own vector, so each
 * writer here checks it for null before adding an entry. Probes write their name and the step,
 * while the audio operations write a fixed prefix and the step, then pass the call on to the
 * operation they replaced.
 */
#include "lifecycle_probe.h"

#include "core/bundle/bundle_system.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::engine::test {

std::vector<std::string>*& Journal() {
  static std::vector<std::string>* journal = nullptr;
  return journal;
}

void LifecycleProbe::Write(const std::string& step) {
  if (Journal()) Journal()->push_back(name + " " + step);
}

const value::ClassPtr& LifecycleProbeClass() {
  static const char clsKey = 0;
  // The class is held by the current runtime under the address of clsKey, so a test with another
  // runtime gets a class defined there.
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&clsKey, [] {
    return core::DefineBehavior<LifecycleProbe>(glimmora::testing::Classes(), "LifecycleProbe");
  });
  return cls;
}

std::shared_ptr<LifecycleProbe> AddProbe(const NodePtr& node, const std::string& key) {
  auto component = std::static_pointer_cast<ScriptComponent>(node->CreateComponent(CT_SCRIPT));
  auto probe = core::ConstructAs<LifecycleProbe>(LifecycleProbeClass());
  probe->name = key;
  component->AddInstance(key, value::Value(probe));
  return probe;
}

void RecordAudioSteps() {
  static const char installed = 0;
  // The guard keeps a second call in one runtime from wrapping the operations again, which would
  // journal each audio step twice.
  if (runtime::Current().Once(&installed))
    [] {
      for (const char* step : {"Awake", "Start", "Update", "LateUpdate", "Destroy"}) {
        runtime::Current().Get<value::ClassTable>().InstallOperation(
            "lifecycle test", AudioComponent::Type(), step, [step](Operation kept) {
              // kept may be null, and then the call gives no values. The entry is written first,
              // so steps that kept causes follow it.
              return value::MakeFunction(step, [step, kept](const value::Values& args) -> value::Values {
                if (Journal()) Journal()->push_back(std::string("audio ") + step);
                return kept ? kept->body(args) : value::Values{};
              });
            });
      }
      auto& system = runtime::Current().Get<core::bundle::BundleSystem>();
      system.OnDeserializeFinished("AudioComponent", [](const value::Value&, const value::Value&) {
        if (Journal()) Journal()->push_back("audio finished");
      });
      system.OnSerializeStarted("AudioComponent", [](const value::Value&, const value::Value&) {
        if (Journal()) Journal()->push_back("audio save started");
      });
      system.OnSerializeFinished("AudioComponent", [](const value::Value&, const value::Value&) {
        if (Journal()) Journal()->push_back("audio save finished");
      });
    }();
}

}  // namespace glimmora::engine::test
