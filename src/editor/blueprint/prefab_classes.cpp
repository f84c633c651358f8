// BlueUtilityEd: the blueprint classes of the prefab files beside the opened scene, and the clash of
// a scene blueprint's class id with a stale prefab's.
#include <filesystem>
#include <string>
#include <system_error>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "core/helpers/text.h"
#include "core/json/json_value.h"
#include "core/logging.h"
#include "editor/blueprint/blue_utility_ed.h"
#include "editorscripts/file_utility.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bp = ::glimmora::blueprint;
using value::Value;

constexpr const char* kPrefabExtension = "prefab";
// Added after the whole file name, extension included: the metadata of `a.prefab` is
// `a.prefab.meta`.
constexpr const char* kMetaSuffix = ".meta";

void Banner(const std::string& text) {
  core::WARNING("---------------------------------------");
  core::WARNING(text);
  core::WARNING("---------------------------------------");
}

// Removes the file (a prefixed path) once its copy stands in the folder; false, logged, otherwise.
bool RemoveCopied(const editorscripts::FileUtility& files, const std::string& path,
                  const std::string& folder) {
  const std::optional<std::string> source = files.FullPath(path);
  const std::optional<std::string> bin = files.FullPath(folder);
  if (!source || !bin) return false;
  // With an error_code the filesystem calls report failure here instead of throwing. The removal
  // sets it afresh, so the value tested at the end speaks of the removal alone.
  std::error_code ec;
  const std::filesystem::path copy = std::filesystem::path(*bin) / std::filesystem::path(*source).filename();
  // Looks on the disk for a file of the same name directly in the folder, so the source is deleted
  // only when its copy can be seen there.
  if (!std::filesystem::is_regular_file(copy, ec)) {
    core::ERROR("_CheckClassIdConflictEd: no copy of " + path + " in " + folder + "; it stays where it is");
    return false;
  }
  std::filesystem::remove(*source, ec);
  if (ec) core::ERROR("_CheckClassIdConflictEd: " + path + " could not be removed: " + ec.message());
  return !ec;
}

}  // namespace

// Rebuilds the class registry for one scene: clears it, then registers the prefabs listed under
// the scene's folder. Without an excludeFilePath no prefab is left out.
void BlueUtilityEd::RefreshPrefabBlueprintClass(const std::string& scenefile,
                                                const std::optional<std::string>& excludeFilePath) {
  const std::string folder = editorscripts::FileUtility::GetParentDirectory(scenefile);
  std::vector<std::string> pieces;
  // Dropping empty pieces makes a closing slash irrelevant: `x/assets` and `x/assets/` both end in
  // the piece `assets`.
  for (std::string& piece : core::split(folder, "/"))
    if (!piece.empty()) pieces.push_back(std::move(piece));
  // This return stands before the registry is cleared, so a scene directly in the assets folder
  // leaves the classes registered so far in place.
  if (!pieces.empty() && pieces.back() == "assets") {
    core::WARNING("--------This is Old Sticker and No prefab Exists here--------");
    return;
  }
  Banner("---- RefreshPrefabBlueprintClass ----");
  core::ERROR("------------END oooo--------------------");
  runtime_.Get<bp::BlueRtti>().ClearClassEd();
  // The registry holds the only references to the declarations it forgot: they go with it.
  core::ERROR("------------END xxxx--------------------");
  const editorscripts::FileUtility files(runtime_.Get<corelib::IFileSystem>());
  if (const value::TablePtr listing = files.GetFilesInDir(folder, true, {kPrefabExtension}))
    VisitPrefabs(*listing, folder, excludeFilePath);
  core::WARNING("---------------------------------------");
  core::WARNING("---------------------------------------");
}

// Walks the nested listing: a table entry is a subfolder named by its key, a string entry is a
// file name. Paths are joined by plain concatenation, so `folder` must end in a slash: `scene/`
// with key `props` and entry `a.prefab` gives `scene/props/a.prefab`.
void BlueUtilityEd::VisitPrefabs(const value::Table& listing, const std::string& folder,
                                 const std::optional<std::string>& excludeFilePath) {
  for (const auto& [key, entry] : listing) {
    if (const value::Table* sub = entry.tablePointer()) {
      VisitPrefabs(*sub, folder + value::ToText(key) + "/", excludeFilePath);
      continue;
    }
    const std::string* name = entry.asString();
    if (!name) continue;
    const std::string prefabPath = folder + *name;
    // The comparison is on exact text, so the excluded path must be spelled with the same prefix
    // and slashes as the paths built here.
    if (excludeFilePath && prefabPath == *excludeFilePath) {
      core::WARNING("_RecursiveParseBlueprintClass prefab file match excludePrefabFile, skip " +
                    *excludeFilePath);
      continue;
    }
    RegisterPrefabClass(prefabPath);
  }
}

// Registers a class from the metadata file alone; the prefab itself is not opened. Each early
// return drops only this prefab, and the walk in VisitPrefabs goes on with the next.
void BlueUtilityEd::RegisterPrefabClass(const std::string& prefabPath) {
  const std::string metaPath = prefabPath + kMetaSuffix;
  core::WARNING("register class from prefab path " + metaPath);
  const Value file = bp::BlueUtility::LoadMetaFile(runtime_.Get<corelib::IFileSystem>(), metaPath);
  const value::Table* object = file.tablePointer();
  if (!object) {
    core::ERROR("prefab file exists, but prefab.meta file not exists " + metaPath);
    return;
  }
  // A prefab without a class id is an ordinary case, so it is logged as information and not as an
  // error.
  if (object->get("clsId").isAbsent()) {
    core::LOG("prefab does NOT have blueprintClass");
    return;
  }
  std::string why;
  const std::optional<core::Json> json = core::ValueToJson(file, false, &why);
  if (!json) {
    core::ERROR("register class from prefab path " + metaPath + ": " + why);
    return;
  }
  auto declaration = std::make_shared<bp::ClassInfo>();
  // The declaration receives the metadata path, not the prefab's. _CheckClassIdConflictEd relies
  // on that form when it cuts the suffix from the path the registry gives back.
  declaration->RegisterPrefab(*json, metaPath);
  runtime_.Get<bp::BlueRtti>().RegisterBluePrintClassInfoEd(declaration);
}

void BlueUtilityEd::ClearBlueprintClass() {
  runtime_.Get<bp::BlueRtti>().ClearClassEd();
}

// Reached through the checkClassIdConflict hook. It acts only when the blueprint passes both
// prefab tests and its class id is registered to a declaration that is not a blueprint class; the
// prefab behind that declaration is then moved to the recycle bin folder.
void BlueUtilityEd::_CheckClassIdConflictEd(const std::shared_ptr<bp::BluePrint>& blueprint) {
  if (!blueprint || blueprint->IsPrefabNilEd() || blueprint->IsPrefabEd()) return;
  auto& registry = runtime_.Get<bp::BlueRtti>();
  const std::shared_ptr<bp::ClassInfo> declared =
      registry.GetClassesByIdEd(value::ToText(blueprint->GetClassId()));
  if (!declared || declared->IsBlueprintClass()) return;
  Banner("   ----- Prefab File Not Match   -----  -");
  const Value held = registry.ClearPrefabClassEd(Value(std::static_pointer_cast<value::Table>(blueprint)));
  const std::string* heldPath = held.asString();
  // Five is the length of `.meta`. `scene/a.prefab.meta` has 19 characters and is cut to the 14 of
  // `scene/a.prefab`. An answer that is no string, or is shorter than five, ends here, before the
  // unsigned subtraction could wrap around.
  if (!heldPath || heldPath->size() < 5) return;
  const std::string prefabPath = heldPath->substr(0, heldPath->size() - 5);
  const std::string metaPath = prefabPath + kMetaSuffix;
  const editorscripts::FileUtility files(runtime_.Get<corelib::IFileSystem>());
  const std::string targetDir =
      runtime_.Get<corelib::IFileSystem>().PathAssembly(kRecycleBin).value_or(kRecycleBin);
  core::WARNING(" targetDir " + targetDir);
  // Neither file leaves its folder unless both copies stand in the bin.
  const bool copied =
      files.MkDir(targetDir) && files.copy(prefabPath, targetDir) && files.copy(metaPath, targetDir);
  // The chain of copies stops at its first failure. If the prefab was copied but its metadata was
  // not, the bin keeps that one copy and both sources stay.
  if (!copied) {
    core::ERROR("_CheckClassIdConflictEd: " + prefabPath + " could not be copied into " + targetDir +
                "; the prefab and its metadata file stay where they are");
  } else {
    RemoveCopied(files, prefabPath, targetDir);
    RemoveCopied(files, metaPath, targetDir);
  }
  core::WARNING("remove >>>>>>>>>>>>>>>>> " + prefabPath);
  core::WARNING("remove >>>>>>>>>>>>>>>>> " + metaPath);
  Banner("---------------------------------------");
}

}  // namespace glimmora::editor::blueprint
