// Function libraries and the scene blueprint: compile messages, run and stop order, the editor's
// library operations and their texts.
#include "blueprint/members/blue_scene.h"

#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

// Hears what a function tells its listeners.
class Listener : public ParamListener {
 public:
  // Counts instead of setting a flag, so a test would also notice a listener being told twice.
  void ToBeDeletedEd() override { ++deleted; }
  int deleted = 0;
};

class BlueSceneTest : public GraphTest {
 protected:
  BlueSceneTest() : scene(BlueScene::Make()) {}
  // An ASSERT can leave a test early, so editor mode is switched off here, where it happens in any
  // case.
  ~BlueSceneTest() override { SetEditor(false); }
  // A global function that compiles (its input node's chain reaches the output node) or not (it has
  // no input node).
  static std::shared_ptr<BlueFunction> Function(const std::string& name, std::int64_t uid, bool compiles) {
    // A global function belongs to no blueprint, hence the null owner.
    auto function = BlueFunction::Make(nullptr, name, uid);
    // Without SetupPresetNode there are no terminal nodes, and the compile then fails with the
    // "ExecFlow" message that the tests look for.
    if (!compiles) return function;
    function->SetupPresetNode();
    auto in = function->NodeOf(function->startNodeUid), out = function->NodeOf(function->endNodeUid);
    // The shortest chain that compiles: exec output 1 of the input node goes straight to exec
    // input 1 of the output node.
    EXPECT_TRUE(function->LinkPinToPin(PinUid(in->execOutputs, 1), PinUid(out->execInputs, 1)));
    return function;
  }
  // Function uids count from 1 in the order of the flags, and the names follow them. {false, true,
  // false} gives f1, f2 and f3, of which only f2 compiles.
  static BlueFtnLibPtr Library(const std::string& name, std::int64_t uid, std::vector<bool> compiling) {
    BlueFtnLibPtr library = BlueFtnLib::Make(name, uid);
    std::int64_t next = 1;
    for (bool compiles : compiling) {
      const std::int64_t ftnUid = next++;
      library->AddFtnEd(ftnUid, Function("f" + std::to_string(ftnUid), ftnUid, compiles));
    }
    return library;
  }
  // Counts log lines that contain the text, so two hits within one line count once.
  size_t Count(const std::string& text) const {
    size_t count = 0;
    for (const auto& line : log.Lines()) count += line.text.find(text) != std::string::npos;
    return count;
  }

  std::shared_ptr<BlueScene> scene;
};

TEST_F(BlueSceneTest, ALibraryNamesEachFailingFunctionAndStillCompilesTheOthers) {
  BlueFtnLibPtr library = Library("L", 1, {false, true, false});
  EXPECT_FALSE(library->CompileCode());
  // The message starts with the library name and adds one block for each failing function; f2
  // compiled and is not mentioned.
  EXPECT_EQ(library->GetErrorMessage(),
            "L Compile Error\n\t\t\tfunction f1 compile error! \n\t\t\t\tExecFlow\n\t\t\tfunction f3 compile "
            "error! \n\t\t\t\tExecFlow");
  // Run works on a library whose compile failed as a whole: the function that did compile becomes
  // callable, the failed one does not.
  library->Run();
  EXPECT_TRUE(library->GetFunction(2)->IsCallable());
  EXPECT_FALSE(library->GetFunction(1)->IsCallable());
  EXPECT_EQ(Count("starting to compile bluefunction"), 3u);
  EXPECT_TRUE(Library("M", 2, {true})->CompileCode());
}

TEST_F(BlueSceneTest, AFailingLibraryLeavesTheSceneGraphUncompiled) {
  scene->AppendLib("A", Library("A", 1, {false}));
  scene->AppendLib("B", Library("B", 2, {true}));
  scene->AppendLib("C", Library("C", 3, {false}));
  // Drops what was logged while the libraries were built, so that the counts below cover only the
  // scene's own compile.
  log.Clear();
  EXPECT_FALSE(scene->CompileCode());
  // The messages of A and C are joined by a blank line and indentation. B lies between them in
  // order but compiled, so it adds nothing.
  EXPECT_EQ(scene->GetErrorMessage(),
            "A Compile Error\n\t\t\tfunction f1 compile error! \n\t\t\t\tExecFlow\n\n\t\t\t\t\t"
            "C Compile Error\n\t\t\tfunction f1 compile error! \n\t\t\t\tExecFlow");
  EXPECT_FALSE(log.Contains("starting to compile in")) << "the own graph is left alone";
  EXPECT_EQ(Count("starting to compile bluefunction"), 3u) << "every library is compiled";

  auto good = BlueScene::Make();
  good->AppendLib("B", Library("B", 2, {true}));
  // With its one library compiling, the scene goes on to its own graph, which is what the log line
  // stands for.
  EXPECT_TRUE(good->CompileCode());
  EXPECT_TRUE(log.Contains("starting to compile in"));
}

TEST_F(BlueSceneTest, RunStartsTheGraphThenTheLibrariesAndStopNeedsARunningScene) {
  std::shared_ptr<BlueFunction> member = scene->CreateFunction();
  scene->AppendLib("A", Library("A", 1, {true}));
  // The error message is optional and may be empty, so value_or supplies a text for the failure
  // output.
  ASSERT_TRUE(scene->CompileCode()) << scene->GetErrorMessage().value_or("");
  std::shared_ptr<BlueFunction> global = scene->GetLib(1)->GetFunction(1);
  // Runs the library alone, so its function is callable while the scene itself is not running.
  // That makes it visible whether Stop on an idle scene touches the libraries.
  scene->GetLib(1)->Run();
  log.Clear();
  // Logs that the scene has already stopped and returns early. Otherwise the global function would
  // lose its callable state here.
  scene->Stop();
  EXPECT_TRUE(log.Contains("BlueScene stop yet"));
  EXPECT_TRUE(global->IsCallable()) << "a scene that does not run stops no library";

  scene->Run();
  EXPECT_TRUE(scene->IsRunning());
  EXPECT_TRUE(member->IsRunning());
  EXPECT_TRUE(global->IsCallable());
  scene->Stop();
  EXPECT_FALSE(member->IsRunning());
  EXPECT_FALSE(global->IsCallable());
}

TEST_F(BlueSceneTest, RenamingALibrary) {
  EXPECT_TRUE(scene->AddLibEd("A", 1));
  EXPECT_TRUE(scene->AddLibEd("B", 2));
  // The cases run in order on one scene. A refused rename must leave the names as they were, since
  // the last case still needs "A" to exist. Renaming a library to its own name counts as a
  // conflict too.
  struct Case {
    std::string from, to;
    bool done;
    std::string logged;
  } const cases[] = {{"A", "A", false, "conflict library name:A"},
                     {"A", "B", false, "conflict library name:B"},
                     {"Z", "Y", false, "library not found:Z"},
                     {"A", "C", true, ""}};
  for (const Case& each : cases) {
    log.Clear();
    EXPECT_EQ(scene->ChgLibNameEd(each.from, each.to), each.done) << each.from << " -> " << each.to;
    // The successful case has no expected text, so the log is checked only for refusals.
    if (!each.done) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, each.logged)) << each.logged;
    }
  }
  EXPECT_EQ(scene->GetLib(1)->GetLibName(), "C");
  EXPECT_EQ(scene->GetLib(2)->GetLibName(), "B");
  EXPECT_FALSE(scene->TryNameEd("C"));
  // The rename has freed the old name, so it can be taken again.
  EXPECT_TRUE(scene->TryNameEd("A"));
}

TEST_F(BlueSceneTest, AddingAndInsertingRefuseTakenNamesAndUids) {
  ASSERT_TRUE(scene->AddLibEd("A", 1));
  struct Case {
    // The calls are stored as functions and run in the loop below. They capture the fixture by
    // reference, which holds because the array does not outlive the test body.
    std::function<bool()> add;
    std::string logged;
  } const cases[] = {
      {[&] { return scene->AddLibEd("A", 7); }, "[AddLibEd] name redefined A"},
      {[&] { return scene->AddLibEd("B", 1); }, "[AddLibEd] uid conflict 1"},
      {[&] { return scene->InsertLibEd(BlueFtnLib::Make("A", 8)); }, "[InsertLibEd] name redefined A"},
      {[&] { return scene->InsertLibEd(BlueFtnLib::Make("C", 1)); }, "[InsertLibEd] uid conflict 1"}};
  for (const Case& each : cases) {
    EXPECT_FALSE(each.add()) << each.logged;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, each.logged)) << each.logged;
  }
  EXPECT_TRUE(scene->InsertLibEd(BlueFtnLib::Make("D", 9)));
  EXPECT_TRUE(scene->IsConflictUidEd(9));
  // Uid 7 was offered with the taken name "A" and refused, and a refused library must not leave
  // its uid reserved.
  EXPECT_FALSE(scene->IsConflictUidEd(7));
}

TEST_F(BlueSceneTest, AppendingASharedNameLogsEachConflictAndKeepsEveryUid) {
  scene->AppendLib("M", BlueFtnLib::Make("M", 1));
  scene->AppendLib("M", BlueFtnLib::Make("M", 2));
  log.Clear();
  // Two libraries named "M" are present already, and the conflict is logged once for each, which
  // gives two lines. Appending warns but does not refuse, unlike AddLibEd and InsertLibEd.
  scene->AppendLib("M", BlueFtnLib::Make("M", 3));
  EXPECT_EQ(Count("library name conflict, use last one"), 2u);
  EXPECT_EQ(scene->GetLibs()->count(), 3u);
  // The uid is the key of the library map. Uid 3 under a new name therefore takes the place of the
  // old entry, and the count stays at 3.
  BlueFtnLibPtr replacing = BlueFtnLib::Make("N", 3);
  scene->AppendLib("N", replacing);
  EXPECT_EQ(scene->GetLib(3), replacing) << "the same uid is replaced";
  EXPECT_EQ(scene->GetLibs()->count(), 3u);
}

TEST_F(BlueSceneTest, DeletingALibraryTellsEveryFunctionsListeners) {
  SetEditor(true);
  BlueFtnLibPtr library = Library("L", 1, {true, true});
  scene->AppendLib("L", library);
  auto first = std::make_shared<Listener>(), second = std::make_shared<Listener>();
  library->GetFunction(1)->AddRefactor(first);
  library->GetFunction(2)->AddRefactor(second);
  // An unknown name returns false and logs an error, without touching the library that exists.
  EXPECT_FALSE(scene->DeleteLibEd("Z"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "library not found Z"));
  EXPECT_TRUE(scene->DeleteLibEd("L"));
  // Deleting a library passes the deletion on to its functions, which tell their own listeners,
  // each exactly once.
  EXPECT_EQ(first->deleted, 1);
  EXPECT_EQ(second->deleted, 1);
  EXPECT_TRUE(log.Contains("DeleteLibEd begin"));
  EXPECT_TRUE(log.Contains("DeleteLibEd done"));
  EXPECT_EQ(scene->GetLib(1), nullptr);
}

TEST_F(BlueSceneTest, LibraryFunctionsAreMadeAndDeletedByUid) {
  SetEditor(true);
  ASSERT_TRUE(scene->AddLibEd("L", 1));
  std::shared_ptr<BlueFunction> made = scene->CreateFunctionForLibraryEd(1, "Mix", 5);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsGlobalFunction());
  // A start uid other than 0 shows that the terminal nodes were set up along with the function.
  EXPECT_NE(made->startNodeUid, 0);
  EXPECT_EQ(scene->GetLib(1)->GetFunction(5), made);
  EXPECT_FALSE(scene->GetLib(1)->TryNameEd("Mix"));
  // In the cases uid 9 names no library and uid 5 is taken by "Mix". The last case goes to the
  // library directly, past the scene's own check, and is refused there as well.
  struct Case {
    std::function<bool()> call;
    std::string logged;
  } const cases[] = {
      {[&] { return scene->CreateFunctionForLibraryEd(9, "X", 6) != nullptr; }, "library not exist 9"},
      {[&] { return scene->CreateFunctionForLibraryEd(1, "X", 5) != nullptr; },
       "function library id conflict 5"},
      {[&] { return scene->DeleteFunctionForLibraryEd(9, 5); },
       "DeleteFunctionForLibraryEd library not found 9"},
      {[&] { return scene->GetLib(1)->AddFtnEd(5, Function("Other", 5, true)); }, "AddFtnEd Conflict"}};
  for (const Case& each : cases) {
    EXPECT_FALSE(each.call()) << each.logged;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, each.logged)) << each.logged;
  }
  EXPECT_EQ(scene->GetLib(1)->GetFunction(5), made) << "the existing function stays";
  auto listener = std::make_shared<Listener>();
  made->AddRefactor(listener);
  EXPECT_TRUE(scene->DeleteFunctionForLibraryEd(1, 5));
  // The function is deleted through the scene, yet its listener hears of it just as when the whole
  // library goes.
  EXPECT_EQ(listener->deleted, 1);
  EXPECT_EQ(scene->GetLib(1)->GetFunction(5), nullptr);
}

TEST_F(BlueSceneTest, SetLibsAdoptsTheMapOnlyIntoAnEmptyScene) {
  value::TablePtr map = value::Table::Make();
  // The key must be the library's uid, since GetLib looks libraries up by it.
  map->rawset(4, Value(BlueFtnLib::Make("L", 4)));
  scene->SetLibsEd(map);
  EXPECT_EQ(scene->GetLibs(), map) << "the map itself, not a copy";
  // The first call has filled the scene, so a second map is refused even though it is empty
  // itself.
  EXPECT_EQ(testing::ErrorOf([&] { scene->SetLibsEd(value::Table::Make()); }), "BlueScene _libMap not empty");
}

TEST_F(BlueSceneTest, ALibraryListsEachFunctionsResourcePathsWithRepeats) {
  BlueFtnLibPtr library = Library("L", 1, {true, true});
  // The repeats are deliberate: the paths are listed function by function, in order and
  // unfiltered, so a caller that needs unique paths has to filter them.
  library->GetFunction(1)->dependencies = value::Table::List({Value("a.png"), Value("a.png")});
  library->GetFunction(2)->dependencies = value::Table::List({Value("b.png"), Value("a.png")});
  const value::TablePtr paths = library->GetResourceDependencies();
  std::vector<std::string> listed;
  for (std::int64_t i = 1; i <= paths->length(); ++i) listed.push_back(*paths->rawget(i).asString());
  EXPECT_EQ(listed, (std::vector<std::string>{"a.png", "a.png", "b.png", "a.png"}));
}

TEST_F(BlueSceneTest, TheClassSetUpNeedsABlueprintClassId) {
  EXPECT_TRUE(log.Contains("BlueScene created"));
  // The class id is checked in _OnDeserialize and not when it is assigned. An id that is not set
  // appears in the message as "nil".
  EXPECT_EQ(testing::ErrorOf([&] { scene->_OnDeserialize(); }), "BlueScene _OnDeserialize Fail nil");
  scene->_clsId = Value("not a class");
  EXPECT_EQ(testing::ErrorOf([&] { scene->_OnDeserialize(); }), "BlueScene _OnDeserialize Fail not a class");
  scene->_clsId = Value("Blue_5ce4e5ce");
  // ErrorOf gives an empty string when nothing is thrown, so this id is accepted.
  EXPECT_EQ(testing::ErrorOf([&] { scene->_OnDeserialize(); }), "");
}

TEST_F(BlueSceneTest, AwakeHandsTheRootToTheLibrariesAndDestroyStopsAndDropsThem) {
  scene->AppendLib("A", Library("A", 1, {true}));
  const Value root(value::Table::Make());  // the host node the component gives its instance
  // The root has to be in place before Awake, which passes it on to the library functions as their
  // THIS value.
  scene->rawset("Node", root);
  scene->Awake();
  std::shared_ptr<BlueFunction> global = scene->GetLib(1)->GetFunction(1);
  EXPECT_EQ(global->rawget(blueprint_defined::THIS), root) << "a library function takes the root node";
  ASSERT_TRUE(scene->CompileCode());
  scene->Run();
  ASSERT_TRUE(global->IsCallable());
  // The scene is still running at this point, so Destroy has to stop the libraries before it drops
  // them. The test's own pointer keeps the function alive for the check that follows.
  scene->Destroy();
  EXPECT_FALSE(global->IsCallable());
  EXPECT_TRUE(scene->GetLibs()->empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "BlueScene _OnDestroy"));
}

}  // namespace
}  // namespace glimmora::blueprint
