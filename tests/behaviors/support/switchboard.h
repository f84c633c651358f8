#pragma once
// Switchboard: a behaviour offering boolean properties for the state machine tests, by the C++
// protocol (the tracker calls it directly) or, as a plain script object, by name only. Its names
// are listed in the order they were first set; every write is journalled.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "core/state/boolean_properties.h"
#include "value/table.h"

namespace glimmora::behaviors::testing {

class Switchboard : public core::OrvelBehavior, public core::BooleanProperties {
 public:
  static const value::ClassPtr& Class();
  static std::shared_ptr<Switchboard> Make();

  // Sets a value of the board's own (listing the name when it is new); absent removes the name.
  void Set(const std::string& name, value::Value v);
  bool On(const std::string& name) const;

  const value::Values& PropertyNames() const override { return names_; }
  value::Value PropertyValue(const value::Value& name) const override;
  void SetPropertyValue(const value::Value& name, const value::Value& v) override;

  value::Value AsValue() { return value::Value(std::static_pointer_cast<value::Table>(shared_from_this())); }
  std::string Id() const;

  std::vector<std::pair<std::string, value::Value>> writes;

 private:
  value::Values names_;
  value::TablePtr values_ = value::Table::Make();
};

// A script object offering properties by name only (GetProperties, GetScriptPropValue,
// SetScriptPropValue as fields of its class), over the names and values of the record `values`.
value::Value NamedProvider(const value::TablePtr& values);
// A script object without GetProperties.
value::Value SilentObject();

}  // namespace glimmora::behaviors::testing
