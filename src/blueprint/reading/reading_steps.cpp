#include "blueprint/reading/reading_steps.h"

#include "blueprint/graph/blue_node.h"
#include "core/bundle/loading/deserialization.h"
#include "core/object_model.h"
#include "core/value/function.h"

namespace glimmora::blueprint {

namespace bundle = core::bundle;

CurrentGraph::CurrentGraph(const core::Value& referenceinfo, const core::Value& graph)
    : record_(referenceinfo.asTable()) {
  if (!record_) return;
  previous_ = record_->rawget("blueprint");
  record_->rawset("blueprint", graph);
}

CurrentGraph::~CurrentGraph() {
  if (record_) record_->rawset("blueprint", previous_);
}

core::Value CurrentGraphOf(const core::Value& referenceinfo) {
  const core::Table* record = referenceinfo.tablePointer();
  return record ? record->rawget("blueprint") : core::Value();
}

core::Value ReadMembersOf(const core::Value& object, const bundle::RecordView& record,
                          const core::Values& args) {
  if (object.isAbsent()) return {};
  const core::Value& nodes = core::Arg(args, bundle::kNodes);
  const core::Value& referenceinfo = core::Arg(args, bundle::kReferenceInfo);
  core::TablePtr collected = bundle::_CollectAttributes(record, record.TypeName(), object,
                                                        core::Arg(args, bundle::kHost), nodes, referenceinfo);
  bundle::_Attributes(object, collected, nodes, referenceinfo);
  if (auto node = std::dynamic_pointer_cast<BlueNode>(object.asTable()))
    node->_OnDeserialize();
  else if (const core::Table* table = object.tablePointer();
           table && table->get("_OnDeserialize").isFunction())
    core::CallMethod(object, "_OnDeserialize");
  return object;
}

}  // namespace glimmora::blueprint
