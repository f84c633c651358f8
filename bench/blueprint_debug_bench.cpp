// What the editor's breakpoints cost when none is set, in one run:
//   - one frame of a 201-node blueprint (a tick event and 40 groups of add, add, greater, branch,
//     set-member) in an editor-mode runtime with the editor's debugger installed, beside the same frame
//     in a runtime outside the editor mode;
//   - one frame of a scene hosting that blueprint run through the breakpoint controller
//     (BlueDebug::Update queues it in the editor host's invoker, the host's slot run resumes it in a
//     suspendable context of its own), beside the scene's update called directly, in the same
//     editor-mode runtime.
// Two more attribute the differences: the frame in the editor mode without the editor's tools (the
// runtime's own editor-mode work, no debugger), and an invocation of an empty function.
// Run them side by side, interleaved:
//   build/release/bench/glimmora_blueprint_debug_bench --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editor/blueprint/blue_debug.h"
#include "editor/blueprint/install.h"
#include "editorscripts/editor_host.h"
#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora {
namespace {

constexpr int kGroups = 40;
constexpr double kStep = 0.016;

std::int64_t Uid(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

// The 201-node graph, compiled, running and started.
std::shared_ptr<blueprint::BluePrint> MakeGraph(const value::Value& host) {
  auto bp = blueprint::BluePrint::Make();
  if (!host.isAbsent()) bp->rawset("Node", host);
  auto add = [&](const char* path) { return bp->AddBluePrintNode(value::Value(path), 0, 0); };
  auto data = [&](const blueprint::BlueNodePtr& from, const blueprint::BlueNodePtr& to, std::int64_t argId) {
    bp->LinkPinToPin(Uid(from->outputs, 1), Uid(to->inputs, argId));
  };
  auto exec = [&](const blueprint::BlueNodePtr& from, std::int64_t out, const blueprint::BlueNodePtr& to) {
    bp->LinkPinToPin(Uid(from->execOutputs, out), Uid(to->execInputs, 1));
  };
  blueprint::BlueNodePtr tick = add("bluecore.bluenodes.event.tick"), last = tick;
  for (int i = 1; i <= kGroups; ++i) {
    blueprint::BlueNodePtr first = add("bluecore.math.add"), second = add("bluecore.math.add");
    blueprint::BlueNodePtr greater = add("bluecore.math.greater"), branch = add("bluecore.logic.branch");
    blueprint::BlueNodePtr set = add("bluecore.engine.set_member");
    data(tick, first, 1);
    bp->SetInputPinLiteral(Uid(first->inputs, 2), value::Num(i));
    data(first, second, 1);
    bp->SetInputPinLiteral(Uid(second->inputs, 2), value::Num(1.0));
    data(second, greater, 1);
    bp->SetInputPinLiteral(Uid(greater->inputs, 2), value::Num(0.5));
    data(greater, branch, 1);
    bp->SetInputPinLiteral(Uid(set->inputs, 1), value::Value("v" + std::to_string(i)));
    data(second, set, 2);
    exec(last, 1, branch);
    exec(branch, 1, set);
    last = set;
  }
  bp->Awake();
  bp->CompileCode();
  bp->Run();
  bp->Update(kStep);  // starts it
  return bp;
}

enum class Mode { Outside, EditorWithoutTools, EditorWithDebugger };

// A runtime of the benchmark: outside the editor mode, in it without the editor's blueprint tools (so
// without the debugger), or in it with them.
struct Bench {
  explicit Bench(Mode mode) {
    runtime::RuntimeScope scope(*rt);
    rt->Install(core::kLibrary);
    rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    if (mode != Mode::Outside) core::SetFlag(core::kEditorFlag, value::Bool(true));
    if (mode == Mode::EditorWithDebugger)
      rt->Install(editor::blueprint::kLibrary);
    else
      rt->Install(blueprint_nodes::kLibrary);
  }
  runtime::OwnedRuntime rt;
};

bool Ran(const blueprint::BluePrint& bp) {
  return bp.rawget("v40").asNumber().value_or(0) > 40;
}

void GraphFrame(benchmark::State& state, Mode mode) {
  Bench bench(mode);
  runtime::RuntimeScope scope(*bench.rt);
  const auto bp = MakeGraph({});
  if (!Ran(*bp)) state.SkipWithError("the graph did not run");
  for (auto _ : state) bp->Update(kStep);
  bp->Stop();
}

void BM_BlueprintFrameEditorDebugger(benchmark::State& state) {
  GraphFrame(state, Mode::EditorWithDebugger);
}
BENCHMARK(BM_BlueprintFrameEditorDebugger);

void BM_BlueprintFrameOutsideEditor(benchmark::State& state) {
  GraphFrame(state, Mode::Outside);
}
BENCHMARK(BM_BlueprintFrameOutsideEditor);

// The editor mode's own share (the runtime records each exec link it follows for the editor's view),
// without the debugger.
void BM_BlueprintFrameEditorWithoutDebugger(benchmark::State& state) {
  GraphFrame(state, Mode::EditorWithoutTools);
}
BENCHMARK(BM_BlueprintFrameEditorWithoutDebugger);

// An editor-mode runtime with a scene whose node hosts the graph.
struct SceneBench {
  SceneBench() {
    runtime::RuntimeScope scope(*bench.rt);
    auto& manager = bench.rt->Get<engine::SceneManagerExtension>();
    scene = manager.CreateScene("bench");
    const tamrixcore::NodePtr host = scene->CreateNode(tamrixcore::CT_NODE);
    bp = MakeGraph(value::Value(host));
    std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(blueprint_defined::BlueprintInstanceKey, value::Value(bp));
    engine::Update(scene, kStep);
  }
  ~SceneBench() {
    runtime::RuntimeScope scope(*bench.rt);
    bp->Stop();
    scene.reset();
  }
  Bench bench{Mode::EditorWithDebugger};
  tamrixcore::ScenePtr scene;
  std::shared_ptr<blueprint::BluePrint> bp;
};

void BM_SceneUpdateThroughBlueDebug(benchmark::State& state) {
  SceneBench bench;
  runtime::RuntimeScope scope(*bench.bench.rt);
  auto& debug = bench.bench.rt->Get<editor::blueprint::BlueDebug>();
  auto& host = bench.bench.rt->Get<editorscripts::EditorHost>();
  for (auto _ : state) {
    debug.Update(bench.scene, kStep);
    host.RunSlot(editorscripts::EditorHost::kSceneUpdate);
  }
  if (host.Pending(editorscripts::EditorHost::kSceneUpdate) != 0) state.SkipWithError("an update was left");
}
BENCHMARK(BM_SceneUpdateThroughBlueDebug);

void BM_SceneUpdateDirect(benchmark::State& state) {
  SceneBench bench;
  runtime::RuntimeScope scope(*bench.bench.rt);
  for (auto _ : state) engine::Update(bench.scene, kStep);
}
BENCHMARK(BM_SceneUpdateDirect);

// The invoker's own share: an invocation of a function that does nothing, queued and run.
void BM_InvokerEmptyInvocation(benchmark::State& state) {
  Bench bench(Mode::EditorWithDebugger);
  runtime::RuntimeScope scope(*bench.rt);
  auto& host = bench.rt->Get<editorscripts::EditorHost>();
  const value::Value nothing(
      value::MakeFunction("nothing", [](const value::Values&) { return value::Values{}; }));
  for (auto _ : state) {
    host.AsyncInvoker(nothing, editorscripts::EditorHost::kSceneUpdate);
    host.RunSlot(editorscripts::EditorHost::kSceneUpdate);
  }
}
BENCHMARK(BM_InvokerEmptyInvocation);

}  // namespace
}  // namespace glimmora
