// A link and its unlink, 500 times (1,000 edits), through the edit wrapper and the editor's command
// manager beside the same graph operations called directly on the same blueprint, in one run, in an
// editor-mode runtime with the editor's scripts and blueprint tools. The command history is cleared
// after every pass, so both sides edit the same graph from the same state.
//
//   build/release/bench/glimmora_blueprint_edit_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "core/object_model.h"
#include "editor/blueprint/blue_wrap.h"
#include "editor/blueprint/install.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/install.h"
#include "editorscripts/script_modules.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/table.h"

namespace glimmora {
namespace {

namespace bd = blueprint_defined;
using value::Value;

// One pass is 500 links and 500 unlinks, counted as 2 * 500 = 1,000 items.
constexpr int kPairs = 500;
// The path by which the commands and the wrapper find the component. Its middle part is the node
// name that OpenBox sets, so the two must agree.
constexpr const char* kComponent = "scene/box/BlueprintComponent";

// Sets up one blueprint with two add nodes and offers two ways to it: the graph itself, and a
// wrapper that reaches it by the component's path. Both edit the same object, so their times
// compare.
struct EditBench {
  EditBench() {
    runtime->Install(core::kLibrary);
    core::HostFlags flags;
    // The editor flag goes on before the editor's scripts and blueprint libraries are installed,
    // so they are installed in the editor mode.
    flags.editor = true;
    core::SetFlags(flags);
    runtime->Install(editorscripts::kLibrary);
    runtime->Install(blueprint_nodes::kLibrary);
    runtime->Install(editor::blueprint::kLibrary);
    // Log lines are dropped, so writing them out doesn't add to the measured time.
    runtime->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    // The order matters from here: the scene must be open before a command can address
    // "scene/box", and the component must exist before the blueprint class is added to it.
    OpenBox();
    Command("create_component_command", {Value("scene/box"), Value("BlueprintComponent")});
    Command("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)});
    auto component =
        editorscripts::FindContent(*runtime->Get<editorscripts::EditScenes>().EditScene(), kComponent)
            .asHandleOf<tamrixcore::BlueprintComponent>();
    // The blueprint that the command created, taken out of the component, so that the direct
    // benchmark can call it without a command.
    graph = std::dynamic_pointer_cast<blueprint::BluePrint>(
        component->GetScript(bd::BlueprintInstanceKey).asTable());
    wrap = Value(editor::blueprint::MakeBlueWrap(*runtime, Value(kComponent), Value("main")));
    const auto a = graph->AddBluePrintNode(Value("bluecore.math.add"), 0, 0);
    const auto b = graph->AddBluePrintNode(Value("bluecore.math.add"), 100, 0);
    // The link under test runs from the first output of a to the first input of b. The uids are
    // read once here, so the timed loops don't search for pins.
    out = blueprint::IntField(*a->outputs->rawget(1).asTable(), "uid");
    in = blueprint::IntField(*b->inputs->rawget(1).asTable(), "uid");
    // The chunk only returns the command manager's Clear function. It is compiled and run once
    // here, and the timed loops then call the function it gave.
    const script::CompileResult clear = runtime->Get<script::ScriptHost>().CompileText(
        "=bench", "return require('window.editor.command.command_manager').Clear");
    clearHistory = runtime->Get<script::ScriptHost>().Run(clear.chunk).value_or(Value());
  }
  // Takes away the folder with the scene file that OpenBox wrote.
  ~EditBench() { std::filesystem::remove_all(folder); }

  // An edit scene of one node "box", through a scene file as the editor opens it.
  void OpenBox() {
    // The scene made here serves only to produce the file's bytes: it is serialized, then deleted,
    // and the scene that the benchmarks edit is the one opened from the file.
    auto& manager = runtime->Get<engine::SceneManagerExtension>();
    tamrixcore::ScenePtr scene = manager.CreateScene("box");
    tamrixcore::NodePtr box = scene->CreateNode(tamrixcore::CT_NODE);
    box->SetName("box");
    box->CreateComponent(tamrixcore::CT_TRANSFORM);
    const Value bytes = runtime->Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    manager.DeleteEditScene();
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "box.scene").string();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Open reads it; a named stream could still hold bytes in its buffer.
    std::ofstream(file, std::ios::binary) << *bytes.asString();
    runtime->Get<editorscripts::EditScenes>().Open(file);
  }
  // Looks the command class up by name and runs it. That is fine for the setup; the timed command
  // loop looks its classes up beforehand instead.
  void Command(const char* name, const value::Values& args) {
    editorscripts::RunCommand(*runtime, editorscripts::CommandClass(*runtime, name), args);
  }

  // The process id in the name keeps two runs at the same time from sharing a folder and deleting
  // each other's scene file.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("glimmora_blueprint_edit_bench_" + std::to_string(::getpid()));
  runtime::OwnedRuntime runtime;
  std::shared_ptr<blueprint::BluePrint> graph;
  Value wrap, clearHistory;
  std::int64_t out = 0, in = 0;
};

// The setup is built by whichever benchmark runs first, before its timed loop. As the graph is
// shared, every pass has to remove the links it makes, or the next benchmark would start from
// another graph.
EditBench& Bench() {
  static EditBench bench;  // one runtime for the run's benchmarks
  return bench;
}

void BM_LinkUnlinkDirect(benchmark::State& state) {
  EditBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  for (auto _ : state)
    for (int i = 0; i < kPairs; ++i) {
      const value::TablePtr link = bench.graph->LinkPinToPin(bench.out, bench.in);
      // Each link is deleted by the uid in its own record, so the two pins are unlinked again
      // before the next turn.
      bench.graph->DeleteBlueLink(blueprint::IntField(*link, bd::LINK_UID));
    }
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(BM_LinkUnlinkDirect)->Unit(benchmark::kMillisecond);

void BM_LinkUnlinkThroughBlueWrap(benchmark::State& state) {
  EditBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  const Value out = value::Int(bench.out), in = value::Int(bench.in);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      // The method is called by name and answers with a list of values; the first is the link's
      // record, which holds the uid for the delete.
      const value::Values link = core::CallMethod(bench.wrap, "LinkPinToPin", {out, in});
      core::CallMethod(bench.wrap, "DeleteBlueLink", {link.front().asTable()->rawget(bd::LINK_UID)});
    }
    // This call is inside the timed loop, so each pass of 1,000 edits also pays for one clear of
    // the history.
    value::Call(bench.clearHistory, {});
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(BM_LinkUnlinkThroughBlueWrap)->Unit(benchmark::kMillisecond);

// The same commands built and run by the editor's host way in, without the wrapper: the wrapper's
// own share is the difference to the row above.
void BM_LinkUnlinkThroughCommands(benchmark::State& state) {
  EditBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  // Both classes are looked up once, outside the timed loop, so the figure holds the running of
  // the commands and not the search for them.
  const Value link = editorscripts::CommandClass(*bench.runtime, "blue_command.LinkPinToPin");
  const Value unlink = editorscripts::CommandClass(*bench.runtime, "blue_command.DeleteBlueLink");
  // The same path and label that the wrapper was made with; here they are passed with each
  // command.
  const Value path(kComponent), label("main"), out = value::Int(bench.out), in = value::Int(bench.in);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const editorscripts::CommandOutcome made =
          editorscripts::RunCommand(*bench.runtime, link, {path, label, out, in});
      // The first command's answer is the link's record, and its uid tells the second command
      // which link to delete.
      editorscripts::RunCommand(*bench.runtime, unlink,
                                {path, label, made.answer.asTable()->rawget(bd::LINK_UID)});
    }
    value::Call(bench.clearHistory, {});
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(BM_LinkUnlinkThroughCommands)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora
