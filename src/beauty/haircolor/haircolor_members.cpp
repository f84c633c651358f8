/*
 * Builds the descriptors through which a HairColorBehavior's members are read and written as
 * script values. Each is constructed from a script type and a pair of closures; a closure receives
 * the object as a value, turns it back into the behaviour with Self and calls an accessor on it. A
 * getter answers nil when the object is no such behaviour, and a setter answers false when it
 * refuses and an empty list once it has stored. The closures capture no behaviour, so one
 * descriptor can serve many objects.
 */
#include "beauty/haircolor/haircolor_members.h"

#include <functional>
#include <string>

#include "beauty/haircolor/haircolor_behavior.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::beauty::haircolor_members {
namespace {

// The cast gives null for a table of another class, so each closure tests the result before using
// it.
std::shared_ptr<HairColorBehavior> Self(const value::Value& object) {
  return std::dynamic_pointer_cast<HairColorBehavior>(object.asTable());
}

// The descriptor's accessors: get (object) -> value; set (object, value) answers false when it
// cannot take the value.
template <class F>
value::Value Function(std::string name, F body) {
  return value::Value(core::BindFunction(std::move(name), std::move(body)));
}

value::Value RealGetter(RealGet get) {
  return Function("get", [get](const value::Value& object) {
    auto self = Self(object);
    return self ? value::Num(((*self).*get)()) : value::Value();
  });
}

value::Value RealSetter(RealSet set) {
  return Function("set", [set](const value::Value& object, const value::Value& given) -> value::Values {
    auto self = Self(object);
    const std::optional<double> number = given.asNumber();
    // Both tests come before the call, so a refused write leaves the member as it was.
    if (!self || !number) return {value::Bool(false)};
    ((*self).*set)(*number);
    return {};
  });
}

// The engine's type record of that name in the describing class table, which the editor offers the
// objects or files of.
value::Value NativeType(const value::ClassTable& classes, std::string_view name) {
  value::NativeTypePtr type = classes.GetRttiShared(name);
  return type ? value::Value(type) : value::Value();
}

}  // namespace

// The limits go to the float type alone; the setter closure does not compare the number with them.
value::Value Real(double low, double high, RealGet get, RealSet set) {
  return value::Value(core::Construct(core::types::ScriptTypes().FloatType,
                                      {value::Num(low), value::Num(high), RealGetter(get), RealSetter(set)}));
}

value::Value TexturePath(const value::ClassTable& classes) {
  value::Value get = Function("get", [](const value::Value& object) {
    auto self = Self(object);
    return self ? value::Value(self->GetTexturePath()) : value::Value();
  });
  value::Value set =
      Function("set", [](const value::Value& object, const value::Value& given) -> value::Values {
        auto self = Self(object);
        const std::string* text = given.asString();
        if (!self || !text) return {value::Bool(false)};
        // Goes through the accessor, not the field, because the accessor also reloads the colour
        // texture.
        self->SetTexturePath(*text);
        return {};
      });
  return value::Value(core::Construct(core::types::ScriptTypes().FilePathType,
                                      {NativeType(classes, "TextureEntity"), get, set}));
}

// Reads and writes the number of a pair, not its key: for the pair "pure color" 1, the getter
// answers 1.
value::Value Choice(const std::vector<std::pair<std::string_view, double>>& choices, RealGet get,
                    RealSet set) {
  return value::Value(core::types::NamedChoices(choices, RealGetter(get), RealSetter(set)));
}

value::Value SegmentReference(const value::ClassTable& classes) {
  value::Value get = Function("get", [](const value::Value& object) {
    auto self = Self(object);
    return self && self->GetSegment() ? value::Value(self->GetSegment()) : value::Value();
  });
  value::Value set =
      Function("set", [](const value::Value& object, const value::Value& given) -> value::Values {
        auto self = Self(object);
        if (!self) return {value::Bool(false)};
        auto segment = given.asHandleOf<vision::SegmentComponent>();
        // A null handle has two causes: nil, which is accepted and clears the reference, and a
        // value of another kind, which is refused and keeps the old one.
        if (!given.isNil() && !segment) return {value::Bool(false)};
        self->SetSegment(std::move(segment));
        return {};
      });
  return value::Value(core::Construct(core::types::ScriptTypes().ReferenceType,
                                      {NativeType(classes, "SegmentComponent"), get, set}));
}

}  // namespace glimmora::beauty::haircolor_members
