#pragma once
// The engine module object and the installation of the engine layer.
//
// tamrixcore(runtime) is the native engine module of the runtime (a service of it): the engine's
// classes, constants and singletons. Installing the layer (Install, below) installs the layer's
// extensions into that runtime once, in a fixed order; tamrixengine(runtime) then answers the very same
// object, which also carries the members GenericNode, ParticleNode and DeviceResource. tamrixengine
// installs nothing: in a runtime whose layer is not installed it throws std::logic_error.
//
// Installation order (each step is a function of its own in layer/steps/, see installation_steps.h):
//   1 obtain the native engine module (its own operations bound by name)
//   2 content extension            5 string extension
//   3 component wrappers           6 node extensions
//   4 scene extension              7 native modules (head pose required, augmented reality)
//   8 module members               9 the module object is given to the caller
// A step that cannot be done (the head-pose module missing) stops the installation there; installing
// again resumes at that step.
#include <string>
#include <vector>

#include "engine/install.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::engine {

class EngineModule {
 public:
  // A service of the runtime: the module of that runtime's engine.
  explicit EngineModule(runtime::Runtime& runtime) : engine_(runtime.Get<Engine>()) {}
  EngineModule(const EngineModule&) = delete;
  EngineModule& operator=(const EngineModule&) = delete;

  Engine& native() const { return engine_; }
  // The members the layer adds to the module (GenericNode, ParticleNode, DeviceResource, ...).
  const value::TablePtr& members() const { return members_; }
  value::Value member(std::string_view name) const { return members_->rawget(name); }

  bool isInstalled() const { return installed_; }
  bool isEditor() const { return editor_; }
  // The steps run by the installation, in order, by name (for diagnostics and tests).
  const std::vector<std::string>& installedSteps() const { return steps_; }

 private:
  friend void Install(runtime::Runtime& runtime);
  Engine& engine_;
  value::TablePtr members_ = value::Table::Make();
  bool installed_ = false;
  bool editor_ = false;
  std::vector<std::string> steps_;
};

// The native engine module object of the runtime.
EngineModule& tamrixcore(runtime::Runtime& runtime);
// The engine layer's module object of the runtime; throws std::logic_error when the layer is not
// installed there.
EngineModule& tamrixengine(runtime::Runtime& runtime);

// Installing the engine layer (runtime.Install(engine::kLibrary), engine/install.h) runs the steps
// above; the layer counts as installed once every step is done.

}  // namespace glimmora::engine
