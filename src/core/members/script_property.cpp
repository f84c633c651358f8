/*
 * Builds a flat list of editable properties for a script object and reads or writes through it.
 * _GetScriptProperty makes one entry per float array, number or boolean member and one per vector
 * component, each with get and set functions, and stores the list on the object as "propertys".
 * _GetScriptValue and _SetScriptValue find an entry there by name, so the list must be built
 * first. Writes end in the member's descriptor, which may refuse them.
 */
#include "core/members/script_property.h"

#include <memory>
#include <string>

#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

constexpr const char* kComponents[] = {"x", "y", "z", "w"};

using Getter = std::function<Value(const Value& object)>;
// Answers whether the value was stored.
using Setter = std::function<bool(const Value& object, const Value& value)>;

// An entry whose accessors reach the object through a weak link; once the object is gone they read
// absent and write nothing.
TablePtr Entry(const TablePtr& self, std::string key, std::string subkey, NativeType type, Getter get,
               Setter set) {
  // The object holds the list, the list the entries and the entries these functions; a strong
  // pointer back would close the circle and the object would never be freed.
  std::weak_ptr<Table> weak = self;
  auto entry = Table::Make();
  entry->rawset("Key", Value(key));
  entry->rawset("Subkey", Value(subkey));
  entry->rawset("Type", Int(static_cast<std::int64_t>(type)));
  entry->rawset("get", Value(MakeFunction("get", [weak, get](const Values&) -> Values {
                  TablePtr object = weak.lock();
                  return {object ? get(Value(object)) : Value()};
                })));
  // The first argument is the key that _SetScriptValue passes along; it is ignored, since the
  // entry already knows its member.
  entry->rawset("set", Value(BindFunction("set", [weak, set](const Value&, const Value& value) {
                  TablePtr object = weak.lock();
                  return object && set(Value(object), value);
                })));
  return entry;
}

// f applied to the vector a value holds (1 to 4 components), or `otherwise` for any other value.
template <class R, class F>
R OnVector(const Value& v, R otherwise, F f) {
  switch (v.kind()) {
    case Kind::Vector1:
      return f(*v.as<maths::vector1>());
    case Kind::Vector2:
      return f(*v.as<maths::vector2>());
    case Kind::Vector3:
      return f(*v.as<maths::vector3>());
    case Kind::Vector4:
      return f(*v.as<maths::vector4>());
    default:
      return otherwise;
  }
}

// Zero means the value is not a vector, which _GetScriptProperty uses as its test.
int ComponentCount(const Value& v) {
  return OnVector(v, 0, [](const auto& vector) { return maths::VolumeCount(vector); });
}

float Component(const Value& v, int i) {
  return OnVector(v, 0.0f, [i](const auto& vector) { return maths::GetVolume(vector, i); });
}

Value WithComponent(const Value& v, int i, float value) {
  // The lambda takes the vector by value, so the change is made on a copy and the value passed in
  // stays as it was. A value that is no vector comes back unchanged.
  return OnVector(v, v, [i, value](auto vector) {
    maths::SetVolume(vector, i, value);
    return Value(vector);
  });
}

// A flat list of numbers as tuples of `dim`; absent (with an error logged) for a bad list or dim.
Value Regroup(const std::string& member, const Value& flat, const Value& dimension) {
  TablePtr numbers = flat.asTable();
  std::optional<std::int64_t> dim = dimension.asInteger();
  if (!numbers) {
    ERROR("FloatArrayType member " + member + ": expected a list of numbers, got a " +
          std::string(KindName(flat.kind())));
    return Value();
  }
  // A dimension below 1 must stop here, because the loop below advances by it and would never end
  // with 0.
  if (!dim || *dim < 1) {
    ERROR("FloatArrayType member " + member + ": the dimension must be a positive integer");
    return Value();
  }
  auto tuples = Table::Make();
  const std::int64_t n = numbers->length();
  // Five numbers with dimension 2 become {1, 2}, {3, 4}, {5}: the last tuple may be short. An
  // empty list gives an empty list, which is not absent and is therefore stored.
  for (std::int64_t start = 1; start <= n; start += *dim) {
    auto tuple = Table::Make();
    for (std::int64_t i = start; i < start + *dim && i <= n; ++i) tuple->push(numbers->at(i));
    tuples->push(Value(tuple));
  }
  return Value(tuples);
}

TablePtr EntryOf(const Value& self, std::string_view property, const char* operation) {
  const Table* t = self.tablePointer();
  TablePtr list = t ? t->get("propertys").asTable() : nullptr;
  TablePtr entry = list ? list->rawget(property).asTable() : nullptr;
  if (!entry)
    throw Error(std::string(operation) + ": no property '" + std::string(property) +
                "' (the property list is built by _GetScriptProperty)");
  return entry;
}

}  // namespace

TablePtr _GetScriptProperty(const TablePtr& self) {
  auto list = Table::Make();
  if (!self) return list;
  // Each call replaces the earlier list, so entries are rebuilt from the fields as they are now.
  // It is stored before the member checks, so an object without members still gets an empty one.
  self->set("propertys", Value(list));
  const ClassPtr& cls = self->classLink();
  TablePtr members = cls ? cls->get("__members").asTable() : nullptr;
  if (!members) return list;
  const ClassPtr& floatArray = types::ScriptTypes().FloatArrayType;
  for (std::int64_t i = 1; i <= members->length(); ++i) {
    const Value name = members->at(i);
    if (!name.isString()) continue;
    const std::string key = *name.asString();
    Value d = GetTypeInfomation(Value(self), key);
    const Table* descriptor = d.tablePointer();
    if (!descriptor) continue;
    Getter read = [d](const Value& o) { return types::GetValue(d, o); };
    Setter write = [d](const Value& o, const Value& v) { return types::SetValue(d, o, v); };

    // Float arrays are recognised by descriptor, before the field is looked at, so they get an
    // entry even while the field is absent.
    if (Is(*descriptor, floatArray)) {
      Setter regroup = [d, key](const Value& o, const Value& flat) {
        Value tuples = Regroup(key, flat, types::CallIfAnswers(d, "GetDimension"));
        return !tuples.isAbsent() && types::SetValue(d, o, tuples);
      };
      list->rawset(key, Value(Entry(self, key, "", NativeType::DT_FLOAT_ARRAY, read, regroup)));
      continue;
    }
    // The other members are typed by their current value: one that is absent, a text or a list
    // gets no entry.
    const Value field = self->get(key);
    if (field.isNumeric()) {
      list->rawset(key, Value(Entry(self, key, "", NativeType::DT_FLOAT, read, write)));
    } else if (field.isBoolean()) {
      list->rawset(key, Value(Entry(self, key, "", NativeType::DT_BOOL, read, write)));
    } else if (int count = ComponentCount(field); count > 0) {
      // The vector read now; every component entry of the member shares it.
      auto vector = std::make_shared<Value>(field);
      // A Vector3 member "Pos" gives the entries "Posx", "Posy" and "Posz". Components count from
      // 1, the letter array from 0.
      for (int c = 1; c <= count; ++c) {
        const std::string letter = kComponents[c - 1];
        // Reads come from the shared vector, not from the object; a field changed by another route
        // shows once the list is built again.
        Getter component = [vector, c](const Value&) { return Num(Component(*vector, c)); };
        // Each store starts from the shared vector, so edits add up: with (1, 2, 3), writing 5 to
        // y and then 7 to x gives (7, 5, 3).
        Setter store = [vector, c, d, key, letter](const Value& o, const Value& v) {
          std::optional<double> number = v.asNumber();
          if (!number) {
            ERROR("vector member " + key + letter + ": expected a number, got a " +
                  std::string(KindName(v.kind())));
            return false;
          }
          // The shared vector changes only when the member took the new one.
          const Value changed = WithComponent(*vector, c, static_cast<float>(*number));
          if (!types::SetValue(d, o, changed)) return false;
          *vector = changed;
          return true;
        };
        list->rawset(key + letter, Value(Entry(self, key, letter, NativeType::DT_FLOAT, component, store)));
      }
    }
  }
  return list;
}

Value _GetScriptValue(const Value& self, std::string_view property, const Value& key) {
  TablePtr entry = EntryOf(self, property, "_GetScriptValue");
  return CallFirst(entry->rawget("get"), {key});
}

bool _SetScriptValue(const Value& self, std::string_view property, const Value& key, const Value& value) {
  TablePtr entry = EntryOf(self, property, "_SetScriptValue");
  // The entry's set answers whether the value was stored, and IsRefusal reads that answer from the
  // call's results.
  return !types::IsRefusal(Call(entry->rawget("set"), {key, value}));
}

NativeType PropertyType(const Table& entry) {
  // An entry without an integer Type gives the enumerator value 0.
  return static_cast<NativeType>(entry.rawget("Type").asInteger().value_or(0));
}

}  // namespace glimmora::core
