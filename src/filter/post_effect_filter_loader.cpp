/*
 * Runs the filter script a package names and forwards update, visibility, strength and release to
 * the object it makes. LoadConfig checks the config, loads the script, checks the object's methods
 * and calls Initialize, in that order; filter_ takes the object after the last of these succeeds.
 * The forwarding methods can therefore name their operations without asking whether the object has
 * them.
 */
#include "filter/post_effect_filter_loader.h"

#include <array>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "filter/package_folder.h"
#include "filter/script_path.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// LoadConfig tests these names on the object, and the methods below call them by the same
// spelling; an operation added to one place belongs in the other.
constexpr std::array<const char*, 5> kOperations = {"Initialize", "Update", "SetShow",
                                                    "SetPostEffectStrength", "Exit"};

}  // namespace

PostEffectFilterLoader::PostEffectFilterLoader(runtime::Runtime& runtime)
    : feature::FeatureModule("posteffectfilter"), runtime_(runtime) {}

void PostEffectFilterLoader::Initialize(const feature::FeatureSetup& setup) {
  cameraLayer_ = setup.layer;
  filter_.Reset();
}

bool PostEffectFilterLoader::LoadConfig(const std::string& configPath) {
  const std::optional<std::string> folder = PackageFolderOf(configPath);
  if (!folder) return false;
  const value::TablePtr config = core::LoadJsonFile(configPath).asTable();
  if (!config) return false;  // the JSON loader has logged why
  const value::TablePtr key = config->rawget("posteffectfilter").asTable();
  // A package without this key is answered false with no log line, as is a key without a script
  // name.
  if (!key) return false;
  const std::string* script = key->rawget("script").asString();
  if (!script) return false;
  // Tested before the resource path or any member changes. 64 entries pass and 65 are refused; a
  // config that is absent or not a table skips the test and reaches the script as it is.
  if (const value::TablePtr entries = key->rawget("config").asTable();
      entries && entries->count() > kMostEntries) {
    core::ERROR("posteffectfilter:LoadConfig: the config holds " + std::to_string(entries->count()) +
                " entries, more than the " + std::to_string(kMostEntries) + " a filter takes: refused");
    return false;
  }
  script_ = *script;
  config_ = key->rawget("config");
  auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::optional<std::string> resolvedFolder = files.PathAssembly(*folder);
  if (!resolvedFolder) return false;
  // Comes before the script is resolved and run, so the package folder is the resource path by
  // then.
  files.SetResourcePath(*resolvedFolder + "/");
  const std::optional<std::string> path = ResolvePackageScript(files, *resolvedFolder, script_);
  ScriptLoadFailure failure;
  std::optional<ContractScript> loaded;
  if (path) loaded = LoadContractScript(runtime_, *path, "posteffectfilter", failure);
  if (!loaded) {
    if (!failure.compiled) {
      core::ERROR("Can not load script file " + script_);
    } else {
      core::ERROR("posteffectfilter:LoadConfig " + script_ + ": " + failure.message);
    }
    return false;
  }
  // Done before Initialize, so an object that lacks a method is refused without having started
  // anything. The first missing name is the one logged.
  for (const char* operation : kOperations) {
    if (!loaded->Has(operation)) {
      core::ERROR("posteffectfilter:LoadConfig " + script_ + ": the filter object has no " + operation +
                  "; refused");
      return false;
    }
  }
  if (!loaded->Call("Initialize", {value::Value(cameraLayer_), config_})) {
    core::ERROR("posteffectfilter:LoadConfig " + script_ + ": Initialize failed; the filter is let go");
    // Exit is known to exist after the check above, so it is called without asking.
    loaded->Call("Exit");
    return false;
  }
  filter_ = std::move(*loaded);
  return true;
}

void PostEffectFilterLoader::Update(double timespan) {
  filter_.Call("Update", {value::Num(timespan)});
}

void PostEffectFilterLoader::SetShow(bool show) {
  filter_.Call("SetShow", {value::Bool(show)});
}

void PostEffectFilterLoader::SetFilterStrength(double strength) {
  filter_.Call("SetPostEffectStrength", {value::Num(strength)});
}

bool PostEffectFilterLoader::ReleaseResource() {
  // With nothing held there is nothing to exit; otherwise Exit runs while the object is still
  // held, and the reset follows.
  if (!filter_.held()) return true;
  filter_.Call("Exit");
  filter_.Reset();
  return true;
}

}  // namespace glimmora::filter
