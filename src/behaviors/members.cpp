/*
 * Turns short C++ calls into member registrations on a script class. Each typed helper packs its
 * arguments into the positional list its catalogue type expects, and Register constructs the
 * descriptor from that list and attaches it with the tag. PlainMember goes straight to
 * MemberRegister because it has no descriptor. The remaining functions build the small tables used
 * as choice lists and tags, look up native types, or read a value as a number.
 */
#include "behaviors/members.h"

#include "core/script_class.h"
#include "value/class_table.h"

namespace glimmora::behaviors {
namespace {

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}

// `args` are matched by position, so an unused place must be filled with an empty value and not
// left out. Otherwise the setter behind it would move into the wrong place.
void Register(const value::ClassPtr& cls, const std::string& name, const value::ClassPtr& type,
              value::Values args, value::Value tag) {
  core::MemberRegister(cls, name, value::Value(core::Construct(type, args)), std::move(tag));
}

}  // namespace

// Entries keep the order given. A choice {"On", 1} becomes the record {key = "On", value = 1}, so
// the shown text is under "key" and the stored value under "value".
value::TablePtr ChoiceList(std::initializer_list<Choice> choices) {
  value::TablePtr list = value::Table::Make();
  for (const Choice& choice : choices) {
    value::TablePtr entry = value::Table::Make();
    entry->rawset("key", value::Value(choice.shown));
    entry->rawset("value", choice.stored);
    list->push(value::Value(entry));
  }
  return list;
}

void PlainMember(const value::ClassPtr& cls, const std::string& name, value::Value tag) {
  core::MemberRegister(cls, name, {}, std::move(tag));
}

// The descriptor takes the getter before the setter, the reverse of this function's own parameter
// order.
void ComboMember(const value::ClassPtr& cls, const std::string& name, value::Value source, value::Value set,
                 value::Value tag, value::Value get) {
  Register(cls, name, Types().ComboType, {std::move(source), std::move(get), std::move(set)}, std::move(tag));
}

void ReferenceMember(const value::ClassPtr& cls, const std::string& name, value::Value type, value::Value set,
                     value::Value tag) {
  // The empty value holds the getter's place, so `set` arrives third as in ComboMember.
  Register(cls, name, Types().ReferenceType, {std::move(type), value::Value(), std::move(set)},
           std::move(tag));
}

void ArrayMember(const value::ClassPtr& cls, const std::string& name,
                 std::function<value::Value(const value::Value& owner)> makeItem, value::Value set,
                 value::Value tag) {
  // Wraps the C++ callback as a script function. The callback is moved into the closure, so it
  // lives as long as that function does.
  value::Value maker(core::BindFunction(
      "createDefaultItem",
      [makeItem = std::move(makeItem)](const value::Value& owner) { return makeItem(owner); }));
  Register(cls, name, Types().ArrayType, {std::move(maker), value::Value(), std::move(set)}, std::move(tag));
}

void FilePathMember(const value::ClassPtr& cls, const std::string& name,
                    std::initializer_list<const char*> extensions, value::Value set, value::Value tag,
                    value::Value get) {
  value::Values list;
  // The extensions are copied into a table of their own, because the initializer list's array is
  // gone once the caller's statement ends.
  for (const char* e : extensions) list.push_back(value::Value(e));
  Register(cls, name, Types().FilePathType,
           {value::Value(value::Table::List(list)), std::move(get), std::move(set)}, std::move(tag));
}

void IntMember(const value::ClassPtr& cls, const std::string& name, double low, double high, value::Value set,
               value::Value tag) {
  // Two bounds come first here, which puts the empty getter third and the setter fourth.
  // FloatMember uses the same layout.
  Register(cls, name, Types().IntType, {value::Num(low), value::Num(high), value::Value(), std::move(set)},
           std::move(tag));
}

void FloatMember(const value::ClassPtr& cls, const std::string& name, double low, double high,
                 value::Value set, value::Value tag) {
  Register(cls, name, Types().FloatType, {value::Num(low), value::Num(high), value::Value(), std::move(set)},
           std::move(tag));
}

void FloatArrayMember(const value::ClassPtr& cls, const std::string& name, int dimension, value::Value set,
                      value::Value tag) {
  // One number, the dimension, stands before the getter's place, so the setter is third again.
  Register(cls, name, Types().FloatArrayType, {value::Int(dimension), value::Value(), std::move(set)},
           std::move(tag));
}

void ImageButtonMember(const value::ClassPtr& cls, const std::string& name, const char* icon, double width,
                       double height, const char* tip, bool sameLine, value::Value set, value::Value tag) {
  value::TablePtr info = value::Table::Make();
  info->rawset("icon", value::Value(icon));
  info->rawset("width", value::Num(width));
  info->rawset("height", value::Num(height));
  info->rawset("tip", value::Value(tip));
  info->rawset("sameLine", value::Bool(sameLine));
  Register(cls, name, Types().ImageButtonType, {value::Value(info), value::Value(), std::move(set)},
           std::move(tag));
}

// A name the table does not know gives an empty value, not one wrapping a null pointer.
value::Value NativeTypeNamed(const value::ClassTable& classes, std::string_view name) {
  value::NativeTypePtr type = classes.GetRttiShared(name);
  return type ? value::Value(type) : value::Value();
}

value::Value TypeTag(const char* type) {
  value::TablePtr tag = value::Table::Make();
  tag->rawset("type", value::Value(type));
  return value::Value(tag);
}

value::Value ShowItemTag(const value::Value& rule) {
  value::TablePtr tag = value::Table::Make();
  tag->rawset("shallShowItem", rule);
  return value::Value(tag);
}

// Nests the record of ShowItemTag one level deeper: {itemTag = {shallShowItem = rule}}.
value::Value ItemTag(const value::Value& rule) {
  value::TablePtr tag = value::Table::Make();
  tag->rawset("itemTag", ShowItemTag(rule));
  return value::Value(tag);
}

double NumberOr(const value::Value& v, double otherwise) {
  // Booleans are tested first, so false gives 0 and not the fallback. NumberOr(true, 5) is 1, and
  // an empty value gives 5.
  if (const auto b = v.asBoolean()) return *b ? 1.0 : 0.0;
  return v.asNumber().value_or(otherwise);
}

}  // namespace glimmora::behaviors
