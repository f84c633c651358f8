#pragma once
// EventPayload: a typed reading of an event's payload (the values an EventObserver fire hands its
// callbacks). Positions count from 0 over the fired values; a fire that packs its entries into one
// list (PayloadList) is read through List(0), whose positions count from 0 over the list's entries.
// A position past the end, or a value of another kind, reads as the empty answer of the accessor
// asked, so that a receiver never has to check the payload's shape before it reads it.
#include <cstddef>
#include <memory>
#include <string>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class EventPayload {
 public:
  explicit EventPayload(const value::Values& values) : values_(&values) {}

  // The list at a position read as a payload of its own (its entries 1..n at 0..n-1).
  static EventPayload List(const value::Value& list);
  EventPayload List(std::size_t position) const { return List(At(position)); }

  std::size_t Size() const;
  // The value at a position, absent past the end.
  value::Value At(std::size_t position) const;
  // The text, or "" for anything else.
  std::string Text(std::size_t position) const;
  // Whether the value is true (anything but absent or false).
  bool Flag(std::size_t position) const { return At(position).truthy(); }
  // The table, or null.
  value::TablePtr Table(std::size_t position) const { return At(position).asTable(); }
  // The native object of that class, or null.
  template <class T>
  std::shared_ptr<T> Native(std::size_t position) const {
    return At(position).asHandleOf<T>();
  }

 private:
  explicit EventPayload(value::TablePtr list) : list_(std::move(list)) {}

  const value::Values* values_ = nullptr;
  value::TablePtr list_;
};

}  // namespace glimmora::avatar::halvine3d
