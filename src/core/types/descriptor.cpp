/*
 * Implements the member descriptor protocol. A read or write goes from the C++ wrappers, by name,
 * to the descriptor's GetValue or SetValue, and from there to the functions in its get and set
 * fields. A descriptor made without accessors needs SetKeyname before its first read or write,
 * since that installs the defaults built on ReadMemberField and WriteMemberField. Those two split
 * on the kind of object, script table or native handle. A refused write travels back as a leading
 * boolean false.
 */
#include "core/types/descriptor.h"

#include <string>

#include "core/logging.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::core::types {

Value ReadMemberField(const value::ClassTable& classes, const Value& object, std::string_view name) {
  if (auto t = object.asTable()) return t->get(name);
  // A released handle falls through to the absent value, as does a plain value such as a number.
  if (auto h = object.asHandle(); h && !h->isReleased()) return classes.Get(*h, name);
  return Value();
}

bool WriteMemberField(const value::ClassTable& classes, const Value& object, std::string_view name,
                      const Value& value) {
  if (auto t = object.asTable()) {
    t->set(name, value);
    return true;
  }
  if (auto h = object.asHandle(); h && !h->isReleased()) {
    if (!classes.Writable(*h, name)) {
      ERROR("member " + std::string(name) + " of native type " + h->GetTypeName() + " cannot be written");
      return false;
    }
    // A refusal is logged by the member's own setter.
    return classes.Set(*h, name, value);
  }
  return false;
}

void SetKeyname(const Value& descriptor, std::string_view name) {
  CallMethod(descriptor, "SetKeyname", {Value(name)});
}

Value GetValue(const Value& descriptor, const Value& object) {
  Values r = CallMethod(descriptor, "GetValue", {object});
  return r.empty() ? Value() : r.front();
}

bool SetValue(const Value& descriptor, const Value& object, const Value& value) {
  Values r = CallMethod(descriptor, "SetValue", {object, value});
  return !IsRefusal(r);
}

bool IsRefusal(const Values& answer) {
  // Only a leading boolean false counts: an empty answer, or one that starts with the number 0, is
  // taken as acceptance.
  return !answer.empty() && answer.front().isBoolean() && !answer.front().truthy();
}

bool IsMemberTypeReference(const Value& descriptor) {
  Values r = CallMethod(descriptor, "isMemberTypeReference");
  // The first result may be of another kind than boolean, as long as it is truthy; an empty answer
  // means no.
  return !r.empty() && r.front().truthy();
}

bool IsMemberTypeFilePath(const Value& descriptor) {
  Values r = CallMethod(descriptor, "isMemberTypeFilePath");
  return !r.empty() && r.front().truthy();
}

namespace detail {

void KeepFunction(Table& self, std::string_view field, const Value& f) {
  // Leaving the field unset lets lookup find a function on the class, and lets SetKeyname install
  // its default when there is none.
  if (f.isFunction()) self.rawset(field, f);
}

void DefAccessorInit(ClassRecord& cls) {
  Describe(cls).Method("new", [](Table& self, const Value& get, const Value& set) {
    KeepFunction(self, "get", get);
    KeepFunction(self, "set", set);
  });
}

void DefNoArgInit(ClassRecord& cls) {
  cls.def("new", [](const Values&) -> Values { return {}; });
}

void DefFieldAccessorInit(ClassRecord& cls, std::string field) {
  Describe(cls).Method(
      "new", [field = std::move(field)](Table& self, const Value& value, const Value& get, const Value& set) {
        self.rawset(field, value);
        KeepFunction(self, "get", get);
        KeepFunction(self, "set", set);
      });
}

void DefFieldGetter(ClassRecord& cls, std::string_view method, std::string field) {
  Describe(cls).Method(std::string(method),
                       [field = std::move(field)](const Table& self) { return self.get(field); });
}

void DefFieldSetter(ClassRecord& cls, std::string_view method, std::string field) {
  Describe(cls).Method(std::string(method), [field = std::move(field)](Table& self, const Value& value) {
    self.rawset(field, value);
  });
}

}  // namespace detail

namespace {

Values False(const Values&) {
  return {Value::boolean(false)};
}

ClassPtr DefineBase() {
  ClassPtr cls = Extend(ObjectClass(), "BaseType");
  detail::DefAccessorInit(*cls);
  Describe(*cls)
      .Method("SetKeyname",
              [](Table& self, const Value& keyname) {
                // A key name that is not a string gives the default accessors an empty name, while
                // the keyname field keeps the value as it came.
                std::string name = keyname.isString() ? *keyname.asString() : std::string();
                // Native members are those of the runtime whose class table made the descriptor.
                const value::ClassTable* classes = &value::ClassTableOf(self);
                self.rawset("keyname", keyname);
                // The test uses lookup, so an accessor found on the class also stops the default.
                // The closure fixes the name: after SetKeyname("a") and then SetKeyname("b"),
                // keyname is "b" but a default getter still reads "a". It also holds a plain
                // pointer to the class table, which must outlive it.
                if (!self.get("get").isFunction())
                  self.rawset("get", Value(BindFunction("get", [classes, name](const Value& object) {
                                return ReadMemberField(*classes, object, name);
                              })));
                if (!self.get("set").isFunction())
                  self.rawset("set", Value(BindFunction(
                                         "set", [classes, name](const Value& object, const Value& value) {
                                           return WriteMemberField(*classes, object, name, value);
                                         })));
              })
      .Method("GetValue",
              [](const Table& self, const Value& object) { return Call(self.get("get"), {object}); })
      // Answers false when the setter refused the value (answered false), true otherwise.
      .Method("SetValue", [](const Table& self, const Value& object, const Value& value) {
        return !IsRefusal(Call(self.get("set"), {object, value}));
      });
  // These defaults let the query wrappers call the methods on a plain descriptor; the file path
  // classes replace the second with one that answers true.
  cls->def("isMemberTypeReference", False);
  cls->def("isMemberTypeFilePath", False);
  return cls;
}

// IntType and FloatType: (min, max, get, set); the range is for the editor, values are not clamped.
ClassPtr DefineRanged(const ClassPtr& base, std::string_view name) {
  ClassPtr cls = Extend(base, name);
  Describe(*cls)
      .Method("new",
              [](Table& self, const Value& min, const Value& max, const Value& get, const Value& set) {
                self.rawset("min", min);
                self.rawset("max", max);
                detail::KeepFunction(self, "get", get);
                detail::KeepFunction(self, "set", set);
              })
      .Method("GetMinMax", [](const Table& self) {
        // Two results in one answer, min before max.
        return Values{self.get("min"), self.get("max")};
      });
  return cls;
}

}  // namespace

void DefineValueTypes(ScriptTypeCatalogue& c) {
  // BaseType has to be set first, because the four types below extend it.
  c.BaseType = DefineBase();
  // BoolType and StringType add no methods, so their new is BaseType's, taking (get, set).
  c.BoolType = Extend(c.BaseType, "BoolType");
  c.StringType = Extend(c.BaseType, "StringType");
  c.IntType = DefineRanged(c.BaseType, "IntType");
  c.FloatType = DefineRanged(c.BaseType, "FloatType");
}

}  // namespace glimmora::core::types
