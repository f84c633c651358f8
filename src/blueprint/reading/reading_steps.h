#pragma once
// The steps the blueprint readers share: the current graph of a load and the common reading steps.
#include "core/bundle/record_view.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {

// The load record's current graph for the length of one reader: set on construction, the previous
// value put back on destruction.
class CurrentGraph {
 public:
  CurrentGraph(const value::Value& referenceinfo, const value::Value& graph);
  ~CurrentGraph();
  CurrentGraph(const CurrentGraph&) = delete;
  CurrentGraph& operator=(const CurrentGraph&) = delete;

 private:
  value::TablePtr record_;
  value::Value previous_;
};

// The load record's current graph (absent when none).
value::Value CurrentGraphOf(const value::Value& referenceinfo);

// Common steps 2 to 5 of a reader: collect the record's members, assign them, call the object's
// _OnDeserialize; answers the object.
value::Value ReadMembersOf(const value::Value& object, const core::bundle::RecordView& record,
                           const value::Values& args);

}  // namespace glimmora::blueprint
