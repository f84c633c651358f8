/*
 * Holds a library of blueprint functions keyed by uid and passes compile, awake, run, stop and
 * scene changes on to each of them. Nearly everything goes through ForEachFunction, which walks
 * the shared table and skips entries that are not functions. Compiling gathers the failures into
 * one message, while the editor methods guard the uid keys and let a function clean up before it
 * leaves the table.
 */
#include "blueprint/members/blue_ftn_lib.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/members/blue_function.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"

namespace glimmora::blueprint {
namespace {

// The names stored for a library; GetBound and SetBound have a branch for each.
constexpr std::string_view kStored[] = {"_LibName", "_LibId", "_LibFtns"};

}  // namespace

value::ClassPtr BlueFtnLib::Class() {
  return RegisteredOr("BlueFtnLib", [] {
    value::ClassPtr cls = core::DefineClass<BlueFtnLib>(core::ObjectClass(), "BlueFtnLib");
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    core::Describe<BlueFtnLib>(*cls)
        .Method("CompileCode",
                [](BlueFtnLib& self, value::Truthy prefab) { return self.CompileCode(prefab.on); })
        .Method("_OnAwake", [](BlueFtnLib& self, const value::Value& host) { self._OnAwake(host); })
        .Method("Run", [](BlueFtnLib& self) { self.Run(); })
        .Method("Stop", [](BlueFtnLib& self) { self.Stop(); });
    return cls;
  });
}

std::shared_ptr<BlueFtnLib> BlueFtnLib::Make(std::string name, std::int64_t uid) {
  auto library = core::ConstructAs<BlueFtnLib>(Class());
  library->_LibName = std::move(name);
  library->_LibId = uid;
  return library;
}

// Visits in the table's own iteration order and cannot be stopped early, so a visitor that wants a
// single answer has to accumulate it. The walk is over the live table, not a copy, so visitors
// should not add or remove functions.
template <class Visit>
void BlueFtnLib::ForEachFunction(Visit&& visit) const {
  for (const auto& [uid, entry] : *_LibFtns)
    if (auto function = std::dynamic_pointer_cast<BlueFunction>(entry.asTable())) visit(*function);
}

std::shared_ptr<BlueFunction> BlueFtnLib::GetFunction(std::int64_t uid) const {
  // Null both for an unused uid and for an entry that is not a BlueFunction.
  return std::dynamic_pointer_cast<BlueFunction>(_LibFtns->rawget(uid).asTable());
}

value::TablePtr BlueFtnLib::GetResourceDependencies() const {
  value::TablePtr paths = value::Table::Make();
  ForEachFunction([&](const BlueFunction& function) {
    const value::Table& own = *function.GetDependencies();
    // Lists count from 1. Paths are appended without a duplicate check, so one that two functions
    // depend on appears twice.
    for (std::int64_t i = 1; i <= own.length(); ++i) paths->push(own.rawget(i));
  });
  return paths;
}

bool BlueFtnLib::CompileCode(bool /*prefabMode*/) {
  // Clears the message of an earlier compile, so a successful one leaves none behind.
  errorMessage_.reset();
  bool compiled = true;
  ForEachFunction([&](BlueFunction& function) {
    // A failure does not end the walk: the remaining functions still compile, and one pass reports
    // every broken one.
    if (function.CompileCode()) return;
    compiled = false;
    const std::string entry = "function " + function.GetName() + " compile error! \n\t\t\t\t" +
                              function.GetErrorMessage().value_or("ExecFlow");
    // The first failure puts the library's heading in front and later ones are added below it.
    // With two failures in a library named "Math", the text is "Math Compile Error" followed by
    // two function entries, each with its own message or "ExecFlow" if it has none.
    errorMessage_ =
        errorMessage_ ? *errorMessage_ + "\n\t\t\t" + entry : _LibName + " Compile Error\n\t\t\t" + entry;
  });
  return compiled;
}

void BlueFtnLib::Run() {
  ForEachFunction([](BlueFunction& function) { function.Run(); });
}

void BlueFtnLib::Stop() {
  ForEachFunction([](BlueFunction& function) { function.Stop(); });
}

void BlueFtnLib::SyncEd() {
  ForEachFunction([](BlueFunction& function) { function.SyncEd(); });
}

// Each function receives the same host node value.
void BlueFtnLib::_OnAwake(const value::Value& hostNode) {
  ForEachFunction([&](BlueFunction& function) { function.AwakeWith(hostNode); });
}

bool BlueFtnLib::TryNameEd(const std::string& functionName) const {
  // Starts true, so an empty library accepts any name; one equal name turns it false for good. The
  // comparison is exact, including case.
  bool free = true;
  ForEachFunction([&](const BlueFunction& function) { free = free && function.GetName() != functionName; });
  return free;
}

bool BlueFtnLib::IsConflictUidEd(std::int64_t functionUid) const {
  // Tests the slot and not its type, so an entry that GetFunction would answer null for still
  // counts as taken.
  return !_LibFtns->rawget(functionUid).isAbsent();
}

bool BlueFtnLib::AddFtnEd(std::int64_t functionUid, const std::shared_ptr<BlueFunction>& function) {
  // Checked before the write, because rawset would replace the function already stored under that
  // uid.
  if (IsConflictUidEd(functionUid)) {
    core::ERROR("AddFtnEd Conflict");
    return false;
  }
  _LibFtns->rawset(functionUid, value::Value(function));
  return true;
}

void BlueFtnLib::DelFtnEd(std::int64_t functionUid) {
  std::shared_ptr<BlueFunction> function = GetFunction(functionUid);
  if (!function) return;
  // The function is told while it is still in the table; the local shared pointer keeps it alive
  // past the removal below.
  function->ToBeDeletedEd();
  // Storing an absent value empties the slot, after which IsConflictUidEd reports the uid as free
  // again.
  _LibFtns->rawset(functionUid, value::Value());
}

void BlueFtnLib::DeleteLibEd() {
  core::WARNING("DeleteLibEd begin");
  // Tells each function of the deletion but leaves the entries in _LibFtns, unlike DelFtnEd.
  ForEachFunction([](BlueFunction& function) { function.ToBeDeletedEd(); });
  core::WARNING("DeleteLibEd done");
}

void BlueFtnLib::LeaveCurrentSceneEd() {
  ForEachFunction([](BlueFunction& function) { function.LeaveCurrentSceneEd(); });
}

void BlueFtnLib::EnterNextSceneEd(const value::Value& hostNode) {
  ForEachFunction([&](BlueFunction& function) { function.EnterNextSceneEd(hostNode); });
}

// Names other than these three go on to the base class, which decides whether they exist.
bool BlueFtnLib::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_LibName")
    out = value::Value(_LibName);
  else if (name == "_LibId")
    out = value::Int(_LibId);
  else if (name == "_LibFtns")
    out = value::Value(_LibFtns);
  else
    return value::Object::GetBound(name, out);
  return true;
}

// Wrong types fall back to empty text, 0 or a new empty table. The last matters most:
// ForEachFunction and the lookups dereference _LibFtns without a null check.
bool BlueFtnLib::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_LibName")
    _LibName = value.asString() ? *value.asString() : std::string();
  else if (name == "_LibId")
    _LibId = value.asInteger().value_or(0);
  else if (name == "_LibFtns")
    _LibFtns = value.asTable() ? value.asTable() : value::Table::Make();
  else
    return value::Object::SetBound(name, value);
  return true;
}

}  // namespace glimmora::blueprint
