// One frame of a blueprint of 200 nodes: a tick event whose chain runs 40 groups of (add, add,
// greater, branch, set-member), with the two adds pulled by both the comparison and the setter. Per
// frame that is 281 node steps (each chain node run and each producer pull). The references do the
// same arithmetic and writes as plain C++ over an array and as a Lua 5.4 tick function over a table;
// each reports its frame per the blueprint's node steps, so the three figures compare as they stand.
// Run them side by side, interleaved: --benchmark_repetitions=9 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench_runtime.h"
#include "blueprint/graph/blueprint.h"
#include "lua_tick.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr int kGroups = 40;
constexpr double kStepsPerFrame = kGroups * 7 + 1;

std::int64_t Uid(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

struct Graph {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Blueprints(rt);  // made with the runtime, before the members below
  corelib::LogCapture quiet;
  std::shared_ptr<BluePrint> bp = BluePrint::Make();

  BlueNodePtr Add(const char* path) { return bp->AddBluePrintNode(value::Value(path), 0, 0); }
  void Data(const BlueNodePtr& from, const BlueNodePtr& to, std::int64_t argId) {
    bp->LinkPinToPin(Uid(from->outputs, 1), Uid(to->inputs, argId));
  }
  void Exec(const BlueNodePtr& from, std::int64_t out, const BlueNodePtr& to) {
    bp->LinkPinToPin(Uid(from->execOutputs, out), Uid(to->execInputs, 1));
  }

  Graph() {
    BlueNodePtr tick = Add("bluecore.bluenodes.event.tick"), last = tick;
    std::int64_t lastOut = 1;
    for (int i = 1; i <= kGroups; ++i) {
      BlueNodePtr first = Add("bluecore.math.add"), second = Add("bluecore.math.add");
      BlueNodePtr greater = Add("bluecore.math.greater"), branch = Add("bluecore.logic.branch");
      BlueNodePtr set = Add("bluecore.engine.set_member");
      Data(tick, first, 1);
      bp->SetInputPinLiteral(Uid(first->inputs, 2), value::Num(i));
      Data(first, second, 1);
      bp->SetInputPinLiteral(Uid(second->inputs, 2), value::Num(1.0));
      Data(second, greater, 1);
      bp->SetInputPinLiteral(Uid(greater->inputs, 2), value::Num(0.5));
      Data(greater, branch, 1);
      bp->SetInputPinLiteral(Uid(set->inputs, 1), value::Value("v" + std::to_string(i)));
      Data(second, set, 2);
      Exec(last, lastOut, branch);
      Exec(branch, 1, set);
      last = set;
    }
    bp->Awake();
    bp->CompileCode();
    bp->Run();
    bp->Update(0.016);  // starts it
  }
};

// The time of a frame per node step of the blueprint's frame.
void CountNodeSteps(benchmark::State& state) {
  state.counters["ns_per_node_step"] = benchmark::Counter(
      kStepsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BlueprintFrame(benchmark::State& state) {
  Graph graph;
  if (graph.bp->rawget("v40") != value::Num(0.016 + 40 + 1.0)) state.SkipWithError("the graph did not run");
  if (!graph.bp->EventEntries.at("_OnTick").plan) state.SkipWithError("the tick runs without a plan");
  for (auto _ : state) graph.bp->Update(0.016);
  CountNodeSteps(state);
}
BENCHMARK(BM_BlueprintFrame);

void BM_BlueprintFramePlainCpp(benchmark::State& state) {
  std::array<double, kGroups + 1> members{};
  double dt = 0.016;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dt);
    for (int i = 1; i <= kGroups; ++i) {
      const double first = dt + i, second = first + 1.0;
      if (second > 0.5) members[i] = second;
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(members);
  CountNodeSteps(state);
}
BENCHMARK(BM_BlueprintFramePlainCpp);

void BM_BlueprintFrameLua(benchmark::State& state) {
  bench::RunLuaTicks(state,
                     "names = {} for i = 1, 40 do names[i] = 'v' .. i end "
                     "graph = {} function graph:tick(dt) "
                     "for i = 1, 40 do local first = dt + i local second = first + 1.0 "
                     "if second > 0.5 then self[names[i]] = second end end end");
  CountNodeSteps(state);
}
BENCHMARK(BM_BlueprintFrameLua);

}  // namespace
}  // namespace glimmora::blueprint
