/*
 * Checks the copier that gives a target node the script and animation components and the avatar
 * behaviours of a source node. The fixture opens a saved scene with two bare nodes, and the tests
 * fill the source through editor commands, load the copier by its path and drive it by hand:
 * Awake, a flip of tryCopy, then Update, which does the copying. Results are read back from the
 * target's components, the undo history and the collected errors. Copying and setup share one
 * command history, so the setup empties it once the source is filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "editor/assettools/asset_tools_fixture.h"
#include "editor/assettools/copy_vtuber_behavior.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/script_modules.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/script_component.h"
#include "value/class_table.h"

namespace glimmora::editor::assettools {
namespace {

using value::Value;
namespace tc = tamrixcore;

// Adds nothing to its base; the tests only need a class that the behaviour paths can load.
class Plain : public core::OrvelBehavior {};

// Behaviour files of the source: two of the avatar set, one of another name, and two that both hold
// "headdriver".
constexpr const char* kSwitch = "scrs:behavior/test_avatar/animationSwitch";
// Sorts after kSwitch ('t' follows 'a'), which is the order TargetBehaviours gives for the pair.
constexpr const char* kTrack = "scrs:behavior/test_avatar/track_blendshape_behavior";
constexpr const char* kOther = "scrs:behavior/test_avatar/wave_hello";
constexpr const char* kDriverA = "scrs:behavior/test_avatar/headdriver_a";
constexpr const char* kDriverB = "scrs:behavior/test_avatar/headdriver_b";

// Holds the open scene with its source and target nodes, and the helpers that press the copier and
// read the target.
class Copy : public AssetTools {
 protected:
  void SetUp() override {
    AssetTools::SetUp();
    // One class stands behind all five paths, so a copied behaviour can be told from another only
    // by the path it is keyed under. The registration has to come before a command adds one of
    // these paths.
    value::ClassPtr cls = core::DefineBehavior<Plain>(runtime_->Get<value::ClassTable>(), "TestAvatarPart");
    for (const char* path : {kSwitch, kTrack, kOther, kDriverA, kDriverB})
      core::RegisterBehaviorFile(path, [cls] { return Value(std::static_pointer_cast<value::Table>(cls)); });
    ASSERT_TRUE(scenes().Open(WriteScene()));
  }

  // Builds the two nodes in a fresh scene, serializes it and returns the path of the written file.
  // Each node starts with a transform and nothing else, so a script or animation component found
  // later on the target was made by the copier.
  std::string WriteScene() {
    auto& manager = runtime_->Get<engine::SceneManagerExtension>();
    tc::ScenePtr scene = manager.CreateScene("avatar");
    for (const char* name : {"source", "target"}) {
      tc::NodePtr node = scene->CreateNode(tc::CT_NODE);
      node->SetName(name);
      node->CreateComponent(tc::CT_TRANSFORM);
    }
    // The bytes are taken before DeleteEditScene, so the nodes a test later finds come from the
    // file that SetUp opens.
    const Value bytes = runtime_->Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    manager.DeleteEditScene();
    const std::string* text = bytes.asString();
    EXPECT_TRUE(text);
    return Write("avatar.scene", text ? *text : std::string());
  }

  editorscripts::EditScenes& scenes() { return runtime_->Get<editorscripts::EditScenes>(); }
  tc::NodePtr Node(const char* path) {
    return editorscripts::FindContent(*scenes().EditScene(), path).asHandleOf<tc::Node>();
  }
  // Runs one editor command by name and fails the test, with the command's answer as the message,
  // if it raised.
  value::Value Run(const char* command, const value::Values& args) {
    const editorscripts::CommandOutcome outcome =
        editorscripts::RunCommand(*runtime_, editorscripts::CommandClass(*runtime_, command), args);
    EXPECT_FALSE(outcome.raised) << value::ToText(outcome.answer);
    return outcome.answer;
  }
  // The source's script component with the behaviours, in order; the history emptied after.
  void GiveSource(const std::vector<const char*>& paths) {
    Run("create_component_command", {Value("scene/source"), Value("ScriptComponent")});
    for (const char* path : paths)
      Run("add_script_command", {Value("scene/source/ScriptComponent"), Value(path)});
    // Without this the commands that filled the source would stay in the history, and a test could
    // not tell them from the copier's own when it undoes step by step.
    const script::CompileResult clear =
        host().CompileText("=clear", R"lua(require("window.editor.command.command_manager").Clear())lua");
    ASSERT_TRUE(clear.ok());
    host().Run(clear.chunk);
  }
  // With withNodes false both node members stay unset, for tests that set one themselves or read
  // only the member descriptions. A failed load is recorded here and gives null, so callers assert
  // on the result before using it.
  std::shared_ptr<CopyVtuberBehavior> Copier(bool withNodes = true) {
    auto made = std::dynamic_pointer_cast<CopyVtuberBehavior>(core::LoadBehavior(kCopyVtuberPath));
    EXPECT_TRUE(made);
    if (!made) return nullptr;
    if (withNodes) {
      EXPECT_TRUE(
          core::SetScriptValue(Of(made), "copyFromNode", Value(value::NativePtr(Node("scene/source")))));
      EXPECT_TRUE(
          core::SetScriptValue(Of(made), "copyToNode", Value(value::NativePtr(Node("scene/target")))));
    }
    return made;
  }
  static Value Of(const std::shared_ptr<CopyVtuberBehavior>& b) {
    return Value(std::static_pointer_cast<value::Table>(b));
  }
  // Flips the value instead of setting true, because the copier reacts to a change: a second press
  // goes from true to false and still counts.
  static void Press(const std::shared_ptr<CopyVtuberBehavior>& b) {
    core::SetScriptValue(Of(b), "tryCopy", value::Bool(!b->GetTryCopy()));
  }
  // The target's behaviour paths, sorted.
  std::vector<std::string> TargetBehaviours() {
    std::vector<std::string> paths;
    auto scripts = Node("scene/target")->GetComponentAs<tc::ScriptComponent>(tc::CT_SCRIPT);
    // A target with no script component and one with an empty component both give an empty list;
    // TargetHas tells the two apart.
    if (!scripts) return paths;
    for (const auto& [key, instance] : *scripts->Instances()) paths.push_back(value::ToText(key));
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  bool TargetHas(tc::ComponentType type) { return Node("scene/target")->HaveComponent(type); }
  // The false asks for a step back in the history. The result is true only if the step's answer
  // was true, so an empty history does not pass for an undo unnoticed.
  bool Undo() { return editorscripts::StepHistory(*runtime_, false).answer == value::Bool(true); }
};

TEST_F(Copy, TheAvatarSetIsCopiedByPathEachStepUndoable) {
  GiveSource({kOther, kSwitch, kTrack});
  auto copier = Copier();
  ASSERT_TRUE(copier);
  copier->Awake();
  copier->Update(0.03);
  EXPECT_FALSE(TargetHas(tc::CT_SCRIPT)) << "nothing before a press";
  Press(copier);
  EXPECT_FALSE(TargetHas(tc::CT_SCRIPT)) << "the copy waits for the next update";
  copier->Update(0.03);
  EXPECT_TRUE(TargetHas(tc::CT_SCRIPT));
  EXPECT_TRUE(TargetHas(tc::CT_ANIMATION));
  EXPECT_EQ(TargetBehaviours(), (std::vector<std::string>{kSwitch, kTrack}));
  // An update without a new press must leave the two behaviours as they are.
  copier->Update(0.03);
  EXPECT_EQ(TargetBehaviours().size(), 2u);
  // Four commands, undone in reverse order.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(TargetBehaviours(), (std::vector<std::string>{kSwitch}));
  ASSERT_TRUE(Undo());
  // The undo steps show the order in which the copier issued its commands: script component,
  // animation component, kSwitch, kTrack. The component must exist before behaviours can be added
  // to it.
  EXPECT_TRUE(TargetBehaviours().empty());
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(TargetHas(tc::CT_ANIMATION));
  EXPECT_TRUE(TargetHas(tc::CT_SCRIPT));
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(TargetHas(tc::CT_SCRIPT));
}

TEST_F(Copy, EachPressCopiesOnceAndTheStoredValueCopiesNothing) {
  GiveSource({kSwitch});
  auto copier = Copier();
  ASSERT_TRUE(copier);
  // Set before Awake, so the copier wakes with true as its starting value and takes it as already
  // handled. The Press below then moves it to false, and that change is what copies.
  core::SetScriptValue(Of(copier), "tryCopy", value::Bool(true));  // as a scene saved with it on
  copier->Awake();
  copier->Update(0.03);
  EXPECT_FALSE(TargetHas(tc::CT_SCRIPT)) << "opening does not copy";
  Press(copier);
  copier->Update(0.03);
  EXPECT_EQ(TargetBehaviours(), (std::vector<std::string>{kSwitch}));
  // A second press copies again: the editor's commands report what the target holds already.
  errors.clear();
  Press(copier);
  copier->Update(0.03);
  // The second press repeats both commands, and each is refused with one error of its own.
  EXPECT_EQ(ErrorsHolding("has a ScriptComponent already"), 1);
  EXPECT_EQ(ErrorsHolding("holds " + std::string(kSwitch) + " already"), 1);
}

TEST_F(Copy, OnlyTheFirstPathOfANameIsCopiedAndOthersNever) {
  GiveSource({kDriverA, kOther, kDriverB});
  auto copier = Copier();
  ASSERT_TRUE(copier);
  copier->Awake();
  Press(copier);
  copier->Update(0.03);
  const std::vector<std::string> copied = TargetBehaviours();
  // Asserted, not expected, because the next check indexes the first entry.
  ASSERT_EQ(copied.size(), 1u);
  // Either driver passes: which of the two is met first is left open, only that the second one is
  // dropped.
  EXPECT_TRUE(copied[0] == kDriverA || copied[0] == kDriverB) << copied[0];
}

TEST_F(Copy, WithANodeUnsetTheChangeIsHandledAndNothingMade) {
  GiveSource({kSwitch});
  auto copier = Copier(false);
  ASSERT_TRUE(copier);
  // Only the target is given, so the source is the node left unset.
  core::SetScriptValue(Of(copier), "copyToNode", Value(value::NativePtr(Node("scene/target"))));
  copier->Awake();
  Press(copier);
  copier->Update(0.03);
  EXPECT_FALSE(TargetHas(tc::CT_SCRIPT));
  // copyFinished holds the last tryCopy value that was dealt with; while the two are equal, an
  // update has nothing to do.
  EXPECT_EQ(copier->copyFinished, copier->GetTryCopy()) << "the change is marked handled";
  // Setting the source afterwards does not bring the old press back.
  core::SetScriptValue(Of(copier), "copyFromNode", Value(value::NativePtr(Node("scene/source"))));
  copier->Update(0.03);
  EXPECT_FALSE(TargetHas(tc::CT_SCRIPT));
}

// GiveSource is not called, so the source carries no script component and there are no paths to
// copy.
TEST_F(Copy, ASourceWithoutScriptsGetsTheTwoComponentsOnly) {
  auto copier = Copier();
  ASSERT_TRUE(copier);
  copier->Awake();
  Press(copier);
  copier->Update(0.03);
  EXPECT_TRUE(TargetHas(tc::CT_SCRIPT));
  EXPECT_TRUE(TargetHas(tc::CT_ANIMATION));
  EXPECT_TRUE(TargetBehaviours().empty());
}

TEST_F(Copy, TheMembersAreStoredInOrderWithTheButtonDescription) {
  auto copier = Copier(false);
  ASSERT_TRUE(copier);
  const value::Table* members = copier->get("__members").tablePointer();
  ASSERT_TRUE(members);
  std::vector<std::string> names;
  // The member list is a script table counted from 1, so the loop runs from 1 to its length
  // inclusive.
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(value::ToText(members->at(i)));
  EXPECT_EQ(names, (std::vector<std::string>{"copyFromNode", "copyToNode", "tryCopy"}));
  const Value button = core::GetTypeInfomation(Of(copier), "tryCopy");
  const Value info = core::CallMethod(button, "GetImageButtonInfo").front();
  // The checks below go through tablePointer, so a result that is no table has to stop the test
  // here.
  ASSERT_TRUE(info.isTable());
  EXPECT_EQ(info.tablePointer()->get("textName"), Value("copy"));
  EXPECT_EQ(info.tablePointer()->get("icon"), Value("comm:documents/icons/play.png"));
  EXPECT_EQ(info.tablePointer()->get("tip"), Value("copy"));
  EXPECT_EQ(info.tablePointer()->get("sameline"), value::Bool(false));
  EXPECT_TRUE(core::isMemberTypeReference(Of(copier), "copyFromNode"));
  EXPECT_TRUE(core::isMemberTypeReference(Of(copier), "copyToNode"));
}

}  // namespace
}  // namespace glimmora::editor::assettools
