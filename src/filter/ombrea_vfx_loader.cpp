/*
 * Runs the effect script a package names and forwards the feature calls to the script's object by
 * method name. LoadConfig goes from the config path to the folder, the JSON, the script and the
 * object's Initialize, and effect_ takes the new object once all of these have succeeded. Update,
 * SetShow and ReleaseResource then work on effect_.
 */
#include "filter/ombrea_vfx_loader.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "filter/package_folder.h"
#include "filter/script_path.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::filter {

OmbreaVfxLoader::OmbreaVfxLoader(runtime::Runtime& runtime)
    : feature::FeatureModule("ombreavfx"), runtime_(runtime) {}

void OmbreaVfxLoader::Initialize(const feature::FeatureSetup& setup) {
  cameraLayer_ = setup.layer;
  effect_.Reset();
}

bool OmbreaVfxLoader::LoadConfig(const std::string& configPath) {
  const std::optional<std::string> folder = PackageFolderOf(configPath);
  // A path without a package folder yields a null config here, so it shares the refusal of an
  // unreadable document.
  const value::TablePtr config = folder ? core::LoadJsonFile(configPath).asTable() : nullptr;
  if (!config) {
    core::LOG("ombreavfx:LoadConfig failed 1");
    return false;
  }
  const value::TablePtr key = config->rawget("ombreavfx").asTable();
  if (!key) {
    core::LOG("ombreavfx:LoadConfig failed 2");
    return false;
  }
  const std::string* script = key->rawget("script").asString();
  if (!script) {
    core::LOG("ombreavfx:LoadConfig failed 3");
    return false;
  }
  script_ = *script;
  config_ = key->rawget("config");
  auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::optional<std::string> resolvedFolder = files.PathAssembly(*folder);
  // Set before the script is loaded, so the package folder is already the resource path while the
  // script and its Initialize run.
  if (resolvedFolder) files.SetResourcePath(*resolvedFolder + "/");
  const std::optional<std::string> path =
      resolvedFolder ? ResolvePackageScript(files, *resolvedFolder, script_) : std::nullopt;
  ScriptLoadFailure failure;
  std::optional<ContractScript> loaded;
  if (path) loaded = LoadContractScript(runtime_, *path, "ombreavfx", failure);
  // An unresolved folder or script path also ends up here, since nothing was loaded.
  if (!loaded) {
    if (!failure.compiled) {
      core::LOG("ombreavfx:LoadConfig failed 4");
    } else {
      core::ERROR("ombreavfx:LoadConfig " + script_ + ": " + failure.message);
    }
    return false;
  }
  if (!loaded->Call("Initialize", {value::Value(cameraLayer_), config_})) {
    core::ERROR("ombreavfx:LoadConfig " + script_ + ": Initialize failed; the effect is let go");
    // Lets the object undo what Initialize had begun. The methods of this object have not been
    // checked, so Exit may be absent.
    loaded->CallIfPresent("Exit");
    return false;
  }
  effect_ = std::move(*loaded);
  return true;
}

void OmbreaVfxLoader::Update(double timespan) {
  effect_.Call("Update", {value::Num(timespan)});
}

void OmbreaVfxLoader::SetShow(bool show) {
  effect_.Call("SetShow", {value::Bool(show)});
}

bool OmbreaVfxLoader::ReleaseResource() {
  // A release with nothing held succeeds at once, so Exit is not called twice on the same object.
  if (!effect_.held()) return true;
  effect_.Call("Exit");
  effect_.Reset();
  return true;
}

}  // namespace glimmora::filter
