// The readers of graphs, function graphs and function libraries.
#include "blueprint/reading/graph_readers.h"
#include "blueprint/defined/bluedefined.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint/reading/reading_steps.h"
#include "core/bundle/loading/deserialization.h"
#include "core/logging.h"
#include "core/value/function.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

namespace bundle = core::bundle;

// A new object by the core's creation by type name, unless the caller hands one in.
core::Value MadeByTypeName(const bundle::RecordView& record, const core::Values& args) {
  const core::Value& given = core::Arg(args, bundle::kCls);
  if (!given.isAbsent()) return given;
  return bundle::_InstantiationCls(record.TypeName(), core::Arg(args, bundle::kHost),
                                   core::Arg(args, bundle::kKey));
}

// The graph read with itself as the current graph.
core::Value ReadGraph(const core::Value& graph, const bundle::RecordView& record, const core::Values& args) {
  if (graph.isAbsent()) return {};
  CurrentGraph current(core::Arg(args, bundle::kReferenceInfo), graph);
  return ReadMembersOf(graph, record, args);
}

// A record whose link records need migrating: a link list and no `_version`.
bool NeedsLinkMigration(const bundle::RecordView& record) {
  return record.Get("bluePrintLinkList").isRecord() && record.Get("_version").isAbsent();
}

// A graph kind made by one of the GraphMakers; nothing (logged) while it is not installed.
template <class Make>
core::Value MadeBy(const Make& make, std::string_view what) {
  if (!make) {
    core::ERROR("[" + std::string(what) + "] this runtime cannot make the graph kind; the record is dropped");
    return {};
  }
  return make();
}

}  // namespace

void MigrateLinkRecords(core::Table& attributes) {
  core::TablePtr links = attributes.rawget("bluePrintLinkList").asTable();
  if (!links || !attributes.rawget("_version").isAbsent()) return;
  for (const auto& [key, value] : *links) {
    if (key == core::Value("__typename")) continue;
    core::TablePtr link = value.asTable();
    if (!link) continue;
    const std::pair<std::string_view, std::string_view> renames[] = {
        {"startPinUid", defined::LINK_START}, {"endPinUid", defined::LINK_END}, {"uid", defined::LINK_UID}};
    for (const auto& [from, to] : renames) {
      link->rawset(to, link->rawget(from));
      link->rawset(from, core::Value());
    }
  }
  attributes.rawset("_version", core::Int(defined::VERSION));
}

core::Value onBluePrint(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  LazyInitialization();
  const core::Value graph = MadeByTypeName(record, args);
  if (!NeedsLinkMigration(record)) return ReadGraph(graph, record, args);
  // An older record is rewritten before it is read, so it is read as a table (the table itself in
  // the memory form).
  core::TablePtr attributes = record.ToValue().asTable();
  MigrateLinkRecords(*attributes);
  return ReadGraph(graph, bundle::RecordView(attributes), args);
}

core::Value onBlueScene(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  LazyInitialization();
  core::Value graph = core::Arg(args, bundle::kCls);
  if (graph.isAbsent()) graph = MadeBy(runtime::Current().Get<GraphMakers>().scene, "onBlueScene");
  return ReadGraph(graph, record, args);
}

core::Value onBlueFunction(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  LazyInitialization();
  const core::Value owner = CurrentGraphOf(core::Arg(args, bundle::kReferenceInfo));
  const auto& make = runtime::Current().Get<GraphMakers>().function;
  core::Value function = core::Arg(args, bundle::kCls);
  if (function.isAbsent())
    function = MadeBy(make ? std::function([&] { return make(owner); }) : nullptr, "onBlueFunction");
  return ReadGraph(function, record, args);
}

core::Value onBlueFtnLib(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  LazyInitialization();
  core::Value library = core::Arg(args, bundle::kCls);
  if (library.isAbsent()) library = MadeBy(runtime::Current().Get<GraphMakers>().library, "onBlueFtnLib");
  if (library.isAbsent()) return {};
  CurrentGraph none(core::Arg(args, bundle::kReferenceInfo), core::Value());
  return ReadMembersOf(library, record, args);
}

}  // namespace glimmora::blueprint
