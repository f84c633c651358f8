#include "blueprint/core/builtin_operations.h"

#include <string>

#include "blueprint/defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/value/table.h"
#include "core/value/text_form.h"
#include "platform/corelib/file_system.h"

namespace glimmora::blueprint::builtin {

namespace {

float Component(const core::Table& t, std::string_view name) {
  return static_cast<float>(t.get(name).asNumber().value_or(0.0));
}

// A maths value of the named kind from a record with fields x, y, z, w (r, g, b, a for Color).
core::Value FromFields(std::string_view kind, const core::Table& t) {
  if (kind == "vector1") return core::Value(maths::vector1{Component(t, "x")});
  if (kind == "vector2") return core::Value(maths::vector2(Component(t, "x"), Component(t, "y")));
  if (kind == "vector3")
    return core::Value(maths::vector3(Component(t, "x"), Component(t, "y"), Component(t, "z")));
  if (kind == "vector4")
    return core::Value(
        maths::vector4(Component(t, "x"), Component(t, "y"), Component(t, "z"), Component(t, "w")));
  if (kind == "Quaternion")
    return core::Value(
        maths::Quaternion(Component(t, "w"), Component(t, "x"), Component(t, "y"), Component(t, "z")));
  if (kind == "Color")
    return core::Value(
        maths::Color{Component(t, "r"), Component(t, "g"), Component(t, "b"), Component(t, "a")});
  return {};
}

// Maths values are held by value: the copy shares nothing with the given one.
core::Value SameKind(std::string_view kind, const core::Value& value) {
  if (kind != core::KindName(value.kind())) return {};
  core::Value copy = value;
  return copy;
}

}  // namespace

core::Value Unchanged(const core::Value&, const core::Value& value) {
  return value;
}

core::Value CreateUnchanged(const core::Value&, const core::Value& metadata, const core::Values&) {
  return metadata;
}

core::Value CreateInvalid(const core::Value& type, const core::Value&, const core::Values&) {
  core::ERROR(core::GetTypeNameText(type) + ": create invalid operation ");
  return {};
}

core::Value EmptyTextRule(const core::Value&, const core::Value& value) {
  if (const std::string* text = value.asString(); text && text->empty())
    return core::Value(defined::EMPTY_STRING);
  return value;
}

core::Value ComponentCopy(const core::Value& type, const core::Value& value) {
  const std::string kind = core::GetTypeNameText(type);
  if (const core::Table* t = value.tablePointer()) return FromFields(kind, *t);
  return SameKind(kind, value);
}

core::Value CreateFilePath(const core::Value&, const core::Value& metadata, const core::Values&) {
  if (metadata.isAbsent()) return {};
  std::optional<std::string> path = corelib::IFileSystem::Instance().PathAssembly(core::ToText(metadata));
  return path ? core::Value(*path) : core::Value();
}

core::Value ListCopy(const core::Value&, const core::Value& value) {
  core::TablePtr copy = core::Table::Make();
  if (core::TablePtr list = value.asTable())
    for (std::int64_t i = 1; i <= list->length(); ++i) copy->push(list->at(i));
  return core::Value(copy);
}

core::Value CreateDirectoryFilePath(const core::Value& type, const core::Value& metadata,
                                    const core::Values& more) {
  core::TablePtr map = metadata.asTable();
  if (!map) {
    core::ERROR("[input] directory file filter with non-input");
    return core::Value(core::Table::Make());
  }
  core::TablePtr paths = core::Table::Make();
  for (const auto& [key, value] : *map) paths->rawset(key, CreateFilePath(type, value, more));
  return core::Value(paths);
}

core::Value FirstChoiceKey(const core::Value& type) {
  const core::Table* t = type.tablePointer();
  if (!t || !t->get("funcGetComboData").isFunction()) return {};
  core::Values r = core::CallMethod(type, "GetComboData", {core::Value()});
  core::TablePtr choices = r.empty() ? nullptr : r.front().asTable();
  if (!choices || choices->empty()) return {};
  return (*choices->begin()).first;
}

RttiOperations AlwaysFresh(std::function<core::Value()> make) {
  return {[make](const core::Value&) { return make(); },
          [make](const core::Value&, const core::Value&) { return make(); },
          [make](const core::Value&, const core::Value&) { return make(); }, &CreateInvalid};
}

}  // namespace glimmora::blueprint::builtin
