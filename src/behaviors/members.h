#pragma once
// Member registration for the behaviours of this library: each member a descriptor of the type
// catalogue (core/types) registered in stored order, with the inspector tag given unchanged. A
// setter given here receives the object (as T) and the value; without one the descriptor writes the
// object's field of the member's name. Typed classes bind those names to C++ fields (GetBound,
// SetBound), so the bundle reader's direct writes of references reach the same fields.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "value/class_table_fwd.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::behaviors {

// One entry of a choice list: the text the inspector shows and the value stored (absent: none).
struct Choice {
  const char* shown;
  value::Value stored;
};
value::TablePtr ChoiceList(std::initializer_list<Choice> choices);

// A member setter as an operation (object, value) -> nothing; the object must be a T.
template <class T>
value::Value Setter(std::function<void(T&, const value::Value&)> set) {
  return value::Value(core::BindFunction(
      "set", [set = std::move(set)](const value::Value& object, const value::Value& given) -> value::Values {
        auto self = std::dynamic_pointer_cast<T>(object.asTable());
        if (!self) return {value::Bool(false)};
        set(*self, given);
        return {};
      }));
}

// A member getter as an operation (object) -> value; the object must be a T.
template <class T>
value::Value Getter(std::function<value::Value(const T&)> get) {
  return value::Value(
      value::MakeFunction("get", [get = std::move(get)](const value::Values& a) -> value::Values {
        auto self = std::dynamic_pointer_cast<T>(value::Arg(a, 0).asTable());
        return {self ? get(*self) : value::Value()};
      }));
}

// A plain value member.
void PlainMember(const value::ClassPtr& cls, const std::string& name, value::Value tag = {});
// A choice member over a fixed list or an operation (object) -> list.
void ComboMember(const value::ClassPtr& cls, const std::string& name, value::Value source,
                 value::Value set = {}, value::Value tag = {}, value::Value get = {});
// A reference member to objects of `type` (a native type record or a script class).
void ReferenceMember(const value::ClassPtr& cls, const std::string& name, value::Value type,
                     value::Value set = {}, value::Value tag = {});
// A list member whose inspector adds the element `makeItem` (object) -> element answers.
void ArrayMember(const value::ClassPtr& cls, const std::string& name,
                 std::function<value::Value(const value::Value& owner)> makeItem, value::Value set = {},
                 value::Value tag = {});
// A file-path member whose dialog filters by the extensions.
void FilePathMember(const value::ClassPtr& cls, const std::string& name,
                    std::initializer_list<const char*> extensions, value::Value set = {},
                    value::Value tag = {}, value::Value get = {});
// Whole and real number members (the bounds only limit the inspector).
void IntMember(const value::ClassPtr& cls, const std::string& name, double low, double high,
               value::Value set = {}, value::Value tag = {});
void FloatMember(const value::ClassPtr& cls, const std::string& name, double low, double high,
                 value::Value set = {}, value::Value tag = {});

// A list member of real-number tuples of `dimension` components (stored flat).
void FloatArrayMember(const value::ClassPtr& cls, const std::string& name, int dimension,
                      value::Value set = {}, value::Value tag = {});
// An image-button member (a boolean the inspector shows as a picture): its record {icon, width,
// height, tip, sameLine} (sameLine: on the line of the member before).
void ImageButtonMember(const value::ClassPtr& cls, const std::string& name, const char* icon, double width,
                       double height, const char* tip, bool sameLine, value::Value set = {},
                       value::Value tag = {});

// The native type record of an engine class ("IContent", "Node", "CameraComponent", ...).
value::Value NativeTypeNamed(const value::ClassTable& classes, std::string_view name);

// Inspector tags: a record {type = type}; a record {shallShowItem = rule}; a record {itemTag =
// {shallShowItem = rule}}.
value::Value TypeTag(const char* type);
value::Value ShowItemTag(const value::Value& rule);
value::Value ItemTag(const value::Value& rule);

// A value read as a number (booleans as 1 and 0), or `otherwise`.
double NumberOr(const value::Value& v, double otherwise);

}  // namespace glimmora::behaviors
