/*
 * Turns package files and per-frame arguments into events. A load checks the path, reads the
 * record and only then fires, so a failed load reaches no receiver; an update packs its arguments
 * into one list and fires once. Events go out synchronously through the shared observer, so the
 * order of the Fire calls in a method is the order in which receivers see the parts.
 * ReleaseResource drops the registrations, and Initialize has to run before later events are heard
 * again.
 */
#include "avatar/halvine3d/halvine3d.h"

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/folder_of.h"
#include "avatar/halvine3d/receivers.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "feature/script_garbage.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

// These ids are worked out from the vocabulary alone and are valid only because the observer
// interns that vocabulary first, in the same order.
constexpr EventId kInitialize = VocabularyEvent(Event::ON_INITIALIZE);
constexpr EventId kRootPath = VocabularyEvent(Event::ON_RESOURCE_ROOTPATH);
constexpr EventId kVersion = VocabularyEvent(Event::ON_RESOURCE_VERSION);
constexpr EventId kModelItem = VocabularyEvent(Event::ON_RESOURCE_MODEL_ITEM);
constexpr EventId kBackground = VocabularyEvent(Event::ON_RESOURCE_BACKGROUND);
constexpr EventId kSkeleton = VocabularyEvent(Event::ON_RESOURCE_SKELETON);
constexpr EventId kRelease = VocabularyEvent(Event::ON_RELEASE_RESOURCE);
constexpr EventId kCreatePhysics = VocabularyEvent(Event::ON_CREATE_PHYSICS);
constexpr EventId kUpdate = VocabularyEvent(Event::ON_UPDATE);
constexpr EventId kUpdateIK = VocabularyEvent(Event::ON_UPDATE_IK);
constexpr EventId kUpdateCL = VocabularyEvent(Event::ON_UPDATE_CL);
constexpr EventId kUpdatePose = VocabularyEvent(Event::ON_UPDATE_POSE);
constexpr EventId kUpdateExpression = VocabularyEvent(Event::ON_UPDATE_EXPRESSION);

// The payload of "OnResourceVersion": the Version value, or nothing when the record has none.
value::Values VersionPayload(const value::TablePtr& record) {
  // An absent version gives a payload of no values, yet the event is still fired; a receiver
  // reading position 0 then gets the absent value.
  value::Value version = record->rawget("Version");
  if (version.isNil()) return {};
  return {std::move(version)};
}

std::optional<std::string> FolderOrLog(std::string_view path) {
  std::optional<std::string> folder = FolderOf(path);
  if (!folder) core::ERROR("halvine3d: no folder in the path " + std::string(path));
  return folder;
}

// Sets the resource folder to the package's folder + "/", as the file service's folders are held: the
// full path a prefixed folder names (so "ress:" paths resolve inside the package). False, logged,
// when the path has no folder or its folder resolves to nothing.
bool SetPackageFolder(corelib::IFileSystem& files, std::string_view path) {
  // For "packs/cat/config.json" the folder is "packs/cat", and "packs/cat/" is what gets assembled
  // into the full path.
  const std::optional<std::string> folder = FolderOrLog(path);
  if (!folder) return false;
  const std::optional<std::string> full = files.PathAssembly(*folder + "/");
  if (!full) return false;  // PathAssembly has logged why
  files.SetResourcePath(*full);
  return true;
}

}  // namespace

namespace {

template <class Entries>
value::Value ListOf(const Entries& entries) {
  value::TablePtr list = value::Table::Make(entries.size(), 0);
  std::int64_t position = 0;
  for (const value::Value& entry : entries) {
    // The position advances for an absent entry too, so later entries keep their places: {a,
    // absent, c} stores a at 1 and c at 3, with nothing at 2.
    ++position;
    if (!entry.isNil()) list->rawset(position, entry);
  }
  return value::Value(std::move(list));
}

}  // namespace

value::Value PayloadList(const value::Values& entries) {
  return ListOf(entries);
}

value::Value PayloadList(std::initializer_list<value::Value> entries) {
  return ListOf(entries);
}

// Keeps references to the runtime and two of its services, so the runtime must outlive this
// object.
halvine3D::halvine3D(runtime::Runtime& runtime)
    : runtime_(runtime), observer_(runtime.Get<EventObserver>()), receivers_(runtime.Get<Receivers>()) {}

// Callers test the answer with asTable(), since both failures come back as an absent value. Only
// the record is handed on, not the document around it.
value::Value halvine3D::ReadRecord(const std::string& path) {
  const value::Value document = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  const value::TablePtr table = document.asTable();
  if (!table) return {};  // the JSON loader has logged why
  value::Value record = table->rawget("Halvine3D");
  if (!record.asTable()) {
    core::ERROR("halvine3d: no Halvine3D record in " + path);
    return {};
  }
  return record;
}

void halvine3D::Initialize(const value::Value&) {
  // Registration comes before the fire; after a ReleaseResource the observer holds no callbacks,
  // and the event would otherwise reach no one.
  receivers_.RegisterAll();
  observer_.Fire(kInitialize);
}

bool halvine3D::LoadResource(std::string_view resourcePath) {
  // The resource folder is set before the events go out, because receivers resolve "ress:" names
  // against it while they handle them. It stays set even if reading the record then fails.
  if (!SetPackageFolder(runtime_.Get<corelib::IFileSystem>(), resourcePath)) return false;
  const value::Value record = ReadRecord(std::string(resourcePath));
  const value::TablePtr table = record.asTable();
  if (!table) return false;
  observer_.Fire(kVersion, VersionPayload(table));
  if (const value::TablePtr items = table->rawget("Items").asTable()) {
    // The length is taken once, so entries added to Items by a receiver during the loop are not
    // fired. Three items give three events, each with one item at position 0.
    const std::int64_t count = items->length();
    for (std::int64_t i = 1; i <= count; ++i) observer_.Fire(kModelItem, {items->rawget(i)});
  }
  return true;
}

bool halvine3D::LoadBackground(std::string_view resourcePath) {
  if (!SetPackageFolder(runtime_.Get<corelib::IFileSystem>(), resourcePath)) return false;
  const value::Value record = ReadRecord(std::string(resourcePath));
  const value::TablePtr table = record.asTable();
  if (!table) return false;
  observer_.Fire(kVersion, VersionPayload(table));
  value::Value background = table->rawget("Background");
  // A record without a background is still a successful load: the version has been fired and the
  // answer is true.
  if (!background.isNil()) observer_.Fire(kBackground, {std::move(background)});
  return true;
}

void halvine3D::LoadSkeleton(bool needIK, std::optional<std::string> resourcePath) {
  // The folder is used as given, without FolderOf, so it must be a folder and not the path of a
  // file; "/config.json" is appended to it.
  const std::string folder = resourcePath ? std::move(*resourcePath) : std::string(kDefaultSkeleton);
  const value::Value record = ReadRecord(folder + "/config.json");
  const value::TablePtr table = record.asTable();
  if (!table) return;
  observer_.Fire(kRootPath, {value::Value(folder)});
  observer_.Fire(kVersion, VersionPayload(table));
  // Fired even when the record has no Skeleton: position 0 is then absent, and needIK keeps
  // position 1.
  observer_.Fire(kSkeleton, {table->rawget("Skeleton"), value::Bool(needIK)});
}

bool halvine3D::LoadPhysics(std::string_view resourcePath) {
  const std::optional<std::string> folder = FolderOrLog(resourcePath);
  if (!folder) return false;
  const value::Value record = ReadRecord(std::string(resourcePath));
  const value::TablePtr table = record.asTable();
  if (!table) return false;
  // The root path goes first so that receivers that store it have the new folder by the time the
  // physics event arrives.
  observer_.Fire(kRootPath, {value::Value(*folder)});
  observer_.Fire(kVersion, VersionPayload(table));
  // The record is passed as the Value that was read, and the node manager at position 1 is absent
  // when none is set.
  observer_.Fire(kCreatePhysics, {record, receivers_.NodeManager()});
  return true;
}

void halvine3D::FireList(EventId event, std::initializer_list<value::Value> entries) {
  // The payload is one value, the list itself, so receivers read it through List(0). For
  // UpdateIK(a, absent, c), position 0 of that list is a, 1 is absent and 2 is c.
  observer_.Fire(event, {PayloadList(entries)});
}

void halvine3D::UpdatePose(const value::Value& def, const value::Value& pos3d,
                           const value::Value& pos3doffset, const value::Value& pos3rot) {
  FireList(kUpdatePose, {def, pos3d, pos3doffset, pos3rot});
}

void halvine3D::UpdateIK(const value::Value& pos3doffset, const value::Value& rot,
                         const value::Value& scores) {
  FireList(kUpdateIK, {pos3doffset, rot, scores});
}

void halvine3D::UpdateCL() {
  // Still fires a payload of one value, an empty list, so its shape matches the other updates.
  FireList(kUpdateCL, {});
}

void halvine3D::Update(const value::Value& def) {
  FireList(kUpdate, {def});
}

void halvine3D::UpdateExpression(const value::Value& def, const value::Value& position,
                                 const value::Value& blendshape_data) {
  FireList(kUpdateExpression, {def, position, blendshape_data});
}

void halvine3D::ReleaseResource() {
  // The order matters: the event needs the registrations that Clear removes, Forget lets a later
  // Initialize register the receivers anew, and the collection comes last so that it can reclaim
  // what the earlier steps let go.
  observer_.Fire(kRelease);
  observer_.Clear();
  receivers_.Forget();
  runtime_.Get<feature::ScriptGarbage>().Collect();
}

value::Value halvine3D::GetNodeMgr() const {
  return receivers_.NodeManager();
}

}  // namespace glimmora::avatar::halvine3d
