/*
 * Loads gifts from description files, hands out a number for each and passes operations on to
 * them. A gift is listed twice under its handle: in gifts_, through which operations are called by
 * name, and in scenes_, whose typed pointers Update walks each frame. AddGift and ReleaseGift
 * change both lists together, and code that adds or removes gifts must keep doing so.
 * InstallGiftManager makes these operations callable from scripts.
 */
#include "pages/gift/gift_manager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "pages/gift/gift_scene.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table_operation.h"

namespace glimmora::pages::gift {
namespace {

using value::Value;

// The entries as they stand now: the list may change while its gifts are asked.
std::vector<std::pair<Value, Value>> Entries(const value::Table& table) {
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& entry : table) entries.push_back(entry);
  return entries;
}

// Only the first value counts, and an empty answer is a refusal.
bool AnswersTrue(const value::Values& answer) {
  return !answer.empty() && answer.front().truthy();
}

}  // namespace

// Forgets the listed gifts without calling their Release; ReleaseAllGift does call it. AddGift
// raises the number before using it, so the next handle is kFirstSequence + 1.
void GiftManager::Initialize() {
  baseSequence_ = kFirstSequence;
  gifts_ = value::Table::Make();
  scenes_.clear();
}

// Cuts the file name off a path, but only if that name ends in a dot and a purely alphanumeric
// extension. "docs:gift/rose/info.json" gives "docs:gift/rose"; "docs:gift/rose",
// "docs:gift/rose/info." and a path without a slash give nothing.
std::optional<std::string> GiftManager::GiftFolder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view name = path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return std::nullopt;
  const std::string_view extension = name.substr(dot + 1);
  // The parameter is unsigned char because isalnum is undefined for negative values, which a plain
  // char can hold.
  if (!std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
    return std::nullopt;
  return std::string(path.substr(0, slash));
}

// A scene that already carries a path prefix is taken as it stands; any other is resolved inside
// the gift's folder. AddGift treats an absent result as a failed load.
std::optional<std::string> GiftManager::ScenePath(const std::string& folder, const std::string& scene) const {
  if (!corelib::PathPrefixOf(scene).empty()) return scene;
  return corelib::IFileSystem::PackagePath(folder, scene);
}

// Answers the new handle, or -1 on any failure. A gift is listed only after both its scene and its
// attributes have loaded, so the other operations never meet a half-loaded one through the lists.
std::int64_t GiftManager::AddGift(const std::string& path) {
  corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  if (!files.isFileExist(path)) {
    core::ERROR("scene file do not exist!!!");
    return -1;
  }
  const Value description = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  const value::Table* read = description.tablePointer();
  // Null when the file gives no table or its "scene" is no string; the steps below are then
  // skipped and the handle stays -1.
  const std::string* scene = read ? read->rawget("scene").asString() : nullptr;
  std::int64_t handle = -1;
  const std::optional<std::string> folder = scene ? GiftFolder(path) : std::nullopt;
  if (scene && !folder)
    core::ERROR("GiftManager:AddGift the description's path gives no gift folder: " + path);
  if (scene && folder) {
    // Done before the gift is made, since these calls name the folder its resources are loaded
    // from.
    files.SetGiftResourcePath(*folder + "/");
    files.AddPackageFolder(*folder);
    // The number is spent even if loading fails, so handles may have gaps: from 5, a failed gift
    // uses up 6 and the next good one gets 7.
    const std::int64_t sequence = ++baseSequence_;
    const std::shared_ptr<GiftScene> gift = core::ConstructAs<GiftScene>(
        runtime_.Get<value::ClassTable>().ScriptClass<GiftScene>(), {value::Int(sequence)});
    const Value made(std::static_pointer_cast<value::Table>(gift));
    const std::optional<std::string> bundle = ScenePath(*folder, *scene);
    const bool loaded = bundle && AnswersTrue(core::CallMethod(made, "LoadConfig", {Value(*bundle)}));
    // Short-circuits: the attributes are asked for only once the scene has loaded.
    const bool configured =
        loaded && AnswersTrue(core::CallMethod(made, "LoadAttributeConfig",
                                               {Value(*folder + "/" + kCustomGiftConfigFile)}));
    // Called whatever the outcome, also after a failed load.
    core::CallMethod(made, "HideAvatar");
    if (loaded && configured) {
      gifts_->rawset(sequence, made);
      scenes_[sequence] = gift;
      handle = sequence;
    } else if (loaded) {
      // The scene loaded but its attributes did not. The gift is in neither list, so no later
      // ReleaseGift could reach it and it is released here.
      core::CallMethod(made, "Release");
    }
  }
  core::WARNING("GiftManager:AddGift handle is: " + std::to_string(handle));
  return handle;
}

bool GiftManager::ReleaseGift(std::int64_t handle) {
  const Value gift = gifts_->rawget(handle);
  // An unknown or already released handle counts as success, so releasing twice does no harm. The
  // local value keeps the gift alive until its removal from both lists is done.
  if (gift.isNil()) return true;
  core::CallMethod(gift, "Release");
  gifts_->rawset(handle, Value());
  scenes_.erase(handle);
  core::WARNING("GiftManager:ReleaseGift handle is: " + std::to_string(handle));
  return true;
}

void GiftManager::ReleaseAllGift() {
  // Walks a copy because ReleaseGift removes entries from the table itself. Entries whose key is
  // not an integer get no Release call and go with the old table.
  for (const auto& [handle, gift] : Entries(*gifts_))
    if (const std::optional<std::int64_t> number = handle.asInteger()) ReleaseGift(*number);
  gifts_ = value::Table::Make();
  scenes_.clear();
}

Value GiftManager::GetGift(std::int64_t handle) const {
  return gifts_->rawget(handle);
}

// Because the pass runs over a copy, a gift released by an earlier gift's call still receives the
// operation, and one added meanwhile does not.
void GiftManager::ForEach(std::string_view operation, const value::Values& args) const {
  for (const auto& entry : Entries(*gifts_)) core::CallMethod(entry.second, operation, args);
}

// Stops at the first refusal: if the second of three gifts refuses, the third is never asked,
// though the first has already acted. With no gifts the answer is true.
bool GiftManager::AskAll(std::string_view operation, const value::Values& args) const {
  for (const auto& entry : Entries(*gifts_))
    if (!AnswersTrue(core::CallMethod(entry.second, operation, args))) return false;
  return true;
}

void GiftManager::Update(double frameTime) {
  // Once a frame, so the listed gift scenes are updated directly, from a list of their own (a gift
  // released during another's update is still held until the pass ends).
  std::vector<std::shared_ptr<GiftScene>> local;
  // The member list keeps its storage from frame to frame. If a gift's update calls Update again,
  // that inner pass fills a list of its own; sharing the member would clear it under the outer
  // loop.
  std::vector<std::shared_ptr<GiftScene>>& gifts = updating_ ? local : frameGifts_;
  const bool outer = !updating_;
  updating_ = true;
  gifts.clear();
  for (const auto& [handle, gift] : scenes_) gifts.push_back(gift);
  for (const std::shared_ptr<GiftScene>& gift : gifts) gift->Update(frameTime);
  gifts.clear();
  // Only the outermost pass lowers the flag. If an inner one did, a further nested call would take
  // the member list while the outer loop still walks it.
  if (outer) updating_ = false;
}

void GiftManager::SetOutputTarget(const Value& target) {
  ForEach("SetOutputTarget", {target});
}

bool GiftManager::SetAttribute(const std::string& name, const std::string& text) {
  return AskAll("SetAttribute", {Value(name), Value(text)});
}

bool GiftManager::PlayGift() {
  return AskAll("PlayGift");
}

bool GiftManager::PreviewGift() {
  return AskAll("PreviewGift");
}

bool GiftManager::PlayGiftWithHandle(std::int64_t handle) {
  const Value gift = gifts_->rawget(handle);
  // A handle with no gift counts as played, in line with AskAll on an empty list.
  return gift.isNil() || AnswersTrue(core::CallMethod(gift, "PlayGift"));
}

void GiftManager::ZoomGift(double zoom) {
  ForEach("ZoomGift", {value::Num(zoom)});
}

void GiftManager::RotateGift(double x, double y) {
  ForEach("RotateGift", {value::Num(x), value::Num(y)});
}

void GiftManager::ResetGift() {
  ForEach("ResetGift");
}

void GiftManager::StartCapture() {
  ForEach("StartCapture");
}

// For any other name the answer is false and out is left untouched.
bool GiftManager::GetBound(std::string_view name, Value& out) const {
  if (name == "baseSequence") {
    out = value::Int(baseSequence_);
  } else if (name == "giftSceneList") {
    out = Value(gifts_);
  } else {
    return false;
  }
  return true;
}

void InstallGiftManager(runtime::Runtime& runtime) {
  auto manager = std::make_shared<GiftManager>(runtime);
  runtime.Provide(manager);
  value::TableOperations ops(runtime.Get<value::ClassTable>(), manager, "GiftManager");
  // The handlers below capture this bare reference, so they may be called only while the manager
  // lives.
  GiftManager& m = *manager;
  // An absent argument reaches a handler as an empty optional, and the handler picks the neutral
  // result: no time passes, zoom is 1, rotation is 0, and releasing or playing no handle answers
  // true.
  ops("Initialize", [&m] { m.Initialize(); })
      .Lenient("Update", [&m](std::optional<double> frameTime) { m.Update(frameTime.value_or(0.0)); })
      .Lenient("SetOutputTarget", [&m](const Value& target) { m.SetOutputTarget(target); })
      .Lenient("AddGift",
               [&m](const std::optional<std::string>& path) {
                 if (!path) {
                   core::ERROR("scene file do not exist!!!");
                   // Typed explicitly, since both returns of the lambda must have the type AddGift
                   // answers with.
                   return std::int64_t{-1};
                 }
                 return m.AddGift(*path);
               })
      .Lenient("ReleaseGift",
               [&m](std::optional<std::int64_t> handle) { return handle ? m.ReleaseGift(*handle) : true; })
      .Lenient("ReleaseAllGift", [&m] { m.ReleaseAllGift(); })
      .Lenient("GetGift",
               [&m](std::optional<std::int64_t> handle) { return handle ? m.GetGift(*handle) : Value(); })
      .Lenient("SetAttribute",
               [&m](const std::optional<std::string>& name, const std::optional<std::string>& text) {
                 return m.SetAttribute(name.value_or(""), text.value_or(""));
               })
      .Lenient("PlayGift", [&m] { return m.PlayGift(); })
      .Lenient("PreviewGift", [&m] { return m.PreviewGift(); })
      .Lenient(
          "PlayGiftWithHandle",
          [&m](std::optional<std::int64_t> handle) { return handle ? m.PlayGiftWithHandle(*handle) : true; })
      .Lenient("ZoomGift", [&m](std::optional<double> zoom) { m.ZoomGift(zoom.value_or(1.0)); })
      .Lenient("RotateGift",
               [&m](std::optional<double> x, std::optional<double> y) {
                 m.RotateGift(x.value_or(0.0), y.value_or(0.0));
               })
      .Lenient("ResetGift", [&m] { m.ResetGift(); })
      .Lenient("StartCapture", [&m] { m.StartCapture(); })
      .Lenient("OnRecordStart", [&m] { m.OnRecordStart(); });
  // Scripts may ask for the module with slashes or with dots, as in "a/b" and "a.b"; both names
  // lead to the same manager, so they share one list of gifts.
  std::string dotted = kGiftManagerModule;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  const Value module(std::static_pointer_cast<value::Table>(manager));
  scripts.RegisterModule(kGiftManagerModule, module);
  scripts.RegisterModule(dotted, module);
}

}  // namespace glimmora::pages::gift
