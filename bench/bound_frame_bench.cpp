// The engine layer's frame and bound operations, each beside its reference in one run.
//
// BM_LayerSceneFrame_SideBySide: one scene frame as the host drives it through the engine layer (the
// scene's Update and AfterRender found through its class's frame slots, the layer's passes calling
// the scene's operations through their resolved slots, the drawing on the null device), with every
// transform turned each frame, beside the same scene's steps called from C++ in a runtime of the
// stand-in alone, and beside the plain C++ walk over the same tree (plain_scene_walk.h).
//
// BM_ScriptCallsBoundOperation_SideBySide: a script calling an engine object's operation bound by
// the class builder (arguments converted by the signature, a direct call) beside the same
// operation bound the hand way (a list body unpacking its arguments by position), in loops of 1000
// calls. Both are reported per call and as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string_view>

#include "bench_runtime.h"
#include "engine/scene/scene_extension.h"
#include "plain_scene_walk.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::tamrixcore {
namespace {

// Times turns of two calls in one run, each turn begun with an untimed call, so that the load of a
// shared machine falls on both alike.
class Turns {
 public:
  template <class Call>
  void Time(Call&& call, int calls, std::int64_t opsPerCall) {
    call();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    nanoseconds_ +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ops_ += calls * opsPerCall;
  }
  double PerOp() const { return nanoseconds_ / static_cast<double>(ops_); }

 private:
  double nanoseconds_ = 0;
  std::int64_t ops_ = 0;
};

void Report(benchmark::State& state, const char* ours, const Turns& a, const char* reference,
            const Turns& b) {
  state.counters[std::string(ours) + "_ns"] = a.PerOp();
  state.counters[std::string(reference) + "_ns"] = b.PerOp();
  state.counters["ratio"] = a.PerOp() / b.PerOp();
}

// A runtime with one scene of the tree; `layer`: the engine layer installed, else the stand-in alone.
struct FrameRuntime {
  explicit FrameRuntime(int count, bool layer) {
    if (layer)
      bench::EngineLayer(owned);
    else
      bench::EngineStandIn(owned);
    engine = &owned->Get<Engine>();
    engine->GetFramework().SetResolution({1280, 720});
    tree = bench_scene::MakeScene(*engine, count);
  }
  void Turn(int frame) {
    for (std::size_t i = 0; i < tree.transforms.size(); ++i)
      tree.transforms[i]->SetLocalRotation(bench_scene::TurnOf(static_cast<int>(i), frame));
  }
  runtime::OwnedRuntime owned;
  Engine* engine = nullptr;
  bench_scene::BenchScene tree;
};

void BM_LayerSceneFrame_SideBySide(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  FrameRuntime direct(count, false);  // each runtime is made current for its own turns
  FrameRuntime layer(count, true);
  bench_scene::PlainWalk walk(count);
  int layerFrame = 0, directFrame = 0, plainFrame = 0;
  float drawn = 0.0f;
  Turns throughLayer, directSteps, plain;
  for (auto _ : state) {
    throughLayer.Time(
        [&] {
          runtime::RuntimeScope scope(*layer.owned);
          layer.Turn(++layerFrame);
          engine::Update(layer.tree.scene, bench_scene::kFrameTime);
          layer.engine->GetFramework().Draw();
          engine::AfterRender(layer.tree.scene, bench_scene::kFrameTime);
        },
        3, count);
    // The scene's own steps called from C++, as the stand-in's frame benchmark does.
    directSteps.Time(
        [&] {
          runtime::RuntimeScope scope(*direct.owned);
          direct.Turn(++directFrame);
          Scene& scene = *direct.tree.scene;
          benchmark::DoNotOptimize(scene.GetActivedScriptComponents());
          benchmark::DoNotOptimize(scene.GetActivedBlueprintComponents());
          scene.OnStart();
          scene.OnUpdate(bench_scene::kFrameTime);
          scene.OnLateUpdate(bench_scene::kFrameTime);
          scene.OnPreRender(bench_scene::kFrameTime);
          direct.engine->GetFramework().Draw();
          scene.OnAfterRender(bench_scene::kFrameTime);
        },
        3, count);
    plain.Time([&] { drawn += walk.Frame(++plainFrame); }, 3, count);
  }
  benchmark::DoNotOptimize(drawn);
  state.counters["layer_per_node_ns"] = throughLayer.PerOp();
  state.counters["direct_per_node_ns"] = directSteps.PerOp();
  state.counters["plain_per_node_ns"] = plain.PerOp();
  state.counters["layer_over_plain"] = throughLayer.PerOp() / plain.PerOp();
  state.counters["layer_over_direct"] = throughLayer.PerOp() / directSteps.PerOp();
}
BENCHMARK(BM_LayerSceneFrame_SideBySide)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Two engine classes with the same operation, one bound each way.
class Counter : public value::NativeObject {
 public:
  std::int64_t total = 0;
};
class BuilderCounter : public Counter {
 public:
  static const value::NativeTypeRecord& Type() {
    static const auto record = std::make_shared<value::NativeTypeRecord>("BenchBuilderCounter", nullptr);
    return *record;
  }
  void Add(std::int32_t n) { total += n; }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};
class HandCounter : public Counter {
 public:
  static const value::NativeTypeRecord& Type() {
    static const auto record = std::make_shared<value::NativeTypeRecord>("BenchHandCounter", nullptr);
    return *record;
  }

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

void BM_ScriptCallsBoundOperation_SideBySide(benchmark::State& state) {
  constexpr int kCalls = 1000;
  runtime::OwnedRuntime rt;
  bench::Scripts(rt);
  auto& classes = rt->Get<value::ClassTable>();
  value::ClassBuilder<BuilderCounter>(classes).Method("Add", &BuilderCounter::Add);
  classes.EngineOperation(
      HandCounter::Type(), "Add", value::MakeFunction("Add", [](const value::Values& a) -> value::Values {
        auto self = value::Arg(a, 0).asHandleOf<HandCounter>();
        if (!self) return {};
        self->total += static_cast<std::int32_t>(value::Arg(a, 1).asInteger().value_or(0));
        return {};
      }));
  script::ScriptHost& host = rt->Get<script::ScriptHost>();
  host.SetHandleOperations([&classes](const value::NativePtr& object, std::string_view name) -> value::Value {
    value::FunctionPtr op = classes.FindOperation(*object, name);
    return op ? value::Value(op) : value::Value();
  });
  script::CompileResult compiled =
      host.CompileText("bench:bound.lua", "return function(o, n) for i = 1, n do o:Add(i) end end");
  const value::Value loop = host.Run(compiled.chunk).value_or(value::Value());
  auto builder = std::make_shared<BuilderCounter>();
  auto hand = std::make_shared<HandCounter>();
  const value::Values builderArgs{value::Value(builder), value::Int(kCalls)};
  const value::Values handArgs{value::Value(hand), value::Int(kCalls)};
  Turns bound, byHand;
  for (auto _ : state) {
    bound.Time([&] { benchmark::DoNotOptimize(host.Invoke(loop, builderArgs)); }, 2, kCalls);
    byHand.Time([&] { benchmark::DoNotOptimize(host.Invoke(loop, handArgs)); }, 2, kCalls);
  }
  if (builder->total != hand->total) state.SkipWithError("the two loops made different calls");
  Report(state, "builder", bound, "hand", byHand);
}
BENCHMARK(BM_ScriptCallsBoundOperation_SideBySide);

}  // namespace
}  // namespace glimmora::tamrixcore
