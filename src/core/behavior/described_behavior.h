#pragma once
// DescribedBehavior<T, Base>: what every behaviour class described in the class table answers alike.
// T::Class(classes) is the record its library described for T at install
// (ClassTable::DescribeScriptClass<T>; a class no installed library described is a fault naming it),
// and T::Make(classes) a new object of that record. A behaviour derives from it in place of its base:
//
//   class CloneBehavior : public core::DescribedBehavior<CloneBehavior> { ... };
//   class EyeRotate : public core::DescribedBehavior<EyeRotate, CameraRecognitionBehavior> { ... };
#include <memory>

#include "core/behavior/orvel_behavior.h"
#include "core/object_model.h"
#include "value/class_table.h"

namespace glimmora::core {

template <class T, class Base = OrvelBehavior>
class DescribedBehavior : public Base {
 public:
  using Base::Base;

  static const ClassPtr& Class(const value::ClassTable& classes) { return classes.ScriptClass<T>(); }
  static std::shared_ptr<T> Make(const value::ClassTable& classes) { return ConstructAs<T>(Class(classes)); }
};

}  // namespace glimmora::core
