#pragma once
// The memory form of a bundle written straight from the objects' members (straight_writer.h), into
// the same tables that the writer's info entries would give (memory_form.h).
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

class BundleSystem;

class MemoryFormWriter {
 public:
  explicit MemoryFormWriter(BundleSystem& system) : system_(system) {}
  // The form's list of the root (no write notifications: SerializeToMemoryTable sends them).
  TablePtr Write(const Value& root);

 private:
  BundleSystem& system_;
};

}  // namespace glimmora::core::bundle
