#pragma once
// Class records: a class is a value made at run time, a ClassRecord, which is a table of class-level
// values (operations and constants) whose class link is its base. An object is a table linked to its
// class. Field lookup climbs own fields, then the class, then its bases up to the root record Object;
// so a subclass overrides an operation by holding one of the same name. The fields the object model
// reads:
//   __name      type name (a class made without a name carries its base's, copied at extension)
//   __typeid    HashCode of the type name, copied like __name
//   super       the base record (Object has none)
//   __members   ordered list of exported member names, base members first
//   __typeinfos map from member name to member descriptor
//   new         the initialiser, run on each new object with the construction arguments
//
// Typed C++ classes of the system derive from Object (the C++ base below) and give their class record
// a factory, so that construction makes the C++ instance before the initialiser runs. The operations
// over class records (extension, construction, type tests) are the object model (core/object_model.h).
#include <cstdint>
#include <functional>
#include <string_view>

#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::value {

class ClassTable;

class ClassRecord : public Table {
 public:
  // Makes the instance of a typed C++ class (without running the initialiser).
  using Factory = std::function<TablePtr()>;

  ClassRecord() { CountTextChanges(); }

  // How many times the record's text-keyed entries or its base link changed: a lookup through the
  // class chain holds while every record on the way has the count it had then.
  std::uint64_t changes() const { return changes_; }

  bool isClassRecord() const override { return true; }
  const ClassPtr& base() const { return classLink(); }

  const Factory& factory() const { return factory_; }
  // The class table that described this record (ClassTable::DescribeScriptClass), for the code of an
  // instance that makes objects of its sibling classes; none for a record made elsewhere.
  const ClassTable* describedBy() const { return describedBy_; }
  void setDescribedBy(const ClassTable* classes) { describedBy_ = classes; }
  void setFactory(Factory f) { factory_ = std::move(f); }

  // Operations held by the class: name -> function(receiver, ...).
  void def(std::string_view name, std::function<Values(const Values&)> body);
  // The same with a direct body (arguments as a span, results into a buffer; see function.h).
  void defDirect(std::string_view name, DirectBody body);

 private:
  friend class Table;
  Factory factory_;
  const ClassTable* describedBy_ = nullptr;
  std::uint64_t changes_ = 0;
};

// The C++ base of typed objects: a table whose class link is set by construction.
class Object : public Table {};

}  // namespace glimmora::value
