#pragma once
// A behaviour and a component recorder that write the lifecycle calls they get into a journal.
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::engine::test {

// The calls recorded while a test runs (null otherwise: the recorders stay installed).
std::vector<std::string>*& Journal();

class LifecycleProbe : public core::OrvelBehavior {
 public:
  std::string name;

 protected:
  void _OnAwake() override { Write("Awake"); }
  void _OnStart() override { Write("Start"); }
  void _OnUpdate(double) override { Write("Update"); }
  void _OnLateUpdate(double) override { Write("LateUpdate"); }
  void _OnAfterRender() override { Write("AfterRender"); }
  void _OnDestroy() override { Write("Destroy"); }

 private:
  void Write(const std::string& step);
};

const value::ClassPtr& LifecycleProbeClass();
// A probe added to the node's script component under key.
std::shared_ptr<LifecycleProbe> AddProbe(const NodePtr& node, const std::string& key);
// Records Awake, Start, Update, LateUpdate and Destroy of audio components as "audio <step>", and
// the load-finished, save-started and save-finished hooks of audio components as "audio finished",
// "audio save started" and "audio save finished".
void RecordAudioSteps();

}  // namespace glimmora::engine::test
