#pragma once
// The steps the blueprint readers share: the current graph of a load and the common reading steps.
#include "core/bundle/record_view.h"
#include "core/value/table.h"
#include "core/value/value.h"

namespace glimmora::blueprint {

// The load record's current graph for the length of one reader: set on construction, the previous
// value put back on destruction.
class CurrentGraph {
 public:
  CurrentGraph(const core::Value& referenceinfo, const core::Value& graph);
  ~CurrentGraph();
  CurrentGraph(const CurrentGraph&) = delete;
  CurrentGraph& operator=(const CurrentGraph&) = delete;

 private:
  core::TablePtr record_;
  core::Value previous_;
};

// The load record's current graph (absent when none).
core::Value CurrentGraphOf(const core::Value& referenceinfo);

// Common steps 2 to 5 of a reader: collect the record's members, assign them, call the object's
// _OnDeserialize; answers the object.
core::Value ReadMembersOf(const core::Value& object, const core::bundle::RecordView& record,
                          const core::Values& args);

}  // namespace glimmora::blueprint
