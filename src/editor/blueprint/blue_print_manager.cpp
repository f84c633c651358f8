#include "editor/blueprint/blue_print_manager.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "blueprint/graph/node_classes.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/fs/lfs_utility.h"
#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;

bool LetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

value::TablePtr NewTableUnder(const value::TablePtr& parent, const std::string& key) {
  value::TablePtr table = value::Table::Make();
  parent->rawset(key, value::Value(table));
  return table;
}

}  // namespace

NodeModuleLoader LoadFromRegistry(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  bp::BlueNodeClasses* classes = &runtime.Get<bp::BlueNodeClasses>();
  return [rt, classes, installed = false](const std::string& modulePath) mutable {
    if (!installed) classes->InstallLibrary(*rt);  // the node library registers its classes once
    installed = true;
    return classes->Lookup(modulePath);
  };
}

ModuleName SplitModuleName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {std::string(name), {}};
  for (char c : name.substr(dot + 1))
    if (!LetterOrDigit(c)) return {std::string(name), {}};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

BluePrintManager::BluePrintManager(NodeModuleLoader load) : load_(std::move(load)) {}

void BluePrintManager::WalkThrough(const std::string& folderPath, const std::string& modulePath,
                                   const value::TablePtr& allTable, const value::TablePtr& classifyTable) {
  Identity identity;
  if (const std::optional<core::lfs::Status> status = core::lfs::status(folderPath))
    identity.emplace(status->device, status->file);
  Walk(folderPath, identity, modulePath, allTable, classifyTable);
}

void BluePrintManager::Walk(const std::string& folderPath, const Identity& identity,
                            const std::string& modulePath, const value::TablePtr& allTable,
                            const value::TablePtr& classifyTable) {
  if (!allTable || !classifyTable) return;
  const std::optional<std::vector<std::string>> names = core::lfs::dir(folderPath);
  if (!names) {
    core::ERROR("bluemanager: the folder " + folderPath + " cannot be listed");
    return;
  }
  if (identity && !walking_.insert(*identity).second) {
    core::ERROR("bluemanager: " + folderPath + " leads back into a folder being scanned; left out");
    return;
  }
  for (const std::string& name : *names) {
    if (name == "." || name == "..") continue;
    const std::string path = folderPath + "/" + name;
    const std::optional<core::lfs::Status> status = core::lfs::status(path);  // only its mode is read
    const ModuleName split = SplitModuleName(name);
    const std::string childModule = modulePath + "." + split.base;
    if (status && status->mode == "directory") {
      WalkFolder(name, path, Identity({status->device, status->file}), childModule, allTable, classifyTable);
      continue;
    }
    if (split.extension != kNodeModuleExtension) continue;
    const bp::BlueNodeClassPtr cls = load_ ? load_(childModule) : nullptr;
    if (!cls) {
      core::ERROR("bluemanager: no node class at " + childModule);
      continue;
    }
    if (!cls->isHide) AddClass(childModule, *cls, allTable, classifyTable);
  }
  if (identity) walking_.erase(*identity);
}

void BluePrintManager::WalkFolder(const std::string& name, const std::string& path, const Identity& identity,
                                  const std::string& modulePath, const value::TablePtr& allTable,
                                  const value::TablePtr& classifyTable) {
  const value::TablePtr all = NewTableUnder(allTable, name);
  value::TablePtr dirs = classifyTable->rawget(bd::BLUE_MGR_DIR).asTable();
  if (!dirs) dirs = NewTableUnder(classifyTable, std::string(bd::BLUE_MGR_DIR));
  const value::TablePtr classify = NewTableUnder(dirs, name);
  Walk(path, identity, modulePath, all, classify);
}

void BluePrintManager::AddClass(const std::string& modulePath, const bp::BlueNodeClass& cls,
                                const value::TablePtr& allTable, const value::TablePtr& classifyTable) {
  core::LOG("bluemanager: node class " + modulePath);
  value::TablePtr entry = value::Table::Make();
  entry->rawset("luaPath", value::Value(modulePath));
  entry->rawset("blueNodeName", value::Value(cls.nodeName));
  entry->rawset("blueNodeType", value::Int(cls.nodeType));
  const value::Value shown(entry);
  allTable->push(shown);
  // The class's data inputs (GetInputsType), data outputs, exec inputs and exec outputs, in this order.
  bp::BlueUtility::SetClassifyNode(cls.Pins(bd::PIN_DATA_INPUT), bd::BLUE_MGR_INPUT, shown, classifyTable);
  bp::BlueUtility::SetClassifyNode(cls.Pins(bd::PIN_DATA_OUTPUT), bd::BLUE_MGR_OUTPUT, shown, classifyTable);
  bp::BlueUtility::SetClassifyNode(cls.Pins(bd::PIN_EXEC_INPUT), bd::BLUE_MGR_INPUT, shown, classifyTable);
  bp::BlueUtility::SetClassifyNode(cls.Pins(bd::PIN_EXEC_OUTPUT), bd::BLUE_MGR_OUTPUT, shown, classifyTable);
}

}  // namespace glimmora::editor::blueprint
