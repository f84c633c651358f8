/*
 * Reads a payload from one of two sources, the fired values or a packed list, behind the same
 * zero-based positions. A set values_ wins, and with both pointers null the payload is empty.
 */
#include "avatar/halvine3d/event_payload.h"

#include "value/function.h"

namespace glimmora::avatar::halvine3d {

EventPayload EventPayload::List(const value::Value& list) {
  return EventPayload(list.asTable());
}

std::size_t EventPayload::Size() const {
  if (values_) return values_->size();
  return list_ ? static_cast<std::size_t>(list_->length()) : 0;
}

value::Value EventPayload::At(std::size_t position) const {
  if (values_) return value::Arg(*values_, position);
  if (!list_) return value::Value();
  // Table entries count from 1, so position 0 reads entry 1.
  return list_->rawget(static_cast<std::int64_t>(position) + 1);
}

std::string EventPayload::Text(std::size_t position) const {
  const value::Value held = At(position);
  const std::string* text = held.asString();
  return text ? *text : std::string();
}

}  // namespace glimmora::avatar::halvine3d
