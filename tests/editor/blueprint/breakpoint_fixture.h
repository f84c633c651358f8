#pragma once
// An editor-mode runtime of its own with the editor's blueprint tools, over a scene file it writes
// (the root, a node "cube" and a node "lamp") opened as the edit scene. The game scene's "cube" hosts
// a blueprint whose tick runs the chain tick -> trace "a" -> trace "b"; its "lamp" holds a script that
// records the steps of the scene's Update and AfterRender. Frame() is one editor frame of the game
// scene through the breakpoint controller and the editor host's two slots.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_defined/bluedefined.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editor/blueprint/blue_debug.h"
#include "editor/blueprint/blue_utility_ed.h"
#include "editor/blueprint/install.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/editor_host.h"
#include "engine/scene/scene_manager_extension.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::editor::blueprint {

namespace bpt = ::glimmora::blueprint::testing;

class BreakpointTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 30.0;

  void SetUp() override {
    rt->Install(core::kLibrary);
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    rt->Install(kLibrary);
    log.emplace();
    rt->Get<corelib::IFileSystem>().SetRoot("proj:", dir.path().string());
    bpt::RegisterTraceNode(*rt);
    WriteScene("cube.scene");
    ASSERT_TRUE(scenes().Open("proj:cube.scene"));
    game = scenes().GameScene();
    ASSERT_TRUE(game);
    gameCube = editorscripts::FindContent(*game, "scene/cube").asHandleOf<tamrixcore::Node>();
    editCube = editorscripts::FindContent(*scenes().EditScene(), "scene/cube").asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(gameCube && editCube);
    HostGraph();
    RecordSteps();
  }

  void TearDown() override {
    // A pause still held is let go so that its context ends with the frame.
    if (debug().isYield()) debug().DebugReset();
    host().RunSlot(editorscripts::EditorHost::kSceneUpdate);
    if (bp && bp->isrunning) bp->Stop();
  }

  void WriteScene(const std::string& name) {
    auto& manager = rt->Get<engine::SceneManagerExtension>();
    tamrixcore::ScenePtr scene = manager.CreateScene("cube");
    for (const char* node : {"cube", "lamp"}) {
      tamrixcore::NodePtr made = scene->CreateNode(tamrixcore::CT_NODE);
      made->SetName(node);
      made->CreateComponent(tamrixcore::CT_TRANSFORM);
    }
    const value::Value bytes = rt->Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
    manager.DeleteEditScene();
    ASSERT_TRUE(bytes.asString());
    dir.Write(name, *bytes.asString());
  }

  // The blueprint on the game scene's cube: tick -> a -> b, compiled and running.
  void HostGraph() {
    bp = ::glimmora::blueprint::BluePrint::Make();
    bp->rawset("Node", value::Value(gameCube));
    bpt::GraphDescription d;
    d.nodes.push_back({"tick", "bluecore.bluenodes.event.tick"});
    d.nodes.push_back({"a", bpt::kTracePath, {{1, value::Value("a")}}});
    d.nodes.push_back({"b", bpt::kTracePath, {{1, value::Value("b")}}});
    d.links = {bpt::Exec("tick", 1, "a"), bpt::Exec("a", 1, "b")};
    nodes = bpt::BuildGraph(*bp, d);
    bp->Awake();
    ASSERT_TRUE(bp->CompileCode());
    bp->Run();
    std::static_pointer_cast<tamrixcore::ScriptComponent>(gameCube->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(::glimmora::blueprint_defined::BlueprintInstanceKey, value::Value(bp));
  }

  // A script on the lamp that keeps the steps its Update and AfterRender are given.
  void RecordSteps() {
    auto script = value::Table::Make();
    auto keep = [](std::vector<double>& into) {
      return value::Value(value::MakeFunction("keep", [&into](const value::Values& args) {
        if (args.size() > 1) into.push_back(args[1].asNumber().value_or(-1));
        return value::Values{};
      }));
    };
    script->rawset("Update", keep(updateSteps));
    script->rawset("AfterRender", keep(afterRenderSteps));
    tamrixcore::NodePtr lamp = editorscripts::FindContent(*game, "scene/lamp").asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(lamp);
    std::static_pointer_cast<tamrixcore::ScriptComponent>(lamp->CreateComponent(tamrixcore::CT_SCRIPT))
        ->AddInstance("test:steps.lua", value::Value(script));
  }

  // One editor frame of the game scene.
  void Frame(double step = kStep) {
    ASSERT_TRUE(debug().Update(game, step));
    host().RunSlot(editorscripts::EditorHost::kSceneUpdate);
    ASSERT_TRUE(debug().AfterRender(game, step));
    host().RunSlot(editorscripts::EditorHost::kAfterRender);
  }

  std::vector<std::string> Traces() { return bpt::TakeTraceLines(*log); }
  static std::string Trace(const std::string& tag) { return bpt::TraceLine(tag, "nil"); }

  // Runs a script and answers its results (none after an error).
  value::Values Run(const std::string& text) {
    const script::CompileResult compiled = rt->Get<script::ScriptHost>().CompileText("=test", text);
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    if (!compiled.ok()) return {};
    const auto fn = rt->Get<script::ScriptHost>().Run(compiled.chunk);
    return fn ? value::Values{*fn} : value::Values{};
  }

  editorscripts::EditScenes& scenes() { return rt->Get<editorscripts::EditScenes>(); }
  editorscripts::EditorHost& host() { return rt->Get<editorscripts::EditorHost>(); }
  BlueDebug& debug() { return rt->Get<BlueDebug>(); }
  BlueUtilityEd& utility() { return rt->Get<BlueUtilityEd>(); }
  std::int64_t Uid(const std::string& key) { return nodes.at(key)->uid; }

  runtime::Runtime* const rt = &runtime::Current();
  std::optional<corelib::LogCapture> log;  // once the runtime has its log
  testing::TempDir dir;
  tamrixcore::ScenePtr game;
  tamrixcore::NodePtr gameCube, editCube;
  std::shared_ptr<::glimmora::blueprint::BluePrint> bp;
  bpt::BuiltNodes nodes;
  std::vector<double> updateSteps, afterRenderSteps;
};

}  // namespace glimmora::editor::blueprint
