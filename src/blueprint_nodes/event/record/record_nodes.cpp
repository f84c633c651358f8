/*
 * Declares the two nodes entered when recording starts or stops, which differ in name and event
 * type alone.
 */
#include "blueprint_nodes/event/record/record_nodes.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

// The returned trigger ignores node and inputs. It holds a view, so the characters of eventType
// must outlive it.
NodeTrigger RecordKey(std::string_view eventType) {
  return [eventType](BlueNode&, const value::Values&) -> std::optional<BusKey> {
    return BusKey{value::Value(bd::Event::RecordComponent), value::Value(eventType)};
  };
}

// The body empties the outputs because these nodes have no data pins.
NodeDeclaration RecordNode(std::string file, std::string displayName, std::string_view eventType) {
  return NodeDeclaration(std::move(file), std::move(displayName))
      .OnBus(RecordKey(eventType))
      .NoCopy()
      .ExecOut("OnTrigger", "execute")
      .Run([](BlueNode&, const value::Values&, value::Values& outputs) { outputs.clear(); });
}

}  // namespace

NodeFolder EventRecordNodes() {
  return {"event.record",
          {RecordNode("onrecordstart", "_OnRecordStart", bd::Event::RecordEvent::Start),
           RecordNode("onrecordstop", "_OnRecordStop", bd::Event::RecordEvent::Stop)}};
}

}  // namespace glimmora::blueprint
