/*
 * Tracks which graph a load is reading and fills objects from their records. CurrentGraph swaps
 * the "blueprint" field of the load record for the length of a scope, CurrentGraphOf looks it up
 * for nested readers, and ReadMembersOf collects, assigns and then notifies.
 */
#include "blueprint/reading/reading_steps.h"

#include "blueprint/graph/blue_node.h"
#include "bundle_loading/deserialization.h"
#include "core/bundle/reader_args.h"
#include "core/object_model.h"
#include "value/function.h"

namespace glimmora::blueprint {

namespace bundle = core::bundle;

CurrentGraph::CurrentGraph(const value::Value& referenceinfo, const value::Value& graph)
    : record_(referenceinfo.asTable()) {
  // Without a load record, both construction and destruction do nothing.
  if (!record_) return;
  // Saving the old value lets scopes nest: reading function F inside graph G takes the field from
  // G to F and back to G.
  previous_ = record_->rawget("blueprint");
  record_->rawset("blueprint", graph);
}

CurrentGraph::~CurrentGraph() {
  if (record_) record_->rawset("blueprint", previous_);
}

value::Value CurrentGraphOf(const value::Value& referenceinfo) {
  const value::Table* record = referenceinfo.tablePointer();
  return record ? record->rawget("blueprint") : value::Value();
}

value::Value ReadMembersOf(const value::Value& object, const bundle::RecordView& record,
                           const value::Values& args) {
  if (object.isAbsent()) return {};
  const value::Value& nodes = core::bundle::ReaderArgs(args).nodes();
  const value::Value& referenceinfo = core::bundle::ReaderArgs(args).referenceinfo();
  value::TablePtr collected = bundle_loading::_CollectAttributes(
      record, record.TypeName(), object, core::bundle::ReaderArgs(args).host(), nodes, referenceinfo);
  bundle_loading::_Attributes(object, collected, nodes, referenceinfo);
  // The hook comes last because it may depend on assigned members. A BlueNode is called directly
  // through its C++ method; other objects are called by name, if they have the function.
  if (auto node = std::dynamic_pointer_cast<BlueNode>(object.asTable()))
    node->_OnDeserialize();
  else if (const value::Table* table = object.tablePointer();
           table && table->get("_OnDeserialize").isFunction())
    core::CallMethod(object, "_OnDeserialize");
  return object;
}

}  // namespace glimmora::blueprint
