/*
 * Gives each blueprint type name a reader that decides at read time who does the work: the reader
 * installed in BlueprintReaderSlots, or a fallback chosen at registration. Because the slot is
 * looked up for each record, a reader installed or replaced later takes effect without registering
 * again.
 */
#include "bundle_loading/blueprint_readers.h"

#include "bundle_loading/deserialization.h"
#include "bundle_loading/loading_names.h"
#include "core/bundle/reader_args.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::bundle_loading {
namespace {

// A blueprint or blue scene made and filled with the bundle system and type registry given.
Value ReadGraph(const BundleSystem& system, RttiManager& types, const RecordView& attributes,
                const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  const Value typeName = attributes.TypeName();
  const Value& host = given.host();
  const Value& nodes = given.nodes();
  const Value& referenceinfo = given.referenceinfo();
  Value graph = given.cls();
  // An object handed in through the arguments is filled as it is; only without one is an instance
  // made from the type name.
  if (graph.isAbsent()) graph = _InstantiationCls(system, types, typeName, host, given.key());
  if (graph.isAbsent()) return {};
  TablePtr record = referenceinfo.asTable();
  // The former graph is kept and put back below, so that when a graph is read among the members of
  // another, the outer one is current again afterwards.
  const Value previous = record ? record->rawget("blueprint") : Value();
  if (record) record->rawset("blueprint", graph);
  TablePtr collected = _CollectAttributes(attributes, typeName, graph, host, nodes, referenceinfo);
  _Attributes(system, graph, collected, nodes, referenceinfo);
  if (record) record->rawset("blueprint", previous);
  if (const Table* table = graph.tablePointer(); table && table->get("_OnDeserialize").isFunction())
    CallMethod(graph, "_OnDeserialize");
  return graph;
}

}  // namespace

void RegisterBlueprintGraphReaders(runtime::Runtime& runtime) {
  static const char registered = 0;
  if (!runtime.Once(&registered)) return;
  BundleSystem& system = runtime.Get<BundleSystem>();
  RttiManager& types = runtime.Get<RttiManager>();
  BlueprintReaderSlots& slots = runtime.Get<BlueprintReaderSlots>();
  // The services are captured by reference, so they must live as long as the bundle system keeps
  // this reader.
  const RecordReader readGraph = [&system, &types](const RecordView& record, const Values& args) {
    return ReadGraph(system, types, record, args);
  };
  for (std::string_view name : kBlueprintTypeNames) {
    const RecordReader fallback =
        name == "BluePrint" || name == "BlueScene" ? readGraph : RecordReader(ReadDefaultRecord);
    // The captured name is a view of a string literal in kBlueprintTypeNames, so it stays valid
    // for the life of the program.
    system.RegisterDeserialization(
        name, RecordReader([name, fallback, &slots](const RecordView& record, const Values& args) -> Value {
          if (const RecordReader* installed = slots.Find(name)) return (*installed)(record, args);
          return fallback(record, args);
        }));
  }
}

}  // namespace glimmora::bundle_loading
