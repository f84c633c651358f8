// The runtime-control entries of `main`: the camera scene switched off and on (EnableMainScript),
// garbage collection, the script thread's exit and the material preloading service.
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "core/logging.h"
#include "feature/operations.h"
#include "platform/tamrixcore/node.h"
#include "render/materials/preloadservice.h"
#include "render/textures/textureloader.h"
#include "value/bound_value.h"

namespace glimmora::camera {
namespace {

// Switches the effect scene as a whole and releases resources on the host's request.
// EnableMainScript keeps three things in step: the root node's active state, the scene loader's
// scenes and the syncUpdateDisable flag. The other entries drop cached textures, collect garbage
// or start material preloading, whose service is kept in the shared parts.
constexpr std::string_view kEntryName = "main";

value::Values EnableMainScript(CameraEntry& entry, const value::Values& args) {
  value::Truthy enabled;
  value::Unpack(args, enabled);
  const bool enable = enabled.on;
  const tamrixcore::ScenePtr scene = EffectScene(entry);
  // A missing scene yields a null root, so it takes the same error branch as a released one. That
  // branch does not end the call: the loader and the flag are still switched and the answer is
  // still true.
  const tamrixcore::NodePtr root = scene ? scene->GetRootNode() : nullptr;
  if (root && !root->isReleased()) {
    core::WARNING(std::string(kEntryName) + ", " + (enable ? "Enable" : "Disable") + " rootNode ");
    root->SetActive(enable);
  } else {
    core::ERROR(std::string(kEntryName) + ", root node not found");
  }
  if (auto* loader = entry.Features().As<feature::SceneSwitchOperations>(feature::modules::kSceneLoader))
    loader->EnableScenes(enable);
  // The flag is the inverse of the argument: enabling stores false, disabling stores true.
  entry.State().syncUpdateDisable = !enable;
  return feature::Answer(true);
}

value::Values ThreadExit(CameraEntry& entry) {
  core::LOG("[ThreadExit] collectgarbage start");
  // The texture loader is cleared before the collection, so that references it gives up can be
  // collected in the same pass.
  render::textureloader::Clear();
  CollectGarbage(entry);
  core::LOG("[ThreadExit] collectgarbage end");
  return feature::Answer(true);
}

}  // namespace

void BindRuntimeControlEntries(CameraEntry& entry, const PartsPtr& parts) {
  entry.Bind(feature::Entry::EnableMainScript,
             [&entry](const value::Values& args) { return EnableMainScript(entry, args); });
  entry.Bind(feature::Entry::CollectScriptGarbage, [&entry](const value::Values&) {
    CollectGarbage(entry);
    return value::Values{};
  });
  entry.Bind(feature::Entry::ThreadExit, [&entry](const value::Values&) { return ThreadExit(entry); });
  entry.Bind(feature::Entry::PreloadingMaterial, [&entry, parts](const value::Values&) {
    // The shared parts hold the result beyond this call; calling again replaces it.
    parts->preloadservice = render::preloadservice::PreloadingMaterial(entry.Runtime());
    return value::Values{};
  });
}

}  // namespace glimmora::camera
