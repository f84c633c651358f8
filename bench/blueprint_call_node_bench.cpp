// One tick of a blueprint whose custom event's chain makes 100 member-function calls (LOCAL, on the
// blueprint itself) and then 100 library-function calls (GLOBAL) of the five-node function, each with
// the arguments (2, 3). The references make the same 200 calls of the same function in plain C++ and
// in Lua 5.4 (one Lua call per tick that loops). Items are calls: ns per call = 1e9 / items_per_second.
// Run them side by side, interleaved: --benchmark_repetitions=9 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

#include "bench_runtime.h"
#include "blueprint/core/blue_rtti.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/func_call_node.h"
#include "core/global_flags.h"
#include "five_node_function.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// One tick makes 2 * 100 = 200 calls. The Lua reference spells that 200 out in its script text, so
// a change here needs the same change there, or its ns per call no longer compares.
constexpr int kCallsPerKind = 100;

// Builds the graph once, so that a benchmark only has to call CallEntry(tick). The runtime is the
// first member and so is destroyed last, after the blueprints and the scene made in it.
struct CallTick {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Blueprints(rt);  // made with the runtime, before the members below
  corelib::LogCapture quiet;
  std::shared_ptr<BluePrint> bp = BluePrint::Make();
  std::shared_ptr<BlueScene> scene = BlueScene::Make();
  tamrixcore::ScenePtr world;
  // The end of the chain, a GLOBAL call node. Its outputResults show whether control got through
  // the 199 calls before it.
  std::shared_ptr<FuncCallNode> last;
  std::string tick;

  // Ties a graph and a node together both ways: the node's script component holds the graph under
  // the key, and the graph gets the node in two of its fields.
  static void Host(const tamrixcore::NodePtr& node, std::string_view key,
                   const std::shared_ptr<BluePrint>& graph) {
    std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(key, value::Value(graph));
    graph->rawset("Node", value::Value(node));
    graph->rawset(blueprint_defined::THIS, value::Value(node));
  }

  CallTick() {
    world = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("calls");
    Host(world->CreateNode(tamrixcore::CT_NODE), blueprint_defined::BlueprintInstanceKey, bp);
    Host(world->GetRootNode(), blueprint_defined::ScenePath, scene);
    // The call nodes take their pins from their functions in the editor.
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    // The class id has to be set before the loop below, which reads it back through GetClassId for
    // the LOCAL requests.
    bp->SetClassID(value::Value("Blue_bench0001"), value::Value("Bench"));
    rt->Get<BlueRtti>().RegisterClassAddRef(value::Value(bp), {});
    std::shared_ptr<BlueFunction> member = bp->CreateFunction();
    bench::FillFiveNodeFunction(*member);
    // Library 1 with function 2 in it: the GLOBAL requests below name the function by these two
    // numbers, so they must stay in step.
    scene->AddLibEd("Maths", 1);
    bench::FillFiveNodeFunction(*scene->CreateFunctionForLibraryEd(1, "f", 2));
    auto event = std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(0, 0, "tick"));
    tick = *event->GetEventName();
    // The chain starts at the event's exec output; each turn of the loop then moves this on to the
    // call node just made.
    value::TablePtr previous = event->execOutputs;
    for (int i = 0; i < 2 * kCallsPerKind; ++i) {
      const bool local = i < kCallsPerKind;
      // A LOCAL request carries the class id and the member's function id but no library; a GLOBAL
      // one has no class id and names function 2 of library 1.
      const CallNodeRequest request{
          value::Int(local ? blueprint_defined::FuncType::LOCAL : blueprint_defined::FuncType::GLOBAL),
          local ? bp->GetClassId() : value::Value(),
          value::Int(local ? member->GetFuncId() : 2),
          local ? value::Value() : value::Int(1),
          {},
          {}};
      last = std::dynamic_pointer_cast<FuncCallNode>(bp->CreateCallFtnNode(0, 0, request));
      bp->LinkPinToPin(bench::PinUidOf(previous, 1), bench::PinUidOf(last->execInputs, 1));
      // The arguments 2 and 3 go to input pins 2 and 3 of a LOCAL node, but to pins 1 and 2 of a
      // GLOBAL one. Pin 1 of a LOCAL node gets no literal.
      const std::int64_t first = local ? 2 : 1;
      bp->SetInputPinLiteral(bench::PinUidOf(last->inputs, first), value::Num(2.0));
      bp->SetInputPinLiteral(bench::PinUidOf(last->inputs, first + 1), value::Num(3.0));
      previous = last->execOutputs;
    }
    // Cleared once the graph is complete, so that compiling and the timed ticks run outside the
    // editor mode.
    core::SetFlag(core::kEditorFlag, value::Value());
    bp->CompileCode();
    bp->Run();
    bp->isFirstUpdate = false;
    // The scene's blueprint owns the library function, so it is compiled and run as well.
    scene->CompileCode();
    scene->Run();
  }
  // The body runs before any member is destroyed, so the engine is reset while the graphs, the
  // scene and the runtime still exist.
  ~CallTick() { rt->Get<tamrixcore::Engine>().Reset(); }
};

void BM_CallNodeTick(benchmark::State& state) {
  CallTick t;
  const value::Value arguments(value::Table::Make());
  // An untimed tick to check the chain: f(2, 3) = ((2 + 3) + 1) + (2 + 3) = 11. Any other answer
  // from the last node skips the benchmark with an error.
  t.bp->CallEntry(t.tick, arguments);
  if (t.last->outputResults.empty() || t.last->outputResults.front() != value::Num(11.0))
    state.SkipWithError("the last call did not answer 11");
  for (auto _ : state) {
    t.bp->CallEntry(t.tick, arguments);
    benchmark::DoNotOptimize(t.last->outputResults.front());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kCallsPerKind);
}
BENCHMARK(BM_CallNodeTick);

void BM_CallNodeTickPlainCpp(benchmark::State& state) {
  // The pointer is volatile, so it is read again for each call and the compiler can't inline the
  // function or fold its constant arguments.
  double (*volatile call)(double, double) = bench::PlainFiveNodeFunction;
  for (auto _ : state)
    for (int i = 0; i < 2 * kCallsPerKind; ++i) benchmark::DoNotOptimize(call(2.0, 3.0));
  state.SetItemsProcessed(state.iterations() * 2 * kCallsPerKind);
}
BENCHMARK(BM_CallNodeTickPlainCpp);

void BM_CallNodeTickLua(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, bench::kLuaFiveNodeFunction);
  luaL_dostring(L, "function tick() local r for i = 1, 200 do r = f(2, 3) end return r end");
  // The C API is crossed once per tick, not once per call. The pop takes off the one result, so
  // the Lua stack is as deep after an iteration as before it.
  for (auto _ : state) {
    lua_getglobal(L, "tick");
    lua_pcall(L, 0, 1, 0);
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * 2 * kCallsPerKind);
}
BENCHMARK(BM_CallNodeTickLua);

}  // namespace
}  // namespace glimmora::blueprint
