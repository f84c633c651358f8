/*
 * Runs Lua chunks against the editor's command scripts and checks the outcome from C++, by content
 * lookups, by history counts and by comparing the edit scene's whole bundle before and after. A
 * test usually builds a command in Lua, hands it to the manager's DoIt, then steps through Undo
 * and Redo in later chunks. That works because the manager module keeps its history between chunks
 * of one test. The first fixture covers the manager, the base command and component creation; the
 * second adds a behaviour class and a ScriptComponent for the commands that work on scripts.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "editor_scene_fixture.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/script_modules.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/test_class.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::editorscripts {
namespace {

using CommandScripts = EditorScene;

// Lua locals end with their chunk, so this text is put in front of each chunk that uses them. The
// history survives all the same, since require hands back the module already loaded.
constexpr const char* kRequire = R"lua(
  local manager = require("window.editor.command.command_manager")
  local create = require("window.editor.command.commands.create_component_command")
)lua";

TEST_F(CommandScripts, DoUndoAndRedoRestoreTheScenesBundleExactly) {
  // The reference state for the undo checks below. It must not be empty, or two failed
  // serialisations would compare as equal and the test would prove nothing.
  const std::string opened = Bundle();
  ASSERT_FALSE(opened.empty());
  const value::Value made = Run(std::string(kRequire) + R"lua(
    local light = manager.DoIt(create("scene/lamp", "LightComponent"))
    return light)lua");
  ASSERT_TRUE(made.asHandleOf<tamrixcore::LightComponent>()) << "DoIt answers the command's result";
  EXPECT_EQ(FindContent(*scenes().EditScene(), "scene/lamp/LightComponent").asHandle(), made.asHandle());
  EXPECT_TRUE(scenes().Changed());
  // Taken after DoIt so that the redo can be held against it. The bundle includes static ids, so a
  // redo that made a new light under a fresh id would differ here.
  const std::string done = Bundle();
  EXPECT_NE(done, opened);

  EXPECT_EQ(Run(std::string(kRequire) + "return manager.Undo()"), value::Bool(true));
  // Compared inside EXPECT_TRUE, which prints just the expression on failure, where EXPECT_EQ
  // would print both bundles in full.
  EXPECT_TRUE(Bundle() == opened) << "the undo gives the opened scene's bundle back";
  EXPECT_TRUE(FindContent(*scenes().EditScene(), "scene/lamp/LightComponent").isAbsent());

  EXPECT_EQ(Run(std::string(kRequire) + "return manager.Redo()"), value::Bool(true));
  EXPECT_TRUE(Bundle() == done) << "the redo makes the same component again, its static id too";
  // With one command recorded the first Undo answers true, so Lua goes on to the second, which
  // answers false. A first Undo that failed would give false as well; the bundle check after this
  // one tells the two apart.
  EXPECT_EQ(Run(std::string(kRequire) + "return manager.Undo() and manager.Undo()"), value::Bool(false))
      << "one command on the history";
  EXPECT_TRUE(Bundle() == opened);
}

TEST_F(CommandScripts, ANewCommandDropsWhatCouldBeRedone) {
  // Packs three counts into one number. After the undo one command can be redone, so before is 1;
  // the second DoIt empties the redo list and leaves one command to undo: 1 * 100 + 0 * 10 + 1 =
  // 101.
  const value::Value counts = Run(std::string(kRequire) + R"lua(
    manager.DoIt(create("scene/lamp", "LightComponent"))
    manager.Undo()
    local before = manager.RedoCount()
    manager.DoIt(create("scene/cube", "LightComponent"))
    return before * 100 + manager.RedoCount() * 10 + manager.UndoCount())lua");
  EXPECT_EQ(counts, value::Int(101));
  EXPECT_TRUE(FindContent(*scenes().EditScene(), "scene/cube/LightComponent").asHandle());
  EXPECT_TRUE(FindContent(*scenes().EditScene(), "scene/lamp/LightComponent").isAbsent());
}

// One command that DoIt must turn down. The build text is pasted behind "local cmd = ", so it has
// to be a single Lua expression.
struct RefusedCase {
  const char* what;
  const char* build;  // the command, built in the script
  const char* error;  // part of the error that reaches the caller; null: answers false
};

TEST_F(CommandScripts, ACommandThatRaisesOrFailsLeavesTheHistoryAsItWas) {
  // Gives the history one entry and the lamp its light. The expected undo count of 1 and the case
  // of a component the node already has both rest on this.
  Run(std::string(kRequire) + R"lua(manager.DoIt(create("scene/lamp", "LightComponent")))lua");
  const std::string before = Bundle();
  // The last case wraps its statements in a function called on the spot, which makes them one
  // expression. Its error is raised with level 0, so Lua adds no position to the message.
  const RefusedCase cases[] = {
      {"a node that is not there", R"lua(create("scene/nothing", "LightComponent"))lua",
       "no node under 'scene/nothing'"},
      {"a component path for a node", R"lua(create("scene/lamp/LightComponent", "CameraComponent"))lua",
       "no node"},
      {"a class that is no component", R"lua(create("scene/cube", "NoSuchComponent"))lua",
       "is not a component class"},
      {"a component the node has", R"lua(create("scene/lamp", "LightComponent"))lua", nullptr},
      {"a script command that raises", R"lua((function()
          local base = require("window.editor.command.command")
          local bad = base.extend("raising_command")
          function bad:DoIt() error("refused on purpose", 0) end
          return bad()
        end)())lua",
       "refused on purpose"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The command is built outside pcall, so ok and result speak for DoIt alone and not for the
    // constructor. The counts are read in the same chunk, right after the attempt.
    const value::Value answer = Run(std::string(kRequire) + "local cmd = " + c.build + R"lua(
      local ok, result = pcall(manager.DoIt, cmd)
      return {ok = ok, result = result, undo = manager.UndoCount(), redo = manager.RedoCount()})lua");
    const value::Table* t = answer.tablePointer();
    ASSERT_TRUE(t);
    if (c.error) {
      EXPECT_EQ(t->get("ok"), value::Bool(false));
      // Kept in a named value because asString gives a pointer, which is still read in the lines
      // below.
      const value::Value result = t->get("result");
      const std::string* message = result.asString();
      ASSERT_TRUE(message);
      EXPECT_NE(message->find(c.error), std::string::npos) << *message;
    } else {
      EXPECT_EQ(t->get("ok"), value::Bool(true));
      EXPECT_EQ(t->get("result"), value::Bool(false));
    }
    EXPECT_EQ(t->get("undo"), value::Int(1)) << "nothing recorded";
    EXPECT_TRUE(Bundle() == before);
  }
}

// The manager's history as scripts reach it: called with a dot or a colon, refusing what is no
// command, and passing on what a command's DoIt, Undo or Redo raises with the history left as it was.
TEST_F(CommandScripts, TheManagerRefusesNonCommandsAndPassesOnWhatUndoAndRedoRaise) {
  // One command plays both failures: its DoIt raises from the second run on, which is what Redo
  // calls, and its Undo raises until undoable is set. Each count puts the undo list in the tens
  // and the redo list in the units: 10 after DoIt, still 10 after the failed undo, 1 after the
  // good undo, still 1 after the failed redo, 0 after Clear.
  const value::Value answer = Run(std::string(kRequire) + R"lua(
    local base = require("window.editor.command.command")
    local flaky = base.extend("flaky_command")
    function flaky:DoIt()
      if self.done then error("no second time", 0) end
      self.done = true
      return "first"
    end
    function flaky:Undo() if not self.undoable then error("cannot take it back", 0) end end
    local out = {}
    local cmd = flaky()
    out.first = manager:DoIt(cmd)
    out.counts = manager.UndoCount() * 10 + manager:RedoCount()
    out.undoOk, out.undoWhy = pcall(manager.Undo)
    out.afterUndo = manager.UndoCount() * 10 + manager.RedoCount()
    cmd.undoable = true
    out.undone = manager:Undo()
    out.redoOk, out.redoWhy = pcall(manager.Redo)
    out.afterRedo = manager.UndoCount() * 10 + manager.RedoCount()
    out.numberOk, out.numberWhy = pcall(manager.DoIt, 7)
    out.tableOk, out.tableWhy = pcall(manager.DoIt, {})
    manager.Clear()
    out.cleared = manager.UndoCount() * 10 + manager.RedoCount()
    out.nothing = manager.Undo() or manager.Redo()
    return out)lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("first"), value::Value("first"));
  EXPECT_EQ(t->get("counts"), value::Int(10));
  EXPECT_EQ(t->get("undoOk"), value::Bool(false));
  EXPECT_EQ(t->get("undoWhy"), value::Value("cannot take it back"));
  EXPECT_EQ(t->get("afterUndo"), value::Int(10)) << "a failed undo keeps the command on the undo list";
  EXPECT_EQ(t->get("undone"), value::Bool(true));
  EXPECT_EQ(t->get("redoOk"), value::Bool(false));
  EXPECT_EQ(t->get("redoWhy"), value::Value("no second time"));
  EXPECT_EQ(t->get("afterRedo"), value::Int(1)) << "a failed redo keeps it on the redo list";
  // A number and a plain table must get the same message. It is searched for inside the text, so a
  // position in front of it does no harm.
  for (const char* why : {"numberWhy", "tableWhy"}) {
    const value::Value text = t->get(why);
    ASSERT_TRUE(text.asString()) << why;
    EXPECT_NE(text.asString()->find("command_manager.DoIt needs a command"), std::string::npos)
        << *text.asString();
  }
  EXPECT_EQ(t->get("cleared"), value::Int(0));
  // On the cleared history Undo answers false, so Lua goes on to Redo and the expression takes its
  // answer, false too.
  EXPECT_EQ(t->get("nothing"), value::Bool(false));
}

TEST_F(CommandScripts, ExtendMakesRegisteredClassesWhoseConstructorRunsTheBaseFirst) {
  // The command calls extend with a colon here and with a dot in the other tests; both forms have
  // to work. DoIt keeps the old name in self.before for Undo, and Undo must look under "scene/"
  // plus the new name, because the rename has changed the node's path from scene/lamp to
  // scene/sun.
  const value::Value answer = Run(R"lua(
    local command = require("window.editor.command.command")
    local manager = require("window.editor.command.command_manager")
    local rename = command:extend("rename_node_command")
    function rename:ctor(path, name)
      self.sceneAtCtor = self.sceneId   -- set by the base's new already
      self.path, self.name = path, name
    end
    function rename:DoIt()
      self:BeginCmd()
      local node = self:GetContent(self.path)
      self.before = node:GetName()
      node:SetName(self.name)
      self:EndCmd()
      return self.before
    end
    function rename:Undo()
      self:BeginCmd()
      self:GetContent("scene/" .. self.name):SetName(self.before)
      self:EndCmd()
    end
    local cmd = rename("scene/lamp", "sun")
    local answer = manager:DoIt(cmd)
    return {answer = answer, scene = cmd.sceneAtCtor, renamed = cmd:GetContent("scene/sun") ~= nil})lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("answer"), value::Value("lamp"));
  // The constructor never calls the base itself, yet sceneId is already set when it runs, and it
  // names the edit scene by default.
  EXPECT_EQ(t->get("scene"), value::Value(scenes().EditScene()->GetStaticID()));
  EXPECT_EQ(t->get("renamed"), value::Bool(true));
  EXPECT_TRUE(CommandClass(*runtime_, "rename_node_command").tablePointer()) << "registered by name";
  // A command that lives in its own module is found under the module's full path, whereas the one
  // made inside the chunk above is found under the bare name given to extend.
  EXPECT_TRUE(
      CommandClass(*runtime_, "window.editor.command.commands.create_component_command").tablePointer());
  EXPECT_TRUE(CommandClass(*runtime_, "no_such_command").isAbsent());
  // A new chunk with its own require still reaches the rename made above, and undoing it brings
  // the path scene/lamp back.
  EXPECT_EQ(Run("return require('window.editor.command.command_manager').Undo()"), value::Bool(true));
  EXPECT_TRUE(FindContent(*scenes().EditScene(), "scene/lamp").asHandle());
}

TEST_F(CommandScripts, SetSceneIdPicksTheSceneGetContentSearches) {
  Run(std::string(kRequire) + R"lua(manager.DoIt(create("scene/lamp", "LightComponent")))lua");
  // The static id is read from the edit scene now and used at the end to look in the game scene,
  // since a copied component keeps its id.
  const std::string editLight =
      FindContent(*scenes().EditScene(), "scene/lamp/LightComponent").asHandle()->GetStaticID();
  // This command is never given to the manager; GetContent works on a command by itself. The cube
  // is looked up in the game scene too, so that the missing light can't be put down to a search
  // that finds nothing there.
  const value::Value answer = Run(R"lua(
    local command = require("window.editor.command.command")
    local editsystem = require("editsystem")
    local cmd = command.extend("looking_command")()
    local inEdit = cmd:GetContent("scene/lamp/LightComponent")
    cmd:SetSceneID(editsystem.GetGameScene():GetStaticID())
    return {edit = inEdit ~= nil, game = cmd:GetContent("scene/lamp/LightComponent") ~= nil,
            cube = cmd:GetContent("scene/cube") ~= nil})lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("edit"), value::Bool(true));
  EXPECT_EQ(t->get("game"), value::Bool(false)) << "the game copy was made before the command";
  EXPECT_EQ(t->get("cube"), value::Bool(true));
  scenes().SetPlay(true);
  EXPECT_TRUE(FindContent(*scenes().GameScene(), editLight).asHandle()) << "a fresh copy at each play";
}

}  // namespace
}  // namespace glimmora::editorscripts

namespace glimmora::editorscripts {
namespace {

// A behaviour file "comm:script/editortest/Lamp" whose class has a member "brightness" set through the
// type system, a member "locked" whose setter raises, and a record "settings" with a plain field.
class ScriptCommands : public EditorScene {
 protected:
  // The base set-up must come first, as it provides the scene and the runtime used below. The
  // component is created through the manager, so each test here starts with one command already on
  // the history.
  void SetUp() override {
    EditorScene::SetUp();
    const core::types::ScriptTypeCatalogue& types = core::types::ScriptTypes();
    value::ClassPtr lamp =
        core::DefineBehavior<core::OrvelBehavior>(glimmora::testing::Classes(), "EditorTestLamp");
    core::MemberRegister(lamp, "brightness",
                         value::Value(core::Construct(types.FloatType, {value::Num(0), value::Num(10)})));
    // Stands in the fourth place of the FloatType arguments, where the setter goes; the absent
    // value before it fills the third place. Whatever is written to "locked" ends in this error.
    const value::Value raising(value::MakeFunction("set", [](const value::Values&) -> value::Values {
      throw value::Error("locked is fixed after set-up");
    }));
    core::MemberRegister(lamp, "locked",
                         value::Value(core::Construct(
                             types.FloatType, {value::Num(0), value::Num(1), value::Value(), raising})));
    // The lambda holds its own copy of the class pointer and answers with that same class each
    // time the file is asked for.
    core::RegisterBehaviorFile(kLamp, [lamp] { return value::Value(lamp); });
    Run(R"lua(
      local manager = require("window.editor.command.command_manager")
      local create = require("window.editor.command.commands.create_component_command")
      manager.DoIt(create("scene/lamp", "ScriptComponent")))lua");
    // A fatal failure in SetUp makes gtest skip the test body, which matters because Component()
    // dereferences the lookup without a check.
    ASSERT_TRUE(FindContent(*scenes().EditScene(), "scene/lamp/ScriptComponent").asHandle());
  }
  static constexpr const char* kLamp = "comm:script/editortest/Lamp";
  // Looks the component up afresh at each call instead of keeping a reference. Call it only while
  // the component is on the lamp, since an absent one would be dereferenced as null.
  tamrixcore::ScriptComponent& Component() {
    return *FindContent(*scenes().EditScene(), "scene/lamp/ScriptComponent")
                .asHandleOf<tamrixcore::ScriptComponent>();
  }
};

constexpr const char* kScriptRequire = R"lua(
  local manager = require("window.editor.command.command_manager")
  local add = require("window.editor.command.commands.scriptcomponent.add_script_command")
  local set = require("window.editor.command.commands.scriptcomponent.set_script_value_by_keys_command")
)lua";

TEST_F(ScriptCommands, AddScriptAddsTheBehaviourAndUndoTakesItOff) {
  // The second add names the same file and is refused, so the history holds two commands: the
  // component from SetUp and the first add.
  const value::Value answer = Run(std::string(kScriptRequire) + R"lua(
    local instance = manager.DoIt(add("scene/lamp/ScriptComponent", "comm:script/editortest/Lamp"))
    local again = manager.DoIt(add("scene/lamp/ScriptComponent", "comm:script/editortest/Lamp"))
    return {instance = instance, again = again, undo = manager.UndoCount()})lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  // Needed before the pointers are compared, as two null pointers would count as the same
  // instance.
  ASSERT_TRUE(t->get("instance").tablePointer());
  EXPECT_EQ(Component().GetScript(kLamp).tablePointer(), t->get("instance").tablePointer());
  EXPECT_EQ(t->get("again"), value::Bool(false)) << "a second copy of the same file is refused";
  EXPECT_EQ(t->get("undo"), value::Int(2)) << "the component and the behaviour";
  Run(std::string(kScriptRequire) + "manager.Undo()");
  EXPECT_TRUE(Component().GetScript(kLamp).isAbsent());
  Run(std::string(kScriptRequire) + "manager.Redo()");
  EXPECT_TRUE(Component().GetScript(kLamp).tablePointer());
}

// A command call in pieces: script, keys and value are Lua source pasted into the chunk, so texts
// carry their own inner quotes.
struct SetCase {
  const char* what;
  const char* script;  // the script path or the type name
  const char* keys;
  const char* value;
  value::Value answer;  // what DoIt answers (absent: it raises)
};

TEST_F(ScriptCommands, SetScriptValueByKeysSetsThroughTheMembersAndUndoesToTheOldValue) {
  // Start values for the undo checks: brightness 2 and tint "warm". They are set directly on the
  // instance, so they add nothing to the history.
  Run(std::string(kScriptRequire) + R"lua(
    local lamp = manager.DoIt(add("scene/lamp/ScriptComponent", "comm:script/editortest/Lamp"))
    lamp.brightness = 2
    lamp.settings = {tint = "warm"}
  )lua");
  // Holds the instance for the whole test, because lamp below is a reference into its table.
  const value::Value instance = Component().GetScript(kLamp);
  const value::Table& lamp = *instance.tablePointer();
  // The cases run in order on one instance, each starting from what the last left: brightness goes
  // 2, 7.5, 3 and tint goes "warm", "cold". A setter that raises is answered with false, while an
  // unknown instance or key makes DoIt itself raise.
  const SetCase cases[] = {
      {"by script path", "'comm:script/editortest/Lamp'", "{'brightness'}", "7.5", value::Bool(true)},
      {"by type name, one key", "'EditorTestLamp'", "'brightness'", "3", value::Bool(true)},
      {"through a record", "'EditorTestLamp'", "{'settings', 'tint'}", "'cold'", value::Bool(true)},
      {"a member whose setter raises", "'EditorTestLamp'", "{'locked'}", "1", value::Bool(false)},
      {"no such instance", "'Nothing'", "{'brightness'}", "1", value::Value()},
      {"nothing under a key", "'EditorTestLamp'", "{'missing', 'x'}", "1", value::Value()},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both values are read before each command, so the undo check also shows that setting one
    // leaves the other alone.
    const value::Value before = lamp.get("brightness");
    const value::Value tint = lamp.get("settings").tablePointer()->get("tint");
    const value::Value answer =
        Run(std::string(kScriptRequire) + "local cmd = set('scene/lamp/ScriptComponent', " + c.script + ", " +
            c.keys + ", " + c.value + R"lua()
      local count = manager.UndoCount()
      local ok, result = pcall(manager.DoIt, cmd)
      return {ok = ok, result = result, recorded = manager.UndoCount() - count})lua");
    const value::Table* t = answer.tablePointer();
    ASSERT_TRUE(t);
    if (c.answer.isAbsent()) {
      EXPECT_EQ(t->get("ok"), value::Bool(false));
      EXPECT_EQ(t->get("recorded"), value::Int(0));
      continue;
    }
    EXPECT_EQ(t->get("result"), c.answer);
    EXPECT_EQ(t->get("recorded"), value::Int(c.answer.truthy() ? 1 : 0));
    // A refused set recorded nothing, so an Undo here would take back an earlier command instead.
    if (!c.answer.truthy()) continue;
    Run(std::string(kScriptRequire) + "manager.Undo()");
    EXPECT_EQ(lamp.get("brightness"), before) << "the undo puts the old value back";
    EXPECT_EQ(lamp.get("settings").tablePointer()->get("tint"), tint);
    // Puts the new value in place again for the next case and for the final checks after the loop.
    Run(std::string(kScriptRequire) + "manager.Redo()");
  }
  EXPECT_EQ(lamp.get("brightness"), value::Int(3));
  EXPECT_EQ(lamp.get("settings").tablePointer()->get("tint"), value::Value("cold"));
}

}  // namespace
}  // namespace glimmora::editorscripts
