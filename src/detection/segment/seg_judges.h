#pragma once
// SegJudges: a detector's judges, the functions that say whether an effect wants a result this
// frame, each with the object it is called on. Both are held weakly and entries are never removed:
// an entry whose function or object is gone (a native object counts as gone once released) is
// skipped without a call.
#include <memory>
#include <vector>

#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::detection {

class SegJudges {
 public:
  // An object that is neither a table nor a native object is not kept (it could never be gone).
  void Add(const value::Value& obj, const value::FunctionPtr& func);
  // Calls the live judges in registration order, each as func(obj), and stops at the first that
  // answers exactly true (the boolean true: 1 or "true" do not count). Whether one did.
  bool AnyWantsRun() const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<value::Table> table;
    std::weak_ptr<value::NativeObject> native;
    std::weak_ptr<const value::FunctionObject> func;
    value::Value Object() const;  // absent once gone
  };
  std::vector<Entry> entries_;
};

}  // namespace glimmora::detection
