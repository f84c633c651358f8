#pragma once
// EventDispatcher: the one process-wide event bus. Listeners register a callable with an owner for a
// pair (source id, event type); a push calls every entry of its pair at once, the last registered
// first, before it returns. Owners and callables are held weakly: the bus never extends their
// lifetime, and an entry whose owner or callable is gone (a native owner counts as gone once the
// engine released it) is skipped, dropped, and no longer counts as a listener.
//
// A push goes through the pending list: the record is appended, then every pending record is taken
// off the list and dispatched, so a push made from inside a callback is dispatched completely before
// that push returns, and no record is ever dispatched twice or left queued (also when a callback
// fails).
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "blueprint/events/event_record.h"
#include "core/value/function.h"
#include "core/value/table.h"
#include "core/value/value.h"

namespace glimmora::blueprint {

class EventDispatcher {
 public:
  static EventDispatcher& Instance();

  // owner: an object (table) or a native handle.
  void RegisterCallback(const core::Value& staticID, const core::Value& eventType,
                        const core::FunctionPtr& func, const core::Value& owner);
  void DeregisterCallback(const core::Value& owner);
  void PushEvent(const EventRecord& record);
  bool HasCompListener(const core::Value& staticID);
  bool HasEventListener(const core::Value& staticID, const core::Value& eventType);
  // The event types of a source, each with its list of {owner, func} records; absent when none.
  core::Value GetEventListener(const core::Value& staticID);
  void ClearCallbacks();
  // True when no entry is left; else logs "CheckCallbackEmpty fail" and answers false.
  bool CheckCallbackEmpty();

 private:
  struct Entry {
    std::weak_ptr<core::Table> ownerTable;  // one of the two is set
    std::weak_ptr<core::NativeObject> ownerHandle;
    const void* ownerAddress = nullptr;
    std::weak_ptr<const core::FunctionObject> func;
    bool removed = false;
    core::Value owner() const;  // absent once gone
    bool alive() const;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  using TypeMap = std::unordered_map<core::Value, EntryList, core::ValueHash, core::ValueKeyEqual>;
  using SourceMap = std::unordered_map<core::Value, TypeMap, core::ValueHash, core::ValueKeyEqual>;

  // Drops dead entries of a source, then empty lists; answers the source's map or null.
  TypeMap* Prune(const core::Value& staticID);
  void Dispatch(const EventRecord& record);

  SourceMap callbacks_;
  std::deque<EventRecord> pending_;
};

}  // namespace glimmora::blueprint
