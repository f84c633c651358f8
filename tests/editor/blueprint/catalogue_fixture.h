#pragma once
// An editor-mode runtime with the editor's blueprint tools, and fixture folders of node files laid
// out in a fresh folder, their classes registered in the runtime's node classes under the fixture's
// module path (kFixtureModule + "." + the file's path with its folders joined by points).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blueprint/graph/node_classes.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "core/types/script_types.h"
#include "editor/blueprint/blue_print_manager.h"
#include "editor/blueprint/install.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::editor::blueprint {

namespace bd = blueprint_defined;

// The module path of the fixture's root folder: below the library root, so that NodeFolder paths
// name the fixture's classes.
inline constexpr const char* kFixtureFolder = "catalogue_fixture";
inline const std::string kFixtureModule = std::string(bp::kNodeLibraryRoot) + "." + kFixtureFolder;

// An editor-mode runtime of the test with the editor's blueprint tools installed.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt->Install(core::kLibrary);
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    rt->Install(kLibrary);
  }

  runtime::Runtime* rt = &runtime::Current();
};

// One fixture folder of node files and the trees its scan fills.
struct NodeFiles {
  explicit NodeFiles(runtime::Runtime& runtime) : rt(runtime) {}

  // A node file (its content is not read) at a path below the folder ("sub/a.lua").
  void File(const std::string& relative) { dir.Write(relative, "-- a node module\n"); }
  void Folder(const std::string& relative) { std::filesystem::create_directories(dir.path() / relative); }
  // A class under the fixture's module path: `folder` below the fixture root ("" or "sub"), its file.
  void Class(const std::string& folder, bp::NodeDeclaration declaration) {
    bp::RegisterFolder(rt.Get<bp::BlueNodeClasses>(),
                       {std::string(kFixtureFolder) + (folder.empty() ? "" : "." + folder), {declaration}});
  }
  std::string Root() const { return dir.path().string(); }

  // Scans the folder into the trees, counting the module loads.
  void Scan() {
    const NodeModuleLoader registry = LoadFromRegistry(rt);
    BluePrintManager manager([&](const std::string& path) {
      ++loads;
      loaded.push_back(path);
      return registry(path);
    });
    manager.WalkThrough(Root(), kFixtureModule, all, classify);
  }

  runtime::Runtime& rt;
  testing::TempDir dir;
  value::TablePtr all = value::Table::Make(), classify = value::Table::Make();
  int loads = 0;
  std::vector<std::string> loaded;
};

}  // namespace glimmora::editor::blueprint
