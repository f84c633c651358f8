#pragma once
// Small native types for the reflection tests: an actor base with a layer, and a node deriving from
// it with a name, a visibility flag and a reference to another node. Their members are bound through
// the class table as the engine binds its classes' members.
#include <memory>
#include <string>

#include "core/value_names.h"
#include "value/native_members.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::core::test {

class StandInActor : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type();
  Value layer = Int(1);
  Value GetLayer() const { return layer; }
  void SetLayer(const Value& v) { layer = v; }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class StandInNode : public StandInActor {
 public:
  static const value::NativeTypeRecord& Type();
  static std::shared_ptr<StandInNode> Make(std::string name, std::string staticId = {});

  Value name, visible = Bool(true), target;
  mutable int duplicates = 0;  // how often Duplicate made a copy of this node

  Value GetName() const { return name; }
  void SetName(const Value& v) { name = v; }
  Value GetVisible() const { return visible; }
  void SetVisible(const Value& v) { visible = v; }
  Value GetTarget() const { return target; }
  void SetTarget(const Value& v) { target = v; }

  std::shared_ptr<NativeObject> Duplicate() const override;

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// A gauge whose setters can refuse: Level takes whole numbers from 0 to 10 (others are refused with
// the error "StandInGauge.Level: the value ... is refused", as the engine logs refusals), Label
// takes every value (a setter that answers nothing).
class StandInGauge : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type();
  Value level = Int(5), label;
  Value GetLevel() const { return level; }
  bool SetLevel(const Value& v);
  Value GetLabel() const { return label; }
  void SetLabel(const Value& v) { label = v; }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// A native type record as a value (reference targets, pin types).
Value TypeValue(const value::NativeTypeRecord& record);

// A second native type unrelated to the node (the transform component's place in reference tests).
const value::NativeTypeRecord& StandInTransformType();

}  // namespace glimmora::core::test
