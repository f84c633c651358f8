#pragma once
// The binary bundle of a scene or native node written straight from the objects' members
// (straight_writer.h): the bytes that Serialize writes from the info entries, without the entries
// and without an encoder per class. For a root that is not a class of its own (a value, a script
// object, an object a type writer stores), and for a tree whose entries would store it in another
// order than the members come (a key given twice, such as two children of one name, or a list key
// met after other keys), it answers none and the caller writes through the entries.
#include <cstddef>
#include <optional>
#include <string>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

class BundleSystem;

class BundleBufferWriter {
 public:
  // capacity: the room the builder starts with (the size of the last such write, say).
  BundleBufferWriter(BundleSystem& system, std::size_t capacity) : system_(system), capacity_(capacity) {}
  // The bundle's bytes (no write notifications), or none (above).
  std::optional<std::string> Write(const Value& root);

 private:
  BundleSystem& system_;
  std::size_t capacity_;
};

}  // namespace glimmora::core::bundle
