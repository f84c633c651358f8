#pragma once
// EventObserver: the named events of the 3D avatar assembly (a service of the runtime: one per
// runtime, Get<EventObserver>()). The facade fires them and the receivers register for them.
//
// Names are interned once (Intern) into small ids, so a frame's fires do no string lookups. A fire
// calls every callback registered for the event, each to its end, before it returns; callbacks run in
// registration order, though no receiver may rely on that. A fire runs over the registrations as
// they stood when it began: a callback registered, or a Clear, during a fire takes effect from the
// next fire. A callback may fire further events; they run to their end inside it, depth first. A
// callback that raises an error is logged with the event's name, and the event's other callbacks
// still run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/halvine3d/defined.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

// An interned event name.
struct EventId {
  std::uint32_t index = 0;
  friend bool operator==(EventId, EventId) = default;
};

// The id of an event of the avatar vocabulary, known without asking the observer.
constexpr EventId VocabularyEvent(std::string_view text) {
  return EventId{VocabularyIndex(text)};
}

class EventObserver {
 public:
  using Callback = std::function<void(const value::Values& payload)>;

  // Interns the avatar vocabulary first, in its order (VocabularyEvent).
  EventObserver();

  // The id of a name, the same for every call with that name.
  EventId Intern(std::string_view name);
  // The name an id was interned from.
  const std::string& Name(EventId id) const;

  void Register(EventId event, Callback callback);
  void Register(std::string_view event, Callback callback) { Register(Intern(event), std::move(callback)); }

  // Calls every callback of the event with the payload; nothing when none is registered.
  void Fire(EventId event, const value::Values& payload = {});
  void Fire(std::string_view event, const value::Values& payload = {}) { Fire(Intern(event), payload); }

  // Forgets every registration (the interned names stay).
  void Clear();

  // How many callbacks the event holds now.
  std::size_t Count(EventId event) const;
  // Whether any event holds a callback.
  bool Empty() const;

 private:
  using CallbackList = std::vector<Callback>;
  // Each event's callbacks behind a shared, never-changed list: a fire holds the list it began with
  // while a registration replaces it with a longer copy.
  std::vector<std::shared_ptr<const CallbackList>> callbacks_;
  std::vector<std::string> names_;
  std::map<std::string, std::uint32_t, std::less<>> ids_;
};

}  // namespace glimmora::avatar::halvine3d
