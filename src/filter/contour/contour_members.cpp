/*
 * Builds the descriptors through which scripts and the editor read and write C++ fields, together
 * with the conversions between those fields and script values. Each factory wraps an Access in a
 * get and a set function and constructs the matching script type with them. With the accesses of
 * Field and Accessors, a read runs through access.get to ToValue and a write through access.set to
 * FromValue, which reports a wrong kind by false. Lists cross as fresh tables numbered from 1, so
 * changing one entry means reading, editing and writing back the whole list.
 */
#include "filter/contour/contour_members.h"

#include "core/script_class.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter::contour_members {
namespace {

// The access comes by value and only its get half is moved into the function, so a factory can
// pass the same access to Getter and to Setter. An object that is no table reads as nil.
value::Value Getter(Access access) {
  return value::Value(core::BindFunction("get", [get = std::move(access.get)](const value::Value& object) {
    const value::TablePtr self = object.asTable();
    return self ? get(*self) : value::Value();
  }));
}

value::Value Setter(Access access) {
  return value::Value(core::BindFunction(
      "set",
      [set = std::move(access.set)](const value::Value& object, const value::Value& given) -> value::Values {
        const value::TablePtr self = object.asTable();
        // False is answered both for an object that is no table and for a value the access
        // refuses; success answers no value at all.
        if (!self || !set(*self, given)) return {value::Bool(false)};
        return {};
      }));
}

// The item is fixed when the descriptor is built: each call hands out that same value and ignores
// its arguments.
value::Value NewItem(value::Value item) {
  return value::Value(
      value::MakeFunction("newItem", [item](const value::Values&) { return value::Values{item}; }));
}

// The engine's type record of that name, which the editor offers the files of.
value::Value NativeType(const value::ClassTable& classes, std::string_view name) {
  value::NativeTypePtr type = classes.GetRttiShared(name);
  // An unknown name gives nil, which then takes the type's place among the arguments in
  // TexturePath.
  return type ? value::Value(type) : value::Value();
}

template <class Item>
value::Value ListOf(const std::vector<Item>& items) {
  value::TablePtr list = value::Table::Make();
  // Script lists count from 1, so items[0] goes under key 1. An empty vector gives an empty table,
  // not nil.
  for (std::size_t i = 0; i < items.size(); ++i)
    list->rawset(value::Int(static_cast<std::int64_t>(i) + 1), ToValue(items[i]));
  return value::Value(list);
}

// All or nothing: items gather in a local vector, and the target is replaced only when each entry
// read has converted. Reading stops at the first nil, so keys 1, 2 and 4 give two items, and an
// empty table succeeds with an empty vector.
template <class Item>
bool FromList(const value::Value& from, std::vector<Item>& to) {
  const value::TablePtr list = from.asTable();
  if (!list) return false;
  std::vector<Item> items;
  for (std::int64_t i = 1;; ++i) {
    const value::Value entry = list->rawget(value::Int(i));
    if (entry.isNil()) break;
    Item item{};
    if (!FromValue(entry, item)) return false;
    items.push_back(std::move(item));
  }
  to = std::move(items);
  return true;
}

}  // namespace

value::Value ToValue(double v) {
  return value::Num(v);
}
value::Value ToValue(bool v) {
  return value::Bool(v);
}
value::Value ToValue(const std::string& v) {
  return value::Value(v);
}
value::Value ToValue(const maths::Color& v) {
  return value::Value(v);
}
value::Value ToValue(const std::vector<std::string>& v) {
  return ListOf(v);
}
value::Value ToValue(const std::vector<double>& v) {
  return ListOf(v);
}

// On failure the target keeps its value, and the other FromValue overloads keep this rule too.
// Field depends on it, because it hands them the live field itself.
bool FromValue(const value::Value& from, double& to) {
  const std::optional<double> n = from.asNumber();
  if (n) to = *n;
  return n.has_value();
}

bool FromValue(const value::Value& from, bool& to) {
  // A boolean is tried first. Numbers are accepted as well: 0 becomes false and anything else,
  // such as 0.5 or -1, becomes true.
  if (const std::optional<bool> b = from.asBoolean()) {
    to = *b;
    return true;
  }
  const std::optional<double> n = from.asNumber();
  if (n) to = *n != 0;
  return n.has_value();
}

bool FromValue(const value::Value& from, std::string& to) {
  const std::string* text = from.asString();
  if (text) to = *text;
  return text != nullptr;
}

bool FromValue(const value::Value& from, maths::Color& to) {
  if (const maths::Color* c = from.as<maths::Color>()) {
    to = *c;
    return true;
  }
  // A four-part vector passes as a colour too, its x, y, z and w filling the colour's components
  // in that order.
  if (const maths::vector4* c = from.as<maths::vector4>()) {
    to = maths::Color{c->x, c->y, c->z, c->w};
    return true;
  }
  return false;
}

bool FromValue(const value::Value& from, std::vector<std::string>& to) {
  return FromList(from, to);
}
bool FromValue(const value::Value& from, std::vector<double>& to) {
  return FromList(from, to);
}

value::Value Plain(Access access) {
  return value::Value(core::Construct(core::types::ScriptTypes().BaseType, {Getter(access), Setter(access)}));
}

// The range only goes to the descriptor; the getter and setter made here neither clamp to it nor
// check it.
value::Value Real(double low, double high, Access access) {
  return value::Value(core::Construct(core::types::ScriptTypes().FloatType,
                                      {value::Num(low), value::Num(high), Getter(access), Setter(access)}));
}

value::Value Boolean(Access access) {
  return value::Value(core::Construct(core::types::ScriptTypes().BoolType, {Getter(access), Setter(access)}));
}

value::Value Text(Access access) {
  return value::Value(
      core::Construct(core::types::ScriptTypes().StringType, {Getter(access), Setter(access)}));
}

value::Value TexturePath(const value::ClassTable& classes, Access access) {
  return value::Value(
      core::Construct(core::types::ScriptTypes().FilePathType,
                      {NativeType(classes, "TextureEntity"), Getter(access), Setter(access)}));
}

value::Value Choice(const std::vector<std::pair<std::string_view, double>>& choices, Access access) {
  return value::Value(core::types::NamedChoices(choices, Getter(access), Setter(access)));
}

// Element i of the list through the member's access (the list lives in a typed field, not in a field
// of the object the descriptor's own element access would index).
value::Value ElementGetter(const Access& access) {
  return value::Value(core::BindFunction(
      "getByIndex", [get = access.get](const value::Value& object, const value::Value& index) {
        const value::TablePtr self = object.asTable();
        // The whole list is fetched for each element read, and an index without an entry gives
        // nil.
        const value::TablePtr list = self ? get(*self).asTable() : nullptr;
        return list ? list->rawget(index) : value::Value();
      }));
}

// For a typed field the list from access.get is a copy, so the edit reaches the field only through
// the access.set at the end. With {a, b}, setting index 2 to c writes back {a, c}, and index 3
// appends. An item of the wrong kind makes that last step refuse the list, and the field stays as
// it was.
value::Value ElementSetter(const Access& access) {
  return value::Value(core::BindFunction(
      "setByIndex",
      [access](const value::Value& object, const value::Value& index, const value::Value& item) {
        const value::TablePtr self = object.asTable();
        const value::TablePtr list = self ? access.get(*self).asTable() : nullptr;
        if (!list || index.isNil()) return;
        list->rawset(index, item);
        access.set(*self, value::Value(list));
      }));
}

value::Value List(value::Value newItem, Access access) {
  value::TablePtr descriptor = core::Construct(core::types::ScriptTypes().ArrayType,
                                               {NewItem(std::move(newItem)), Getter(access), Setter(access)});
  // Taken before the override is stored, since the override calls it; looked up later it would
  // find the override itself and recurse without end.
  const value::Value base = descriptor->get("SetKeyname");
  descriptor->rawset(
      "SetKeyname",
      value::Value(value::MakeFunction("SetKeyname", [base, access](const value::Values& a) -> value::Values {
        // The base runs first, so whatever it stores under the two names below is replaced, and
        // not the other way round. Its answer is passed on unchanged.
        value::Values answer = value::Call(base, a);
        if (const value::TablePtr self = a.empty() ? nullptr : a.front().asTable()) {
          self->rawset("getByIndex", ElementGetter(access));
          self->rawset("setByIndex", ElementSetter(access));
        }
        return answer;
      })));
  return value::Value(descriptor);
}

value::Value PathList(value::Value newItem, Access access) {
  return value::Value(core::Construct(core::types::ScriptTypes().FilePathArrayType,
                                      {NewItem(std::move(newItem)), Getter(access), Setter(access)}));
}

}  // namespace glimmora::filter::contour_members
