#include "core/behavior/behavior_loader.h"

#include "value/class_table.h"

#include <map>
#include <string>
#include <vector>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

struct LoaderState {
  std::map<std::string, BehaviorSource, std::less<>> sources;  // by path as registered
  // The other spellings a registered path answers (BehaviorPathForms), to the path registered.
  std::map<std::string, std::string, std::less<>> spellings;
  std::map<std::string, ClassPtr, std::less<>> cache;  // by resolved full path
  int runs = 0;
};

LoaderState& State() {
  static const char key = 0;
  return runtime::Current().Local<LoaderState>(&key, [] { return LoaderState{}; });
}

std::string Resolve(std::string_view path) {
  auto full = runtime::Current().Get<corelib::IFileSystem>().PathAssembly(path);
  return full ? *full : std::string(path);
}

constexpr std::string_view kScriptExtension = ".lua";
// The two folders behaviour scripts are named under: the common scripts and the feature scripts.
constexpr std::string_view kBehaviorTrees[] = {"comm:script/behavior/", "scrs:behavior/"};

// The source whose registered path resolves to `full`, or else the one registered under another
// spelling of it. Roots are settings that may move, so the paths are resolved now rather than when
// they were registered.
const BehaviorSource* FindSource(const std::string& full) {
  LoaderState& state = State();
  for (const auto& [registered, source] : state.sources)
    if (Resolve(registered) == full) return &source;
  for (const auto& [spelling, registered] : state.spellings)
    if (Resolve(spelling) == full)
      if (auto found = state.sources.find(registered); found != state.sources.end()) return &found->second;
  return nullptr;
}

// Runs the file once, protected: its error text is logged and nothing is taken.
Value RunFile(const BehaviorSource& source) {
  ++State().runs;
  try {
    return source();
  } catch (const Error& e) {
    ERROR(e.what());
  } catch (const std::exception& e) {
    ERROR(e.what());
  }
  return {};
}

bool IsBehaviorClass(const Value& v) {
  auto table = v.asTable();
  if (!table || !table->isClassRecord()) return false;
  return Is(*table, OrvelBehavior::Class(value::ClassTableOf(*table)));
}

}  // namespace

std::vector<std::string> BehaviorPathForms(std::string_view path) {
  std::string_view stem = path;
  if (stem.size() > kScriptExtension.size() && stem.ends_with(kScriptExtension))
    stem.remove_suffix(kScriptExtension.size());
  std::vector<std::string> stems{std::string(stem)};
  for (std::string_view tree : kBehaviorTrees)
    if (stem.starts_with(tree) && stem.size() > tree.size()) {
      const std::string_view name = stem.substr(tree.size());
      stems.clear();
      for (std::string_view each : kBehaviorTrees) stems.push_back(std::string(each) + std::string(name));
      break;
    }
  std::vector<std::string> forms;
  for (const std::string& each : stems) {
    forms.push_back(each);
    forms.push_back(each + std::string(kScriptExtension));
  }
  return forms;
}

void RegisterBehaviorFile(std::string_view path, BehaviorSource source) {
  LoaderState& state = State();
  state.sources.insert_or_assign(std::string(path), std::move(source));
  // Another spelling names this source unless a source is registered under that spelling itself.
  for (std::string& form : BehaviorPathForms(path))
    if (form != path) state.spellings.try_emplace(std::move(form), std::string(path));
}

std::shared_ptr<Table> LoadBehavior(std::string_view path) {
  auto& state = State();
  const std::string full = Resolve(path);
  Value taken;
  if (auto hit = state.cache.find(full); hit != state.cache.end()) {
    taken = Value(std::static_pointer_cast<Table>(hit->second));
  } else if (const BehaviorSource* source = FindSource(full)) {
    taken = RunFile(*source);
  }
  if (IsBehaviorClass(taken)) {
    auto cls = std::static_pointer_cast<ClassRecord>(taken.asTable());
    state.cache.insert_or_assign(full, cls);
    TablePtr object = Construct(cls);
    SetStaticID(*object, Value(corelib::GenerateStaticID()));
    return object;
  }
  state.cache.erase(full);
  ERROR("error to load script " + std::string(path));
  return nullptr;
}

std::optional<Value> RunRegisteredFile(std::string_view path) {
  const BehaviorSource* source = FindSource(Resolve(path));
  if (!source) return std::nullopt;
  return RunFile(*source);
}

int BehaviorFileRuns() {
  return State().runs;
}

}  // namespace glimmora::core
