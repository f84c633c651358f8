#pragma once
// The bundle hooks of one class: how bundles write it, read it, fill its members, make its stored
// children, and what its components do around a write and after a read. They are a facet of the
// class's hooks record in the runtime's class table (value/class_hooks.h), found by the type id of
// the class's name: a native class's record, or a script class's (the blueprint's node classes) by
// the same name. BundleSystem registers and finds them by name; a class builder binds them beside
// the class's members (`.Reader(...)`, `.TypeWriter(...)`, `.MemberFiller(...)`, `.ChildCreator(...)`,
// or `.Hook<value::hooks::SaveStarted>(...)` and the other two component hooks).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/bundle/member_list.h"
#include "core/bundle/record_view.h"
#include "core/value_names.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/error.h"

namespace glimmora::core::bundle {

// The type writer: (object, key) -> the info entry of the object.
using TypeWriter = std::function<Value(const Value& object, const Value& key)>;
// The field writer: value -> (stored type name, value to store).
using FieldWriter = std::function<std::pair<Value, Value>(const Value& value)>;
// The reader: (attributes, host, cls, key, nodes, referenceinfo, scene or owner, attachMode) -> object.
using Reader = std::function<Value(const Values& args)>;
// The reader of a record read where it is stored: (record, the reader's eight arguments) -> object.
// The first argument holds the record's table only when the record is one (the memory form).
using RecordReader = std::function<Value(const RecordView& record, const Values& args)>;
// A registered reader: every reader answers the table form; a record reader also reads in place.
struct ReaderHooks {
  Reader onTable;
  RecordReader onRecord;
  explicit operator bool() const { return static_cast<bool>(onTable); }
};
// The member filler: (object, attributes, nodes).
using MemberFiller = std::function<void(const Value& object, const Value& attributes, const Value& nodes)>;
// Its list form: (object, the members a native reader collected, nodes), for the common objects that
// a load makes by the thousand; it stores what the table form would.
using MemberListFiller =
    std::function<void(const Value& object, const MemberList& members, const Value& nodes)>;
// A registered filler: every filler takes a table; some also take a member list.
struct FillerHooks {
  MemberFiller onTable;
  MemberListFiller onList;
  explicit operator bool() const { return static_cast<bool>(onTable); }
};
// The child creator: (host, typeName, key) -> a new child object.
using ChildCreator = std::function<Value(const Value& host, const Value& typeName, const Value& key)>;
// Start and finish hooks of components: (component, none).
using ComponentHook = std::function<void(const Value& component, const Value& none)>;
// The path handler: (kind or type name, key or value) -> the replacement.
using PathHandler = std::function<Value(const Value& kind, const Value& value)>;

struct BundleHooks {
  TypeWriter typeWriter;
  ReaderHooks reader;
  FillerHooks filler;
  ChildCreator childCreator;  // of a host type: its stored children
  ComponentHook saveStarted, saveFinished, loadFinished;
};

// What an assertion calls each hook.
template <class Hook>
const char* HookWhat(Hook BundleHooks::*slot) {
  if constexpr (std::is_same_v<Hook, TypeWriter>) {
    return "serialization delegate";
  } else if constexpr (std::is_same_v<Hook, ReaderHooks>) {
    return "deserialization delegate";
  } else if constexpr (std::is_same_v<Hook, FillerHooks>) {
    return "member deserializer";
  } else if constexpr (std::is_same_v<Hook, ChildCreator>) {
    return "deserialize-init delegate";
  } else {
    return slot == &BundleHooks::saveStarted    ? "serialize-started delegate"
           : slot == &BundleHooks::saveFinished ? "serialize-finished delegate"
                                                : "deserialize-finished delegate";
  }
}

// Files a hook on the class of that name; an empty hook, or a second one for the class, fails as an
// assertion (registrations run while libraries install).
template <class Hook>
void RegisterHook(value::ClassHooks& record, Hook BundleHooks::*slot, Hook hook) {
  const std::string what = HookWhat(slot);
  if (!hook) throw Error("assertion failed: an empty " + what + " for \"" + record.name() + "\"");
  Hook& held = record.Use<BundleHooks>().*slot;
  if (held)
    throw Error("assertion failed: a " + what + " for \"" + record.name() + "\" is already registered");
  held = std::move(hook);
}
template <class Hook>
void RegisterHook(value::ClassTable& classes, std::string_view typeName, Hook BundleHooks::*slot, Hook hook) {
  RegisterHook(classes.HooksOf(typeName), slot, std::move(hook));
}

namespace detail {
template <auto Slot>
struct BundleHookSlot {
  template <class T, class Callback>
  static void Set(value::ClassTable&, value::NativeClass& record, Callback&& callback) {
    using Hook = std::remove_reference_t<decltype(std::declval<BundleHooks&>().*Slot)>;
    if constexpr (std::is_same_v<Hook, ReaderHooks>) {
      RegisterHook(record.hooks(), Slot, ReaderHooks{Reader(std::forward<Callback>(callback)), {}});
    } else if constexpr (std::is_same_v<Hook, FillerHooks>) {
      RegisterHook(record.hooks(), Slot, FillerHooks{MemberFiller(std::forward<Callback>(callback)), {}});
    } else {
      RegisterHook(record.hooks(), Slot, Hook(std::forward<Callback>(callback)));
    }
  }
};
}  // namespace detail

}  // namespace glimmora::core::bundle

namespace glimmora::value {
template <>
struct HookSlot<hooks::TypeWriter>
    : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::typeWriter> {};
template <>
struct HookSlot<hooks::Reader> : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::reader> {};
template <>
struct HookSlot<hooks::MemberFiller>
    : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::filler> {};
template <>
struct HookSlot<hooks::ChildCreator>
    : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::childCreator> {};
template <>
struct HookSlot<hooks::SaveStarted>
    : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::saveStarted> {};
template <>
struct HookSlot<hooks::SaveFinished>
    : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::saveFinished> {};
template <>
struct HookSlot<hooks::LoadFinished>
    : core::bundle::detail::BundleHookSlot<&core::bundle::BundleHooks::loadFinished> {};
}  // namespace glimmora::value
