#pragma once
// The eight arguments of a bundle reader, by name: (attributes, host, cls, key, nodes, referenceinfo,
// parentCls, attachMode). A reader is called with as many as its caller has; the missing ones read
// as absent.
//
//   Value ReadThing(const Values& args) {
//     const ReaderArgs in(args);
//     Value object = in.cls().isAbsent() ? Make(in.host(), in.key()) : in.cls();
#include <cstddef>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

class ReaderArgs {
 public:
  explicit ReaderArgs(const Values& args) : args_(args) {}

  const Value& attributes() const { return At(0); }  // the stored record
  const Value& host() const { return At(1); }        // the object the read one belongs to
  const Value& cls() const { return At(2); }         // the object to fill, absent to make one
  const Value& key() const { return At(3); }         // where the host keeps it
  const Value& nodes() const { return At(4); }       // the load's node list
  const Value& referenceinfo() const { return At(5); }
  const Value& parentCls() const { return At(6); }  // the scene or owner
  const Value& attachMode() const { return At(7); }

  const Values& all() const { return args_; }

 private:
  const Value& At(std::size_t i) const { return i < args_.size() ? args_[i] : Nil(); }
  const Values& args_;
};

}  // namespace glimmora::core::bundle
