// BlueScene in the editor: making, importing, renaming and deleting libraries and their functions,
// and handing the library map over.
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "core/logging.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

// Answers false so that a failing check can log and return in one statement;
// CreateFunctionForLibraryEd ignores the answer because it must return a null function instead.
bool Refuse(const std::string& text) {
  core::ERROR(text);
  return false;
}

}  // namespace

bool BlueScene::TryNameEd(const std::string& name) const {
  // ForEachLib cannot stop early, so the flag is and-ed: one match makes it false for good. An
  // empty map leaves every name free.
  bool free = true;
  ForEachLib([&](const BlueFtnLib& library) { free = free && library.GetLibName() != name; });
  return free;
}

bool BlueScene::IsConflictUidEd(std::int64_t uid) const {
  // Looks at the raw key, so an entry that is no BlueFtnLib, which ForEachLib would pass over,
  // still blocks its uid.
  return !_libMap->rawget(uid).isAbsent();
}

// Both checks come before the write, so a refused library leaves the map untouched. In contrast to
// AppendLib, a clash of name or uid never replaces what is there.
bool BlueScene::StoreLib(const BlueFtnLibPtr& library, const char* operation) {
  const std::string prefix = std::string("[") + operation + "] ";
  if (!TryNameEd(library->GetLibName())) return Refuse(prefix + "name redefined " + library->GetLibName());
  if (IsConflictUidEd(library->GetLibId()))
    return Refuse(prefix + "uid conflict " + std::to_string(library->GetLibId()));
  _libMap->rawset(library->GetLibId(), value::Value(library));
  return true;
}

bool BlueScene::AddLibEd(const std::string& name, std::int64_t uid) {
  return StoreLib(BlueFtnLib::Make(name, uid), "AddLibEd");
}

bool BlueScene::InsertLibEd(const BlueFtnLibPtr& library) {
  // A null library is answered false without a log line, and the test keeps StoreLib from
  // dereferencing it.
  return library && StoreLib(library, "InsertLibEd");
}

std::shared_ptr<BlueFunction> BlueScene::CreateFunctionForLibraryEd(std::int64_t libUid,
                                                                    const std::string& ftnName,
                                                                    std::int64_t ftnUid) {
  BlueFtnLibPtr library = GetLib(libUid);
  if (!library) {
    Refuse("library not exist " + std::to_string(libUid));
    return nullptr;
  }
  if (library->IsConflictUidEd(ftnUid)) {
    Refuse("function library id conflict " + std::to_string(ftnUid));
    return nullptr;
  }
  // The function is created, awakened with this scene's THIS value and given its preset nodes
  // before the library receives it, so the library is not handed a half-prepared function.
  std::shared_ptr<BlueFunction> function = BlueFunction::Make(nullptr, ftnName, ftnUid);
  function->EditorCreate();
  function->AwakeWith(rawget(blueprint_defined::THIS));
  function->SetupPresetNode();
  library->AddFtnEd(ftnUid, function);
  return function;
}

bool BlueScene::DeleteFunctionForLibraryEd(std::int64_t libUid, std::int64_t ftnUid) {
  BlueFtnLibPtr library = GetLib(libUid);
  if (!library) return Refuse("DeleteFunctionForLibraryEd library not found " + std::to_string(libUid));
  library->DelFtnEd(ftnUid);
  return true;
}

bool BlueScene::ChgLibNameEd(const std::string& oldName, const std::string& newName) {
  BlueFtnLib* named = nullptr;
  bool taken = false;
  // Nothing is renamed until the whole map has been seen. Since the renamed library takes part in
  // the search too, changing "A" to "A" is refused as a conflict.
  ForEachLib([&](BlueFtnLib& library) {
    if (library.GetLibName() == newName) taken = true;
    if (library.GetLibName() == oldName) named = &library;
  });
  if (taken) return Refuse("conflict library name:" + newName);
  if (!named) return Refuse("library not found:" + oldName);
  named->ChgLibName(newName);
  return true;
}

bool BlueScene::DeleteLibEd(const std::string& name) {
  for (const auto& [uid, entry] : *_libMap) {
    auto library = std::dynamic_pointer_cast<BlueFtnLib>(entry.asTable());
    if (!library || library->GetLibName() != name) continue;
    // The key is copied because uid is bound to the entry being removed. The return right after
    // the removal matters as well: the loop must not go on over a table that has just changed.
    const value::Value key = uid;
    library->DeleteLibEd();
    _libMap->rawset(key, value::Value());
    return true;
  }
  return Refuse("library not found " + name);
}

void BlueScene::SetLibsEd(const value::TablePtr& libraries) {
  if (!_libMap->empty()) throw value::Error("BlueScene _libMap not empty");
  // The table is shared with the caller, not copied. Null becomes a new empty table, because the
  // other methods dereference _libMap without a check.
  _libMap = libraries ? libraries : value::Table::Make();
}

}  // namespace glimmora::blueprint
