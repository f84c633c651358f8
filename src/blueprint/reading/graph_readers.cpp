// The readers of graphs, function graphs and function libraries.
#include "blueprint/reading/graph_readers.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint/reading/reading_steps.h"
#include "blueprint_defined/bluedefined.h"
#include "bundle_loading/deserialization.h"
#include "core/bundle/reader_args.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::blueprint {
namespace {

namespace bundle = core::bundle;

// A new object by the core's creation by type name, unless the caller hands one in.
value::Value MadeByTypeName(const bundle::RecordView& record, const value::Values& args) {
  const value::Value& given = core::bundle::ReaderArgs(args).cls();
  if (!given.isAbsent()) return given;
  return bundle_loading::_InstantiationCls(record.TypeName(), core::bundle::ReaderArgs(args).host(),
                                           core::bundle::ReaderArgs(args).key());
}

// The graph read with itself as the current graph.
value::Value ReadGraph(const value::Value& graph, const bundle::RecordView& record,
                       const value::Values& args) {
  if (graph.isAbsent()) return {};
  CurrentGraph current(core::bundle::ReaderArgs(args).referenceinfo(), graph);
  return ReadMembersOf(graph, record, args);
}

// A record whose link records need migrating: a link list and no `_version`.
bool NeedsLinkMigration(const bundle::RecordView& record) {
  return record.Get("bluePrintLinkList").isRecord() && record.Get("_version").isAbsent();
}

// A graph kind made by one of the GraphMakers; nothing (logged) while it is not installed.
template <class Make>
value::Value MadeBy(const Make& make, std::string_view what) {
  if (!make) {
    core::ERROR("[" + std::string(what) + "] this runtime cannot make the graph kind; the record is dropped");
    return {};
  }
  return make();
}

}  // namespace

void MigrateLinkRecords(value::Table& attributes) {
  value::TablePtr links = attributes.rawget("bluePrintLinkList").asTable();
  if (!links || !attributes.rawget("_version").isAbsent()) return;
  for (const auto& [key, value] : *links) {
    if (key == value::Value("__typename")) continue;
    value::TablePtr link = value.asTable();
    if (!link) continue;
    const std::pair<std::string_view, std::string_view> renames[] = {
        {"startPinUid", blueprint_defined::LINK_START},
        {"endPinUid", blueprint_defined::LINK_END},
        {"uid", blueprint_defined::LINK_UID}};
    for (const auto& [from, to] : renames) {
      link->rawset(to, link->rawget(from));
      link->rawset(from, value::Value());
    }
  }
  attributes.rawset("_version", value::Int(blueprint_defined::VERSION));
}

value::Value onBluePrint(const bundle::RecordView& record, const value::Values& args) {
  if (!record) return {};
  LazyInitialization();
  const value::Value graph = MadeByTypeName(record, args);
  if (!NeedsLinkMigration(record)) return ReadGraph(graph, record, args);
  // An older record is rewritten before it is read, so it is read as a table (the table itself in
  // the memory form).
  value::TablePtr attributes = record.ToValue().asTable();
  MigrateLinkRecords(*attributes);
  return ReadGraph(graph, bundle::RecordView(attributes), args);
}

value::Value onBlueScene(const bundle::RecordView& record, const value::Values& args,
                         const GraphMakers& makers) {
  if (!record) return {};
  LazyInitialization();
  value::Value graph = core::bundle::ReaderArgs(args).cls();
  if (graph.isAbsent()) graph = MadeBy(makers.scene, "onBlueScene");
  return ReadGraph(graph, record, args);
}

value::Value onBlueFunction(const bundle::RecordView& record, const value::Values& args,
                            const GraphMakers& makers) {
  if (!record) return {};
  LazyInitialization();
  const value::Value owner = CurrentGraphOf(core::bundle::ReaderArgs(args).referenceinfo());
  const auto& make = makers.function;
  value::Value function = core::bundle::ReaderArgs(args).cls();
  if (function.isAbsent())
    function = MadeBy(make ? std::function([&] { return make(owner); }) : nullptr, "onBlueFunction");
  return ReadGraph(function, record, args);
}

value::Value onBlueFtnLib(const bundle::RecordView& record, const value::Values& args,
                          const GraphMakers& makers) {
  if (!record) return {};
  LazyInitialization();
  value::Value library = core::bundle::ReaderArgs(args).cls();
  if (library.isAbsent()) library = MadeBy(makers.library, "onBlueFtnLib");
  if (library.isAbsent()) return {};
  CurrentGraph none(core::bundle::ReaderArgs(args).referenceinfo(), value::Value());
  return ReadMembersOf(library, record, args);
}

}  // namespace glimmora::blueprint
