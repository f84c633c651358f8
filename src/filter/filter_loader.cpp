/*
 * Runs package filter scripts as a feature module. Initialize notes the layer; LoadConfig then
 * finds the script named in the config, picks the folder to read it from, loads it and hands it
 * the layer's camera and the whole config. Only a script whose Initialize succeeded joins
 * filtertable_, the list that Update, the recording calls and ReleaseResource walk in load order.
 */
#include "filter/filter_loader.h"

#include <array>
#include <string_view>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "filter/api/script_objects.h"
#include "filter/package_folder.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr std::string_view kScriptExtension = ".lua";

// The name the redirection table knows a main script by: without its extension.
std::string_view ScriptName(std::string_view mainscript) {
  // The size must be greater, not equal, so a name that is nothing but the extension stays as it
  // is. "filter/dollymain.lua" becomes "filter/dollymain", the form the table uses.
  if (mainscript.size() > kScriptExtension.size() &&
      mainscript.substr(mainscript.size() - kScriptExtension.size()) == kScriptExtension)
    mainscript.remove_suffix(kScriptExtension.size());
  return mainscript;
}

// One redirection: a package whose main script has this name, and which carries the marker file if
// one is given, loads its script from `root` instead.
struct Redirect {
  std::string_view mainscript;
  std::string_view marker;  // empty: none needed
  std::string_view root;
};

// Tried in order; the first that matches gives the root folder.
constexpr std::array<Redirect, 8> kRedirects = {{
    {"filter/spiltscreenmain", "", "docs:filter/halfcolor/"},
    {"filter/historicalrgbmain", "", "docs:filter/historicalrgb/"},
    {"filter/mlaamain", "", "comm:script/"},
    {"filter/ripplemain", "", "docs:filter/ripple/"},
    {"filter/dollymain", "dramadolly.shader", "docs:filter/dramatic/"},
    {"filter/dollymain", "dolly.shader", "docs:filter/tuijingmouth/"},
    {"filter/dollymain", "lurdolly.shader", "docs:filter/tuijing1/"},
    {"filter/dollymain", "zepdolly.shader", "docs:filter/tuijing2/"},
}};

}  // namespace

FilterLoader::FilterLoader(runtime::Runtime& runtime) : feature::FeatureModule("filter"), runtime_(runtime) {}

// Has to run before LoadConfig, which looks up the camera by cameraLayer_.
void FilterLoader::Initialize(const feature::FeatureSetup& setup) {
  cameraLayer_ = setup.layer;
  filtertable_.clear();
}

// A row with a marker matches only if that file is in the package's own material folder. For
// "filter/dollymain.lua" with dolly.shader there but no dramadolly.shader, the first dolly row is
// passed over and the second answers "docs:filter/tuijingmouth/". A package holding several
// markers gets the earliest row, and one holding none keeps its own root.
std::string FilterLoader::CheckReplace(const std::string& root, const std::string& mainscript) const {
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::string markers = root + "filter" + "/resource" + "/material" + "/";
  const std::string_view name = ScriptName(mainscript);
  for (const Redirect& row : kRedirects) {
    if (row.mainscript != name) continue;
    if (row.marker.empty() || files.isFileExist(markers + std::string(row.marker)))
      return std::string(row.root);
  }
  return root;
}

bool FilterLoader::LoadConfig(const std::string& configPath) {
  const value::Value rootconfig = core::LoadJsonFile(configPath);
  const value::TablePtr config = rootconfig.asTable();
  if (!config) {
    core::ERROR("filter:LoadConfig " + configPath + " holds no JSON object");
    return false;
  }
  const value::Value block = config->rawget("filter");
  // A config without a filter block is no failure: there is just nothing to load.
  if (block.isNil()) return true;
  const std::optional<std::string> folder = PackageFolderOf(configPath);
  if (!folder) {
    core::ERROR("filter:LoadConfig " + configPath + " is not the path of a package's config file");
    return false;
  }
  auto& files = runtime_.Get<corelib::IFileSystem>();
  auto& host = runtime_.Get<script::ScriptHost>();
  const std::optional<std::string> resolved = files.PathAssembly(*folder);
  if (!resolved) return false;  // the file service has logged why
  // Pushed before the script is loaded, because running its file may already pull in modules from
  // the package.
  originPackagePath_.Push(host, *resolved);
  // A "filter" value that is not a table ends in the same error as a missing mainscript.
  const value::TablePtr filter = block.asTable();
  const std::string* mainscript = filter ? filter->rawget("mainscript").asString() : nullptr;
  if (!mainscript) {
    core::ERROR("filter:LoadConfig " + configPath + ": \"filter\" names no mainscript");
    return false;
  }
  filtername_ = *mainscript;
  files.SetResourcePath(*resolved + "/");
  const std::string packageRoot = *folder + "/";
  // CheckReplace is given the unresolved folder, and the comparison below tells a redirect by
  // whether that same text comes back.
  const std::string root = CheckReplace(packageRoot, filtername_);
  // A main script of the package is read inside it; a built-in root is a prefixed folder.
  const std::optional<std::string> script = root == packageRoot
                                                ? corelib::IFileSystem::PackagePath(*resolved, filtername_)
                                                : files.PathAssembly(root + filtername_);
  if (!script) {
    core::ERROR("filter:LoadConfig " + filtername_ + " leads out of its folder");
    return false;
  }
  ScriptLoadFailure failure;
  std::optional<ContractScript> loaded = LoadContractScript(runtime_, *script, "filter", failure);
  if (!loaded) {
    // Compile errors are logged as they come, while the messages for a failed run name no script,
    // so the script's name is put in front.
    core::ERROR(failure.compiled ? "filter:LoadConfig " + filtername_ + ": " + failure.message
                                 : failure.message);
    return false;
  }
  const value::Value camera = runtime_.Get<ScriptObjects>().CameraObject(
      runtime_.Get<render::RenderQueue>().GetCamera(render::LayerId(cameraLayer_)));
  if (!loaded->Call("Initialize", {camera, rootconfig})) {
    core::ERROR("filter:LoadConfig " + filtername_ + ": Initialize failed; the script is let go");
    loaded->Call("Exit");
    return false;
  }
  // Moving the script in keeps its object and scope alive after this call; on the failure paths
  // above they go with the local.
  filtertable_.push_back(std::move(*loaded));
  return true;
}

void FilterLoader::Update(double timespan) {
  // After a pause of 0.5 s the scripts are told 1/15 s, about 0.067, so their animations do not
  // jump. A smaller step passes unchanged.
  const double dt = std::min(timespan, kMaxFilterTimespan);
  for (ContractScript& script : filtertable_) script.Call("Update", {value::Num(dt)});
}

void FilterLoader::OnRecordStart() {
  for (ContractScript& script : filtertable_) script.CallIfPresent("OnRecordStart");
}

void FilterLoader::OnRecordStop() {
  for (ContractScript& script : filtertable_) script.CallIfPresent("OnRecordStop");
}

bool FilterLoader::ReleaseResource() {
  // Exit runs while the package folder is still on the search path and the objects are still held;
  // only then are the scripts dropped and the path restored.
  for (ContractScript& script : filtertable_) script.Call("Exit");
  filtertable_.clear();
  originPackagePath_.Restore(runtime_.Get<script::ScriptHost>());
  return true;
}

}  // namespace glimmora::filter
