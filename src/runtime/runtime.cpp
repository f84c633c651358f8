#include "runtime/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace glimmora::runtime {

namespace {
thread_local Runtime* current = nullptr;

std::string Demangled(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : type.name();
  std::free(name);
  return text;
}

std::uint64_t NextRuntimeId() {
  static std::atomic<std::uint64_t> next{1};  // identities only: no state is shared through it
  return next.fetch_add(1);
}
}  // namespace

Runtime::Runtime() : id_(NextRuntimeId()) {}

Runtime::~Runtime() {
  Shutdown();
}

void Runtime::Shutdown() {
  if (order_.empty()) {
    declared_.clear();
    installed_.clear();
    return;
  }
  RuntimeScope scope(*this);
  shuttingDown_ = true;
  // A service's destructor may reach for another (made earlier) or even make one: take slots off the
  // end one at a time, so what it finds is still alive and what it makes is torn down in this pass.
  // A service being destroyed is still found under its key (it is not made again) until it is gone.
  while (!order_.empty()) {
    const void* key = order_.back();
    order_.pop_back();
    auto it = slots_.find(key);
    if (it == slots_.end()) continue;
    std::shared_ptr<void> owner = std::move(it->second.owner);
    owner.reset();
    slots_.erase(key);
    if (Recent& recent = recent_[RecentSlot(key)]; recent.key == key) recent = {};
  }
  shuttingDown_ = false;
  declared_.clear();
  installed_.clear();
}

void Runtime::Declare(const void* key, Maker make, const std::type_info& type) {
  auto [it, inserted] = declared_.try_emplace(key, make);
  if (!inserted && make) it->second = make;
  if (!make || Lookup(key)) return;
  if (installing_.empty()) {
    MakeDeclared(key, type);  // a host's or a test's own declaration: made now
    return;
  }
  auto& declared = installing_.back().declared;
  if (std::none_of(declared.begin(), declared.end(), [key](const auto& each) { return each.first == key; }))
    declared.emplace_back(key, &type);
}

bool Runtime::Declared(const void* key) const {
  return declared_.count(key) != 0;
}

void* Runtime::MakeDeclared(const void* key, const std::type_info& type) {
  auto it = declared_.find(key);
  if (it == declared_.end() || !it->second)
    throw std::logic_error("the service " + Demangled(type) +
                           " is not installed in this runtime (no installed library provides it)");
  std::shared_ptr<void> made = it->second(*this);  // may itself make other services first
  return Insert(key, std::move(made));
}

void* Runtime::MakeWhileInstalling(const void* key, const std::type_info& type) {
  // Installing, a step or a service made before it may need it first; tearing down, a destructor
  // may reach for one already gone (made again, and torn down in the same pass).
  if ((installing_.empty() && !shuttingDown_) || !Declared(key))
    throw std::logic_error("the service " + Demangled(type) +
                           " is not installed in this runtime (no installed library provides it)");
  return MakeDeclared(key, type);
}

void Runtime::MakeDeclaredBy(const std::vector<std::pair<const void*, const std::type_info*>>& declared) {
  for (const auto& [key, type] : declared)
    if (!Lookup(key)) MakeDeclared(key, *type);
}

void Runtime::Replace(const void* key, std::shared_ptr<void> value, void* object) {
  auto it = slots_.find(key);
  if (it == slots_.end()) {
    Insert(key, std::move(value));
    return;
  }
  it->second = Slot{std::move(value), object};
  if (Recent& recent = recent_[RecentSlot(key)]; recent.key == key) recent = {};
}

void Runtime::Install(const Library& library) {
  if (IsInstalled(library.name)) return;
  for (std::size_t i = 0; i < installing_.size(); ++i) {
    if (installing_[i].library->name != library.name) continue;
    std::string cycle;
    for (std::size_t j = i; j < installing_.size(); ++j)
      cycle += std::string(installing_[j].library->name) + " -> ";
    throw std::logic_error("the library graph has a cycle: " + cycle + std::string(library.name));
  }
  installing_.push_back({&library});
  struct Done {
    std::vector<Installing>& installing;
    ~Done() { installing.pop_back(); }
  } done{installing_};
  for (const Library* below : library.buildsOn) Install(*below);
  if (library.install) library.install(*this);
  if (installing_.back().stopped) return;  // its services wait for the step that finishes
  // A service made here may declare more (and a nested install may move the list): take them in turns.
  while (!installing_.back().declared.empty()) {
    auto declared = std::move(installing_.back().declared);
    installing_.back().declared.clear();
    MakeDeclaredBy(declared);
  }
  installed_.emplace_back(library.name);
}

void Runtime::StopInstall(std::string_view library) {
  for (Installing& each : installing_)
    if (each.library->name == library) {
      each.stopped = true;
      return;
    }
  throw std::logic_error("the library " + std::string(library) + " is not being installed");
}

bool Runtime::IsInstalled(std::string_view library) const {
  return std::find(installed_.begin(), installed_.end(), library) != installed_.end();
}

void Runtime::RequireInstalled(std::string_view library, std::string_view askedBy) const {
  if (!IsInstalled(library))
    throw std::logic_error(std::string(askedBy) + " needs the library " + std::string(library) +
                           " installed in this runtime first");
}

bool Runtime::Once(const void* key) {
  bool& done = Local<bool>(key, [] { return false; });
  if (done) return false;
  done = true;
  return true;
}

void* Runtime::Lookup(const void* key) const {
  Recent& recent = recent_[RecentSlot(key)];
  if (recent.key == key) return recent.object;
  auto it = slots_.find(key);
  if (it == slots_.end()) return nullptr;
  recent = {key, it->second.object};
  return it->second.object;
}

void* Runtime::Insert(const void* key, std::shared_ptr<void> value) {
  void* object = value.get();
  auto [it, inserted] = slots_.try_emplace(key, Slot{std::move(value), object});
  if (inserted) order_.push_back(key);
  return it->second.object;
}

Runtime& Current() {
  if (!current) throw std::logic_error("no Glimmora runtime is current on this thread");
  return *current;
}

Runtime* CurrentOrNull() {
  return current;
}

RuntimeScope::RuntimeScope(Runtime& runtime) : previous_(current) {
  current = &runtime;
}

RuntimeScope::~RuntimeScope() {
  current = previous_;
}

}  // namespace glimmora::runtime
