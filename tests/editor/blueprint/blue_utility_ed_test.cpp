// The editor's blueprint utilities: the prefab classes of the opened scene's folder, the clash of a
// scene blueprint's class id with a stale prefab, the library hand-over to the prefab editor, and the
// graph panels' services.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "blueprint/core/builtin_types.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/editor_hooks.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/custom_event_node.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/script_types.h"
#include "editor/blueprint/breakpoint_fixture.h"
#include "editorscripts/script_modules.h"
#include "platform/tamrixcore/camera_component.h"
#include "value/error.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bp = ::glimmora::blueprint;
namespace fs = std::filesystem;
using value::Value;

// Adds to the breakpoint fixture what the prefab tests need: writing prefab files into the project
// folder, asking whether the type registry knows a class id, and finding where a message stands in
// the log.
class BlueUtilityEdTest : public BreakpointTest {
 protected:
  bp::BlueRtti& Rtti() { return rt->Get<bp::BlueRtti>(); }
  // The registry answers null for an id it does not know; that is the one thing this looks at.
  bool Declared(const std::string& classId) { return Rtti().GetClassesByIdEd(classId) != nullptr; }
  // A prefab and, unless `meta` is empty, its metadata file, below the project folder.
  void Prefab(const std::string& relative, const std::string& meta) {
    // The prefab's own content is a dummy word, as these tests depend on the metadata file beside
    // it, whose name is the prefab's with ".meta" added.
    dir.Write(relative, "prefab");
    if (!meta.empty()) dir.Write(relative + ".meta", meta);
  }
  static std::string Meta(const std::string& classId) {
    // Meta("Blue_a") gives an object whose clsId and clsName are both "Blue_a" and whose clsInfo
    // is empty. The id is pasted in unescaped, so it must hold no quotes or backslashes.
    return R"({"clsId": ")" + classId + R"(", "clsName": ")" + classId + R"(", "clsInfo": {}})";
  }
  // The index of the first log line holding the text (-1 for none).
  int LineOf(const std::string& text) {
    // The position lets a test compare the order of two messages, which a plain search for the
    // text cannot do.
    const auto lines = log->Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  // Puts a class into the registry directly, with no prefab file behind it; the clash test uses
  // this for a class that belongs to the scene.
  void DeclareSceneClass(const std::string& classId) {
    Rtti().RegisterBluePrintClassInfoEd(std::make_shared<bp::ClassInfo>(classId, classId));
  }
};

TEST_F(BlueUtilityEdTest, AnOldStickerInAnAssetsFolderLeavesTheRegistryAlone) {
  // This class is declared before the refresh so that the test can tell a refresh that stopped
  // early from one that emptied the registry first.
  DeclareSceneClass("Blue_kept");
  Prefab("assets/a.prefab", Meta("Blue_a"));
  // The scene is given by its absolute path in the file system, while the other scans here use the
  // "proj:" form. The refresh logs its message and ends: the kept class survives and the prefab
  // beside the scene is not declared.
  utility().RefreshPrefabBlueprintClass((dir.path() / "assets" / "old.scene").string(), std::nullopt);
  EXPECT_TRUE(log->Contains("--------This is Old Sticker and No prefab Exists here--------"));
  EXPECT_TRUE(Declared("Blue_kept"));
  EXPECT_FALSE(Declared("Blue_a"));
}

TEST_F(BlueUtilityEdTest, TheScanDeclaresTheClassOfEachPrefabMetadataFileBesideTheScene) {
  // Declared up front to show that a scan which does run first empties the registry.
  DeclareSceneClass("Blue_old");
  Prefab("assets/a.prefab", Meta("Blue_a"));
  // Two folders down, so the scan has to go into sub-folders to find it.
  Prefab("assets/sub/deeper/b.prefab", Meta("Blue_b"));
  Prefab("assets/skipped.prefab", Meta("Blue_skipped"));
  // Valid metadata without a clsId: the scan logs that the prefab has no blueprint class and
  // carries on.
  Prefab("assets/plain.prefab", R"({"clsName": "Plain"})");
  Prefab("assets/lost.prefab", "");
  dir.Write("assets/not_a_prefab.txt", "x");
  // The second argument names one prefab to leave out, in the same "proj:" form as the scene;
  // std::nullopt, as in the other tests, leaves none out.
  utility().RefreshPrefabBlueprintClass("proj:assets/scene.scene", "proj:assets/skipped.prefab");

  EXPECT_FALSE(Declared("Blue_old")) << "the registry starts over";
  EXPECT_TRUE(Declared("Blue_a"));
  EXPECT_TRUE(Declared("Blue_b"));
  EXPECT_FALSE(Declared("Blue_skipped"));
  // Asserted again because the next line uses the registry's answer, which would be null for a
  // missing class.
  ASSERT_TRUE(Declared("Blue_a"));
  // A class that comes from a prefab answers false here. The clash check in the later tests turns
  // on this difference between prefab classes and the scene's own.
  EXPECT_FALSE(Rtti().GetClassesByIdEd("Blue_a")->IsBlueprintClass()) << "a prefab class";
  EXPECT_TRUE(log->Contains("register class from prefab path proj:assets/sub/deeper/b.prefab.meta"));
  EXPECT_TRUE(log->Contains(
      "_RecursiveParseBlueprintClass prefab file match excludePrefabFile, skip proj:assets/skipped.prefab"));
  EXPECT_TRUE(log->Contains("prefab does NOT have blueprintClass"));
  // A missing metadata file is reported twice, first by the loader and then by the scan. Comparing
  // the positions proves the order, and the test for 0 or more rules out a loader message that was
  // never found.
  const int loader = LineOf("LoadMetaFile proj:assets/lost.prefab.meta not exists");
  const int own = LineOf("prefab file exists, but prefab.meta file not exists proj:assets/lost.prefab.meta");
  EXPECT_GE(loader, 0);
  EXPECT_GT(own, loader);
  EXPECT_TRUE(log->Contains("---- RefreshPrefabBlueprintClass ----"));

  utility().ClearBlueprintClass();
  EXPECT_FALSE(Declared("Blue_a"));
}

TEST_F(BlueUtilityEdTest, TwoPrefabsOfOneClassEndTheScanWithTheRegistrysError) {
  Prefab("assets/a.prefab", Meta("Blue_same"));
  Prefab("assets/b.prefab", Meta("Blue_same"));
  std::string error;
  try {
    // Both prefabs carry the same id, so whichever is read second raises the error and the result
    // does not depend on the order of the files.
    utility().RefreshPrefabBlueprintClass("proj:assets/scene.scene", std::nullopt);
  } catch (const value::Error& e) {
    error = e.what();
  }
  // If nothing is raised the text stays empty and this comparison fails, so no separate check for
  // the exception is needed.
  EXPECT_EQ(error, "classInfo register twice");
  EXPECT_TRUE(Declared("Blue_same")) << "the class before it stays";
}

// A blueprint of the scene with a class id, whose prefab flag is set as given (or never).
std::shared_ptr<bp::BluePrint> SceneBlueprint(const std::string& classId, std::optional<bool> prefab) {
  auto blueprint = bp::BluePrint::Make();
  blueprint->SetClassID(Value(classId), Value(classId));
  // With no value given the flag is left untouched, which is a third state beside true and false:
  // the clash check treats a flag that was never set differently from one set to false.
  if (prefab) blueprint->SetPrefab(*prefab);
  return blueprint;
}

TEST_F(BlueUtilityEdTest, OnlyARealClashMovesThePrefabIntoTheRecycleBin) {
  struct Case {
    const char* name;
    std::optional<bool> prefab;
    bool sceneClass;  // the id's class was declared by a blueprint, not a prefab
    bool moves;
  };
  // The prefab moves only when the flag is explicitly false and the registered class came from a
  // prefab. The first three cases each break one of these conditions, and the last one meets both.
  for (const Case& c :
       {Case{"flag never set", std::nullopt, false, false}, Case{"a prefab instance", true, false, false},
        Case{"a class of the scene", false, true, false}, Case{"a clash", false, false, true}}) {
    SCOPED_TRACE(c.name);
    // The files are written again and the bin removed in each round, so what exists afterwards is
    // the work of this round alone.
    Prefab("assets/a.prefab", Meta("Blue_a"));
    fs::remove_all(dir.path() / "recycle_bin");
    utility().RefreshPrefabBlueprintClass("proj:assets/scene.scene", std::nullopt);
    // The scan has just declared Blue_a from the prefab, and declaring an id twice raises an
    // error, so the registry is emptied before the scene's class takes the id.
    if (c.sceneClass) {
      utility().ClearBlueprintClass();
      DeclareSceneClass("Blue_a");
    }
    const auto blueprint = SceneBlueprint("Blue_a", c.prefab);
    utility()._CheckClassIdConflictEd(blueprint);
    const fs::path assets = dir.path() / "assets", bin = dir.path() / "recycle_bin";
    // The prefab and its metadata file must share one fate: both stay in the folder or both end up
    // in the bin, never one without the other.
    EXPECT_EQ(fs::exists(assets / "a.prefab"), !c.moves);
    EXPECT_EQ(fs::exists(assets / "a.prefab.meta"), !c.moves);
    EXPECT_EQ(fs::exists(bin / "a.prefab"), c.moves);
    EXPECT_EQ(fs::exists(bin / "a.prefab.meta"), c.moves);
    // Moving the files also takes the prefab's class out of the registry; in the other cases the
    // id stays declared.
    EXPECT_EQ(Declared("Blue_a"), !c.moves);
    if (c.moves) {
      EXPECT_TRUE(log->Contains("   ----- Prefab File Not Match   -----  -"));
      EXPECT_TRUE(log->Contains(" targetDir " + bin.string() + "/"));
      // The message may name the file by its full path or by its "proj:" path; either one passes.
      EXPECT_TRUE(log->Contains("remove >>>>>>>>>>>>>>>>> " + (assets / "a.prefab.meta").string()) ||
                  log->Contains("remove >>>>>>>>>>>>>>>>> proj:assets/a.prefab.meta"));
      auto own = std::make_shared<bp::ClassInfo>();
      // Registers the blueprint as the scene's own class under the disputed id. This would raise
      // the "register twice" error if the prefab's class were still there.
      own->RegisterBlueprint(Value(std::static_pointer_cast<value::Table>(blueprint)));
      EXPECT_NO_THROW(Rtti().RegisterBluePrintClassInfoEd(own)) << "the id is free for the scene's own class";
    }
    utility().ClearBlueprintClass();
  }
}

TEST_F(BlueUtilityEdTest, AClashWhoseFilesCannotBeCopiedLeavesThemWhereTheyAre) {
  Prefab("assets/a.prefab", Meta("Blue_a"));
  utility().RefreshPrefabBlueprintClass("proj:assets/scene.scene", std::nullopt);
  // The metadata file is deleted after the scan, so the registry still holds the prefab's class
  // and the clash is still found, but the pair can no longer be copied whole. The prefab must then
  // stay in its folder.
  fs::remove(dir.path() / "assets" / "a.prefab.meta");
  utility()._CheckClassIdConflictEd(SceneBlueprint("Blue_a", false));
  EXPECT_TRUE(fs::exists(dir.path() / "assets" / "a.prefab"));
  EXPECT_TRUE(log->Contains("the prefab and its metadata file stay where they are"));
}

// A scene blueprint on the scene's root holding the libraries given.
std::shared_ptr<bp::BlueScene> GiveSceneBlueprint(const tamrixcore::ScenePtr& scene,
                                                  const value::TablePtr& libraries) {
  // The scene blueprint hangs on the scene's root node as an instance of a script component,
  // stored under the scene instance key. SceneBlueprintOf below looks it up by the same route.
  auto sceneBlueprint = bp::BlueScene::Make();
  std::static_pointer_cast<tamrixcore::ScriptComponent>(
      scene->GetRootNode()->CreateComponent(tamrixcore::CT_BLUEPRINT))
      ->AddInstance(::glimmora::blueprint_defined::SceneInstanceKey,
                    Value(std::static_pointer_cast<value::Table>(sceneBlueprint)));
  sceneBlueprint->SetLibsEd(libraries);
  return sceneBlueprint;
}

std::shared_ptr<bp::BlueScene> SceneBlueprintOf(const tamrixcore::ScenePtr& scene) {
  // Answers null both when the root has no blueprint component and when the instance found there
  // is not a scene blueprint. The component is tested first, so the instance is not asked for
  // without one.
  const auto component =
      scene->GetRootNode()->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT);
  return component ? std::dynamic_pointer_cast<bp::BlueScene>(
                         BlueUtilityEd::GetInsByNode(Value(scene->GetRootNode())).asTable())
                   : nullptr;
}

TEST_F(BlueUtilityEdTest, WithoutASceneBlueprintThePushHoldsNothingAndThePopDoesNothing) {
  // With no scene blueprint to take from, the push logs a message and leaves both held maps empty.
  // The pop that follows then has nothing to hand over and must not create a component.
  utility().PushBlueLibToPrefab();
  EXPECT_TRUE(log->Contains("big scene do NOT has blue scene"));
  EXPECT_FALSE(utility().blueFtnLibMapInEditor);
  EXPECT_FALSE(utility().blueFtnLibMapInGame);
  utility().PopBlueLibFromPrefab();
  EXPECT_FALSE(scenes().EditScene()->GetRootNode()->HaveComponent(tamrixcore::CT_BLUEPRINT));
}

TEST_F(BlueUtilityEdTest, TheLibrariesGoToThePrefabSceneWhichGetsASceneBlueprintByUndoableCommands) {
  // The edit scene and the game scene get separate maps, so the checks below can tell which scene
  // each held map was taken from.
  auto editLibs = value::Table::Make(), gameLibs = value::Table::Make();
  editLibs->rawset(value::Int(4),
                   Value(std::static_pointer_cast<value::Table>(bp::BlueFtnLib::Make("lib", 4))));
  gameLibs->rawset(value::Int(4),
                   Value(std::static_pointer_cast<value::Table>(bp::BlueFtnLib::Make("lib", 4))));
  GiveSceneBlueprint(scenes().EditScene(), editLibs);
  GiveSceneBlueprint(game, gameLibs);
  utility().PushBlueLibToPrefab();
  // The push holds the very tables of the scenes, not copies.
  EXPECT_EQ(utility().blueFtnLibMapInEditor, editLibs);
  EXPECT_EQ(utility().blueFtnLibMapInGame, gameLibs);

  WriteScene("prefab.scene");
  ASSERT_TRUE(scenes().Open("proj:prefab.scene"));
  // Opening a scene changes what EditScene answers, so the pointer is fetched again after the
  // call. The new root has no blueprint component, which forces the pop to make a scene blueprint
  // first.
  const tamrixcore::ScenePtr prefabScene = scenes().EditScene();
  ASSERT_FALSE(prefabScene->GetRootNode()->HaveComponent(tamrixcore::CT_BLUEPRINT));
  utility().PopBlueLibFromPrefab();
  EXPECT_TRUE(log->Contains("----create blueScene/level script!---"));
  EXPECT_TRUE(log->Contains("--blueScene/level script setup done--"));
  const auto made = SceneBlueprintOf(prefabScene);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetLibs(), editLibs) << "the very map";
  // Both held maps are released by a pop that succeeds, even though the game scene had no scene
  // blueprint to receive its own, as the message below says.
  EXPECT_FALSE(utility().blueFtnLibMapInEditor);
  EXPECT_FALSE(utility().blueFtnLibMapInGame);
  EXPECT_TRUE(log->Contains("PopBlueLibFromPrefab: the game scene's root holds no scene blueprint"))
      << "the game copy was made before the edit scene got one";

  // One step back for each of the two commands the pop issued. After both, the component made for
  // the libraries is gone from the root again.
  EXPECT_FALSE(editorscripts::StepHistory(*rt, false).raised);
  EXPECT_FALSE(editorscripts::StepHistory(*rt, false).raised);
  EXPECT_FALSE(prefabScene->GetRootNode()->HaveComponent(tamrixcore::CT_BLUEPRINT)) << "both commands undone";
}

TEST_F(BlueUtilityEdTest, APopOntoASceneBlueprintHoldingLibrariesRaisesAndKeepsTheMap) {
  auto libs = value::Table::Make();
  libs->rawset(value::Int(1), Value(std::static_pointer_cast<value::Table>(bp::BlueFtnLib::Make("lib", 1))));
  GiveSceneBlueprint(scenes().EditScene(), libs);
  // The push takes the map from the edit scene but leaves it there too, so popping back onto the
  // same scene finds libraries already in place and raises.
  utility().PushBlueLibToPrefab();
  std::string error;
  try {
    utility().PopBlueLibFromPrefab();
  } catch (const value::Error& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "BlueScene _libMap not empty");
  // The error comes before the held map is let go, so the libraries are not lost and a pop can be
  // tried again.
  EXPECT_EQ(utility().blueFtnLibMapInEditor, libs);
}

TEST_F(BlueUtilityEdTest, IndexContextFollowsTheKeysOrAnswersNothing) {
  auto inner = value::Table::Make();
  inner->rawset("b", value::Int(7));
  auto target = value::Table::Make();
  target->rawset("a", Value(inner));
  auto keys = [](std::vector<const char*> list) {
    auto t = value::Table::Make();
    for (const char* k : list) t->push(Value(k));
    return Value(t);
  };
  // A missing key list and an empty one mean the same: no step is taken and the target itself is
  // the answer.
  EXPECT_EQ(BlueUtilityEd::IndexContext(Value(target), Value()), Value(target));
  EXPECT_EQ(BlueUtilityEd::IndexContext(Value(target), keys({})), Value(target));
  // The walk goes from the target through "a" to the inner table and through "b" to 7.
  EXPECT_EQ(BlueUtilityEd::IndexContext(Value(target), keys({"a", "b"})), value::Int(7));
  // Storing an empty value removes the key. The answer is then std::nullopt, which differs from
  // finding a value, and the log names both the key that failed and the full list by position.
  inner->rawset("b", Value());
  EXPECT_EQ(BlueUtilityEd::IndexContext(Value(target), keys({"a", "b"})), std::nullopt);
  EXPECT_TRUE(log->Contains("fail to find key :b"));
  EXPECT_TRUE(log->Contains("fail to find full:{1:a,2:b,}"));
}

TEST_F(BlueUtilityEdTest, TheIconColourOfAPinType) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  struct Case {
    const char* name;
    Value type;
    maths::vector4 colour;
  };
  // A typed array takes the colour of its elements, so an array of floats looks like a float,
  // while an array of any type shares the grey of the any type. The none type and a value that is
  // no type at all both get the same lighter grey.
  const Case cases[] = {
      {"exec", Value(c.ExecPinType), {1, 1, 1, 1}},
      {"bool", Value(c.BoolType), {1, 0, 0, 1}},
      {"float", Value(c.FloatType), {0.38f, 1.0f, 0.7f, 1}},
      {"int", Value(c.IntType), {0, 0.5f, 0.3f, 1}},
      {"string", Value(c.StringType), {1.0f, 0.5f, 1.0f, 1}},
      {"file path", Value(c.FilePathType), {0, 0.886f, 1, 1}},
      {"array of floats",
       Value(core::types::pins::MakeArrayType(c.AnyArrayType, Value(c.FloatType))),
       {0.38f, 1.0f, 0.7f, 1}},
      {"any array", Value(c.AnyArrayType), {0.4f, 0.4f, 0.4f, 1}},
      {"any", Value(c.AnyType), {0.4f, 0.4f, 0.4f, 1}},
      {"blueprint class",
       Value(core::types::pins::MakeBlueprintClassType(c.BlueprintType, "Blue_x", "X")),
       {0.5f, 0.5f, 1, 1}},
      {"engine class", bp::NativeTypeValue(tamrixcore::CameraComponent::Type()), {0.5f, 1.0f, 1.0f, 1.0f}},
      {"delegate", Value(c.EventDelegateType), {1, 0, 0, 1}},
      {"vector3", bp::MathsType("vector3"), {1, 1, 0, 1}},
      {"quaternion", bp::MathsType("Quaternion"), {1.0f, 0.64f, 0.28f, 1}},
      {"none", Value(c.NoneType), {0.75f, 0.75f, 0.75f, 1}},
      {"not a type", Value(), {0.75f, 0.75f, 0.75f, 1}},
  };
  rt->Get<bp::BlueSingle>().init();
  for (const Case& k : cases) EXPECT_EQ(BlueUtilityEd::GetIconColor(k.type), k.colour) << k.name;
}

TEST_F(BlueUtilityEdTest, OnlyTheFourCallNodeTypesAreCallNodes) {
  bp->SetClassID(Value("Blue_cls"), Value("Cls"));
  // The class id is set and the blueprint registered under it first, since the call node below
  // names its function by that class id and the function's id.
  Rtti().RegisterClassAddRef(Value(std::static_pointer_cast<value::Table>(bp)), Value());
  const auto member = bp->CreateFunction();
  ASSERT_TRUE(member);
  const auto call =
      bp->CreateCallFtnNode(0, 0,
                            {value::Int(::glimmora::blueprint_defined::FuncType::LOCAL), Value("Blue_cls"),
                             value::Int(member->GetFuncId()), value::Int(4), value::Int(1), value::Int(1)});
  const auto custom = bp->AddBluePrintNode(Value(std::string(bp::kCustomEventNodePath)), 0, 0);
  ASSERT_TRUE(call && custom);
  // A null node is a valid question and is answered with false.
  EXPECT_FALSE(BlueUtilityEd::IsCallNode(nullptr));
  EXPECT_TRUE(BlueUtilityEd::IsCallNode(call.get()));
  EXPECT_FALSE(BlueUtilityEd::IsCallNode(custom.get()));
}

// The uid of a node's pin of a list (execInputs, execOutputs) by position.
value::TablePtr PinOf(const value::TablePtr& list, std::int64_t i) {
  // What comes back is the pin's record, from which callers read the uid or a mark; it is null
  // when the list is null or the place holds no table.
  return list ? list->rawget(i).asTable() : nullptr;
}

TEST_F(BlueUtilityEdTest, TheLoopCheckFindsAFlowThatComesBackAndMarksAFreeOne) {
  // Stands in for the graph during the check: it turns a uid into its record from the uid table,
  // or into an absent value when the uid is unknown.
  auto lookup = [this](std::int64_t uid) {
    auto found = bp->bluePrintAllList.find(uid);
    return found == bp->bluePrintAllList.end() ? Value() : found->second;
  };
  auto labelled = [](const value::TablePtr& pin, const char* label) {
    return pin && pin->rawget(label).truthy();
  };
  // The pins in the order in which the flow meets them: tick's output, a's input, a's output, b's
  // input. The checks below refer to them by index.
  const std::vector<value::TablePtr> path = {
      PinOf(nodes.at("tick")->execOutputs, 1), PinOf(nodes.at("a")->execInputs, 1),
      PinOf(nodes.at("a")->execOutputs, 1), PinOf(nodes.at("b")->execInputs, 1)};
  const auto [ring, at] = BlueUtilityEd::CheckExecRing(*nodes.at("tick"), lookup);
  EXPECT_FALSE(ring);
  EXPECT_TRUE(at.isAbsent());
  // There are two marks. scanLabel is on a pin just while the current walk passes through it;
  // noRingLabel stays behind to record that the flow from there was found free of loops.
  for (const value::TablePtr& pin : path) {
    EXPECT_TRUE(labelled(pin, "noRingLabel"));
    EXPECT_FALSE(labelled(pin, "scanLabel"));
  }
  // The log is emptied so that it holds the second walk alone. That walk meets the mark on tick's
  // output and ends there, so no input is reported at all.
  log->Clear();
  EXPECT_FALSE(BlueUtilityEd::CheckExecRing(*nodes.at("tick"), lookup).first);
  EXPECT_TRUE(log->Contains("[noRingLabel] execOut.." + value::ToText(path[0]->rawget("uid"))));
  EXPECT_FALSE(log->Contains("execInput.."));
  // The marks must go before the graph is changed. With tick's output still marked, the next walk
  // would stop at once and miss the loop that the new link makes.
  BlueUtilityEd::ClearPinExtraLabel(*bp);
  for (const value::TablePtr& pin : path) EXPECT_FALSE(labelled(pin, "noRingLabel"));

  // b's exec output back to a's exec input.
  ASSERT_TRUE(bp->LinkPinToPin(PinOf(nodes.at("b")->execOutputs, 1)->rawget("uid").asInteger().value_or(0),
                               path[1]->rawget("uid").asInteger().value_or(0)));
  // The walk goes from tick into a, on into b, and along the new link to a's input, which it is
  // already passing through. That makes it a loop, and the node answered is the one where the flow
  // came back, a.
  const auto [loop, closes] = BlueUtilityEd::CheckExecRing(*nodes.at("tick"), lookup);
  EXPECT_TRUE(loop);
  EXPECT_EQ(closes.asTable(), std::static_pointer_cast<value::Table>(nodes.at("a")));
  EXPECT_TRUE(log->Contains("Ring!!  execInput.." + value::ToText(path[1]->rawget("uid"))));
  // The passing marks are removed also when a loop is found, so a later check does not mistake an
  // old path for its own.
  for (const value::TablePtr& pin : path)
    EXPECT_FALSE(labelled(pin, "scanLabel")) << "the path's marks are gone";
}

TEST_F(BlueUtilityEdTest, AStrictCompileClearsTheLoopChecksMarks) {
  const value::TablePtr pin = PinOf(nodes.at("tick")->execOutputs, 1);
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict);
    // Set again in each round, so both compiles start from the same marked pin. The plain compile
    // leaves the mark in place and the strict one removes it.
    pin->rawset("noRingLabel", value::Bool(true));
    bp::EditorHooks(*rt).strictMode = strict;
    ASSERT_TRUE(bp->CompileCode());
    EXPECT_EQ(pin->rawget("noRingLabel").truthy(), !strict);
  }
  // The flag sits in the runtime's editor hooks, not in the graph, so it is put back once the loop
  // is done.
  bp::EditorHooks(*rt).strictMode = false;
}

TEST_F(BlueUtilityEdTest, ASceneBlueprintReadWithAPrefabsClassIdTakesTheIdBack) {
  Prefab("assets/a.prefab", Meta("Blue_a"));
  utility().RefreshPrefabBlueprintClass("proj:assets/scene.scene", std::nullopt);
  ASSERT_FALSE(Rtti().GetClassesByIdEd("Blue_a")->IsBlueprintClass());
  auto sceneBlueprint = bp::BlueScene::Make();
  sceneBlueprint->SetClassID(Value("Blue_a"), Value("Level"));
  // The flag has to be set to false in so many words: a blueprint whose flag was never set does
  // not count as a clash.
  sceneBlueprint->SetPrefab(false);
  // Called by hand after the class id and the prefab flag are set, because the clash check depends
  // on both. The call moves the stale prefab away and then registers the scene's class under the
  // freed id, in that order, as the id cannot be declared twice.
  sceneBlueprint->_OnDeserialize();
  EXPECT_FALSE(fs::exists(dir.path() / "assets" / "a.prefab"));
  EXPECT_TRUE(fs::exists(dir.path() / "recycle_bin" / "a.prefab.meta"));
  ASSERT_TRUE(Declared("Blue_a"));
  EXPECT_TRUE(Rtti().GetClassesByIdEd("Blue_a")->IsBlueprintClass()) << "the scene's own class now";
}

}  // namespace
}  // namespace glimmora::editor::blueprint
