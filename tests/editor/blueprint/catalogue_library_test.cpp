// The catalogue of the node library as the editor loads it: over the generated tree of node files,
// once per run, through BlueSingle, in the blueprints' menus and in the scripts; absent outside the
// editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blueprint/core/blue_single.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "catalogue_fixture.h"
#include "core/object_model.h"
#include "editor/blueprint/bluemanager_module.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "script/script_host.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

using value::Value;

// Every entry's luaPath in a tree of folder tables, sub-folders included.
void CollectPaths(const value::TablePtr& folder, std::vector<std::string>& paths) {
  // A folder table holds its entries in the sequence part, counted from 1, and its sub-folders
  // under string keys; the two loops read one part each.
  for (std::int64_t i = 1; i <= folder->length(); ++i)
    paths.push_back(value::ToText(folder->rawget(i).asTable()->rawget("luaPath")));
  // The sub-folders come in the table's own iteration order, so a caller that compares with a list
  // from another source has to sort both first.
  for (const auto& [key, value] : *folder)
    if (key.isString() && value.isTable()) CollectPaths(value.asTable(), paths);
}

// Calls the operation as a method of the module and keeps the first result; an operation that
// returns nothing gives a null table.
value::TablePtr Answer(const Value& module, const char* operation) {
  const value::Values answer = core::CallMethod(module, operation);
  return answer.empty() ? nullptr : answer.front().asTable();
}

class LibraryCatalogue : public CatalogueTest {
 protected:
  Value Manager() { return rt->Get<bp::BlueSingle>().GetBlueManager(); }
};

TEST_F(LibraryCatalogue, EveryVisibleRegisteredClassIsListedOnceFromTheGeneratedTree) {
  // The capture is opened before the manager is first asked for, so that errors logged during the
  // load are seen by the last check.
  corelib::LogCapture log;
  const Value manager = Manager();
  ASSERT_TRUE(manager.isTable());
  std::vector<std::string> listed;
  CollectPaths(Answer(manager, "GetAllNode"), listed);
  std::vector<std::string> registered;
  const std::string root(bp::kNodeLibraryRoot);
  rt->Get<bp::BlueNodeClasses>().ForEach(
      [&](std::string_view folder, std::string_view file, const auto& cls) {
        // The root is compared whole or with a point after it, so a folder whose name merely
        // starts with the same letters does not count. Hidden classes are left out because the
        // scan does not list them.
        if (!cls->isHide && (folder == root || folder.starts_with(root + ".")))
          registered.push_back(std::string(folder) + "." + std::string(file));
      });
  std::sort(listed.begin(), listed.end());
  std::sort(registered.begin(), registered.end());
  // Two empty lists would be equal as well, so the size is checked first. Sorted vectors are
  // compared, not sets, so a path listed twice makes the lists differ.
  EXPECT_GT(registered.size(), 100u);
  EXPECT_EQ(listed, registered) << "each once, none missing, none more";
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "bluemanager")) << "every node file names a class";
}

TEST_F(LibraryCatalogue, TheCatalogueIsBuiltOnceAndAnswersTheSameTables) {
  corelib::LogCapture log;
  const Value first = Manager();
  const value::TablePtr all = Answer(first, "GetAllNode"), classify = Answer(first, "GetClassifyNode");
  ASSERT_TRUE(all && classify);
  EXPECT_EQ(Manager(), first);
  EXPECT_EQ(Answer(first, "GetAllNode"), all);
  EXPECT_EQ(Answer(first, "GetClassifyNode"), classify);
  // The module's fields and its methods give the same table, not equal copies, so a script may use
  // either.
  EXPECT_EQ(first.asTable()->rawget("allNode").tablePointer(), all.get());
  EXPECT_EQ(first.asTable()->rawget("rttiToNodeNew").tablePointer(), classify.get());
  // An explicit init and a new blueprint both come after the load; neither may start the
  // initialisation again, so each of its log lines stays at one.
  rt->Get<bp::BlueSingle>().init();
  bp::BluePrint::Make();
  EXPECT_EQ(log.Count("BlueSingleInstance.init begin"), 1u);
  EXPECT_EQ(log.Count("BlueSingleInstance.init done"), 1u);
  // The count after the load is the baseline. The scan logs a line for each class it adds, so a
  // second scan would raise it when the manager is asked for once more.
  const std::size_t classes = log.Count("bluemanager: node class ");
  EXPECT_GT(classes, 100u);
  Manager();
  EXPECT_EQ(log.Count("bluemanager: node class "), classes) << "no second scan";
}

TEST_F(LibraryCatalogue, TheLoadPatchesNativeTypesForTheBlueprints) {
  // The returned module is not needed; the call is made for the load, whose effect on native types
  // the queries below look at.
  Manager();
  const Value node = bp::NativeTypeValue(tamrixcore::Node::Type());
  const Value real(core::types::ScriptTypes().FloatType);
  EXPECT_FALSE(bp::PinIsType(node, real));
  EXPECT_FALSE(bp::PinIsTypeOrDriverType(node, real));
  // The optional has to hold false: an empty one would mean that the type gave no answer.
  EXPECT_EQ(bp::AnswerIsArray(node), std::optional<bool>(false));
  EXPECT_TRUE(bp::PinIsType(node, node));
}

TEST_F(LibraryCatalogue, ANewBlueprintsMenusAreDeepCopiesOfTheTrees) {
  const value::TablePtr all = Answer(Manager(), "GetAllNode");
  const std::shared_ptr<bp::BluePrint> graph = bp::BluePrint::Make();
  const value::TablePtr menu = graph->GetContext()->GetAllNode();
  ASSERT_TRUE(menu);
  EXPECT_NE(menu.get(), all.get());
  std::vector<std::string> copied, listed;
  CollectPaths(menu, copied);
  CollectPaths(all, listed);
  EXPECT_EQ(copied, listed);
  // Removes an entry inside a sub-folder of the copy. A shallow copy would pass the pointer check
  // above, yet it would share this inner table and the catalogue would lose its entry too.
  menu->rawget("event").asTable()->rawset(1, Value());
  EXPECT_FALSE(all->rawget("event").asTable()->rawget(1).isAbsent()) << "the catalogue is not changed";
}

TEST_F(LibraryCatalogue, ScriptsReachTheModuleOnceItIsLoaded) {
  // The module has to be loaded before the script runs, as the script gets at it by require.
  const Value manager = Manager();
  script::ScriptHost& host = rt->Get<script::ScriptHost>();
  // In Lua the and-expression gives the table when the comparison holds and false when it does
  // not, so the one result checks both the identity of the field and the table the script
  // receives.
  const script::CompileResult compiled = host.CompileText(
      "=test", "local m = require('bluemanager')\nreturn m:GetAllNode() == m.allNode and m:GetAllNode()");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  // A run that fails has no value; the absent value put in its place then fails the comparison.
  EXPECT_EQ(host.Run(compiled.chunk).value_or(Value()), Value(Answer(manager, "GetAllNode")));
}

// A plain test without the fixture, because the fixture's set-up would turn the editor flag on.
TEST(CatalogueOutsideTheEditor, NothingIsInstalledAndNothingScans) {
  runtime::Runtime& rt = runtime::Current();  // the test's runtime, not in editor mode
  rt.Install(core::kLibrary);
  corelib::LogCapture log;
  rt.Install(kLibrary);
  EXPECT_TRUE(log.Contains("the editor's blueprint tools exist only in editor mode"));
  EXPECT_FALSE(rt.Get<bp::BlueSingle>().HasBlueManager());
  // Asking for the manager is the step that could start a load, so the log counts are read after
  // it: the request must give an absent value and leave no trace of an initialisation.
  EXPECT_EQ(rt.Get<bp::BlueSingle>().GetBlueManager(), Value());
  EXPECT_EQ(rt.Get<script::ScriptHost>().Module(kBlueManagerModule), Value());
  EXPECT_EQ(log.Count("bluemanager: "), 0u);
  EXPECT_EQ(log.Count("BlueSingleInstance.init begin"), 0u);
}

}  // namespace
}  // namespace glimmora::editor::blueprint
