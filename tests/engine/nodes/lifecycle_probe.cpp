#include "lifecycle_probe.h"

#include "core/bundle/bundle_system.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/unique_name.h"

namespace glimmora::engine::test {

std::vector<std::string>*& Journal() {
  static std::vector<std::string>* journal = nullptr;
  return journal;
}

void LifecycleProbe::Write(const std::string& step) {
  if (Journal()) Journal()->push_back(name + " " + step);
}

const core::ClassPtr& LifecycleProbeClass() {
  static const core::ClassPtr cls =
      core::DefineBehavior<LifecycleProbe>(testing::UniqueName("LifecycleProbe"));
  return cls;
}

std::shared_ptr<LifecycleProbe> AddProbe(const NodePtr& node, const std::string& key) {
  auto component = std::static_pointer_cast<ScriptComponent>(node->CreateComponent(CT_SCRIPT));
  auto probe = core::ConstructAs<LifecycleProbe>(LifecycleProbeClass());
  probe->name = key;
  component->AddInstance(key, core::Value(probe));
  return probe;
}

void RecordAudioSteps() {
  static const bool installed = [] {
    for (const char* step : {"Awake", "Start", "Update", "LateUpdate", "Destroy"}) {
      ClassExtensions::Instance().Install(
          "lifecycle test", AudioComponent::Type(), step, [step](Operation kept) {
            return core::MakeFunction(step, [step, kept](const core::Values& args) -> core::Values {
              if (Journal()) Journal()->push_back(std::string("audio ") + step);
              return kept ? kept->body(args) : core::Values{};
            });
          });
    }
    auto& system = core::bundle::BundleSystem::Instance();
    system.OnDeserializeFinished("AudioComponent", [](const core::Value&, const core::Value&) {
      if (Journal()) Journal()->push_back("audio finished");
    });
    system.OnSerializeStarted("AudioComponent", [](const core::Value&, const core::Value&) {
      if (Journal()) Journal()->push_back("audio save started");
    });
    system.OnSerializeFinished("AudioComponent", [](const core::Value&, const core::Value&) {
      if (Journal()) Journal()->push_back("audio save finished");
    });
    return true;
  }();
  (void)installed;
}

}  // namespace glimmora::engine::test
