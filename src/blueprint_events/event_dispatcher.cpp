#include "blueprint_events/event_dispatcher.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/logging.h"
#include "value/call_results.h"
#include "value/function.h"

namespace glimmora::blueprint_events {
using value::Value;

namespace {
constexpr std::size_t kHeldInline = 8;  // listeners of one event held without an allocation
}  // namespace

Value EventDispatcher::Entry::owner() const {
  if (auto t = ownerTable.lock()) return Value(t);
  if (auto h = ownerHandle.lock(); h && !h->isReleased()) return Value(h);
  return Value();
}

bool EventDispatcher::Entry::alive() const {
  if (removed || func.expired()) return false;
  if (!ownerTable.expired()) return true;
  auto handle = ownerHandle.lock();
  return handle && !handle->isReleased();
}

void EventDispatcher::RegisterCallback(const Value& staticID, const Value& eventType,
                                       const value::FunctionPtr& func, const Value& owner) {
  if (staticID.isAbsent() || eventType.isAbsent() || !func) return;
  auto entry = std::make_shared<Entry>();
  if (auto t = owner.asTable())
    entry->ownerTable = t;
  else if (auto h = owner.asHandle())
    entry->ownerHandle = h;
  else
    return;  // an owner is an object or a native handle
  entry->ownerAddress = owner.address();
  entry->func = func;
  callbacks_[staticID][eventType].push_back(std::move(entry));
}

void EventDispatcher::DeregisterCallback(const Value& owner) {
  const void* address = owner.address();
  if (!address) return;
  for (auto source = callbacks_.begin(); source != callbacks_.end();) {
    for (auto type = source->second.begin(); type != source->second.end();) {
      EntryList& list = type->second;
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->ownerAddress == address) (*it)->removed = true;
      std::erase_if(list, [](const auto& e) { return e->removed; });
      type = list.empty() ? source->second.erase(type) : std::next(type);
    }
    source = source->second.empty() ? callbacks_.erase(source) : std::next(source);
  }
}

void EventDispatcher::PushEvent(const EventRecord& record) {
  if (pending_.empty()) {
    // Nothing waits: the event goes out at once (what the queue below would do with it first).
    try {
      Dispatch(record);
    } catch (...) {
      pending_.clear();
      throw;
    }
    return;
  }
  pending_.push_back(record);
  try {
    while (!pending_.empty()) {
      EventRecord next = std::move(pending_.front());
      pending_.pop_front();
      Dispatch(next);
    }
  } catch (...) {
    pending_.clear();  // nothing of a failed dispatch stays in the bus
    throw;
  }
}

void EventDispatcher::Dispatch(const EventRecord& record) {
  auto source = callbacks_.find(record.staticID);
  if (source == callbacks_.end()) return;
  auto type = source->second.find(record.eventType);
  if (type == source->second.end()) return;
  // The entries as they stand when the dispatch starts: entries registered during it wait for the
  // next push, removed ones are skipped by their flag. Short lists are held without an allocation.
  const EntryList& list = type->second;
  std::array<std::shared_ptr<Entry>, kHeldInline> held;
  EntryList spilled;
  std::span<const std::shared_ptr<Entry>> snapshot;
  if (list.size() <= held.size()) {
    std::copy(list.begin(), list.end(), held.begin());
    snapshot = {held.data(), list.size()};
  } else {
    spilled = list;
    snapshot = spilled;
  }
  bool dead = false;
  value::Results ignored;  // a listener's results are dropped
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const Entry& entry = **it;
    if (entry.removed) continue;
    Value owner = entry.owner();
    auto func = entry.func.lock();
    if (owner.isAbsent() || !func) {
      dead = true;
      continue;
    }
    // Called the direct way: a listener with a direct body is called without a list made.
    const Value args[2] = {std::move(owner), record.params};
    value::CallKept(*func, args, ignored);
    ignored.clear();
  }
  if (dead) Prune(record.staticID);  // skipped entries are dropped, not kept for the next push
}

bool EventDispatcher::HasCompListener(const Value& staticID) {
  return Prune(staticID) != nullptr;
}

bool EventDispatcher::HasEventListener(const Value& staticID, const Value& eventType) {
  TypeMap* types = Prune(staticID);
  return types && types->find(eventType) != types->end();
}

EventDispatcher::TypeMap* EventDispatcher::Prune(const Value& staticID) {
  auto source = callbacks_.find(staticID);
  if (source == callbacks_.end()) return nullptr;
  for (auto type = source->second.begin(); type != source->second.end();) {
    EntryList& list = type->second;
    std::erase_if(list, [](const auto& e) { return !e->alive(); });
    type = list.empty() ? source->second.erase(type) : std::next(type);
  }
  if (source->second.empty()) {
    callbacks_.erase(source);
    return nullptr;
  }
  return &source->second;
}

Value EventDispatcher::GetEventListener(const Value& staticID) {
  TypeMap* types = Prune(staticID);
  if (!types) return Value();
  auto out = value::Table::Make();
  for (const auto& [type, list] : *types) {
    auto entries = value::Table::Make();
    for (const auto& e : list) {
      auto record = value::Table::Make(value::WeakMode::Values);
      record->rawset("blueSelf", e->owner());
      record->rawset("func", Value(value::FunctionPtr(e->func.lock())));
      entries->push(Value(record));
    }
    out->rawset(type, Value(entries));
  }
  return Value(out);
}

void EventDispatcher::ClearCallbacks() {
  for (auto& [source, types] : callbacks_)
    for (auto& [type, list] : types)
      for (auto& e : list) e->removed = true;
  callbacks_.clear();
}

bool EventDispatcher::CheckCallbackEmpty() {
  std::vector<Value> sources;
  for (const auto& [source, types] : callbacks_) sources.push_back(source);
  for (const Value& source : sources) Prune(source);  // entries of gone owners are no entries left
  for (const auto& [source, types] : callbacks_)
    for (const auto& [type, list] : types)
      if (!list.empty()) {
        core::ERROR("CheckCallbackEmpty fail");
        return false;
      }
  return true;
}

}  // namespace glimmora::blueprint_events
