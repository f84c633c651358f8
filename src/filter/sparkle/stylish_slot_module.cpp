/*
 * Keeps the layer a module draws on and turns a config path into the tables and folder the module
 * loads from. The folder ReadPackageSection returns is in the form EnterPackageFolder takes to
 * make absolute.
 */
#include "filter/sparkle/stylish_slot_module.h"

#include "core/json/orvel_json.h"
#include "filter/package_folder.h"
#include "platform/corelib/file_system.h"
#include "value/table.h"

namespace glimmora::filter {

void StylishSlotModule::Initialize(const feature::FeatureSetup& setup) {
  cameraLayer_ = setup.layer;
  initialized_ = false;
}

std::optional<StylishSlotModule::PackageSection> StylishSlotModule::ReadPackageSection(
    const std::string& configPath, const char* key) {
  // Each failed step of this chain gives none without a log line of its own.
  const value::TablePtr document = core::LoadJsonFile(configPath).asTable();
  if (!document) return std::nullopt;
  const value::TablePtr section = document->rawget(key).asTable();
  if (!section) return std::nullopt;
  const value::TablePtr config = section->rawget("config").asTable();
  if (!config) return std::nullopt;
  std::optional<std::string> folder = PackageFolderOf(configPath);
  if (!folder) return std::nullopt;
  return PackageSection{section, config, std::move(*folder)};
}

std::optional<std::string> StylishSlotModule::EnterPackageFolder(const std::string& folder) {
  std::optional<std::string> packageFolder = services_.files.PathAssembly(folder);
  // The resource path gets a closing slash while the returned folder has none: /a/b is set as
  // /a/b/.
  if (packageFolder) services_.files.SetResourcePath(*packageFolder + "/");
  return packageFolder;
}

}  // namespace glimmora::filter
