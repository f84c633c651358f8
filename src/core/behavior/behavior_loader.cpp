#include "core/behavior/behavior_loader.h"

#include <map>
#include <string>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

struct LoaderState {
  std::map<std::string, BehaviorSource, std::less<>> sources;  // by path as registered
  std::map<std::string, ClassPtr, std::less<>> cache;          // by resolved full path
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

// The source whose registered path resolves to `full`. Roots are settings that may move, so the
// registered paths are resolved now rather than when they were registered.
const BehaviorSource* FindSource(const std::string& full) {
  for (const auto& [registered, source] : State().sources)
    if (Resolve(registered) == full) return &source;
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
  return Is(*table, OrvelBehavior::Class());
}

}  // namespace

void RegisterBehaviorFile(std::string_view path, BehaviorSource source) {
  State().sources.insert_or_assign(std::string(path), std::move(source));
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

int BehaviorFileRuns() {
  return State().runs;
}

}  // namespace glimmora::core
