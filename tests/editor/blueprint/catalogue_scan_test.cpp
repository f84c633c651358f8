// The catalogue's scan over fixture folders: which files are node modules, what each tree holds and
// where a class is filed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "core/fs/lfs_utility.h"
#include "core/object_model.h"
#include "editor/blueprint/catalogue_json.h"
#include "platform/corelib/log.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

using value::Value;

// The luaPath of each entry of a table's sequence, in order.
std::vector<std::string> Paths(const value::TablePtr& table) {
  // A null table gives an empty list, so a folder or type that was never filed fails a comparison
  // with the expected paths and does not crash the test.
  std::vector<std::string> paths;
  if (table)
    for (std::int64_t i = 1; i <= table->length(); ++i)
      paths.push_back(value::ToText(table->rawget(i).asTable()->rawget("luaPath")));
  return paths;
}

// Null in, null out, and a key that is not there gives null too. Lookups can therefore be nested,
// and a check can tell a missing table from an empty one.
value::TablePtr Under(const value::TablePtr& table, std::string_view key) {
  return table ? table->rawget(key).asTable() : nullptr;
}

// The luaPaths filed under a direction and a type name of one folder's classification table.
std::vector<std::string> Filed(const value::TablePtr& folder, std::string_view direction,
                               const std::string& type) {
  // The classification goes from direction to type name to a list of entries, and this walks down
  // those levels. An empty result does not tell which level was missing.
  return Paths(Under(Under(folder, direction), type));
}

// The text under which a type is a key in the classification tables.
std::string NameOf(const value::ClassPtr& type) {
  return core::GetTypeNameText(Value(type));
}

// Makes the full module path from the part below the fixture root: "sub.real" becomes
// kFixtureModule followed by ".sub.real".
std::string Path(const std::string& below) {
  return kFixtureModule + "." + below;
}

// Every entry of a tree, its sub-folders' too.
int CountEntries(const value::TablePtr& folder) {
  // For the all-nodes tree, where string keys are sub-folders. With one entry at the top and one
  // in "sub" the result is 2.
  int count = static_cast<int>(folder->length());
  for (const auto& [key, value] : *folder)
    if (key.isString() && value.isTable()) count += CountEntries(value.asTable());
  return count;
}

// One folder layout and what its scan must give. layOut writes files and registers classes before
// the scan, check reads the trees after it, and the text in what also decides which log lines are
// expected.
struct ScanCase {
  const char* what;
  std::function<void(NodeFiles&)> layOut;
  std::function<void(NodeFiles&)> check;
};

class CatalogueScan : public CatalogueTest {};

TEST_F(CatalogueScan, FilesFoldersAndFilingFollowTheListing) {
  const auto& t = core::types::ScriptTypes();
  const Value real(t.FloatType), text(t.StringType);
  const std::string exec = NameOf(t.ExecPinType), floats = NameOf(t.FloatType);
  // Other expectations spell this name out as a literal, so a different name is reported here
  // first.
  ASSERT_EQ(exec, "ExecPinType");
  const std::vector<ScanCase> cases = {
      {"a hidden class is in neither tree although its module was loaded",
       [&](NodeFiles& f) {
         f.File("shown.lua");
         f.File("hidden.lua");
         f.Class("", bp::NodeDeclaration("shown", "Shown").In("x", real).ExecIn("in"));
         f.Class("", bp::NodeDeclaration("hidden", "Hidden").Hidden().In("x", real).ExecIn("in"));
       },
       [&](NodeFiles& f) {
         EXPECT_EQ(Paths(f.all), std::vector<std::string>{Path("shown")});
         // Whether a class is hidden is known only from the loaded class, so both modules are
         // loaded and one of them is then dropped.
         EXPECT_EQ(f.loads, 2);
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_INPUT, floats), std::vector<std::string>{Path("shown")});
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_INPUT, exec), std::vector<std::string>{Path("shown")});
       }},
      {"only a lower-case .lua after the last dot makes a node module",
       [&](NodeFiles& f) {
         // The names are refused for different reasons: an upper-case extension, no dot at all, a
         // hyphen after the dot, nothing before the dot, nothing after it. Only x.y.lua remains,
         // split at its last dot.
         for (const char* name : {"Tick.LUA", "readme", "a.b-c", ".lua", "trail.", "x.y.lua"}) f.File(name);
         // Classes under every path a wrong reading would load, so that taking one shows.
         for (const char* name : {"Tick", "readme", "b-c", "lua", "trail"})
           f.Class("", bp::NodeDeclaration(name, name).In("x", real));
         f.Class("a", bp::NodeDeclaration("b-c", "b-c"));
         // Module paths are joined by points, so the file x.y.lua has the same path as a file y in
         // a folder x. That is how its class is registered.
         f.Class("x", bp::NodeDeclaration("y", "xy").In("x", real));
       },
       [&](NodeFiles& f) {
         EXPECT_EQ(Paths(f.all), std::vector<std::string>{Path("x.y")}) << "the base keeps its earlier dots";
         // The load list is checked besides the tree: a refused name must not even be tried as a
         // module.
         EXPECT_EQ(f.loaded, std::vector<std::string>{Path("x.y")});
       }},
      {"an empty folder has empty tables in both trees", [&](NodeFiles& f) { f.Folder("empty"); },
       [&](NodeFiles& f) {
         // The two trees keep sub-folders in different places: directly by name among all nodes,
         // but below a directory key in the classification.
         const value::TablePtr all = Under(f.all, "empty");
         const value::TablePtr filed = Under(Under(f.classify, bd::BLUE_MGR_DIR), "empty");
         ASSERT_TRUE(all && filed);
         EXPECT_EQ(all->count(), 0u);
         EXPECT_EQ(filed->count(), 0u);
         // The scanned folder itself holds no class, so its direction table is missing, not empty.
         EXPECT_TRUE(Under(f.classify, bd::BLUE_MGR_INPUT) == nullptr);
       }},
      {"a class without pins is only in the all-nodes tree",
       [&](NodeFiles& f) {
         f.File("bare.lua");
         f.Class("", bp::NodeDeclaration("bare", "Bare"));
       },
       [&](NodeFiles& f) {
         EXPECT_EQ(Paths(f.all), std::vector<std::string>{Path("bare")});
         EXPECT_EQ(f.classify->count(), 0u) << "no direction table is made";
       }},
      {"two float inputs file the class once; an output of the type files it on the other side",
       [&](NodeFiles& f) {
         f.File("twice.lua");
         // Pins a and b share a type and lead to one entry in the float list, c opens a list of
         // its own, and r files the class under float on the output side as well.
         f.Class(
             "",
             bp::NodeDeclaration("twice", "Twice").In("a", real).In("b", real).In("c", text).Out("r", real));
       },
       [&](NodeFiles& f) {
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_INPUT, floats), std::vector<std::string>{Path("twice")});
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_INPUT, NameOf(t.StringType)),
                   std::vector<std::string>{Path("twice")});
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_OUTPUT, floats), std::vector<std::string>{Path("twice")});
         // There is no text output, so that list does not exist at all.
         EXPECT_EQ(Under(Under(f.classify, bd::BLUE_MGR_OUTPUT), NameOf(t.StringType)), nullptr);
       }},
      {"one display name twice in a folder: both listed, only the first listed is filed",
       [&](NodeFiles& f) {
         f.File("one.lua");
         f.File("two.lua");
         f.Class("", bp::NodeDeclaration("one", "Same").In("a", real));
         f.Class("", bp::NodeDeclaration("two", "Same").In("a", real));
       },
       [&](NodeFiles& f) {
         // The order is the listing's: the first of the two names it gives wins.
         std::vector<std::string> order;
         // Reads the folder through the same kind of listing, since the order of a directory is
         // not fixed and an assumed alphabetical order could fail.
         const std::vector<std::string> names = core::lfs::dir(f.Root()).value_or(std::vector<std::string>{});
         // Both base names have three letters, so the first three characters are the name without
         // its extension.
         for (const std::string& name : names)
           if (name == "one.lua" || name == "two.lua") order.push_back(Path(name.substr(0, 3)));
         EXPECT_EQ(Paths(f.all), order);
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_INPUT, floats), std::vector<std::string>{order.front()});
       }},
      {"one display name in two folders is filed in both, nothing rolls up",
       [&](NodeFiles& f) {
         f.File("left/a.lua");
         f.File("right/a.lua");
         f.Class("left", bp::NodeDeclaration("a", "Same").In("a", real));
         f.Class("right", bp::NodeDeclaration("a", "Same").In("a", real));
       },
       [&](NodeFiles& f) {
         const value::TablePtr dirs = Under(f.classify, bd::BLUE_MGR_DIR);
         EXPECT_EQ(Filed(Under(dirs, "left"), bd::BLUE_MGR_INPUT, floats),
                   std::vector<std::string>{Path("left.a")});
         EXPECT_EQ(Filed(Under(dirs, "right"), bd::BLUE_MGR_INPUT, floats),
                   std::vector<std::string>{Path("right.a")});
         // Display names are compared within one folder only, and a folder's classes are not
         // repeated in its parent: the top has no input table and no entries, although it holds
         // both sub-folders.
         EXPECT_EQ(Under(f.classify, bd::BLUE_MGR_INPUT), nullptr);
         EXPECT_EQ(f.all->length(), 0);
         EXPECT_EQ(Paths(Under(f.all, "left")), std::vector<std::string>{Path("left.a")});
       }},
      {"every class with an exec pin is under ExecPinType on that side",
       [&](NodeFiles& f) {
         f.File("go.lua");
         f.File("then.lua");
         f.File("pure.lua");
         // Two exec inputs still file the class once, just as two float inputs do.
         f.Class("", bp::NodeDeclaration("go", "Go").ExecIn("in").ExecIn("again"));
         f.Class("", bp::NodeDeclaration("then", "Then").ExecIn("in").ExecOut("out"));
         f.Class("", bp::NodeDeclaration("pure", "Pure").In("a", real).Out("b", real));
       },
       [&](NodeFiles& f) {
         std::vector<std::string> in = Filed(f.classify, bd::BLUE_MGR_INPUT, exec);
         // The listing may give the files in either order, so the paths are sorted before the
         // comparison.
         std::sort(in.begin(), in.end());
         EXPECT_EQ(in, (std::vector<std::string>{Path("go"), Path("then")}));
         // The class without exec pins must be in neither list; its float pins file it elsewhere.
         EXPECT_EQ(Filed(f.classify, bd::BLUE_MGR_OUTPUT, exec), std::vector<std::string>{Path("then")});
       }},
      {"a module whose path names no class is logged and skipped, the scan goes on",
       [&](NodeFiles& f) {
         f.File("ghost.lua");
         f.File("sub/real.lua");
         f.Class("sub", bp::NodeDeclaration("real", "Real"));
       },
       [&](NodeFiles& f) {
         EXPECT_EQ(f.all->length(), 0);
         EXPECT_EQ(Paths(Under(f.all, "sub")), std::vector<std::string>{Path("sub.real")});
         // The failed load is counted too, so 2 shows that the scan tried the ghost and then went
         // on into the sub-folder.
         EXPECT_EQ(f.loads, 2);
       }},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Folder and trees are new for each case, but the runtime and its class registry are shared by
    // the whole loop. The ghost case therefore needs a name that no other case registers.
    NodeFiles fixture(*rt);
    c.layOut(fixture);
    // Opened after the layout, so that only what the scan itself logs is counted.
    corelib::LogCapture log;
    fixture.Scan();
    c.check(fixture);
    // The case is recognised by its title; rewording that title would send it to the other branch,
    // where its error line is not allowed.
    if (std::string(c.what).find("names no class") != std::string::npos)
      EXPECT_EQ(log.Count("bluemanager: no node class at " + Path("ghost")), 1u);
    else
      EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "bluemanager")) << "nothing else is refused";
    // The classes that are hidden or cannot be loaded add no entry and so no line either, which
    // keeps both counts equal.
    EXPECT_EQ(log.Count("bluemanager: node class "), static_cast<std::size_t>(CountEntries(fixture.all)))
        << "one information line per class added";
  }
}

// Entries are compared by pointer: a change to an entry is seen in both trees because there is
// just one table.
TEST_F(CatalogueScan, TheClassificationListsHoldTheAllNodesEntriesThemselves) {
  const Value real(core::types::ScriptTypes().FloatType);
  NodeFiles f(*rt);
  f.File("a.lua");
  f.Class("", bp::NodeDeclaration("a", "A").In("x", real).ExecOut("out"));
  f.Scan();
  const value::Table* entry = f.all->rawget(1).tablePointer();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->rawget("blueNodeName"), Value("A"));
  // The declaration names no type, so this is the one a class has by default.
  EXPECT_EQ(entry->rawget("blueNodeType"), value::Int(bd::MEMBER_FUNCTION_NODE));
  // The class has one input and one output, so both direction tables exist and can be
  // dereferenced.
  for (std::string_view direction : {bd::BLUE_MGR_INPUT, bd::BLUE_MGR_OUTPUT})
    for (const auto& [type, list] : *Under(f.classify, direction))
      EXPECT_EQ(list.asTable()->rawget(1).tablePointer(), entry) << value::ToText(type);
}

TEST_F(CatalogueScan, AFolderThatLeadsBackIntoItsScanIsLeftOut) {
  NodeFiles f(*rt);
  f.File("a.lua");
  f.Class("", bp::NodeDeclaration("a", "A"));
  f.Folder("sub");
  // The link needs its parent folder first. It points from sub/loop to the root, so following it
  // would scan the root within its own scan, without end.
  std::filesystem::create_directory_symlink(f.dir.path(), f.dir.path() / "sub" / "loop");
  corelib::LogCapture log;
  f.Scan();
  EXPECT_EQ(Paths(f.all), std::vector<std::string>{Path("a")});
  EXPECT_TRUE(Under(Under(f.all, "sub"), "loop")) << "its table is made before it is scanned";
  // The link's table stays empty: a.lua, which can be reached through it, is not listed a second
  // time.
  EXPECT_EQ(Under(Under(f.all, "sub"), "loop")->count(), 0u);
  EXPECT_EQ(log.Count("leads back into a folder being scanned"), 1u);
}

TEST_F(CatalogueScan, TheTreesAsJsonKeepTheEntriesAndTheFolders) {
  const Value real(core::types::ScriptTypes().FloatType);
  NodeFiles f(*rt);
  f.File("a.lua");
  f.File("sub/b.lua");
  f.Class("", bp::NodeDeclaration("a", "A").In("x", real));
  f.Class("sub", bp::NodeDeclaration("b", "B").Type(bd::STATIC_FUNCTION_NODE).ExecOut("out"));
  f.Scan();
  const std::string a = R"({"blueNodeName":"A","blueNodeType":)" + std::to_string(bd::MEMBER_FUNCTION_NODE) +
                        R"(,"luaPath":")" + Path("a") + R"("})";
  const std::string b = R"({"blueNodeName":"B","blueNodeType":)" + std::to_string(bd::STATIC_FUNCTION_NODE) +
                        R"(,"luaPath":")" + Path("sub.b") + R"("})";
  std::string json = CatalogueJson(f.all, f.classify);
  // Blanks and line breaks are dropped so that the comparison does not depend on the indentation;
  // none of the expected names contains either.
  json.erase(std::remove_if(json.begin(), json.end(), [](char c) { return c == ' ' || c == '\n'; }),
             json.end());
  // The float input of a is filed at the top, while the exec output of b is found only inside the
  // sub-folder below "__dir". Each folder shows just the directions it has.
  EXPECT_EQ(json, R"({"allNode":{"entries":[)" + a + R"(],"folders":{"sub":{"entries":[)" + b +
                      R"(],"folders":{}}}},"rttiToNodeNew":{"__dir":{"sub":{"__output":{"ExecPinType":[)" +
                      b + R"(]}}},"__input":{"FloatType":[)" + a + R"(]}}})");
}

TEST_F(CatalogueScan, SplittingANameAtItsExtension) {
  struct Case {
    const char* name;
    const char* base;
    const char* extension;
  };
  // An extension may hold letters and digits, as in v2.x9, but no hyphen. If either side would be
  // empty, the whole name stays the base. Case is not judged here: Tick.LUA is split like the
  // others, and it is the scan that refuses its extension.
  for (const Case& c :
       {Case{"tick.lua", "tick", "lua"}, Case{"x.y.lua", "x.y", "lua"}, Case{"Tick.LUA", "Tick", "LUA"},
        Case{"a.b-c", "a.b-c", ""}, Case{"readme", "readme", ""}, Case{".lua", ".lua", ""},
        Case{"end.", "end.", ""}, Case{"v2.x9", "v2", "x9"}}) {
    const ModuleName split = SplitModuleName(c.name);
    EXPECT_EQ(split.base, c.base) << c.name;
    EXPECT_EQ(split.extension, c.extension) << c.name;
  }
}

}  // namespace
}  // namespace glimmora::editor::blueprint
