/*
 * Collects the file names that a gift scene's behaviours report when asked for their package.
 * PackageGiftBundle checks both paths, reads the bundle, gives the gift folder to the runtime's
 * file service, then passes each node it read to PackageNode, which appends to one shared list. A
 * failed check or read returns early with ok false, subject and error filled and files empty.
 */
#include "pages/behaviors/gift_packaging.h"

#include <filesystem>
#include <system_error>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::pages::behaviors {
namespace {

namespace fs = std::filesystem;

// Package of every behaviour on the node's script component, the files each answer names appended.
void PackageNode(const tamrixcore::Node& node, std::vector<std::string>& files) {
  auto script = node.GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  if (!script || !script->Instances()) return;
  for (const auto& [path, instance] : *script->Instances()) {
    auto behaviour = std::dynamic_pointer_cast<core::OrvelBehavior>(instance.asTable());
    if (!behaviour) continue;
    const value::Value answer = behaviour->Package();
    // named only points at the table, so answer has to stay in scope until the loop ends.
    const value::Table* named = answer.tablePointer();
    if (!named) continue;
    // Script lists count from 1; an entry that is not a string is skipped, and a name given twice
    // is appended twice.
    for (std::int64_t i = 1; i <= named->length(); ++i)
      if (const std::string* file = named->at(i).asString()) files.push_back(*file);
  }
}

}  // namespace

GiftPackaging PackageGiftBundle(runtime::Runtime& runtime, const std::string& bundle,
                                const std::string& giftFolder) {
  GiftPackaging out;
  std::error_code ec;
  if (!fs::is_directory(giftFolder, ec)) {
    out.subject = giftFolder;
    out.error = "not a folder";
    return out;
  }
  if (!fs::is_regular_file(bundle, ec)) {
    out.subject = bundle;
    out.error = "no such bundle file";
    return out;
  }
  const bundle_loading::LoadResult read = runtime.Get<bundle_loading::BundleLoader>().DeserializeFromPath(
      bundle, core::bundle::DeserializeMode::Scene);
  if (!read.ok()) {
    out.subject = bundle;
    out.error = "cannot be read as a scene bundle";
    return out;
  }
  // Set only after the read succeeded, so a failed run leaves this setting alone, and before the
  // first Package call. With working directory /w, "a/../rose" becomes /w/rose.
  runtime.Get<corelib::IFileSystem>().SetGiftResourcePath(
      fs::absolute(giftFolder).lexically_normal().string());
  for (std::int64_t i = 1; i <= read.nodes->length(); ++i)
    if (auto node = read.nodes->at(i).asHandleOf<tamrixcore::Node>()) PackageNode(*node, out.files);
  out.ok = true;
  return out;
}

}  // namespace glimmora::pages::behaviors
