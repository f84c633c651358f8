#pragma once
// The binary bundle of a scene or native node written straight from the objects' members
// (straight_writer.h): the bytes that Serialize writes from the info entries, without the entries
// and without an encoder per class. For a root that is not a class of its own (a value, a script
// object, an object a type writer stores), and for a tree whose entries would store it in another
// order than the members come (a key given twice, such as two children of one name, or a list key
// met after other keys), it answers none and the caller writes through the entries.
#include <optional>
#include <string>

#include "core/value_names.h"
#include "value/value.h"

namespace flatbuffers {
class FlatBufferBuilder;
}

namespace glimmora::core::bundle {

class BundleSystem;

class BundleBufferWriter {
 public:
  // Writes into `builder`, which it clears first: a builder kept from one write to the next keeps
  // its room.
  BundleBufferWriter(BundleSystem& system, flatbuffers::FlatBufferBuilder& builder)
      : system_(system), builder_(builder) {}
  // The bundle's bytes (no write notifications), or none (above).
  std::optional<std::string> Write(const Value& root);

 private:
  BundleSystem& system_;
  flatbuffers::FlatBufferBuilder& builder_;
};

}  // namespace glimmora::core::bundle
