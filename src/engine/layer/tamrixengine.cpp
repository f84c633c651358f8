#include "engine/layer/tamrixengine.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "engine/components/enhance.h"
#include "engine/input/keyboard_delegate.h"
#include "engine/install.h"
#include "engine/layer/engine_operations.h"
#include "engine/layer/installation_steps.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"

namespace glimmora::engine {

EngineModule& tamrixcore(runtime::Runtime& runtime) {
  return runtime.Get<EngineModule>();
}

EngineModule& tamrixengine(runtime::Runtime& runtime) {
  EngineModule& module = tamrixcore(runtime);
  if (!module.isInstalled()) throw std::logic_error("the engine layer is not installed in this runtime");
  return module;
}

constexpr runtime::Library kLibrary{"engine",
                                    {&core::kLibrary, &bundle_loading::kLibrary, &tamrixcore::kLibrary,
                                     &vision::kLibrary, &blueprint_events::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<EngineModule>();
  runtime.Provide<components::HookRegistry>();
  runtime.Provide<SceneManagerExtension>();
  runtime.Provide<KeyboardDelegate>();
  EngineModule& module = runtime.Get<EngineModule>();
  // Steps already done are not run again: an installation stopped by a missing native module resumes
  // at the step that stopped it.
  auto run = [&module](const char* name, const std::function<bool()>& step) {
    for (const auto& done : module.steps_)
      if (done == name) return true;
    if (!step()) return false;
    module.steps_.emplace_back(name);
    return true;
  };
  auto always = [](std::function<void()> f) {
    return [f] {
      f();
      return true;
    };
  };

  module.editor_ = core::Flags().editor;
  const bool editor = module.editor_;
  const bool complete =
      run("engine module", always([&runtime] { BindEngineOperations(runtime); })) &&
      run("content extension", always([&runtime] { InstallContentExtension(runtime); })) &&
      run("component wrappers", always([&runtime] {
            InstallComponentHookRegistry(runtime);
            InstallComponentExtensions(runtime);
          })) &&
      run("scene extension", always([&runtime, editor] { InstallSceneExtension(runtime, editor); })) &&
      run("string extension", always(InstallStringExtension)) && run("node extensions", always([&runtime] {
                                                                       InstallNodeLifecycle(runtime);
                                                                       InstallTextNode(runtime);
                                                                       InstallSDFTextNode(runtime);
                                                                     })) &&
      run("native modules", [&runtime] { return LoadNativeModules(runtime); }) &&
      run("module members", always([&runtime, &module] { AttachModuleMembers(runtime, module); }));
  module.installed_ = complete;
  // Stopped by a missing native module, the layer is not installed: installing it again resumes.
  if (!complete) runtime.StopInstall(kLibrary.name);
}

}  // namespace glimmora::engine
