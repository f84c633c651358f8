#pragma once
// EventDispatcher: the runtime's event bus (a service of it). Listeners register a callable with an owner for
// a pair (source id, event type); a push calls every entry of its pair at once, the last registered first,
// before it returns. Owners and callables are held weakly: the bus never extends their lifetime, and an entry
// whose owner or callable is gone (a native owner counts as gone once the engine released it) is skipped,
// dropped, and no longer counts as a listener.
//
// A push goes through the pending list: the record is appended, then every pending record is taken
// off the list and dispatched, so a push made from inside a callback is dispatched completely before
// that push returns, and no record is ever dispatched twice or left queued (also when a callback
// fails).
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "blueprint_events/event_record.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint_events {

class EventDispatcher {
 public:
  // owner: an object (table) or a native handle.
  void RegisterCallback(const value::Value& staticID, const value::Value& eventType,
                        const value::FunctionPtr& func, const value::Value& owner);
  void DeregisterCallback(const value::Value& owner);
  void PushEvent(const EventRecord& record);
  bool HasCompListener(const value::Value& staticID);
  bool HasEventListener(const value::Value& staticID, const value::Value& eventType);
  // The event types of a source, each with its list of {owner, func} records; absent when none.
  value::Value GetEventListener(const value::Value& staticID);
  void ClearCallbacks();
  // True when no entry is left; else logs "CheckCallbackEmpty fail" and answers false.
  bool CheckCallbackEmpty();

 private:
  struct Entry {
    std::weak_ptr<value::Table> ownerTable;  // one of the two is set
    std::weak_ptr<value::NativeObject> ownerHandle;
    const void* ownerAddress = nullptr;
    std::weak_ptr<const value::FunctionObject> func;
    bool removed = false;
    value::Value owner() const;  // absent once gone
    bool alive() const;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  using TypeMap = std::unordered_map<value::Value, EntryList, value::ValueHash, value::ValueKeyEqual>;
  using SourceMap = std::unordered_map<value::Value, TypeMap, value::ValueHash, value::ValueKeyEqual>;

  // Drops dead entries of a source, then empty lists; answers the source's map or null.
  TypeMap* Prune(const value::Value& staticID);
  void Dispatch(const EventRecord& record);

  SourceMap callbacks_;
  std::deque<EventRecord> pending_;
};

}  // namespace glimmora::blueprint_events
