#pragma once
// Operations of a plain object table (a module, an object a module's constructor answers), bound by
// the body's signature as the class builder binds them: each argument converted by its parameter type,
// refusals logged as "<owner>.<name>: argument N ...". A script may call them with a dot or with a
// colon: a first argument that is the table itself (a colon call) is dropped before the conversion.
#include <memory>
#include <string>
#include <utility>

#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::value {

template <class F>
void AddTableOperation(const ClassTable& classes, const TablePtr& object, const std::string& owner,
                       const std::string& name, F body) {
  std::weak_ptr<Table> weak = object;
  DirectBody typed = BindFunctionBody(classes, owner + "." + name, std::move(body));
  object->rawset(
      name, Value(MakeDirectFunction(name, [weak, typed = std::move(typed)](Args args, Results& results) {
        const TablePtr self = weak.lock();
        const bool colon = !args.empty() && self && args.front().asTable() == self;
        typed(colon ? args.subspan(1) : args, results);
      })));
}

// The same with the lenient conversion of value::Unpacked: a parameter keeps its type's default for a
// missing argument or one of another kind, for operations whose own body decides what such an
// argument means (a null handle, an absent text, a zero).
template <class F>
void AddLenientTableOperation(const TablePtr& object, const std::string& name, F body) {
  std::weak_ptr<Table> weak = object;
  DirectBody unpacked = UnpackedDirect(std::move(body));
  object->rawset(name, Value(MakeDirectFunction(
                           name, [weak, unpacked = std::move(unpacked)](Args args, Results& results) {
                             const TablePtr self = weak.lock();
                             const bool colon = !args.empty() && self && args.front().asTable() == self;
                             unpacked(colon ? args.subspan(1) : args, results);
                           })));
}

// The operations of one object, named once: `TableOperations ops(classes, object, "Owner");
// ops("Name", body);`.
class TableOperations {
 public:
  TableOperations(const ClassTable& classes, TablePtr object, std::string owner)
      : classes_(&classes), object_(std::move(object)), owner_(std::move(owner)) {}

  template <class F>
  TableOperations& operator()(const std::string& name, F body) {
    AddTableOperation(*classes_, object_, owner_, name, std::move(body));
    return *this;
  }

  // One taking its arguments leniently (AddLenientTableOperation).
  template <class F>
  TableOperations& Lenient(const std::string& name, F body) {
    AddLenientTableOperation(object_, name, std::move(body));
    return *this;
  }

  const ClassTable& classes() const { return *classes_; }
  const TablePtr& object() const { return object_; }

 private:
  const ClassTable* classes_;
  TablePtr object_;
  std::string owner_;
};

}  // namespace glimmora::value
