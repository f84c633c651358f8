/*
 * Supplies the ready-made functions from which registry entries are put together: passing values
 * through, copying maths values and lists, resolving paths and picking a first choice. Those that
 * take the type first and share an operation's parameters can be placed in an entry directly;
 * those that need the file service have to be wrapped by a function that holds it. Input that
 * cannot be used gives an absent value, except that the two functions making tables answer an
 * empty table.
 */
#include "blueprint/core/builtin_operations.h"

#include <string>

#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "platform/corelib/file_system.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint::builtin {

namespace {

// A missing or non-numeric field counts as 0, so {x=1, z=3} read as a vector3 becomes (1, 0, 3).
float Component(const value::Table& t, std::string_view name) {
  return static_cast<float>(t.get(name).asNumber().value_or(0.0));
}

// A maths value of the named kind from a record with fields x, y, z, w (r, g, b, a for Color).
value::Value FromFields(std::string_view kind, const value::Table& t) {
  if (kind == "vector1") return value::Value(maths::vector1{Component(t, "x")});
  if (kind == "vector2") return value::Value(maths::vector2(Component(t, "x"), Component(t, "y")));
  if (kind == "vector3")
    return value::Value(maths::vector3(Component(t, "x"), Component(t, "y"), Component(t, "z")));
  if (kind == "vector4")
    return value::Value(
        maths::vector4(Component(t, "x"), Component(t, "y"), Component(t, "z"), Component(t, "w")));
  // The constructor takes w first. A record without w gets w = 0, which is not the identity
  // rotation.
  if (kind == "Quaternion")
    return value::Value(
        maths::Quaternion(Component(t, "w"), Component(t, "x"), Component(t, "y"), Component(t, "z")));
  if (kind == "Color")
    return value::Value(
        maths::Color{Component(t, "r"), Component(t, "g"), Component(t, "b"), Component(t, "a")});
  return {};
}

// Maths values are held by value: the copy shares nothing with the given one.
value::Value SameKind(std::string_view kind, const value::Value& value) {
  // The kinds must match exactly: a vector3 given for a vector2 type is refused, not cut down to
  // two components.
  if (kind != value::KindName(value.kind())) return {};
  value::Value copy = value;
  return copy;
}

}  // namespace

value::Value Unchanged(const value::Value&, const value::Value& value) {
  return value;
}

value::Value CreateUnchanged(const value::Value&, const value::Value& metadata, const value::Values&) {
  return metadata;
}

value::Value CreateInvalid(const value::Value& type, const value::Value&, const value::Values&) {
  core::ERROR(core::GetTypeNameText(type) + ": create invalid operation ");
  return {};
}

value::Value EmptyTextRule(const value::Value&, const value::Value& value) {
  if (const std::string* text = value.asString(); text && text->empty())
    return value::Value(blueprint_defined::EMPTY_STRING);
  return value;
}

// The type's name selects the kind. A table is read field by field, and any other value passes
// only if it already is of that kind.
value::Value ComponentCopy(const value::Value& type, const value::Value& value) {
  const std::string kind = core::GetTypeNameText(type);
  if (const value::Table* t = value.tablePointer()) return FromFields(kind, *t);
  return SameKind(kind, value);
}

value::Value CreateFilePath(corelib::IFileSystem& files, const value::Value& metadata) {
  // Absent metadata stops here, before ToText could turn it into a text that the file service
  // would take for a path.
  if (metadata.isAbsent()) return {};
  std::optional<std::string> path = files.PathAssembly(value::ToText(metadata));
  return path ? value::Value(*path) : value::Value();
}

value::Value ListCopy(const value::Value&, const value::Value& value) {
  // The new table lets the copy gain or lose entries without changing the given list; a value that
  // is no table gives an empty list.
  value::TablePtr copy = value::Table::Make();
  if (value::TablePtr list = value.asTable())
    for (std::int64_t i = 1; i <= list->length(); ++i) copy->push(list->at(i));
  return value::Value(copy);
}

value::Value CreateDirectoryFilePath(corelib::IFileSystem& files, const value::Value& metadata) {
  value::TablePtr map = metadata.asTable();
  if (!map) {
    core::ERROR("[input] directory file filter with non-input");
    return value::Value(value::Table::Make());
  }
  value::TablePtr paths = value::Table::Make();
  // Each path is resolved by itself, so one refused path gives an absent value for its own key and
  // does not stop the others.
  for (const auto& [key, value] : *map) paths->rawset(key, CreateFilePath(files, value));
  return value::Value(paths);
}

value::Value FirstChoiceKey(const value::Value& type) {
  const value::Table* t = type.tablePointer();
  // The function field is checked before the method call, so a type without choice data is
  // answered quietly.
  if (!t || !t->get("funcGetComboData").isFunction()) return {};
  value::Values r = core::CallMethod(type, "GetComboData", {value::Value()});
  value::TablePtr choices = r.empty() ? nullptr : r.front().asTable();
  if (!choices || choices->empty()) return {};
  // Reading begin() relies on the empty test above. The answer is the key, not the value stored
  // under it.
  return (*choices->begin()).first;
}

// Each operation holds its own copy of make and runs it at every call, so two defaults never share
// a result unless make itself hands out a shared one. Creation does not use make: it goes to
// CreateInvalid, which logs and answers nothing.
RttiOperations AlwaysFresh(std::function<value::Value()> make) {
  return {[make](const value::Value&) { return make(); },
          [make](const value::Value&, const value::Value&) { return make(); },
          [make](const value::Value&, const value::Value&) { return make(); }, &CreateInvalid};
}

}  // namespace glimmora::blueprint::builtin
