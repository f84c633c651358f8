// The runtime-control entries of `main`: the camera scene switched off and on (EnableMainScript),
// garbage collection, the script thread's exit and the material preloading service.
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/features/feature_operations.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "render/materials/preloadservice.h"
#include "render/textures/textureloader.h"

namespace glimmora::camera {
namespace {

constexpr std::string_view kEntryName = "main";

core::Values EnableMainScript(CameraEntry& entry, const core::Values& args) {
  const bool enable = core::Arg(args, 0).truthy();
  const tamrixcore::ScenePtr scene = EffectScene(entry);
  if (tamrixcore::NodePtr root = scene ? scene->GetRootNode() : nullptr) {
    core::WARNING(std::string(kEntryName) + ", " + (enable ? "Enable" : "Disable") + " rootNode ");
    root->SetActive(enable);
  } else {
    core::ERROR(std::string(kEntryName) + ", root node not found");
  }
  if (auto* loader = OperationsOf<SceneSwitchOperations>(entry.Features(), Feature::SceneLoader))
    loader->EnableScenes(enable);
  entry.State().syncUpdateDisable = !enable;
  return Answer(true);
}

core::Values ThreadExit(CameraEntry& entry) {
  core::LOG("[ThreadExit] collectgarbage start");
  render::textureloader::Clear();
  CollectGarbage(entry);
  core::LOG("[ThreadExit] collectgarbage end");
  return Answer(true);
}

}  // namespace

void BindRuntimeControlEntries(CameraEntry& entry, const PartsPtr& parts) {
  entry.Bind("EnableMainScript",
             [&entry](const core::Values& args) { return EnableMainScript(entry, args); });
  entry.Bind("CollectScriptGarbage", [&entry](const core::Values&) {
    CollectGarbage(entry);
    return core::Values{};
  });
  entry.Bind("ThreadExit", [&entry](const core::Values&) { return ThreadExit(entry); });
  entry.Bind("PreloadingMaterial", [parts](const core::Values&) {
    parts->preloadservice = render::preloadservice::PreloadingMaterial();
    return core::Values{};
  });
}

}  // namespace glimmora::camera
