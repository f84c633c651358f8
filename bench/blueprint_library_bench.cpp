// One frame of a blueprint built from the node library: a tick whose chain enters a "For In Range" of
// 20 iterations; each iteration tests (Exec Index x deltaTime) > 0 with "If Else", flips a "Flip Flop"
// and runs a "vec3+vec3(exec)" of a vector made from (Order Index + 1) and a literal vector scaled by
// deltaTime, through int and float casts and maths. Per frame that is 202 node steps (the tick, the
// loop, and per iteration 3 chain nodes and 7 pulled producers). The references do the same logic as
// a Lua 5.4 tick function (vectors as small tables with + and *, as script vectors are values of their
// own), the same with the vectors spelled out as numbers, and as plain C++. Run them side by side,
// interleaved:
//   --benchmark_filter=LibraryFrame --benchmark_repetitions=9 --benchmark_enable_random_interleaving
#include <benchmark/benchmark.h>

#include <string>

#include "bench_runtime.h"
#include "blueprint/graph/blueprint.h"
#include "lua_tick.h"
#include "maths/maths.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr int kIterations = 20;
constexpr double kLibraryStepsPerFrame = 2 + kIterations * 10;

std::int64_t PinUid(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

struct LibraryGraph {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Blueprints(rt);
  corelib::LogCapture quiet;
  std::shared_ptr<BluePrint> bp = BluePrint::Make();
  BlueNodePtr sum;

  BlueNodePtr Add(const std::string& path) {
    return bp->AddBluePrintNode(value::Value("bluecore.bluenodes." + path), 0, 0);
  }
  bool Data(const BlueNodePtr& from, std::int64_t out, const BlueNodePtr& to, std::int64_t in) {
    return bp->LinkPinToPin(PinUid(from->outputs, out), PinUid(to->inputs, in)) != nullptr;
  }
  bool Exec(const BlueNodePtr& from, std::int64_t out, const BlueNodePtr& to, std::int64_t in = 1) {
    return bp->LinkPinToPin(PinUid(from->execOutputs, out), PinUid(to->execInputs, in)) != nullptr;
  }
  void Literal(const BlueNodePtr& node, std::int64_t in, const value::Value& literal) {
    bp->SetInputPinLiteral(PinUid(node->inputs, in), literal);
  }

  LibraryGraph() {
    BlueNodePtr tick = Add("event.tick"), loop = Add("controlflow.for_in_range");
    BlueNodePtr branch = Add("controlflow.ifelse"), flip = Add("controlflow.flip_flop");
    sum = Add("mathfunction.operation.vector.vec3_plus_vec3_exec");
    BlueNodePtr greater = Add("mathfunction.equation.float.greater"),
                times = Add("mathfunction.operation.float.multiply");
    BlueNodePtr execIndex = Add("mathfunction.cast.int_to_float"),
                make = Add("mathfunction.make.makevector3f");
    BlueNodePtr orderIndex = Add("mathfunction.cast.int_to_float"),
                plusOne = Add("mathfunction.operation.int.add");
    BlueNodePtr scaled = Add("mathfunction.operation.vector.vec3_multi_float");
    bool linked = Exec(tick, 1, loop) && Exec(loop, 1, branch) && Exec(branch, 1, flip) &&
                  Exec(flip, 1, sum) && Exec(flip, 2, sum);
    Literal(loop, 2, value::Int(kIterations));
    linked = linked && Data(greater, 1, branch, 1) && Data(times, 1, greater, 1) &&
             Data(execIndex, 1, times, 1) && Data(tick, 1, times, 2) && Data(loop, 2, execIndex, 1);
    Literal(greater, 2, value::Num(0.0));
    linked = linked && Data(loop, 1, plusOne, 1) && Data(plusOne, 1, orderIndex, 1) &&
             Data(orderIndex, 1, make, 1) && Data(make, 1, sum, 1) && Data(scaled, 1, sum, 2) &&
             Data(tick, 1, scaled, 2);
    Literal(plusOne, 2, value::Int(1));
    Literal(scaled, 1, value::Value(maths::vector3(1.0f, 2.0f, 3.0f)));
    if (!linked) return;
    bp->Awake();
    bp->CompileCode();
    bp->Run();
    bp->Update(0.016);  // starts it
  }
};

void CountLibrarySteps(benchmark::State& state) {
  state.counters["ns_per_node_step"] = benchmark::Counter(
      kLibraryStepsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LibraryFrame(benchmark::State& state) {
  LibraryGraph graph;
  const value::Value last = graph.sum->GetOutputByIndex(1);
  const maths::vector3* v = last.as<maths::vector3>();
  if (!v || v->x != static_cast<float>(kIterations + 1) + 0.016f)
    state.SkipWithError("the graph did not run");
  for (auto _ : state) graph.bp->Update(0.016);
  CountLibrarySteps(state);
}
BENCHMARK(BM_LibraryFrame);

void BM_LibraryFramePlainCpp(benchmark::State& state) {
  double dt = 0.016;
  bool flip = false;
  maths::vector3 sum(0.0f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dt);
    for (int i = 1; i <= kIterations; ++i) {
      if (static_cast<double>(i) * dt > 0.0) {
        flip = !flip;
        sum = maths::vector3(static_cast<float>(i + 1), 0.0f, 0.0f) +
              maths::vector3(1.0f, 2.0f, 3.0f) * static_cast<float>(dt);
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(flip);
  }
  CountLibrarySteps(state);
}
BENCHMARK(BM_LibraryFramePlainCpp);

void BM_LibraryFrameLua(benchmark::State& state) {
  bench::RunLuaTicks(state,
                     "local V = {} V.__index = V "
                     "local function vec3(x, y, z) return setmetatable({x = x, y = y, z = z}, V) end "
                     "V.__add = function(a, b) return vec3(a.x + b.x, a.y + b.y, a.z + b.z) end "
                     "V.__mul = function(a, s) return vec3(a.x * s, a.y * s, a.z * s) end "
                     "local base = vec3(1.0, 2.0, 3.0) "
                     "graph = {flip = false} function graph:tick(dt) "
                     "for i = 1, 20 do if i * 1.0 * dt > 0.0 then self.flip = not self.flip "
                     "self.sum = vec3((i + 1) * 1.0, 0.0, 0.0) + base * dt end end end");
  CountLibrarySteps(state);
}
BENCHMARK(BM_LibraryFrameLua);

// The same with the vectors spelled out as numbers (no vector values at all): the lower bound of what
// a script of this logic costs.
void BM_LibraryFrameLuaNumbers(benchmark::State& state) {
  bench::RunLuaTicks(state,
                     "graph = {flip = false} function graph:tick(dt) "
                     "for i = 1, 20 do if i * 1.0 * dt > 0.0 then self.flip = not self.flip "
                     "self.x, self.y, self.z = (i + 1) * 1.0 + 1.0 * dt, 2.0 * dt, 3.0 * dt end end end");
  CountLibrarySteps(state);
}
BENCHMARK(BM_LibraryFrameLuaNumbers);

}  // namespace
}  // namespace glimmora::blueprint
