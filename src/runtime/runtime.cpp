#include "runtime/runtime.h"

#include <atomic>
#include <stdexcept>

namespace glimmora::runtime {

namespace {
thread_local Runtime* current = nullptr;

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
  if (order_.empty()) return;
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
