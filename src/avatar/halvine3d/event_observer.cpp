/*
 * Maps event names to dense indices and calls the callbacks stored under them. Names and callback
 * lists grow together in Intern, so one index serves both. A list is replaced and never edited,
 * which lets Fire finish the one it picked up.
 */
#include "avatar/halvine3d/event_observer.h"

#include <exception>

#include "core/logging.h"

namespace glimmora::avatar::halvine3d {

EventObserver::EventObserver() {
  // Runs on an empty observer, so the first text gets index 0 and the next new one 1, in step with
  // the ids VocabularyEvent computes without an observer.
  for (const EventName& event : kEvents) Intern(event.text);
}

EventId EventObserver::Intern(std::string_view name) {
  if (auto found = ids_.find(name); found != ids_.end()) return EventId{found->second};
  const auto index = static_cast<std::uint32_t>(names_.size());
  names_.emplace_back(name);
  callbacks_.emplace_back();
  ids_.emplace(std::string(name), index);
  return EventId{index};
}

const std::string& EventObserver::Name(EventId id) const {
  static const std::string unknown;
  return id.index < names_.size() ? names_[id.index] : unknown;
}

void EventObserver::Register(EventId event, Callback callback) {
  if (event.index >= callbacks_.size() || !callback) return;
  auto longer = callbacks_[event.index] ? std::make_shared<CallbackList>(*callbacks_[event.index])
                                        : std::make_shared<CallbackList>();
  longer->push_back(std::move(callback));
  callbacks_[event.index] = std::move(longer);
}

void EventObserver::Fire(EventId event, const value::Values& payload) {
  if (event.index >= callbacks_.size()) return;
  // Holds a copy of the pointer and not a reference into callbacks_, because a callback may Intern
  // a new name, which can reallocate that vector, or Clear it.
  const std::shared_ptr<const CallbackList> snapshot = callbacks_[event.index];
  if (!snapshot) return;
  for (const Callback& callback : *snapshot) {
    try {
      callback(payload);
    } catch (const std::exception& error) {
      core::ERROR("halvine3d: a callback of " + Name(event) + " failed: " + error.what());
    }
  }
}

void EventObserver::Clear() {
  for (auto& list : callbacks_) list.reset();
}

std::size_t EventObserver::Count(EventId event) const {
  if (event.index >= callbacks_.size() || !callbacks_[event.index]) return 0;
  return callbacks_[event.index]->size();
}

bool EventObserver::Empty() const {
  for (const auto& list : callbacks_)
    if (list && !list->empty()) return false;
  return true;
}

}  // namespace glimmora::avatar::halvine3d
