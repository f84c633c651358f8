#pragma once
// BooleanProperties: the on/off states a C++ object offers by name to the object state tracker and to
// the sticker state machines that read and switch them. The tracker calls a C++ provider directly;
// the class's dynamic operations GetProperties (a kind, ignored: the fixed list), GetScriptPropValue
// (a name) and SetScriptPropValue (a name, a value) reach the same three calls by name
// (DefBooleanPropertyOperations).
#include <string_view>

#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core {

class BooleanProperties {
 public:
  virtual ~BooleanProperties() = default;
  // The names, in the provider's fixed order. The tracker walks the list where it stands, so setting
  // a value (SetPropertyValue) leaves the list as it is.
  virtual const Values& PropertyNames() const = 0;
  // The present value of a name, absent for a name the provider does not offer.
  virtual Value PropertyValue(const Value& name) const = 0;
  // Sets a name, with the provider's own effect; a name it does not offer changes nothing.
  virtual void SetPropertyValue(const Value& name, const Value& value) = 0;
};

// The three operations of the protocol on a class whose objects are BooleanProperties. GetProperties
// answers a new list each call, so a caller may keep or change it.
void DefBooleanPropertyOperations(ClassRecord& cls);

// The provider behind a value when it is a C++ one; null otherwise.
BooleanProperties* AsBooleanProperties(const Value& object);

}  // namespace glimmora::core
