#pragma once
// CloneBehavior ("scrs:behavior/clone_behavior"): per-person clone settings of its node. Stored
// members, in order: trackPersonIDList (person numbers 1 to 3; an element the inspector adds is 1),
// applyMale (on), applyFemale (on). At start it runs one in-memory serialisation pass over its node's
// subtree (every object of it is told that serialisation starts and finishes) and drops the result;
// it makes no clone.
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::behaviors::utility {

inline constexpr const char* kCloneBehaviorPath = "scrs:behavior/clone_behavior";

class CloneBehavior : public BoundBehavior<CloneBehavior> {
 public:
  explicit CloneBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}  // its class's runtime

  // How many serialisation passes ran (one per start).
  int Passes() const { return passes_; }

  static std::span<const BoundField<CloneBehavior>> BoundFields();

 protected:
  void _OnStart() override;

 private:
  runtime::Runtime& runtime_;
  value::Value trackPersonIDList_{value::Table::Make()};  // empty until the editor adds persons
  bool applyMale_ = true, applyFemale_ = true;
  int passes_ = 0;
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterCloneBehavior(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::utility
