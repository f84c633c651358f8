/*
 * Scans the node library into two trees and publishes them to the scripts as one module table.
 * LoadBlueManager puts two new tables into a BluePrintManager, has WalkThrough fill them in place,
 * then wraps them with ModuleTable and registers the result. The module's functions share
 * ownership of the manager, so it lives at least as long as they do.
 */
#include "editor/blueprint/bluemanager_module.h"

#include <memory>
#include <optional>
#include <string>

#include "blueprint/core/blue_single.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/logging.h"
#include "editor/blueprint/blue_print_manager.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::editor::blueprint {
namespace {

using value::Value;

// The node library's folder: the comm: folder (without its trailing "/") and kNodeLibraryFolder.
std::optional<std::string> LibraryFolder(runtime::Runtime& rt) {
  std::optional<std::string> comm = rt.Get<corelib::IFileSystem>().PathAssembly("comm:");
  if (!comm) return std::nullopt;
  while (!comm->empty() && comm->back() == '/') comm->pop_back();
  // The constant begins with "/", so the trailing slashes had to go first: "data/comm/" becomes
  // "data/comm/script/bluecore/bluenodes".
  return *comm + std::string(kNodeLibraryFolder);
}

value::TablePtr ModuleTable(runtime::Runtime& rt, const std::shared_ptr<BluePrintManager>& manager) {
  const value::ClassTable& classes = rt.Get<value::ClassTable>();
  value::TablePtr module = value::Table::Make();
  // The two fields are set once from the manager's pointers, while the getters below read the
  // manager at each call; both give the same tables as long as nothing replaces the manager's.
  module->rawset("allNode", Value(manager->allNode));
  module->rawset("rttiToNodeNew", Value(manager->rttiToNodeNew));
  module->rawset("GetAllNode",
                 Value(value::BindFunction(classes, "bluemanager.GetAllNode", "GetAllNode",
                                           [manager](const Value&) { return manager->allNode; })));
  module->rawset("GetClassifyNode",
                 Value(value::BindFunction(classes, "bluemanager.GetClassifyNode", "GetClassifyNode",
                                           [manager](const Value&) { return manager->rttiToNodeNew; })));
  // The unnamed first argument takes the module of a colon call; called with a dot, the folder
  // would land there and the rest shift by one.
  module->rawset("WalkThrough",
                 Value(value::BindFunction(
                     classes, "bluemanager.WalkThrough", "WalkThrough",
                     [manager](const Value&, const std::string& folder, const std::string& modulePath,
                               const value::TablePtr& all, const value::TablePtr& classify) {
                       manager->WalkThrough(folder, modulePath, all, classify);
                     })));
  return module;
}

}  // namespace

value::Value LoadBlueManager(runtime::Runtime& runtime) {
  runtime.Get<bp::BlueSingle>().init();
  auto manager = std::make_shared<BluePrintManager>(LoadFromRegistry(runtime));
  // Both trees must exist before the scan and before ModuleTable copies their pointers; without a
  // comm: folder they stay empty and the module is still registered.
  manager->allNode = value::Table::Make();
  manager->rttiToNodeNew = value::Table::Make();
  if (const std::optional<std::string> folder = LibraryFolder(runtime))
    manager->WalkThrough(*folder, std::string(bp::kNodeLibraryRoot), manager->allNode,
                         manager->rttiToNodeNew);
  else
    core::ERROR("bluemanager: the comm: folder is not set; the node catalogue is empty");
  const Value module(ModuleTable(runtime, manager));
  runtime.Get<script::ScriptHost>().RegisterModule(std::string(kBlueManagerModule), module);
  return module;
}

}  // namespace glimmora::editor::blueprint
