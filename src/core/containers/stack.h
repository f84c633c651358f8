#pragma once
// Stack: a last-in-first-out list of values, registered as "Stack". Its elements live in the field
// _stackList, bottom to top.
#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core {

class Stack : public Object {
 public:
  static const ClassPtr& Class(const value::ClassTable& classes);

  void Init();  // also Reset and Clear: a new empty list
  void Reset() { Init(); }
  void Clear() { Init(); }
  void Push(const Value& value);  // an absent value adds nothing
  Value Pop();                    // absent when empty
  Value Front() const;            // the top, absent when empty
  std::int64_t Count() const;

 private:
  TablePtr list() const;
};

// Describes the script class of Stack in the runtime's class table (when its library installs).
void DescribeStackClass(value::ClassTable& classes);

}  // namespace glimmora::core
